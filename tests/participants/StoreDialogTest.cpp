// The store dialog offscreen: the Save checks in their order, new and edit mode, the price
// category lists by PC_ID, the correction-type rule, exact amounts and the number fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "participants/StoreDialog.h"
#include "support/DialogTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kNewCaption = QStringLiteral("Добавление нового склада");
const QString kEditCaption = QStringLiteral("Редактирование информации о складе");

class StoreDialogTest : public ParticipantDialogTest {
 protected:
  ParticipantLookups lookups() {
    ParticipantLookups l = ParticipantDialogTest::lookups();
    l.priceCategories = [this] { return categories; };
    return l;
  }

  // What StoreNew opens the dialog with.
  static StoreValues fresh() {
    StoreValues v;
    v.storeId = QStringLiteral("0000001");
    v.regDate = QDate(2024, 3, 15);
    return v;
  }

  // A stored store whose numbers and categories all exist.
  static StoreValues stored() {
    StoreValues v;
    v.id = QStringLiteral("0000001");
    v.name = QStringLiteral("Главный склад");
    v.storeId = QStringLiteral("0000001");
    v.respId = QStringLiteral("0000012");
    v.respName = QStringLiteral("Петрова Анна");
    v.address = QStringLiteral("Тверская, 1");
    v.telephones = QStringLiteral("+7 495 000-00-00");
    v.emails = QStringLiteral("sklad@example.ru");
    v.supplyPc = 7;
    v.salePc = 3;
    v.typeCp = 2;
    v.amountCp = money(1005);
    v.type = 4;
    v.regDate = QDate(2019, 12, 31);
    v.remark = QStringLiteral("первая строка\nвторая строка");
    return v;
  }

  QVector<QPair<int, QString>> categories{{1, "Закупочная"}, {3, "Розничная"}, {7, "Региональная"}};
};

}  // namespace

TEST_F(StoreDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  StoreValues v = fresh();
  v.storeId = QStringLiteral("99");
  v.supplyPc = 9;  // neither 9 nor 2 is a category: both lists open without a selection
  v.salePc = 2;
  StoreDialog dlg(0, kNewCaption, v, lookups(), seam);
  showActive(dlg);
  ASSERT_TRUE(seam.messages.empty());

  seam.answers = {mrCancel};  // the first question
  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, kNewCaption,
      {
          {"Номер не заполнен!", kMsgInfo, "edtID", [&] { edit(dlg, "edtID")->setText("5"); }},
          {"Номер \"0000005\" занят! Введите другой номер.", kMsgInfo, "edtID",
           [&] {
             edit(dlg, "edtID")->setText("6");
             edit(dlg, "edtRespID")->setText("77");
           }},
          // Any answer but Yes counts as No
          {"Дистрибьютор с номером \"0000077\" отсутствует.\rВнести не смотря на это?", kMsgQuestion,
           "edtRespID", [&] { edit(dlg, "edtRespID")->setText("12"); }},
          {"Склад с номером \"0000099\" отсутствует.\rВнести не смотря на это?", kMsgQuestion, "edtStoreID",
           [&] { edit(dlg, "edtStoreID")->setText("1"); }},
          {"Не выбрана категория цен при закупке!", kMsgInfo, "cbxSupllyPC",
           [&] { list(dlg, "cbxSupllyPC")->setCurrentIndex(2); }},
          {"Не выбрана категория цен при продаже!", kMsgInfo, "cbxSalePC",
           [&] { list(dlg, "cbxSalePC")->setCurrentIndex(1); }},
      }));
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  const StoreValues out = dlg.values();
  EXPECT_EQ(out.id, "0000006");
  EXPECT_EQ(out.respId, "0000012");
  EXPECT_EQ(out.storeId, "0000001");
  EXPECT_EQ(out.supplyPc, 7);  // the PC_ID of the position, not the position
  EXPECT_EQ(out.salePc, 3);
  EXPECT_EQ(out.type, 3);
  EXPECT_EQ(out.regDate, QDate(2024, 3, 15));
}

