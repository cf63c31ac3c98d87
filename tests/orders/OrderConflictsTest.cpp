// Two workstations on one database: the lines dialog holds no transaction while it is open, an
// order changed elsewhere meanwhile is not overwritten silently, a lock held by the other
// workstation keeps the typed lines for a second save, and a new order whose first lines cannot
// be saved does not stay behind without them.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kEditItems = "Редактирование детализации заказа";
const QString kLinesConflict =
    "Строки заказа не сохранены!\rТе же остатки или тот же документ сейчас изменяются на другом рабочем месте."
    "\rВведенные строки остались в окне - сохраните их еще раз.";

// Another workstation: a connection of its own to the same database.
struct Workstation {
  explicit Workstation(const fb::ConnectParams& p) { att.attach(p); }
  ~Workstation() { tr.rollback(); }
  // Runs a statement in the workstation's transaction, started when needed and left open.
  void exec(const QString& sql) {
    if (!tr.isActive()) tr.start();
    fb::Statement st(tr, sql);
    st.execute();
  }
  void commit() { tr.commit(); }
  // Saves an order's lines (article, quantity; prices from the catalogue) and commits.
  void saveLines(int order, const QVector<QPair<int, int>>& lines) {
    tr.start();
    call("SP_CLEAR_TEMP_ITEMS", {{"IP_ORDER_ID", order}});
    for (const auto& [article, qty] : lines)
      call("SP_INSERT_TEMP_ITEMS", {{"IP_ITEM_ORDER_ID", order}, {"IP_ITEM_ARTICLE", article}, {"IP_ITEM_QTY", qty},
                                    {"IP_IS_SUPLLY", 0}});
    call("SP_SAVE_ORDER", {{"IP_ORDER_ID", order}, {"IP_SIGN", 1}, {"IP_CUR_DATE", QDate::currentDate()},
                           {"IP_CUR_TIME", QTime::currentTime()}, {"IP_OC", "OTHER"}});
    tr.commit();
  }
  void call(const QString& name, const QVector<QPair<QString, fb::Value>>& inputs) {
    sp.prepare(name);
    for (const auto& [n, v] : inputs) sp.set(n, v);
    sp.execute();
    sp.close();
  }
  fb::Attachment att;
  fb::Transaction tr{att};
  fb::ProcedureCaller sp{tr};
};

class OrderConflictsTest : public ::testing::Test, public OfficeFixture {
 protected:
  Office& orderingOffice() {
    Office& d = sampleOffice("OPX");
    execSql(db.path(), {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, 10)",
                        "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1002, 5)"});
    d.core.curPage = 20;
    EXPECT_TRUE(d.participants.custSelected(sample::kIvanova));
    return d;
  }
  qint64 stock(int article) {
    return scalar(QString("select RES_QTY from RESERVES where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' and "
                          "RES_ARTICLE = %1").arg(article));
  }
  QString savedLines(int order) {
    QStringList out;
    fb::Attachment att;
    att.attach(db.params());
    fb::Transaction tr(att, true);
    fb::Statement q(tr, QString("select ITEM_ARTICLE, ITEM_QTY from ITEMS where ITEM_ORDER_ID = %1 order by 1").arg(order));
    q.open();
    while (q.next()) out << q.field(0).toString() + "x" + q.field(1).toString();
    q.close();
    tr.rollback();
    return out.join(' ');
  }
  static ItemLine line(int article, int qty) { return {article, qty, Decimal::fromUnits(500, 2), Decimal::fromUnits(5000, 2)}; }
};

