#pragma once
// What every test against the suite's Firebird server starts from: the server's folder
// (TOVARIX_FB_SERVER_DIR, set by CTest, which starts the server), its SYSDBA password, the
// folder it keeps its databases in, and the program's binary for the tests that run it.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <pwd.h>
#include <unistd.h>

namespace tvx::test {

// A file's text, trimmed; empty when it cannot be read.
inline QString readTextFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll()).trimmed();
}

// Copies a database file into the server's folder under `name`, owned by the server's user; the
// database's name on the server ("127.0.0.1:/folder/name"), empty when it cannot be copied.
inline QString copyToServer(const QString& file, const QString& dbDir, const QString& name) {
  const QString target = dbDir + QLatin1Char('/') + name;
  QFile::remove(target);
  if (!QFile::copy(file, target)) return QString();
  if (const passwd* pw = ::getpwnam("firebird")) {
    if (::chown(QFile::encodeName(target).constData(), pw->pw_uid, pw->pw_gid) != 0) return QString();
  }
  return QStringLiteral("127.0.0.1:") + target;
}

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString dir = qEnvironmentVariable("TOVARIX_FB_SERVER_DIR");
    ASSERT_FALSE(dir.isEmpty()) << "run through CTest, which starts the server";
    password = readTextFile(dir + "/password");
    dbDir = readTextFile(dir + "/dbdir");
    ASSERT_FALSE(password.isEmpty());
    ASSERT_FALSE(dbDir.isEmpty());
    bin = qEnvironmentVariable("TOVARIX_BIN");
  }

  QString password, dbDir, bin;
};

}  // namespace tvx::test