// No responsible given is nothing to ask about: it is saved padded. An absent power-of-attorney
// store is asked about, unless it is the store being created (the first store of an office holds
// its own).
TEST_F(StoreDialogTest, OnlyAnAbsentOtherStoreIsAskedAbout) {
  const QString absent = QStringLiteral("Склад с номером \"%1\" отсутствует.\rВнести не смотря на это?");
  const struct {
    const char* attorney;
    const char* typed;
    int answer;
    QStringList questions;
    bool saved;
  } cases[] = {
      {"0000077", "8", mrYes, {absent.arg("0000077")}, true},
      {"0000008", "8", mrNo, {}, true},
      {"0000008", "9", mrNo, {absent.arg("0000008")}, false},
  };
  for (const auto& c : cases) {
    seam.messages.clear();
    StoreValues v = fresh();
    v.storeId = QString::fromLatin1(c.attorney);
    v.salePc = 3;
    StoreDialog dlg(0, kNewCaption, v, lookups(), seam);
    edit(dlg, "edtID")->setText(c.typed);
    seam.answers = {c.answer};
    dlg.save();
    EXPECT_EQ(seam.texts(), c.questions) << c.attorney << " " << c.typed;
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.saved) << c.attorney << " " << c.typed;
    if (!c.saved) continue;
    EXPECT_EQ(dlg.values().respId, "0000000");
    EXPECT_EQ(dlg.values().storeId, QString::fromLatin1(c.attorney));
    EXPECT_EQ(dlg.values().supplyPc, 1);
  }
}

// Every drop-down shows its longest entry whole; Save's hint names F5.
TEST_F(StoreDialogTest, DropDownsShowTheirLongestEntryAndSaveNamesF5) {
  StoreDialog dlg(1, kEditCaption, stored(), lookups(), seam);
  showActive(dlg);
  for (QComboBox* c : dlg.findChildren<QComboBox*>()) {
    int longest = 0;
    for (int i = 0; i < c->count(); ++i) longest = std::max(longest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    EXPECT_GT(c->width(), longest) << c->objectName().toStdString();
  }
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Сохранить сделанные изменения (F5)");
}

TEST_F(StoreDialogTest, NewNumberThatIsEmptyOrTheMarkerIsRefusedBeforeTheTakenCheck) {
  stores << "0000000";  // even a customer under the marker does not turn this into "занят"
  for (const QString typed : {"", "0", "000", "0000000"}) {
    seam.messages.clear();
    StoreDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
    edit(dlg, "edtID")->setText(typed);
    dlg.save();
    EXPECT_EQ(seam.texts(), QStringList{"Номер не заполнен!"}) << typed.toStdString();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
  }
  // Without pad characters an empty number stays empty and is refused all the same.
  ParticipantLookups l = lookups();
  l.normalizeId = [](const QString& n) { return n; };
  l.noStoreMarker.clear();
  seam.messages.clear();
  StoreDialog dlg(0, kNewCaption, fresh(), l, seam);
  dlg.save();
  EXPECT_EQ(seam.texts(), QStringList{"Номер не заполнен!"});
}

TEST_F(StoreDialogTest, EditModeShowsTheStoreAndGivesItBackUnchanged) {
  const StoreValues v = stored();
  StoreDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kEditCaption);
  EXPECT_TRUE(edit(dlg, "edtID")->isReadOnly());
  EXPECT_TRUE(edit(dlg, "edtStoreID")->isReadOnly());
  EXPECT_FALSE(edit(dlg, "edtRespID")->isReadOnly());
  EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Главный склад");
  EXPECT_EQ(list(dlg, "cbxSupllyPC")->currentText(), "Региональная");
  EXPECT_EQ(list(dlg, "cbxSalePC")->currentText(), "Розничная");
  EXPECT_EQ(list(dlg, "cbxTypeCP")->currentText(), "Скидка суммой");
  EXPECT_EQ(list(dlg, "cbxState")->currentText(), "Буферный склад");
  EXPECT_EQ(edit(dlg, "rdeRegDate")->text(), "31.12.2019");

  // An existing number is no reason to refuse in edit mode, and it is not even asked.
  ASSERT_NO_FATAL_FAILURE(expectSavesAsOpened(dlg, seam, v));
  EXPECT_FALSE(custLookups.contains("0000001"));
}

