// Stock balances under several workstations at once, against the Firebird server the suite starts:
// a balance another workstation holds is waited for and taken once it is free, or refused after the
// lock timeout with nothing of the refused work changed; and orders saved, re-saved, edited and
// deleted from several connections at once leave every balance equal to the order history.
#include <gtest/gtest.h>
#include <ibase.h>
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTime>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "ServerFixture.h"
#include "data/fb/Fb.h"
#include "support/DbFixture.h"
#include "support/SampleData.h"
#include "util/PeriodCodes.h"

using namespace tvx;

namespace {

using Lines = QVector<QPair<int, int>>;  // article, quantity

// One workstation: its own attachment to the server database and one writing transaction, calling
// the procedures the program calls.
struct Workstation {
  explicit Workstation(const fb::ConnectParams& p) { att.attach(p); }

  void call(const QString& name, std::initializer_list<std::pair<const char*, fb::Value>> inputs) {
    sp.prepare(name);
    for (const auto& [input, value] : inputs) sp.set(QString::fromLatin1(input), value);
    sp.execute();
  }

  // A new order of `cust` from `sender` with its lines, as the program's first save makes it.
  int newOrder(const QString& cust, const QString& sender, int type, const Lines& lines) {
    const QDate today = QDate::currentDate();
    call("SP_INSERT_ORDER", {{"IP_ORDER_CUST_ID", cust},
                             {"IP_ORDER_SENDER_ID", sender},
                             {"IP_ORDER_DATE", today},
                             {"IP_ORDER_PERIOD", periods::codeOf(today)},
                             {"IP_ORDER_TYPE_CP", 0},
                             {"IP_ORDER_AMOUNT_CP", 0},
                             {"IP_ORDER_PAYDESK", 1},
                             {"IP_ORDER_TYPE", type},
                             {"IP_ORDER_SESSION_ID", 0},
                             {"IP_ORDER_REMARK", ""},
                             {"IP_ORDER_CUR_DATE", today},
                             {"IP_ORDER_CUR_TIME", QTime::currentTime()},
                             {"IP_ORDER_OC", "WS"}});
    const int id = int(sp.out("OP_ORDER_ID").toInt());
    saveLines(id, lines);
    return id;
  }

  // The order's lines become `lines` (the lines dialog's save).
  void saveLines(int order, const Lines& lines) {
    call("SP_CLEAR_TEMP_ITEMS", {{"IP_ORDER_ID", order}});
    for (const auto& [article, qty] : lines)
      call("SP_INSERT_TEMP_ITEMS", {{"IP_ITEM_ORDER_ID", order}, {"IP_ITEM_ARTICLE", article}, {"IP_ITEM_QTY", qty}});
    call("SP_SAVE_ORDER", {{"IP_ORDER_ID", order},
                           {"IP_SIGN", 1},
                           {"IP_CUR_DATE", QDate::currentDate()},
                           {"IP_CUR_TIME", QTime::currentTime()},
                           {"IP_OC", "WS"}});
  }

  // The header edit with a new buyer, sender and status; false when the order is gone.
  bool editHeader(int order, const QString& cust, const QString& sender, int type) {
    fb::Statement q(tr, "select ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, "
                        "ORDER_REMARK from ORDERS where ORDER_ID = :ID");
    q.setParam("ID", order);
    q.open();
    if (!q.next()) return false;
    const QVector<fb::Value> row = q.row();
    q.close();
    call("SP_EDIT_ORDER", {{"IP_ORDER_ID", order},
                           {"IP_ORDER_CUST_ID", cust},
                           {"IP_ORDER_SENDER_ID", sender},
                           {"IP_ORDER_DATE", row[0]},
                           {"IP_ORDER_PERIOD", row[1]},
                           {"IP_ORDER_PC", row[2]},
                           {"IP_ORDER_TYPE_CP", row[3]},
                           {"IP_ORDER_AMOUNT_CP", row[4]},
                           {"IP_ORDER_PAYDESK", row[5]},
                           {"IP_ORDER_TYPE", type},
                           {"IP_ORDER_REMARK", row[6]},
                           {"IP_ORDER_SESSION_ID", 0},
                           {"IP_ORDER_CUR_DATE", QDate::currentDate()},
                           {"IP_ORDER_CUR_TIME", QTime::currentTime()},
                           {"IP_ORDER_OC", "WS"},
                           {"IP_SIGN", 1}});
    return true;
  }

