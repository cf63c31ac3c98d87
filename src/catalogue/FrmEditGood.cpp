/*
 * Implements the decimal spin field and the goods dialog built from it. TDecimalSpinEdit keeps its
 * value as an exact Decimal with two decimals. While the user types, takeText copies each
 * parsable, in-range text into m_value. When editing finishes, setValue rewrites the text in the
 * field's own form. validate decides what may be typed at all. TEditGoodFRM builds its controls
 * from the GoodValues it gets, with one price field per category. It warns on opening when the
 * categories or series are empty, checks the controls on Save in checkValues, and values() reads
 * them back.
 */
#include "catalogue/FrmEditGood.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "data/CodeTables.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

constexpr int kNameLength = 150;
// NUMERIC(18,2): sixteen digits before the point.
constexpr int64_t kMaxUnits = 999'999'999'999'999'999;
constexpr int kLabelWidth = 400;  // longer category names are elided; the hint keeps the whole name
constexpr int kPriceWidth = 201;

// The client height: the separator under the price fields, Save and Cancel 8 pixels below it,
// 40 pixels for the buttons' row.
int clientHeight(int categories) {
  // Zero or one category gives 104 (client height 152); from two categories on it is 112 + 32 per
  // category, e.g. three categories give 208 and a client height of 256.
  const int separator = categories < 2 ? 104 : 112 + 32 * categories;
  return separator + 8 + 40;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TDecimalSpinEdit::TDecimalSpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent),
      m_value(Decimal::fromUnits(0, kScale)),
      m_min(Decimal::fromUnits(-kMaxUnits, kScale)),
      m_max(Decimal::fromUnits(kMaxUnits, kScale)) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(lineEdit(), &QLineEdit::textChanged, this, &TDecimalSpinEdit::takeText);
  // the text typed is shown in the field's own form when the user leaves it
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { setValue(m_value); });
  // Filling the empty line edit fires takeText, which parses 0.00; that equals m_value, so no
  // valueChanged is emitted during construction.
  lineEdit()->setText(textOf(m_value));
}

QString TDecimalSpinEdit::textOf(const Decimal& v) const { return v.toString(kScale, locale()); }

void TDecimalSpinEdit::setValue(const Decimal& v) {
  Decimal d = v.rescaled(kScale);
  // Clamping comes before the comparison, so a value beyond the range that clamps to the current
  // value emits nothing.
  d = std::clamp(d, m_min, m_max);
  // Units are compared after rescaling, so 1.5 and 1.50 count as the same value.
  const bool changed = d.units() != m_value.units();
  m_value = d;
  const QString text = textOf(d);
  // Writing only different text avoids a pointless textChanged round through takeText and keeps
  // the cursor where it is.
  if (lineEdit()->text() != text) lineEdit()->setText(text);
  if (changed) emit valueChanged(m_value);
}

void TDecimalSpinEdit::setRange(const Decimal& min, const Decimal& max) {
  m_min = min.rescaled(kScale);
  // A maximum below the minimum is raised to the minimum, so the range is never inverted; the
  // current value is then clamped into it.
  m_max = std::max(m_min, max.rescaled(kScale));
  setValue(m_value);
}

namespace {
// The typed text with the locale's decimal separator read as '.'.
QString plainNumber(const QString& text, const QLocale& locale) {
  QString s = text.trimmed();
  const QString point = locale.decimalPoint();
  // '.' and ',' are both read as the point by validate, so only another locale separator needs
  // replacing.
  if (point != QLatin1String(".") && point != QLatin1String(",")) s.replace(point, QLatin1String("."));
  return s;
}
}  // namespace

QValidator::State TDecimalSpinEdit::validate(QString& input, int& /*pos*/) const {
  const QString s = plainNumber(input, locale());
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    // A minus sign is refused outright when the range has no negative values.
    if (s[i] == u'-' && m_min.units() >= 0) return QValidator::Invalid;
    ++i;
  }
  bool point = false;
  int digits = 0;
  int decimals = 0;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
      // A third decimal, as in "1.234", is refused rather than rounded.
      if (point && ++decimals > kScale) return QValidator::Invalid;
    } else if ((c == u'.' || c == u',') && !point) {
      point = true;
    } else {
      return QValidator::Invalid;
    }
  }
  if (digits == 0) return QValidator::Intermediate;  // empty, a sign or a lone separator
  const auto d = Decimal::parse(s, kScale);
  if (!d) return QValidator::Invalid;
  if (*d > m_max) return QValidator::Invalid;
  // A non-negative value below the minimum may still reach the range with more digits (minimum 10,
  // "1" on the way to "15"); a negative one cannot.
  if (*d < m_min) return d->isNegative() ? QValidator::Invalid : QValidator::Intermediate;
  return QValidator::Acceptable;
}

