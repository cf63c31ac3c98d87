// The order header dialog offscreen: the Save checks in their order, the correction kept
// consistent with the status, the lists by number, new and edit mode, and the empty tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "orders/OrderDialog.h"
#include "support/DialogTestUtil.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The caption given to the constructor becomes both the window title and the caption of every
// message the dialog shows. The tests check this for edit mode here and for new mode in the
// empty-table cases.
const QString kNewCaption = QStringLiteral("Добавление нового заказа");
const QString kEditCaption = QStringLiteral("Редактирование информации о заказе");
// The period lists hold these codes, not positions. The order date 14.03.2026 belongs to kMarch,
// so choosing kApril for that date is a mismatch that makes the dialog ask before saving.
const int kMarch = periods::codeOf(2026, 3);
const int kApril = periods::codeOf(2026, 4);

// The customers are those of the participant dialogs: two stores and a distributor.
class OrderDialogTest : public ParticipantDialogTest {
 protected:
  // Reuses the customer lookups of the participant fixture, so customer numbers are normalized to
  // the same idLength and named the same way.
  OrderLookups lookups() {
    const ParticipantLookups customers = ParticipantDialogTest::lookups();
    OrderLookups l;
    l.normalizeId = customers.normalizeId;
    l.idLength = customers.idLength;
    l.custName = customers.custName;
    l.custExists = customers.custExists;
    // The lambdas capture this, so each call reads the fixture vectors as they are at that moment.
    // A test that clears a vector before constructing the dialog therefore gets an empty table.
    l.stores = [this] { return senders; };
    l.periods = [this] { return periodRows; };
    l.priceCategories = [this] { return categories; };
    // 11250 units at scale 4 is 1.125. The client statuses round it half up to 1.13, which is the
    // 113 hundredths that the OrderCorrection cases expect.
    l.markupRetail = Decimal::fromUnits(11250, 4);  // 1.125: two decimals in the order
    return l;
  }

  // A distributor's order from the main store, as OrderNew proposes it.
  static OrderValues proposed() {
    // Category 3 is the second entry of categories, and sender 0000001 is the first store. The
    // customer 0000012 is the distributor of the participant fixture.
    OrderValues v;
    v.custId = QStringLiteral("0000012");
    v.senderId = QStringLiteral("0000001");
    v.date = QDate(2026, 3, 14);
    v.period = kMarch;
    v.pc = 3;
    v.typeCp = 0;
    v.paydesk = 0;
    v.type = 0;
    return v;
  }

  // An order in edit mode whose values all sit on later entries of the lists. Sender 0000005 is at
  // index 1, pc 7 at index 2, typeCp 1 shows as "Коэффициент" and type 1 as "Возврат". amountCp is
  // 1.15, because money takes hundredths.
  static OrderValues stored() {
    OrderValues v = proposed();
    v.id = 731;
    v.senderId = QStringLiteral("0000005");
    v.pc = 7;
    v.typeCp = 1;
    v.amountCp = money(115);
    v.paydesk = 2;
    v.type = 1;
    v.remark = QStringLiteral("первая строка\nвторая строка");
    v.sessionId = 0;
    return v;
  }

  QVector<QPair<QString, QString>> senders{{"0000001", "Главный склад"}, {"0000005", "Склад на Ленина"}};
  QVector<QPair<int, QString>> periodRows{{kMarch, "Март 2026 г."}, {kApril, "Апрель 2026 г."}};
  // Positions 0, 1 and 2 carry the ids 1, 3 and 7. The dialog returns the id of the chosen entry,
  // so index 2 gives pc 7.
  QVector<QPair<int, QString>> categories{{1, "Закупочная"}, {3, "Розничная"}, {7, "Региональная"}};
};

}  // namespace