  void deleteOrder(int order) { call("SP_DELETE_ORDER", {{"IP_ORDER_ID", order}, {"IP_SIGN", -1}}); }

  // A balance as this workstation's transaction sees it (0 without a row).
  qint64 balance(const QString& store, int article) {
    fb::Statement q(tr, "select coalesce(sum(RES_QTY), 0) from RESERVES where RES_PERIOD_ID = 0 and "
                        "RES_STORE_ID = :S and RES_ARTICLE = :A");
    q.setParam("S", store);
    q.setParam("A", article);
    q.execute();
    return q.field(0).toInt();
  }

  // A committed order picked at random, 0 when there is none.
  int anyOrder() {
    fb::Statement q(tr, "select first 1 ORDER_ID from ORDERS order by rand()");
    q.open();
    const int id = q.next() ? int(q.field(0).toInt()) : 0;
    q.close();
    return id;
  }

  fb::Attachment att;
  fb::Transaction tr{att};
  fb::ProcedureCaller sp{tr};
};

bool isLockConflict(const fb::Error& e) {
  return e.hasCode(isc_lock_conflict) || e.hasCode(isc_update_conflict) || e.hasCode(isc_lock_timeout) ||
         e.hasCode(isc_deadlock);
}

// The sample office with its balances recalculated from its orders, copied into the server's
// folder under a name of its own and removed afterwards.
class StockServerTest : public test::ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    if (HasFatalFailure()) return;

    test::TestDatabase local;
    test::fillSampleOffice(local.path());
    test::execSql(local.path(), {"execute procedure SP_RECALC_RESERVES"});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    file_ = QStringLiteral("%1/stock-%2-%3.fdb").arg(dbDir, QString::fromLatin1(info->name())).arg(::getpid());
    QFile::remove(file_);
    ASSERT_TRUE(QFile::copy(local.path(), file_));
    // the server runs as its own user
    QFile::setPermissions(file_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    if (const passwd* pw = ::getpwnam("firebird")) {
      const int rc = ::chown(file_.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid);
      (void)rc;
    }
    params.database = QStringLiteral("127.0.0.1:") + file_;
    params.user = QStringLiteral("SYSDBA");
    params.password = password;
  }
  void TearDown() override {
    if (!file_.isEmpty()) QFile::remove(file_);
  }

  // Every balance that differs from the order history, as "store/article: stored != history".
  QStringList stockDifferences() {
    fb::Attachment att;
    att.attach(params);
    fb::Transaction tr(att, true);
    tr.start(fb::Isolation::Snapshot);
    fb::Statement q(tr, "select OP_STORE_ID, OP_ARTICLE, OP_STORED_QTY, OP_HISTORY_QTY from SP_CHECK_STOCK");
    q.open();
    QStringList out;
    while (q.next())
      out << QStringLiteral("%1/%2: %3 != %4")
                 .arg(q.field(0).toString())
                 .arg(q.field(1).toInt())
                 .arg(q.field(2).toInt())
                 .arg(q.field(3).toInt());
    return out;
  }

  qint64 committedBalance(const QString& store, int article) {
    Workstation w(params);
    w.tr.start();
    return w.balance(store, article);
  }

  fb::ConnectParams params;

 private:
  QString file_;
};

const QString kMain = test::sample::kMainStore;
const QString kLenin = test::sample::kLeninStore;
const QString kIvanova = test::sample::kIvanova;

// Two committed orders of one unit of 1001 from the main store: to the second store and to a
// distributor.
std::pair<int, int> twoOrders(const fb::ConnectParams& params) {
  Workstation setup(params);
  setup.tr.start();
  const int toStore = setup.newOrder(kLenin, kMain, 0, {{1001, 1}});
  const int toDistributor = setup.newOrder(kIvanova, kMain, 0, {{1001, 1}});
  setup.tr.commit();
  return {toStore, toDistributor};
}

