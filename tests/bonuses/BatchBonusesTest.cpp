// The bonuses from the command line: the import with its correction, distributing without asking
// and listing the bonuses left without a store; its refusals; the pay-out sheets as a batch output.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "app/Batch.h"
#include "app/CommandLine.h"
#include "spreadsheet/Workbook.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"
#include "support/WorkbookReader.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Adds to the sample office a next-month period and two orders by distributor 0000100 in it from
// two different senders. The workbook has a header row and two bonus rows.
class BatchBonusesTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    fillSampleOffice(db.path());
    writeSettingsIni();
    // next month Ivanova buys at two stores
    period = periods::codeOf(QDate::currentDate()) + 1;
    periodText = QStringLiteral("%1.%2")
                     .arg(periods::firstDate(period).month(), 2, 10, QLatin1Char('0'))
                     .arg(periods::firstDate(period).year());
    // (next month may be in next year, which a new database does not have yet)
    execSql(db.path(), {QStringLiteral("update or insert into PERIODS (PER_ID, PER_SHOT_NAME, PER_NAME, PER_FIRST_DATE, "
                                       "PER_LAST_DATE) values (%1, '%2', 'next', '%3', '%4') matching (PER_ID)")
                            .arg(period)
                            .arg(periodText, periods::firstDate(period).toString(Qt::ISODate),
                                 periods::firstDate(period).addMonths(1).addDays(-1).toString(Qt::ISODate))});
    // Orders 60 and 61 share the period but have senders 0000001 and 0000002. The test expects
    // this distributor to be listed as left without a payout store.
    for (const auto& [id, sender] : {std::pair{60, "0000001"}, std::pair{61, "0000002"}})
      execSql(db.path(), {QStringLiteral("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, "
                                         "ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, "
                                         "ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) values "
                                         "(%1, '0000100', '%2', current_date, %3, 2, 0, 0, 0, 10, 0, 0, 0)")
                              .arg(id)
                              .arg(QLatin1String(sender))
                              .arg(period)});
    // Row 1 is a header and rows 2 and 3 hold distributors 100 and 101 with bonuses 10 and 20. The
    // expected message counts three rows read, two imported and one skipped.
    sheet::Workbook wb(dir.filePath("bonuses.xlsx"));
    wb.write(1, 1, "Номер");
    wb.write(1, 2, "ФИО");
    wb.write(1, 3, "Бонус");
    wb.write(2, 1, 100);
    wb.write(2, 2, "IVANOVA");
    wb.write(2, 3, 10);
    wb.write(3, 1, 101);
    wb.write(3, 2, "PETROV");
    wb.write(3, 3, 20);
    wb.close();
  }
  // Puts the data dir and a bonuses import of `file` in front of the extra options. It fails the
  // test on a parse error, clears `message` and returns runImport's exit code.
  int import(const QStringList& extra, const QString& file) {
    const CommandLine cl = parseCommandLine(QStringList{"--data-dir", dataDir.path(), "--import", "bonuses", file} + extra);
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runImport(cl, message);
  }
  // Returns the on-hand bonus and the store number joined by one space, so one string comparison
  // checks both columns.
  QString onHand(const char* distr) {
    return scalarText(QStringLiteral("select BNS_BONUS_ON_HAND || ' ' || BNS_STORE_ID from BONUSES where BNS_PERIOD_ID = %1 "
                                     "and BNS_DISTR_ID = '%2'")
                          .arg(period)
                          .arg(QLatin1String(distr)));
  }

  QTemporaryDir dir;
  int period = 0;
  QString periodText;
  QString message;
};

}  // namespace

TEST_F(BatchBonusesTest, ImportsDistributesAndListsTheUndecided) {
  // With correction 2:5.5 both bonuses come out 5.5 higher: 10 becomes 15.50 and 20 becomes 25.50.
  // Both stay at store 0000000.
  ASSERT_EQ(import({"--period", periodText, "--correction", "2:5.5"}, dir.filePath("bonuses.xlsx")), 0)
      << message.toStdString();
  EXPECT_EQ(message, "Бонусов за " + periodText + ": 2\nПрочитано строк: 3, импортировано: 2, пропущено: 1.\n"
                     "Не распределены, оставлены без склада выплаты:\n(0000100) Иванова Мария Петровна");
  EXPECT_EQ(onHand("0000100"), "15.50 0000000");
  EXPECT_EQ(onHand("0000101"), "25.50 0000000");
}

