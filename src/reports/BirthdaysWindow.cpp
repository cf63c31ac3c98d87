/*
 * Builds the birthdays window's selection panel and turns its controls into a report selection.
 * The two date edits, the span or period radio buttons and the period combo sit on one grid.
 * readSelection is set to readChoice, which picks selectPeriod or selectSpan. On the first showing
 * the window lists every distributor and shows any stored message about an empty period table.
 */
#include "reports/BirthdaysWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace tvx {

BirthdaysWindow::BirthdaysWindow(BirthdaysReport& report, int currentPeriod, QWidget* parent)
    : ReportWindow(report, "RepBirthdateFRM", Options{QSize(768, 544), 17, 11, true, true}, parent), report_(report) {
  QWidget* panel = selectionPanel();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 6, 8, 4);
  const QDate today = QDate::currentDate();
  // Both edits start on today and accept only dates in the current year.
  auto dateEdit = [&](const char* name) {
    auto* e = new QDateEdit(today, panel);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setDateRange(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
    e->setCalendarPopup(true);
    return e;
  };
  rdeFirst_ = dateEdit("rdeFirstDate");
  rdeLast_ = dateEdit("rdeLastDate");
  grid->addWidget(new QLabel(QStringLiteral("Начальная дата:"), panel), 0, 0);
  grid->addWidget(rdeFirst_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Конечная дата:"), panel), 1, 0);
  grid->addWidget(rdeLast_, 1, 1);

  auto* box = new QGroupBox(QStringLiteral(" Период "), panel);
  box->setObjectName(QStringLiteral("rgPeriod"));
  auto* row = new QHBoxLayout(box);
  rbSpan_ = new QRadioButton(QStringLiteral("Не учитывать период"), box);
  rbPeriod_ = new QRadioButton(QStringLiteral("Только за период"), box);
  rbSpan_->setObjectName(QStringLiteral("rbSpan"));
  rbPeriod_->setObjectName(QStringLiteral("rbPeriod"));
  rbSpan_->setChecked(true);
  // The button group keeps the two radio buttons mutually exclusive.
  auto* group = new QButtonGroup(box);
  group->addButton(rbSpan_, 0);
  group->addButton(rbPeriod_, 1);
  row->addWidget(rbSpan_);
  row->addWidget(rbPeriod_);
  cbxPeriod_ = new QComboBox(box);
  cbxPeriod_->setObjectName(QStringLiteral("cbxPeriod"));
  row->addWidget(cbxPeriod_, 1);
  grid->addWidget(box, 0, 2, 2, 1);
  grid->setColumnStretch(2, 1);

  // the periods by code, each entry keeping its code; the current one chosen
  const auto periods = report.core().readPeriods();
  for (const auto& [code, name] : periods) cbxPeriod_->addItem(name, code);
  // If currentPeriod is not in the list, findData returns -1 and nothing is selected, so
  // readChoice falls back to the date span.
  cbxPeriod_->setCurrentIndex(cbxPeriod_->findData(currentPeriod));
  // The message is kept until the first showing. The disabled box leaves the span button checked,
  // so selections always use the dates.
  if (periods.isEmpty()) {
    periodsMessage_ = QStringLiteral("Таблица \"Периоды\" пуста. Сначала заполните ее.");
    box->setEnabled(false);
  }
  readSelection = [this] { readChoice(); };
}

void BirthdaysWindow::showEvent(QShowEvent* event) {
  // the first showing lists every distributor; later selections read the controls
  if (!opened_) {
    opened_ = true;
    report_.selectAll();
    // While readSelection is cleared, the base showEvent cannot call readChoice, so the selectAll
    // just made stays in force for this first listing.
    readSelection = nullptr;
    ReportWindow::showEvent(event);
    readSelection = [this] { readChoice(); };
    if (!periodsMessage_.isEmpty())
      report_.core().showMessageDlg(windowTitle(), periodsMessage_, kMsgInfo);
    return;
  }
  ReportWindow::showEvent(event);
}

void BirthdaysWindow::readChoice() {
  // This needs both the period button and a chosen entry. Otherwise it uses the two dates.
  if (rbPeriod_->isChecked() && cbxPeriod_->currentIndex() >= 0)
    report_.selectPeriod(cbxPeriod_->currentData().toInt());
  else
    report_.selectSpan(rdeFirst_->date(), rdeLast_->date());
}

}  // namespace tvx
