// Importing the company's bonus workbook on the sample office: which rows are bonuses, numbers
// padded, names from the database or the workbook, the absolute value of every kind of bonus cell,
// the log of doubtful rows, the distribution in the same unit of work; .xls as well as .xlsx; every
// kind of bad workbook refused with its message and nothing written, and a failed write reported
// as such.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "bonuses/Bonuses.h"
#include "spreadsheet/SheetReader.h"
#include "spreadsheet/Workbook.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Caption of every import message; the success text followed by a counts line; and the refusal for
// a sheet of the wrong shape.
const QString kImport = QStringLiteral("Импортирование бонусов");
const QString kDone = QStringLiteral("Импортирование бонусов успешно завершено!");
const QString kWrongFormat = QStringLiteral("Данные не были импортированы, т.к. файл имеет неправильный формат!");

// An amount in hundredths: money(100050) is 1000.50.
Decimal money(qint64 units) { return Decimal::fromUnits(units, 2); }

class ImportTest : public ::testing::Test, public OfficeFixture {
 protected:
  Office& office() {
    Office& d = sampleOffice("IMP01");
    // The period after the current one, so rowsOfPeriod starts at 0 and every row counted comes
    // from the import.
    period = d.core.curPeriod + 1;  // a period with no bonuses yet
    return d;
  }
  // A workbook of the given rows written with the program's own writer.
  QString workbook(const QString& name, const QVector<QVector<sheet::CellValue>>& rows) {
    // Written into the temporary directory, which is removed with the fixture.
    const QString path = dir.filePath(name);
    sheet::Workbook wb(path);
    // Rows and columns are 0-based here but cells are 1-based. Empty values are not written, so an
    // empty inner vector leaves a blank sheet line.
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].isEmpty()) wb.write(r + 1, c + 1, rows[r][c]);
    // Closing finishes the file so the import can read it.
    wb.close();
    return path;
  }
  // One column of one distributor's bonus in the fixture's period, as text.
  QString bonusField(const char* column, const QString& distr) {
    return scalarText(QStringLiteral("select %1 from BONUSES where BNS_PERIOD_ID = %2 and BNS_DISTR_ID = '%3'")
                          .arg(QLatin1String(column))
                          .arg(period)
                          .arg(distr));
  }
  Decimal bonusOf(const QString& distr) {
    return scalarValue(QStringLiteral("select BNS_BONUS from BONUSES where BNS_PERIOD_ID = %1 and BNS_DISTR_ID = '%2'")
                           .arg(period)
                           .arg(distr))
        .toDecimal(2);
  }
  // Number of bonus rows in the fixture's period.
  qint64 rowsOfPeriod() { return scalar(QStringLiteral("select count(*) from BONUSES where BNS_PERIOD_ID = %1").arg(period)); }

  QTemporaryDir dir;
  int period = 0;
};

}  // namespace