TEST_F(BatchBonusesTest, RefusalsWriteNothing) {
  // A bad --correction and a missing --period are option errors with exit code 2. The refusals
  // further down are data refusals with exit code 1.
  EXPECT_EQ(import({"--period", periodText, "--correction", "3:1"}, dir.filePath("bonuses.xlsx")), 2);
  EXPECT_TRUE(message.contains("--correction")) << message.toStdString();
  EXPECT_EQ(import({"--correction", "0:30"}, dir.filePath("bonuses.xlsx")), 2);
  EXPECT_TRUE(message.contains("--period")) << message.toStdString();
  EXPECT_EQ(import({"--period", periodText}, QStringLiteral(TOVARIX_FUZZ_CORPUS "/workbook/four-columns.xlsx")), 1);
  EXPECT_TRUE(message.startsWith("tovarix: Данные не были импортированы, т.к. файл имеет неправильный формат!\n"
                                 "Файл: " TOVARIX_FUZZ_CORPUS "/workbook/four-columns.xlsx\n"))
      << message.toStdString();
  // a month the periods table does not hold, and a workbook with no bonus row
  EXPECT_EQ(import({"--period", "01.2199"}, dir.filePath("bonuses.xlsx")), 1);
  // The period exists as text but not in PERIODS, so the import is refused before the workbook is
  // used.
  EXPECT_EQ(message, "tovarix: Внимание! Не выбран отчетный период!\nПериода 01.2199 нет в базе данных.");
  {
    // "итого" in the number column of every row leaves no bonus row. The message then lists the
    // reason each row was skipped.
    sheet::Workbook wb(dir.filePath("none.xlsx"));
    for (int r = 1; r <= 3; ++r) {
      wb.write(r, 1, "итого");
      wb.write(r, 3, r);
    }
    wb.close();
  }
  EXPECT_EQ(import({"--period", periodText}, dir.filePath("none.xlsx")), 1);
  EXPECT_TRUE(message.startsWith("tovarix: В файле нет ни одной строки с бонусом, бонусы не импортированы!\nФайл: "))
      << message.toStdString();
  EXPECT_TRUE(message.contains("Строка 3: номер дистрибьютора \"итого\" не является целым числом больше 0, строка пропущена"))
      << message.toStdString();
  // None of the refused imports wrote a bonus row for the period.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from BONUSES where BNS_PERIOD_ID = %1").arg(period)), 0);
  // --correction is accepted only together with a bonuses import.
  EXPECT_FALSE(parseCommandLine({"--import", "statuses", "x.txt", "--correction", "0:1"}).error.isEmpty());
}

TEST_F(BatchBonusesTest, ThePayOutSheetOfAllStoresOrOfOneCustomer) {
  // Runs a batch report into `output` and returns runBatch's exit code, with the message left in
  // `message`.
  auto write = [&](QStringList args, const QString& output) {
    args << "--data-dir" << dataDir.path() << "--output" << output;
    const CommandLine cl = parseCommandLine(args);
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runBatch(cl, message);
  };
  ASSERT_EQ(write({"--report", "bonuses"}, dir.filePath("all.xlsx")), 0) << message.toStdString();
  EXPECT_TRUE(readWorkbook(dir.filePath("all.xlsx")).text(1, 1).startsWith("Бонусы за период: "));
  // --customer 1 is padded to 0000001, and the sheet then opens with that store's number and name
  // instead of the period header.
  ASSERT_EQ(write({"--report", "bonuses", "--customer", "1"}, dir.filePath("store.xlsx")), 0) << message.toStdString();
  EXPECT_EQ(readWorkbook(dir.filePath("store.xlsx")).text(1, 1), "(0000001) Главный склад");
  // The bonuses report is refused with exit code 1 when the output file ends in .pdf.
  EXPECT_EQ(write({"--report", "bonuses"}, dir.filePath("all.pdf")), 1);
}
