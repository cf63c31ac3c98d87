/*
 * A self-contained distributor form on a plain QDialog that builds, checks and accepts its own
 * input. The constructor creates the controls with the local helpers, lays them out, loads the
 * lists and texts, and wires up Save, Cancel, F5 and focus watching. eventFilter turns leaving the
 * sponsor or store field into leaveIS or leaveStoreID, which normalize the number and show the
 * matching name. save() normalizes numbers, runs the refusals before the confirmations and calls
 * accept() only when all of them pass. Each lookup in m_lookups is checked for presence before it
 * is called.
 */
#include "participants/FrmEditDistr.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DialogParts.h"
#include "data/CodeTables.h"
#include "participants/Countries.h"
#include "participants/FrmEditStore.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

// Length caps for the text fields; makeEdit skips setMaxLength for a cap of 0, leaving the
// QLineEdit default.
constexpr int kNameLength = 150;
constexpr int kPhonesLength = 100;
constexpr int kRemarkLength = 500;

QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

// A number field. A stored number longer than the current length is shown whole: cutting it
// would save a different number.
QLineEdit* makeNumber(QWidget* parent, const char* name, int idLength, const QString& initial) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  // With idLength 6 and a stored 8-character number the limit becomes 8, so the number shows
  // whole. An idLength of 0 or less is passed on as 0, whatever the initial text.
  installIdFilter(e, idLength > 0 ? std::max<int>(idLength, initial.size()) : 0);
  e->setText(initial);
  return e;
}

QComboBox* makeList(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  // Lists size themselves to about 8 characters of content rather than to their longest entry, so
  // long country names do not widen the grid.
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(8);
  return c;
}

TDateEdit* makeDate(QWidget* parent, const char* name, const QDate& date) {
  auto* d = new TDateEdit(parent);
  d->setObjectName(QLatin1String(name));
  d->setDate(date);
  return d;
}