TEST_F(StoreDialogTest, EditModeShowsStoredNumbersAsTheyAreAndPadsThemAllOnSave) {
  // Numbers stored before the length setting changed: shorter and longer than 7.
  StoreValues v = stored();
  v.id = QStringLiteral("123");
  v.storeId = QStringLiteral("42");
  v.respId = QStringLiteral("12");
  stores << "0000042";
  StoreDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(edit(dlg, "edtID")->text(), "123");
  // Leaving the read-only power-of-attorney store pads nothing yet.
  edit(dlg, "edtStoreID")->setFocus();
  edit(dlg, "edtName")->setFocus();
  EXPECT_EQ(edit(dlg, "edtStoreID")->text(), "42");
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().id, "0000123");
  EXPECT_EQ(dlg.values().storeId, "0000042");
  EXPECT_EQ(dlg.values().respId, "0000012");

  // A number longer than the setting stays whole.
  v.id = QStringLiteral("123456789");
  StoreDialog longer(1, kEditCaption, v, lookups(), seam);
  showActive(longer);
  longer.save();
  ASSERT_EQ(longer.result(), QDialog::Accepted);
  EXPECT_EQ(longer.values().id, "123456789");
}

TEST_F(StoreDialogTest, ListsWithoutASelectionGiveBackTheOpenedCodes) {
  StoreValues v = stored();
  v.typeCp = 7;  // outside the four correction types
  v.type = 0;    // outside the six store types
  StoreDialog dlg(1, kEditCaption, v, lookups(), seam);
  EXPECT_EQ(list(dlg, "cbxTypeCP")->currentIndex(), -1);
  EXPECT_EQ(list(dlg, "cbxState")->currentIndex(), -1);
  dlg.save();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().typeCp, 7);
  EXPECT_EQ(dlg.values().type, 0);
  EXPECT_EQ(dlg.values().amountCp, money(1005));  // only type 0 clears the amount

  // A choice made in the dialog wins.
  list(dlg, "cbxState")->setCurrentIndex(5);
  EXPECT_EQ(dlg.values().type, 6);
}

TEST_F(StoreDialogTest, CategoryListsFollowPcIdAndMayShareOneCategory) {
  StoreDialog dlg(1, kEditCaption, stored(), lookups(), seam);
  for (const char* name : {"cbxSupllyPC", "cbxSalePC"}) {
    QComboBox* c = list(dlg, name);
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(c->itemText(0), "Закупочная");
    EXPECT_EQ(c->itemText(2), "Региональная");
  }
  EXPECT_EQ(list(dlg, "cbxSupllyPC")->currentIndex(), 2);
  EXPECT_EQ(list(dlg, "cbxSalePC")->currentIndex(), 1);
  list(dlg, "cbxSupllyPC")->setCurrentIndex(1);
  dlg.save();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().supplyPc, 3);
  EXPECT_EQ(dlg.values().salePc, 3);
}

struct OpeningCase {
  int categories;
  QString message;  // empty: the dialog opens normally
};

