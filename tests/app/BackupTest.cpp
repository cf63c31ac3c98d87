// Copies of an office's database through the engine's services: taken and restored table for
// table, a restore that never overwrites what it was not told to, and a damaged copy or one whose
// stock does not agree refused with nothing changed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/Batch.h"
#include "data/Backups.h"
#include "support/DbFixture.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;

namespace {

// Connection parameters for a database file under the SYSDBA login. They are used for restore
// targets, which do not exist before the restore.
fb::ConnectParams local(const QString& path) { return {path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")}; }

// The sample office with its stock, and a copy of it taken through the services.
struct Copied {
  // The order matters: the stock is added after the sample office so the balances agree with its
  // orders, and only then is the copy taken. A copy without that stock is refused on restore, as a
  // later test shows.
  Copied() {
    test::fillSampleOffice(db.path());
    test::addSampleStock(db.path());
    takeBackup(db.params(), file);
  }
  test::TestDatabase db;
  QTemporaryDir dir;
  QString file = dir.filePath(QStringLiteral("office.fbk"));
};

// Runs f and returns the text of the fb::Error it throws, or "accepted" when it throws nothing.
// Tests search this text or compare it with "accepted". Exceptions of other types pass through.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const fb::Error& e) {
    return e.text().toStdString();
  }
  return "accepted";
}

}  // namespace

TEST(Backup, ARestoredCopyHoldsTheSameDataTableForTable) {
  Copied c;
  EXPECT_TRUE(QFile::exists(c.file));
  // The finished copy stands under its own name, with no ".part" file left beside it.
  EXPECT_FALSE(QFile::exists(c.file + ".part"));
  const QString target = c.dir.filePath(QStringLiteral("restored.fdb"));
  QStringList report;
  // Replace is false because the target does not exist yet. checkRestoredStock is the check run on
  // the restored data, and every report line the engine sends is collected.
  restoreBackup(c.file, local(target), false, checkRestoredStock, [&](const QString& l) { report << l; });
  EXPECT_FALSE(report.isEmpty());  // the engine's report reached the caller
  EXPECT_EQ(test::tableRows(local(target)), test::tableRows(c.db.params()));
  // No "<target>.restoring" file remains after a successful restore.
  EXPECT_FALSE(QFile::exists(target + ".restoring"));
}

