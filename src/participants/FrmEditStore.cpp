/*
 * Builds and runs the store editing dialog. The constructor creates the controls in the order
 * Enter walks through them, lays them out, and fills the price-category and code lists from the
 * opening values. In edit mode it also fills the text fields and locks the number and
 * power-of-attorney store. values() reads the controls back into a StoreValues; a list without a
 * selection falls back on the matching value of m_opened. checkValues() first normalizes the
 * number fields and then runs its checks in a fixed order, stopping at the first refusal or
 * declined question. The remark length cap and Enter handling in the remark come from a
 * textChanged handler and eventFilter.
 */
#include "participants/FrmEditStore.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <cmath>

#include "app/widgets/DateEdit.h"
#include "data/CodeTables.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

constexpr int kNameLength = 150;
constexpr int kPhonesLength = 100;
constexpr int kRemarkLength = 500;
// Two decimals, used for both the spin field's precision and the Decimal scale when the amount is
// loaded and read back.
constexpr int kAmountScale = 2;
constexpr double kAmountLimit = 999999999999.99;  // every such value is exact in the spin field

}  // namespace

TEditStoreFRM::TEditStoreFRM(int mode, const QString& caption, const StoreValues& v,
                             const ParticipantLookups& lookups, Seam& seam, QWidget* parent)
    : TEditDialog("EditStoreFRM", mode, caption, lookups, seam, parent), m_opened(v) {
  const bool edit = isEdit();

  // Controls in the order Enter walks through them.
  edtID = makeNumber("edtID", edit ? v.id : QString());
  edtName = makeText("edtName", kNameLength);
  // A new store starts with empty number and responsible fields, while the power-of-attorney store
  // is prefilled from v.storeId in both modes.
  edtRespID = makeNumber("edtRespID", edit ? v.respId : QString());
  edtRespName = makeText("edtRespName", kNameLength);
  edtStoreID = makeNumber("edtStoreID", v.storeId);
  edtStoreName = makeText("edtStoreName", 0);
  // The name is only shown; it comes from a look-up of the number beside it, both now and when
  // that number field is left.
  edtStoreName->setReadOnly(true);
  edtAddress = makeText("edtAddress", kNameLength);
  edtTelephones = makeText("edtTelephones", kPhonesLength);
  edtEmails = makeText("edtEmails", kPhonesLength);
  cbxSupllyPC = makeList("cbxSupllyPC");
  cbxSalePC = makeList("cbxSalePC");
  cbxTypeCP = makeList("cbxTypeCP");
  // Built by hand rather than through a helper so it gets two decimals and a symmetric range; it
  // starts at 0 and only edit mode loads a stored amount.
  rseAmountCP = new QDoubleSpinBox(this);
  rseAmountCP->setObjectName(QStringLiteral("rseAmountCP"));
  rseAmountCP->setToolTip(QStringLiteral("Величина коррекции цены"));
  rseAmountCP->setDecimals(kAmountScale);
  rseAmountCP->setRange(-kAmountLimit, kAmountLimit);
  rseAmountCP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rseAmountCP->setValue(0.0);
  cbxState = makeList("cbxState");
  rdeRegDate = makeDate("rdeRegDate", v.regDate);
  mmRemark = new QPlainTextEdit(this);
  mmRemark->setObjectName(QStringLiteral("mmRemark"));
  mmRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab leaves the remark instead of inserting a tab; Enter gets the same treatment through
  // eventFilter.
  mmRemark->setTabChangesFocus(true);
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
  // When either category case hits, both lists stay empty, so their current index is -1 and
  // checkValues refuses the Save at the category checks.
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

  CodeTables codes;
  codes.build();
  cbxTypeCP->addItems(codes.list(CodeList::TypesCP));
  selectCode(cbxTypeCP, v.typeCp, CodeTables::offset(CodeList::TypesCP));
  cbxState->addItems(codes.list(CodeList::StoreTypes));
  selectCode(cbxState, v.type, CodeTables::offset(CodeList::StoreTypes));

  if (edit) {
    edtName->setText(v.name);
    edtRespName->setText(v.respName);
    edtAddress->setText(v.address);
    edtTelephones->setText(v.telephones);
    edtEmails->setText(v.emails);
    // The stored Decimal is brought to two decimals before it becomes a double, so for example
    // 12.5 shows as 12.50.
    rseAmountCP->setValue(v.amountCp.rescaled(kAmountScale).toDouble());
    mmRemark->setPlainText(v.remark);
    // In edit mode the store is shown as stored and cannot be changed here.
    edtID->setReadOnly(true);
    edtStoreID->setReadOnly(true);
  }

  // Text longer than 500 characters, for example a 520-character paste, is cut to the first 500
  // and the cursor goes to the end; the setPlainText call fires this handler again, which then
  // returns at once.
  connect(mmRemark, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = mmRemark->toPlainText();
    if (t.size() <= kRemarkLength) return;
    mmRemark->setPlainText(t.left(kRemarkLength));
    mmRemark->moveCursor(QTextCursor::End);
  });
  connect(cbxTypeCP, &QComboBox::currentIndexChanged, this, &TEditStoreFRM::correctionTypeChosen);

  showNameOnLeave(edtRespID, edtRespName, NameOf::Distributor);
  showNameOnLeave(edtStoreID, edtStoreName, NameOf::Customer);
  // The filter lets eventFilter see the remark's key presses before the text edit inserts a line
  // break.
  mmRemark->installEventFilter(this);
  installEnterMovesFocus(this);
}

