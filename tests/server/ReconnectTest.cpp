// A workstation against the test server when the server goes away: the server process is killed
// in the middle of a session (its guard starts a new one), and the office notices, says so,
// attaches again and carries on. Also what the user reads when connecting fails, and the
// password of --create-database taken from the environment or standard input.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ServerFixture.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;

namespace {

bool serverListens() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(3050);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

QString procField(qint64 pid, const char* file) { return test::readTextFile(QStringLiteral("/proc/%1/%2").arg(pid).arg(file)); }

// The server process that a guard restarts when it dies: a "firebird" whose parent is "fbguard".
qint64 guardedServerPid() {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok || procField(pid, "comm") != QLatin1String("firebird")) continue;
    const QStringList stat = procField(pid, "stat").section(')', 1).split(' ', Qt::SkipEmptyParts);
    if (stat.size() > 1 && procField(stat[1].toLongLong(), "comm") == QLatin1String("fbguard")) return pid;
  }
  return 0;
}

class ReconnectTest : public test::ServerFixture {
 protected:
  void TearDown() override {
    for (const QString& f : made) QFile::remove(f);
  }
  // The fixture's database with the sample office, moved to the server's folder; its server name.
  QString sampleOnServer() {
    test::fillSampleOffice(fx.db.path());
    const QString name = QStringLiteral("reconnect-%1.fdb").arg(::getpid());
    made << dbDir + QLatin1Char('/') + name;
    return test::copyToServer(fx.db.path(), dbDir, name);
  }
  void writeIni(const QString& database, const QString& pass) {
    fx.writeSettingsIniText(("DataBaseName=" + database + "\r\nDBLogin=SYSDBA\r\nDBPassword=" + pass +
                             "\r\nCurOC=REC\r\n").toUtf8());
  }
  int runProgram(const QStringList& args, const QByteArray& input, const QProcessEnvironment& env, QString* err) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(bin, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  QStringList made;
  test::OfficeFixture fx;
};

TEST_F(ReconnectTest, AServerRestartCostsAMessageNotARestart) {
  const qint64 server = guardedServerPid();
  if (server == 0) GTEST_SKIP() << "the server listening on 3050 runs without a guard that would restart it";
  const QString database = sampleOnServer();
  ASSERT_FALSE(database.isEmpty());
  writeIni(database, password);
  Office& office = fx.makeOffice();
  ASSERT_TRUE(office.core.connect()) << fx.seam.texts().join(" | ").toStdString();
  ASSERT_TRUE(office.participants.custSelected(test::sample::kIvanova));
  office.orders.ordersRefresh();
  ASSERT_EQ(office.orders.orderList().recordCount(), 2);

  // the server dies and its guard starts a new one
  ASSERT_EQ(::kill(pid_t(server), SIGKILL), 0);
  QElapsedTimer wait;
  wait.start();
  while ((guardedServerPid() == server || !serverListens()) && wait.elapsed() < 15000) QThread::msleep(50);
  ASSERT_TRUE(serverListens()) << "the guard did not start a new server";

  // the next operation tells the truth, not that no order is selected, and opens no dialog
  fx.seam.messages.clear();
  EXPECT_FALSE(office.orders.orderEdit(test::sample::kOrderK115));
  ASSERT_EQ(fx.seam.messages.size(), 1u) << fx.seam.texts().join(" | ").toStdString();
  const QString lost = fx.seam.messages[0].text;
  EXPECT_TRUE(lost.startsWith("Связь с сервером базы данных потеряна.\r")) << lost.toStdString();
  EXPECT_GT(lost.size(), QString("Связь с сервером базы данных потеряна.\r").size());  // the reason follows
  EXPECT_TRUE(fx.orderDialogs.editorCalls.empty());
  EXPECT_TRUE(office.core.isConnectionLost());

  // the user declines to try again: the next operation says the same once more
  fx.seam.messages.clear();
  fx.seam.answers = {mrNo};
  EXPECT_FALSE(office.core.recoverConnection());
  ASSERT_EQ(fx.seam.messages.size(), 1u);
  EXPECT_EQ(fx.seam.messages[0].text, "Повторить попытку?");
  EXPECT_EQ(fx.seam.messages[0].buttons, kMsgQuestion);
  fx.seam.messages.clear();
  EXPECT_FALSE(office.orders.orderEdit(test::sample::kOrderK115));
  ASSERT_EQ(fx.seam.messages.size(), 1u);
  EXPECT_TRUE(fx.seam.messages[0].text.startsWith("Связь с сервером базы данных потеряна.\r"));

  // then agrees: both connections are attached again and the lists stand where they stood
  fx.seam.messages.clear();
  fx.seam.answers = {mrYes};
  ASSERT_TRUE(office.core.recoverConnection()) << fx.seam.texts().join(" | ").toStdString();
  EXPECT_EQ(fx.seam.texts(), QStringList({"Повторить попытку?", "Связь с сервером базы данных восстановлена."}));
  EXPECT_FALSE(office.core.isConnectionLost());
  EXPECT_EQ(office.participants.currentCustId(), test::sample::kIvanova);
  EXPECT_EQ(office.orders.orderList().recordCount(), 2);

  // and works: an order's header is changed and saved
  fx.seam.messages.clear();
  fx.orderDialogs.orderDialogs.push_back([](OrderValues& v) { v.paydesk = 1; });
  EXPECT_TRUE(office.orders.orderEdit(test::sample::kOrderK115)) << fx.seam.texts().join(" | ").toStdString();
  EXPECT_TRUE(fx.seam.messages.empty()) << fx.seam.texts().join(" | ").toStdString();
  ASSERT_TRUE(office.orders.orderList().locate("ORDER_ID", test::sample::kOrderK115));
  EXPECT_EQ(office.orders.orderList().field("ORDER_PAYDESK").toInt(), 1);
}

TEST_F(ReconnectTest, AFailedConnectionSaysWhy) {
  // a file the server can read that is no database
  const QString junk = dbDir + QStringLiteral("/junk-%1.fdb").arg(::getpid());
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(16384, 'x'));
  }
  made << junk;
  if (const passwd* pw = ::getpwnam("firebird")) ASSERT_EQ(::chown(QFile::encodeName(junk).constData(), pw->pw_uid, pw->pw_gid), 0);
  const QString database = sampleOnServer();
  ASSERT_FALSE(database.isEmpty());

  struct Case {
    const char* what;
    QString database, password;
    const char* reasonHas;
  };
  const Case cases[] = {
      {"wrong password", database, "not-" + password, "password"},
      {"missing file", "127.0.0.1:" + dbDir + "/none.fdb", password, "none.fdb"},
      {"not a database", "127.0.0.1:" + junk, password, "junk-"},
  };
  const QString head = QStringLiteral("Ошибка связи с базой данных!\r");
  QStringList reasons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeIni(c.database, c.password);
    fx.seam.messages.clear();
    Office& office = fx.makeOffice();
    EXPECT_FALSE(office.core.connect());
    ASSERT_EQ(fx.seam.messages.size(), 1u);
    const QString text = fx.seam.messages[0].text;
    EXPECT_EQ(fx.seam.messages[0].caption, "Инициализация");
    ASSERT_TRUE(text.startsWith(head)) << text.toStdString();
    const QString reason = text.mid(head.size());
    EXPECT_TRUE(reason.contains(QLatin1String(c.reasonHas), Qt::CaseInsensitive)) << reason.toStdString();
    EXPECT_FALSE(reason.contains('\n'));  // the message window breaks lines at '\r'
    reasons << reason;
  }
  EXPECT_EQ(reasons.removeDuplicates(), 0) << reasons.join(" | ").toStdString();
}

