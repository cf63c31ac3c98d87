// Orders from entry to saved lines against a real database: the stock of the sender after every
// change, sessions, and the failure paths.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Every test builds its office with orderingOffice. It then scripts what comes next by pushing
// answers onto seam.answers and dialog scripts onto the orderDialogs queues, always before the
// call that consumes them.
class OrdersTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The stock is seeded as the period-0 balance: the main store holds 10 of article 1001 and 5 of
  // article 1002, and the second store holds 1 of article 1001. Every stock figure the tests
  // expect is counted from these rows.
  Office& orderingOffice() {
    Office& d = sampleOffice("OPX");
    // stock of the main store (the current balance is period 0)
    execSql(db.path(), {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, 10)",
                        "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1002, 5)",
                        "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000002', 1001, 1)"});
    d.core.curPage = 20;
    // EXPECT is used rather than ASSERT because gtest's fatal assertions only compile in functions
    // returning void, and this helper returns a reference. Selecting the customer here is what
    // lets orderNew proceed past its customer check.
    EXPECT_TRUE(d.participants.custSelected(sample::kIvanova));
    return d;
  }
  // The store is quoted as text and the article is a bare number, matching the inserted rows. Only
  // the period-0 row counts.
  qint64 stock(const QString& store, int article) {
    return scalar(QString("select RES_QTY from RESERVES where RES_PERIOD_ID = 0 and RES_STORE_ID = '%1' and RES_ARTICLE = %2")
                      .arg(store)
                      .arg(article));
  }
  // Scripts the lines dialog to leave exactly these lines.
  void linesWillBe(QVector<ItemLine> lines) {
    // Each call queues one script, and each opening of the lines dialog uses the next one. The
    // lambda captures the lines by value, so they outlive this call.
    orderDialogs.itemsDialogs.push_back([lines](const ItemsContext&, QVector<ItemLine>& l) { l = lines; });
  }
};

