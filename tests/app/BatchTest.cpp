// The batch mode: documents written from the command line, its exit codes and messages, and no
// file left behind on an error.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/Batch.h"
#include "app/CommandLine.h"
#include "support/DbfBuilder.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/PdfProbe.h"
#include "support/WorkbookReader.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Fixture for every batch test, built on OfficeFixture, which supplies db, dataDir, execSql,
// scalar and scalarText; out() and filesLeft() both look only at this fixture's own output folder.
class BatchTest : public ::testing::Test, public OfficeFixture {
 protected:
  // Before each test the sample office is loaded into the database and the settings file is
  // written to the Data folder, so every in-process run and every run of the program finds both.
  void SetUp() override {
    fillSampleOffice(db.path());
    writeSettingsIni();
  }
  // Runs the batch mode in this process with `args` (the Data folder and the output added).
  int run(QStringList args, const QString& output) {
    // The Data folder and the output are appended after the test's own options, so a case only has
    // to name the report and its inputs.
    args << QStringLiteral("--data-dir") << dataDir.path() << QStringLiteral("--output") << output;
    const CommandLine cl = parseCommandLine(args);
    // A parse error is only an EXPECT, so runBatch still runs with whatever was parsed and its
    // exit code is still checked. The message is cleared first so each check sees only what this
    // run reported: the written file's path on success, or the reason on failure.
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runBatch(cl, message);
  }
  QString out(const QString& name) const { return outDir.filePath(name); }
  // Hidden files are listed too, so a dot-named temporary file left by a run would show up here.
  // entryList sorts by name when given no sort flags, which is why every expected list below is in
  // alphabetical order.
  QStringList filesLeft() const { return QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden); }

  // QTemporaryDir removes the folder and its contents when the fixture is destroyed, so each test
  // starts with an empty output folder.
  QTemporaryDir outDir;
  QString message;
};

// The file type follows the extension of --output: the same kind of invoice is written as a PDF or
// as an xlsx workbook, and the last run shows consolidated-order taking --customer instead of
// --id.
TEST_F(BatchTest, AnInvoiceAsPdfAndAsWorkbook) {
  ASSERT_EQ(run({"--report", "invoice", "--id", QString::number(sample::kOrderK115)}, out("1.pdf")), 0)
      << message.toStdString();
  // On success the message is exactly the absolute path of the file that was written.
  EXPECT_EQ(message, QFileInfo(out("1.pdf")).absoluteFilePath());
  QFile pdf(out("1.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Only the first five bytes are checked, which is the PDF signature.
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  ASSERT_EQ(run({"--report", "invoice-a4", "--id", QString::number(sample::kOrderK115)}, out("1.xlsx")), 0)
      << message.toStdString();
  // Cell (1, 1) of the A4 invoice holds its title, which starts with the order number.
  EXPECT_TRUE(readWorkbook(out("1.xlsx")).text(1, 1).startsWith(QStringLiteral("Накладная № %1").arg(sample::kOrderK115)));

  // With no --period option, consolidated-order still finds the sample customer's orders and
  // writes the file.
  ASSERT_EQ(run({"--report", "consolidated-order", "--customer", "100"}, out("c.pdf")), 0) << message.toStdString();
  // nothing but the three outputs: no temporary files
  EXPECT_EQ(filesLeft(), (QStringList{"1.pdf", "1.xlsx", "c.pdf"}));
}

// One batch run that must fail; name becomes the case's test name through the lambda at the end of
// the instantiation.
struct Refusal {
  const char* name;
  QStringList args;
  const char* output;
  // In the cases below, 2 goes with options that cannot be read (unknown report, missing input,
  // wrong extension, malformed period). 1 goes with runs that were understood but had nothing
  // valid to write.
  int code;
  const char* message;  // a part of what is printed
};

// Parameterised over Refusal on top of BatchTest, so each case gets its own freshly filled
// database and its own empty output folder.
class BatchRefusal : public BatchTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BatchRefusal, PrintsWhyAndLeavesNoFile) {
  const Refusal& r = GetParam();
  // OTHER_MONTH: a month of this year (which a new database has) other than this one
  const QDate today = QDate::currentDate();
  QStringList args = r.args;
  // The placeholder becomes a two-digit month and the current year: in January it becomes "12."
  // followed by the year, in any other month "01." followed by the year. Either way it is a month
  // of this year other than the current one.
  args.replaceInStrings(QStringLiteral("OTHER_MONTH"),
                        QStringLiteral("%1.%2").arg(today.month() == 1 ? 12 : 1, 2, 10, QLatin1Char('0')).arg(today.year()));
  // Output names come from the case; "none/x.pdf" points into a folder that does not exist, which
  // is what makes the MissingFolder case fail.
  EXPECT_EQ(run(args, out(QString::fromLatin1(r.output))), r.code) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(r.message))) << message.toStdString();
  // Every refusal, including those that fail only after the output path was accepted, must leave
  // the output folder empty.
  EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ").toStdString();
}

