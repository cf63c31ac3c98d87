// The check of the stock balances against the order history: what it reports, how the user and the
// command line see it, and that every order procedure that moves stock keeps the two equal.
#include <gtest/gtest.h>

#include <ostream>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

namespace tvx {
void PrintTo(const StockDifference& d, std::ostream* os) { *os << Catalogue::stockDifferenceText(d).toStdString(); }
}  // namespace tvx

using namespace tvx;
using namespace tvx::test;

namespace {

class StockCheckTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override { office = &sampleOffice(); }
  Office* office = nullptr;
};

TEST_F(StockCheckTest, ReportsEveryBalanceThatDiffersFromTheOrders) {
  // the sample's orders took 6 × 1001 and 3 × 1002 from the main store, which has no balance rows
  EXPECT_EQ(office->catalogue.checkStock(),
            (std::vector<StockDifference>{{"0000001", 1001, 0, -6}, {"0000001", 1002, 0, -3}}));

  execSql(db.path(), {"execute procedure SP_RECALC_RESERVES"});
  EXPECT_EQ(office->catalogue.checkStock(), std::vector<StockDifference>());
  seam.messages.clear();
  EXPECT_EQ(office->catalogue.checkStockShow(), 0);
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Проверка остатков продукции");
  EXPECT_EQ(seam.messages[0].text, "Остатки сходятся с историей заказов.");
  EXPECT_TRUE(seam.logs.empty());

  // a balance changed by hand, a null one, a row no order explains; a past period is not compared
  execSql(db.path(), {"update RESERVES set RES_QTY = 5 where RES_STORE_ID = '0000001' and RES_ARTICLE = 1001",
                      "update RESERVES set RES_QTY = null where RES_STORE_ID = '0000001' and RES_ARTICLE = 1002",
                      "insert into RESERVES values (0, '0000002', 2001, 7)",
                      "insert into RESERVES values (0, '0000009', 2001, 0)",
                      "insert into RESERVES values (5, '0000001', 1001, 100)"});
  seam.messages.clear();
  EXPECT_EQ(office->catalogue.checkStockShow(), 3);
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(seam.logs.size(), 1u);
  EXPECT_EQ(seam.logs[0], (QStringList{"Остатки не сходятся с историей заказов (3):",
                                       "Склад 0000001, артикул 1001: остаток 5, по заказам -6",
                                       "Склад 0000001, артикул 1002: остаток 0, по заказам -3",
                                       "Склад 0000002, артикул 2001: остаток 7, по заказам 0"}));
}

TEST_F(StockCheckTest, ReadsWhileAnotherWorkstationHoldsTheBalances) {
  execSql(db.path(), {"execute procedure SP_RECALC_RESERVES"});
  fb::Attachment other;
  other.attach(db.params());
  fb::Transaction busy(other);
  busy.start();
  fb::Statement(busy, "update RESERVES set RES_QTY = RES_QTY - 1 where RES_PERIOD_ID = 0").execute();
  // the other workstation's change is not committed: the check neither waits nor sees it
  EXPECT_EQ(office->catalogue.checkStock(), std::vector<StockDifference>());
  busy.rollback();
}

TEST_F(StockCheckTest, AFailedCheckSaysSo) {
  office->core.disconnect();
  EXPECT_THROW(office->catalogue.checkStock(), fb::Error);
  seam.messages.clear();
  EXPECT_EQ(office->catalogue.checkStockShow(), -1);
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, "Произошла ошибка! Остатки не проверены.");
}

// One unit of work on the orders, as the program's procedures do it; the newest order is :LAST.
struct OrderStep {
  const char* what;
  const char* block;  // the body of an EXECUTE BLOCK with the variable LAST
};

TEST_F(StockCheckTest, OrderProceduresKeepTheBalancesEqualToTheHistory) {
  execSql(db.path(), {"execute procedure SP_RECALC_RESERVES"});
  const OrderStep steps[] = {
      {"a store's order", "execute procedure SP_INSERT_ORDER('0000002', '0000001', current_date, 1, null, 0, 0, 1, 0, 0, "
                          "'', current_date, current_time, 'T') returning_values :LAST; "
                          "execute procedure SP_INSERT_TEMP_ITEMS(:LAST, 1001, 5, 0, null, null); "
                          "execute procedure SP_INSERT_TEMP_ITEMS(:LAST, 2001, 2, 0, null, null); "
                          "execute procedure SP_SAVE_ORDER(:LAST, 1, current_date, current_time, 'T');"},
      {"its lines re-saved: more, fewer, gone, new",
       "execute procedure SP_PREPARE_ITEMS(:LAST); "
       "update TEMP_ITEMS set ITEM_QTY = 9 where ITEM_ORDER_ID = :LAST and ITEM_ARTICLE = 1001; "
       "delete from TEMP_ITEMS where ITEM_ORDER_ID = :LAST and ITEM_ARTICLE = 2001; "
       "execute procedure SP_INSERT_TEMP_ITEMS(:LAST, 1002, 3, 0, null, null); "
       "execute procedure SP_SAVE_ORDER(:LAST, 1, current_date, current_time, 'T');"},
      {"its buyer becomes a distributor", "execute procedure SP_EDIT_ORDER(:LAST, '0000100', '0000001', current_date, 1, "
                                          "1, 0, 0, 1, 0, '', 0, current_date, current_time, 'T', 1);"},
      {"its sender becomes the second store, as a return",
       "execute procedure SP_EDIT_ORDER(:LAST, '0000100', '0000002', current_date, 1, 2, 0, 0, 1, 1, '', 0, "
       "current_date, current_time, 'T', 1);"},
      {"a supplier's delivery to a store",
       "execute procedure SP_INSERT_ORDER('0000001', '0000009', current_date, 1, null, 0, 0, 1, 0, 0, '', current_date, "
       "current_time, 'T') returning_values :LAST; "
       "execute procedure SP_INSERT_TEMP_ITEMS(:LAST, 1001, 20, 0, null, null); "
       "execute procedure SP_INSERT_TEMP_ITEMS(:LAST, 1002, 10, 0, null, null); "
       "execute procedure SP_SAVE_ORDER(:LAST, 1, current_date, current_time, 'T');"},
      {"the delivery deleted", "execute procedure SP_DELETE_ORDER(:LAST, -1);"},
      {"a sample order re-saved empty", "execute procedure SP_SAVE_ORDER(1, 1, current_date, current_time, 'T');"},
      {"a sample order deleted", "execute procedure SP_DELETE_ORDER(2, -1);"},
  };
  qint64 moved = 0;
  for (const OrderStep& step : steps) {
    SCOPED_TRACE(step.what);
    {
      // run as it stands: the block's variables are no parameters
      fb::Attachment att;
      att.attach(db.params());
      fb::Transaction tr(att);
      tr.start();
      att.executeImmediate(tr, QStringLiteral("execute block as declare LAST integer; begin "
                                              "select max(ORDER_ID) from ORDERS into :LAST; %1 end")
                                   .arg(QLatin1String(step.block)));
      tr.commit();
    }
    EXPECT_EQ(office->catalogue.checkStock(), std::vector<StockDifference>());
    moved += scalar("select count(*) from RESERVES where RES_PERIOD_ID = 0 and RES_QTY <> 0");
  }
  EXPECT_GT(moved, 0);  // the steps did move stock
}

}  // namespace
