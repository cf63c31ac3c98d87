/*
 * Two edit dialogs for bonuses. BonusDialog fills its controls from a BonusValues, and checkValues
 * tests them in a fixed order: the distributor exists, the store, period and correction type are
 * chosen, the three amounts are not negative, and no other bonus of the distributor exists in the
 * period. Only then does it ask for confirmation. values() reads the controls back over a copy of
 * the opened values, so fields without a control survive. CorrectionDialog does the same for a
 * correction's type and amount only.
 */
#include "bonuses/BonusDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "util/IdValidator.h"

namespace tvx {

// ------------------------------------------------------------------ the bonus

BonusDialog::BonusDialog(const QString& caption, const BonusValues& v, const BonusLookups& lookups, Seam& seam,
                         QWidget* parent)
    : EditDialog("EditBonusFRM", 1, caption, lookups, seam, parent), m_opened(v), m_bonusLookups(lookups) {
  // Controls in the order Enter walks through them.
  edtDistrID = makeNumber("edtDistrID", v.distrId);
  // The name fields are read-only; showNameOnLeave and checkValues refill the distributor's name
  // from the number.
  edtDistrName = makeText("edtDistrName", 0);
  edtDistrName->setReadOnly(true);
  edtBasicName = makeText("edtBasicName", 0);
  edtBasicName->setReadOnly(true);
  cbxStore = makeList("cbxStore");
  cbxPeriod = makeList("cbxPeriod");
  rseBonus = makeAmount("rseBonus");
  cbxTypeCB = makeList("cbxTypeCB");
  rseAmountCB = makeAmount("rseAmountCB");
  rseBonusOnHand = makeAmount("rseBonusOnHand");
  mmRemark = makeRemark("mmRemark", RemarkEnter::MovesOn);
  makeButtons();

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  addField(grid, 0, 0, QStringLiteral("Номер и ФИО дистрибьютора:"), edtDistrID);
  grid->addWidget(edtDistrName, 0, 2, 1, 2);
  addField(grid, 1, 0, QStringLiteral("Исходное имя:"), edtBasicName, 3);
  addField(grid, 2, 0, QStringLiteral("Склад:"), cbxStore, 3);
  addField(grid, 3, 0, QStringLiteral("Период:"), cbxPeriod);
  addField(grid, 3, 2, QStringLiteral("Бонус:"), rseBonus);
  addField(grid, 4, 0, QStringLiteral("Тип коррекции бонуса:"), cbxTypeCB);
  addField(grid, 4, 2, QStringLiteral("Величина коррекции бонуса:"), rseAmountCB);
  addField(grid, 5, 2, QStringLiteral("Сумма к выплате:"), rseBonusOnHand);
  addField(grid, 6, 0, QStringLiteral("Примечание:"), mmRemark, 3);
  grid->setRowStretch(6, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layOut(grid, Spare::ToFields, 632, 408);

  edtDistrID->setText(v.distrId);
  // the name is there from the start, so that saving at once never stores an empty one
  edtDistrName->setText(v.distrName);
  edtBasicName->setText(v.basicName);
  // A missing lookup gives an empty list, which leads to the same message as an empty table.
  const auto stores = lookups.stores ? lookups.stores() : QVector<QPair<QString, QString>>();
  const auto periods = lookups.periods ? lookups.periods() : QVector<QPair<int, QString>>();
  // Both checks run, so with both tables empty, both messages go to openWithMessage, the periods
  // first.
  if (periods.isEmpty()) openWithMessage(QStringLiteral("Таблица \"Периоды\" пуста. Сначала заполните ее."));
  if (stores.isEmpty()) openWithMessage(QStringLiteral("Таблица \"Склады\" пуста. Сначала заполните ее."));
  // Each store is shown as "(id) name" with its id as the item data, which findData and values()
  // use. For example, id "12" named "Main" shows as "(12) Main".
  for (const auto& [id, name] : stores) cbxStore->addItem(QLatin1Char('(') + id + QStringLiteral(") ") + name, id);
  // the marker of no store (or any number that is no store) selects nothing
  cbxStore->setCurrentIndex(cbxStore->findData(v.storeId));
  fillById(cbxPeriod, byId(periods), v.period);
  setAmount(rseBonus, v.bonus);
  fillCodes(cbxTypeCB, CodeList::BonusTypesCB, v.typeCb);
  setAmount(rseAmountCB, v.amountCb);
  setAmount(rseBonusOnHand, v.onHand);
  mmRemark->setPlainText(v.remark);
  limitLength(mmRemark, kRemarkLength);
  showNameOnLeave(edtDistrID, edtDistrName, NameOf::Customer);
  installEnterMovesFocus(this);
}

BonusValues BonusDialog::values() const {
  BonusValues b = m_opened;
  b.distrId = edtDistrID->text();
  b.distrName = edtDistrName->text();
  // With no store selected, the opened store id is kept.
  b.storeId = cbxStore->currentIndex() >= 0 ? cbxStore->currentData().toString() : m_opened.storeId;
  b.period = chosenId(cbxPeriod, m_opened.period);
  b.bonus = amountOf(rseBonus);
  b.typeCb = chosenCode(cbxTypeCB, CodeList::BonusTypesCB, m_opened.typeCb);
  b.amountCb = amountOf(rseAmountCB);
  b.onHand = amountOf(rseBonusOnHand);
  b.remark = mmRemark->toPlainText();
  return b;
}

bool BonusDialog::checkValues() {
  normalizeField(edtDistrID);
  const QString id = edtDistrID->text();
  // If the distrExists lookup is missing, every number is refused.
  if (!(m_bonusLookups.distrExists && m_bonusLookups.distrExists(id))) {
    refuse(QStringLiteral("Дистрибьютор с номером ") + quoted(id) + QStringLiteral(" отсутствует! Введите другой номер."),
           edtDistrID);
    return false;
  }
  // the name saved is the one of the number saved
  edtDistrName->setText(customerName(id));
  if (!listChosen(cbxStore, QStringLiteral("Склад не выбран. Выберите склад из списка."))) return false;
  if (!listChosen(cbxPeriod, QStringLiteral("Период не выбран. Выберите период из списка."))) return false;
  if (!listChosen(cbxTypeCB, QStringLiteral("Не указан тип коррекции бонуса!"))) return false;
  // The tests are strictly "less than", so a zero amount passes.
  if (amountOf(rseAmountCB) < Decimal()) {
    refuse(QStringLiteral("Величина коррекции бонуса не может быть меньше 0!"), rseAmountCB);
    return false;
  }
  if (amountOf(rseBonus) < Decimal()) {
    refuse(QStringLiteral("Бонус не может быть меньше 0!"), rseBonus);
    return false;
  }
  if (amountOf(rseBonusOnHand) < Decimal()) {
    refuse(QStringLiteral("Сумма к выплате не может быть меньше 0!"), rseBonusOnHand);
    return false;
  }
  // The duplicate test runs only when the number or the period differs from the opened one, so
  // saving an unchanged bonus never collides with itself. If the bonusExists lookup is missing,
  // the test is skipped.
  const int period = cbxPeriod->currentData().toInt();
  if ((id != m_opened.distrId || period != m_opened.period) && m_bonusLookups.bonusExists &&
      m_bonusLookups.bonusExists(period, id)) {
    refuse(QStringLiteral("Дистрибьютор (") + id + QStringLiteral(") ") + edtDistrName->text() +
               QStringLiteral(" уже имеет бонус в периоде ") + QString::number(period) + QStringLiteral("!\r") +
               QStringLiteral("Выберите либо") + QStringLiteral(" другой период, либо укажите другой номер дистрибьютора."),
           edtDistrID);
    return false;
  }
  // After every test passes, the user's answer to the confirmation decides whether the values are
  // accepted.
  return confirmed(QStringLiteral("Внимание! Вы действительно хотите изменить данные бонуса?\rОткат изменений не возможен!"),
                   edtDistrID);
}

// ------------------------------------------------------------------ the correction

CorrectionDialog::CorrectionDialog(const BonusCorrection& c, Seam& seam, QWidget* parent)
    : EditDialog("SelectCBFRM", 0, QStringLiteral("Выбор типа коррекции бонуса"), seam, parent) {
  cbxTypeCB = makeList("cbxTypeCB");
  rseAmountCB = makeAmount("rseAmountCB");
  makeButtons();
  rsbSave->setText(QStringLiteral("Выбрать"));
  rsbSave->setToolTip(QStringLiteral("Выбрать (F5)"));
  rsbCancel->setToolTip(QString());

  auto* grid = new QGridLayout;
  addField(grid, 0, 0, QStringLiteral("Тип коррекции бонуса:"), cbxTypeCB, 1,
           QStringLiteral("Выбрать тип коррекции бонуса"));
  addField(grid, 0, 2, QStringLiteral("Величина коррекции:"), rseAmountCB, 1, QStringLiteral("Величина коррекции"));
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layOut(grid, Spare::BelowFields, 464, 104);

  fillCodes(cbxTypeCB, CodeList::BonusTypesCB, c.type);
  setAmount(rseAmountCB, c.value);
  installEnterMovesFocus(this);
}

BonusCorrection CorrectionDialog::values() const {
  // The type is the combo box index, which is -1 when nothing is chosen; checkValues refuses that
  // case.
  return {cbxTypeCB->currentIndex(), amountOf(rseAmountCB)};
}

bool CorrectionDialog::checkValues() {
  if (!listChosen(cbxTypeCB, QStringLiteral("Не выбран тип коррекции бонуса!"))) return false;
  // a negative multiplier would turn every bonus round
  if (amountOf(rseAmountCB) < Decimal()) {
    refuse(QStringLiteral("Величина коррекции бонуса не может быть меньше 0!"), rseAmountCB);
    return false;
  }
  return true;
}

}  // namespace tvx
