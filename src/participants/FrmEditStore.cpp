#include "participants/FrmEditStore.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/DialogParts.h"
#include "data/CodeTables.h"
#include "util/IdValidator.h"

namespace tvx {

// ---------------------------------------------------------------------------------------------
// TDateEdit

namespace {
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
}

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("00.00.0000;_"));
}

QDate TDateEdit::date() const {
  const QString t = text();
  if (QString(t).remove(QLatin1Char('.')).trimmed().isEmpty()) return QDate();
  const QDate d = QDate::fromString(t, kDateFormat);
  return d.isValid() ? d : m_last;  // as leaving the field would make it
}

void TDateEdit::setDate(const QDate& date) {
  m_last = date.isValid() ? date : QDate();
  setText(m_last.isValid() ? m_last.toString(kDateFormat) : QString());
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
  const QString t = text();
  const bool empty = QString(t).remove(QLatin1Char('.')).trimmed().isEmpty();
  const QDate d = QDate::fromString(t, kDateFormat);
  if (empty)
    setDate(QDate());
  else if (d.isValid())
    setDate(d);
  else
    setDate(m_last);  // half-typed or impossible: the field keeps the date it had
  QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TEditStoreFRM

namespace {

constexpr int kNameLength = 150;
constexpr int kPhonesLength = 100;
constexpr int kRemarkLength = 500;
constexpr int kAmountScale = 2;
constexpr double kAmountLimit = 999999999999.99;  // every such value is exact in the spin field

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
  installIdFilter(e, idLength > 0 ? std::max<int>(idLength, initial.size()) : 0);
  e->setText(initial);
  return e;
}

QComboBox* makeList(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(8);
  return c;
}

// Item `code - offset` of the list, or no selection when the code is outside it.
void selectCode(QComboBox* c, int code, int offset) {
  const int i = code - offset;
  c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

int indexOfData(const QComboBox* c, int id) {
  for (int i = 0; i < c->count(); ++i)
    if (c->itemData(i).toInt() == id) return i;
  return -1;
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

TEditStoreFRM::TEditStoreFRM(int mode, const QString& caption, const StoreValues& v,
                             const ParticipantLookups& lookups, Seam& seam, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_caption(caption), m_opened(v), m_lookups(lookups), m_seam(seam) {
  setObjectName(QStringLiteral("EditStoreFRM"));
  setWindowTitle(caption);
  const bool edit = mode == 1;
  const int idLength = lookups.idLength;

  // Controls in the order Enter walks through them.
  edtID = makeNumber(this, "edtID", idLength, edit ? v.id : QString());
  edtName = makeEdit(this, "edtName", kNameLength);
  edtRespID = makeNumber(this, "edtRespID", idLength, edit ? v.respId : QString());
  edtRespName = makeEdit(this, "edtRespName", kNameLength);
  edtStoreID = makeNumber(this, "edtStoreID", idLength, v.storeId);
  edtStoreName = makeEdit(this, "edtStoreName", 0);
  edtStoreName->setReadOnly(true);
  edtAddress = makeEdit(this, "edtAddress", kNameLength);
  edtTelephones = makeEdit(this, "edtTelephones", kPhonesLength);
  edtEmails = makeEdit(this, "edtEmails", kPhonesLength);
  cbxSupllyPC = makeList(this, "cbxSupllyPC");
  cbxSalePC = makeList(this, "cbxSalePC");
  cbxTypeCP = makeList(this, "cbxTypeCP");
  rseAmountCP = new QDoubleSpinBox(this);
  rseAmountCP->setObjectName(QStringLiteral("rseAmountCP"));
  rseAmountCP->setToolTip(QStringLiteral("Величина коррекции цены"));
  rseAmountCP->setDecimals(kAmountScale);
  rseAmountCP->setRange(-kAmountLimit, kAmountLimit);
  rseAmountCP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rseAmountCP->setValue(0.0);
  cbxState = makeList(this, "cbxState");
  rdeRegDate = new TDateEdit(this);
  rdeRegDate->setObjectName(QStringLiteral("rdeRegDate"));
  mmRemark = new QPlainTextEdit(this);
  mmRemark->setObjectName(QStringLiteral("mmRemark"));
  mmRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmRemark->setTabChangesFocus(true);
  rsbSave = makeDialogButton(this, "rsbSave", QStringLiteral("Сохранить"));
  rsbCancel = makeDialogButton(this, "rsbCancel", QStringLiteral("Отмена"));

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  const auto addField = [&](int row, int column, const QString& text, QWidget* w, int span = 1,
                            const QString& hint = QString()) {
    auto* label = new QLabel(text, this);
    label->setBuddy(w);
    label->setWordWrap(true);
    if (!hint.isEmpty()) label->setToolTip(hint);
    grid->addWidget(label, row, column);
    grid->addWidget(w, row, column + 1, 1, span);
  };
  addField(0, 0, QStringLiteral("Номер:"), edtID);
  addField(0, 2, QStringLiteral("Название склада:"), edtName);
  addField(1, 0, QStringLiteral("Ответственный:"), edtRespID);
  grid->addWidget(edtRespName, 1, 2, 1, 2);
  addField(2, 0, QStringLiteral("Доверенность на складе:"), edtStoreID);
  grid->addWidget(edtStoreName, 2, 2, 1, 2);
  addField(3, 0, QStringLiteral("Адрес:"), edtAddress, 3);
  addField(4, 0, QStringLiteral("Телефон(ы):"), edtTelephones, 3);
  addField(5, 0, QStringLiteral("Адрес(а) электронной почты:"), edtEmails, 3);
  addField(6, 0, QStringLiteral("Категория цен при закупке:"), cbxSupllyPC);
  addField(6, 2, QStringLiteral("Категория цен при продаже:"), cbxSalePC);
  addField(7, 0, QStringLiteral("Тип коррекции цены:"), cbxTypeCP);
  addField(7, 2, QStringLiteral("Величина:"), rseAmountCP, 1, QStringLiteral("Величина коррекции цены"));
  addField(8, 0, QStringLiteral("Статус:"), cbxState);
  addField(8, 2, QStringLiteral("Дата открытия:"), rdeRegDate);
  addField(9, 0, QStringLiteral("Примечание:"), mmRemark, 3);
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(rsbSave);
  buttons->addWidget(rsbCancel);
  auto* root = new QVBoxLayout(this);
  root->addLayout(grid, 1);
  root->addLayout(buttons);
  resize(632, 488);

  // Price categories: both lists by PC_ID, each position remembering its PC_ID.
  QVector<QPair<int, QString>> categories;
  if (lookups.priceCategories) categories = lookups.priceCategories();
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (categories.isEmpty()) {
    m_openingMessage = QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее.");
  } else if (categories.size() < 2) {
    m_openingMessage = QStringLiteral("В таблице \"Категории цен\" должно быть не менее 2-х категорий.");
  } else {
    for (const auto& [id, name] : categories) {
      cbxSupllyPC->addItem(name, id);
      cbxSalePC->addItem(name, id);
    }
    cbxSupllyPC->setCurrentIndex(indexOfData(cbxSupllyPC, v.supplyPc));
    cbxSalePC->setCurrentIndex(indexOfData(cbxSalePC, v.salePc));
  }
  if (!m_openingMessage.isEmpty()) rsbSave->setEnabled(false);

  // The power-of-attorney store and its name.
  edtStoreName->setText(lookups.custName ? lookups.custName(v.storeId) : QString());

  CodeTables codes;
  codes.build();
  cbxTypeCP->addItems(codes.list(CodeList::TypesCP));
  selectCode(cbxTypeCP, v.typeCp, CodeTables::offset(CodeList::TypesCP));
  cbxState->addItems(codes.list(CodeList::StoreTypes));
  selectCode(cbxState, v.type, CodeTables::offset(CodeList::StoreTypes));
  rdeRegDate->setDate(v.regDate);

  if (edit) {
    edtName->setText(v.name);
    edtRespName->setText(v.respName);
    edtAddress->setText(v.address);
    edtTelephones->setText(v.telephones);
    edtEmails->setText(v.emails);
    rseAmountCP->setValue(v.amountCp.rescaled(kAmountScale).toDouble());
    mmRemark->setPlainText(v.remark);
    edtID->setReadOnly(true);
    edtStoreID->setReadOnly(true);
  }

  connect(mmRemark, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = mmRemark->toPlainText();
    if (t.size() <= kRemarkLength) return;
    mmRemark->setPlainText(t.left(kRemarkLength));
    mmRemark->moveCursor(QTextCursor::End);
  });
  connect(cbxTypeCP, &QComboBox::currentIndexChanged, this, &TEditStoreFRM::correctionTypeChosen);
  connect(rsbSave, &QPushButton::clicked, this, &TEditStoreFRM::save);
  connect(rsbCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(f5, &QShortcut::activated, rsbSave, &QPushButton::click);

  edtRespID->installEventFilter(this);
  edtStoreID->installEventFilter(this);
  mmRemark->installEventFilter(this);
  installEnterMovesFocus(this);
}

void TEditStoreFRM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  if (!m_openingMessage.isEmpty()) m_seam.showMessage(m_caption, m_openingMessage, kMsgInfo);
}

bool TEditStoreFRM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving the field, not switching to another window.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == edtRespID) leaveRespID();
      if (watched == edtStoreID) leaveStoreID();
    }
  } else if (watched == mmRemark && event->type() == QEvent::KeyPress) {
    // Enter leaves the remark too, as in every other field.
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString TEditStoreFRM::normalized(const QString& number) const {
  return m_lookups.normalizeId ? m_lookups.normalizeId(number) : number;
}

void TEditStoreFRM::normalizeField(QLineEdit* field) {
  const QString n = normalized(field->text());
  if (n != field->text()) field->setText(n);
}

void TEditStoreFRM::leaveRespID() {
  normalizeField(edtRespID);
  const QString n = edtRespID->text();
  if (m_lookups.distrExists && m_lookups.distrExists(n))
    edtRespName->setText(m_lookups.custName ? m_lookups.custName(n) : QString());
}

void TEditStoreFRM::leaveStoreID() {
  // In edit mode the store is shown as stored and cannot be changed here.
  if (edtStoreID->isReadOnly()) return;
  normalizeField(edtStoreID);
  edtStoreName->setText(m_lookups.custName ? m_lookups.custName(edtStoreID->text()) : QString());
}

void TEditStoreFRM::correctionTypeChosen(int index) {
  if (index == 0) rseAmountCP->setValue(0.0);
}

StoreValues TEditStoreFRM::values() const {
  StoreValues v;
  v.id = edtID->text();
  v.name = edtName->text();
  v.storeId = edtStoreID->text();
  v.respId = edtRespID->text();
  v.respName = edtRespName->text();
  v.address = edtAddress->text();
  v.telephones = edtTelephones->text();
  v.emails = edtEmails->text();
  // A list without a selection gives back the value the dialog was opened with.
  v.supplyPc = cbxSupllyPC->currentIndex() >= 0 ? cbxSupllyPC->currentData().toInt() : m_opened.supplyPc;
  v.salePc = cbxSalePC->currentIndex() >= 0 ? cbxSalePC->currentData().toInt() : m_opened.salePc;
  v.typeCp = cbxTypeCP->currentIndex() >= 0 ? cbxTypeCP->currentIndex() : m_opened.typeCp;
  // The field holds the value already rounded to 2 decimals; whole hundredths give it back exactly.
  v.amountCp = Decimal::fromUnits(static_cast<int64_t>(std::llround(rseAmountCP->value() * 100.0)), kAmountScale);
  v.type = cbxState->currentIndex() >= 0 ? cbxState->currentIndex() + CodeTables::offset(CodeList::StoreTypes)
                                         : m_opened.type;
  v.regDate = rdeRegDate->date();
  v.remark = mmRemark->toPlainText();
  return v;
}

void TEditStoreFRM::refuse(const QString& text, QWidget* focus) {
  m_seam.showMessage(m_caption, text, kMsgInfo);
  focus->setFocus(Qt::OtherFocusReason);
}

bool TEditStoreFRM::confirmed(const QString& text, QWidget* focus) {
  if (m_seam.showMessage(m_caption, text, kMsgQuestion) == mrYes) return true;
  focus->setFocus(Qt::OtherFocusReason);
  return false;
}

void TEditStoreFRM::save() {
  if (!rsbSave->isEnabled()) return;
  const bool isNew = m_mode == 0;

  // The stored number and power-of-attorney store of an existing store stay exactly as they are.
  const QString typedId = edtID->text();
  if (isNew) normalizeField(edtID);
  normalizeField(edtRespID);
  if (isNew) normalizeField(edtStoreID);
  if (cbxTypeCP->currentIndex() == 0) rseAmountCP->setValue(0.0);

  const QString id = edtID->text();
  const QString respId = edtRespID->text();
  const QString storeId = edtStoreID->text();

  if (isNew && (typedId.isEmpty() || id == m_lookups.noStoreMarker)) {
    refuse(QStringLiteral("Номер не заполнен!"), edtID);
    return;
  }
  if (isNew && m_lookups.custExists && m_lookups.custExists(id)) {
    refuse(QStringLiteral("Номер ") + quoted(id) + QStringLiteral(" занят! Введите другой номер."), edtID);
    return;
  }
  if (!(m_lookups.distrExists && m_lookups.distrExists(respId)) &&
      !confirmed(QStringLiteral("Дистрибьютор с номером ") + quoted(respId) + QStringLiteral(" отсутствует.") +
                     QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                 edtRespID))
    return;
  if (!(m_lookups.storeExists && m_lookups.storeExists(storeId)) &&
      !confirmed(QStringLiteral("Склад с номером ") + quoted(storeId) + QStringLiteral(" отсутствует.") +
                     QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                 edtStoreID))
    return;
  if (cbxSupllyPC->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбрана категория цен при закупке!"), cbxSupllyPC);
    return;
  }
  if (cbxSalePC->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбрана категория цен при продаже!"), cbxSalePC);
    return;
  }
  accept();
}

}  // namespace tvx
