/*
 * Builds the orders report's selection panel and copies its controls into the report's selection
 * before each select. The constructor lays out the dates, the period mode and list, the store,
 * status and customer filters, and fills the period and store lists from the database. When either
 * list is empty it disables the panel and the select and print buttons, and showEvent shows that
 * message once in place of the usual opening. readChoice, installed as readSelection, is what
 * fills report_.selection.
 */
#include "reports/OrdersWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace tvx {

OrdersWindow::OrdersWindow(OrdersReport& report, int period, const QString& storeId,
                           std::function<QString(const QString&)> customerName,
                           std::function<QString(const QString&)> normalizeId, QWidget* parent)
    : ReportWindow(report, "RepOrdersFRM", Options{QSize(768, 552), 17, 11, true, true}, parent),
      report_(report),
      customerName_(std::move(customerName)),
      normalizeId_(std::move(normalizeId)) {
  QWidget* panel = selectionPanel();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 6, 8, 4);
  grid->setVerticalSpacing(4);
  const QDate today = QDate::currentDate();
  auto dateEdit = [&](const char* name) {
    auto* e = new QDateEdit(today, panel);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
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
  auto* group = new QButtonGroup(box);
  // Index i of each text is the period mode that readChoice writes when that button is checked.
  const char* texts[] = {"Не учитывать период", "Учитывать период", "Только за период"};
  for (int i = 0; i < 3; ++i) {
    rbPeriod_[i] = new QRadioButton(QString::fromUtf8(texts[i]), box);
    rbPeriod_[i]->setObjectName(QStringLiteral("rbPeriod%1").arg(i));
    group->addButton(rbPeriod_[i], i);
    row->addWidget(rbPeriod_[i]);
  }
  // Mode 0 by default: the dates alone choose the orders.
  rbPeriod_[0]->setChecked(true);
  cbxPeriod_ = new QComboBox(box);
  cbxPeriod_->setObjectName(QStringLiteral("cbxPeriod"));
  row->addWidget(cbxPeriod_, 1);
  grid->addWidget(box, 0, 2, 2, 3);

  chbStore_ = new QCheckBox(QStringLiteral("Со склада:"), panel);
  chbStore_->setObjectName(QStringLiteral("chbStore"));
  chbStore_->setChecked(true);
  cbxStore_ = new QComboBox(panel);
  cbxStore_->setObjectName(QStringLiteral("cbxStore"));
  grid->addWidget(chbStore_, 2, 0);
  grid->addWidget(cbxStore_, 2, 1, 1, 2);
  chbDistributors_ = new QCheckBox(QStringLiteral("Только заказы дистрибьюторов"), panel);
  chbDistributors_->setObjectName(QStringLiteral("chbDistributors"));
  grid->addWidget(chbDistributors_, 2, 3, 1, 2);
  chbPaydesk_ = new QCheckBox(QStringLiteral("Только поступившие в кассу"), panel);
  chbPaydesk_->setObjectName(QStringLiteral("chbPaydesk"));
  chbPaydesk_->setChecked(true);
  grid->addWidget(chbPaydesk_, 3, 3, 1, 2);
  chbStatus_ = new QCheckBox(QStringLiteral("Только со статусом:"), panel);
  chbStatus_->setObjectName(QStringLiteral("chbStatus"));
  cbxStatus_ = new QComboBox(panel);
  cbxStatus_->setObjectName(QStringLiteral("cbxStatus"));
  // The list's positions stand for the status codes: readChoice stores the current index as the
  // status bound to :STATUS.
  cbxStatus_->addItems(report.core().codes.list(CodeList::OrderTypes));
  cbxStatus_->setCurrentIndex(0);
  grid->addWidget(chbStatus_, 3, 0);
  grid->addWidget(cbxStatus_, 3, 1, 1, 2);

  chbCustomer_ = new QCheckBox(QStringLiteral("Покупатель:"), panel);
  chbCustomer_->setObjectName(QStringLiteral("chbCustomer"));
  edtCustID_ = new QLineEdit(panel);
  edtCustID_->setObjectName(QStringLiteral("edtCustID"));
  // Accepts up to ten digits, or nothing.
  edtCustID_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edtCustID_));
  auto* find = new QPushButton(QStringLiteral("..."), panel);
  find->setObjectName(QStringLiteral("btnFindCust"));
  find->setToolTip(QStringLiteral("Найти дистрибьютора по номеру\r\n(Введите номер в поле слева)"));
  // Without this the button could act as the dialog's default and take an Enter meant for the id
  // field.
  find->setAutoDefault(false);
  edtCustName_ = new QLineEdit(panel);
  edtCustName_->setObjectName(QStringLiteral("edtCustName"));
  edtCustName_->setReadOnly(true);
  grid->addWidget(chbCustomer_, 4, 0);
  grid->addWidget(edtCustID_, 4, 1);
  grid->addWidget(find, 4, 2);
  grid->addWidget(edtCustName_, 4, 3, 1, 2);
  grid->setColumnStretch(4, 1);
  connect(find, &QPushButton::clicked, this, &OrdersWindow::findCustomer);
  connect(edtCustID_, &QLineEdit::returnPressed, this, &OrdersWindow::findCustomer);
  // Normalizes the id on leaving the field; an empty field stays empty because normalizeId_ is not
  // called.
  connect(edtCustID_, &QLineEdit::editingFinished, this, [this] {
    if (!edtCustID_->text().isEmpty()) edtCustID_->setText(normalizeId_(edtCustID_->text()));
  });

  // the lists, read in a transaction of their own that is rolled back
  const auto periods = report.core().readPeriods();
  // Each period item carries its code as data; a period not in the list makes findData return -1
  // and leaves nothing chosen.
  for (const auto& [code, name] : periods) cbxPeriod_->addItem(name, code);
  cbxPeriod_->setCurrentIndex(cbxPeriod_->findData(period));
  // The select gives "id|name" in the pair's second part; section splits at the first bar only, so
  // "0000001|Главный склад" becomes the item "(0000001) Главный склад" with data "0000001".
  const auto stores = report.core().readPairs(QStringLiteral("select 0, S.STORE_ID || '|' || ") +
                                              sqlCustName("S.STORE_ID") +
                                              QStringLiteral(" from STORES S order by S.STORE_ID"));
  for (const auto& pair : stores) {
    const QString id = pair.second.section(QLatin1Char('|'), 0, 0);
    const QString name = pair.second.section(QLatin1Char('|'), 1);
    cbxStore_->addItem(QStringLiteral("(") + id + QStringLiteral(") ") + name, id);
  }
  cbxStore_->setCurrentIndex(cbxStore_->findData(storeId));
  // Periods are checked first: with both lists empty only the periods message is kept.
  if (periods.isEmpty())
    emptyMessage_ = QStringLiteral("Таблица \"Периоды\" пуста. Сначала заполните ее.");
  else if (stores.isEmpty())
    emptyMessage_ = QStringLiteral("Таблица \"Склады\" пуста. Сначала заполните ее.");
  if (!emptyMessage_.isEmpty()) {
    panel->setEnabled(false);
    selectButton()->setEnabled(false);
    printButton()->setEnabled(false);
  }
  readSelection = [this] { readChoice(); };
}

