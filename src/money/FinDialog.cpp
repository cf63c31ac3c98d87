/*
 * Builds the finance movement dialog on EditDialog's helpers. The constructor creates the
 * controls, lays them out on a grid, and has load fill them from the opened values and the lookup
 * callbacks. values reads the controls back over a copy of the opened values, so any field the
 * dialog does not show stays as it was opened, and a list with no choice keeps its opened number.
 * checkValues runs its checks in field order and returns false at the first refusal.
 */
#include "money/FinDialog.h"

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

FinDialog::FinDialog(int mode, const QString& caption, const FinValues& v, const FinLookups& lookups, Seam& seam,
                     QWidget* parent)
    : EditDialog("EditFinFRM", mode, caption, lookups, seam, parent), m_opened(v), m_finLookups(lookups) {
  // Controls in the order Enter walks through them.
  edtStoreID = makeNumber("edtStoreID", v.storeId);
  // The name field only displays the store named by edtStoreID; it is refreshed on leaving that
  // field and again in checkValues.
  edtStoreName = makeText("edtStoreName", 0);
  edtStoreName->setReadOnly(true);
  cbxGrantee = makeList("cbxGrantee");
  rdteDate = makeDate("rdteDate", QDate());
  cbxPeriod = makeList("cbxPeriod");
  cbxType = makeList("cbxType");
  cbxCurrency = makeList("cbxCurrency");
  rseSum = makeAmount("rseSum");
  cbxPaydesk = makeList("cbxPaydesk");
  mmRemark = makeRemark("mmRemark", RemarkEnter::MovesOn);
  makeButtons();

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  addField(grid, 0, 0, QStringLiteral("Номер и Название склада:"), edtStoreID);
  // The store name shares row 0 with the number and spans columns 2 and 3.
  grid->addWidget(edtStoreName, 0, 2, 1, 2);
  addField(grid, 1, 0, QStringLiteral("Получатель платежа:"), cbxGrantee, 3);
  addField(grid, 2, 0, QStringLiteral("Дата"), rdteDate);
  addField(grid, 2, 2, QStringLiteral("Период:"), cbxPeriod);
  addField(grid, 3, 0, QStringLiteral("Тип платежа:"), cbxType);
  addField(grid, 3, 2, QStringLiteral("Валюта:"), cbxCurrency);
  addField(grid, 4, 0, QStringLiteral("Сумма:"), rseSum);
  addField(grid, 4, 2, QStringLiteral("Касса:"), cbxPaydesk);
  addField(grid, 5, 0, QStringLiteral("Примечание:"), mmRemark, 3);
  // The remark row takes the spare height, and the two field columns 1 and 3 share the spare
  // width.
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layOut(grid, Spare::ToFields, 632, 392);

  // Called once the controls exist, because load writes into every one of them.
  load(v, lookups);
  // A new record belongs to the current store.
  if (isNew()) edtStoreID->setReadOnly(true);
  // The remark length limit is set after load has put the opened remark in the field.
  limitLength(mmRemark, kRemarkLength);
  showNameOnLeave(edtStoreID, edtStoreName, NameOf::Customer);
  installEnterMovesFocus(this);
}

void FinDialog::load(const FinValues& v, const FinLookups& lookups) {
  edtStoreID->setText(v.storeId);
  edtStoreName->setText(customerName(v.storeId));
  // A lookup without a callback counts as an empty table: the message is shown, and the dialog is
  // still filled with what it has.
  const auto stores = lookups.stores ? lookups.stores() : QVector<QPair<QString, QString>>();
  if (stores.isEmpty()) openWithMessage(QStringLiteral("Таблица \"Склады\" пуста. Сначала заполните ее."));
  // Each grantee appears as "(id) name", with the id as item data; values and checkValues read the
  // id back from that data.
  for (const auto& [id, name] : stores) cbxGrantee->addItem(QLatin1Char('(') + id + QStringLiteral(") ") + name, id);
  // findData returns -1 when the opened grantee is not in the list, which leaves nothing chosen;
  // listChosen in checkValues then refuses the save.
  cbxGrantee->setCurrentIndex(cbxGrantee->findData(v.granteeId));

  const auto periodRows = lookups.periods ? lookups.periods() : QVector<QPair<int, QString>>();
  if (periodRows.isEmpty()) openWithMessage(QStringLiteral("Таблица \"Периоды\" пуста. Сначала заполните ее."));
  fillById(cbxPeriod, byId(periodRows), v.period);

  const auto currencyRows = lookups.currencies ? lookups.currencies() : QVector<QPair<int, QString>>();
  if (currencyRows.isEmpty()) openWithMessage(QStringLiteral("Таблица \"Валюты\" пуста. Сначала заполните ее."));
  fillById(cbxCurrency, byId(currencyRows), v.currency);

  rdteDate->setDate(v.date);
  fillCodes(cbxType, CodeList::FinTypes, v.type);
  setAmount(rseSum, v.sum);
  fillCodes(cbxPaydesk, CodeList::PaydeskTypes, v.paydesk);
  mmRemark->setPlainText(v.remark);
}

