/*
 * Builds the reconciliation report's selection panel and its two balance labels on top of a
 * ReportWindow, and passes the controls' values to the ReviseReport. The look-ups (periods,
 * stores, currencies and, with several stores, price categories) are read once in build(). An
 * empty look-up adds a message to emptyTables_ and disables the panel and the select, print and
 * export buttons. Before a selection, readSelection copies the controls into the report's fields;
 * after a click, the labels show the report's balances. The first showEvent shows the collected
 * messages and, for a single store, runs the first selection itself.
 */
#include "reports/ReviseWindow.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include "ui/DateEdit.h"

namespace tvx {

namespace {

ReportWindow::Options reviseOptions() {
  ReportWindow::Options o;
  o.designSize = QSize(768, 552);
  o.rowHeight = 18;
  o.selectOnShow = false;  // the window selects once its look-ups are in
  return o;
}

// Creates an empty combo with an object name, so it can be found by name like the other named
// controls.
QComboBox* makeCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

}  // namespace

ReviseWindow::ReviseWindow(ReviseReport& report, Participants& participants, Catalogue& catalogue, QWidget* parent)
    : ReportWindow(report, "RepReviseFRM", reviseOptions(), parent), report_(report) {
  build(participants, catalogue);
  readSelection = [this] { readControls(); };
  // "Выбрать" shows the balances it computed, or none after a refusal or a failure
  connect(selectButton(), &QPushButton::clicked, this, [this] { showBalances(); });
  // These handlers are connected after the base constructor has run, and Qt calls slots in
  // connection order, so they run after any handler the base connected to the same button. A
  // refusal because the grantee is the store itself puts the focus back on the grantee.
  connect(selectButton(), &QPushButton::clicked, this, [this] {
    if (report_.refusedSameStore) cbxGrantee_->setFocus();
  });
}

void ReviseWindow::build(Participants& participants, Catalogue& catalogue) {
  Core& core = report_.core();
  QWidget* panel = selectionPanel();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 8, 8, 8);