// Eight rows are read. The header, the blank line and "итого" are skipped, and row 5 is replaced
// by row 8, so four are skipped. Four distinct numbers are imported: 100, 101, 103 and 104.
TEST_F(ImportTest, TheBonusRowsAreImportedAndDistributedTogether) {
  Office& d = office();
  const QString path = workbook("bonuses.xlsx", {
      {"Номер", "ФИО", "Бонус"},
      {100, "IVANOVA M", 1000.5},          // a number cell: padded, the database's name
      {"0000101", "PETROV P", -150},       // stored as 150
      {},                                  // an empty line
      {"  103 ", "NEWCOMER N", "1 234,56"},  // blanks around the number; a bonus typed as text
      {"итого", "", 2084.94},              // not a number: skipped
      {104, "TEXT T", "много"},            // a bonus that is no number: 0, and logged
      {103, "NEWCOMER AGAIN", 7},          // twice: the later row wins, and it is logged
  });
  // The correction adds 10.00, so Petrov's stored 150 becomes 160.00 on hand.
  bonusDialogs.corrections = {BonusCorrection{bonus::kAdd, money(1000)}};
  ASSERT_TRUE(d.bonuses.bonusImportFile(period, path));

  // The distribution's success comes before the import's, so the distribution runs inside the
  // import and the import is reported last.
  EXPECT_EQ(seam.texts(), QStringList({"Распределение бонусов успешно завершено!",
                                       kDone + "\rПрочитано строк: 8, импортировано: 4, пропущено: 4."}));
  EXPECT_EQ(seam.messages.back().caption, kImport);
  ASSERT_EQ(seam.logs.size(), 1u);
  EXPECT_EQ(seam.logs[0],
            QStringList({"Строка 1: номер дистрибьютора \"Номер\" не является целым числом больше 0, строка пропущена",
                         "Строка 3: бонус дистрибьютора 0000101 отрицательный (-150), записан по модулю: 150",
                         "Строка 4: пустая строка пропущена",
                         "Строка 6: номер дистрибьютора \"итого\" не является целым числом больше 0, строка пропущена",
                         "Строка 7: бонус дистрибьютора 0000104 \"много\" не является числом, записан 0",
                         "Строка 7: номер 0000104 не найден в базе, записано имя из файла \"TEXT T\"",
                         "Строка 8: номер 0000103 уже был в строке 5, записана строка 8",
                         "Строка 8: номер 0000103 не найден в базе, записано имя из файла \"NEWCOMER AGAIN\""}));
  EXPECT_EQ(rowsOfPeriod(), 4);
  // 1000.5 is stored as 100050 hundredths, −150 as its absolute 150, row 8's 7 replaces row 5's 1
  // 234,56, and "много" is stored as 0.
  EXPECT_EQ(bonusOf("0000100"), money(100050));
  EXPECT_EQ(bonusOf("0000101"), money(15000));
  EXPECT_EQ(bonusOf("0000103"), money(700));
  EXPECT_EQ(bonusOf("0000104"), money(0));
  EXPECT_EQ(bonusField("BNS_DISTR_NAME", "0000100"), "Иванова Мария Петровна");
  EXPECT_EQ(bonusField("BNS_BASIC_NAME", "0000100"), "IVANOVA M");
  EXPECT_EQ(bonusField("BNS_DISTR_NAME", "0000103"), "NEWCOMER AGAIN");  // unknown here: the workbook's name
  // distributed in the same run: Ivanova bought only at the main store, over all periods
  EXPECT_EQ(bonusField("BNS_STORE_ID", "0000100"), sample::kMainStore);
  EXPECT_EQ(bonusField("BNS_BONUS_ON_HAND", "0000101"), "160.00");
  // 0000103, which the log reports as not found in the database, keeps the marker of no store.
  EXPECT_EQ(bonusField("BNS_STORE_ID", "0000103"), "0000000");
  // A successful import makes the imported period the current one.
  EXPECT_EQ(d.core.curPeriod, period);
}

// A .xls workbook from the test data is read just as an .xlsx is. No correction is queued here, so
// the distribution is reported cancelled, yet the import itself still succeeds with 5 rows read, 3
// imported and 2 skipped.
TEST_F(ImportTest, AnXlsWorkbookIsReadAsWellAndACancelledCorrectionLeavesTheBonusesUndistributed) {
  Office& d = office();
  ASSERT_TRUE(d.bonuses.bonusImportFile(period, QStringLiteral(TOVARIX_TEST_DIR "/data/bonuses.xls")));
  EXPECT_EQ(seam.texts(), QStringList({"Действие отменено пользователем.",
                                       kDone + "\rПрочитано строк: 5, импортировано: 3, пропущено: 2."}));
  EXPECT_EQ(rowsOfPeriod(), 3);
  EXPECT_EQ(bonusOf("0000100"), money(100050));
  EXPECT_EQ(bonusOf("0000101"), money(15000));
  EXPECT_EQ(bonusOf("0000102"), money(1250));
  // Without a distribution, the bonuses keep the marker store and type 0.
  EXPECT_EQ(bonusField("BNS_STORE_ID", "0000100"), "0000000");
  EXPECT_EQ(bonusField("BNS_TYPE_CB", "0000100"), "0");
}

