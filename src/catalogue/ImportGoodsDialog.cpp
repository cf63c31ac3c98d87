// The goods-import window.
#include "catalogue/ImportGoodsDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "catalogue/GoodsImport.h"
#include "ui/DecimalSpinEdit.h"

namespace tvx {

// kCaption is both the window title and the caption of the message shown when checkGoodsImport
// refuses the settings.
const QString ImportGoodsDialog::kCaption = QStringLiteral("Импортирование прайс-листа");
const QString ImportGoodsDialog::kFileFilter = QStringLiteral("Файлы DBF (*.dbf *.DBF *.Dbf)");

namespace {
// The layout is absolute, in pixels. A category row is a 16-pixel label over 24-pixel controls,
// leaving 8 pixels before the next row at kRowHeight.
constexpr int kWidth = 632;
constexpr int kRowsTop = 200;
constexpr int kRowHeight = 48;

// values() reports each row's correction as this combo's current index, so the order of these
// entries fixes the number each choice is handed on as (0 to 4).
const QStringList kCorrections = {
    QStringLiteral("Оставить без изменений"), QStringLiteral("Прибавить величину коррекции"),
    QStringLiteral("Уменьшить на величину коррекции"), QStringLiteral("Умножить на величину коррекции"),
    QStringLiteral("Разделить на величину коррекции")};
// As with the corrections, the rounding is handed on as the index into this list (0, 1 or 2).
const QStringList kRoundings = {QStringLiteral("0.01"), QStringLiteral("0.10"), QStringLiteral("1.00")};

QString quotedName(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// When nothing is selected (index -1) this returns 0. That happens, for example, when the preset
// id was not among the series.
int chosenId(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }
}  // namespace

// Every control is placed by hand. The series rows start at tops 8, 56 and 104, the status at 152,
// and the category rows at kRowsTop.
ImportGoodsDialog::ImportGoodsDialog(const GoodsImportValues& preset, const GoodsImportChoices& choices,
                                     GoodsImportRun run, Seam& seam, QWidget* parent)
    : QDialog(parent), run_(std::move(run)), seam_(seam) {
  setObjectName(QStringLiteral("TImportGoodsFRM"));
  setWindowTitle(kCaption);
  setModal(true);

  setsSerie_ = makeSerie(QStringLiteral("Серия для наборов продукции:"), 8, choices, preset.setsSerie);
  firstSets_ = makeArticle(QStringLiteral("Начал. артикул:"), 392, 8, preset.firstSets);
  lastSets_ = makeArticle(QStringLiteral("Конеч. артикул:"), 511, 8, preset.lastSets);
  networkSerie_ = makeSerie(QStringLiteral("Серия для сетевой продукции:"), 56, choices, preset.networkSerie);
  firstNetwork_ = makeArticle(QStringLiteral("Начал. артикул:"), 392, 56, preset.firstNetwork);
  lastNetwork_ = makeArticle(QStringLiteral("Конеч. артикул:"), 511, 56, preset.lastNetwork);
  otherSerie_ = makeSerie(QStringLiteral("Серия для НЕ сетевой продукции:"), 104, choices, preset.otherSerie);
  auto* statusLabel = new QLabel(QStringLiteral("Статус:"), this);
  statusLabel->setGeometry(8, 152, 378, 16);
  status_ = new QComboBox(this);
  status_->setObjectName(QStringLiteral("cbxStatus"));
  status_->addItems(choices.statuses);
  // A preset status outside the list leaves the combo with no selection, and values() then reports
  // it as -1.
  status_->setCurrentIndex(preset.status >= 0 && preset.status < choices.statuses.size() ? preset.status : -1);
  status_->setGeometry(8, 168, 378, 24);
  statusLabel->setBuddy(status_);

  // one row per category, in PC_ID order
  for (int i = 0; i < choices.categories.size(); ++i) {
    const auto& [id, name] = choices.categories[i];
    // Preset rules are matched to categories by position, not by id. A category past the end of
    // preset.prices gets correction 0, a default Decimal and rounding 0.
    const ImportPriceRule rule =
        i < preset.prices.size() ? preset.prices[i] : ImportPriceRule{id, name, 0, Decimal(), 0};
    // categoryIds_ and categoryNames_ run parallel to rows_ by index, so values() can rebuild each
    // rule without reading the labels.
    categoryIds_.append(id);
    categoryNames_.append(name);
    // For the third category (i = 2), top = 200 + 48 * 2 = 296, and its controls sit at 312 to
    // 336.
    const int top = kRowsTop + kRowHeight * i;
    CategoryRow row;
    row.label = new QLabel(name + QLatin1Char(':'), this);
    QFont bold = row.label->font();
    bold.setBold(true);
    row.label->setFont(bold);
    row.label->setToolTip(name);
    row.label->setGeometry(8, top, 617, 16);
    row.correction = new QComboBox(this);
    row.correction->addItems(kCorrections);
    row.correction->setCurrentIndex(rule.correction);
    row.correction->setToolTip(QStringLiteral("Тип коррекции цены для категории цен ") + quotedName(name));
    row.correction->setGeometry(8, top + 16, 378, 24);
    row.value = new DecimalSpinEdit(this);
    row.value->setValue(rule.value);
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont boldItalic = row.value->font();
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    row.value->setFont(boldItalic);
    row.value->setToolTip(QStringLiteral("Величина коррекции цены для категории цен ") + quotedName(name));
    row.value->setGeometry(392, top + 16, 113, 24);
    row.rounding = new QComboBox(this);
    row.rounding->addItems(kRoundings);
    row.rounding->setCurrentIndex(rule.rounding);
    row.rounding->setToolTip(QStringLiteral("Способ округления цены для категории цен ") + quotedName(name));
    row.rounding->setGeometry(511, top + 16, 114, 24);
    rows_.append(row);
  }

  // below the last category row (with one row as well: it must not cover it)
  const int separatorTop = kRowsTop + kRowHeight * int(rows_.size());
  separator_ = new QFrame(this);
  separator_->setObjectName(QStringLiteral("bvlSeparator"));
  separator_->setFrameShape(QFrame::HLine);
  separator_->setFrameShadow(QFrame::Sunken);
  separator_->setGeometry(8, separatorTop, kWidth - 16, 2);
  const int buttonsTop = separatorTop + 8;
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("lblProgress"));
  progress_->setGeometry(8, buttonsTop + 4, 400, 17);
  import_ = new QPushButton(QStringLiteral("Импорт"), this);
  import_->setObjectName(QStringLiteral("rsbImport"));
  import_->setToolTip(QStringLiteral("Импортировать продукцию (F5)"));
  // The buttons are right-aligned with an 8-pixel gap. Cancel starts at 632 - 108 = 524 and Import
  // at 632 - 216 = 416, each 100 pixels wide.
  import_->setGeometry(kWidth - 8 - 2 * 100 - 8, buttonsTop, 100, 25);
  import_->setAutoDefault(false);
  cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
  cancel_->setObjectName(QStringLiteral("rsbCancel"));
  cancel_->setGeometry(kWidth - 8 - 100, buttonsTop, 100, 25);
  cancel_->setAutoDefault(false);
  // The height follows the number of rows. With one category, buttonsTop = 256 and the window is
  // 296 pixels high.
  setFixedSize(kWidth, buttonsTop + 40);