  grid->addWidget(new QLabel(QStringLiteral("Начальная дата:"), panel), 0, 0);
  dteFirst_ = new DateEdit(panel);
  dteFirst_->setObjectName(QStringLiteral("dteFirst"));
  grid->addWidget(dteFirst_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Конечная дата:"), panel), 1, 0);
  dteLast_ = new DateEdit(panel);
  dteLast_->setObjectName(QStringLiteral("dteLast"));
  grid->addWidget(dteLast_, 1, 1);

  auto* box = new QGroupBox(QStringLiteral(" Период "), panel);
  box->setObjectName(QStringLiteral("rgPeriod"));
  auto* boxRows = new QVBoxLayout(box);
  rgPeriod_ = new QButtonGroup(box);
  const QStringList modes{QStringLiteral("Не учитывать период"), QStringLiteral("Учитывать период"),
                          QStringLiteral("Только за период")};
  for (int i = 0; i < modes.size(); ++i) {
    auto* b = new QRadioButton(modes[i], box);
    rgPeriod_->addButton(b, i);
    boxRows->addWidget(b);
  }
  rgPeriod_->button(0)->setChecked(true);
  cbxPeriod_ = makeCombo(box, "cbxPeriod");
  boxRows->addWidget(cbxPeriod_);
  grid->addWidget(box, 0, 2, 3, 1);

  chbAllPeriods_ = new QCheckBox(QStringLiteral("Сверка за все периоды"), panel);
  chbAllPeriods_->setObjectName(QStringLiteral("chbAllPeriods"));
  chbAllPeriods_->setChecked(true);
  chbAllPeriods_->setToolTip(
      QStringLiteral("Если включен этот параметр, то установки периода\r\nи даты игнорируются! Будьте внимательны!"));
  grid->addWidget(chbAllPeriods_, 2, 0, 1, 2);

  grid->addWidget(new QLabel(QStringLiteral("Получатель:"), panel), 3, 0);
  cbxGrantee_ = makeCombo(panel, "cbxGrantee");
  grid->addWidget(cbxGrantee_, 3, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Валюта:"), panel), 4, 0);
  cbxCurrency_ = makeCombo(panel, "cbxCurrency");
  grid->addWidget(cbxCurrency_, 4, 1, 1, 2);

  const auto periods = core.readPeriods();
  if (periods.isEmpty()) emptyTables_ << QStringLiteral("Таблица \"Периоды\" пуста. Сначала заполните ее.");
  // Each item's data holds the period id. When the report's period is not listed, findData gives
  // -1 and the combo has no current item; readControls then keeps the report's value.
  for (const auto& [id, name] : periods) cbxPeriod_->addItem(name, id);
  cbxPeriod_->setCurrentIndex(cbxPeriod_->findData(report_.period));

  const auto stores = participants.storesWithNames();
  if (stores.isEmpty()) emptyTables_ << QStringLiteral("Таблица \"Склады\" пуста. Сначала заполните ее.");
  // Each store is shown as "(id) name", for example "(12) North", with the bare id as data; that
  // id is what readControls stores in granteeId.
  for (const auto& [id, name] : stores) cbxGrantee_->addItem(QLatin1Char('(') + id + QStringLiteral(") ") + name, id);
  cbxGrantee_->setCurrentIndex(cbxGrantee_->findData(report_.granteeId));

  const auto currencies = core.readPairs(QStringLiteral("select CUR_ID, CUR_NAME from CURRENCIES order by CUR_ID"));
  if (currencies.isEmpty()) emptyTables_ << QStringLiteral("Таблица \"Валюты\" пуста. Сначала заполните ее.");
  for (const auto& [id, name] : currencies) cbxCurrency_->addItem(name, id);
  cbxCurrency_->setCurrentIndex(cbxCurrency_->findData(report_.currency));

  // The three extra combos exist only with several stores. Otherwise their pointers stay null, and
  // readControls checks for that before reading them.
  if (report_.allStores()) {
    grid->addWidget(new QLabel(QStringLiteral("Категория цен:"), panel), 5, 0);
    cbxPC_ = makeCombo(panel, "cbxPC");
    grid->addWidget(cbxPC_, 5, 1, 1, 2);
    const auto categories = catalogue.readPriceCategories();
    if (categories.isEmpty()) emptyTables_ << QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее.");
    for (const auto& [id, name] : categories) cbxPC_->addItem(name, id);
    cbxPC_->setCurrentIndex(cbxPC_->findData(report_.pc));
    grid->addWidget(new QLabel(QStringLiteral("Тип складов:"), panel), 6, 0);
    cbxStoreType_ = makeCombo(panel, "cbxStoreType");
    // The report stores the item index as storeType or productType, so the item order must match
    // storeTypeNames() and productTypeNames(). The first item is chosen whatever the report held
    // before.
    cbxStoreType_->addItems(ReviseReport::storeTypeNames());
    cbxStoreType_->setCurrentIndex(0);
    grid->addWidget(cbxStoreType_, 6, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Тип продукции:"), panel), 7, 0);
    cbxProductType_ = makeCombo(panel, "cbxProductType");
    cbxProductType_->addItems(ReviseReport::productTypeNames());
    cbxProductType_->setCurrentIndex(0);
    grid->addWidget(cbxProductType_, 7, 1, 1, 2);
    // The panel holds eight rows of controls with several stores and five otherwise.
    panel->setFixedHeight(276);
  } else {
    panel->setFixedHeight(180);
  }
  grid->setColumnStretch(2, 1);
  // Both dates start at today, not at the report's firstDate and lastDate.
  dteFirst_->setDate(QDate::currentDate());
  dteLast_->setDate(QDate::currentDate());

  // the balances between the grid and the buttons
  auto* balances = new QWidget(this);
  balances->setObjectName(QStringLiteral("pnlBalances"));
  auto* row = new QHBoxLayout(balances);
  lblCurSaldo_ = new QLabel(balances);
  lblCurSaldo_->setObjectName(QStringLiteral("lblCurSaldo"));
  lblSaldo_ = new QLabel(balances);
  lblSaldo_->setObjectName(QStringLiteral("lblSaldo"));
  row->addWidget(lblCurSaldo_);
  row->addStretch(1);
  row->addWidget(lblSaldo_);
  // Index 2 places the balances between the second and third entries of the base window's vertical
  // layout.
  if (auto* column = qobject_cast<QVBoxLayout*>(layout())) column->insertWidget(2, balances);

  // When any look-up is empty, the panel and the three action buttons are disabled. Because select
  // is then disabled, showEvent also skips the first selection.
  if (!emptyTables_.isEmpty()) {
    panel->setEnabled(false);
    for (QPushButton* b : {selectButton(), printButton(), exportButton()}) b->setEnabled(false);
  }
}

// A combo with no current item leaves the report's previous value in place. This way the report
// never gets the 0 or empty text that an invalid currentData() would give.
void ReviseWindow::readControls() {
  report_.firstDate = dteFirst_->date();
  report_.lastDate = dteLast_->date();
  report_.periodMode = rgPeriod_->checkedId();
  report_.allPeriods = chbAllPeriods_->isChecked();
  if (cbxPeriod_->currentIndex() >= 0) {
    report_.period = cbxPeriod_->currentData().toInt();
    report_.periodName = cbxPeriod_->currentText();
  }
  if (cbxGrantee_->currentIndex() >= 0) report_.granteeId = cbxGrantee_->currentData().toString();
  if (cbxCurrency_->currentIndex() >= 0) report_.currency = cbxCurrency_->currentData().toInt();
  if (cbxPC_ && cbxPC_->currentIndex() >= 0) {
    report_.pc = cbxPC_->currentData().toInt();
  }
  if (cbxStoreType_) report_.storeType = cbxStoreType_->currentIndex();
  if (cbxProductType_) report_.productType = cbxProductType_->currentIndex();
}

// An empty optional clears the label, so no old balance stays on screen after a refusal or a
// failed selection. A value such as 1234.5 shows with two decimals in the default locale's format.
void ReviseWindow::showBalances() {
  const QLocale locale;
  lblCurSaldo_->setText(report_.curBalance ? QStringLiteral("Сальдо: ") + report_.curBalance->toString(2, locale)
                                           : QString());
  lblSaldo_->setText(report_.balance ? QStringLiteral("Сальдо за все периоды: ") + report_.balance->toString(2, locale)
                                     : QString());
}

// Does the same as a click on "Выбрать": select, then show the balances, then move focus to the
// grantee on refusal. It is used for the first selection, which no click triggers.
void ReviseWindow::runSelect() {
  select();
  showBalances();
  if (report_.refusedSameStore) cbxGrantee_->setFocus();
}

void ReviseWindow::showEvent(QShowEvent* event) {
  ReportWindow::showEvent(event);
  // Qt sends a show event each time the window is shown again, so opened_ limits the messages and
  // the automatic selection to the first show.
  if (opened_) return;
  opened_ = true;
  for (const QString& message : emptyTables_) report_.core().showMessageDlg(windowTitle(), message, kMsgInfo);
  // Only a single-store report selects by itself. With several stores the first selection waits
  // for a click, and a disabled select button stops it too.
  if (!report_.allStores() && selectButton()->isEnabled()) runSelect();
}

}  // namespace tvx