// The first import distributes with the default correction. The second cancels its correction: it
// updates the same two rows instead of adding rows, and it puts the store back to the marker.
TEST_F(ImportTest, ImportingAPeriodAgainUpdatesItsRowsAndResetsTheirStore) {
  Office& d = office();
  const QString path = workbook("twice.xlsx", {{"N", "Name", "Bonus"}, {100, "IVANOVA", 10}, {101, "PETROV", 20}});
  bonusDialogs.corrections = {BonusCorrection{}, std::nullopt};
  ASSERT_TRUE(d.bonuses.bonusImportFile(period, path));
  EXPECT_EQ(bonusField("BNS_STORE_ID", "0000100"), sample::kMainStore);
  ASSERT_TRUE(d.bonuses.bonusImportFile(period, path));
  EXPECT_EQ(rowsOfPeriod(), 2);
  EXPECT_EQ(bonusField("BNS_STORE_ID", "0000100"), "0000000");
}

// Each bad file must be refused with a single message and leave the period without rows. A first
// sheet of four columns, of two rows, or with no cells counts as the wrong format. Unreadable,
// protected and missing files give the reader's own texts.
TEST_F(ImportTest, EveryBadWorkbookIsRefusedWithItsMessageAndNothingIsWritten) {
  Office& d = office();
  const QString data = QStringLiteral(TOVARIX_TEST_DIR "/data/");
  const QString corpus = QStringLiteral(TOVARIX_FUZZ_CORPUS "/workbook/");
  // A semicolon-separated text file given a workbook's extension, to be refused as unreadable.
  QFile text(dir.filePath("list.xlsx"));  // named as a workbook, but text
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("100;IVANOVA;1000\n101;PETROV;300\n102;X;1\n");
  text.close();
  const struct {
    QString path, message;
  } cases[] = {
      {workbook("four.xlsx", {{100, "A", 1, "note"}, {101, "B", 2}, {102, "C", 3}}), kWrongFormat},
      {workbook("two.xlsx", {{100, "A", 1}, {101, "B", 2}}), kWrongFormat},
      {workbook("empty-sheet.xlsx", {}), kWrongFormat},
      {corpus + "empty.bin", QString::fromUtf8(sheet::kUnreadableText)},
      {corpus + "truncated.xlsx", QString::fromUtf8(sheet::kUnreadableText)},
      {data + "truncated.xls", QString::fromUtf8(sheet::kUnreadableText)},
      {corpus + "plain.zip", QString::fromUtf8(sheet::kUnreadableText)},
      {text.fileName(), QString::fromUtf8(sheet::kUnreadableText)},
      {data + "protected.xls", QString::fromUtf8(sheet::kProtectedText)},
      {dir.filePath("missing.xlsx"), QString::fromUtf8(sheet::kCannotOpenText)},
  };
  // A correction is queued so that a distribution, had one started, would not be what made the
  // import fail.
  bonusDialogs.corrections = {BonusCorrection{}};
  for (const auto& c : cases) {
    seam.messages.clear();
    EXPECT_FALSE(d.bonuses.bonusImportFile(period, c.path)) << c.path.toStdString();
    // ASSERT guards the texts()[0] read below.
    ASSERT_EQ(seam.texts().size(), 1) << c.path.toStdString();
    // the reason first, then the file
    const QStringList lines = seam.texts()[0].split('\r');
    EXPECT_EQ(lines[0], c.message) << c.path.toStdString();
    // value(1) gives an empty string when there is no second line, so a missing file line fails
    // the comparison instead of indexing out of range.
    EXPECT_EQ(lines.value(1), "Файл: " + c.path) << c.path.toStdString();
    EXPECT_EQ(seam.messages[0].caption, kImport);
  }
  // No correction dialog was shown, so no distribution followed any refusal.
  EXPECT_TRUE(bonusDialogs.correctionsShown.empty());  // no distribution after a refusal
  EXPECT_EQ(rowsOfPeriod(), 0);
}

