// How the program names a database and logs in outside the window: the password of
// --create-database kept off the command line, and a database in a folder with Cyrillic letters
// created and used under the C locale.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sstream>

#include "app/CommandLine.h"

using namespace tvx;

namespace {

TEST(ConnectionOptionsTest, TheCreationPasswordComesFromTheOptionStandardInputOrTheEnvironment) {
  // One way of giving the password for --create-database: the extra options, the text on standard
  // input, the environment value, and the password expected back.
  struct Case {
    const char* what;
    QStringList args;
    const char* input;
    const char* env;  // TOVARIX_PASSWORD; nullptr: not set
    QString expected;
  };
  // The option wins over the environment, and standard input also wins over it. Only the first
  // line is read and its CR LF end is dropped, so "in put" keeps its space. A last line with no
  // line end is taken whole. With nothing given, the first-run password is used.
  const Case cases[] = {
      {"the option", {"--password", "opt"}, "", "env", "opt"},
      {"the first line of standard input", {"--password-stdin"}, "in put\r\nsecond\n", "env", "in put"},
      {"standard input without a line end", {"--password-stdin"}, "last", nullptr, "last"},
      {"the environment", {}, "ignored\n", "env", "env"},
      {"the first-run password", {}, "ignored\n", nullptr, "quartzbox"},
  };
  // The caller's TOVARIX_PASSWORD is saved and restored after the loop; wasSet tells an unset
  // variable apart from one set to an empty value.
  const QByteArray saved = qgetenv("TOVARIX_PASSWORD");
  const bool wasSet = qEnvironmentVariableIsSet("TOVARIX_PASSWORD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.env) qputenv("TOVARIX_PASSWORD", c.env);
    else qunsetenv("TOVARIX_PASSWORD");
    const CommandLine cl = parseCommandLine(QStringList{"--create-database", "x.fdb"} + c.args);
    ASSERT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    // A string stream stands in for standard input.
    std::istringstream in(c.input);
    EXPECT_EQ(createDatabasePassword(cl, in), c.expected);
  }
  if (wasSet) qputenv("TOVARIX_PASSWORD", saved);
  else qunsetenv("TOVARIX_PASSWORD");

  // --password-stdin is rejected without --create-database, and also when given together with
  // --password.
  EXPECT_FALSE(parseCommandLine({"--password-stdin"}).error.isEmpty());
  EXPECT_FALSE(parseCommandLine({"--create-database", "x.fdb", "--password", "p", "--password-stdin"}).error.isEmpty());
  EXPECT_TRUE(usageText().contains("--password-stdin"));
  EXPECT_TRUE(usageText().contains("TOVARIX_PASSWORD"));
}

TEST(ConnectionOptionsTest, ACyrillicFolderWorksUnderTheCLocale) {
  const QString bin = qEnvironmentVariable("TOVARIX_BIN");
  if (bin.isEmpty()) GTEST_SKIP() << "TOVARIX_BIN is not set";
  QTemporaryDir tmp;
  ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("Склад/Данные")));
  const QString database = tmp.filePath(QStringLiteral("Склад/Тест.fdb"));
  const QString dataDir = tmp.filePath(QStringLiteral("Склад/Данные"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Under the C locale with the offscreen platform, and with no password in the environment, the
  // database gets the first-run password that the settings file below logs in with.
  env.insert("LC_ALL", "C");
  env.insert("LANG", "C");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.remove("TOVARIX_PASSWORD");
  QProcess p;
  p.setProcessEnvironment(env);

  p.start(bin, {"--create-database", database, "--demo"});
  // Creating a demo database may take longer, so this run is given 120 seconds.
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(database));

  // the program then works on it, Settings.ini naming it in UTF-8
  {
    QFile ini(dataDir + "/Settings.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The database path is written as UTF-8 bytes into Settings.ini, with CR LF line ends.
    ini.write("DataBaseName=" + database.toUtf8() + "\r\nDBLogin=SYSDBA\r\nDBPassword=quartzbox\r\nCurOC=LOC\r\n");
  }
  const QString pdf = tmp.filePath("reserves.pdf");
  // The report reads the new demo database through the Cyrillic path taken from Settings.ini.
  p.start(bin, {"--data-dir", dataDir, "--report", "consolidated-reserves", "--output", pdf});
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(pdf));
}

}  // namespace
