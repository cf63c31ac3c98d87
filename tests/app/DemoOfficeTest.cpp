// The demo office: a database filled for exploring, opened by the program's own lists.
#include <gtest/gtest.h>

#include "app/DemoOffice.h"
#include "support/OfficeFixture.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class DemoOfficeTest : public ::testing::Test, public OfficeFixture {};

TEST_F(DemoOfficeTest, EveryPageOfTheProgramHasRowsToShow) {
  fillDemoOffice(db.params());
  writeSettingsIni();
  Office& o = makeOffice();
  ASSERT_TRUE(o.core.connect()) << seam.texts().join(" | ").toStdString();
  EXPECT_TRUE(seam.messages.empty()) << "no first-run questions: the demo is configured";
  EXPECT_EQ(o.core.settings.mainStoreId, "0000001");

  // "Покупатели": the stores, the sponsor tree, the customers
  EXPECT_EQ(o.participants.storeNumberList().recordCount(), 3);
  EXPECT_EQ(o.participants.distrNumberList().recordCount(), 40);
  EXPECT_EQ(o.participants.custNumberList().recordCount(), 43);
  ASSERT_TRUE(o.participants.distrSelected("0000101"));
  EXPECT_EQ(o.participants.distrList().field("DISTR_IS").toString(), "0000100");

  // "Заказы": the leader's orders of this period or the last ones, with their lines
  const qint64 ordered = scalar(
      "select count(*) from ORDERS where ORDER_CUST_ID = '0000100'");
  EXPECT_GT(ordered, 0);
  o.core.curPage = page::kOrders;
  const int period = int(scalar("select max(ORDER_PERIOD) from ORDERS where ORDER_CUST_ID = '0000100'"));
  o.core.curPeriod = period;
  ASSERT_TRUE(o.participants.custSelected("0000100"));
  o.orders.ordersRefresh();
  EXPECT_GT(o.orders.orderList().recordCount(), 0);
  EXPECT_GT(o.orders.itemList().recordCount(), 0);

  // the stock came in through the orders: every article is held by the office's store
  EXPECT_EQ(scalar("select count(*) from RESERVES where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' and RES_QTY > 0"),
            11);

  // "Финансы", "Бонусы", "Прайс-лист"
  o.core.curPage = page::kFinances;
  ASSERT_TRUE(o.participants.storeSelected("0000002"));
  o.money.finRefresh();
  EXPECT_EQ(o.money.financeList().recordCount(), 3);
  o.core.curPeriod = periods::codeOf(QDate::currentDate().addMonths(-1));
  o.bonuses.bonusRefresh();
  EXPECT_EQ(o.bonuses.bonusList().recordCount(), 6);
  EXPECT_EQ(o.catalogue.priceCategoryList().recordCount(), 2);
  EXPECT_EQ(o.catalogue.serieList().recordCount(), 3);
  EXPECT_EQ(o.catalogue.goodList().recordCount(), 11);
}

}  // namespace
