// The client over libfbclient against a real embedded database.
#include <gtest/gtest.h>
#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <string>
#include <atomic>
#include <chrono>
#include <thread>

#include "data/fb/Fb.h"
#include "data/fb/ProcedureBatch.h"
#include "support/DbFixture.h"

using namespace tvx;
using namespace tvx::fb;

namespace {

class FbClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    att.attach(db.params());
    Transaction ddl(att);
    ddl.start();
    att.executeImmediate(ddl,
                         "create table T (I integer, S varchar(20), N numeric(18,2), D date, TM time, "
                         "DB double precision, BG bigint)");
    ddl.commit();
  }
  test::TestDatabase db;
  Attachment att;
};

TEST_F(FbClientTest, ValuesRoundTripWithNamedParameters) {
  Transaction tr(att);
  tr.start();
  Statement ins(tr, "insert into T (I, S, N, D, TM, DB, BG) values (:I, :S, :N, :D, :TM, :DB, :BG)");
  EXPECT_EQ(ins.paramNames(), QStringList({"I", "S", "N", "D", "TM", "DB", "BG"}));
  ins.setParam("I", 42);
  ins.setParam("s", QStringLiteral("Сентябрь 2027 г."));  // names are not case-sensitive
  ins.setParam("N", Decimal::fromUnits(-1235, 2));
  ins.setParam("D", QDate(2028, 2, 29));
  ins.setParam("TM", QTime(23, 59, 59));
  ins.setParam("DB", 0.1);
  ins.setParam("BG", qint64(9007199254740993LL));
  ins.execute();
  ins.clearParams();  // every parameter null
  ins.execute();
  tr.commit();

  Transaction rd(att, true);
  Statement q(rd, "select I, S, N, D, TM, DB, BG from T order by I nulls last");
  q.open();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.field("I").toInt(), 42);
  EXPECT_EQ(q.field("S").toString(), QStringLiteral("Сентябрь 2027 г."));
  // NUMERIC arrives exact, as a decimal with its scale
  ASSERT_TRUE(std::holds_alternative<Decimal>(q.field("N").data()));
  EXPECT_EQ(q.field("N").toDecimal().units(), -1235);
  EXPECT_EQ(q.field("N").toDecimal().scale(), 2);
  EXPECT_EQ(q.field("D").toDate(), QDate(2028, 2, 29));
  EXPECT_EQ(q.field("TM").toTime(), QTime(23, 59, 59));
  EXPECT_DOUBLE_EQ(q.field("DB").toDouble(), 0.1);
  EXPECT_EQ(q.field("BG").toInt(), 9007199254740993LL);
  ASSERT_TRUE(q.next());
  for (int i = 0; i < q.fieldCount(); ++i) EXPECT_TRUE(q.field(i).isNull()) << i;
  EXPECT_FALSE(q.next());
}

TEST_F(FbClientTest, ParameterUsedTwiceAndMarksInsideStringsIgnored) {
  Transaction tr(att);
  tr.start();
  Statement q(tr, "select cast(:A as integer) + cast(:A as integer), ':NOTAPARAM' -- :NOR_THIS\n from RDB$DATABASE");
  EXPECT_EQ(q.paramNames(), QStringList({"A", "A"}));
  q.setParam("A", 21);
  q.execute();
  EXPECT_EQ(q.field(0).toInt(), 42);
  EXPECT_EQ(q.field(1).toString(), ":NOTAPARAM");
  EXPECT_THROW(q.setParam("B", 1), Error);
}

