/*
 * Builds the order header form, fills its lists from the lookups, keeps the price correction in
 * line with the status, reads the controls back into an order and checks them before Save is
 * accepted. The constructor creates the controls in the order Enter walks through them, lays them
 * out and loads the values. Only then does it connect the status and correction-type signals, so
 * loading cannot alter a stored correction. values() starts from the copy the dialog was opened
 * with and overwrites only what the controls hold. checkValues() tests the fields from top to
 * bottom, stopping at the first refusal or at a question the user declines.
 */
#include "orders/OrderDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/DateEdit.h"
#include "util/IdValidator.h"
#include "util/PeriodCodes.h"

namespace tvx {

namespace {

// Statuses of client orders: their correction is the retail markup.
constexpr int kClientOrder = 3;
// These statuses and kTypeCoefficient are compared with list positions in cbxState and cbxTypeCP,
// not with stored codes.
constexpr int kClientOrderPaid = 4;
constexpr int kTypeCoefficient = 1;

bool isClientOrder(int status) { return status == kClientOrder || status == kClientOrderPaid; }

}  // namespace

OrderDialog::OrderDialog(int mode, const QString& caption, const OrderValues& v, const OrderLookups& lookups,
                             Seam& seam, QWidget* parent)
    : EditDialog("EditOrderFRM", mode, caption, lookups, seam, parent),
      m_opened(v),
      m_orderLookups(lookups) {
  // Controls in the order Enter walks through them.
  edtCustID = makeNumber("edtCustID", v.custId);
  edtCustName = makeText("edtCustName", 0);
  edtCustName->setReadOnly(true);
  cbxSender = makeList("cbxSender");
  rdteDate = makeDate("rdteDate", QDate());
  cbxPeriod = makeList("cbxPeriod");
  cbxPC = makeList("cbxPC");
  cbxTypeCP = makeList("cbxTypeCP");
  rseAmountCP = makeAmount("rseAmountCP");
  cbxPaydesk = makeList("cbxPaydesk");
  cbxState = makeList("cbxState");
  mmRemark = makeRemark("mmRemark", RemarkEnter::MovesOn);
  makeButtons();

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  addField(grid, 0, 0, QStringLiteral("Номер и ФИО/Название покупателя:"), edtCustID);
  grid->addWidget(edtCustName, 0, 2, 1, 2);
  addField(grid, 1, 0, QStringLiteral("Поставщик:"), cbxSender, 3);
  addField(grid, 2, 0, QStringLiteral("Дата"), rdteDate);
  addField(grid, 2, 2, QStringLiteral("Период:"), cbxPeriod);
  addField(grid, 3, 0, QStringLiteral("Категория цен при закупке:"), cbxPC, 3);
  addField(grid, 4, 0, QStringLiteral("Тип коррекции цены:"), cbxTypeCP);
  addField(grid, 4, 2, QStringLiteral("Величина коррекции цены:"), rseAmountCP);
  addField(grid, 5, 0, QStringLiteral("Касса:"), cbxPaydesk, 3);
  addField(grid, 6, 0, QStringLiteral("Статус:"), cbxState, 3);
  addField(grid, 7, 0, QStringLiteral("Примечание:"), mmRemark, 3);
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layOut(grid, Spare::ToFields, 632, 392);

  // Must run before the connects below; filling cbxState and cbxTypeCP emits currentIndexChanged.
  load(v, lookups);

  // The customer is the current one for a new order.
  if (isNew()) edtCustID->setReadOnly(true);

  limitLength(mmRemark, kRemarkLength);
  // Connected once the stored values are in: opening an order never changes its correction.
  connect(cbxState, &QComboBox::currentIndexChanged, this, &OrderDialog::statusChosen);
  connect(cbxTypeCP, &QComboBox::currentIndexChanged, this, &OrderDialog::applyCorrectionRule);

  // The customer's name is refreshed whenever focus leaves the number field.
  showNameOnLeave(edtCustID, edtCustName, NameOf::Customer);
  installEnterMovesFocus(this);
}

void OrderDialog::load(const OrderValues& v, const OrderLookups& lookups) {
  const auto periodRows = lookups.periods ? lookups.periods() : QVector<QPair<int, QString>>();
  // An empty period table stops the load here, leaving the sender list and every later control
  // unfilled.
  if (periodRows.isEmpty()) {
    openWithMessage(QStringLiteral("Таблица \"Периоды\" пуста. Сначала заполните ее."));
    return;
  }
  fillById(cbxPeriod, byId(periodRows), v.period);

  const auto stores = lookups.stores ? lookups.stores() : QVector<QPair<QString, QString>>();
  if (stores.isEmpty()) {
    openWithMessage(QStringLiteral("Таблица \"Склады\" пуста. Сначала заполните ее."));
    return;
  }
  for (const auto& [id, name] : stores)
    cbxSender->addItem(QLatin1Char('(') + id + QStringLiteral(") ") + name, id);
  // A sender missing from the list gives index −1, no selection; values() then falls back to the
  // opened sender.
  cbxSender->setCurrentIndex(cbxSender->findData(v.senderId));

  const auto categories = byId(lookups.priceCategories ? lookups.priceCategories() : QVector<QPair<int, QString>>());
  // Unlike periods and stores, an empty category table does not stop the load; the other fields
  // are still filled.
  if (categories.isEmpty())
    openWithMessage(QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее."));
  else
    fillById(cbxPC, categories, v.pc);

  edtCustID->setText(v.custId);
  edtCustName->setText(customerName(v.custId));
  rdteDate->setDate(v.date);
  fillCodes(cbxTypeCP, CodeList::TypesCP, v.typeCp);
  setAmount(rseAmountCP, v.amountCp);
  fillCodes(cbxPaydesk, CodeList::PaydeskTypes, v.paydesk);
  fillCodes(cbxState, CodeList::OrderTypes, v.type);
  mmRemark->setPlainText(v.remark);
}

void OrderDialog::statusChosen(int index) {
  // Only client statuses act; choosing any other status leaves the correction type and amount as
  // they are.
  if (isClientOrder(index)) {
    if (cbxTypeCP->currentIndex() != kTypeCoefficient) {
      // The blocker stops the type change from running applyCorrectionRule() through the signal,
      // so it runs once, just below.
      const QSignalBlocker quiet(cbxTypeCP);
      cbxTypeCP->setCurrentIndex(kTypeCoefficient);
    }
    applyCorrectionRule();
  }
}

void OrderDialog::applyCorrectionRule() {
  // Client order: the amount becomes the retail markup. Type at position 0: the amount becomes
  // zero. Any other type keeps the typed amount.
  if (isClientOrder(cbxState->currentIndex()))
    setAmount(rseAmountCP, m_orderLookups.markupRetail);
  else if (cbxTypeCP->currentIndex() == 0)
    setAmount(rseAmountCP, Decimal());
}

OrderValues OrderDialog::values() const {
  OrderValues o = m_opened;
  o.custId = edtCustID->text();
  // A list without a selection gives back the value the dialog was opened with.
  o.senderId = cbxSender->currentIndex() >= 0 ? cbxSender->currentData().toString() : m_opened.senderId;
  o.date = rdteDate->date();
  o.period = chosenId(cbxPeriod, m_opened.period);
  o.pc = chosenId(cbxPC, m_opened.pc);
  o.typeCp = chosenCode(cbxTypeCP, CodeList::TypesCP, m_opened.typeCp);
  o.amountCp = amountOf(rseAmountCP);
  o.paydesk = chosenCode(cbxPaydesk, CodeList::PaydeskTypes, m_opened.paydesk);
  o.type = chosenCode(cbxState, CodeList::OrderTypes, m_opened.type);
  o.remark = mmRemark->toPlainText();
  return o;
}

bool OrderDialog::checkValues() {
  // A new order's customer is the current one, as stored; a typed one is put into stored form.
  if (!edtCustID->isReadOnly()) normalizeField(edtCustID);
  const QString custId = edtCustID->text();
  // The name is shown before the check, so the user sees what the checked number resolves to.
  edtCustName->setText(customerName(custId));
  // Without a custExists call every customer is refused.
  if (!(m_orderLookups.custExists && m_orderLookups.custExists(custId))) {
    refuse(QStringLiteral("Покупатель с номером ") + quoted(custId) +
               QStringLiteral(" отсутствует! Введите другой номер."),
           edtCustID);
    return false;
  }
  if (!listChosen(cbxSender, QStringLiteral("Поставщик не выбран. Выберите поставщика из списка."))) return false;
  // The customer number is compared with the sender's id as text; only an exact match is refused.
  if (custId == cbxSender->currentData().toString()) {
    refuse(QStringLiteral("Покупатель и поставщик не могут совпадать!"), edtCustID);
    return false;
  }
  if (!listChosen(cbxPeriod, QStringLiteral("Период не выбран. Выберите период из списка."))) return false;
  // Example: a date whose period code differs from the chosen period asks, and Yes lets the check
  // go on.
  if (periods::codeOf(rdteDate->date()) != cbxPeriod->currentData().toInt() &&
      !confirmed(QStringLiteral("Внимание! Период не соответствует дате заказа.") + QLatin1Char('\r') +
                     QStringLiteral("Сохранить не смотря на это?"),
                 cbxPeriod))
    return false;
  if (!listChosen(cbxPC, QStringLiteral("Не выбрана категория цен!"))) return false;
  // Only an edited order whose category differs from the opened one asks; a new order never does.
  if (isEdit() && cbxPC->currentData().toInt() != m_opened.pc &&
      !confirmed(QStringLiteral("Внимание! Изменение категории цен приведет к изменению всех цен на продукцию в "
                                "заказе.") +
                     QLatin1Char('\r') + QStringLiteral("Сохранить не смотря на это?"),
                 cbxPC))
    return false;
  if (!listChosen(cbxTypeCP, QStringLiteral("Не указан тип коррекции цены!"))) return false;
  // Zero is allowed; only a negative amount is refused.
  if (rseAmountCP->value() < 0) {
    refuse(QStringLiteral("Величина коррекции цены не может быть меньше 0!"), rseAmountCP);
    return false;
  }
  if (!listChosen(cbxPaydesk, QStringLiteral("Не указано поступление в кассу!"))) return false;
  if (!listChosen(cbxState, QStringLiteral("Статус заказа не выбран. Выберите статус из списка."))) return false;
  return true;
}

}  // namespace tvx