TEST_F(OrderConflictsTest, TheLinesDialogHoldsNoTransactionAndAnOrderChangedMeanwhileIsNotOverwrittenSilently) {
  Office& d = orderingOffice();
  Workstation other(db.params());
  bool held = false;

  // another order of the same goods saved while the dialog is open: this order's save goes on
  orderDialogs.itemsDialogs.push_back([&](const ItemsContext& ctx, QVector<ItemLine>& l) {
    held |= d.core.editTransaction().isActive();
    EXPECT_EQ(ctx.balance(1001), 12);  // 10 in stock and the 2 this order holds
    held |= d.core.editTransaction().isActive();
    other.saveLines(sample::kOrderK115, {{1001, 5}});  // was 1001 x2, 1002 x1
    l = {line(1001, 3)};
  });
  EXPECT_TRUE(d.orders.itemsEdit(sample::kOrderPlain)) << seam.texts().join(" | ").toStdString();
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(savedLines(sample::kOrderPlain), "1001x3");
  EXPECT_EQ(stock(1001), 10 - 3 - 1);
  EXPECT_EQ(stock(1002), 5 + 1 + 1);

  // the same order saved elsewhere meanwhile: said, and the typed lines are shown again
  const QVector<ItemLine> typed = {line(1001, 1)};
  orderDialogs.itemsDialogs.push_back([&](const ItemsContext&, QVector<ItemLine>& l) {
    held |= d.core.editTransaction().isActive();
    other.saveLines(sample::kOrderPlain, {{1002, 4}});
    l = typed;
  });
  orderDialogs.itemsDialogs.push_back([&](const ItemsContext&, QVector<ItemLine>&) {});  // saved again as shown
  EXPECT_TRUE(d.orders.itemsEdit(sample::kOrderPlain));
  EXPECT_FALSE(held);
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, kEditItems);
  EXPECT_EQ(seam.messages[0].text,
            "Заказ изменен на другом рабочем месте, пока было открыто это окно!\rСтроки заказа не сохранены!"
            "\rВведенные строки остались в окне - сохраните их еще раз, чтобы заменить ими сохраненные там.");
  ASSERT_EQ(orderDialogs.itemsShown.size(), 3u);
  EXPECT_EQ(orderDialogs.itemsShown[1].size(), 1);  // what the order had when the dialog opened
  EXPECT_EQ(orderDialogs.itemsShown[2], typed);
  EXPECT_EQ(savedLines(sample::kOrderPlain), "1001x1");
  EXPECT_EQ(stock(1001), 6 + 3 - 1);
  EXPECT_EQ(stock(1002), 7 - 4 + 4);
  EXPECT_FALSE(d.core.editTransaction().isActive());

  // sent meanwhile: said, nothing saved, and the dialog is not shown again
  seam.messages.clear();
  orderDialogs.itemsDialogs.push_back([&](const ItemsContext&, QVector<ItemLine>& l) {
    other.exec("update ORDERS set ORDER_SESSION_ID = 7 where ORDER_ID = 2");
    other.commit();
    l = {line(1002, 1)};
  });
  EXPECT_FALSE(d.orders.itemsEdit(sample::kOrderPlain));
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text,
            "Заказ уже отправлен на другом рабочем месте и имеет не нулевую сессию!\rСтроки заказа не сохранены!");
  EXPECT_EQ(orderDialogs.itemsShown.size(), 4u);
  EXPECT_EQ(savedLines(sample::kOrderPlain), "1001x1");
}