TEST_F(OrderDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  OrderValues v = stored();
  v.custId = QStringLiteral("404");
  v.senderId = QStringLiteral("0000099");  // codes and numbers outside every list: nothing selected
  v.period = 0;
  v.pc = 9;
  v.typeCp = 7;
  v.amountCp = money(-100);
  v.paydesk = 5;
  v.type = 9;
  // Every value is invalid, yet opening raises no message. The checks run only in save(), and each
  // save stops at the first failing check.
  OrderDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  ASSERT_TRUE(seam.messages.empty());

  const QString pcQuestion = QStringLiteral(
      "Внимание! Изменение категории цен приведет к изменению всех цен на продукцию в заказе.\r"
      "Сохранить не смотря на это?");
  // Each step names a check, the message it shows, the widget that gets focus, and a fix that
  // clears the check so the next save reaches the following one. For example, "404" is padded to
  // "0000404", which is unknown. The fix "5" becomes "0000005", and once sender index 1 (also
  // 0000005) is chosen, the clash check fires. The fix "12" then clears it.
  struct Step {
    QString message;
    int buttons;
    const char* focus;
    std::function<void()> fix;
  } steps[] = {
      {"Покупатель с номером \"0000404\" отсутствует! Введите другой номер.", kMsgInfo, "edtCustID",
       [&] { edit(dlg, "edtCustID")->setText("5"); }},
      {"Поставщик не выбран. Выберите поставщика из списка.", kMsgInfo, "cbxSender",
       [&] { list(dlg, "cbxSender")->setCurrentIndex(1); }},
      {"Покупатель и поставщик не могут совпадать!", kMsgInfo, "edtCustID",
       [&] { edit(dlg, "edtCustID")->setText("12"); }},
      {"Период не выбран. Выберите период из списка.", kMsgInfo, "cbxPeriod",
       [&] { list(dlg, "cbxPeriod")->setCurrentIndex(1); }},  // April for a date in March
      {"Внимание! Период не соответствует дате заказа.\rСохранить не смотря на это?", kMsgQuestion, "cbxPeriod",
       [&] { list(dlg, "cbxPeriod")->setCurrentIndex(0); }},
      {"Не выбрана категория цен!", kMsgInfo, "cbxPC", [&] { list(dlg, "cbxPC")->setCurrentIndex(2); }},
      {pcQuestion, kMsgQuestion, "cbxPC", [&] { seam.defaultAnswer = mrYes; }},
      {"Не указан тип коррекции цены!", kMsgInfo, "cbxTypeCP", [&] { list(dlg, "cbxTypeCP")->setCurrentIndex(2); }},
      {"Величина коррекции цены не может быть меньше 0!", kMsgInfo, "rseAmountCP",
       [&] { amount(dlg)->setValue(2.5); }},
      {"Не указано поступление в кассу!", kMsgInfo, "cbxPaydesk", [&] { list(dlg, "cbxPaydesk")->setCurrentIndex(1); }},
      {"Статус заказа не выбран. Выберите статус из списка.", kMsgInfo, "cbxState",
       [&] { list(dlg, "cbxState")->setCurrentIndex(2); }},
  };
  // The category question is answered with the seam's default answer. Until the category step sets
  // mrYes, that answer stops the save. After that, the question shows and passes on every later
  // save.
  bool pcAnsweredYes = false;
  for (const Step& s : steps) {
    seam.messages.clear();
    dlg.save();
    // Once the category question is answered Yes, it comes again before every later check.
    QStringList expected;
    if (pcAnsweredYes) expected << pcQuestion;
    expected << s.message;
    // ASSERT ends the loop at the first wrong sequence, so later steps never run against a dialog
    // in an unexpected state.
    ASSERT_EQ(seam.texts(), expected);
    EXPECT_EQ(seam.messages.back().caption, kEditCaption);
    EXPECT_EQ(seam.messages.back().buttons, s.buttons);
    EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QWidget*>(s.focus)) << s.focus;
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    s.fix();
    // Read after fix() runs, so the question is expected from the step after the category step
    // onwards.
    pcAnsweredYes = seam.defaultAnswer == mrYes;
  }
  seam.messages.clear();
  dlg.save();
  // With every check passing, only the category question remains. Its Yes answer lets the dialog
  // accept.
  EXPECT_EQ(seam.texts(), QStringList{pcQuestion});
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  const OrderValues out = dlg.values();
  EXPECT_EQ(out.id, 731);
  EXPECT_EQ(out.custId, "0000012");
  EXPECT_EQ(out.senderId, "0000005");
  EXPECT_EQ(out.period, kMarch);
  EXPECT_EQ(out.pc, 7);  // the PC_ID of the entry, not its position
  // Unlike the category, these three lists return their index as the value: index 2 gives typeCp 2
  // and state 2, and paydesk index 1 gives 1. The amount 2.5 becomes 250 hundredths, and status 2
  // leaves it unchanged.
  EXPECT_EQ(out.typeCp, 2);
  EXPECT_EQ(out.amountCp, money(250));
  EXPECT_EQ(out.paydesk, 1);
  EXPECT_EQ(out.type, 2);
  EXPECT_EQ(out.sessionId, 0);
}

