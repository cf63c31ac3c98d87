// Series and goods against a real database: prices written with the product in one transaction,
// supply and sale prices kept on edit, and the server's refusals.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class GoodsTest : public ::testing::Test, public OfficeFixture {
 protected:
  // Each test gets the connected sample office, with its goods 1001 and 2001 and series 1.
  Office& connectedSample() { return sampleOffice(); }
};

TEST_F(GoodsTest, NewProductWithItsPricesPerCategory) {
  Office& d = connectedSample();
  // prices[0] is category 1 and prices[2] is category 3. Category 2 is left at zero, which reads
  // back as Decimal() in PC2.
  catalogueDialogs.goodDialogs.push_back([](GoodValues& v) {
    v.article = 3001;
    v.name = "Бальзам";
    v.score = Decimal::fromUnits(750, 2);
    v.prices[0].price = Decimal::fromUnits(5750, 2);
    v.prices[2].price = Decimal::fromUnits(9999, 2);
  });
  // goodNew returns the article of the product it created.
  EXPECT_EQ(d.catalogue.goodNew(), 3001);
  // goodsShown keeps the values each dialog was opened with, before the scripted changes.
  const GoodValues& shown = catalogueDialogs.goodsShown.at(0);
  ASSERT_EQ(shown.prices.size(), 3);  // one field per category, in number order
  EXPECT_EQ(shown.prices[1].category, 2);
  EXPECT_EQ(shown.prices[1].name, "Продажная");
  EXPECT_EQ(shown.serieId, 1);
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  // The goods list is left on the new product, with its prices in columns PC<category id>.
  EXPECT_EQ(d.catalogue.goodList().field("GOOD_ARTICLE").toInt(), 3001);
  EXPECT_EQ(d.catalogue.goodList().field("PC1").toDecimal(), Decimal::fromUnits(5750, 2));
  EXPECT_EQ(d.catalogue.goodList().field("PC2").toDecimal(), Decimal());
  EXPECT_EQ(d.catalogue.goodList().field("PC3").toDecimal(), Decimal::fromUnits(9999, 2));
}

TEST_F(GoodsTest, ThePriceFieldsFollowCategoriesChangedAtAnotherWorkstation) {
  Office& d = connectedSample();
  // Since this workstation read its lists, another one adds a category and removes one.
  execSql(db.path(), {"insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (4, 'Оптовая', 643, 1)",
                      "delete from PRICES where PR_CATEGORY = 3", "delete from PRICES_CATEGORIES where PC_ID = 3"});
  catalogueDialogs.goodDialogs.push_back([](GoodValues& v) {
    v.article = 3003;
    v.name = "Лосьон";
    // The last price field is the new category 4, since category 3 was removed.
    v.prices.last().price = Decimal::fromUnits(4200, 2);
  });
  EXPECT_EQ(d.catalogue.goodNew(), 3003);
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  const GoodValues& shown = catalogueDialogs.goodsShown.at(0);
  ASSERT_EQ(shown.prices.size(), 3);
  EXPECT_EQ(shown.prices[2].category, 4);
  EXPECT_EQ(shown.prices[2].name, "Оптовая");
  // PR_PRICE × 100 = 4200, i.e. 42.00 stored for category 4.
  EXPECT_EQ(scalar("select PR_PRICE * 100 from PRICES where PR_ARTICLE = 3003 and PR_CATEGORY = 4"), 4200);

  // Editing as well: the price of the new category is read and saved, the removed one is gone.
  execSql(db.path(), {"execute procedure SP_I_U_PRICE(1001, 4, 77.70)"});
  // 1001 now also has 77.70 in category 4, written straight into the database; the edit dialog
  // must read it.
  ASSERT_TRUE(d.catalogue.goodList().locate("GOOD_ARTICLE", 1001));
  catalogueDialogs.goodDialogs.push_back([](GoodValues& v) { v.name = "Крем для рук (опт)"; });
  // This call names the product by article; the edit test below calls goodEdit() on the list's
  // current record.
  EXPECT_TRUE(d.catalogue.goodEdit(1001));
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  const GoodValues& edited = catalogueDialogs.goodsShown.at(1);
  ASSERT_EQ(edited.prices.size(), 3);
  EXPECT_EQ(edited.prices[2].category, 4);
  EXPECT_EQ(edited.prices[2].price, Decimal::fromUnits(7770, 2));
  EXPECT_EQ(scalarText("select GOOD_NAME from GOODS where GOOD_ARTICLE = 1001"), "Крем для рук (опт)");
}

