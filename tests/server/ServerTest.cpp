// Against a Firebird server on 127.0.0.1 (started by the test fixture): the program creates a
// database there from its scripts, and the core connects to it over the network.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ServerFixture.h"
#include "support/ScriptedSeam.h"
#include "data/Core.h"
#include "util/PeriodCodes.h"

using namespace tvx;

namespace {

class ServerTest : public test::ServerFixture {
 protected:
  // Runs the program binary with `args`, waiting up to 120 seconds; returns its exit code, or -1
  // when it did not exit normally (crashed or was killed), and hands back its standard error
  // through `err` when given.
  int runProgram(const QStringList& args, QString* err = nullptr) {
    QProcess p;
    p.start(bin, args);
    p.waitForFinished(120000);
    if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
};

TEST_F(ServerTest, CreateDatabaseOnTheServerAndWorkWithIt) {
  const QString name = "127.0.0.1:" + dbDir + "/store.fdb";
  QString err;
  ASSERT_EQ(runProgram({"--create-database", name, "--user", "SYSDBA", "--password", password}, &err), 0)
      << err.toStdString();
  // a second creation of the same database is refused with a message
  EXPECT_NE(runProgram({"--create-database", name, "--user", "SYSDBA", "--password", password}, &err), 0);
  // `err` now holds the second run's standard error, so the refusal's text is what is checked.
  EXPECT_TRUE(err.contains("cannot create the database")) << err.toStdString();

  QTemporaryDir data;
  {
    QFile ini(data.filePath("Settings.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Lines end in "\r\n"; the core reads the database name, login, password and CurOC from here.
    ini.write(("DataBaseName=" + name + "\r\nDBLogin=SYSDBA\r\nDBPassword=" + password + "\r\nCurOC=SRV\r\n").toUtf8());
  }
  test::ScriptedSeam seam;
  DbSettingsValues office;
  office.mainStoreId = "0000001";
  // Queued answer for the settings dialog a fresh database may open; Main_Store_ID is checked
  // against it below.
  seam.settingsDialogs.push_back(office);
  {
    Core core(seam, data.path(), data.path());
    ASSERT_TRUE(core.connect()) << seam.texts().join(" | ").toStdString();
    EXPECT_EQ(core.periodList().recordCount(), 12);
    EXPECT_EQ(core.getSettingStr("Main_Store_ID"), "0000001");
    // Answers yes to the question periodAddYear asks, so the year is added: the last period
    // becomes December of next year.
    seam.answers = {mrYes};
    EXPECT_TRUE(core.periodAddYear());
    EXPECT_EQ(core.getLastPeriod(), periods::codeOf(QDate::currentDate().year() + 1, 12));
  }
  // the next start finds everything configured
  seam.messages.clear();
  // The first Core is gone with its scope; an empty message list shows no dialog or error, and 24
  // periods are the 12 created plus the 12 added.
  Core again(seam, data.path(), data.path());
  ASSERT_TRUE(again.connect());
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(again.periodList().recordCount(), 24);
}

TEST_F(ServerTest, WrongPasswordIsAConnectionError) {
  const QString name = "127.0.0.1:" + dbDir + "/refused.fdb";
  EXPECT_NE(runProgram({"--create-database", name, "--user", "SYSDBA", "--password", "not-" + password}), 0);
  QTemporaryDir data;
  QFile ini(data.filePath("Settings.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // Unlike the first test's settings, no CurOC line; the wrong password alone must fail.
  ini.write(("DataBaseName=127.0.0.1:" + dbDir + "/store.fdb\r\nDBLogin=SYSDBA\r\nDBPassword=wrong\r\n").toUtf8());
  ini.close();
  test::ScriptedSeam seam;
  Core core(seam, data.path(), data.path());
  EXPECT_FALSE(core.connect());
  // Exactly one message: the connection error, with the server's reason after the '\r'.
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Ошибка связи с базой данных!\r")) << seam.messages[0].text.toStdString();
}

}  // namespace
