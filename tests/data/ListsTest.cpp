// The lists on a small office: the list data set itself, the columns computed on
// the server, and how the lists follow the current store, distributor, customer and order.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "data/ListModel.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Joins the gtest fixture with OfficeFixture, which supplies the test database (db), execSql,
// fillSampleOffice, writeSettingsIni and makeOffice used below.
class ListsTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The tests start from the fixture's sample office, except LargeListsAreFetchedAsNeeded, which
  // builds its own database before connecting.
  Office& connectedSample() { return sampleOffice(); }
};

TEST_F(ListsTest, DataSetMovesLocatesAndKeepsItsRowOnReopen) {
  Office& d = connectedSample();
  ListDataSet& ds = d.participants.custNumberList();
  // The sample holds five customer numbers; the position checks below depend on that count.
  ASSERT_EQ(ds.recordCount(), 5);
  ASSERT_TRUE(ds.first());
  EXPECT_TRUE(ds.bof());
  EXPECT_FALSE(ds.eof());
  EXPECT_FALSE(ds.prior());  // already at the beginning: position kept
  EXPECT_EQ(ds.current(), 0);
  ASSERT_TRUE(ds.last());
  // On the last row eof() is already true, so eof here means "on the last row", not "past the
  // end", and next() then fails.
  EXPECT_TRUE(ds.eof());
  EXPECT_FALSE(ds.next());
  EXPECT_EQ(ds.field("CUST_ID").toString(), sample::kPetrov);

  ASSERT_TRUE(ds.locate("CUST_ID", sample::kLeninStore));
  EXPECT_EQ(ds.current(), 1);
  EXPECT_FALSE(ds.locate("CUST_ID", "0000555"));  // not found: position kept
  EXPECT_EQ(ds.current(), 1);

  QSignalSpy reopened(&ds, &ListDataSet::reopened);
  // refresh() reopens the query, emits reopened once and returns to the row that was current by
  // its key, so the store found above is still current.
  ds.refresh();
  EXPECT_EQ(reopened.count(), 1);
  EXPECT_EQ(ds.field("CUST_ID").toString(), sample::kLeninStore);
}

TEST_F(ListsTest, LargeListsAreFetchedAsNeeded) {
  // The 650 extra customers are written before makeOffice and connect, so the list's first open
  // already sees all 5 + 650 = 655 rows.
  fillSampleOffice(db.path());
  QStringList inserts;
  for (int i = 0; i < 650; ++i)
    inserts << QString("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('%1', '', '', 1000)")
                   .arg(5000000 + i);
  execSql(db.path(), inserts);
  writeSettingsIni();
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect());
  ListDataSet& ds = d.participants.custNumberList();
  // Fewer than 655 fetched after opening shows the list reads its rows in parts.
  EXPECT_LT(ds.fetchedCount(), 655);
  EXPECT_FALSE(ds.allFetched());
  // a model over the list announces the rows it fetches later
  ListModel model(ds, {{"CUST_ID", "Номер"}}, d.displayContext());
  const int before = model.rowCount();
  // canFetchMore and fetchMore are the Qt hooks a view calls; each fetch must announce its new
  // rows with a single rowsInserted signal.
  ASSERT_TRUE(model.canFetchMore({}));
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  model.fetchMore({});
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_GT(model.rowCount(), before);
  // a number far down is read by its key, the rows before it when they are needed
  ASSERT_TRUE(ds.locate("CUST_ID", "5000649"));
  EXPECT_TRUE(ds.eof());
  EXPECT_LT(model.rowCount(), 655);
  // recordCount() fetches the remaining rows, and after that the model reports all 655.
  EXPECT_EQ(ds.recordCount(), 655);
  EXPECT_EQ(model.rowCount(), 655);
  EXPECT_EQ(ds.field("CUST_ID").toString(), "5000649");
}