TEST(Backup, AnExistingDatabaseIsReplacedOnlyWhenAskedAndOnlyByASoundCopy) {
  Copied c;
  const auto office = test::tableRows(c.db.params());
  // the database changes after the copy was taken
  test::execSql(c.db.path(), {"delete from BONUSES"});
  const auto changed = test::tableRows(c.db.params());

  // Without replace, a restore onto an existing database throws an error containing "exists
  // already", and the rows stay as they were.
  EXPECT_NE(errorOf([&] { restoreBackup(c.file, c.db.params(), false, checkRestoredStock); }).find("exists already"),
            std::string::npos);
  EXPECT_EQ(test::tableRows(c.db.params()), changed);

  // a damaged copy: refused, and the database stays as it was even with replace
  const QString damaged = c.dir.filePath(QStringLiteral("damaged.fbk"));
  QFile in(c.file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray bytes = in.readAll();
  // Half of a sound copy serves as a damaged one.
  bytes.truncate(bytes.size() / 2);
  QFile out(damaged);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  out.close();
  // Even with replace set, the damaged copy is refused. The database keeps its changed rows, and
  // no "<path>.restoring" file is left.
  EXPECT_NE(errorOf([&] { restoreBackup(damaged, c.db.params(), true, checkRestoredStock); }), "accepted");
  EXPECT_EQ(test::tableRows(c.db.params()), changed);
  EXPECT_FALSE(QFile::exists(c.db.path() + ".restoring"));

  // a file that is no copy at all
  QFile junk(c.dir.filePath(QStringLiteral("junk.fbk")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // A file of 4096 'x' bytes is not a copy at all, and it is refused the same way.
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_NE(errorOf([&] { restoreBackup(junk.fileName(), c.db.params(), true, checkRestoredStock); }), "accepted");
  EXPECT_EQ(test::tableRows(c.db.params()), changed);

  // Only a sound copy with replace set brings back the rows taken before the deletion.
  restoreBackup(c.file, c.db.params(), true, checkRestoredStock);
  EXPECT_EQ(test::tableRows(c.db.params()), office);
}

TEST(Backup, ACopyWhoseStockDisagreesWithItsOrdersIsRefused) {
  test::TestDatabase db;
  // Without addSampleStock, the orders imply balances the stock does not hold. The refusal names
  // the store, the article, the balance (0) and the figure from the orders (-6), and leaves
  // neither the target nor its ".restoring" file.
  test::fillSampleOffice(db.path());  // orders without the balances they give
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("office.fbk"));
  takeBackup(db.params(), file);
  const QString target = dir.filePath(QStringLiteral("restored.fdb"));
  const std::string error = errorOf([&] { restoreBackup(file, local(target), false, checkRestoredStock); });
  EXPECT_NE(error.find("Склад 0000001, артикул 1001: остаток 0, по заказам -6"), std::string::npos) << error;
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_FALSE(QFile::exists(target + ".restoring"));
}

TEST(Backup, TheCommandLineCopiesTheConfiguredDatabaseAndRestoresIt) {
  const QString bin = qEnvironmentVariable("TOVARIX_BIN");
  // The command-line tests need the program's path in TOVARIX_BIN and are skipped without it.
  if (bin.isEmpty()) GTEST_SKIP() << "TOVARIX_BIN is not set";
  test::TestDatabase db;
  test::fillSampleOffice(db.path());
  test::addSampleStock(db.path());
  QTemporaryDir dataDir;
  QFile ini(dataDir.filePath(QStringLiteral("Settings.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // A Settings.ini with CRLF line ends, pointing at the test database. --data-dir below tells the
  // program to read it from this folder.
  ini.write("DataBaseName=" + db.path().toUtf8() + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=TST01\r\n");
  ini.close();
  auto run = [&](const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOVARIX_PASSWORD"), QStringLiteral("masterkey"));
    p.setProcessEnvironment(env);
    p.start(bin, args);
    // Each run may take up to 120 s. On an abnormal exit, the last 2000 bytes of stderr explain
    // why.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().right(2000).toStdString();
    return p.exitCode();
  };
  const QString file = dataDir.filePath(QStringLiteral("copy.fbk"));
  // Exit code 0 means success; 1 below is a refused run.
  EXPECT_EQ(run({"--data-dir", dataDir.path(), "--backup", file}), 0);
  const QString target = dataDir.filePath(QStringLiteral("restored.fdb"));
  EXPECT_EQ(run({"--restore", file, target}), 0);
  EXPECT_EQ(test::tableRows(local(target)), test::tableRows(db.params()));
  // a second restore over it is refused without --replace, and done with it
  EXPECT_EQ(run({"--restore", file, target}), 1);
  EXPECT_EQ(run({"--restore", file, target, "--replace"}), 0);
}

TEST(Backup, DailyCopiesOnePerDayTheNewestSevenKept) {
  test::TestDatabase db;
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Backups"));
  EXPECT_FALSE(lastCopyTime(folder).isValid());
  const QDate first(2026, 3, 1);
  // Nine successive days give nine copies. A second copy on the last day returns no value, because
  // that day's file is already there.
  for (int day = 0; day < 9; ++day) EXPECT_TRUE(takeDailyCopy(db.params(), folder, first.addDays(day)).has_value());
  EXPECT_FALSE(takeDailyCopy(db.params(), folder, first.addDays(8)).has_value());  // today's is there
  QStringList expected;
  // Only the newest seven days are kept (days 2 to 8), named StoreData-yyyy-MM-dd.fbk. In that
  // format, sorting by name is the same as sorting by date.
  for (int day = 2; day < 9; ++day) expected << "StoreData-" + first.addDays(day).toString("yyyy-MM-dd") + ".fbk";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
  EXPECT_TRUE(lastCopyTime(folder).isValid());
}

TEST(Backup, TheSettingsPageOperationsCopyAndRestoreTheConnectedDatabase) {
  test::OfficeFixture f;
  Office& office = f.sampleOffice();
  test::addSampleStock(f.db.path());
  const auto sample = test::tableRows(f.db.params());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("copy.fbk"));

  // The seam stands in for the dialogs: backupFiles supplies the chosen file names, answers queues
  // the replies to questions, and progressShown and messages record what would be shown.
  f.seam.backupFiles = {file};
  ASSERT_TRUE(office.core.backupDatabaseShow());
  EXPECT_TRUE(QFile::exists(file));
  ASSERT_EQ(f.seam.progressShown.size(), 1u);
  EXPECT_FALSE(f.seam.progressShown[0].second.isEmpty());
  EXPECT_EQ(f.seam.messages.back().text, QStringLiteral("Резервная копия базы данных сохранена в файл %1.").arg(file));

  test::execSql(f.db.path(), {"delete from BONUSES"});
  const auto changed = test::tableRows(f.db.params());
  // No to the second question: nothing happens
  f.seam.backupFiles = {file};
  // Yes to the first question and No to the second: the restore returns false, its last message is
  // the warning that the change cannot be undone, and the rows stay changed.
  f.seam.answers = {mrYes, mrNo};
  EXPECT_FALSE(office.core.restoreDatabaseShow(checkRestoredStock));
  EXPECT_TRUE(f.seam.messages.back().text.startsWith(QStringLiteral("Внимание! Откат изменений невозможен!")));
  EXPECT_EQ(test::tableRows(f.db.params()), changed);

  f.seam.backupFiles = {file};
  // Yes to both questions restores the copy. On failure, the messages shown are joined into the
  // assertion text.
  f.seam.answers = {mrYes, mrYes};
  ASSERT_TRUE(office.core.restoreDatabaseShow(checkRestoredStock)) << f.seam.texts().join(" | ").toStdString();
  EXPECT_EQ(f.seam.messages.back().text, QStringLiteral("База данных восстановлена из копии %1.").arg(file));
  EXPECT_EQ(test::tableRows(f.db.params()), sample);
  // the program works on the restored database at once
  EXPECT_EQ(office.core.getSettingStr("Main_Store_ID"), "0000001");
  EXPECT_GT(office.bonuses.bonusList().recordCount(), 0);
}