// One prepared statement executed with values whose kinds, scales and text lengths change from row
// to row, as a batch of rows does: every row arrives as it was given, and a text longer than its
// column is still refused.
TEST_F(FbClientTest, ValuesOfChangingShapeThroughOneStatement) {
  Transaction tr(att);
  tr.start();
  Statement ins(tr, "insert into T (I, S, N) values (:I, :S, :N)");
  const QString twenty = QStringLiteral("ЖжЖжЖжЖжЖжЖжЖжЖжЖжЖжЖж").left(20);
  const struct {
    Value s, n;
  } rows[] = {
      {QStringLiteral("a"), Decimal::fromUnits(150, 2)},
      {twenty, Decimal::fromUnits(15, 1)},           // the longest text that fits, another scale
      {QStringLiteral(""), Value()},                 // empty text, null decimal
      {Value(), qint64(7)},                          // null text, an integer into the decimal
      {QStringLiteral("bc"), Decimal::fromUnits(-1, 2)},
  };
  for (int i = 0; i < int(std::size(rows)); ++i) {
    ins.setParam("I", i);
    ins.setParam("S", rows[i].s);
    ins.setParam("N", rows[i].n);
    ins.execute();
  }
  ins.setParam("S", twenty + QStringLiteral("!"));
  EXPECT_THROW(ins.execute(), Error);
  ins.setParam("I", 9);
  ins.setParam("S", QStringLiteral("after"));
  ins.execute();

  Statement q(tr, "select S, N from T order by I");
  q.open();
  QStringList got;
  while (q.next())
    got << (q.field(0).isNull() ? QStringLiteral("null") : q.field(0).toString()) + QLatin1Char('|') +
               (q.field(1).isNull() ? QStringLiteral("null") : QString::number(q.field(1).toDecimal(2).units()));
  // (hundredths)
  EXPECT_EQ(got, (QStringList{"a|150", twenty + "|150", "|null", "null|700", "bc|-1", "after|-1"}));
}

TEST_F(FbClientTest, DecimalsAreRescaledByTheServerNotByFloatingPoint) {
  Transaction tr(att);
  tr.start();
  Statement ins(tr, "insert into T (I, N) values (1, :N)");
  ins.setParam("N", Decimal::fromUnits(9999999999999999LL, 2));  // 99 999 999 999 999.99
  ins.execute();
  Statement q(tr, "select N from T where I = 1");
  q.execute();
  EXPECT_EQ(q.field(0).toDecimal().units(), 9999999999999999LL);
}

TEST_F(FbClientTest, ErrorsKeepFirebirdCodes) {
  Transaction tr(att);
  tr.start();
  Statement ins(tr, "insert into T (S) values (:S)");
  ins.setParam("S", QString(21, QChar(u'Ж')));  // one character too long
  try {
    ins.execute();
    FAIL() << "an overlong string was accepted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.hasCode(isc_arith_except) || e.hasCode(isc_string_truncation)) << e.text().toStdString();
    EXPECT_NE(e.sqlCode(), 0);
  }
  // a failed statement does not end the transaction
  EXPECT_TRUE(tr.isActive());
  Statement ok(tr, "insert into T (S) values ('fits')");
  EXPECT_NO_THROW(ok.execute());
  EXPECT_THROW(Statement(tr, "select NO_SUCH_COLUMN from T"), Error);
}

TEST_F(FbClientTest, RollbackUndoesAndReadOnlyRefusesWrites) {
  {
    Transaction tr(att);
    tr.start();
    Statement(tr, "insert into T (I) values (7)").execute();
    tr.rollback();
  }
  Transaction ro(att, true);
  Statement count(ro, "select count(*) from T");
  count.execute();
  EXPECT_EQ(count.field(0).toInt(), 0);
  EXPECT_THROW(Statement(ro, "insert into T (I) values (8)").execute(), Error);
}

