/*
 * Builds the distributor form on the shared EditDialog base, fills it from the values it was
 * opened with, and checks the typed numbers when Save is pressed. The constructor creates the
 * controls in Enter order, lays them out on a four-column grid, then loads the lists and texts.
 * values() reads the controls back into a fresh DistrValues and falls back to m_opened where a
 * list has no selection. checkValues() runs normalizeField on each number field before reading its
 * text, so the later checks see the normalized numbers.
 */
#include "participants/DistrDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/DateEdit.h"
#include "data/CodeTables.h"
#include "participants/Countries.h"
#include "util/IdValidator.h"

namespace tvx {


DistrDialog::DistrDialog(int mode, const QString& caption, const DistrValues& v,
                             const ParticipantLookups& lookups, Seam& seam, QWidget* parent)
    : EditDialog("EditDistrFRM", mode, caption, lookups, seam, parent), m_opened(v) {
  const bool edit = isEdit();

  // Controls in the order Enter walks through them; new mode leaves the personal data empty.
  edtID = makeNumber("edtID", edit ? v.id : QString());
  // The sponsor goes through shownNumber for display, and values() turns it back with
  // storedNumber.
  edtIS = makeNumber("edtIS", edit ? shownNumber(v.sponsorId) : QString());
  edtSponsorName = makeText("edtSponsorName", kNameLength);
  edtSponsorName->setReadOnly(true);
  edtName = makeText("edtName", kNameLength);
  rdeBirthday = makeDate("rdeBirthday", edit ? v.birthday : QDate());
  cbxSex = makeList("cbxSex");
  cbxState = makeList("cbxState");
  // The registration date and store number are loaded in both modes, so a new distributor starts
  // with whatever the caller put there.
  rdeRegDate = makeDate("rdeRegDate", v.regDate);
  edtStoreID = makeNumber("edtStoreID", shownNumber(v.storeId));
  edtStoreID->setToolTip(QStringLiteral("Номер склада"));
  edtStoreName = makeText("edtStoreName", 0);
  edtStoreName->setReadOnly(true);
  edtStoreName->setToolTip(QStringLiteral("Название склада"));
  edtPassportSN = makeText("edtPassportSN", 16);
  edtPassportIssue = makeText("edtPassportIssue", kPhonesLength);
  rdePassportDate = makeDate("rdePassportDate", edit ? v.passportDate : QDate());
  cbxCountry = makeList("cbxCountry");
  edtPostcode = makeText("edtPostcode", 6);
  edtProvince = makeText("edtProvince", kNameLength);
  edtRegion = makeText("edtRegion", kNameLength);
  edtCity = makeText("edtCity", kNameLength);
  edtAddress = makeText("edtAddress", kNameLength);
  edtTelephones = makeText("edtTelephones", kPhonesLength);
  edtEmails = makeText("edtEmails", kPhonesLength);
  edtRemark = makeText("edtRemark", kRemarkLength);
  makeButtons();

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  addField(grid, 0, 0, QStringLiteral("Номер:"), edtID, 1, QStringLiteral("Номер дистрибьютора"));
  addField(grid, 0, 2, QStringLiteral("Спонсор:"), edtIS, 1, QStringLiteral("Номер спонсора"));
  addField(grid, 1, 0, QStringLiteral("Фамилия Имя Отчество спонсора:"), edtSponsorName, 3);
  addField(grid, 2, 0, QStringLiteral("Фамилия Имя Отчество:"), edtName, 3,
           QStringLiteral("Фамилия Имя Отчество дистрибьютора"));
  addField(grid, 3, 0, QStringLiteral("Дата рождения:"), rdeBirthday);
  addField(grid, 3, 2, QStringLiteral("Пол:"), cbxSex);
  addField(grid, 4, 0, QStringLiteral("Статус:"), cbxState, 1, QStringLiteral("Статус дистрибьютора"));
  addField(grid, 4, 2, QStringLiteral("Дата регистрации:"), rdeRegDate, 1,
           QStringLiteral("Дата регистрации в базе данных"));
  addField(grid, 5, 0, QStringLiteral("Доверенность на складе:"), edtStoreID, 1,
           QStringLiteral("Доверенность дистрибьютора на складе"));
  // The store's name has no label of its own and spans columns 2 and 3 beside the store number.
  grid->addWidget(edtStoreName, 5, 2, 1, 2);
  addField(grid, 6, 0, QStringLiteral("Паспорт:"), edtPassportSN, 1, QStringLiteral("Серия и номер паспорта"));
  addField(grid, 6, 2, QStringLiteral("Кем выдан:"), edtPassportIssue, 1, QStringLiteral("Кем выдан паспорт"));
  addField(grid, 7, 0, QStringLiteral("Дата выдачи:"), rdePassportDate, 1, QStringLiteral("Дата выдачи паспорта"));
  addField(grid, 7, 2, QStringLiteral("Страна:"), cbxCountry);
  addField(grid, 8, 0, QStringLiteral("Индекс:"), edtPostcode, 1, QStringLiteral("Почтовый индекс"));
  addField(grid, 8, 2, QStringLiteral("Субъект федерации (СФ):"), edtProvince);
  addField(grid, 9, 0, QStringLiteral("Район СФ:"), edtRegion, 1, QStringLiteral("Район Субъекта Федерации"));
  addField(grid, 9, 2, QStringLiteral("Город:"), edtCity);
  addField(grid, 10, 0, QStringLiteral("Адрес:"), edtAddress, 3, QStringLiteral("Адрес: улица, дом, корпус, квартира"));
  addField(grid, 11, 0, QStringLiteral("Телефон(ы):"), edtTelephones);
  addField(grid, 11, 2, QStringLiteral("Адрес(а) электронной почты:"), edtEmails);
  addField(grid, 12, 0, QStringLiteral("Примечание:"), edtRemark, 3);
  // Columns 1 and 3 hold the controls and take all extra width, while the label columns 0 and 2
  // keep their size.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layOut(grid, Spare::BelowFields, 632, 488);

  cbxSex->addItems({QStringLiteral("Мужчина"), QStringLiteral("Женщина")});
  selectCode(cbxSex, v.sex, 0);
  // build() runs before list() is read. The same DistrTypes offset is passed here and to
  // chosenCode in values(), so both directions use one mapping between list index and type code.
  CodeTables codes;
  codes.build();
  cbxState->addItems(codes.list(CodeList::DistrTypes));
  selectCode(cbxState, v.type, CodeTables::offset(CodeList::DistrTypes));
  edtStoreName->setText(customerName(v.storeId));
  // A stored country that is not one of the list's entries is offered as an extra entry, so
  // that saving other changes keeps it.
  cbxCountry->addItems(countryNames());
  // A stored country that matches none of the list's texts exactly is appended after them and
  // selected. An empty stored country leaves index -1, which means no selection.
  int country = countryNames().indexOf(v.country);
  if (country < 0 && !v.country.isEmpty()) {
    cbxCountry->addItem(v.country);
    country = cbxCountry->count() - 1;
  }
  cbxCountry->setCurrentIndex(country);

  if (edit) {
    edtSponsorName->setText(customerName(v.sponsorId));
    edtName->setText(v.name);
    edtPassportSN->setText(v.passportSn);
    edtPassportIssue->setText(v.passportIssue);
    edtPostcode->setText(v.postcode);
    edtProvince->setText(v.province);
    edtRegion->setText(v.region);
    edtCity->setText(v.city);
    edtAddress->setText(v.address);
    edtTelephones->setText(v.telephones);
    edtEmails->setText(v.emails);
    edtRemark->setText(v.remark);
    // The sponsor changes only through the number/sponsor dialog; in edit mode it is shown as
    // stored and cannot be changed here.
    edtID->setReadOnly(true);
    edtIS->setReadOnly(true);
  }

  // In edit mode the number is read-only and stays exactly as shown; only a typed new number is
  // normalized on leaving.
  onLeave(edtID, [this] {
    if (!edtID->isReadOnly()) normalizeField(edtID);
  });
  // Leaving the sponsor or store number fills the read-only name field beside it; the sponsor is
  // looked up as a distributor and the store as a customer.
  showNameOnLeave(edtIS, edtSponsorName, NameOf::Distributor);
  showNameOnLeave(edtStoreID, edtStoreName, NameOf::Customer);
  installEnterMovesFocus(this);
}

DistrValues DistrDialog::values() const {
  DistrValues v;
  v.id = edtID->text();
  // storedNumber undoes the shownNumber applied in the constructor.
  v.sponsorId = storedNumber(edtIS);
  v.name = edtName->text();
  v.birthday = rdeBirthday->date();
  // A list without a selection gives back the value the dialog was opened with.
  v.sex = chosenCode(cbxSex, m_opened.sex);
  v.type = chosenCode(cbxState, m_opened.type, CodeTables::offset(CodeList::DistrTypes));
  v.regDate = rdeRegDate->date();
  v.storeId = storedNumber(edtStoreID);
  v.passportSn = edtPassportSN->text();
  v.passportIssue = edtPassportIssue->text();
  v.passportDate = rdePassportDate->date();
  // Any chosen entry, the appended extra country included, is returned as its text. With no
  // selection, edit mode returns the opened country and new mode returns an empty one.
  if (cbxCountry->currentIndex() >= 0)
    v.country = cbxCountry->currentText();
  else
    v.country = isEdit() ? m_opened.country : QString();
  v.postcode = edtPostcode->text();
  v.province = edtProvince->text();
  v.region = edtRegion->text();
  v.city = edtCity->text();
  v.address = edtAddress->text();
  v.telephones = edtTelephones->text();
  v.emails = edtEmails->text();
  v.remark = edtRemark->text();
  return v;
}

bool DistrDialog::checkValues() {
  // Every number is put into its stored form, in edit mode too (the operation saves an existing
  // distributor under the number it was opened with; the sponsor changes only by renumbering).
  const QString typedId = edtID->text();
  // normalizeField runs here in edit mode too, even though edtID and edtIS are read-only there.
  normalizeField(edtID);
  normalizeField(edtIS);
  normalizeField(edtStoreID);

  const QString id = edtID->text();
  const QString sponsor = storedNumber(edtIS);
  const NumberLookups& l = lookups();

  // The new-number check gets the id as typed before normalizing, together with the field to
  // focus.
  if (isNew() && !newNumberAccepted(typedId, edtID)) return false;
  // This is checked in both modes, so in edit mode a record whose stored sponsor equals its own
  // number cannot be saved from this dialog.
  if (id == sponsor) {
    refuse(QStringLiteral("Дистрибьютор не может выступать спонсором себя!") + QLatin1Char('\r') +
               QStringLiteral(" Введите другой номер."),
           edtIS);
    return false;
  }
  // Only a new distributor is asked about a missing sponsor. Without a distrExists lookup every
  // sponsor counts as missing, so the question is always asked. The message quotes the field as
  // shown, not the stored form.
  if (isNew() && !(l.distrExists && l.distrExists(sponsor)) &&
      !confirmed(QStringLiteral("Спонсор отсутствует в таблице дистрибьюторов.") + QLatin1Char('\r') +
                     QStringLiteral("Дистрибьютор с номером ") + quoted(edtIS->text()) + QStringLiteral(" не найден.") +
                     QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                 edtIS))
    return false;
  // The store check comes last, and its result decides whether Save goes ahead.
  return storeAccepted(edtStoreID);
}

}  // namespace tvx
