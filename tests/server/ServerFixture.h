#pragma once
// What every test against the suite's Firebird server starts from: the server's folder
// (TOVARIX_FB_SERVER_DIR, set by CTest, which starts the server), its SYSDBA password, the
// folder it keeps its databases in, and the program's binary for the tests that run it.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace tvx::test {

// A file's text, trimmed; empty when it cannot be read.
inline QString readTextFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll()).trimmed();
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