TEST_F(OrdersTest, AnOrderFromEntryToSavedLines) {
  Office& d = orderingOffice();
  orderDialogs.orderDialogs.push_back([](OrderValues& v) { v.remark = "Первый заказ"; });
  // The third value of a line is its score and the fourth is its price. The sums checked below
  // bear this out: prices 3 × 99.99 + 2 × 50.00 = 399.97, and scores 3 × 10.50 + 2 × 5.00 = 41.50.
  linesWillBe({{1001, 3, Decimal::fromUnits(1050, 2), Decimal::fromUnits(9999, 2)},
               {1002, 2, Decimal::fromUnits(500, 2), Decimal::fromUnits(5000, 2)}});
  const int id = d.orders.orderNew();
  // On failure, the streamed message texts show why the order was not created.
  ASSERT_GT(id, 0) << seam.texts().join(" | ").toStdString();
  // the proposals: the sender's sale category for a distributor, the main store's own cash desk
  const OrderValues& shown = orderDialogs.ordersShown.at(0);
  EXPECT_EQ(shown.custId, sample::kIvanova);
  EXPECT_EQ(shown.senderId, sample::kMainStore);
  EXPECT_EQ(shown.pc, 2);
  EXPECT_EQ(shown.paydesk, 0);
  EXPECT_EQ(shown.period, d.core.curPeriod);
  EXPECT_EQ(shown.date, QDate::currentDate());
  // the lines dialog opened at once on the new order
  ASSERT_EQ(orderDialogs.itemsContexts.size(), 1u);
  EXPECT_EQ(orderDialogs.itemsCaptions.at(0), QString("Редактирование детализации заказа № %1").arg(id));
  EXPECT_EQ(orderDialogs.itemsContexts[0].customerLabel, "(0000100) Иванова Мария Петровна");
  EXPECT_TRUE(orderDialogs.itemsContexts[0].goods.size() >= 2);
  // The dialog sees 10 of article 1001, the balance before this order's lines are taken.
  EXPECT_EQ(orderDialogs.itemsContexts[0].balance(1001), 10);

  EXPECT_EQ(scalar(QString("select count(*) from ITEMS where ITEM_ORDER_ID = %1").arg(id)), 2);
  // The stock is taken when the lines are saved: 10 − 3 = 7 of article 1001 and 5 − 2 = 3 of
  // article 1002.
  EXPECT_EQ(stock(sample::kMainStore, 1001), 7);
  EXPECT_EQ(stock(sample::kMainStore, 1002), 3);
  EXPECT_EQ(d.orders.currentOrderId(), id);
  EXPECT_EQ(d.orders.orderList().field("ORDER_SUM_PRICES").toDecimal(), Decimal::fromUnits(39997, 2));
  EXPECT_EQ(d.orders.orderList().field("ORDER_SUM_SCORES").toDecimal(), Decimal::fromUnits(4150, 2));
  EXPECT_EQ(d.orders.itemList().recordCount(), 2);
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  // No edit transaction may be left open after a successful entry.
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(OrdersTest, StockFollowsResavesRemovedLinesOversellingAndDeletion) {
  Office& d = orderingOffice();
  orderDialogs.orderDialogs.push_back([](OrderValues&) {});
  linesWillBe({{1001, 3, Decimal(), Decimal::fromUnits(9999, 2)}});
  const int id = d.orders.orderNew();
  ASSERT_GT(id, 0);
  EXPECT_EQ(stock(sample::kMainStore, 1001), 7);

  // re-save with more of it and a new line
  linesWillBe({{1001, 5, Decimal(), Decimal::fromUnits(9999, 2)}, {1002, 1, Decimal(), Decimal::fromUnits(5000, 2)}});
  EXPECT_TRUE(d.orders.itemsEdit(id));
  // The stock is already 7 here, but the 3 this order holds are added back for its own dialog: 7 +
  // 3 = 10.
  EXPECT_EQ(orderDialogs.itemsContexts.back().balance(1001), 10);  // available for this order: what it holds counts
  // After the re-save: 10 − 5 = 5 of article 1001, and article 1002 gives 5 − 1 = 4.
  EXPECT_EQ(stock(sample::kMainStore, 1001), 5);
  EXPECT_EQ(stock(sample::kMainStore, 1002), 4);

  // a removed line gives its stock back; overselling is allowed and goes negative
  linesWillBe({{1002, 9, Decimal(), Decimal::fromUnits(5000, 2)}});
  EXPECT_TRUE(d.orders.itemsEdit(id));
  // Article 1001 has left the order, so all 10 are back. Article 1002 gives 5 − 9 = −4 and is not
  // refused.
  EXPECT_EQ(stock(sample::kMainStore, 1001), 10);
  EXPECT_EQ(stock(sample::kMainStore, 1002), -4);

  // cancelling the dialog changes nothing
  orderDialogs.itemsDialogs.push_back(std::nullopt);
  EXPECT_FALSE(d.orders.itemsEdit(id));
  EXPECT_EQ(stock(sample::kMainStore, 1002), -4);

  // deletion asks twice and gives everything back
  seam.answers = {mrYes, mrYes};
  EXPECT_TRUE(d.orders.orderDelete(id));
  EXPECT_EQ(seam.messages.at(0).text, "Удалить текущий заказ?");
  EXPECT_EQ(seam.messages.at(1).text, "Внимание! Откат изменений невозможен!\rУдалить текущий заказ?");
  // Deleting returns the 9 units: −4 + 9 = 5.
  EXPECT_EQ(stock(sample::kMainStore, 1002), 5);
  EXPECT_EQ(scalar(QString("select count(*) from ORDERS where ORDER_ID = %1").arg(id)), 0);
}

TEST_F(OrdersTest, ChangingTheSenderMovesTheStockOfTheLines) {
  Office& d = orderingOffice();
  orderDialogs.orderDialogs.push_back([](OrderValues&) {});
  linesWillBe({{1001, 2, Decimal(), Decimal::fromUnits(9999, 2)}});
  const int id = d.orders.orderNew();
  ASSERT_GT(id, 0);
  // 10 − 2 = 8 of article 1001 is held by the main store.
  EXPECT_EQ(stock(sample::kMainStore, 1001), 8);
  orderDialogs.orderDialogs.push_back([](OrderValues& v) { v.senderId = sample::kLeninStore; });
  EXPECT_TRUE(d.orders.orderEdit(id));
  // The 2 units go back to the main store (8 + 2 = 10) and are taken from the new sender instead:
  // 1 − 2 = −1.
  EXPECT_EQ(stock(sample::kMainStore, 1001), 10);
  EXPECT_EQ(stock(sample::kLeninStore, 1001), -1);
  EXPECT_EQ(d.core.curSupplier, sample::kLeninStore);
}

TEST_F(OrdersTest, ASentOrderIsLockedUntilItsSessionIsReset) {
  Office& d = orderingOffice();
  // Marking the period's orders as sent gives them a non-zero session. The refresh is then needed
  // so that orderList reads the new ORDER_SESSION_ID of the plain order.
  ASSERT_TRUE(d.orders.markOrdersSent(d.core.curPeriod));
  d.orders.ordersRefresh(sample::kOrderPlain);
  ASSERT_GT(d.orders.orderList().field("ORDER_SESSION_ID").toInt(), 0);

  EXPECT_FALSE(d.orders.orderEdit(sample::kOrderPlain));
  EXPECT_EQ(seam.messages.back().text, "Заказ нельзя редактировать, т.к. он имеет не нулевую сессию!");
  EXPECT_FALSE(d.orders.itemsEdit(sample::kOrderPlain));
  EXPECT_EQ(seam.messages.back().text, "Заказ нельзя редактировать, т.к. он имеет не нулевую сессию!");
  EXPECT_FALSE(d.orders.orderDelete(sample::kOrderPlain));
  EXPECT_EQ(seam.messages.back().caption, "Удаление заказа");
  EXPECT_EQ(seam.messages.back().text, "Заказ нельзя удалить, т.к. он имеет не нулевую сессию!");
  // An empty itemsContexts shows that no lines dialog opened on any of the refused paths.
  EXPECT_TRUE(orderDialogs.orderDialogs.empty() && orderDialogs.itemsContexts.empty());

  // Resetting the session asks two questions, and both must be answered Yes.
  seam.answers = {mrYes, mrYes};
  EXPECT_TRUE(d.orders.orderEditSession(sample::kOrderPlain));
  EXPECT_EQ(d.orders.orderList().field("ORDER_SESSION_ID").toInt(), 0);
  // A second reset is refused because the session is already zero.
  EXPECT_FALSE(d.orders.orderEditSession(sample::kOrderPlain));
  EXPECT_EQ(seam.messages.back().text, "Заказ уже имеет нулевую сессию!");

}

TEST_F(OrdersTest, CategoryChangeRepricesTheLines) {
  Office& d = orderingOffice();
  orderDialogs.orderDialogs.push_back([](OrderValues& v) { v.pc = 1; });
  EXPECT_TRUE(d.orders.orderEdit(sample::kOrderPlain));
  // Multiplying by 100 lets scalar compare the price as a whole number.
  EXPECT_EQ(scalar("select ITEM_PRICE * 100 from ITEMS where ITEM_ORDER_ID = 2 and ITEM_ARTICLE = 1001"), 8000);
  EXPECT_EQ(d.orders.orderList().field("ORDER_PC").toInt(), 1);
  EXPECT_EQ(d.orders.orderList().field("ORDER_SUM_PRICES").toDecimal(), Decimal::fromUnits(20000, 2));
}

TEST_F(OrdersTest, FailuresRollBackWithTheirMessages) {
  Office& d = orderingOffice();
  // a terminated buyer asks first; No stops
  execSql(db.path(), {"update CUSTOMERS set CUST_TYPE = 1002 where CUST_ID = '0000100'"});
  // The No answer stops orderNew at the question, before any order dialog is scripted or opened,
  // so it returns 0.
  seam.answers = {mrNo};
  EXPECT_EQ(d.orders.orderNew(), 0);
  EXPECT_EQ(seam.messages.back().text, "Покупатель терминирован!\rПродолжить не смотря на это?");
  // The type is set back so that the following cases get past the terminated-buyer question.
  execSql(db.path(), {"update CUSTOMERS set CUST_TYPE = 1001 where CUST_ID = '0000100'"});

  // an order for a sender that does not exist is refused by the server
  const qint64 before = scalar("select count(*) from ORDERS");
  orderDialogs.orderDialogs.push_back([](OrderValues& v) { v.senderId = "0000555"; });
  EXPECT_EQ(d.orders.orderNew(), 0);
  EXPECT_EQ(seam.messages.back().caption, "Добавление нового заказа");
  EXPECT_EQ(seam.messages.back().text, "Произошла ошибка, новый заказ не создан!" + kStandardTail);
  EXPECT_EQ(scalar("select count(*) from ORDERS"), before);
  // A refusal from the server must also close the edit transaction.
  EXPECT_FALSE(d.core.editTransaction().isActive());

  // lines naming an article that does not exist: nothing of the save stays
  linesWillBe({{1001, 1, Decimal(), Decimal::fromUnits(100, 2)}, {4242, 1, Decimal(), Decimal()}});
  EXPECT_FALSE(d.orders.itemsEdit(sample::kOrderPlain));
  EXPECT_TRUE(seam.messages.back().text.startsWith("Произошла ошибка, изменения не сохранены! Сообщите разработчику код ошибки: "));
  EXPECT_EQ(stock(sample::kMainStore, 1001), 10);
  // The plain order keeps its two original lines.
  EXPECT_EQ(scalar("select count(*) from ITEMS where ITEM_ORDER_ID = 2"), 2);

  // no customer at all
  execSql(db.path(), {"delete from ITEMS", "delete from ORDERS", "delete from PAYUPS", "delete from BONUSES",
                      "delete from FINANCES", "delete from RESERVES", "update CUSTOMERS set CUST_IS = '', CUST_STORE_ID = ''",
                      "update STORES set STORE_RESP_ID = ''", "delete from CUSTOMERS"});
  // The refresh lets the participants part see that no customer remains, so orderNew stops at its
  // first check.
  d.participants.custRefresh();
  EXPECT_EQ(d.orders.orderNew(), 0);
  EXPECT_EQ(seam.messages.back().text, "Покупатель не выбран!");
  // Called without an id, orderEdit works on the current order, and there is none.
  EXPECT_FALSE(d.orders.orderEdit());
  EXPECT_EQ(seam.messages.back().text, "Заказ не выбран!");
}

}  // namespace