TEST_F(OrderDialogTest, AnsweringYesKeepsAMismatchedPeriodAndANewCategory) {
  OrderValues v = stored();
  v.sessionId = 3;  // whatever the order carries goes back unchanged
  OrderDialog dlg(1, kEditCaption, v, lookups(), seam);
  list(dlg, "cbxPeriod")->setCurrentIndex(1);
  list(dlg, "cbxPC")->setCurrentIndex(0);
  // Two queued answers, taken in the order the questions come: the period first, then the
  // category.
  seam.answers = {mrYes, mrYes};
  dlg.save();
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Внимание! Период не соответствует дате заказа."));
  EXPECT_TRUE(seam.messages[1].text.startsWith("Внимание! Изменение категории цен"));
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  OrderValues expected = v;
  expected.period = kApril;
  expected.pc = 1;
  // Only the period and the category differ from the opened values. The session id 3 comes back as
  // it was given.
  EXPECT_EQ(dlg.values(), expected);
}

TEST_F(OrderDialogTest, EditModeShowsTheOrderAndGivesItBackUnchanged) {
  const OrderValues v = stored();
  OrderDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kEditCaption);
  // In edit mode the customer number can be changed. In new mode it is read-only (see the new-mode
  // test).
  EXPECT_FALSE(edit(dlg, "edtCustID")->isReadOnly());
  EXPECT_TRUE(edit(dlg, "edtCustName")->isReadOnly());
  EXPECT_EQ(edit(dlg, "edtCustName")->text(), "Иванов Иван Иванович");
  QComboBox* sender = list(dlg, "cbxSender");
  ASSERT_EQ(sender->count(), 2);
  EXPECT_EQ(sender->itemText(0), "(0000001) Главный склад");
  EXPECT_EQ(sender->currentText(), "(0000005) Склад на Ленина");
  EXPECT_EQ(edit(dlg, "rdteDate")->text(), "14.03.2026");
  EXPECT_EQ(list(dlg, "cbxPeriod")->currentText(), "Март 2026 г.");
  EXPECT_EQ(list(dlg, "cbxPC")->currentText(), "Региональная");
  EXPECT_EQ(list(dlg, "cbxTypeCP")->currentText(), "Коэффициент");
  EXPECT_EQ(list(dlg, "cbxPaydesk")->currentText(), "Движение по расчетному счету");
  // Five statuses with indices 0 to 4. Indices 3 and 4 are the client statuses that the correction
  // cases treat specially.
  EXPECT_EQ(list(dlg, "cbxState")->count(), 5);
  EXPECT_EQ(list(dlg, "cbxState")->currentText(), "Возврат");
  EXPECT_EQ(child<QPlainTextEdit>(dlg, "mmRemark")->toPlainText(), v.remark);
  ASSERT_NO_FATAL_FAILURE(expectSavesAsOpened(dlg, seam, v));
}

// Leaving the field pads the number to seven digits and looks up its name, so "5" becomes
// "0000005", a store. That number equals the stored sender, so save reports the clash.
TEST_F(OrderDialogTest, EditModeCustomerIsPaddedAndNamedOnLeaving) {
  OrderDialog dlg(1, kEditCaption, stored(), lookups(), seam);
  showActive(dlg);
  QLineEdit* cust = edit(dlg, "edtCustID");
  cust->setFocus();
  cust->setText("5");
  list(dlg, "cbxSender")->setFocus();
  EXPECT_EQ(cust->text(), "0000005");
  EXPECT_EQ(edit(dlg, "edtCustName")->text(), "Склад на Ленина");
  // The customer is now the sender of the order.
  dlg.save();
  EXPECT_EQ(seam.texts(), QStringList{"Покупатель и поставщик не могут совпадать!"});
  seam.messages.clear();
  list(dlg, "cbxSender")->setCurrentIndex(0);
  // The text is not left through focus here, yet the message shows "0000077". Save pads the number
  // itself before checking that it exists, and the name field then reads "Данные отсутствуют".
  cust->setText("77");
  dlg.save();
  EXPECT_EQ(seam.texts(), QStringList{"Покупатель с номером \"0000077\" отсутствует! Введите другой номер."});
  EXPECT_EQ(edit(dlg, "edtCustName")->text(), "Данные отсутствуют");
}