bool TEditStoreFRM::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mmRemark && event->type() == QEvent::KeyPress) {
    // Enter leaves the remark too, as in every other field.
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a bare Enter or keypad Enter is taken; with Shift or Ctrl the key goes on to the base
    // filter.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
      focusNextChild();
      // Returning true consumes the key, so no line break reaches the remark.
      return true;
    }
  }
  return TEditDialog::eventFilter(watched, event);
}

void TEditStoreFRM::correctionTypeChosen(int index) {
  // The first correction type carries no amount, so the field is cleared as soon as it is chosen.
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
  v.supplyPc = chosenId(cbxSupllyPC, m_opened.supplyPc);
  v.salePc = chosenId(cbxSalePC, m_opened.salePc);
  v.typeCp = chosenCode(cbxTypeCP, m_opened.typeCp);
  // The field holds the value already rounded to 2 decimals; whole hundredths give it back exactly.
  v.amountCp = Decimal::fromUnits(static_cast<int64_t>(std::llround(rseAmountCP->value() * 100.0)), kAmountScale);
  v.type = chosenCode(cbxState, m_opened.type, CodeTables::offset(CodeList::StoreTypes));
  v.regDate = rdeRegDate->date();
  v.remark = mmRemark->toPlainText();
  return v;
}

bool TEditStoreFRM::checkValues() {
  // The stored number and power-of-attorney store of an existing store stay exactly as they are.
  const QString typedId = edtID->text();
  if (isNew()) normalizeField(edtID);
  normalizeField(edtRespID);
  if (isNew()) normalizeField(edtStoreID);
  // Repeats the clearing from correctionTypeChosen for an amount typed after the first type was
  // chosen.
  if (cbxTypeCP->currentIndex() == 0) rseAmountCP->setValue(0.0);

  const QString respId = edtRespID->text();
  const QString storeId = edtStoreID->text();
  const ParticipantLookups& l = lookups();

  // The checks run in this order and the first failure ends the Save, with focus given to the
  // field named in that check.
  if (isNew() && !newNumberAccepted(typedId, edtID)) return false;
  // A missing distrExists look-up counts as "not found", so the user is asked; declining keeps the
  // dialog open on the responsible number.
  if (!(l.distrExists && l.distrExists(respId)) &&
      !confirmed(QStringLiteral("Дистрибьютор с номером ") + quoted(respId) + QStringLiteral(" отсутствует.") +
                     QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                 edtRespID))
    return false;
  if (!storeAccepted(storeId, edtStoreID)) return false;
  // An index of -1 means nothing is selected, which is the case when the price-category table was
  // empty or had fewer than two rows.
  if (cbxSupllyPC->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбрана категория цен при закупке!"), cbxSupllyPC);
    return false;
  }
  if (cbxSalePC->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбрана категория цен при продаже!"), cbxSalePC);
    return false;
  }
  return true;
}

}  // namespace tvx
