// New customers on a database of the server: a store and a distributor created by one
// workstation are found, chosen and ordered for at once by another one.
#include <gtest/gtest.h>

#include <unistd.h>

#include "ServerFixture.h"
#include "support/NewCustomers.h"

using namespace tvx;

namespace {

class NewCustomersServerTest : public test::ServerFixture {
 protected:
  void TearDown() override {
    if (!file.isEmpty()) QFile::remove(file);
  }
  void pointAt(test::OfficeFixture& fx, const QString& database, const char* oc) {
    fx.writeSettingsIniText(("DataBaseName=" + database + "\r\nDBLogin=SYSDBA\r\nDBPassword=" + password + "\r\nCurOC=" +
                             oc + "\r\n").toUtf8());
  }
  QString file;
};

TEST_F(NewCustomersServerTest, CreatedOnAnotherWorkstation) {
  test::OfficeFixture mine, theirs;
  test::fillSampleOffice(mine.db.path());
  const QString name = QStringLiteral("new-customers-%1.fdb").arg(::getpid());
  const QString database = test::copyToServer(mine.db.path(), dbDir, name);
  ASSERT_FALSE(database.isEmpty());
  file = dbDir + QLatin1Char('/') + name;
  pointAt(mine, database, "SRV1");
  pointAt(theirs, database, "SRV2");
  ASSERT_TRUE(mine.makeOffice().core.connect()) << mine.seam.texts().join(" | ").toStdString();
  ASSERT_TRUE(theirs.makeOffice().core.connect()) << theirs.seam.texts().join(" | ").toStdString();
  test::expectNewCustomersFoundAtOnce(theirs, mine, {"0000050", "0000200"});
}

}  // namespace
