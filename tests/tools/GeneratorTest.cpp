// The office generator on a small office: the counts asked for, the stock the orders leave, the
// sums the order and payup procedures keep, the sponsor tree's shape, and the same office again
// from the same seed.
#include <gtest/gtest.h>

#include <QHash>
#include <QMap>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "data/fb/Fb.h"
#include "genoffice/OfficeGenerator.h"

using namespace tvx;

namespace {

gen::GenOptions smallOffice() {
  gen::GenOptions o;
  o.stores = 3;
  o.distributors = 500;
  o.goods = 50;
  o.orders = 2000;
  o.lines = 8000;
  o.periods = 4;
  o.seed = 7;
  return o;
}

struct Generated {
  explicit Generated(const gen::GenOptions& o) : options(o) {
    params = {dir.filePath("office.fdb"), "SYSDBA", "masterkey"};
    stats = gen::generateOffice(params, o);
    att.attach(params);
    tr = std::make_unique<fb::Transaction>(att, true);
    tr->start();
  }
  ~Generated() {
    tr.reset();
    att.detach();
  }
  qint64 scalar(const QString& sql) {
    fb::Statement st(*tr, sql);
    st.open();
    EXPECT_TRUE(st.next()) << sql.toStdString();
    return st.field(0).toInt();
  }
  QTemporaryDir dir;
  gen::GenOptions options;
  fb::ConnectParams params;
  gen::GenStats stats;
  fb::Attachment att;
  std::unique_ptr<fb::Transaction> tr;
};

class GeneratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { office_ = new Generated(smallOffice()); }
  static void TearDownTestSuite() {
    delete office_;
    office_ = nullptr;
  }
  static Generated& office() { return *office_; }
  static inline Generated* office_ = nullptr;
};

TEST_F(GeneratorTest, WritesTheCountsAskedFor) {
  const gen::GenOptions o = smallOffice();
  struct Case {
    const char* sql;
    qint64 expected;
  };
  for (const Case& c : {Case{"select count(*) from STORES", o.stores},
                        Case{"select count(*) from DISTRIBUTORS", o.distributors},
                        Case{"select count(*) from CUSTOMERS", o.stores + o.distributors},
                        Case{"select count(*) from GOODS", o.goods},
                        Case{"select count(*) from ORDERS", o.orders},
                        Case{"select count(*) from ITEMS", o.lines},
                        Case{"select count(distinct ORDER_PERIOD) from ORDERS", o.periods},
                        // every period of an order is known, and the last is the current month
                        Case{"select count(*) from ORDERS O where not exists (select 1 from PERIODS P "
                             "where P.PER_ID = O.ORDER_PERIOD)", 0},
                        Case{"select max(ORDER_PERIOD) from ORDERS", gen::lastPeriod()},
                        // every article priced in every category
                        Case{"select count(*) from PRICES", qint64(o.goods) * office().scalar(
                                                                "select count(*) from PRICES_CATEGORIES")},
                        Case{"select count(*) from ORDERS O where not exists (select 1 from ITEMS I "
                             "where I.ITEM_ORDER_ID = O.ORDER_ID)", 0},
                        Case{"select count(*) from STORES where STORE_ID = '0000001'", 1},
                        Case{"select count(*) from SETTINGS where PAR_NAME = 'Main_Store_ID' and PAR_STR_VALUE = '0000001'", 1},
                        // a new record continues after the generated keys
                        Case{"select gen_id(GEN_ORDERS_ID, 0) - max(ORDER_ID) from ORDERS", 0},
                        Case{"select gen_id(GEN_FINANCES_ID, 0) - max(FIN_ID) from FINANCES", 0},
                        // the load's shortcut is undone: forced writes as in any new database
                        Case{"select MON$FORCED_WRITES from MON$DATABASE", 1}})
    EXPECT_EQ(office().scalar(c.sql), c.expected) << c.sql;
  for (const char* table : {"FINANCES", "PAYUPS", "PAYUP_ORDERS", "BONUSES", "RESERVES"})
    EXPECT_GT(office().scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0) << table;
  EXPECT_EQ(office().stats.rows.value("ITEMS"), o.lines);
  qint64 sum = 0;
  for (qint64 v : office().stats.rows) sum += v;
  EXPECT_EQ(office().stats.totalRows, sum);
}