TEST_F(FbClientTest, AConflictingUpdateWaitsForTheOtherTransaction) {
  Transaction setup(att);
  setup.start();
  Statement(setup, "insert into T (I) values (1)").execute();
  setup.commit();

  Attachment other;
  other.attach(db.params());
  Transaction a(att), b(other);
  a.start();
  b.start();
  Statement(a, "update T set S = 'a' where I = 1").execute();
  // the second update waits while the first is open and goes on once it is rolled back
  std::atomic<bool> finished = false;
  QString failure;
  std::thread second([&] {
    try {
      Statement(b, "update T set S = 'b' where I = 1").execute();
      b.commit();
    } catch (const Error& e) {
      failure = e.text();
    }
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(finished) << "the second update did not wait: " << failure.toStdString();
  a.rollback();
  second.join();
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  Transaction ro(att, true);
  Statement s(ro, "select S from T where I = 1");
  s.execute();
  EXPECT_EQ(s.field(0).toString(), "b");
  // a snapshot does not wait: a row committed by another since it began is a conflict at once
  Transaction snap(other);
  snap.start(Isolation::Snapshot);
  Transaction c(att);
  c.start();
  Statement(c, "update T set S = 'c' where I = 1").execute();
  c.commit();
  try {
    Statement(snap, "update T set S = 'd' where I = 1").execute();
    FAIL() << "the snapshot's update did not fail";
  } catch (const Error& e) {
    EXPECT_TRUE(e.hasCode(isc_lock_conflict) || e.hasCode(isc_update_conflict) || e.hasCode(isc_deadlock))
        << e.text().toStdString();
    EXPECT_TRUE(e.isLockConflict());
  }
  snap.rollback();
  // a refusal of another kind is no conflict
  try {
    Statement(b, "insert into T (I) values ('not a number')").execute();
    FAIL() << "the insert did not fail";
  } catch (const Error& e) {
    EXPECT_FALSE(e.isLockConflict()) << e.text().toStdString();
  }
}

TEST_F(FbClientTest, ProcedureCallerMapsNamesAndSendsNullForUnsetInputs) {
  Transaction tr(att);
  tr.start();
  ProcedureCaller sp(tr);
  sp.prepare("SP_I_U_SETTING");
  // set out of order, and leave the date, time and char inputs unset
  sp.set("IP_IGNORE_TYPE", 1);
  sp.set("IP_PAR_TYPE", 1);
  sp.set("IP_PAR_STR_VALUE", QStringLiteral("Склад №1"));
  sp.set("IP_PAR_NAME", "Main_Store_ID");
  sp.set("IP_PAR_INT_VALUE", 5);
  sp.set("IP_PAR_FLT_VALUE", Decimal::fromUnits(10500, 4));
  sp.execute();
  sp.close();

  sp.prepare("sp_get_setting");
  sp.set("IP_PAR_NAME", "Main_Store_ID");
  sp.set("IP_PAR_TYPE", 1);
  sp.set("IP_IGNORE_TYPE", 1);
  sp.execute();
  EXPECT_EQ(sp.out("OP_PAR_STR_VALUE").toString(), QStringLiteral("Склад №1"));
  EXPECT_EQ(sp.out("OP_PAR_INT_VALUE").toInt(), 5);
  EXPECT_DOUBLE_EQ(sp.out("OP_PAR_FLT_VALUE").toDouble(), 1.05);
  EXPECT_TRUE(sp.out("OP_PAR_CHAR_VALUE").isNull());
  EXPECT_TRUE(sp.out("OP_PAR_DATE_VALUE").isNull());
  EXPECT_THROW(sp.out("OP_NOTHING"), Error);
  EXPECT_THROW(sp.set("IP_NOTHING", 1), Error);

  // a second preparation starts with every input null again
  sp.prepare("SP_GET_SETTING");
  sp.set("IP_PAR_TYPE", 1);
  sp.set("IP_IGNORE_TYPE", 1);
  sp.execute();
  EXPECT_TRUE(sp.out("OP_PAR_STR_VALUE").isNull());

  EXPECT_THROW(sp.prepare("SP_NO_SUCH_PROCEDURE"), Error);
}

TEST_F(FbClientTest, ProcedureErrorCarriesTheExceptionCode) {
  Transaction tr(att);
  tr.start();
  ProcedureCaller sp(tr);
  sp.prepare("SP_GET_LAST_PERIOD");
  sp.execute();
  const int last = int(sp.out("OP_PER_ID").toInt());
  sp.prepare("SP_INSERT_PERIOD");
  sp.set("IP_PER_ID", last);  // already there
  sp.set("IP_PER_SHOT_NAME", "12.2026");
  sp.set("IP_PER_NAME", QStringLiteral("Декабрь 2026 г."));
  sp.set("IP_PER_FIRST_DATE", QDate(2026, 12, 1));
  sp.set("IP_PER_LAST_DATE", QDate(2026, 12, 31));
  try {
    sp.execute();
    FAIL() << "a period was inserted twice";
  } catch (const Error& e) {
    EXPECT_TRUE(e.hasCode(isc_except)) << e.text().toStdString();
  }
}

// Another attachment ends this one, as a server restart or an administrator would: every call on it
// then fails with a lost connection, and the attachment's owner hears of it even where the caller
// swallows the error.
TEST_F(FbClientTest, AKilledAttachmentIsALostConnection) {
  std::vector<QString> heard;
  att.setLostHandler([&](const Error& e) { heard.push_back(e.text()); });
  Transaction tr(att, true);
  Statement q(tr, "select count(*) from RDB$RELATIONS");
  q.execute();
  tr.commit();
  att.ping();
  {
    Attachment admin;
    admin.attach(db.params());
    Transaction kill(admin);
    kill.start();
    admin.executeImmediate(kill, "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    kill.commit();
  }
  try {
    q.execute();
    FAIL() << "the statement ran on a killed attachment";
  } catch (const Error& e) {
    EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
  }
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(att.isLost());
  EXPECT_THROW(att.ping(), Error);
  EXPECT_EQ(heard.size(), 2u);
  // errors of the statement itself are no lost connection
  Attachment other;
  other.attach(db.params());
  Transaction t2(other);
  try {
    Statement bad(t2, "select NOPE from RDB$DATABASE");
    FAIL();
  } catch (const Error& e) {
    EXPECT_FALSE(e.isConnectionLost());
  }
  EXPECT_FALSE(other.isLost());
  tr.rollback();
}

TEST_F(FbClientTest, BatchedStatementsRunForEveryRowInOrder) {
  // 7 rows through blocks of 3: two full blocks and the rest, each row's inputs used twice
  Transaction tr(att);
  tr.start();
  ProcedureBatch batch = ProcedureBatch::statements(
      tr, "INSERT INTO T (I, S) VALUES ({0}, {1}); UPDATE T SET N = {2} WHERE I = {0} AND S = {1};",
      {"INTEGER", "VARCHAR(20)", "NUMERIC(18,2)"}, 3);
  for (int i = 1; i <= 7; ++i) batch.add({i, QStringLiteral("строка %1").arg(i), Decimal::fromUnits(i * 125, 2)});
  EXPECT_EQ(batch.pending(), 1);
  batch.flush();
  Statement q(tr, "select I, S, N from T order by I");
  q.open();
  for (int i = 1; i <= 7; ++i) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.field(0).toInt(), i);
    EXPECT_EQ(q.field(1).toString(), QStringLiteral("строка %1").arg(i));
    EXPECT_EQ(q.field(2).toString(), Decimal::fromUnits(i * 125, 2).toString());
  }
  EXPECT_FALSE(q.next());
  q.close();
  // a row the server refuses fails its block, and the rows of the block are dropped
  batch.add({8, QString(21, QLatin1Char('x')), Decimal()});
  EXPECT_THROW(batch.flush(), Error);
  EXPECT_EQ(batch.pending(), 0);
  tr.rollback();
}

TEST(FbServerName, LocalPathsHaveNoServer) {
  EXPECT_EQ(serverOf("/var/lib/x.fdb"), "");
  EXPECT_EQ(serverOf("C:\\Base\\X.GDB"), "");
  EXPECT_EQ(serverOf("127.0.0.1:/tmp/x.fdb"), "127.0.0.1");
  EXPECT_EQ(serverOf("server:C:\\Base\\X.GDB"), "server");
}

}  // namespace
