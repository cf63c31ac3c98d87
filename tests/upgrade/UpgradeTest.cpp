// Databases made by the program as it stood at the end of each earlier stage of its work (the
// released scripts in db-history/), holding a small office, upgraded by today's program: the
// metadata equals a database made today, the office's data is unchanged, the stock check is
// clean, and a second upgrade changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "data/DbSchema.h"
#include "data/fb/ScriptRunner.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;

namespace {

const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("masterkey");

fb::ConnectParams paramsOf(const QString& path) { return {path, kUser, kPassword}; }

// A database made with the released scripts up to `lastScript`, as the program of that time made it.
void makeReleasedDatabase(const QString& path, int lastScript) {
  fb::Attachment att;
  att.create(paramsOf(path));
  const QDir dir(QStringLiteral(TOVARIX_TEST_DIR "/db-history"));
  for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    if (f.left(3).toInt() > lastScript) continue;
    QFile file(dir.filePath(f));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + f.toStdString());
    fb::runScript(att, QString::fromUtf8(file.readAll()), f);
  }
  att.detach();
}

// The sample office, with the stock balances its orders give (every order sends 2 of 1001 and
// 1 of 1002 from the main store to a distributor).
void fillOffice(const QString& path) {
  test::fillSampleOffice(path);
  test::execSql(path, {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, -6)",
                       "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1002, -3)"});
}

// Every row of every table that keeps data, as text, per table; the records of the scripts and
// of the code are left out (an upgrade writes them).
QMap<QString, QStringList> tableData(const QString& path) {
  QMap<QString, QStringList> out;
  fb::Attachment att;
  att.attach(paramsOf(path));
  fb::Transaction tr(att, true);
  tr.start();
  QStringList tables;
  fb::Statement t(tr, "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                      "and RDB$VIEW_BLR is null and RDB$RELATION_TYPE = 0 and RDB$RELATION_NAME not in ('DB_VERSION', 'DB_CODE')");
  t.open();
  while (t.next()) tables.append(t.field(0).toString());
  t.close();
  for (const QString& table : tables) {
    QStringList rows;
    fb::Statement q(tr, QStringLiteral("select * from %1").arg(table));
    q.open();
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.fieldCount(); ++i) cells.append(q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).toString());
      rows.append(cells.join(QLatin1Char('|')));
    }
    rows.sort();
    out.insert(table, rows);
  }
  tr.rollback();
  return out;
}

// The database's metadata as isql extracts it, without the line naming the file.
QStringList metadata(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("isql-fb"), {"-x", "-user", kUser, "-password", kPassword, path});
  if (!p.waitForFinished(120000) || p.exitCode() != 0)
    throw std::runtime_error("isql-fb -x failed: " + p.readAllStandardError().toStdString());
  QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
  lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("/* CREATE DATABASE")); });
  return lines;
}

// The lines one extract has and the other lacks, for a readable failure.
QString difference(const QStringList& a, const QStringList& b) {
  QStringList onlyA = a, onlyB = b;
  for (const QString& l : b) onlyA.removeOne(l);
  for (const QString& l : a) onlyB.removeOne(l);
  return QStringLiteral("only in the upgraded database:\n%1\nonly in the new one:\n%2")
      .arg(onlyA.mid(0, 30).join('\n'), onlyB.mid(0, 30).join('\n'));
}

// Connects the program to the database as a workstation does (which upgrades it) and runs the
// stock check; returns the differences it found.
std::vector<StockDifference> connectAndCheckStock(const QString& path) {
  test::OfficeFixture f;
  f.writeSettingsIniText("DataBaseName=" + path.toUtf8() + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=UPG01\r\n");
  Office& office = f.makeOffice();
  if (!office.core.connect()) throw std::runtime_error("the program did not connect: " + f.seam.texts().join(" | ").toStdString());
  return office.catalogue.checkStock();
}

QString scalarText(const QString& path, const QString& sql) {
  fb::Attachment att;
  att.attach(paramsOf(path));
  fb::Transaction tr(att, true);
  fb::Statement q(tr, sql);
  q.execute();
  return q.field(0).toString();
}

struct Stage {
  const char* name;
  int lastScript;
};

void PrintTo(const Stage& s, std::ostream* os) { *os << s.name; }

class UpgradeFromStage : public ::testing::TestWithParam<Stage> {};

TEST_P(UpgradeFromStage, EqualsANewDatabaseKeepsTheOfficeAndIsDoneOnce) {
  static const QStringList fresh = metadata(test::templateDatabase());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.fdb"));
  makeReleasedDatabase(path, GetParam().lastScript);
  fillOffice(path);
  const auto before = tableData(path);
  ASSERT_FALSE(before.value("ORDERS").isEmpty());

  EXPECT_TRUE(connectAndCheckStock(path).empty());
  const QStringList upgraded = metadata(path);
  EXPECT_TRUE(upgraded == fresh) << difference(upgraded, fresh).toStdString();
  const auto after = tableData(path);
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    if (after.contains(it.key()))
      EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    else  // a work table made temporary: it held nothing to keep
      EXPECT_TRUE(it.value().isEmpty()) << it.key().toStdString();
  }

  // a second start finds nothing to do
  const QString versions = scalarText(path, "select list(VER_NUMBER || ' ' || VER_APPLIED) from DB_VERSION");
  const QString applied = scalarText(path, "select max(CODE_APPLIED) || ' ' || count(*) from DB_CODE");
  {
    fb::Attachment att;
    att.attach(paramsOf(path));
    EXPECT_FALSE(upgradePending(att));
  }
  EXPECT_TRUE(connectAndCheckStock(path).empty());
  EXPECT_EQ(scalarText(path, "select list(VER_NUMBER || ' ' || VER_APPLIED) from DB_VERSION"), versions);
  EXPECT_EQ(scalarText(path, "select max(CODE_APPLIED) || ' ' || count(*) from DB_CODE"), applied);
  EXPECT_TRUE(metadata(path) == upgraded);
  EXPECT_EQ(tableData(path), after);
}

// The ends of the earlier stages: the scripts each one had (none changed after its stage).
INSTANTIATE_TEST_SUITE_P(Released, UpgradeFromStage,
                         ::testing::Values(Stage{"orders", 6}, Stage{"money", 9}, Stage{"reports", 14},
                                           Stage{"locking", 18}, Stage{"saving", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