TEST_F(ListsTest, ComputedColumnsComeWithTheRows) {
  Office& d = connectedSample();
  // customer names, with the look-up's text for a number without details
  execSql(db.path(), {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000500', '', '', 1000)"});
  // custRefresh makes the list read the customer just inserted behind its back.
  d.participants.custRefresh();
  ASSERT_TRUE(d.participants.custLocate(sample::kIvanova));
  EXPECT_EQ(d.participants.custNumberList().field("CUST_NAME").toString(), "Иванова Мария Петровна");
  ASSERT_TRUE(d.participants.custLocate("0000500"));
  EXPECT_EQ(d.participants.custNumberList().field("CUST_NAME").toString(), "Данные отсутствуют");

  // orders of Ivanova in the current period, the newest current
  d.core.curPage = 20;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  ListDataSet& o = d.orders.orderList();
  ASSERT_EQ(o.recordCount(), 2);
  EXPECT_EQ(o.field("ORDER_ID").toInt(), sample::kOrderPlain);
  EXPECT_EQ(o.field("ORDER_SENDER_NAME").toString(), "Главный склад");
  EXPECT_EQ(o.field("ORDER_CUST_NAME").toString(), "Иванова Мария Петровна");
  EXPECT_EQ(o.field("ORDER_PERIOD_NAME").toString(), periods::longName(d.core.curPeriod));
  // The plain order's items: 99.99 x 2 + 50.00 x 1 = 249.98.
  EXPECT_EQ(o.field("ORDER_CALC_PRICES").toDecimal(), Decimal::fromUnits(24998, 2));
  // coefficient 1.15: 99.99 x 1.15 = 114.9885 -> 115, 50.00 x 1.15 = 57.50 -> 58 (an exact half)
  ASSERT_TRUE(o.locate("ORDER_ID", sample::kOrderK115));
  // 115 x 2 + 58 x 1 = 288.00, summed from the rounded prices and not from the unrounded ones.
  EXPECT_EQ(o.field("ORDER_CALC_PRICES").toDecimal(), Decimal::fromUnits(28800, 2));
  // itemList follows the current order, here the one just located.
  ListDataSet& items = d.orders.itemList();
  ASSERT_EQ(items.recordCount(), 2);
  EXPECT_DOUBLE_EQ(items.value(0, "ITEM_PRICE").toDouble(), 115.0);
  // ITEM_PRICE_SUM is the rounded price times the quantity: 115 x 2 = 230.
  EXPECT_DOUBLE_EQ(items.value(0, "ITEM_PRICE_SUM").toDouble(), 230.0);
  EXPECT_DOUBLE_EQ(items.value(1, "ITEM_PRICE").toDouble(), 58.0);
  EXPECT_DOUBLE_EQ(items.value(0, "ITEM_SCORE_SUM").toDouble(), 21.0);
  EXPECT_EQ(items.value(0, "GOOD_NAME").toString(), "Крем для рук");

  // the order without correction: prices to the kopeck
  ASSERT_TRUE(o.locate("ORDER_ID", sample::kOrderPlain));
  // Locating the other order reloads the item list, so row 0 now holds the uncorrected price.
  EXPECT_DOUBLE_EQ(d.orders.itemList().value(0, "ITEM_PRICE").toDouble(), 99.99);
}

TEST_F(ListsTest, OrderSumForEveryCorrectionType) {
  Office& d = connectedSample();
  d.core.curPage = 20;
  // Rewrites the correction of order 2 directly in the database, refreshes the list keeping order
  // 2 current, and returns its computed sum.
  auto sumAfter = [&](int type, const char* amount) {
    execSql(db.path(), {QString("update ORDERS set ORDER_TYPE_CP = %1, ORDER_AMOUNT_CP = %2 where ORDER_ID = 2").arg(type).arg(amount)});
    d.orders.ordersRefresh(2);
    return d.orders.orderList().field("ORDER_CALC_PRICES").toDecimal();
  };
  // Selects the customer after the page is set, so the order list holds that customer's orders.
  d.participants.custSelected(sample::kIvanova);
  EXPECT_EQ(sumAfter(0, "0"), Decimal::fromUnits(24998, 2));
  // Type 2 subtracts the amount: 249.98 − 20.50 = 229.48.
  EXPECT_EQ(sumAfter(2, "20.50"), Decimal::fromUnits(22948, 2));
  // Type 3 adds the amount: 249.98 + 20.50 = 270.48.
  EXPECT_EQ(sumAfter(3, "20.50"), Decimal::fromUnits(27048, 2));
  EXPECT_EQ(sumAfter(1, "0.5"), Decimal::fromUnits(24998, 2));   // k below 1 counts as 1
  EXPECT_EQ(sumAfter(1, "1.5"), Decimal::fromUnits(37500, 2));   // 150 x 2 + 75 x 1
  EXPECT_EQ(sumAfter(5, "3"), Decimal::fromUnits(24998, 2));     // unknown type: the plain sum
}

TEST_F(ListsTest, StoreDetailsFollowTheStoreListInBothModes) {
  Office& d = connectedSample();
  // In one-store mode the store list holds only the current store, but storeNext still moves to
  // the next store and returns its id.
  EXPECT_TRUE(d.participants.oneStoreMode());
  EXPECT_EQ(d.participants.currentStoreId(), sample::kMainStore);
  EXPECT_EQ(d.participants.storeList().recordCount(), 1);
  EXPECT_EQ(d.participants.storeNext(), sample::kLeninStore);
  EXPECT_EQ(d.participants.storeList().field("STORE_NAME").toString(), "Склад на Ленина");
  EXPECT_EQ(d.participants.storeList().field("STORE_TYPE").toInt(), 3);

  d.participants.setOneStoreMode(false);  // the grid shows all stores; the current one stays current
  EXPECT_EQ(d.participants.storeList().recordCount(), 3);
  EXPECT_EQ(d.participants.storeList().field("STORE_ID").toString(), sample::kLeninStore);
  // storeLast returns the id it moved to, the supplier.
  EXPECT_EQ(d.participants.storeLast(), sample::kSupplier);
  EXPECT_EQ(d.participants.storeList().field("STORE_ID").toString(), sample::kSupplier);
  // moving in the grid moves the number list
  d.participants.storeList().setCurrent(0);
  EXPECT_EQ(d.participants.currentStoreId(), sample::kMainStore);
  EXPECT_EQ(d.participants.storePrior(), "");  // at the first store: nothing moves
  // Back in one-store mode the list shrinks to the store that was current in the grid.
  d.participants.setOneStoreMode(true);
  EXPECT_EQ(d.participants.storeList().recordCount(), 1);
  EXPECT_EQ(d.participants.storeList().field("STORE_ID").toString(), sample::kMainStore);
}

TEST_F(ListsTest, PagesFollowTheCurrentCustomerAndStore) {
  Office& d = connectedSample();
  // finances follow the store on the finances page only
  d.core.curPage = 30;
  ASSERT_TRUE(d.participants.storeSelected(sample::kLeninStore));
  EXPECT_EQ(d.money.financeList().recordCount(), 2);
  EXPECT_EQ(d.money.financeList().field("FIN_ID").toInt(), 2);  // the last record
  EXPECT_EQ(d.money.financeList().field("FIN_GRANTEE_NAME").toString(), "Главный склад");
  d.core.curPage = 10;
  ASSERT_TRUE(d.participants.storeSelected(sample::kMainStore));
  EXPECT_EQ(d.money.financeList().recordCount(), 2);  // not followed from another page

  // payups on their page
  d.core.curPage = 40;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  EXPECT_EQ(d.money.payupList().recordCount(), 1);
  // custNext moves to the next customer, and the payup list follows it to one without payups.
  d.participants.custNext();
  EXPECT_EQ(d.money.payupList().recordCount(), 0);

  // bonuses: the whole period at first, then the current customer's
  d.core.curPage = 50;
  EXPECT_EQ(d.bonuses.bonusList().recordCount(), 2);
  EXPECT_EQ(d.bonuses.bonusList().field("BNS_STORE_NAME").toString(), "Главный склад");  // ordered by store: last row
  EXPECT_EQ(d.bonuses.bonusList().value(0, "BNS_STORE_NAME").toString(), "Данные отсутствуют");  // the no-store marker
  // With bonusShowAll off, bonusRefresh limits the list to the selected customer's bonuses.
  d.bonuses.bonusShowAll = false;
  d.participants.custSelected(sample::kPetrov);
  d.bonuses.bonusRefresh();
  ASSERT_EQ(d.bonuses.bonusList().recordCount(), 1);
  EXPECT_EQ(d.bonuses.bonusList().field("BNS_DISTR_ID").toString(), sample::kPetrov);
  d.participants.custSelected(sample::kMainStore);  // a store: its period's bonuses as paying store
  EXPECT_EQ(d.bonuses.bonusList().recordCount(), 1);
  EXPECT_EQ(d.bonuses.bonusList().field("BNS_DISTR_ID").toString(), sample::kIvanova);
}

TEST_F(ListsTest, DistributorDetailsFollowAndEmptyListsAreSafe) {
  Office& d = connectedSample();
  EXPECT_EQ(d.participants.currentDistrId(), sample::kIvanova);
  EXPECT_EQ(d.participants.distrList().field("DISTR_NAME").toString(), "Иванова Мария Петровна");
  // distrNext returns the id it moved to, or an empty string when it is already on the last
  // distributor, as the next call shows.
  EXPECT_EQ(d.participants.distrNext(), sample::kPetrov);
  EXPECT_EQ(d.participants.distrList().field("DISTR_IS").toString(), sample::kIvanova);
  EXPECT_EQ(d.participants.distrNext(), "");
  EXPECT_TRUE(d.participants.distrLocate(sample::kIvanova));
  EXPECT_FALSE(d.participants.distrLocate("0000555"));

  // With every bonus deleted, the reopened list has no current row: current() is −1 and bof and
  // eof are both true.
  execSql(db.path(), {"delete from BONUSES"});
  d.bonuses.bonusRefresh();
  EXPECT_EQ(d.bonuses.bonusList().current(), -1);
  EXPECT_TRUE(d.bonuses.bonusList().bof() && d.bonuses.bonusList().eof());
}

TEST_F(ListsTest, GoodsCarryAPriceColumnPerCategory) {
  Office& d = connectedSample();
  ASSERT_EQ(d.catalogue.priceCategories().size(), 3);
  EXPECT_EQ(d.catalogue.priceCategoryName(2), "Продажная");
  // An id with no category gives the no-data marker, while a null value gives an empty string.
  EXPECT_EQ(d.catalogue.priceCategoryName(7), "Данные отсутствуют");
  EXPECT_EQ(d.catalogue.priceCategoryName(fb::Value()), "");
  ListDataSet& g = d.catalogue.goodList();
  ASSERT_TRUE(g.locate("GOOD_ARTICLE", 1001));
  EXPECT_EQ(g.field("PC1").toDecimal(), Decimal::fromUnits(8000, 2));
  EXPECT_EQ(g.field("PC2").toDecimal(), Decimal::fromUnits(9999, 2));
  EXPECT_EQ(g.field("PC3").toDecimal(), Decimal());  // no price row: 0

  // a new category brings its column; removing it takes the column away
  execSql(db.path(), {"insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (4, 'Региональная', 643, 0)",
                      "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (1001, 4, 105.00)"});
  // priceCategoryRefresh rebuilds the goods list with one PC<n> column per category and keeps the
  // current article.
  d.catalogue.priceCategoryRefresh();
  EXPECT_EQ(g.field("GOOD_ARTICLE").toInt(), 1001);  // still on the same article
  EXPECT_EQ(g.field("PC4").toDecimal(), Decimal::fromUnits(10500, 2));
  execSql(db.path(), {"delete from PRICES_CATEGORIES where PC_ID = 4"});
  d.catalogue.priceCategoryRefresh();
  // After the category is deleted, its column is gone from the list (fieldIndex −1) while the
  // others stay.
  EXPECT_EQ(g.fieldIndex("PC4"), -1);
  EXPECT_NE(g.fieldIndex("PC3"), -1);
}

TEST_F(ListsTest, DisplayRules) {
  Office& d = connectedSample();
  DisplayContext ctx = d.displayContext();
  ColumnDef money{"X", "", 0, Display::Money};
  // Money shows exactly two decimals and keeps the sign of values under one unit.
  EXPECT_EQ(displayText(Decimal::fromUnits(-5, 2), money, ctx, QLocale::c()), "-0.05");
  // The locale gives the decimal comma, and no thousands separator is added.
  EXPECT_EQ(displayText(Decimal::fromUnits(150050, 2), money, ctx, QLocale(QLocale::Russian)), "1500,50");
  EXPECT_EQ(displayText(57.5, money, ctx, QLocale::c()), "57.50");
  EXPECT_EQ(displayText(fb::Value(), money, ctx), "");
  // Dates show as dd.MM.yyyy and times as hh:mm:ss, both zero-padded.
  EXPECT_EQ(displayText(QDate(2027, 3, 8), ColumnDef{"X", "", 0, Display::Date}, ctx), "08.03.2027");
  EXPECT_EQ(displayText(QTime(9, 5, 7), ColumnDef{"X", "", 0, Display::Time}, ctx), "09:05:07");
  // A code missing from its code list gives that list's undefined text, and a null gives an empty
  // string.
  EXPECT_EQ(displayText(5, ColumnDef{"X", "", 0, Display::Code, CodeList::TypesCP}, ctx), "Тип неопределен");
  EXPECT_EQ(displayText(fb::Value(), ColumnDef{"X", "", 0, Display::Code, CodeList::TypesCP}, ctx), "");
  EXPECT_EQ(displayText(2, ColumnDef{"X", "", 0, Display::Sex}, ctx), "Не указан");
  EXPECT_EQ(displayText(3, ColumnDef{"X", "", 0, Display::PriceCategory}, ctx), "Розничная");
  EXPECT_EQ(displayText(643, ColumnDef{"X", "", 0, Display::Currency}, ctx), "Российский рубль");
  // An unknown currency code gives an empty string, not the no-data marker.
  EXPECT_EQ(displayText(999, ColumnDef{"X", "", 0, Display::Currency}, ctx), "");
  // colorFromBgr reads the low byte as red, the middle byte as green and the high byte as blue:
  // 0x488500 gives red 0x00, green 0x85, blue 0x48.
  EXPECT_EQ(colorFromBgr(255), QColor(255, 0, 0));
  EXPECT_EQ(colorFromBgr(0x488500), QColor(0, 0x85, 0x48));
}

}  // namespace
