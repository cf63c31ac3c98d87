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

// Every record the demo writes carries its creation and edit stamps, as the procedures write them:
// a receipt's audit line names the day, the time and the operator.
TEST_F(DemoOfficeTest, EveryRecordCarriesItsCreationAndEditStamps) {
  fillDemoOffice(db.params());
  for (const char* unstamped :
       {"select count(*) from ORDERS where ORDER_CR_DATE is null or ORDER_CR_TIME is null or ORDER_CR_OC is null "
        "or ORDER_ED_DATE is null or ORDER_ED_TIME is null or ORDER_OC is null",
        "select count(*) from FINANCES where FIN_CR_DATE is null or FIN_CR_TIME is null or FIN_CR_OC is null "
        "or FIN_ED_DATE is null or FIN_ED_TIME is null or FIN_OC is null",
        "select count(*) from BONUSES where BNS_CR_DATE is null or BNS_CR_TIME is null or BNS_CR_OC is null "
        "or BNS_LE_DATE is null or BNS_LE_TIME is null or BNS_OC is null",
        "select count(*) from STORES where STORE_REG_DATE is null or STORE_OC is null",
        "select count(*) from DISTRIBUTORS where DISTR_REG_DATE is null"})
    EXPECT_EQ(scalar(unstamped), 0) << unstamped;
  EXPECT_GT(scalar("select count(*) from FINANCES"), 0);
  EXPECT_GT(scalar("select count(*) from BONUSES"), 0);
  // a payment is stamped on its own day
  EXPECT_EQ(scalar("select count(*) from FINANCES where FIN_CR_DATE <> FIN_DATE"), 0);
}

}  // namespace