// The current balances are what the order history gives, line by line: the sender gives, a
// buying store takes, a return the other way; a balance row exists where an order moved an article.
TEST_F(GeneratorTest, StockBalancesFollowTheOrders) {
  const QString history = QStringLiteral(
      "select M.STORE_ID, M.ARTICLE, sum(M.QTY) as QTY from ("
      " select O.ORDER_SENDER_ID as STORE_ID, I.ITEM_ARTICLE as ARTICLE,"
      "        iif(O.ORDER_TYPE = 1, I.ITEM_QTY, -I.ITEM_QTY) as QTY"
      "   from ORDERS O join ITEMS I on I.ITEM_ORDER_ID = O.ORDER_ID"
      " union all"
      " select O.ORDER_CUST_ID, I.ITEM_ARTICLE, iif(O.ORDER_TYPE = 1, -I.ITEM_QTY, I.ITEM_QTY)"
      "   from ORDERS O join ITEMS I on I.ITEM_ORDER_ID = O.ORDER_ID"
      "   join CUSTOMERS C on C.CUST_ID = O.ORDER_CUST_ID where C.CUST_TYPE < 1000) M"
      " group by M.STORE_ID, M.ARTICLE");
  auto read = [&](const QString& sql) {
    QMap<QPair<QString, qint64>, qint64> rows;
    fb::Statement st(*office().tr, sql);
    st.open();
    while (st.next()) rows.insert({st.field(0).toString(), st.field(1).toInt()}, st.field(2).toInt());
    return rows;
  };
  const auto expected = read(history);
  const auto stored = read("select RES_STORE_ID, RES_ARTICLE, RES_QTY from RESERVES where RES_PERIOD_ID = 0");
  ASSERT_FALSE(expected.isEmpty());
  for (auto it = expected.cbegin(); it != expected.cend(); ++it)
    EXPECT_EQ(stored.value(it.key(), -999999), it.value())
        << "store " << it.key().first.toStdString() << ", article " << it.key().second;
  EXPECT_EQ(stored.size(), expected.size());  // no balance row that no order moved
  EXPECT_EQ(office().scalar("select count(*) from RESERVES where RES_PERIOD_ID <> 0"), 0);
  // the stores hold stock: the main store takes the supplies, the supplier only gives
  EXPECT_GT(office().scalar("select sum(RES_QTY) from RESERVES where RES_STORE_ID = '0000001'"), 0);
  EXPECT_LT(office().scalar(QStringLiteral("select sum(RES_QTY) from RESERVES where RES_STORE_ID = '%1'")
                                .arg(gen::supplierId(smallOffice()))),
            0);
}

// The sums the procedures keep: an order's from its lines, a payup's from the orders it covers.
TEST_F(GeneratorTest, OrderAndPayupSumsAreThoseOfTheirRows) {
  EXPECT_EQ(office().scalar("select count(*) from ORDERS O where O.ORDER_SUM_SCORES <> (select sum(I.ITEM_SCORE * "
                            "I.ITEM_QTY) from ITEMS I where I.ITEM_ORDER_ID = O.ORDER_ID) or O.ORDER_SUM_PRICES <> "
                            "(select sum(I.ITEM_PRICE * I.ITEM_QTY) from ITEMS I where I.ITEM_ORDER_ID = O.ORDER_ID)"),
            0);
  EXPECT_EQ(office().scalar("select count(*) from PAYUPS P where P.PU_SUM <> (select sum(FN_CALC_ORDER_SUM_CP("
                            "O.ORDER_ID) - O.ORDER_SUM_PRICES) from PAYUP_ORDERS L join ORDERS O on O.ORDER_ID = "
                            "L.PO_ORDER_ID where L.PO_PU_ID = P.PU_ID)"),
            0);
  // covered orders are client orders with the difference paid, to the payup's customer
  EXPECT_EQ(office().scalar("select count(*) from PAYUP_ORDERS L join ORDERS O on O.ORDER_ID = L.PO_ORDER_ID "
                            "join PAYUPS P on P.PU_ID = L.PO_PU_ID where O.ORDER_TYPE <> 4 or O.ORDER_CUST_ID <> P.PU_CUST_ID"),
            0);
  EXPECT_EQ(office().scalar("select count(*) from ORDERS O where O.ORDER_TYPE = 4 and not exists (select 1 from "
                            "PAYUP_ORDERS L where L.PO_ORDER_ID = O.ORDER_ID)"),
            0);
}