void OrdersWindow::showEvent(QShowEvent* event) {
  if (!emptyMessage_.isEmpty()) {
    // nothing more happens on opening
    readSelection = nullptr;
    QDialog::showEvent(event);
    const QString message = emptyMessage_;
    // Copied before clearing, so a later show finds the message empty and goes through
    // ReportWindow::showEvent.
    emptyMessage_.clear();
    report_.core().showMessageDlg(windowTitle(), message, kMsgInfo);
    return;
  }
  ReportWindow::showEvent(event);
}

void OrdersWindow::findCustomer() {
  // Normalizes first so that the lookup uses the stored form; an empty id clears the name without
  // a lookup.
  if (!edtCustID_->text().isEmpty()) edtCustID_->setText(normalizeId_(edtCustID_->text()));
  edtCustName_->setText(edtCustID_->text().isEmpty() ? QString() : customerName_(edtCustID_->text()));
}

void OrdersWindow::readChoice() {
  OrdersSelection& s = report_.selection;
  s.first = rdeFirst_->date();
  s.last = rdeLast_->date();
  // The third button is tested first; with no button checked the mode is 0.
  s.periodMode = rbPeriod_[2]->isChecked() ? 2 : rbPeriod_[1]->isChecked() ? 1 : 0;
  s.period = cbxPeriod_->currentData().toInt();
  s.periodName = cbxPeriod_->currentText();
  // byStore needs a chosen item as well; with none, storeId is empty and the report adds no store
  // condition.
  s.byStore = chbStore_->isChecked() && cbxStore_->currentIndex() >= 0;
  s.storeId = cbxStore_->currentData().toString();
  s.storeText = cbxStore_->currentText();
  s.distributorsOnly = chbDistributors_->isChecked();
  s.paydeskOnly = chbPaydesk_->isChecked();
  s.byStatus = chbStatus_->isChecked() && cbxStatus_->currentIndex() >= 0;
  // The index is stored even when the status box is off; only byStatus decides whether it is used.
  s.status = cbxStatus_->currentIndex();
  s.statusText = cbxStatus_->currentText();
  s.byCustomer = chbCustomer_->isChecked();
  // Refreshes the id and name before they are read, so customerId is in its normalized form; with
  // the box off, both fields are taken as they stand.
  if (s.byCustomer) findCustomer();
  s.customerId = edtCustID_->text();
  s.customerName = edtCustName_->text();
}

}  // namespace tvx