void selectCode(QComboBox* c, int code, int offset) {
  // Maps a stored code to a list index by subtracting offset; a code outside the list leaves no
  // selection. For example, code 3 with offset 1 selects index 2, but in a two-entry list that
  // index does not exist, so -1 is set.
  const int i = code - offset;
  c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

TEditDistrFRM::TEditDistrFRM(int mode, const QString& caption, const DistrValues& v,
                             const ParticipantLookups& lookups, Seam& seam, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_caption(caption), m_opened(v), m_lookups(lookups), m_seam(seam) {
  setObjectName(QStringLiteral("EditDistrFRM"));
  setWindowTitle(caption);
  // Only mode 1 loads the personal data. Any other mode is built as new here, while save() treats
  // only mode 0 as new.
  const bool edit = mode == 1;
  const int idLength = lookups.idLength;

  // Controls in the order Enter walks through them; new mode leaves the personal data empty.
  edtID = makeNumber(this, "edtID", idLength, edit ? v.id : QString());
  // Numbers are shown exactly as stored, and values() returns the field texts unchanged.
  edtIS = makeNumber(this, "edtIS", idLength, edit ? v.sponsorId : QString());
  edtSponsorName = makeEdit(this, "edtSponsorName", kNameLength);
  edtSponsorName->setReadOnly(true);
  edtName = makeEdit(this, "edtName", kNameLength);
  rdeBirthday = makeDate(this, "rdeBirthday", edit ? v.birthday : QDate());
  cbxSex = makeList(this, "cbxSex");
  cbxState = makeList(this, "cbxState");
  rdeRegDate = makeDate(this, "rdeRegDate", v.regDate);
  // The store number and registration date are filled in both modes.
  edtStoreID = makeNumber(this, "edtStoreID", idLength, v.storeId);
  edtStoreID->setToolTip(QStringLiteral("Номер склада"));
  edtStoreName = makeEdit(this, "edtStoreName", 0);
  edtStoreName->setReadOnly(true);
  edtStoreName->setToolTip(QStringLiteral("Название склада"));
  edtPassportSN = makeEdit(this, "edtPassportSN", 16);
  edtPassportIssue = makeEdit(this, "edtPassportIssue", kPhonesLength);
  rdePassportDate = makeDate(this, "rdePassportDate", edit ? v.passportDate : QDate());
  cbxCountry = makeList(this, "cbxCountry");
  edtPostcode = makeEdit(this, "edtPostcode", 6);
  edtProvince = makeEdit(this, "edtProvince", kNameLength);
  edtRegion = makeEdit(this, "edtRegion", kNameLength);
  edtCity = makeEdit(this, "edtCity", kNameLength);
  edtAddress = makeEdit(this, "edtAddress", kNameLength);
  edtTelephones = makeEdit(this, "edtTelephones", kPhonesLength);
  edtEmails = makeEdit(this, "edtEmails", kPhonesLength);
  edtRemark = makeEdit(this, "edtRemark", kRemarkLength);
  rsbSave = makeDialogButton(this, "rsbSave", QStringLiteral("Сохранить"));
  rsbSave->setToolTip(QStringLiteral("Сохранить сделанные изменения (F5)"));
  rsbCancel = makeDialogButton(this, "rsbCancel", QStringLiteral("Отмена"));

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  // The label carries the hint; a control without a hint of its own shows the label's.
  const auto addField = [&](int row, int column, const QString& text, QWidget* w, int span = 1,
                            const QString& hint = QString()) {
    auto* label = new QLabel(text, this);
    label->setBuddy(w);
    label->setWordWrap(true);
    if (!hint.isEmpty()) {
      label->setToolTip(hint);
      if (w->toolTip().isEmpty()) w->setToolTip(hint);
    }
    grid->addWidget(label, row, column);
    grid->addWidget(w, row, column + 1, 1, span);
  };
  addField(0, 0, QStringLiteral("Номер:"), edtID, 1, QStringLiteral("Номер дистрибьютора"));
  addField(0, 2, QStringLiteral("Спонсор:"), edtIS, 1, QStringLiteral("Номер спонсора"));
  addField(1, 0, QStringLiteral("Фамилия Имя Отчество спонсора:"), edtSponsorName, 3);
  addField(2, 0, QStringLiteral("Фамилия Имя Отчество:"), edtName, 3,
           QStringLiteral("Фамилия Имя Отчество дистрибьютора"));
  addField(3, 0, QStringLiteral("Дата рождения:"), rdeBirthday);
  addField(3, 2, QStringLiteral("Пол:"), cbxSex);
  addField(4, 0, QStringLiteral("Статус:"), cbxState, 1, QStringLiteral("Статус дистрибьютора"));
  addField(4, 2, QStringLiteral("Дата регистрации:"), rdeRegDate, 1, QStringLiteral("Дата регистрации в базе данных"));
  addField(5, 0, QStringLiteral("Доверенность на складе:"), edtStoreID, 1,
           QStringLiteral("Доверенность дистрибьютора на складе"));
  // The store name takes columns 2 and 3 of the store row without a label.
  grid->addWidget(edtStoreName, 5, 2, 1, 2);
  addField(6, 0, QStringLiteral("Паспорт:"), edtPassportSN, 1, QStringLiteral("Серия и номер паспорта"));
  addField(6, 2, QStringLiteral("Кем выдан:"), edtPassportIssue, 1, QStringLiteral("Кем выдан паспорт"));
  addField(7, 0, QStringLiteral("Дата выдачи:"), rdePassportDate, 1, QStringLiteral("Дата выдачи паспорта"));
  addField(7, 2, QStringLiteral("Страна:"), cbxCountry);
  addField(8, 0, QStringLiteral("Индекс:"), edtPostcode, 1, QStringLiteral("Почтовый индекс"));
  addField(8, 2, QStringLiteral("Субъект федерации (СФ):"), edtProvince);
  addField(9, 0, QStringLiteral("Район СФ:"), edtRegion, 1, QStringLiteral("Район Субъекта Федерации"));
  addField(9, 2, QStringLiteral("Город:"), edtCity);
  addField(10, 0, QStringLiteral("Адрес:"), edtAddress, 3, QStringLiteral("Адрес: улица, дом, корпус, квартира"));
  addField(11, 0, QStringLiteral("Телефон(ы):"), edtTelephones);
  addField(11, 2, QStringLiteral("Адрес(а) электронной почты:"), edtEmails);
  addField(12, 0, QStringLiteral("Примечание:"), edtRemark, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(rsbSave);
  buttons->addWidget(rsbCancel);
  auto* root = new QVBoxLayout(this);
  root->addLayout(grid);
  // The stretch between the grid and the buttons takes the extra height, keeping the buttons at
  // the bottom.
  root->addStretch(1);
  root->addLayout(buttons);
  resize(632, 488);

  cbxSex->addItems({QStringLiteral("Мужчина"), QStringLiteral("Женщина")});
  selectCode(cbxSex, v.sex, 0);
  // build() must run before list() is read; list index i then stands for type code i plus the
  // DistrTypes offset.
  CodeTables codes;
  codes.build();
  cbxState->addItems(codes.list(CodeList::DistrTypes));
  selectCode(cbxState, v.type, CodeTables::offset(CodeList::DistrTypes));
  // The store name is shown in both modes. The sponsor name is shown only in edit mode, because a
  // new form starts with an empty sponsor.
  edtStoreName->setText(lookups.custName ? lookups.custName(v.storeId) : QString());
  // A stored country that is not one of the list's entries is offered as an extra entry, so
  // that saving other changes keeps it.
  cbxCountry->addItems(countryNames());
  // A stored country that matches none of the texts is appended and selected so it survives the
  // save. An empty one leaves no selection.
  int country = countryNames().indexOf(v.country);
  if (country < 0 && !v.country.isEmpty()) {
    cbxCountry->addItem(v.country);
    country = cbxCountry->count() - 1;
  }
  cbxCountry->setCurrentIndex(country);

  if (edit) {
    edtSponsorName->setText(lookups.custName ? lookups.custName(v.sponsorId) : QString());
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
    // The sponsor changes only through the number/sponsor dialog.
    edtID->setReadOnly(true);
    // Because leaveIS returns early on a read-only field, leaving the sponsor in edit mode neither
    // normalizes nor looks it up.
    edtIS->setReadOnly(true);
  }

  connect(rsbSave, &QPushButton::clicked, this, &TEditDistrFRM::save);
  connect(rsbCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  // F5 goes through the Save button's click, so it runs the same save().
  connect(f5, &QShortcut::activated, rsbSave, &QPushButton::click);

  // Only the sponsor and store fields are watched; the distributor number is normalized only
  // inside save().
  edtIS->installEventFilter(this);
  edtStoreID->installEventFilter(this);
  installEnterMovesFocus(this);
}

bool TEditDistrFRM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving the field, not switching to another window.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus lost to another window or to a popup, such as a list's drop-down, does not count as
    // leaving, so no lookup runs then.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == edtIS) leaveIS();
      if (watched == edtStoreID) leaveStoreID();
    }
  }
  // The filter only watches: every event is still passed on.
  return QDialog::eventFilter(watched, event);
}

void TEditDistrFRM::normalizeField(QLineEdit* field) {
  // Without normalizeId the text stays as typed. The text is set only when it changes, so an
  // unchanged field is not rewritten.
  if (!m_lookups.normalizeId) return;
  const QString n = m_lookups.normalizeId(field->text());
  if (n != field->text()) field->setText(n);
}

void TEditDistrFRM::leaveIS() {
  // In edit mode the sponsor is shown as stored and cannot be changed here.
  if (edtIS->isReadOnly()) return;
  normalizeField(edtIS);
  const QString n = edtIS->text();
  // The name changes only for an existing distributor; for an unknown number the previous name
  // stays shown.
  if (m_lookups.distrExists && m_lookups.distrExists(n))
    edtSponsorName->setText(m_lookups.custName ? m_lookups.custName(n) : QString());
}

void TEditDistrFRM::leaveStoreID() {
  normalizeField(edtStoreID);
  // The store name is always replaced, and it is left empty when custName is missing.
  edtStoreName->setText(m_lookups.custName ? m_lookups.custName(edtStoreID->text()) : QString());
}

DistrValues TEditDistrFRM::values() const {
  DistrValues v;
  v.id = edtID->text();
  v.sponsorId = edtIS->text();
  v.name = edtName->text();
  v.birthday = rdeBirthday->date();
  // A list without a selection gives back the value the dialog was opened with.
  v.sex = cbxSex->currentIndex() >= 0 ? cbxSex->currentIndex() : m_opened.sex;
  v.type = cbxState->currentIndex() >= 0 ? cbxState->currentIndex() + CodeTables::offset(CodeList::DistrTypes)
                                         : m_opened.type;
  v.regDate = rdeRegDate->date();
  v.storeId = edtStoreID->text();
  v.passportSn = edtPassportSN->text();
  v.passportIssue = edtPassportIssue->text();
  v.passportDate = rdePassportDate->date();
  // With no selection, edit mode keeps the opened country and new mode returns an empty one.
  if (cbxCountry->currentIndex() >= 0)
    v.country = cbxCountry->currentText();
  else
    v.country = m_mode == 1 ? m_opened.country : QString();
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

void TEditDistrFRM::refuse(const QString& text, QWidget* focus) {
  // The message is informational; focus then moves to the field at fault so the user can correct
  // it.
  m_seam.showMessage(m_caption, text, kMsgInfo);
  focus->setFocus(Qt::OtherFocusReason);
}

bool TEditDistrFRM::confirmed(const QString& text, QWidget* focus) {
  // Only a Yes answer continues; any other result returns focus to the field and stops the Save.
  if (m_seam.showMessage(m_caption, text, kMsgQuestion) == mrYes) return true;
  focus->setFocus(Qt::OtherFocusReason);
  return false;
}

void TEditDistrFRM::save() {
  // save() is a slot and returns at once while the Save button is disabled.
  if (!rsbSave->isEnabled()) return;
  const bool isNew = m_mode == 0;

  // The stored number and sponsor of an existing distributor stay exactly as they are.
  const QString typedId = edtID->text();
  // The emptiness check uses typedId, taken before normalizeId can change the text. In edit mode
  // the number and sponsor are never normalized, so they are compared and returned as stored.
  if (isNew) {
    normalizeField(edtID);
    normalizeField(edtIS);
  }
  // The store number is normalized in both modes.
  normalizeField(edtStoreID);

  const QString id = edtID->text();
  const QString sponsor = edtIS->text();
  const QString storeId = edtStoreID->text();

  // A new number is refused when it was typed empty or when it normalizes to noStoreMarker.
  if (isNew && (typedId.isEmpty() || id == m_lookups.noStoreMarker)) {
    refuse(QStringLiteral("Номер не заполнен!"), edtID);
    return;
  }
  // Without a custExists lookup, a number that is already taken is not detected here.
  if (isNew && m_lookups.custExists && m_lookups.custExists(id)) {
    refuse(QStringLiteral("Номер ") + quoted(id) + QStringLiteral(" занят! Введите другой номер."), edtID);
    return;
  }
  // This runs in both modes; in new mode both numbers are compared after normalizing.
  if (id == sponsor) {
    refuse(QStringLiteral("Дистрибьютор не может выступать спонсором себя!") + QLatin1Char('\r') +
               QStringLiteral(" Введите другой номер."),
           edtIS);
    return;
  }
  // Only a new distributor is asked about a missing sponsor. Without distrExists every sponsor
  // counts as missing, so the question is always asked.
  if (isNew && !(m_lookups.distrExists && m_lookups.distrExists(sponsor)) &&
      !confirmed(QStringLiteral("Спонсор отсутствует в таблице дистрибьюторов.") + QLatin1Char('\r') +
                     QStringLiteral("Дистрибьютор с номером ") + quoted(sponsor) + QStringLiteral(" не найден.") +
                     QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                 edtIS))
    return;
  // The store is checked in both modes. Unless storeExists accepts the number, an empty one
  // included, the user must confirm.
  if (!(m_lookups.storeExists && m_lookups.storeExists(storeId)) &&
      !confirmed(QStringLiteral("Склад с номером ") + quoted(storeId) + QStringLiteral(" отсутствует.") +
                     QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                 edtStoreID))
    return;
  // Reached only after every refusal and confirmation has passed; values() then holds what the
  // caller reads.
  accept();
}

}  // namespace tvx
