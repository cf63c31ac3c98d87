/*
 * Builds the month report window from a set of opened values and reads them back. The constructor
 * creates the period and kind lists, the folder field with its browse button, a three-button
 * selection group and four check boxes, each seeded from the opened values, then fills the periods
 * and keeps the folder's tooltip in step with its text. values() starts from the opened values and
 * overwrites each field from the controls. checkValues() requires a period and a kind, then hands
 * a copy of the values to the run callback when one is set, and moves focus to the marking box
 * when the callback asks for it.
 */
#include "reports/MonthReportDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "util/IdValidator.h"

namespace tvx {

MonthReportDialog::MonthReportDialog(const MonthReportValues& v, const QVector<QPair<int, QString>>& periods,
                                     Seam& seam, QWidget* parent)
    : EditDialog("MonthReportFRM", 0, QStringLiteral("Ежемесячный отчет"), seam, parent), opened_(v) {
  cbxPeriods = makeList("cbxPeriods");
  cbxPeriods->setToolTip(QStringLiteral("Текущий период"));
  edtDirectory = makeText("edtDirectory", 0);
  edtDirectory->setText(v.directory);
  btnDirectory = new QToolButton(this);
  btnDirectory->setObjectName(QStringLiteral("btnDirectory"));
  btnDirectory->setText(QStringLiteral("..."));
  cbxReportType = makeList("cbxReportType");
  cbxReportType->setToolTip(QStringLiteral("Тип отчета"));
  cbxReportType->addItems({QStringLiteral("Основной отчет (для отправки на сайте компании)"),
                           QStringLiteral("Экспортировать ежемесячный отчет (формат MS Excel)")});
  // A kind outside the list's range, such as NoKind (-1) or 2, leaves no item chosen, so
  // checkValues later refuses with the "type not chosen" message.
  cbxReportType->setCurrentIndex(v.kind >= 0 && v.kind < cbxReportType->count() ? v.kind : -1);

  auto* group = new QGroupBox(QStringLiteral(" Условие выборки соглашений дистрибьюторов: "), this);
  group->setObjectName(QStringLiteral("rgSelection"));
  selection_ = new QButtonGroup(this);
  auto* groupLayout = new QVBoxLayout(group);
  const QString texts[] = {QStringLiteral("Все"),
                           QStringLiteral("Только дистрибьюторы со статусом \"Новый\""),
                           QStringLiteral("Только дистрибьюторы, заключившие соглашение в текущем отчетном периоде")};
  // Each button's id is its position 0..2, the same numbers as AllDistributors, NewDistributors
  // and RegisteredInPeriod, so checkedId() reads back directly as a selection.
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(texts[i], group);
    r->setObjectName(QStringLiteral("rbSelection%1").arg(i));
    selection_->addButton(r, i);
    groupLayout->addWidget(r);
  }
  // button() gives null for an id outside 0..2, and then no button is checked; values() falls back
  // to the opened selection in that case.
  if (QAbstractButton* b = selection_->button(v.selection)) b->setChecked(true);

  const auto check = [this](const char* name, const QString& text, bool on) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    return c;
  };
  chbMainStore = check("chbMainStore", QStringLiteral("Подставлять номер основного склада, вместо номеров подскладов"),
                       v.mainStore);
  chbCurrentDate =
      check("chbCurrentDate", QStringLiteral("Подставлять текущую дату в дате заключения соглашения"), v.currentDate);
  chbMarkSent = check("chbMarkSent", QStringLiteral("Отметить данные отчета как отправленные"), v.markSent);
  chbIgnoreSessions = check("chbIgnoreSessions",
                            QStringLiteral("Игнорировать сессии (включить в отчет все закупки отчетного периода)"),
                            v.ignoreSessions);
  makeButtons();

  auto* grid = new QGridLayout;
  addField(grid, 0, 0, QStringLiteral("Период:"), cbxPeriods);
  auto* dirRow = new QHBoxLayout;
  dirRow->addWidget(edtDirectory, 1);
  dirRow->addWidget(btnDirectory);
  auto* dirHolder = new QWidget(this);
  dirHolder->setLayout(dirRow);
  dirRow->setContentsMargins(0, 0, 0, 0);
  addField(grid, 0, 2, QStringLiteral("Директория:"), dirHolder);
  addField(grid, 1, 0, QStringLiteral("Тип отчета:"), cbxReportType, 3);
  grid->addWidget(group, 2, 0, 1, 4);
  grid->addWidget(chbMainStore, 3, 0, 1, 4);
  grid->addWidget(chbCurrentDate, 4, 0, 1, 4);
  grid->addWidget(chbMarkSent, 5, 0, 1, 4);
  grid->addWidget(chbIgnoreSessions, 6, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 2);
  layOut(grid, Spare::BelowFields, kWidth, kHeight);
  setFixedSize(kWidth, kHeight);

  fillById(cbxPeriods, periods, v.period);
  connect(edtDirectory, &QLineEdit::textChanged, this, &MonthReportDialog::directoryChanged);
  connect(btnDirectory, &QToolButton::clicked, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Директория:"), edtDirectory->text());
    if (!dir.isEmpty()) edtDirectory->setText(dir);
  });
  // setText ran before the textChanged connection existed, so this call is what puts the opened
  // folder into the tooltip.
  directoryChanged();
  installEnterMovesFocus(this);
}

void MonthReportDialog::directoryChanged() {
  edtDirectory->setToolTip(QStringLiteral("Директория для сохранения файлов отчета:\r") + edtDirectory->text());
}

MonthReportValues MonthReportDialog::values() const {
  // Copying opened_ first keeps any field that has no control here; every controlled field is then
  // overwritten from the window.
  MonthReportValues v = opened_;
  v.period = chosenId(cbxPeriods, 0);
  v.directory = edtDirectory->text();
  v.kind = cbxReportType->currentIndex();
  // checkedId() is -1 when no radio button is checked, so the opened selection is kept instead of
  // storing -1.
  v.selection = selection_->checkedId() < 0 ? opened_.selection : selection_->checkedId();
  v.mainStore = chbMainStore->isChecked();
  v.markSent = chbMarkSent->isChecked();
  v.ignoreSessions = chbIgnoreSessions->isChecked();
  v.currentDate = chbCurrentDate->isChecked();
  // Cleared so that a flag left over from an earlier run cannot move the focus again.
  v.focusMarkSent = false;
  return v;
}

bool MonthReportDialog::checkValues() {
  if (!listChosen(cbxPeriods, QStringLiteral("Внимание! Не выбран отчетный период!"))) return false;
  if (!listChosen(cbxReportType, QStringLiteral("Внимание! Не выбран тип отчета!"))) return false;
  // Without a run callback the two list checks are the whole test, and the values are accepted.
  if (!run_) return true;
  // run_ takes this copy by reference, so a focusMarkSent it sets is what the test below reads.
  MonthReportValues v = values();
  if (run_(v)) return true;
  // Returning false keeps the window open with its controls unchanged; only the focus moves.
  if (v.focusMarkSent) chbMarkSent->setFocus();
  return false;
}

}  // namespace tvx
