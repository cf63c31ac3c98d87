#include "participants/StoreDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/DateEdit.h"
#include "util/IdValidator.h"

namespace tvx {

StoreDialog::StoreDialog(int mode, const QString& caption, const StoreValues& v,
                             const ParticipantLookups& lookups, Seam& seam, QWidget* parent)
    : EditDialog("EditStoreFRM", mode, caption, lookups, seam, parent), m_opened(v) {
  const bool edit = isEdit();

  // Controls in the order Enter walks through them.
  edtID = makeNumber("edtID", edit ? v.id : QString());
  edtName = makeText("edtName", kNameLength);
  edtRespID = makeNumber("edtRespID", edit ? shownNumber(v.respId) : QString());
  edtRespName = makeText("edtRespName", kNameLength);
  edtStoreID = makeNumber("edtStoreID", shownNumber(v.storeId));
  edtStoreName = makeText("edtStoreName", 0);
  edtStoreName->setReadOnly(true);
  edtAddress = makeText("edtAddress", kNameLength);
  edtTelephones = makeText("edtTelephones", kPhonesLength);
  edtEmails = makeText("edtEmails", kPhonesLength);
  cbxSupllyPC = makeList("cbxSupllyPC");
  cbxSalePC = makeList("cbxSalePC");
  cbxTypeCP = makeList("cbxTypeCP");
  rseAmountCP = makeAmount("rseAmountCP");
  rseAmountCP->setToolTip(QStringLiteral("Величина коррекции цены"));
  cbxState = makeList("cbxState");
  rdeRegDate = makeDate("rdeRegDate", v.regDate);
  mmRemark = makeRemark("mmRemark", RemarkEnter::MovesOn);
  makeButtons();

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  addField(grid, 0, 0, QStringLiteral("Номер:"), edtID);
  addField(grid, 0, 2, QStringLiteral("Название склада:"), edtName);
  addField(grid, 1, 0, QStringLiteral("Ответственный:"), edtRespID);
  grid->addWidget(edtRespName, 1, 2, 1, 2);
  addField(grid, 2, 0, QStringLiteral("Доверенность на складе:"), edtStoreID);
  grid->addWidget(edtStoreName, 2, 2, 1, 2);
  addField(grid, 3, 0, QStringLiteral("Адрес:"), edtAddress, 3);
  addField(grid, 4, 0, QStringLiteral("Телефон(ы):"), edtTelephones, 3);
  addField(grid, 5, 0, QStringLiteral("Адрес(а) электронной почты:"), edtEmails, 3);
  addField(grid, 6, 0, QStringLiteral("Категория цен при закупке:"), cbxSupllyPC);
  addField(grid, 6, 2, QStringLiteral("Категория цен при продаже:"), cbxSalePC);
  addField(grid, 7, 0, QStringLiteral("Тип коррекции цены:"), cbxTypeCP);
  addField(grid, 7, 2, QStringLiteral("Величина:"), rseAmountCP, 1, QStringLiteral("Величина коррекции цены"));
  addField(grid, 8, 0, QStringLiteral("Статус:"), cbxState);
  addField(grid, 8, 2, QStringLiteral("Дата открытия:"), rdeRegDate);
  addField(grid, 9, 0, QStringLiteral("Примечание:"), mmRemark, 3);
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layOut(grid, Spare::ToFields, 632, 488);

  // Price categories: both lists by PC_ID, each position remembering its PC_ID.
  const auto categories = byId(lookups.priceCategories ? lookups.priceCategories() : QVector<QPair<int, QString>>());
  if (categories.isEmpty()) {
    openWithMessage(QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее."));
  } else if (categories.size() < 2) {
    openWithMessage(QStringLiteral("В таблице \"Категории цен\" должно быть не менее 2-х категорий."));
  } else {
    fillById(cbxSupllyPC, categories, v.supplyPc);
    fillById(cbxSalePC, categories, v.salePc);
  }

  // The power-of-attorney store and its name.
  edtStoreName->setText(customerName(v.storeId));

  fillCodes(cbxTypeCP, CodeList::TypesCP, v.typeCp);
  fillCodes(cbxState, CodeList::StoreTypes, v.type);
  // the longest status ("Поставщик (цена поставки)") is shown whole
  cbxState->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbxState->setMinimumWidth(cbxState->sizeHint().width());

  if (edit) {
    edtName->setText(v.name);
    edtRespName->setText(v.respName);
    edtAddress->setText(v.address);
    edtTelephones->setText(v.telephones);
    edtEmails->setText(v.emails);
    setAmount(rseAmountCP, v.amountCp);
    mmRemark->setPlainText(v.remark);
    // In edit mode the store is shown as stored and cannot be changed here.
    edtID->setReadOnly(true);
    edtStoreID->setReadOnly(true);
  }

  limitLength(mmRemark, kRemarkLength);
  connect(cbxTypeCP, &QComboBox::currentIndexChanged, this, &StoreDialog::correctionTypeChosen);

  onLeave(edtID, [this] {
    if (!edtID->isReadOnly()) normalizeField(edtID);
  });
  showNameOnLeave(edtRespID, edtRespName, NameOf::Distributor);
  showNameOnLeave(edtStoreID, edtStoreName, NameOf::Customer);
  installEnterMovesFocus(this);
}

void StoreDialog::correctionTypeChosen(int index) {
  if (index == 0) rseAmountCP->setValue(0.0);
}

StoreValues StoreDialog::values() const {
  StoreValues v;
  v.id = edtID->text();
  v.name = edtName->text();
  v.storeId = storedNumber(edtStoreID);
  v.respId = storedNumber(edtRespID);
  v.respName = edtRespName->text();
  v.address = edtAddress->text();
  v.telephones = edtTelephones->text();
  v.emails = edtEmails->text();
  // A list without a selection gives back the value the dialog was opened with.
  v.supplyPc = chosenId(cbxSupllyPC, m_opened.supplyPc);
  v.salePc = chosenId(cbxSalePC, m_opened.salePc);
  v.typeCp = chosenCode(cbxTypeCP, CodeList::TypesCP, m_opened.typeCp);
  v.amountCp = amountOf(rseAmountCP);
  v.type = chosenCode(cbxState, CodeList::StoreTypes, m_opened.type);
  v.regDate = rdeRegDate->date();
  v.remark = mmRemark->toPlainText();
  return v;
}

bool StoreDialog::checkValues() {
  // Every number is put into its stored form, in edit mode too (the operation saves an existing
  // store under the number it was opened with).
  const QString typedId = edtID->text();
  normalizeField(edtID);
  normalizeField(edtRespID);
  normalizeField(edtStoreID);
  if (cbxTypeCP->currentIndex() == 0) rseAmountCP->setValue(0.0);

  const QString respId = storedNumber(edtRespID);
  const NumberLookups& l = lookups();

  // the messages quote the numbers as the fields show them; no responsible given is nothing to
  // ask about (it is saved padded)
  if (isNew() && !newNumberAccepted(typedId, edtID)) return false;
  if (!edtRespID->text().isEmpty() && !(l.distrExists && l.distrExists(respId)) &&
      !confirmed(QStringLiteral("Дистрибьютор с номером ") + quoted(edtRespID->text()) +
                     QStringLiteral(" отсутствует.") +
                     QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                 edtRespID))
    return false;
  // a new store may hold its own power of attorney: it exists once it is saved
  const bool ownAttorney = isNew() && storedNumber(edtStoreID) == edtID->text();
  if (!ownAttorney && !storeAccepted(edtStoreID)) return false;
  if (!listChosen(cbxSupllyPC, QStringLiteral("Не выбрана категория цен при закупке!"))) return false;
  if (!listChosen(cbxSalePC, QStringLiteral("Не выбрана категория цен при продаже!"))) return false;
  return true;
}

}  // namespace tvx
