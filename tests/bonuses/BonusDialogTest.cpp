// The bonus dialog and the correction choice offscreen: the Save checks in their order with the
// focus on the field at fault, the name there from the start, the key check only for a changed
// key; the correction refusing a missing type and a negative value, two decimals kept.
#include <gtest/gtest.h>

#include <QPushButton>

#include "bonuses/BonusDialog.h"
#include "support/DialogTestUtil.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Caption given to the dialog and expected on every message box that Save shows, refusals and the
// closing question alike.
const QString kCaption = QStringLiteral("Редактирование бонуса");
const int kMarch = periods::codeOf(2024, 3);
const int kApril = periods::codeOf(2024, 4);

class BonusDialogTest : public ParticipantDialogTest {
 protected:
  // Builds the participant lookups from the base fixture, then adds two stores, two periods and a
  // key check that records every call in bonusLookups. The key counts as taken only for 0000012 in
  // April, so only that combination can trip the duplicate-key step.
  BonusLookups lookups() {
    BonusLookups l;
    // Assigning through a base reference copies only the NumberLookups part, so the bonus-specific
    // fields set below are not overwritten.
    static_cast<NumberLookups&>(l) = ParticipantDialogTest::lookups();
    l.stores = [] { return QVector<QPair<QString, QString>>{{"0000001", "Главный склад"}, {"0000005", "Склад на Ленина"}}; };
    l.periods = [] { return QVector<QPair<int, QString>>{{kMarch, "Март 2024 г."}, {kApril, "Апрель 2024 г."}}; };
    l.bonusExists = [this](int period, const QString& id) {
      bonusLookups << QStringLiteral("%1 %2").arg(period).arg(id);
      return id == "0000012" && period == kApril;
    };
    return l;
  }
  // The bonus as opened: March, distributor 0000012 at store 0000005, 1000.50 less a withheld
  // 50.00 leaves 950.50 on hand. money(n) counts hundredths, as the spin-box results in the first
  // test show (30 gives 3000).
  static BonusValues stored() {
    BonusValues v;
    v.period = kMarch;
    v.distrId = QStringLiteral("0000012");
    v.distrName = QStringLiteral("Иванов Иван Иванович");
    v.basicName = QStringLiteral("IVANOV I");
    v.storeId = QStringLiteral("0000005");
    v.bonus = money(100050);
    v.typeCb = bonus::kWithhold;
    v.amountCb = money(5000);
    v.onHand = money(95050);
    v.remark = QStringLiteral("март");
    return v;
  }
  // The steps of Save as expectSaveSteps plays them, then the closing question answered Yes.
  void expectStepsThenQuestion(BonusDialog& dlg, const std::vector<SaveStep>& steps) {
    // Each step clears the recorded messages, presses Save, and checks that exactly the step's
    // message appeared with this caption and focus on the named field, and that the dialog was not
    // accepted. Only then is the step's fix applied, so the next Save stops at the next check.
    for (const SaveStep& st : steps) {
      seam.messages.clear();
      dlg.save();
      // ASSERT rather than EXPECT, so an empty message list stops the helper before messages[0] is
      // read.
      ASSERT_EQ(seam.texts(), QStringList{st.message});
      EXPECT_EQ(seam.messages[0].caption, kCaption);
      EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(dlg, st.focus)) << st.focus;
      EXPECT_NE(dlg.result(), QDialog::Accepted);
      st.fix();
    }
    seam.messages.clear();
    // One Yes is queued so the final Save's question closes the dialog as Accepted.
    seam.answers = {mrYes};
    dlg.save();
    EXPECT_EQ(seam.texts(), QStringList{kQuestion});
    EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  // One "period id" entry per key check the dialog made, so a test can tell whether the check ran
  // at all.
  QStringList bonusLookups;
  const QString kQuestion = QStringLiteral("Внимание! Вы действительно хотите изменить данные бонуса?\rОткат изменений не возможен!");
};

}  // namespace

