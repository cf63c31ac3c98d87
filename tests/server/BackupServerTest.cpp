// Copies of a database on the test server: taken and restored by the server's services (the copy
// file on the server's side), the restore proving the copy under a name of its own first.
#include <gtest/gtest.h>

#include <QFile>
#include <unistd.h>

#include "ServerFixture.h"
#include "app/Batch.h"
#include "data/Backups.h"
#include "data/DbSchema.h"
#include "support/DbFixture.h"

using namespace tvx;

namespace {

class BackupServerTest : public test::ServerFixture {
 protected:
  fb::ConnectParams on(const QString& name) {
    return {QStringLiteral("127.0.0.1:%1/%2-%3.fdb").arg(dbDir, name).arg(::getpid()), QStringLiteral("SYSDBA"), password};
  }
  void TearDown() override {
    for (const QString& n : {"office", "restored"})
      try {
        if (databaseExists(on(n))) fb::dropDatabase(on(n));
      } catch (const fb::Error&) {
      }
  }
};

TEST_F(BackupServerTest, ACopyTakenOnTheServerIsRestoredThereWithTheSameData) {
  const fb::ConnectParams office = on("office");
  createDatabase(office);
  {
    fb::Attachment att;
    att.attach(office);
    fb::Transaction tr(att);
    tr.start();
    for (const char* sql : {"insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (1, 'Закупочная', 643, 1)",
                            "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000001', '0000001', '0000001', 3)",
                            "insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
                            "values ('0000001', 'Главный склад', '0000001', 1, 1)"})
      fb::Statement(tr, QString::fromUtf8(sql)).execute();
    tr.commit();
  }
  const QString file = QStringLiteral("%1/office-%2.fbk").arg(dbDir).arg(::getpid());
  takeBackup(office, file);
  ASSERT_TRUE(QFile::exists(file));

  const fb::ConnectParams restored = on("restored");
  restoreBackup(file, restored, false, checkRestoredStock);
  EXPECT_EQ(test::tableRows(restored), test::tableRows(office));
  fb::ConnectParams scratch = restored;
  scratch.database += QStringLiteral(".restoring");
  EXPECT_FALSE(databaseExists(scratch));

  // an existing database is kept unless replaced, and a file that is no copy changes nothing
  EXPECT_THROW(restoreBackup(file, restored, false, checkRestoredStock), fb::Error);
  const QString junk = QStringLiteral("%1/junk-%2.fbk").arg(dbDir).arg(::getpid());
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  EXPECT_THROW(restoreBackup(junk, restored, true, checkRestoredStock), fb::Error);
  EXPECT_EQ(test::tableRows(restored), test::tableRows(office));
  restoreBackup(file, restored, true, checkRestoredStock);
  EXPECT_EQ(test::tableRows(restored), test::tableRows(office));
  EXPECT_FALSE(databaseExists(scratch));
  QFile::remove(file);
  QFile::remove(junk);
}

}  // namespace