TEST_F(ReconnectTest, TheCreationPasswordComesFromTheEnvironmentOrStandardInput) {
  if (bin.isEmpty()) GTEST_SKIP() << "TOVARIX_BIN is not set";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("TOVARIX_PASSWORD");
  const QString base = dbDir + QStringLiteral("/pw-%1-").arg(::getpid());
  QString err;

  ASSERT_EQ(runProgram({"--create-database", "127.0.0.1:" + base + "stdin.fdb", "--user", "SYSDBA", "--password-stdin"},
                       password.toUtf8() + "\n", env, &err),
            0)
      << err.toStdString();
  made << base + "stdin.fdb";

  QProcessEnvironment withPassword = env;
  withPassword.insert("TOVARIX_PASSWORD", password);
  ASSERT_EQ(runProgram({"--create-database", "127.0.0.1:" + base + "env.fdb", "--user", "SYSDBA"}, {}, withPassword, &err), 0)
      << err.toStdString();
  made << base + "env.fdb";
  EXPECT_TRUE(QFile::exists(base + "stdin.fdb"));
  EXPECT_TRUE(QFile::exists(base + "env.fdb"));

  // standard input wins over the environment; a wrong password gets the server's reason
  EXPECT_EQ(runProgram({"--create-database", "127.0.0.1:" + base + "wrong.fdb", "--password-stdin"}, "wrong\n",
                       withPassword, &err),
            1);
  EXPECT_TRUE(err.contains("password", Qt::CaseInsensitive)) << err.toStdString();
  EXPECT_FALSE(QFile::exists(base + "wrong.fdb"));
}

}  // namespace