// In new mode the given customer is kept exactly as it is: no padding on leaving, and the number
// read-only. Changing the category from 3 to 7 asks nothing.
TEST_F(OrderDialogTest, NewModeTakesTheCustomerAsGivenAndNeverAsksAboutTheCategory) {
  OrderValues v = proposed();
  v.custId = QStringLiteral("12");  // a number stored before the length grew stays as it is
  distrs << "12";
  names.insert("12", "Старый номер");
  OrderDialog dlg(0, kNewCaption, v, lookups(), seam);
  showActive(dlg);
  QLineEdit* cust = edit(dlg, "edtCustID");
  EXPECT_TRUE(cust->isReadOnly());
  EXPECT_EQ(cust->text(), "12");
  EXPECT_EQ(edit(dlg, "edtCustName")->text(), "Старый номер");
  cust->setFocus();
  list(dlg, "cbxSender")->setFocus();
  EXPECT_EQ(cust->text(), "12");

  list(dlg, "cbxPC")->setCurrentIndex(2);
  // F5 on any list saves. No message comes, and the id stays 0 because the proposed order carries
  // none.
  QTest::keyClick(list(dlg, "cbxSender"), Qt::Key_F5);
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().custId, "12");
  EXPECT_EQ(dlg.values().pc, 7);
  EXPECT_EQ(dlg.values().id, 0);
}

// kMarch stays selected, but an empty date matches no period. The default answer does not confirm,
// so the dialog stays open.
TEST_F(OrderDialogTest, AnEmptyDateMatchesNoPeriod) {
  OrderDialog dlg(0, kNewCaption, proposed(), lookups(), seam);
  edit(dlg, "rdteDate")->clear();
  dlg.save();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Внимание! Период не соответствует дате заказа."));
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// The correction follows the status: what one choice in the dialog does.
struct CpCase {
  const char* name;
  int status, type;
  int64_t amount;       // hundredths
  const char* control;  // the list chosen from
  int choice;
  int expectedType;
  int64_t expectedAmount;
};

// Makes gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const CpCase& c, std::ostream* os) { *os << c.name; }

class OrderCorrection : public OrderDialogTest, public ::testing::WithParamInterface<CpCase> {};

TEST_P(OrderCorrection, FollowsTheStatus) {
  const CpCase& c = GetParam();
  OrderValues v = stored();
  v.type = c.status;
  v.typeCp = c.type;
  v.amountCp = money(c.amount);
  OrderDialog dlg(1, kEditCaption, v, lookups(), seam);
  // Opening keeps even a client status with a non-markup amount. For example, status 3 with type 1
  // and 200 stays as it is until a list changes.
  EXPECT_EQ(dlg.values(), v) << "opening never changes the correction";
  list(dlg, c.control)->setCurrentIndex(c.choice);
  EXPECT_EQ(dlg.values().typeCp, c.expectedType);
  EXPECT_EQ(dlg.values().amountCp, money(c.expectedAmount));
}

// clientForcesCoefficient, traced: status 0 with type 0 and amount 0; choosing state 3 sets type 1
// and takes the markup 1.125, rounded to 113 hundredths. In clientTypeNoneTakesMarkup, type 0 is
// kept under status 4, but the amount still becomes 113.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderCorrection,
    ::testing::Values(
        // Statuses 0 to 2: only type 0 touches the amount.
        CpCase{"ordinaryTypeNoneClears", 0, 2, 500, "cbxTypeCP", 0, 0, 0},
        CpCase{"returnCoefficientKeepsZero", 1, 0, 0, "cbxTypeCP", 1, 1, 0},
        CpCase{"notReconciledKeepsAmount", 2, 3, 750, "cbxTypeCP", 1, 1, 750},
        // Client orders: coefficient 1 and the retail markup, rounded to 1.13.
        CpCase{"clientForcesCoefficient", 0, 0, 0, "cbxState", 3, 1, 113},
        CpCase{"clientPaidWithCoefficientAlready", 0, 1, 150, "cbxState", 4, 1, 113},
        CpCase{"clientAnyTypeTakesMarkup", 3, 1, 200, "cbxTypeCP", 2, 2, 113},
        CpCase{"clientTypeNoneTakesMarkup", 4, 1, 200, "cbxTypeCP", 0, 0, 113},
        // Leaving the client statuses changes nothing.
        CpCase{"backToOrdinary", 3, 1, 113, "cbxState", 0, 1, 113}),
    [](const auto& info) { return std::string(info.param.name); });