FinValues FinDialog::values() const {
  FinValues f = m_opened;
  f.storeId = edtStoreID->text();
  // With nothing chosen, the grantee opened with stays in place of an empty one.
  f.granteeId = cbxGrantee->currentIndex() >= 0 ? cbxGrantee->currentData().toString() : m_opened.granteeId;
  f.date = rdteDate->date();
  f.period = chosenId(cbxPeriod, m_opened.period);
  f.type = chosenCode(cbxType, CodeList::FinTypes, m_opened.type);
  f.currency = chosenId(cbxCurrency, m_opened.currency);
  f.sum = amountOf(rseSum);
  f.paydesk = chosenCode(cbxPaydesk, CodeList::PaydeskTypes, m_opened.paydesk);
  f.remark = mmRemark->toPlainText();
  return f;
}

bool FinDialog::checkValues() {
  // A new record's number is read-only, so only an edited record's typed number is normalized.
  if (!edtStoreID->isReadOnly()) normalizeField(edtStoreID);
  const QString storeId = edtStoreID->text();
  // The name is refreshed before the check, so on a refusal the user sees what the typed number
  // resolves to.
  edtStoreName->setText(customerName(storeId));
  // the record must belong to a store: a distributor's number would hide it from every list
  if (!(m_finLookups.storeExists && m_finLookups.storeExists(storeId))) {
    // A FinLookups without storeExists treats every number as missing, so nothing can be saved
    // through it.
    refuse(QStringLiteral("Склад с номером ") + quoted(storeId) + QStringLiteral(" отсутствует! Введите другой номер."),
           edtStoreID);
    return false;
  }
  if (!listChosen(cbxGrantee, QStringLiteral("Получатель платежа не выбран. Выберите получателя из списка.")))
    return false;
  // Compares the typed store number with the chosen grantee's id, both as text.
  if (storeId == cbxGrantee->currentData().toString()) {
    refuse(QStringLiteral("Склад и получатель платежа не могут совпадать!"), edtStoreID);
    return false;
  }
  if (!listChosen(cbxPeriod, QStringLiteral("Период не выбран. Выберите период из списка."))) return false;
  // The period is derived from the date with periods::codeOf and compared with the chosen period's
  // number; a mismatch only asks, and the save goes on if the user confirms.
  if (periods::codeOf(rdteDate->date()) != cbxPeriod->currentData().toInt() &&
      !confirmed(QStringLiteral("Внимание! Период не соответствует дате платежа.") + QLatin1Char('\r') +
                     QStringLiteral("Сохранить не смотря на это?"),
                 cbxPeriod))
    return false;
  if (!listChosen(cbxType, QStringLiteral("Не указан тип платежа!"))) return false;
  if (!listChosen(cbxCurrency, QStringLiteral("Не выбрана валюта!"))) return false;
  // Only a negative sum is refused; a zero sum passes.
  if (amountOf(rseSum) < Decimal()) {
    refuse(QStringLiteral("Сумма не может быть меньше 0!"), rseSum);
    return false;
  }
  // The paydesk check comes last, so its message appears only once every earlier field has passed.
  if (!listChosen(cbxPaydesk, QStringLiteral("Не указано поступление в кассу!"))) return false;
  return true;
}

}  // namespace tvx