class StoreDialogOpening : public StoreDialogTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(StoreDialogOpening, TooFewCategoriesDisableSave) {
  const OpeningCase& c = GetParam();
  categories.resize(c.categories);
  StoreDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  if (c.message.isEmpty()) {
    showActive(dlg);
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_TRUE(child<QPushButton>(dlg, "rsbSave")->isEnabled());
    EXPECT_EQ(list(dlg, "cbxSupllyPC")->count(), c.categories);
    return;
  }
  edit(dlg, "edtID")->setText("8");
  ASSERT_NO_FATAL_FAILURE(expectOpensRefusing(dlg, seam, kNewCaption, c.message, "edtName"));
  EXPECT_EQ(list(dlg, "cbxSupllyPC")->count(), 0);
  EXPECT_EQ(list(dlg, "cbxSalePC")->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, StoreDialogOpening,
    ::testing::Values(OpeningCase{0, "Таблица \"Категории цен\" пуста. Сначала заполните ее."},
                      OpeningCase{1, "В таблице \"Категории цен\" должно быть не менее 2-х категорий."},
                      OpeningCase{2, ""}));

TEST_F(StoreDialogTest, CorrectionTypeNoneClearsTheAmount) {
  StoreValues v = stored();
  StoreDialog dlg(1, kEditCaption, v, lookups(), seam);
  QComboBox* type = list(dlg, "cbxTypeCP");
  type->setCurrentIndex(3);
  EXPECT_EQ(dlg.values().amountCp, money(1005));
  type->setCurrentIndex(0);
  EXPECT_EQ(dlg.values().amountCp, money(0));
  amount(dlg)->setValue(2.5);
  type->setCurrentIndex(1);
  EXPECT_EQ(dlg.values().amountCp, money(250));

  // Opened with type 0 and an amount: Save applies the rule once more.
  v.typeCp = 0;
  StoreDialog stale(1, kEditCaption, v, lookups(), seam);
  EXPECT_EQ(stale.values().amountCp, money(1005));
  stale.save();
  ASSERT_EQ(stale.result(), QDialog::Accepted);
  EXPECT_EQ(stale.values().amountCp, money(0));
  EXPECT_EQ(stale.values().typeCp, 0);
}

TEST_F(StoreDialogTest, AmountComesBackExactlyAtScaleTwo) {
  for (int64_t units : {1005LL, 7LL, 29LL, 57LL, 115LL, -1999LL, 99999999999999LL}) {
    StoreValues v = stored();
    v.amountCp = money(units);
    const Decimal out = StoreDialog(1, kEditCaption, v, lookups(), seam).values().amountCp;
    EXPECT_EQ(out.units(), units);
    EXPECT_EQ(out.scale(), 2);
  }
  // Passed in at another scale, and entered in the field.
  StoreValues v = stored();
  v.amountCp = Decimal::fromUnits(123400, 4);
  StoreDialog dlg(1, kEditCaption, v, lookups(), seam);
  EXPECT_EQ(dlg.values().amountCp.units(), 1234);
  EXPECT_EQ(dlg.values().amountCp.scale(), 2);
  amount(dlg)->setValue(10.05);
  EXPECT_EQ(dlg.values().amountCp.units(), 1005);
  amount(dlg)->setValue(0.29);  // 0.29 * 100 is 28.999... in binary
  EXPECT_EQ(dlg.values().amountCp.units(), 29);
  // A new store starts at 0.00 whatever the caller passed.
  StoreValues n = fresh();
  n.amountCp = money(500);
  EXPECT_EQ(StoreDialog(0, kNewCaption, n, lookups(), seam).values().amountCp, money(0));
}

TEST_F(StoreDialogTest, LeavingTheNumberFieldsPadsThemAndShowsNames) {
  StoreDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Главный склад");
  QLineEdit* resp = edit(dlg, "edtRespID");
  QLineEdit* respName = edit(dlg, "edtRespName");
  QLineEdit* store = edit(dlg, "edtStoreID");

  // The store's own number is padded on leaving; an empty one stays empty.
  QLineEdit* id = edit(dlg, "edtID");
  id->setFocus();
  id->setText("7");
  edit(dlg, "edtName")->setFocus();
  EXPECT_EQ(id->text(), "0000007");
  id->setFocus();
  id->clear();
  edit(dlg, "edtName")->setFocus();
  EXPECT_EQ(id->text(), "");

  // A distributor's name replaces the responsible name; a number that is no distributor's
  // leaves what was typed there; an empty one is no marker on screen.
  resp->setFocus();
  edit(dlg, "edtName")->setFocus();
  EXPECT_EQ(resp->text(), "");
  resp->setFocus();
  resp->setText("12");
  respName->setFocus();
  EXPECT_EQ(resp->text(), "0000012");
  EXPECT_EQ(respName->text(), "Иванов Иван Иванович");
  respName->setText("Сидоров");
  resp->setFocus();
  resp->setText("5");
  respName->setFocus();
  EXPECT_EQ(resp->text(), "0000005");
  EXPECT_EQ(respName->text(), "Сидоров");

  store->setFocus();
  store->setText("5");
  edit(dlg, "edtAddress")->setFocus();
  EXPECT_EQ(store->text(), "0000005");
  EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Склад на Ленина");
  store->setFocus();
  store->setText("404");
  edit(dlg, "edtAddress")->setFocus();
  EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Данные отсутствуют");
  EXPECT_EQ(nameLookups.last(), "0000404");
}

TEST_F(StoreDialogTest, FieldsKeysAndLimits) {
  StoreDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kNewCaption);
  // the given size is the smallest; the dialog grows when its labels need more in the font in use
  EXPECT_GE(dlg.width(), 632);
  EXPECT_GE(dlg.height(), 488);
  EXPECT_FALSE(edit(dlg, "edtID")->isReadOnly());
  EXPECT_FALSE(edit(dlg, "edtStoreID")->isReadOnly());
  EXPECT_TRUE(edit(dlg, "edtStoreName")->isReadOnly());
  EXPECT_EQ(list(dlg, "cbxSupllyPC")->currentText(), "Закупочная");
  EXPECT_EQ(list(dlg, "cbxSalePC")->currentIndex(), -1) << "sale category 2 does not exist";
  EXPECT_EQ(list(dlg, "cbxTypeCP")->count(), 4);
  EXPECT_EQ(list(dlg, "cbxTypeCP")->currentText(), "Отсутствует");
  EXPECT_EQ(list(dlg, "cbxState")->count(), 6);
  EXPECT_EQ(list(dlg, "cbxState")->currentText(), "Склад");
  EXPECT_EQ(amount(dlg)->decimals(), 2);
  EXPECT_TRUE(amount(dlg)->alignment() & Qt::AlignRight);
  EXPECT_EQ(amount(dlg)->toolTip(), "Величина коррекции цены");
  EXPECT_EQ(edit(dlg, "edtName")->maxLength(), 150);
  EXPECT_EQ(edit(dlg, "edtRespName")->maxLength(), 150);
  EXPECT_EQ(edit(dlg, "edtAddress")->maxLength(), 150);
  EXPECT_EQ(edit(dlg, "edtTelephones")->maxLength(), 100);
  EXPECT_EQ(edit(dlg, "edtEmails")->maxLength(), 100);
  for (const char* name : {"edtID", "edtRespID", "edtStoreID"}) {
    QLineEdit* e = edit(dlg, name);
    e->clear();
    e->insert("12a");  // a paste with a letter is refused whole
    EXPECT_TRUE(e->text().isEmpty()) << name;
    e->insert("123456789");
    EXPECT_EQ(e->text(), "1234567") << name;
  }

  // Enter moves on, the remark included; F5 saves.
  edit(dlg, "edtID")->setFocus();
  QTest::keyClick(edit(dlg, "edtID"), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtName"));
  ASSERT_NO_FATAL_FAILURE(expectRemark(dlg, "mmRemark", EnterInRemark::MovesOn));
  edit(dlg, "edtID")->setText("8");
  edit(dlg, "edtRespID")->setText("12");
  edit(dlg, "edtStoreID")->setText("1");
  list(dlg, "cbxSalePC")->setCurrentIndex(0);
  QTest::keyClick(edit(dlg, "edtName"), Qt::Key_F5);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(StoreDialogTest, NumberLengthZeroLeavesTheFieldsUnlimited) {
  ParticipantLookups l = lookups();
  l.idLength = 0;
  StoreDialog dlg(0, kNewCaption, fresh(), l, seam);
  expectUnlimitedNumbers(dlg, {"edtID", "edtRespID", "edtStoreID"});
}

TEST_F(StoreDialogTest, CancelKeepsNothing) {
  StoreDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  dlg.show();
  click(dlg, "rsbCancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(seam.messages.empty());
}