  // Without a series or a category the Import button stays disabled. Because startImport checks
  // isEnabled, F5 does nothing then either.
  import_->setEnabled(!choices.series.isEmpty() && !choices.categories.isEmpty());
  connect(import_, &QPushButton::clicked, this, &ImportGoodsDialog::startImport);
  connect(cancel_, &QPushButton::clicked, this, &ImportGoodsDialog::reject);

  // Enter moves to the next field, in the order the fields were created
  for (QWidget* w : findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
}

QComboBox* ImportGoodsDialog::makeSerie(const QString& caption, int top, const GoodsImportChoices& choices, int id) {
  auto* label = new QLabel(caption, this);
  label->setGeometry(8, top, 378, 16);
  auto* box = new QComboBox(this);
  // Each item carries its series id as data. findData gives -1 for an id not in the list, so such
  // a box starts with nothing selected.
  for (const auto& [serieId, name] : choices.series) box->addItem(name, serieId);
  box->setCurrentIndex(box->findData(id));
  box->setGeometry(8, top + 16, 378, 24);
  label->setBuddy(box);
  return box;
}

QSpinBox* ImportGoodsDialog::makeArticle(const QString& caption, int left, int top, int value) {
  auto* label = new QLabel(caption, this);
  // The left column (x 392) is 113 pixels wide and the right one (x 511) is 114, lining up with
  // the value and rounding columns of the category rows.
  label->setGeometry(left, top, left == 392 ? 113 : 114, 16);
  auto* box = new QSpinBox(this);
  // The upper bound is the largest int, so any non-negative article fits.
  box->setRange(0, 2147483647);
  box->setValue(value);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setGeometry(left, top + 16, left == 392 ? 113 : 114, 24);
  label->setBuddy(box);
  return box;
}

// The settings are read fresh from the controls on every call, with one price rule per category
// row, in row order.
GoodsImportValues ImportGoodsDialog::values() const {
  GoodsImportValues v;
  v.setsSerie = chosenId(setsSerie_);
  v.firstSets = firstSets_->value();
  v.lastSets = lastSets_->value();
  v.networkSerie = chosenId(networkSerie_);
  v.firstNetwork = firstNetwork_->value();
  v.lastNetwork = lastNetwork_->value();
  v.otherSerie = chosenId(otherSerie_);
  v.status = status_->currentIndex();
  for (int i = 0; i < rows_.size(); ++i)
    v.prices.append({categoryIds_[i], categoryNames_[i], rows_[i].correction->currentIndex(), rows_[i].value->value(),
                     rows_[i].rounding->currentIndex()});
  return v;
}

// Maps a refused field to the control that should take focus. The per-category fields use r.row as
// an index into rows_, and None gives nullptr, so nothing is focused.
QWidget* ImportGoodsDialog::controlAt(const GoodsImportRefusal& r) const {
  switch (r.field) {
    case GoodsImportRefusal::SetsSerie: return setsSerie_;
    case GoodsImportRefusal::NetworkSerie: return networkSerie_;
    case GoodsImportRefusal::OtherSerie: return otherSerie_;
    case GoodsImportRefusal::Status: return status_;
    case GoodsImportRefusal::Correction: return rows_[r.row].correction;
    case GoodsImportRefusal::Value: return rows_[r.row].value;
    case GoodsImportRefusal::Rounding: return rows_[r.row].rounding;
    case GoodsImportRefusal::None: break;
  }
  return nullptr;
}

void ImportGoodsDialog::startImport() {
  // processEvents inside the run can deliver another F5 while the import is running. busy_ turns
  // that nested call away.
  if (busy_ || !import_->isEnabled()) return;
  const GoodsImportValues v = values();
  // The settings are checked before a file is asked for. On a refusal the user sees the message
  // and the faulty control is focused, and no file dialog opens.
  if (const GoodsImportRefusal refusal = checkGoodsImport(v)) {
    seam_.showMessage(kCaption, refusal.message, kMsgInfo);
    if (QWidget* w = controlAt(refusal)) w->setFocus();
    return;
  }
  // Without a chooser the path is empty. run_ is still called and gets that path as it is.
  const QString path = chooser_ ? chooser_() : QString();
  busy_ = true;
  // Every direct child except the progress label is disabled. They are never re-enabled, because
  // the window closes after the run either way.
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : children)
    if (w != progress_) w->setEnabled(false);
  // run_ runs synchronously. Its progress callback sets the label text and pumps the event loop so
  // the window keeps repainting.
  const bool done = run_(v, path, [this](const QString& text) {
    progress_->setText(text);
    QApplication::processEvents();  // the window stays painted; closing it is refused meanwhile
  });
  // busy_ is cleared before closing, because the reject() override and closeEvent refuse to close
  // while it is set. A failed run closes through QDialog::reject directly.
  busy_ = false;
  if (done)
    accept();
  else
    QDialog::reject();
}

// Cancel and Esc both reach this, and while an import runs it does nothing.
void ImportGoodsDialog::reject() {
  if (!busy_) QDialog::reject();
}

// A close request from the window frame is ignored while the import runs.
void ImportGoodsDialog::closeEvent(QCloseEvent* event) {
  if (busy_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void ImportGoodsDialog::keyPressEvent(QKeyEvent* event) {
  // F5 is handled even while busy, because startImport itself returns at once in that state.
  if (event->key() == Qt::Key_F5) {
    startImport();
    return;
  }
  // While busy, every other key is swallowed here so QDialog's own Esc handling cannot close the
  // window.
  if (busy_) return;  // Esc included
  QDialog::keyPressEvent(event);
}

// Enter or Return without modifiers moves focus on any filtered control except a push button.
// Everything else, including Enter on a button, is passed on to QDialog.
bool ImportGoodsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier &&
        qobject_cast<QPushButton*>(watched) == nullptr) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tvx
