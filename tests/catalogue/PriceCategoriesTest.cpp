// Price categories and prices against a real database.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The fixture combines gtest with OfficeFixture, which supplies `seam`, `catalogueDialogs` and the
// makeOffice, writeSettingsIni and storeOfficeSettings helpers used below.
class PriceCategoriesTest : public ::testing::Test, public OfficeFixture {
 protected:
  Office& connectedSample() { return sampleOffice(); }
};

TEST_F(PriceCategoriesTest, NewCategoryBringsItsPriceColumn) {
  Office& d = connectedSample();
  int changes = 0;
  // Counts the catalogue's change signal; only one emission or more is required.
  QObject::connect(&d.catalogue, &Catalogue::priceCategoriesChanged, [&] { ++changes; });
  // Each queued lambda stands in for one run of the category dialog and sets the values the user
  // would enter.
  catalogueDialogs.pcDialogs.push_back([](PriceCategoryValues& v) {
    v.id = 5;
    v.name = "Оптовая";
    v.type = 1;
  });
  EXPECT_EQ(d.catalogue.priceCategoryNew(), 5);
  // The dialog opens proposing currency 643; the scripted values only replace id, name and type.
  EXPECT_EQ(catalogueDialogs.pcsShown.at(0).currency, 643);
  EXPECT_EQ(catalogueDialogs.editorCalls.at(0).caption, "Добавление новой категории цен");
  EXPECT_EQ(d.catalogue.priceCategoryList().field("PC_ID").toInt(), 5);
  EXPECT_EQ(d.catalogue.priceCategoryName(5), "Оптовая");
  // Creating category 5 adds a PC5 column to the goods list.
  EXPECT_NE(d.catalogue.goodList().fieldIndex("PC5"), -1);
  EXPECT_GE(changes, 1);

  // the same number again: the server refuses, nothing changes
  catalogueDialogs.pcDialogs.push_back([](PriceCategoryValues& v) {
    v.id = 5;
    v.name = "Ещё одна";
  });
  d.catalogue.priceCategoryNew();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Добавление новой категории цен");
  EXPECT_EQ(seam.messages[0].text, "Произошла ошибка, новая категория цен не создана!" + kStandardTail);
  EXPECT_EQ(d.catalogue.priceCategoryName(5), "Оптовая");
}

TEST_F(PriceCategoriesTest, EditKeepsTheNumberAndSavesTheRest) {
  Office& d = connectedSample();
  // Category 3 becomes current here, which the argument-less priceCategoryEdit below relies on.
  ASSERT_TRUE(d.catalogue.priceCategoryLocate(3));
  catalogueDialogs.pcDialogs.push_back([](PriceCategoryValues& v) {
    v.name = "Розница";
    v.type = 2;
  });
  EXPECT_TRUE(d.catalogue.priceCategoryEdit());
  EXPECT_EQ(catalogueDialogs.pcsShown.at(0).name, "Розничная");
  // Mode 1 is the edit mode, the value the dialog tests pass when editing.
  EXPECT_EQ(catalogueDialogs.editorCalls.at(0).mode, 1);
  EXPECT_EQ(d.catalogue.priceCategoryName(3), "Розница");
  EXPECT_EQ(d.catalogue.priceCategoryList().field("PC_TYPE").toInt(), 2);
  EXPECT_FALSE(d.catalogue.priceCategoryEdit(42));  // not in the list: nothing, no message
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(PriceCategoriesTest, DeleteIsRefusedWhileStoresOrOrdersUseTheCategory) {
  Office& d = connectedSample();
  // Yes is queued for the confirmation, so the second message is the database's refusal.
  seam.answers = {mrYes};
  EXPECT_FALSE(d.catalogue.priceCategoryDelete(2));
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, "Удаление категории цен");
  EXPECT_EQ(seam.messages[0].text, "Удалить категорию цен \"(2) Продажная\"?");
  // The refusal names what still uses the category: 3 stores and 3 orders, after a carriage
  // return.
  EXPECT_EQ(seam.messages[1].text,
            "Произошла ошибка, категория цен не была удалена!\rКатегория цен ещё используется: склады (3), заказы (3).");
  EXPECT_EQ(d.catalogue.priceCategoryName(2), "Продажная");

  seam.answers = {mrYes};
  EXPECT_TRUE(d.catalogue.priceCategoryDelete(3));
  // The deleted id's name lookup falls back to "Данные отсутствуют", and the goods list loses its
  // PC3 column.
  EXPECT_EQ(d.catalogue.priceCategoryName(3), "Данные отсутствуют");
  EXPECT_EQ(d.catalogue.goodList().fieldIndex("PC3"), -1);
}

TEST_F(PriceCategoriesTest, NoCategoryToEdit) {
  writeSettingsIni();
  storeOfficeSettings();
  Office& d = makeOffice();
  // A freshly connected office built from the stored settings has no current category, so editing
  // has nothing to act on.
  ASSERT_TRUE(d.core.connect());
  EXPECT_FALSE(d.catalogue.priceCategoryEdit());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Редактирование информации о категории цен");
  EXPECT_EQ(seam.messages[0].text, "Категория цен не выбрана!");
}

TEST_F(PriceCategoriesTest, PricesAreReadAndWrittenExactly) {
  Office& d = connectedSample();
  EXPECT_EQ(d.catalogue.priceGet(1001, 2), Decimal::fromUnits(9999, 2));
  // A product with no price row for the category reads as a zero Decimal, not as an error.
  EXPECT_EQ(d.catalogue.priceGet(1001, 3), Decimal());  // no row: 0
  EXPECT_TRUE(d.catalogue.priceSet(1001, 3, Decimal::fromUnits(12345, 2)));
  EXPECT_EQ(d.catalogue.priceGet(1001, 3), Decimal::fromUnits(12345, 2));
  EXPECT_TRUE(d.catalogue.priceSet(1001, 3, Decimal::fromUnits(1, 2)));
  EXPECT_EQ(d.catalogue.priceGet(1001, 3), Decimal::fromUnits(1, 2));
  EXPECT_TRUE(d.catalogue.priceCategoryExists(3));
  EXPECT_FALSE(d.catalogue.priceCategoryExists(9));
  // inside an operation a failed write is the operation's failure
  EditTransaction tr(d.core);
  EXPECT_THROW(d.catalogue.priceSet(9999, 3, Decimal(), true), std::exception);
  // After the throw the edit transaction is still active, left for the enclosing operation to end.
  EXPECT_TRUE(d.core.editTransaction().isActive());
}

}  // namespace
