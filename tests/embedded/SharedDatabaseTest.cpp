// One embedded database, two processes: while this process has the database open, as the
// program's window does, the program's batch mode runs as a process of its own on the same
// file, reads what this process committed and writes its document. A process that holds the
// file for itself alone makes the batch mode say so in Russian.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "data/fb/SharedEngine.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// This process works in the program's mode, set before its first database call.
const bool kShared = fb::shareEmbeddedDatabases();

class SharedDatabaseTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kShared) << "the engine's root was set from outside (FIREBIRD)";
    bin = qEnvironmentVariable("TOVARIX_BIN");
    ASSERT_FALSE(bin.isEmpty()) << "run through CTest, which names the program";
    fillSampleOffice(db.path());
    writeSettingsIni();
  }
  // The program's batch mode in a process of its own, on this fixture's Data folder.
  int runProgram(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(bin, QStringList{"--data-dir", dataDir.path()} + args);
    if (!p.waitForFinished(120000)) p.kill();
    err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  QString bin, err;
  QTemporaryDir out;
};

TEST_F(SharedDatabaseTest, ABatchReportWhileTheProgramHasTheDatabaseOpen) {
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect()) << seam.texts().join(" | ").toStdString();
  // an order made here, committed, while this process stays attached
  d.core.curPage = page::kOrders;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  d.core.curSupplier = sample::kSupplier;
  orderDialogs.orderDialogs.push_back([](OrderValues&) {});
  orderDialogs.itemsDialogs.push_back([](const ItemsContext&, QVector<ItemLine>& l) { l = {{1001, 2, Decimal(), Decimal()}}; });
  const int id = d.orders.orderNew();
  ASSERT_GT(id, 0) << seam.texts().join(" | ").toStdString();

  const QString pdf = out.filePath("invoice.pdf");
  ASSERT_EQ(runProgram({"--report", "invoice", "--id", QString::number(id), "--output", pdf}), 0) << err.toStdString();
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(5), "%PDF-");
  // and this process goes on working on the file
  d.orders.ordersRefresh(id);
  EXPECT_EQ(d.orders.currentOrderId(), id);
  EXPECT_EQ(scalar(QString("select count(*) from ITEMS where ITEM_ORDER_ID = %1").arg(id)), 1);
}

TEST_F(SharedDatabaseTest, AProgramHoldingTheFileAloneIsNamedInRussian) {
  // an engine configured to open files for its process alone, as the engine's default is
  QTemporaryDir exclusive;
  {
    QFile conf(exclusive.filePath("firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("ServerMode = Super\n");
  }
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect()) << seam.texts().join(" | ").toStdString();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("FIREBIRD", exclusive.path());
  const QString pdf = out.filePath("invoice.pdf");
  EXPECT_EQ(runProgram({"--report", "invoice", "--id", QString::number(sample::kOrderK115), "--output", pdf}, env), 1);
  EXPECT_TRUE(err.contains("Ошибка связи с базой данных!\nФайл базы данных уже открыт другой программой")) << err.toStdString();
  EXPECT_TRUE(err.contains("Закройте ту программу")) << err.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