TEST_F(OrderConflictsTest, ALockedBalanceKeepsTheTypedLinesUntilTheyAreSavedAgain) {
  Office& d = orderingOffice();
  Workstation other(db.params());
  // the other workstation is in the middle of changing the main store's balance of 1001
  other.exec("update RESERVES set RES_QTY = RES_QTY + 0 where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' "
             "and RES_ARTICLE = 1001");
  const QVector<ItemLine> typed = {line(1001, 5), line(1002, 2)};
  orderDialogs.itemsDialogs.push_back([&](const ItemsContext&, QVector<ItemLine>& l) { l = typed; });
  orderDialogs.itemsDialogs.push_back([&](const ItemsContext&, QVector<ItemLine>&) {
    EXPECT_FALSE(d.core.editTransaction().isActive());
    other.commit();  // it finishes; the user saves again
  });
  EXPECT_TRUE(d.orders.itemsEdit(sample::kOrderPlain));
  ASSERT_EQ(seam.messages.size(), 1u) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.messages[0].caption, kEditItems);
  EXPECT_EQ(seam.messages[0].text, kLinesConflict);
  ASSERT_EQ(orderDialogs.itemsShown.size(), 2u);
  EXPECT_EQ(orderDialogs.itemsShown[1], typed);
  EXPECT_EQ(savedLines(sample::kOrderPlain), "1001x5 1002x2");
  EXPECT_EQ(stock(1001), 10 - 3);
  EXPECT_EQ(stock(1002), 5 - 1);

  // a header edit and a deletion meeting a lock say so, without sending the user to a restart;
  // the header dialog comes back with the values typed
  struct Case {
    const char* caption;
    const char* failure;
    std::function<bool()> run;
    size_t headerDialogs;  // how many times the header dialog was shown in all
  };
  const Case cases[] = {
      {"Редактирование информации о заказе", "Произошла ошибка, изменения не сохранены!",
       [&] {
         orderDialogs.orderDialogs.push_back([](OrderValues& v) { v.senderId = sample::kLeninStore; });
         return d.orders.orderEdit(sample::kOrderPlain);
       },
       2},
      {"Удаление заказа", "Произошла ошибка, заказ не был удален!",
       [&] {
         seam.answers = {mrYes, mrYes};
         return d.orders.orderDelete(sample::kOrderPlain);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    other.exec("update RESERVES set RES_QTY = RES_QTY + 0 where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' "
               "and RES_ARTICLE = 1002");
    seam.messages.clear();
    EXPECT_FALSE(c.run());
    ASSERT_FALSE(seam.messages.empty());
    EXPECT_EQ(seam.messages.back().caption, c.caption);
    EXPECT_EQ(seam.messages.back().text, c.failure + kLockConflictTail);
    ASSERT_EQ(orderDialogs.ordersShown.size(), c.headerDialogs);
    EXPECT_EQ(orderDialogs.ordersShown.back().senderId, sample::kLeninStore);
    other.tr.rollback();
    EXPECT_EQ(savedLines(sample::kOrderPlain), "1001x5 1002x2");
    EXPECT_EQ(stock(1001), 10 - 3);
    EXPECT_FALSE(d.core.editTransaction().isActive());
  }
}

TEST_F(OrderConflictsTest, ANewOrderWhoseFirstLinesCannotBeSavedIsNotLeftWithoutThem) {
  Office& d = orderingOffice();
  Workstation other(db.params());
  struct Case {
    const char* name;
    bool lockStock;                // the other workstation holds the balance of 1001
    QVector<ItemLine> lines;       // typed in the first dialog; the second (if any) is cancelled
    QString firstMessage;          // what the lines dialog says ("" = nothing)
    bool kept;                     // the new order stays
  };
  const Case cases[] = {
      {"conflict, then cancelled", true, {line(1001, 1)}, kLinesConflict, false},
      {"refused by the server", false, {line(4242, 1)}, "Произошла ошибка, изменения не сохранены! Сообщите разработчику", false},
      {"cancelled at once, as an order to fill later", false, {}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lockStock)
      other.exec("update RESERVES set RES_QTY = RES_QTY + 0 where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' "
                 "and RES_ARTICLE = 1001");
    seam.messages.clear();
    const qint64 before = scalar("select count(*) from ORDERS");
    orderDialogs.orderDialogs.push_back([](OrderValues&) {});
    if (!c.lines.isEmpty())
      orderDialogs.itemsDialogs.push_back([lines = c.lines](const ItemsContext&, QVector<ItemLine>& l) { l = lines; });
    const int id = d.orders.orderNew();
    other.tr.rollback();
    EXPECT_EQ(scalar("select count(*) from ORDERS"), before + (c.kept ? 1 : 0));
    EXPECT_EQ(scalar("select count(*) from ORDERS O where not exists (select 1 from ITEMS I where I.ITEM_ORDER_ID = "
                     "O.ORDER_ID)"),
              c.kept ? 1 : 0);
    EXPECT_EQ(id != 0, c.kept);
    if (c.firstMessage.isEmpty()) {
      EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
    } else {
      ASSERT_EQ(seam.messages.size(), 2u) << seam.texts().join(" | ").toStdString();
      EXPECT_TRUE(seam.messages[0].text.startsWith(c.firstMessage)) << seam.messages[0].text.toStdString();
      EXPECT_EQ(seam.messages[1].caption, "Добавление нового заказа");
      EXPECT_EQ(seam.messages[1].text, "Строки нового заказа не сохранены, заказ не создан!");
    }
    EXPECT_EQ(stock(1001), 10);
    EXPECT_FALSE(d.core.editTransaction().isActive());
  }
}

// The header dialog holds no transaction either: a save goes on only when the order is still as
// the dialog read it. Changed elsewhere: said, and the typed values come back for a deliberate
// second save; sent or deleted elsewhere: said, and nothing is written.
TEST_F(OrderConflictsTest, AHeaderChangedSentOrDeletedMeanwhileIsNotOverwritten) {
  Office& d = orderingOffice();
  Workstation other(db.params());
  const auto remark = [&] {
    return scalarText(QString("select ORDER_REMARK from ORDERS where ORDER_ID = %1").arg(sample::kOrderPlain));
  };

  bool held = false;
  orderDialogs.orderDialogs.push_back([&](OrderValues& v) {
    held |= d.core.editTransaction().isActive();
    other.exec(QString("update ORDERS set ORDER_REMARK = 'elsewhere' where ORDER_ID = %1").arg(sample::kOrderPlain));
    other.commit();
    v.remark = "typed";
  });
  orderDialogs.orderDialogs.push_back([](OrderValues&) {});  // saved again as shown
  EXPECT_TRUE(d.orders.orderEdit(sample::kOrderPlain));
  EXPECT_FALSE(held);
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Редактирование информации о заказе");
  EXPECT_EQ(seam.messages[0].text,
            "Заказ изменен на другом рабочем месте, пока было открыто это окно!\rИзменения не сохранены!"
            "\rВведенные данные остались в окне - сохраните их еще раз, чтобы заменить ими сохраненные там.");
  ASSERT_EQ(orderDialogs.ordersShown.size(), 2u);
  EXPECT_EQ(orderDialogs.ordersShown[1].remark, "typed");
  EXPECT_EQ(remark(), "typed");

  struct Case {
    const char* name;
    int order;
    QString elsewhere;  // what the other workstation commits while the dialog is open
    QString message;
  };
  const Case cases[] = {
      {"sent", sample::kOrderK115, QString("update ORDERS set ORDER_SESSION_ID = 7 where ORDER_ID = %1").arg(sample::kOrderK115),
       "Заказ уже отправлен на другом рабочем месте и имеет не нулевую сессию!\rИзменения не сохранены!"},
      {"deleted", sample::kOrderPlain, QString("delete from ORDERS where ORDER_ID = %1").arg(sample::kOrderPlain),
       "Заказ удален на другом рабочем месте!\rИзменения не сохранены!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam.messages.clear();
    const size_t shown = orderDialogs.ordersShown.size();
    orderDialogs.orderDialogs.push_back([&](OrderValues& v) {
      other.exec(c.elsewhere);
      other.commit();
      v.remark = "not saved";
    });
    EXPECT_FALSE(d.orders.orderEdit(c.order));
    ASSERT_EQ(seam.messages.size(), 1u) << seam.texts().join(" | ").toStdString();
    EXPECT_EQ(seam.messages[0].text, c.message);
    EXPECT_EQ(orderDialogs.ordersShown.size(), shown + 1);  // not shown again
    EXPECT_EQ(scalar(QString("select count(*) from ORDERS where ORDER_REMARK = 'not saved'")), 0);
    EXPECT_FALSE(d.core.editTransaction().isActive());
  }
}

// A deletion checks the order under its lock too: sent elsewhere since the list was read, it says
// so and deletes nothing. (An order deleted elsewhere is no longer found when it is selected.)
TEST_F(OrderConflictsTest, ADeletionOfAnOrderSentElsewhereSaysSo) {
  Office& d = orderingOffice();
  Workstation other(db.params());
  ASSERT_TRUE(d.orders.orderSelected(sample::kOrderK115));  // as the list shows it
  other.exec(QString("update ORDERS set ORDER_SESSION_ID = 7 where ORDER_ID = %1").arg(sample::kOrderK115));
  other.commit();
  const qint64 orders = scalar("select count(*) from ORDERS");
  seam.answers = {mrYes, mrYes};
  EXPECT_FALSE(d.orders.orderDelete(sample::kOrderK115));
  ASSERT_FALSE(seam.messages.empty());
  EXPECT_EQ(seam.messages.back().caption, "Удаление заказа");
  EXPECT_EQ(seam.messages.back().text,
            "Заказ уже отправлен на другом рабочем месте и имеет не нулевую сессию!\rЗаказ не был удален!");
  EXPECT_EQ(scalar("select count(*) from ORDERS"), orders);
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

}  // namespace