TEST_F(BonusDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  BonusValues v = stored();
  v.distrId = QStringLiteral("99");
  v.storeId = QStringLiteral("0000000");  // the marker of no store: nothing is chosen
  // Period 0 and type 7 match no item in their lists, so both combo boxes start with nothing
  // chosen.
  v.period = 0;
  v.typeCb = 7;
  BonusDialog dlg(kCaption, v, lookups(), seam);
  showActive(dlg);
  // The amounts are made negative after showing so that the three "less than 0" checks are
  // reached.
  child<QDoubleSpinBox>(dlg, "rseAmountCB")->setValue(-1);
  child<QDoubleSpinBox>(dlg, "rseBonus")->setValue(-1);
  child<QDoubleSpinBox>(dlg, "rseBonusOnHand")->setValue(-1);
  ASSERT_NO_FATAL_FAILURE(expectStepsThenQuestion(
      dlg,
      {
          {"Дистрибьютор с номером \"0000099\" отсутствует! Введите другой номер.", kMsgInfo, "edtDistrID",
           [&] { edit(dlg, "edtDistrID")->setText("12"); }},
          {"Склад не выбран. Выберите склад из списка.", kMsgInfo, "cbxStore",
           [&] { list(dlg, "cbxStore")->setCurrentIndex(0); }},
          {"Период не выбран. Выберите период из списка.", kMsgInfo, "cbxPeriod",
           [&] { list(dlg, "cbxPeriod")->setCurrentIndex(1); }},
          {"Не указан тип коррекции бонуса!", kMsgInfo, "cbxTypeCB", [&] { list(dlg, "cbxTypeCB")->setCurrentIndex(0); }},
          {"Величина коррекции бонуса не может быть меньше 0!", kMsgInfo, "rseAmountCB",
           [&] { child<QDoubleSpinBox>(dlg, "rseAmountCB")->setValue(30); }},
          {"Бонус не может быть меньше 0!", kMsgInfo, "rseBonus", [&] { child<QDoubleSpinBox>(dlg, "rseBonus")->setValue(10.55); }},
          {"Сумма к выплате не может быть меньше 0!", kMsgInfo, "rseBonusOnHand",
           [&] { child<QDoubleSpinBox>(dlg, "rseBonusOnHand")->setValue(316); }},
          {"Дистрибьютор (0000012) Иванов Иван Иванович уже имеет бонус в периоде " + QString::number(kApril) +
               "!\rВыберите либо другой период, либо укажите другой номер дистрибьютора.",
           kMsgInfo, "edtDistrID", [&] { list(dlg, "cbxPeriod")->setCurrentIndex(0); }},
          {kQuestion, kMsgQuestion, "edtDistrID", [] {}},  // answered No: the dialog stays
      }));
  // Values after acceptance: "12" is padded to 0000012, store index 0 gives 0000001, period index
  // 0 gives March, and type index 0 gives the multiplier. The spin boxes give 30 as 3000, 10.55 as
  // 1055 and 316 as 31600 hundredths.
  const BonusValues out = dlg.values();
  EXPECT_EQ(out.distrId, "0000012");
  EXPECT_EQ(out.distrName, "Иванов Иван Иванович");  // refreshed for the number saved
  EXPECT_EQ(out.storeId, "0000001");
  EXPECT_EQ(out.period, kMarch);
  EXPECT_EQ(out.typeCb, bonus::kMultiplier);
  EXPECT_EQ(out.amountCb, money(3000));
  EXPECT_EQ(out.bonus, money(1055));
  EXPECT_EQ(out.onHand, money(31600));
}

// An unchanged bonus saves straight to the question and returns exactly the values it was opened
// with.
TEST_F(BonusDialogTest, TheStoredBonusSavesAsOpenedWithoutAskingForItsKey) {
  BonusDialog dlg(kCaption, stored(), lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.values(), stored());
  ASSERT_NO_FATAL_FAILURE(expectStepsThenQuestion(dlg, {}));
  EXPECT_EQ(dlg.values(), stored());
  // No key lookup was recorded, because the key check runs only when the period or distributor
  // number changed.
  EXPECT_TRUE(bonusLookups.isEmpty());
  EXPECT_EQ(edit(dlg, "edtBasicName")->text(), "IVANOV I");
  // The basic name is shown from the stored values but cannot be edited.
  EXPECT_TRUE(edit(dlg, "edtBasicName")->isReadOnly());
}

// With the store list empty the dialog refuses at opening with the empty-table message, and the
// focus check names the distributor field.
TEST_F(BonusDialogTest, EmptyListsOpenRefusing) {
  BonusLookups l = lookups();
  l.stores = [] { return QVector<QPair<QString, QString>>(); };
  BonusDialog dlg(kCaption, stored(), l, seam);
  ASSERT_NO_FATAL_FAILURE(
      expectOpensRefusing(dlg, seam, kCaption, "Таблица \"Склады\" пуста. Сначала заполните ее.", "edtDistrID"));
}

// The correction dialog opens with its first type chosen and two decimals. With the type cleared
// and a negative value, Save asks for the type first and the value second.
TEST_F(BonusDialogTest, TheCorrectionNeedsATypeAndNoNegativeValue) {
  CorrectionDialog dlg(BonusCorrection{}, seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Выбор типа коррекции бонуса");
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->text(), "Выбрать");
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Выбрать (F5)");
  EXPECT_EQ(list(dlg, "cbxTypeCB")->currentIndex(), 0);
  EXPECT_EQ(child<QDoubleSpinBox>(dlg, "rseAmountCB")->decimals(), 2);
  // Index -1 leaves no type chosen.
  list(dlg, "cbxTypeCB")->setCurrentIndex(-1);
  child<QDoubleSpinBox>(dlg, "rseAmountCB")->setValue(-30);
  const QString caption = QStringLiteral("Выбор типа коррекции бонуса");
  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, caption,
      {
          {"Не выбран тип коррекции бонуса!", kMsgInfo, "cbxTypeCB", [&] { list(dlg, "cbxTypeCB")->setCurrentIndex(2); }},
          {"Величина коррекции бонуса не может быть меньше 0!", kMsgInfo, "rseAmountCB",
           [&] { child<QDoubleSpinBox>(dlg, "rseAmountCB")->setValue(30.1234); }},
      }));
  // 30.1234 through a two-decimal spin box becomes 30.12, or 3012 hundredths, and list index 2 is
  // the add type.
  EXPECT_EQ(dlg.values(), (BonusCorrection{bonus::kAdd, money(3012)}));
}