TEST_F(StockServerTest, ASecondSaveWaitsForTheBalanceAndGoesOnWhenItIsFree) {
  const auto [toStore, toDistributor] = twoOrders(params);
  const qint64 main = committedBalance(kMain, 1001), lenin = committedBalance(kLenin, 1001);

  Workstation first(params), second(params);
  first.tr.start();
  first.saveLines(toStore, {{1001, 5}});  // the main store's balance of 1001 is now held

  std::atomic<bool> finished = false;
  QString failure;
  std::thread other([&] {
    try {
      second.tr.start();
      second.saveLines(toDistributor, {{1001, 3}});
      second.tr.commit();
    } catch (const fb::Error& e) {
      failure = e.text();
    }
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(finished) << "the second save did not wait: " << failure.toStdString();
  first.tr.commit();
  other.join();
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();

  EXPECT_EQ(committedBalance(kMain, 1001), main - 4 - 2);
  EXPECT_EQ(committedBalance(kLenin, 1001), lenin + 4);
  EXPECT_EQ(stockDifferences(), QStringList());
}

TEST_F(StockServerTest, ASaveRefusedAfterTheLockTimeoutChangesNoBalance) {
  const auto [toStore, toDistributor] = twoOrders(params);
  const qint64 main1001 = committedBalance(kMain, 1001), main1002 = committedBalance(kMain, 1002);
  const qint64 lenin1002 = committedBalance(kLenin, 1002);

  // The first workstation holds the main store's 1002 (and Lenin's, a row it creates) longer than
  // the second will wait.
  Workstation first(params), second(params);
  first.tr.start();
  first.saveLines(toStore, {{1001, 1}, {1002, 4}});

  // The second takes 1001 (free) before it comes to 1002: refused, and its transaction sees every
  // balance as it was, 1001 included.
  second.tr.start();
  try {
    second.saveLines(toDistributor, {{1001, 7}, {1002, 2}});
    FAIL() << "the second save was not refused";
  } catch (const fb::Error& e) {
    EXPECT_TRUE(isLockConflict(e)) << e.text().toStdString();
  }
  EXPECT_EQ(second.balance(kMain, 1001), main1001);
  EXPECT_EQ(second.balance(kMain, 1002), main1002);
  // even committed, what is left of the refused work moves no stock
  second.tr.commit();
  first.tr.commit();

  EXPECT_EQ(committedBalance(kMain, 1001), main1001);
  EXPECT_EQ(committedBalance(kMain, 1002), main1002 - 4);
  EXPECT_EQ(committedBalance(kLenin, 1002), lenin1002 + 4);
  Workstation look(params);
  look.tr.start();
  fb::Statement lines(look.tr, "select count(*), sum(ITEM_QTY) from ITEMS where ITEM_ORDER_ID = :ID");
  lines.setParam("ID", toDistributor);
  lines.execute();
  EXPECT_EQ(lines.field(0).toInt(), 1);  // the refused order keeps its one line of 1001
  EXPECT_EQ(lines.field(1).toInt(), 1);
  EXPECT_EQ(stockDifferences(), QStringList());
}

// A store's new number moves its balances only once it holds every one of them: a balance another
// workstation is changing is waited for, and afterwards the balances, the changed one included,
// are under the new number with nothing lost.
TEST_F(StockServerTest, ARenumberedStoreTakesItsBalancesOnceNoneIsHeldElsewhere) {
  const auto [toStore, toDistributor] = twoOrders(params);
  (void)toStore;
  const qint64 lenin1001 = committedBalance(kLenin, 1001);
  const QString renumbered = QStringLiteral("0000777");

  Workstation first(params), second(params);
  first.tr.start();
  fb::Statement hold(first.tr, "update RESERVES set RES_QTY = RES_QTY + 0 where RES_PERIOD_ID = 0 and "
                               "RES_STORE_ID = :S and RES_ARTICLE = 1001");
  hold.setParam("S", kLenin);
  hold.execute();

  std::atomic<bool> finished = false;
  QString failure;
  std::thread other([&] {
    try {
      second.tr.start();
      second.call("SP_EDIT_CUST_ID_IS", {{"IP_CUST_ID", kLenin}, {"IP_CUST_IS", ""}, {"IP_NEW_CUST_ID", renumbered}});
      second.tr.commit();
    } catch (const fb::Error& e) {
      failure = e.text();
    }
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(finished) << "the renumbering did not wait: " << failure.toStdString();
  first.tr.commit();
  other.join();
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

  EXPECT_EQ(committedBalance(renumbered, 1001), lenin1001);
  EXPECT_EQ(committedBalance(kLenin, 1001), 0);
  EXPECT_EQ(stockDifferences(), QStringList());
}

// Five workstations selling the same three goods of the main store to a store and a distributor:
// new orders with their lines in one unit of work, re-saved lines, header edits that move the stock
// to other parties, deletions, and now and then a recalculation of all balances. A refused unit of
// work is rolled back and the workstation goes on with the next one.
TEST_F(StockServerTest, ManyWorkstationsKeepEveryBalanceEqualToTheOrderHistory) {
  constexpr int kWorkstations = 5;
  constexpr int kOperations = 300;
  const QVector<int> articles{1001, 1002, 2001};
  const QStringList buyers{kLenin, kIvanova};
  const QStringList senders{kMain, kMain, kMain, kLenin};

  struct Tally {
    int done = 0, refused = 0, gone = 0;
    QStringList unexpected;
  };
  std::vector<Tally> tallies(kWorkstations);
  std::vector<std::thread> threads;
  for (int n = 0; n < kWorkstations; ++n) {
    threads.emplace_back([&, n] {
      Tally& t = tallies[size_t(n)];
      std::mt19937 rng(1234u + unsigned(n));
      auto pick = [&](int count) { return int(rng() % unsigned(count)); };
      auto someLines = [&] {
        Lines lines;
        for (int a : articles)
          if (lines.isEmpty() || pick(2) == 0) lines.push_back({a, 1 + pick(5)});
        return lines;
      };
      try {
        Workstation w(params);
        for (int i = 0; i < kOperations; ++i) {
          const int kind = pick(100);
          try {
            w.tr.start();
            bool done = true;
            if (kind < 35) {
              w.newOrder(buyers[pick(2)], kMain, pick(10) == 0 ? 1 : 0, someLines());
            } else if (kind < 98) {
              const int order = w.anyOrder();
              if (order == 0) done = false;
              else if (kind < 65) w.saveLines(order, someLines());
              else if (kind < 82) done = w.editHeader(order, buyers[pick(2)], senders[pick(4)], pick(5) == 0 ? 1 : 0);
              else w.deleteOrder(order);
            } else {
              w.call("SP_RECALC_RESERVES", {});
            }
            w.tr.commit();
            if (done) ++t.done;
            else ++t.gone;
          } catch (const fb::Error& e) {
            w.tr.rollback();
            if (isLockConflict(e) || e.hasCode(isc_unique_key_violation)) ++t.refused;
            else if (e.text().contains("does not exist")) ++t.gone;  // deleted by another meanwhile
            else t.unexpected << e.text();
          }
        }
      } catch (const std::exception& e) {
        t.unexpected << QString::fromUtf8(e.what());
      }
    });
  }
  for (std::thread& th : threads) th.join();

  Tally all;
  for (const Tally& t : tallies) {
    all.done += t.done;
    all.refused += t.refused;
    all.gone += t.gone;
    all.unexpected += t.unexpected;
  }
  std::printf("units of work: %d done, %d refused, %d on an order gone\n", all.done, all.refused, all.gone);
  EXPECT_EQ(all.unexpected, QStringList());
  EXPECT_GT(all.done, kWorkstations * kOperations / 2);

  EXPECT_EQ(stockDifferences(), QStringList());
  Workstation look(params);
  look.tr.start();
  fb::Statement empty(look.tr, "select count(*) from ORDERS O where not exists "
                               "(select 1 from ITEMS I where I.ITEM_ORDER_ID = O.ORDER_ID)");
  empty.execute();
  EXPECT_EQ(empty.field(0).toInt(), 0);
}

}  // namespace