TEST_F(GoodsTest, APriceThatCannotBeWrittenFailsTheWholeSave) {
  Office& d = connectedSample();
  const qint64 before = scalar("select count(*) from GOODS");
  catalogueDialogs.goodDialogs.push_back([](GoodValues& v) {
    v.article = 3002;
    v.name = "Без категории";
    // Category 99 does not exist, so writing its price fails.
    v.prices.append({99, "Нет такой", Decimal::fromUnits(100, 2)});
  });
  d.catalogue.goodNew();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Добавление новой продукции");
  // The refusal ends with kStandardTail.
  EXPECT_EQ(seam.messages[0].text, "Произошла ошибка, новая продукция не создана!" + kStandardTail);
  // The product is not kept either: goods and prices are saved together or not at all.
  EXPECT_EQ(scalar("select count(*) from GOODS"), before);
  EXPECT_EQ(scalar("select count(*) from PRICES where PR_ARTICLE = 3002"), 0);
  // No edit transaction is left open after the failure.
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(GoodsTest, EditReadsThePricesAndKeepsSupplyAndSalePrices) {
  Office& d = connectedSample();
  // Supply and sale prices are changed outside the dialog; the edit must not overwrite them.
  execSql(db.path(), {"update GOODS set GOOD_SUPLLY_PRICE = 70, GOOD_PRICE = 90 where GOOD_ARTICLE = 1001"});
  ASSERT_TRUE(d.catalogue.goodList().locate("GOOD_ARTICLE", 1001));
  catalogueDialogs.goodDialogs.push_back([](GoodValues& v) {
    v.name = "Крем для рук (новый)";
    v.prices[1].price = Decimal::fromUnits(10550, 2);
  });
  EXPECT_TRUE(d.catalogue.goodEdit());
  const GoodValues& shown = catalogueDialogs.goodsShown.at(0);
  // 1001's sample prices are 80.00 and 99.99 in categories 1 and 2; category 3 has none and shows
  // as 0.
  EXPECT_EQ(shown.prices[0].price, Decimal::fromUnits(8000, 2));
  EXPECT_EQ(shown.prices[1].price, Decimal::fromUnits(9999, 2));
  EXPECT_EQ(shown.prices[2].price, Decimal());
  EXPECT_EQ(d.catalogue.goodList().field("GOOD_NAME").toString(), "Крем для рук (новый)");
  EXPECT_EQ(d.catalogue.goodList().field("PC2").toDecimal(), Decimal::fromUnits(10550, 2));
  EXPECT_EQ(scalar("select GOOD_SUPLLY_PRICE from GOODS where GOOD_ARTICLE = 1001"), 70);
  EXPECT_EQ(scalar("select GOOD_PRICE from GOODS where GOOD_ARTICLE = 1001"), 90);
}

TEST_F(GoodsTest, DeletingWhatIsStillUsedIsRefused) {
  Office& d = connectedSample();
  // goods in orders
  ASSERT_TRUE(d.catalogue.goodList().locate("GOOD_ARTICLE", 1001));
  // Yes to the confirmation, so the refusal that follows comes from the delete itself.
  seam.answers = {mrYes};
  EXPECT_FALSE(d.catalogue.goodDelete());
  EXPECT_EQ(seam.messages.at(0).text, "Удалить продукцию \"(1001) Крем для рук\"?");
  EXPECT_EQ(seam.messages.at(1).text,
            "Произошла ошибка, продукция не была удалена!\rПродукция ещё используется: строки заказов (3).");
  // 1001 is used by 3 order rows; the refusal keeps its 2 prices as well.
  EXPECT_EQ(scalar("select count(*) from PRICES where PR_ARTICLE = 1001"), 2);  // prices kept too
  // a series with goods
  seam.answers = {mrYes};
  // Series 1 holds 2 goods, so it is refused the same way.
  EXPECT_FALSE(d.catalogue.serieDelete(1));
  EXPECT_EQ(seam.messages.back().text, "Произошла ошибка, серия не была удалена!\rСерия ещё используется: товары серии (2).");
  // a product nobody uses goes with its prices
  ASSERT_TRUE(d.catalogue.goodList().locate("GOOD_ARTICLE", 2001));
  seam.answers = {mrYes};
  EXPECT_TRUE(d.catalogue.goodDelete());
  EXPECT_EQ(scalar("select count(*) from PRICES where PR_ARTICLE = 2001"), 0);
  // The list is read again without 2001.
  EXPECT_EQ(d.catalogue.goodList().recordCount(), 2);
}

TEST_F(GoodsTest, SeriesNewEditAndTheirColours) {
  Office& d = connectedSample();
  catalogueDialogs.serieDialogs.push_back([](SerieValues& v) {
    v.id = 7;
    v.name = "Наборы";
    v.type = 1;
    v.fontColor = 16711680;  // blue text
  });
  EXPECT_EQ(d.catalogue.serieNew(), 7);
  // 16777215 is the background the dialog was shown with when the new series sets none.
  EXPECT_EQ(catalogueDialogs.seriesShown.at(0).backgroundColor, 16777215);
  EXPECT_EQ(d.catalogue.serieList().field("SERIE_ID").toInt(), 7);
  EXPECT_EQ(d.catalogue.serieList().field("SERIE_FONT_COLOR").toInt(), 16711680);
  // The edit opens with the font colour set at creation and keeps it.
  catalogueDialogs.serieDialogs.push_back([](SerieValues& v) { v.name = "Подарочные наборы"; });
  EXPECT_TRUE(d.catalogue.serieEdit());
  EXPECT_EQ(catalogueDialogs.seriesShown.at(1).fontColor, 16711680);
  EXPECT_EQ(d.catalogue.serieList().field("SERIE_NAME").toString(), "Подарочные наборы");
  // 7 was just created; series 8 and article 1 do not exist.
  EXPECT_TRUE(d.catalogue.serieExists(7));
  EXPECT_FALSE(d.catalogue.serieExists(8));
  EXPECT_TRUE(d.catalogue.goodExists(1001));
  EXPECT_FALSE(d.catalogue.goodExists(1));
}

}  // namespace