// 1.1249 rounds to 1.12 and 1.125 rounds to 1.13. 1.0000 comes back as 100 units, always at scale
// 2.
TEST_F(OrderDialogTest, RetailMarkupIsRoundedHalfUpToTwoDecimals) {
  for (const auto& [units, expected] : {std::pair<int64_t, int64_t>{11249, 112}, {11250, 113}, {10000, 100}}) {
    OrderLookups l = lookups();
    l.markupRetail = Decimal::fromUnits(units, 4);
    OrderDialog dlg(0, kNewCaption, proposed(), l, seam);
    list(dlg, "cbxState")->setCurrentIndex(3);
    const Decimal a = dlg.values().amountCp;
    EXPECT_EQ(a.units(), expected) << units;
    EXPECT_EQ(a.scale(), 2);
  }
}

struct EmptyTableCase {
  // Selects which fixture vector is cleared before the dialog is built.
  int emptyTable;  // 0 periods, 1 stores, 2 price categories
  const char* message;
};

class OrderDialogOpeningTest : public OrderDialogTest, public ::testing::WithParamInterface<EmptyTableCase> {};

TEST_P(OrderDialogOpeningTest, AnEmptyTableIsReportedAndSaveDisabled) {
  const EmptyTableCase& c = GetParam();
  if (c.emptyTable == 0) periodRows.clear();
  if (c.emptyTable == 1) senders.clear();
  if (c.emptyTable == 2) categories.clear();
  OrderDialog dlg(0, kNewCaption, proposed(), lookups(), seam);
  EXPECT_TRUE(seam.messages.empty());  // the message comes with the window
  showActive(dlg);
  ASSERT_EQ(seam.texts(), QStringList{QString::fromUtf8(c.message)});
  EXPECT_EQ(seam.messages[0].caption, kNewCaption);
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  // With a table empty, neither save() nor F5 shows another message or accepts. Only the opening
  // message stays.
  EXPECT_FALSE(child<QPushButton>(dlg, "rsbSave")->isEnabled());
  dlg.save();
  QTest::keyClick(list(dlg, "cbxState"), Qt::Key_F5);
  EXPECT_EQ(seam.messages.size(), 1u);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Tables, OrderDialogOpeningTest,
                         ::testing::Values(EmptyTableCase{0, "Таблица \"Периоды\" пуста. Сначала заполните ее."},
                                           EmptyTableCase{1, "Таблица \"Склады\" пуста. Сначала заполните ее."},
                                           EmptyTableCase{2, "Таблица \"Категории цен\" пуста. Сначала заполните ее."}));

TEST_F(OrderDialogTest, FieldsKeysAndCancel) {
  OrderDialog dlg(1, kEditCaption, stored(), lookups(), seam);
  showActive(dlg);
  // the given size is the smallest; the dialog grows when its labels need more in the font in use
  EXPECT_GE(dlg.width(), 632);
  EXPECT_GE(dlg.height(), 392);
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->text(), "Сохранить");
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Сохранить сделанные изменения (F5)");
  EXPECT_EQ(child<QPushButton>(dlg, "rsbCancel")->toolTip(), "Не сохранять сделанные изменения");
  EXPECT_EQ(amount(dlg)->decimals(), 2);
  EXPECT_EQ(list(dlg, "cbxTypeCP")->count(), 4);
  EXPECT_EQ(list(dlg, "cbxPaydesk")->count(), 3);
  QLineEdit* cust = edit(dlg, "edtCustID");
  cust->clear();
  cust->insert("12a");  // digits only, pasted text included
  EXPECT_TRUE(cust->text().isEmpty());
  // Nine digits are cut to the seven of idLength.
  cust->insert("123456789");
  EXPECT_EQ(cust->text(), "1234567");

  // Enter moves on, from the remark too.
  list(dlg, "cbxSender")->setFocus();
  // Return on the sender list moves focus to the next field, the date.
  QTest::keyClick(list(dlg, "cbxSender"), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "rdteDate"));
  ASSERT_NO_FATAL_FAILURE(expectRemark(dlg, "mmRemark", EnterInRemark::MovesOn));

  // Cancel rejects without running any check, so no message is shown.
  click(dlg, "rsbCancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(seam.messages.empty());
}
