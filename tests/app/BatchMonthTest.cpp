// The month report and the transfer import from the command line: the options for the window's
// controls, the files written, refusals with their exit codes, and an import that refuses on
// problems unless they are accepted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/Batch.h"
#include "app/CommandLine.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Before each test, the sample office is filled and a Settings.ini written into dataDir. period
// holds the current month as MM.yyyy, the form --period takes.
class BatchMonthTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    fillSampleOffice(db.path());
    writeSettingsIni();
    const QDate today = QDate::currentDate();
    // The month is padded to two digits with '0', so month 3 gives "03".
    period = QStringLiteral("%1.%2").arg(today.month(), 2, 10, QLatin1Char('0')).arg(today.year());
  }
  // Builds a --month-report command line around the given options and the data folder. It fails
  // the test on a parse error, clears message, and returns runMonthReport's exit code with its
  // text left in message.
  int month(QStringList args) {
    args.prepend("--month-report");
    args << "--data-dir" << dataDir.path();
    const CommandLine cl = parseCommandLine(args);
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runMonthReport(cl, message);
  }
  // Writes bytes to transfer.txt in out, overwriting it on each call. Then it runs --import
  // transfer on that file, adding --accept-warnings when accept is set and any extra options after
  // it, and returns runImport's exit code.
  int import(const QByteArray& bytes, bool accept, const QStringList& more = {}) {
    QFile f(out.filePath("transfer.txt"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QStringList args{"--data-dir", dataDir.path(), "--import", "transfer", f.fileName()};
    if (accept) args << "--accept-warnings";
    args << more;
    const CommandLine cl = parseCommandLine(args);
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runImport(cl, message);
  }
  QTemporaryDir out;
  QString period, message;
};

TEST_F(BatchMonthTest, TheMonthReportAsTextFilesAndAsWorkbooks) {
  // With --selection all and --mark-sent, both text files are written. Their paths open the
  // message one per line, and the orders are marked as sent.
  ASSERT_EQ(month({"--period", period, "--output", out.path(), "--selection", "all", "--mark-sent"}), 0)
      << message.toStdString();
  EXPECT_TRUE(message.startsWith(out.filePath("DISTRS.txt") + "\n" + out.filePath("TRANSFER.txt") + "\n"));
  EXPECT_TRUE(message.contains("Данные отчета  отмечены как отправленные!"));
  QFile transfer(out.filePath("TRANSFER.txt"));
  ASSERT_TRUE(transfer.open(QIODevice::ReadOnly));
  // One tab-separated line per article, each ending in CRLF.
  EXPECT_EQ(transfer.readAll(), "0000001\t0000100\t1001\t4\t1\t0000001\r\n0000001\t0000100\t1002\t2\t1\t0000001\r\n");
  // Marking as sent gives the order a session id above zero.
  EXPECT_GT(scalar("select ORDER_SESSION_ID from ORDERS where ORDER_ID = 1"), 0);

  QTemporaryDir books;
  // With --excel, the report is written as exactly two workbooks. The first cell of each begins
  // with one of the two report headings.
  ASSERT_EQ(month({"--period", period, "--output", books.path(), "--excel", "--ignore-sessions", "--main-store"}), 0)
      << message.toStdString();
  const QStringList files = QDir(books.path()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
  for (const QString& f : files) {
    const WorkbookDump wb = readWorkbook(books.filePath(f));
    EXPECT_TRUE(wb.text(1, 1).startsWith("Список новых дистрибьюторов за ") || wb.text(1, 1).startsWith("Отчет за "));
  }
}

// The two workbooks take their names only when both are whole: what a killed run left behind does
// not confuse the next, and a run that fails on the second leaves neither.
TEST_F(BatchMonthTest, TheWorkbooksAreWrittenWholeOrNotAtAll) {
  QTemporaryDir books;
  // The file names follow the period's long name, taken from the current month's period code.
  const QString name = QStringLiteral("Отчет за ") + periods::longName(periods::codeOf(QDate::currentDate()));
  const QString distrs = QStringLiteral("Новые дистрибьюторы за ") + periods::longName(periods::codeOf(QDate::currentDate()));
  // a killed earlier run: its temporary and partial files, and an old report of the same name
  for (const QString& left : {"." + name + ".xlsx.tmp", "." + name + ".xlsx.tmp.part", "." + distrs + ".xlsx.tmp"}) {
    QFile f(books.filePath(left));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("half a workbook");
  }
  ASSERT_EQ(month({"--period", period, "--output", books.path(), "--excel", "--ignore-sessions"}), 0)
      << message.toStdString();
  // With hidden files listed too, only the two finished workbooks remain.
  EXPECT_EQ(QDir(books.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({distrs + ".xlsx", name + ".xlsx"}));
  EXPECT_TRUE(readWorkbook(books.filePath(name + ".xlsx")).text(1, 1).startsWith("Отчет за "));

  // the second workbook cannot be written (its partial file's place is taken by a folder)
  QTemporaryDir failing;
  // A folder in place of the report workbook's partial file makes writing it fail. The run exits
  // with 1 and the Excel error, and leaves no file in the folder, not even the other workbook.
  ASSERT_TRUE(QDir(failing.path()).mkdir("." + name + ".xlsx.tmp.part"));
  EXPECT_EQ(month({"--period", period, "--output", failing.path(), "--excel", "--ignore-sessions"}), 1);
  EXPECT_TRUE(message.contains("Ошибка при работе с Excel!")) << message.toStdString();
  EXPECT_TRUE(QDir(failing.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
      << QDir(failing.path()).entryList(QDir::Files | QDir::Hidden).join(", ").toStdString();
}

// A full disk is named as such. The program runs in a mount namespace of its own, its output folder
// a tiny file system filled up first (this needs the right to mount: root, as CI runs).
TEST_F(BatchMonthTest, AFullDiskSaysTheDiskIsFull) {
  const QString bin = qEnvironmentVariable("TOVARIX_BIN");
  if (bin.isEmpty()) GTEST_SKIP() << "TOVARIX_BIN is not set";
  QProcess probe;
  // The probe only checks that a mount namespace and a tmpfs mount can be made. With sh -c, the
  // first argument after the script becomes $0, here the output folder.
  probe.start(QStringLiteral("unshare"), {"-m", "sh", "-c", "mount -t tmpfs -o size=4k tmpfs \"$0\"", out.path()});
  if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
    GTEST_SKIP() << "no mount namespace to make a full disk in: " << probe.readAllStandardError().toStdString();
  QProcess p;
  // Here $0 is the program, $1 the output folder, $2 the data folder and $3 the period. The 4k
  // tmpfs is filled by a 64k dd, and "; true" keeps the chain going after dd fails. exec hands the
  // shell's place to the program, so p's exit code is the program's.
  p.start(QStringLiteral("unshare"),
          {"-m", "sh", "-c",
           "mount -t tmpfs -o size=4k tmpfs \"$1\" && (dd if=/dev/zero of=\"$1/fill\" bs=1k count=64 2>/dev/null; true) && "
           "exec \"$0\" --data-dir \"$2\" --month-report --period \"$3\" --output \"$1\" --selection all",
           bin, out.path(), dataDir.path(), period});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
  // Either text file may be the one whose write fails first.
  EXPECT_TRUE(err.contains("Файл не записан: " + out.filePath("DISTRS.txt")) ||
              err.contains("Файл не записан: " + out.filePath("TRANSFER.txt")))
      << err.toStdString();
  EXPECT_TRUE(err.contains("Причина: диск заполнен, для записи не хватает места")) << err.toStdString();
}

TEST_F(BatchMonthTest, Refusals) {
  // Exit code 2 marks bad arguments (month 13, an unknown selection); 1 marks a run that is
  // refused.
  EXPECT_EQ(month({"--period", "13.2027", "--output", out.path()}), 2);
  EXPECT_TRUE(message.contains("ММ.ГГГГ"));
  EXPECT_EQ(month({"--period", period, "--output", out.path(), "--selection", "some"}), 2);
  EXPECT_TRUE(message.contains("all, new или period"));
  // The output folder does not exist, so the first file cannot be written. No order is marked as
  // sent.
  EXPECT_EQ(month({"--period", period, "--output", out.filePath("none"), "--mark-sent"}), 1);
  EXPECT_TRUE(message.contains("none/DISTRS.txt")) << message.toStdString();
  EXPECT_EQ(scalar("select count(*) from ORDERS where ORDER_SESSION_ID <> 0"), 0);
  // A period outside the database's periods is refused with exit code 1.
  EXPECT_EQ(month({"--period", "01.1990", "--output", out.path()}), 1);
  EXPECT_TRUE(message.contains("Внимание! Не выбран отчетный период!"));
  // Option combinations are rejected while parsing, each with its own error text.
  EXPECT_EQ(parseCommandLine({"--month-report", "--output", "x"}).error, "--month-report needs --period MM.YYYY and --output DIR");
  EXPECT_EQ(parseCommandLine({"--report", "invoice", "--excel"}).error,
            "--excel, --selection, --main-store, --mark-sent and --ignore-sessions go with --month-report");
  EXPECT_EQ(parseCommandLine({"--accept-warnings"}).error, "--accept-warnings goes with --import");
}

TEST_F(BatchMonthTest, TheTransferImportRefusesProblemsUnlessAccepted) {
  // A reserve of 1 for article 1001 at store 0000001, in period 0, gives the imported sale stock
  // to match.
  execSql(db.path(), {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, 1)"});
  // Exit code 1 even with --accept-warnings, since an unknown store is a serious error.
  EXPECT_EQ(import("0000007\t0000100\t1001\t1\r\n", true), 1);  // an unknown store is never taken
  EXPECT_TRUE(message.contains("Склад с номером \"0000007\"")) << message.toStdString();
  EXPECT_TRUE(message.contains("Отчет содержит серьезные ошибки!"));

  // The second line "x" is malformed, and the message also reports article 1001 with a figure of
  // 2. Without acceptance the import is refused, and the sample's three orders stay alone.
  EXPECT_EQ(import("0000001\t0000100\t1001\t3\r\nx\r\n", false), 1);
  EXPECT_TRUE(message.contains("Строка № 2 содержит некорректные данные: x")) << message.toStdString();
  EXPECT_TRUE(message.contains("Пересписание продукта с артикулом \"1001\". Пересписано 2 штук."));
  EXPECT_EQ(scalar("select count(*) from ORDERS"), 3);

  // Accepting the problems imports the one good line as one order in the current period.
  EXPECT_EQ(import("0000001\t0000100\t1001\t3\r\nx\r\n", true), 0) << message.toStdString();
  EXPECT_EQ(message, "Создано заказов: 1, отчетный период " + period);
  EXPECT_EQ(scalar("select count(*) from ORDERS"), 4);
}

// The same report a second time is refused unless --again is given; --period chooses the period.
TEST_F(BatchMonthTest, TheTransferImportRefusesARepeatedReportUnlessAskedAgain) {
  execSql(db.path(), {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, 10)"});
  const QByteArray report = "0000001\t0000100\t1001\t1\r\n";
  const QDate today = QDate::currentDate();
  // Next month, or the previous one in December, so the other period stays in the same year.
  const QDate other = today.month() == 12 ? today.addMonths(-1) : today.addMonths(1);
  const QString otherPeriod = other.toString("MM.yyyy");
  const QString inOther = QString("select count(*) from ORDERS where ORDER_PERIOD = %1").arg(periods::codeOf(other));
  const qint64 before = scalar(inOther);
  // --period puts the order into the other period. A repeat of the same report without --period is
  // still refused, so repeats are found across periods.
  ASSERT_EQ(import(report, false, {"--period", otherPeriod}), 0) << message.toStdString();
  EXPECT_EQ(message, "Создано заказов: 1, отчетный период " + otherPeriod);
  EXPECT_EQ(scalar(inOther), before + 1);

  EXPECT_EQ(import(report, false), 1);
  EXPECT_TRUE(message.contains("Отчет склада 0000001 с теми же продажами уже импортирован")) << message.toStdString();
  EXPECT_TRUE(message.endsWith("Отчет не импортирован повторно.\nЧтобы импортировать его еще раз, укажите --again.")) << message.toStdString();
  EXPECT_EQ(scalar("select count(*) from ORDERS"), 4);

  // --again imports the same report once more, into the current period.
  ASSERT_EQ(import(report, false, {"--again"}), 0) << message.toStdString();
  EXPECT_EQ(message, "Создано заказов: 1, отчетный период " + period);
  EXPECT_EQ(scalar("select count(*) from ORDERS"), 5);

  // A malformed --period gives exit code 2 before anything is read.
  EXPECT_EQ(import(report, false, {"--period", "13.2026"}), 2);
  EXPECT_EQ(parseCommandLine({"--import", "goods", "x.dbf", "--again"}).error, "--again goes with --import transfer");
  EXPECT_EQ(parseCommandLine({"--import", "transfer", "t.txt", "--period", "01.2027", "--output", "x"}).error,
            "--output and the report inputs go with --report");
}

}  // namespace