// Test names come from Refusal::name, so each name must be unique and usable as a gtest name.
// BadPeriod has a month of 13 and is refused while the options are read, with code 2.
// UnknownPeriod is well formed but not in the database, so it fails with code 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRefusal,
    ::testing::Values(Refusal{"UnknownName", {"--report", "no-such-report"}, "x.pdf", 2, "неизвестный отчет"},
                      Refusal{"MissingInput", {"--report", "invoice"}, "x.pdf", 2, "нужен --id"},
                      Refusal{"WrongOutput", {"--report", "invoice", "--id", "1"}, "x.txt", 2, ".pdf"},
                      Refusal{"BadPeriod", {"--report", "consolidated-order", "--customer", "100", "--period", "13.2026"},
                              "x.pdf", 2, "ММ.ГГГГ"},
                      Refusal{"MissingFolder", {"--report", "invoice", "--id", "1"}, "none/x.pdf", 1, "Файл не записан: "},
                      Refusal{"NoSuchOrder", {"--report", "invoice", "--id", "999"}, "x.pdf", 1, "Заказ не выбран!"},
                      Refusal{"NoSuchCustomer", {"--report", "consolidated-order", "--customer", "555"}, "x.xlsx", 1,
                              "Покупатель не найден!"},
                      Refusal{"NoOrdersInPeriod",
                              {"--report", "consolidated-order", "--customer", "100", "--period", "OTHER_MONTH"}, "x.pdf", 1,
                              "Заказов за текущий период нет!"},
                      Refusal{"UnknownPeriod",
                              {"--report", "consolidated-order", "--customer", "100", "--period", "01.2001"}, "x.pdf", 1,
                              "Внимание! Не выбран отчетный период!\nПериода 01.2001 нет в базе данных."},
                      Refusal{"NoSuchStore", {"--report", "reserves", "--store", "100"}, "x.pdf", 1, "Склад не выбран!"},
                      Refusal{"NoSuchCategory", {"--report", "reserves", "--store", "1", "--category", "9"}, "x.pdf", 1,
                              "Выберите категорию цен!"},
                      Refusal{"NoStock", {"--report", "consolidated-reserves"}, "x.xlsx", 1, "Нечего записать"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(BatchTest, AReceiptAndAPayupAreOnlyPrinted) {
  ASSERT_EQ(run({"--report", "receipt", "--id", "1"}, out("r.pdf")), 0) << message.toStdString();
  // Page texts are joined with spaces before the search, so the amount in words is found even if
  // it spans a page break.
  EXPECT_TRUE(pdfPages(out("r.pdf")).join(' ').contains(QStringLiteral("Одна тысяча пятьсот рублей 50 копеек.")));
  // Asking for a workbook of a print-only form is refused with code 1, not with the code 2 that
  // goes with a wrong extension.
  EXPECT_EQ(run({"--report", "receipt", "--id", "1"}, out("r.xlsx")), 1);
  EXPECT_TRUE(message.contains(QStringLiteral("только печатается"))) << message.toStdString();
  // An id with no matching record fails with code 1 and writes nothing.
  EXPECT_EQ(run({"--report", "receipt", "--id", "99"}, out("n.pdf")), 1);
  EXPECT_TRUE(message.contains(QStringLiteral("Запись не выбрана!"))) << message.toStdString();
  ASSERT_EQ(run({"--report", "payup", "--id", "1"}, out("p.pdf")), 0) << message.toStdString();
  EXPECT_TRUE(pdfPages(out("p.pdf")).join(' ').contains(QStringLiteral("Расчетно-платежная ведомость № 1")));
  // Neither r.xlsx nor n.pdf is present, so neither of the refused runs left a file.
  EXPECT_EQ(filesLeft(), (QStringList{"p.pdf", "r.pdf"}));
}

TEST_F(BatchTest, ReconciliationsOfOneAndOfSeveralStores) {
  // revise compares one store, given by --store, with the grantee store; all-revise compares the
  // grantee with every other store.
  ASSERT_EQ(run({"--report", "revise", "--store", "2", "--grantee", "1"}, out("r.pdf")), 0) << message.toStdString();
  const QString text = pdfPages(out("r.pdf")).join(' ');
  EXPECT_TRUE(text.contains(QStringLiteral("Сверка склада (0000002) Склад на Ленина со складом (0000001) Главный склад")));
  EXPECT_TRUE(text.contains(QStringLiteral("За все периоды")));
  ASSERT_EQ(run({"--report", "all-revise", "--grantee", "1"}, out("a.xlsx")), 0) << message.toStdString();
  const auto book = readWorkbook(out("a.xlsx"));
  EXPECT_EQ(book.text(1, 1), "Сверка склада (0000001) Главный склад с другими складами");
  EXPECT_EQ(book.text(4, 1), "0000002");
  EXPECT_DOUBLE_EQ(book.number(4, 4), 1300.5);  // a payment of 1500.50 less an expense of 200.00
  // the printed form names the price category of the stock value, as the window's does
  ASSERT_EQ(run({"--report", "all-revise", "--grantee", "1"}, out("a.pdf")), 0) << message.toStdString();
  EXPECT_TRUE(pdfPages(out("a.pdf")).join(' ').contains(QStringLiteral("Категория цен: Продажная")));
  // A store equal to the grantee is refused, and the message tells the user which option to
  // change.
  EXPECT_EQ(run({"--report", "revise", "--store", "1", "--grantee", "1"}, out("s.pdf")), 1);
  EXPECT_TRUE(message.contains(QStringLiteral("Получатель не может совпадать с текущим складом!\n"
                                              "Укажите другой склад в параметре --grantee.")))
      << message.toStdString();
  // An unknown store number is refused with code 1.
  EXPECT_EQ(run({"--report", "revise", "--store", "555", "--grantee", "1"}, out("s.pdf")), 1);
  EXPECT_TRUE(message.contains(QStringLiteral("Склад не найден!")));
  // Both refused runs targeted s.pdf, and it is absent.
  EXPECT_EQ(filesLeft(), (QStringList{"a.pdf", "a.xlsx", "r.pdf"}));
}

TEST_F(BatchTest, StockOfAStoreAndOfAllStores) {
  // Stock rows are added by hand: 4 of article 1001 in the main store and 1 in the second store.
  // The sample office has no balance rows of its own.
  execSql(db.path(), {"insert into RESERVES values (0, '0000001', 1001, 4)", "insert into RESERVES values (0, '0000002', 1001, 1)"});
  // the store's supply category (1) by default, another one when asked
  ASSERT_EQ(run({"--report", "reserves", "--store", "1"}, out("r.xlsx")), 0) << message.toStdString();
  // Row 6 of the stock workbook names the price category used; without --category it is the
  // store's purchase category.
  EXPECT_EQ(readWorkbook(out("r.xlsx")).text(6, 1), "Категория цен: Закупочная");
  ASSERT_EQ(run({"--report", "reserves", "--store", "1", "--category", "2"}, out("r2.xlsx")), 0) << message.toStdString();
  EXPECT_DOUBLE_EQ(readWorkbook(out("r2.xlsx")).number(3, 7), 399.96);  // 4 × 99.99
  ASSERT_EQ(run({"--report", "consolidated-reserves"}, out("c.pdf")), 0) << message.toStdString();
  ASSERT_EQ(run({"--report", "consolidated-reserves"}, out("c.xlsx")), 0) << message.toStdString();
  // The consolidated stock adds up both stores: 4 + 1 = 5 units of article 1001.
  EXPECT_EQ(readWorkbook(out("c.xlsx")).number(3, 3), 5);
  EXPECT_EQ(filesLeft(), (QStringList{"c.pdf", "c.xlsx", "r.xlsx", "r2.xlsx"}));
}

TEST_F(BatchTest, PriceListsInTheCurrentSuppliersCategoryOrTheOnesGiven) {
  // Without category options, each price list uses the current store's own categories.
  ASSERT_EQ(run({"--report", "pricelist-distributors"}, out("d.xlsx")), 0) << message.toStdString();
  WorkbookDump book = readWorkbook(out("d.xlsx"));
  EXPECT_EQ(book.text(3, 1), "Косметика");
  EXPECT_DOUBLE_EQ(book.number(4, 4), 99.99);  // the main store sells in category 2
  // --client-category picks the client price list's category explicitly, giving 80 in row 4,
  // column 3.
  ASSERT_EQ(run({"--report", "pricelist-clients", "--client-category", "1"}, out("c.xlsx")), 0) << message.toStdString();
  EXPECT_DOUBLE_EQ(readWorkbook(out("c.xlsx")).number(4, 3), 80);
  ASSERT_EQ(run({"--report", "pricelist-office", "--category", "1"}, out("o.pdf")), 0) << message.toStdString();
  // These two lists are checked only for a zero exit code and, in the line after, for their files.
  ASSERT_EQ(run({"--report", "pricelist-literature"}, out("l.pdf")), 0) << message.toStdString();
  EXPECT_EQ(filesLeft(), (QStringList{"c.xlsx", "d.xlsx", "l.pdf", "o.pdf"}));
}

TEST_F(BatchTest, PurchasesOfAPeriodAndTheWriteOff) {
  // The period is the current month in MM.yyyy form, the same form the Refusal cases use.
  const QString period = QDate::currentDate().toString(QStringLiteral("MM.yyyy"));
  ASSERT_EQ(run({"--report", "goods", "--period", period, "--store", "1"}, out("g.xlsx")), 0) << message.toStdString();
  const WorkbookDump book = readWorkbook(out("g.xlsx"));
  EXPECT_EQ(book.number(4, 1), 1001);
  EXPECT_EQ(book.number(4, 3), 4);  // the period's two orders
  ASSERT_EQ(run({"--report", "goods-by-name", "--period", period, "--category", "1"}, out("n.pdf")), 0)
      << message.toStdString();
  // The write-off report for the current period succeeds and writes w.pdf.
  ASSERT_EQ(run({"--report", "write-off", "--period", period}, out("w.pdf")), 0) << message.toStdString();
  // a period of this year without purchases prints its empty form, as the window previews it
  const QString empty = QDate(QDate::currentDate().year(), QDate::currentDate().month() <= 6 ? 12 : 1, 1)
                            .toString(QStringLiteral("MM.yyyy"));
  // Months 1 to 6 pick December and months 7 to 12 pick January, so the empty period is always in
  // this year and never the current month. For example, in March it is "12." followed by the year.
  // The empty form is still written and the run exits 0.
  ASSERT_EQ(run({"--report", "write-off", "--period", empty}, out("e.pdf")), 0) << message.toStdString();
  // A write-off without --period but with an xlsx output is refused with code 1, and the message
  // points to the .pdf extension.
  EXPECT_EQ(run({"--report", "write-off"}, out("w.xlsx")), 1);
  EXPECT_TRUE(message.contains(QStringLiteral(".pdf"))) << message.toStdString();
  // w.xlsx is absent, so the refused run left nothing behind.
  EXPECT_EQ(filesLeft(), (QStringList{"e.pdf", "g.xlsx", "n.pdf", "w.pdf"}));
}

TEST_F(BatchTest, AnEmptyOrderHasNothingToWrite) {
  // Removing every item of the plain order leaves an order with no lines.
  execSql(db.path(), {QStringLiteral("delete from ITEMS where ITEM_ORDER_ID = %1").arg(sample::kOrderPlain)});
  // An invoice for an empty order is refused with code 1 and the message says there is nothing to
  // write.
  EXPECT_EQ(run({"--report", "invoice", "--id", QString::number(sample::kOrderPlain)}, out("e.xlsx")), 1);
  EXPECT_TRUE(message.contains(QStringLiteral("Нечего записать"))) << message.toStdString();
  EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(BatchTest, TheProgramWritesWithoutADisplay) {
  // These checks run only when TOVARIX_BIN names the built program; otherwise the test is reported
  // as skipped.
  const QString bin = qEnvironmentVariable("TOVARIX_BIN");
  if (bin.isEmpty()) GTEST_SKIP() << "TOVARIX_BIN is not set";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM all removed, the child has no display and no
  // forced platform. The run only passes if the program still writes the PDF.
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  p.setProcessEnvironment(env);
  p.start(bin, {"--data-dir", dataDir.path(), "--report", "invoice", "--id", QString::number(sample::kOrderPlain),
                "--output", out("p.pdf")});
  // waitForFinished returns false if the program is still running after 60 seconds, which fails
  // the test before the exit code is read.
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The program prints the absolute path on standard output; trimming drops the line end.
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QFileInfo(out("p.pdf")).absoluteFilePath());

  // The same QProcess is started again once the previous run has finished.
  p.start(bin, {"--data-dir", dataDir.path(), "--report", "invoice", "--id", "999", "--output", out("q.pdf")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1);
  // For a missing order the reason goes to standard error and the exit code is 1.
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Заказ не выбран!")));
  // The output path of the failed run must not exist afterwards.
  EXPECT_FALSE(QFile::exists(out("q.pdf")));

  p.start(bin, {"--help"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString help = QString::fromUtf8(p.readAllStandardOutput());
  // The help text must name at least these report names.
  for (const char* name : {"invoice", "invoice-a4", "invoice-a5", "consolidated-order"})
    EXPECT_TRUE(help.contains(QLatin1String(name))) << name;
}

TEST_F(BatchTest, TheStockCheckPrintsTheDifferencesAndSaysByItsExitCodeWhetherThereAreAny) {
  // Runs the stock check in this process on the given Data folder and returns its exit code; the
  // check's output text is left in message.
  auto check = [&](const QString& data) {
    const CommandLine cl = parseCommandLine({"--data-dir", data, "--check-stock"});
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runCheckStock(cl, message);
  };
  // the sample's orders took stock from the main store, which has no balance rows
  EXPECT_EQ(check(dataDir.path()), 1);
  // Exit code 1 means there are differences. The message has one line per store and article, with
  // no line end after the last one.
  EXPECT_EQ(message, "Склад 0000001, артикул 1001: остаток 0, по заказам -6\n"
                     "Склад 0000001, артикул 1002: остаток 0, по заказам -3");
  // Once the stored procedure has recalculated the balances, the same check finds no difference
  // and returns 0.
  execSql(db.path(), {"execute procedure SP_RECALC_RESERVES"});
  EXPECT_EQ(check(dataDir.path()), 0) << message.toStdString();
  EXPECT_EQ(message, "Остатки сходятся с историей заказов.");
  // no settings, no database: the check is not made
  QTemporaryDir nowhere;
  // A folder with no settings and no database gives exit code 2, and the message starts with the
  // program name.
  EXPECT_EQ(check(nowhere.path()), 2);
  EXPECT_TRUE(message.startsWith("tovarix: ")) << message.toStdString();
  // --check-stock cannot be combined with --report or with --import.
  EXPECT_FALSE(parseCommandLine({"--check-stock", "--report", "invoice"}).error.isEmpty());
  EXPECT_FALSE(parseCommandLine({"--check-stock", "--import", "statuses", "x.txt"}).error.isEmpty());

  // the program itself, as a script runs it
  const QString bin = qEnvironmentVariable("TOVARIX_BIN");
  // The skip happens only after the in-process checks above have run; the test is then still
  // reported as skipped.
  if (bin.isEmpty()) GTEST_SKIP() << "TOVARIX_BIN is not set";
  // Setting the main store's balance of article 1002 to 1 leaves exactly one difference, 1 against
  // -3, which is the only line the program should print.
  execSql(db.path(), {"update RESERVES set RES_QTY = 1 where RES_STORE_ID = '0000001' and RES_ARTICLE = 1002"});
  QProcess p;
  p.start(bin, {"--data-dir", dataDir.path(), "--check-stock"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            "Склад 0000001, артикул 1002: остаток 1, по заказам -3");
}

TEST_F(BatchTest, TheDownlineAsPdfAndAsWorkbook) {
  // The downline report of customer 100 is written as a PDF and then as a workbook.
  ASSERT_EQ(run({"--report", "tree", "--customer", "100"}, out("t.pdf")), 0) << message.toStdString();
  EXPECT_TRUE(pdfPages(out("t.pdf")).join("\n").contains("Петров Петр Петрович"));
  ASSERT_EQ(run({"--report", "tree", "--customer", "100"}, out("t.xlsx")), 0) << message.toStdString();
  // Row 5, column 3 of the workbook holds the number of the sponsored distributor.
  EXPECT_EQ(readWorkbook(out("t.xlsx")).text(5, 3), sample::kPetrov);
  // An unknown customer number is refused with code 1.
  EXPECT_EQ(run({"--report", "tree", "--customer", "555"}, out("u.pdf")), 1);
  EXPECT_TRUE(message.contains("Дистрибьютор не выбран!")) << message.toStdString();
}

TEST_F(BatchTest, BirthdaysAndTheConsumerCard) {
  // Ivanova was born on 8 March
  const QString year = QString::number(QDate::currentDate().year());  // the periods a new database has
  // Only March of the current year has a birthday in the sample data.
  ASSERT_EQ(run({"--report", "birthdays", "--period", "03." + year}, out("b.xlsx")), 0) << message.toStdString();
  EXPECT_EQ(readWorkbook(out("b.xlsx")).text(4, 1), sample::kIvanova);
  EXPECT_EQ(run({"--report", "birthdays", "--period", "04." + year}, out("c.pdf")), 1);  // nobody
  // The consumer card needs no options but can only be written as a PDF.
  ASSERT_EQ(run({"--report", "consumer-card"}, out("card.pdf")), 0) << message.toStdString();
  EXPECT_TRUE(pdfPages(out("card.pdf")).join("").contains("Карточка потребителя"));
  EXPECT_EQ(run({"--report", "consumer-card"}, out("card.xlsx")), 1);
  EXPECT_TRUE(message.contains(".pdf")) << message.toStdString();
}

TEST_F(BatchTest, OrdersReportAndSalesAnalysis) {
  // this period's orders of Ivanova from the main store: 1 and 2
  ASSERT_EQ(run({"--report", "orders"}, out("o.xlsx")), 0) << message.toStdString();
  // With no --store option the orders report uses the main store. The period's two orders are in
  // rows 4 and 5, in this order.
  const auto wb = readWorkbook(out("o.xlsx"));
  EXPECT_EQ(wb.text(1, 1), "Отчет по заказам");
  EXPECT_EQ(wb.number(4, 1), sample::kOrderK115);
  EXPECT_EQ(wb.number(5, 1), sample::kOrderPlain);
  // The totals row follows the two order rows, with its label in column 8.
  EXPECT_EQ(wb.text(6, 8), "Итого:");
  ASSERT_EQ(run({"--report", "sales-analysis", "--customer", "100"}, out("s.pdf")), 0) << message.toStdString();
  // Page texts are joined without separators here, so the search only matches text that stands
  // whole on one page.
  EXPECT_TRUE(pdfPages(out("s.pdf")).join("").contains("Отчет по заказам за период"));
  EXPECT_EQ(run({"--report", "orders", "--store", "2"}, out("n.pdf")), 1);  // none from that store
}

TEST_F(BatchTest, TheStatusImportPrintsHowManyChangedOrWhyNothingDid) {
  // Runs the status import in this process on the given file and returns its exit code; message
  // gets what it prints.
  auto import = [&](const QString& file) {
    const CommandLine cl =
        parseCommandLine({"--data-dir", dataDir.path(), "--import", "statuses", file});
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runImport(cl, message);
  };
  QFile list(out("IDList.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // Two numbers on CRLF-terminated lines.
  list.write("0000101\r\n0000100\r\n");
  list.close();
  EXPECT_EQ(import(out("IDList.txt")), 0) << message.toStdString();
  // On success the message is only the number of customers whose status changed: one here,
  // although the file lists two numbers.
  EXPECT_EQ(message, "1");
  EXPECT_EQ(scalar("select CUST_TYPE from CUSTOMERS where CUST_ID = '0000101'"), 1001);

  // A file that cannot be read gives code 1, and the message names that file.
  EXPECT_EQ(import(out("none.txt")), 1);
  EXPECT_TRUE(message.contains("Статусы дистрибьюторов не изменены: файл не прочитан.\nФайл: " + out("none.txt")))
      << message.toStdString();
  // --import needs both a kind and a file; with only the kind the parse error names both.
  EXPECT_EQ(parseCommandLine({"--import", "statuses"}).error, "--import needs KIND and FILE");
  const CommandLine other = parseCommandLine({"--import", "goods", "x.txt"});
  ASSERT_TRUE(other.error.isEmpty());
  // A goods import with no --series parses without error but returns 2, as import({}) does in the
  // next test.
  EXPECT_EQ(runImport(other, message), 2);
}

TEST_F(BatchTest, TheGoodsImportTakesTheWindowsSettingsAndChecks) {
  auto import = [&](QStringList args) {
    // The common options go first and the test's own options follow, so each call adds only
    // --series, --status and --price.
    args = QStringList{"--data-dir", dataDir.path(), "--import", "goods", out("PRICE.DBF")} + args;
    const CommandLine cl = parseCommandLine(args);
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runImport(cl, message);
  };
  DbfBuilder b;
  b.add("750000", QStringLiteral("Набор"), "2", "10.25");
  b.add("123456", QStringLiteral("Крем"), "1", "10.35");
  // A two-record DBF price list is written into the output folder as the file to import.
  b.write(out("PRICE.DBF"));
  const qint64 goods = scalar("select count(*) from GOODS");

  // the window's checks, in their order, and what cannot be read
  EXPECT_EQ(import({"--series", "2,1,7"}), 1);
  // Each refusal prints the same message the window would show, prefixed with the program name,
  // and exits with 1. The cases follow the order of the window's checks.
  EXPECT_EQ(message, "tovarix: Не выбрана cерия для НЕ сетевой продукции!");
  EXPECT_EQ(import({"--series", "2,1,1", "--status", "9"}), 1);
  EXPECT_EQ(message, "tovarix: Не выбран тип продукции!");
  EXPECT_EQ(import({"--series", "2,1,1", "--price", "2:4:0:0.01"}), 1);
  EXPECT_EQ(message, "tovarix: Величина коррекции цены не может быть равной 0 для данного типа коррекции!");
  EXPECT_EQ(import({"--series", "2,1,1", "--price", "1:0:0:0.05"}), 1);
  EXPECT_EQ(message, "tovarix: Не выбран способ округления цены!");
  EXPECT_EQ(import({"--series", "2,1,1", "--price", "8:0:0:0.01"}), 1);
  EXPECT_EQ(message, "tovarix: Категории цен 8 нет");
  // Options that cannot be read give code 2 instead of 1: a series with two parts, a non-number
  // inside --price, or no --series at all.
  EXPECT_EQ(import({"--series", "2,1"}), 2);
  EXPECT_EQ(import({"--series", "2,1,1", "--price", "1:3:x:0.01"}), 2);
  EXPECT_EQ(import({}), 2);
  // Goods-only options given to another import kind are rejected while the command line is parsed.
  EXPECT_EQ(parseCommandLine({"--import", "statuses", "x", "--series", "1,1,1"}).error,
            "--series, --status and --price go with --import goods");
  EXPECT_EQ(scalar("select count(*) from GOODS"), goods);

  // --price may be repeated, once for each category it sets.
  EXPECT_EQ(import({"--series", "2,1,1", "--status", "2", "--price", "2:0:0:0.10", "--price", "3:1:1.5:1.00"}), 0)
      << message.toStdString();
  // The success message counts the records in the file, the imported records and the skipped ones.
  EXPECT_EQ(message, "Прайс-лист успешно импортирован!\nЗаписей в файле: 2, импортировано: 2, пропущено: 0.");
  EXPECT_EQ(scalarText("select GOOD_SERIE_ID || '/' || GOOD_TYPE from GOODS where GOOD_ARTICLE = 750000"), "2/2");
  // Prices come back ordered by category. The first is the file's own price; the other two come
  // from the two --price options: 10.25 in the file gives 10.20 and 12.00, and 10.35 gives 10.40
  // and 12.00.
  EXPECT_EQ(scalarText("select list(PR_PRICE, ' ') from (select PR_PRICE from PRICES where PR_ARTICLE = 750000 "
                       "order by PR_CATEGORY)"),
            "10.25 10.20 12.00");
  EXPECT_EQ(scalarText("select list(PR_PRICE, ' ') from (select PR_PRICE from PRICES where PR_ARTICLE = 123456 "
                       "order by PR_CATEGORY)"),
            "10.35 10.40 12.00");

  // Cutting the file to 200 bytes makes it unreadable as a price list, so the import fails with
  // code 1 and the errors message.
  QFile::resize(out("PRICE.DBF"), 200);
  EXPECT_EQ(import({"--series", "2,1,1"}), 1);
  EXPECT_TRUE(message.startsWith("tovarix: Во время импортирования прайс-листа произошли ошибки!\n")) << message.toStdString();
}

}  // namespace