// The 151-character name in the second row makes its write fail. The rows before it are not kept
// either, so the period ends with 0 rows.
TEST_F(ImportTest, AFailedWriteImportsNothingAndSaysSo) {
  Office& d = office();
  const QString path = workbook("long.xlsx", {{100, "A", 1}, {101, QString(151, QLatin1Char('x')), 2}, {102, "C", 3}});
  bonusDialogs.corrections = {BonusCorrection{}};
  EXPECT_FALSE(d.bonuses.bonusImportFile(period, path));
  EXPECT_EQ(seam.texts(), QStringList{"Произошла ошибка, бонусы не импортированы!" + kStandardTail});
  EXPECT_EQ(rowsOfPeriod(), 0);
}

TEST_F(ImportTest, CancellingThePeriodOrTheFileImportsNothing) {
  Office& d = office();
  // The first import cancels at the period. The second gets a period and shows the workbook dialog
  // once, which also ends in a cancel.
  seam.periodChoices = {0, period};
  EXPECT_FALSE(d.bonuses.bonusImport());
  EXPECT_FALSE(d.bonuses.bonusImport());
  EXPECT_EQ(bonusDialogs.workbookDialogs, 1);
  EXPECT_EQ(seam.texts(), QStringList({"Действие отменено пользователем.", "Действие отменено пользователем."}));
}

// Every corpus file either reads into a grid holding rows × columns cells or throws ReadError. Any
// other exception fails the test. At least three files must give a grid.
TEST(WorkbookCorpus, EverySeedGivesAGridOrTheReadersError) {
  const QDir corpus(QStringLiteral(TOVARIX_FUZZ_CORPUS "/workbook"));
  const QStringList files = corpus.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  int grids = 0;
  for (const QString& f : files) {
    try {
      const sheet::CellGrid g = sheet::readFirstSheet(corpus.filePath(f));
      // rows is widened to qsizetype before the multiplication, so the product is computed in
      // qsizetype.
      EXPECT_EQ(g.cells.size(), qsizetype(g.rows) * g.columns) << f.toStdString();
      ++grids;
    } catch (const sheet::ReadError&) {
    }
  }
  EXPECT_GE(grids, 3);  // the valid .xlsx, .xls and .ods at least
}

// The same five-row, three-column sheet saved as .xlsx, .xls and .ods must give identical cells.
// at() takes 1-based row and column.
TEST(SheetReader, TheThreeFormatsGiveTheSameCells) {
  for (const char* name : {"valid.xlsx", "valid.xls", "valid.ods"}) {
    const sheet::CellGrid g = sheet::readFirstSheet(QStringLiteral(TOVARIX_FUZZ_CORPUS "/workbook/") + QLatin1String(name));
    ASSERT_EQ(g.rows, 5) << name;
    ASSERT_EQ(g.columns, 3) << name;
    EXPECT_EQ(g.at(1, 2).text(), "ФИО") << name;
    EXPECT_EQ(g.at(2, 1).text(), "100") << name;  // a number cell's text has no fraction
    EXPECT_EQ(g.at(2, 3).text(), "1000.5") << name;
    EXPECT_EQ(g.at(3, 1).text(), "0000101") << name;
    // A blank cell reads as Kind::Empty, not as empty text.
    EXPECT_EQ(g.at(4, 3).kind, sheet::Cell::Kind::Empty) << name;
    // "12,50" comes back exactly as written, comma and trailing zero included, unlike the number
    // cell 1000.5.
    EXPECT_EQ(g.at(5, 3).text(), "12,50") << name;
  }
}