// Text that cannot be accepted is replaced by the last value held.
void TDecimalSpinEdit::fixup(QString& input) const { input = textOf(m_value); }

void TDecimalSpinEdit::takeText(const QString& text) {
  const auto d = Decimal::parse(plainNumber(text, locale()), kScale);
  // Unparsable or out-of-range text leaves the value as it was, and an unchanged value raises no
  // signal.
  if (!d || *d < m_min || *d > m_max || d->units() == m_value.units()) return;
  m_value = *d;
  emit valueChanged(m_value);
}

void TDecimalSpinEdit::stepBy(int steps) {
  // |units| stays far below the 64-bit limit, so the sum cannot overflow
  setValue(Decimal::fromUnits(m_value.units() + int64_t(steps) * 100, kScale));
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TDecimalSpinEdit::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  StepEnabled e = StepNone;
  // An arrow is enabled only while the value has room in its direction.
  if (m_value < m_max) e |= StepUpEnabled;
  if (m_value > m_min) e |= StepDownEnabled;
  return e;
}

QSize TDecimalSpinEdit::sizeHint() const {
  // room for a ten-digit amount besides the arrows
  const QSize base = QAbstractSpinBox::sizeHint();
  return {base.width() + fontMetrics().horizontalAdvance(textOf(Decimal::fromUnits(-999'999'999'999, kScale))),
          base.height()};
}

// ---------------------------------------------------------------------------------------------

TEditGoodFRM::TEditGoodFRM(int mode, const QString& caption, const GoodValues& v, const CatalogueLookups& lookups,
                           Seam& seam, QWidget* parent)
    : TEditDialog("EditGoodFRM", mode, caption, ParticipantLookups{}, seam, parent),
      m_opened(v),
      m_catalogue(lookups),
      m_seam(seam) {
  // The article cannot change once a product exists, since the field is read-only in edit mode.
  rseArticle = new QSpinBox(this);
  rseArticle->setObjectName(QStringLiteral("rseArticle"));
  rseArticle->setRange(0, std::numeric_limits<int>::max());
  rseArticle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A negative article is shown as 0, the spin box's lowest value.
  rseArticle->setValue(std::max(0, v.article));
  rseArticle->setReadOnly(isEdit());
  edtName = makeText("edtName", kNameLength);
  edtName->setText(v.name);
  rseScore = new TDecimalSpinEdit(this);
  rseScore->setObjectName(QStringLiteral("rseScore"));
  rseScore->setValue(v.score);

  // Series by SERIE_ID, each position remembering its SERIE_ID.
  cbxSerie = makeList("cbxSerie");
  // A lookup without a series function leaves the list empty, which triggers the "no series"
  // message below.
  const auto series = byId(lookups.series ? lookups.series() : QVector<QPair<int, QString>>());
  fillById(cbxSerie, series, v.serieId);
  cbxType = makeList("cbxType");
  CodeTables codes;
  codes.build();
  cbxType->addItems(codes.list(CodeList::GoodTypes));
  selectCode(cbxType, v.type, 0);

  auto* grid = new QGridLayout;
  addField(grid, 0, 0, QStringLiteral("Артикул:"), rseArticle);
  addField(grid, 0, 2, QStringLiteral("Наименование:"), edtName);
  addField(grid, 1, 0, QStringLiteral("Баллы:"), rseScore);
  addField(grid, 1, 2, QStringLiteral("Серия:"), cbxSerie);
  addField(grid, 2, 0, QStringLiteral("Статус:"), cbxType);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  // One price field per category, under the other fields on the right, labelled with the
  // category's name.
  QFont labelFont = font();
  labelFont.setBold(true);
  QFont priceFont = font();
  priceFont.setBold(true);
  priceFont.setItalic(true);
  int row = 3;
  for (const CategoryPrice& p : v.prices) {
    // Category 5, for example, gives the object names "rsePC5" and "lblPC5".
    const QString key = QStringLiteral("PC") + QString::number(p.category);
    auto* field = new TDecimalSpinEdit(this);
    field->setObjectName(QStringLiteral("rse") + key);
    field->setFont(priceFont);
    field->setToolTip(p.name);
    field->setMinimumWidth(kPriceWidth);
    QPalette white = field->palette();
    white.setColor(QPalette::Base, Qt::white);
    field->setPalette(white);
    field->setValue(p.price);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("lbl") + key);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The colon is part of the elided text, so a long name loses its middle and keeps its end; the
    // tooltip shows the whole name.
    label->setText(QFontMetrics(labelFont).elidedText(p.name + QLatin1Char(':'), Qt::ElideMiddle, kLabelWidth));
    label->setToolTip(p.name);
    label->setBuddy(field);
    grid->addWidget(label, row, 0, 1, 3);
    grid->addWidget(field, row, 3);
    m_priceFields << field;
    ++row;
  }
  makeButtons();
  rsbSave->setToolTip(QStringLiteral("Сохранить сделанные изменения (F5)"));

  // The separator stands right above the buttons; spare height stays above it.
  auto* separator = new QFrame(this);
  separator->setObjectName(QStringLiteral("bvlSeparator"));
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  auto* fields = new QVBoxLayout;
  fields->addLayout(grid);
  fields->addStretch(1);
  fields->addWidget(separator);
  layOut(fields, Spare::ToFields, 632, clientHeight(int(v.prices.size())));

  const QString noCategories = QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее.");
  const QString noSeries = QStringLiteral("Таблица \"Серии\" пуста. Сначала заполните ее.");
  // When both tables are empty, the categories message opens the dialog and the series message is
  // kept for showEvent.
  if (v.prices.isEmpty()) {
    openWithMessage(noCategories);
    if (series.isEmpty()) m_secondMessage = noSeries;
  } else if (series.isEmpty()) {
    openWithMessage(noSeries);
  }
  installEnterMovesFocus(this);
}

void TEditGoodFRM::showEvent(QShowEvent* event) {
  TEditDialog::showEvent(event);
  // Only the first showing shows the second message.
  if (m_shown) return;
  m_shown = true;
  if (!m_secondMessage.isEmpty()) m_seam.showMessage(windowTitle(), m_secondMessage, kMsgInfo);
}

GoodValues TEditGoodFRM::values() const {
  GoodValues v;
  v.article = rseArticle->value();
  v.name = edtName->text();
  v.score = rseScore->value();
  v.serieId = chosenId(cbxSerie, m_opened.serieId);
  v.type = chosenCode(cbxType, m_opened.type);
  v.prices = m_opened.prices;
  // The price fields were created in the same loop and order as m_opened.prices, so index i
  // matches in both.
  for (qsizetype i = 0; i < v.prices.size(); ++i) v.prices[i].price = m_priceFields[i]->value();
  return v;
}

bool TEditGoodFRM::checkValues() {
  // numbers still being typed count, shown in their final form
  rseArticle->interpretText();
  rseScore->setValue(rseScore->value());
  for (TDecimalSpinEdit* f : std::as_const(m_priceFields)) f->setValue(f->value());

  const int article = rseArticle->value();
  // A zero article is refused in both modes.
  if (article == 0) {
    refuse(QStringLiteral("Артикул не может быть равен 0!"), rseArticle);
    return false;
  }
  // The duplicate check applies only to new products and only when a goodExists lookup was given.
  if (isNew() && m_catalogue.goodExists && m_catalogue.goodExists(article)) {
    refuse(QStringLiteral("Артикул ") + QString::number(article) + QStringLiteral(" занят!") + QLatin1Char('\r') +
               QStringLiteral("Введите другой артикул."),
           rseArticle);
    return false;
  }
  if (rseScore->value().isNegative()) {
    refuse(QStringLiteral("Баллы не могут быть отрицательными!"), rseScore);
    return false;
  }
  // An index of -1 means nothing is chosen, which happens when the list is empty.
  if (cbxSerie->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбрана серия!"), cbxSerie);
    return false;
  }
  if (cbxType->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбран тип продукции!"), cbxType);
    return false;
  }
  // every price is checked; the first negative one gets the focus
  for (TDecimalSpinEdit* f : std::as_const(m_priceFields)) {
    if (f->value().isNegative()) {
      refuse(QStringLiteral("Цена не может быть отрицательной!"), f);
      return false;
    }
  }
  return true;
}

}  // namespace tvx
