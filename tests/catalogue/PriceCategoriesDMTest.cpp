// Price categories and prices against a real database.
#include <gtest/gtest.h>

#include "support/DmFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The fixture combines gtest with DmFixture, which supplies the `seam` scripts and the makeDm,
// writeSettingsIni and storeOfficeSettings helpers used below.
class PriceCategoriesTest : public ::testing::Test, public DmFixture {
 protected:
  TDataDM& office() { return officeDm(); }
};

TEST_F(PriceCategoriesTest, NewCategoryBringsItsPriceColumn) {
  TDataDM& d = office();
  int changes = 0;
  // Counts the signal emitted after the category list changes; only at least one emission is
  // required.
  QObject::connect(&d, &TDataDM::priceCategoriesChanged, [&] { ++changes; });
  // Each queued lambda plays one run of the category dialog, filling in the values as the user
  // would.
  seam.pcDialogs.push_back([](PriceCategoryValues& v) {
    v.id = 5;
    v.name = "Оптовая";
    v.type = 1;
  });
  EXPECT_EQ(d.PriceCategoryNew(), 5);
  // The dialog opens proposing currency 643, before the scripted values replace anything.
  EXPECT_EQ(seam.pcsShown.at(0).currency, 643);
  EXPECT_EQ(seam.editorCalls.at(0).caption, "Добавление новой категории цен");
  EXPECT_EQ(d.ibqrPC.field("PC_ID").toInt(), 5);
  EXPECT_EQ(d.PriceCategoryName(5), "Оптовая");
  // Creating category 5 must also add a PC5 price column to the goods query.
  EXPECT_NE(d.ibqrGoods.fieldIndex("PC5"), -1);
  EXPECT_GE(changes, 1);

  // the same number again: the server refuses, nothing changes
  seam.pcDialogs.push_back([](PriceCategoryValues& v) {
    v.id = 5;
    v.name = "Ещё одна";
  });
  // The second run reuses id 5, so the insert fails and the data module reports it under the same
  // caption.
  d.PriceCategoryNew();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Добавление новой категории цен");
  EXPECT_EQ(seam.messages[0].text, "Произошла ошибка, новая категория цен не создана!" + kStandardTail);
  EXPECT_EQ(d.PriceCategoryName(5), "Оптовая");
}

TEST_F(PriceCategoriesTest, EditKeepsTheNumberAndSavesTheRest) {
  TDataDM& d = office();
  // Locating first makes category 3 current, because PriceCategoryEdit with no argument edits the
  // current row.
  ASSERT_TRUE(d.PriceCategoryLocate(3));
  seam.pcDialogs.push_back([](PriceCategoryValues& v) {
    v.name = "Розница";
    v.type = 2;
  });
  EXPECT_TRUE(d.PriceCategoryEdit());
  EXPECT_EQ(seam.pcsShown.at(0).name, "Розничная");
  // Mode 1 is the edit mode; the dialog tests build their edit dialogs with 1.
  EXPECT_EQ(seam.editorCalls.at(0).mode, 1);
  EXPECT_EQ(d.PriceCategoryName(3), "Розница");
  EXPECT_EQ(d.ibqrPC.field("PC_TYPE").toInt(), 2);
  EXPECT_FALSE(d.PriceCategoryEdit(42));  // not in the list: nothing, no message
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(PriceCategoriesTest, DeleteIsRefusedWhileStoresOrOrdersUseTheCategory) {
  TDataDM& d = office();
  // The one queued answer is Yes to the delete confirmation, so the database's refusal comes after
  // it as the second message.
  seam.answers = {mrYes};
  EXPECT_FALSE(d.PriceCategoryDelete(2));
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, "Удаление категории цен");
  EXPECT_EQ(seam.messages[0].text, "Удалить категорию цен \"(2) Продажная\"?");
  EXPECT_EQ(seam.messages[1].text, "Произошла ошибка, категория цен не была удалена!" + kStandardTail);
  EXPECT_EQ(d.PriceCategoryName(2), "Продажная");

  seam.answers = {mrYes};
  EXPECT_TRUE(d.PriceCategoryDelete(3));
  // Once the row is gone, the name lookup falls back to "Данные отсутствуют", and the PC3 column
  // leaves the goods query.
  EXPECT_EQ(d.PriceCategoryName(3), "Данные отсутствуют");
  EXPECT_EQ(d.ibqrGoods.fieldIndex("PC3"), -1);
}

TEST_F(PriceCategoriesTest, NoCategoryToEdit) {
  // A freshly connected module built from the stored settings has no current category, so editing
  // has nothing to act on.
  writeSettingsIni();
  storeOfficeSettings();
  TDataDM& d = makeDm();
  ASSERT_TRUE(d.Connect());
  EXPECT_FALSE(d.PriceCategoryEdit());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Редактирование информации о категории цен");
  EXPECT_EQ(seam.messages[0].text, "Категория цен не выбрана!");
}

TEST_F(PriceCategoriesTest, PricesAreReadAndWrittenExactly) {
  TDataDM& d = office();
  EXPECT_EQ(d.PriceGet(1001, 2), Decimal::fromUnits(9999, 2));
  EXPECT_EQ(d.PriceGet(1001, 3), Decimal());  // no row: 0
  EXPECT_TRUE(d.PriceSet(1001, 3, Decimal::fromUnits(12345, 2)));
  EXPECT_EQ(d.PriceGet(1001, 3), Decimal::fromUnits(12345, 2));
  EXPECT_TRUE(d.PriceSet(1001, 3, Decimal::fromUnits(1, 2)));
  EXPECT_EQ(d.PriceGet(1001, 3), Decimal::fromUnits(1, 2));
  EXPECT_TRUE(d.PriceCategoryExists(3));
  EXPECT_FALSE(d.PriceCategoryExists(9));
  // inside an operation a failed write is the operation's failure
  EditTransaction tr(d);
  EXPECT_THROW(d.PriceSet(9999, 3, Decimal(), true), std::exception);
  // The throw leaves the transaction active, so ending it is left to the operation that opened it.
  EXPECT_TRUE(d.ibtrForEdit.isActive());
}

}  // namespace