// Every distributor reaches a root by its sponsors, each sponsor a distributor that joined before
// (so there are no cycles), and the tree is deep.
TEST_F(GeneratorTest, SponsorTreeIsDeepAndWellFormed) {
  QHash<QString, QString> sponsorOf;
  fb::Statement st(*office().tr, "select C.CUST_ID, C.CUST_IS from CUSTOMERS C join DISTRIBUTORS D on D.DISTR_ID = C.CUST_ID");
  st.open();
  while (st.next()) sponsorOf.insert(st.field(0).toString(), st.field(1).toString());
  ASSERT_EQ(sponsorOf.size(), smallOffice().distributors);
  int roots = 0, maxDepth = 0;
  QHash<QString, int> depth;
  for (auto it = sponsorOf.cbegin(); it != sponsorOf.cend(); ++it) {
    if (it.value().isEmpty()) {
      ++roots;
      continue;
    }
    ASSERT_TRUE(sponsorOf.contains(it.value())) << "sponsor " << it.value().toStdString() << " is no distributor";
    ASSERT_LT(it.value().toInt(), it.key().toInt()) << "sponsor joined after " << it.key().toStdString();
  }
  // depths, members in the order they joined: a sponsor's depth is known before its recruits'
  QStringList members = sponsorOf.keys();
  std::sort(members.begin(), members.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  for (const QString& m : members) {
    const QString s = sponsorOf.value(m);
    const int d = s.isEmpty() ? 0 : depth.value(s) + 1;
    depth.insert(m, d);
    maxDepth = std::max(maxDepth, d);
  }
  EXPECT_GE(roots, 1);
  EXPECT_LE(roots, 5);
  EXPECT_GE(maxDepth, 20);
  // the server agrees on the depth when it walks the tree itself
  EXPECT_EQ(office().scalar("with recursive T (ID, LVL) as (select C.CUST_ID, 0 from CUSTOMERS C join DISTRIBUTORS D "
                            "on D.DISTR_ID = C.CUST_ID where C.CUST_IS = '' union all select C.CUST_ID, T.LVL + 1 from "
                            "CUSTOMERS C join T on C.CUST_IS = T.ID) select max(LVL) from T"),
            maxDepth);
  // big legs: some member has recruited many
  EXPECT_GE(office().scalar("select max(N) from (select count(*) as N from CUSTOMERS where CUST_IS <> '' group by CUST_IS)"), 5);
}

TEST(GeneratorSeedTest, SameSeedSameOffice) {
  auto fingerprint = [](Generated& g) {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(g.scalar("select sum(ITEM_QTY * (ITEM_ARTICLE - 1000) * mod(ITEM_ORDER_ID, 97)) from ITEMS"))
        .arg(g.scalar("select sum(cast(CUST_IS as integer)) from CUSTOMERS where CUST_IS <> ''"))
        .arg(g.scalar("select sum(RES_QTY * (RES_ARTICLE - 1000)) from RESERVES"))
        .arg(g.scalar("select sum(cast(ORDER_CUST_ID as bigint) * mod(ORDER_ID, 89)) from ORDERS"));
  };
  gen::GenOptions o = smallOffice();
  o.distributors = 200;
  o.orders = 400;
  o.lines = 1500;
  Generated a(o), b(o);
  EXPECT_EQ(fingerprint(a), fingerprint(b));
  o.seed = 8;
  Generated c(o);
  EXPECT_NE(fingerprint(a), fingerprint(c));
}

TEST(GeneratorOptionsTest, RefusesOfficesThatCannotBe) {
  struct Case {
    const char* what;
    int gen::GenOptions::*field;
    int value;
  };
  for (const Case& c : {Case{"one store", &gen::GenOptions::stores, 1},
                        Case{"fewer lines than orders", &gen::GenOptions::lines, 1999},
                        Case{"more lines than the articles allow", &gen::GenOptions::lines, 2000 * 50 + 1},
                        Case{"no distributors", &gen::GenOptions::distributors, 0},
                        Case{"fewer orders than two a period", &gen::GenOptions::periods, 1001}}) {
    gen::GenOptions o = smallOffice();
    o.*c.field = c.value;
    EXPECT_THROW(gen::checkOptions(o), std::invalid_argument) << c.what;
  }
  EXPECT_NO_THROW(gen::checkOptions(smallOffice()));
  gen::GenOptions tight = smallOffice();
  tight.lines = tight.orders * tight.goods;  // every order holds the whole catalogue
  EXPECT_NO_THROW(gen::checkOptions(tight));
}

}  // namespace
