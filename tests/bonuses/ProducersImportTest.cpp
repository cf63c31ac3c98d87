// The bonus import of the workbooks real tools write (support/make_producers.py): the rows and sums
// a user sees in a spreadsheet program, every skipped or changed row in the log with its number
// and reason, and the counts in the closing message; whatever the producer and format.
#include <gtest/gtest.h>

#include "bonuses/Bonuses.h"
#include "support/OfficeFixture.h"
#include "support/Producers.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// One producer's workbook and what importing it must give. file is the name passed to
// producerFile. bonuses is the stored BNS_BONUS text per distributor number for the import period.
// log is the single log list, word for word and in order. counts is the text after "\r" in the
// closing message.
struct Expected {
  const char* file;
  QMap<QString, QString> bonuses;  // number -> BNS_BONUS
  QStringList log;
  QString counts;
};

// Rows are counted from 1 as the sheet shows them, so the header row 1 ("Номер") gets this line
// too and counts as skipped.
QString notNumber(int row, const char* text) {
  return QStringLiteral("Строка %1: номер дистрибьютора \"%2\" не является целым числом больше 0, строка пропущена")
      .arg(row)
      .arg(QString::fromUtf8(text));
}
// An unknown number does not skip the row: rows 4, 5, 9, 10, 11 and 13 of the full sheet are
// logged here and still appear in bonuses.
QString unknown(int row, const char* id, const char* name) {
  return QStringLiteral("Строка %1: номер %2 не найден в базе, записано имя из файла \"%3\"")
      .arg(row)
      .arg(QLatin1String(id), QString::fromUtf8(name));
}
QString noBonus(int row, const char* id, const char* what) {
  return QStringLiteral("Строка %1: бонус дистрибьютора %2 - %3, а не число; строка пропущена")
      .arg(row)
      .arg(QLatin1String(id), QString::fromUtf8(what));
}
// An empty bonus is stored as 0. In the full sheet, rows 9 and 11 log this line before their
// unknown-number line, and 0000107 and 0000109 are stored as "0.00".
QString emptyBonus(int row, const char* id) {
  return QStringLiteral("Строка %1: бонус дистрибьютора %2 не заполнен, записан 0").arg(row).arg(QLatin1String(id));
}
// Shared by every layout, since the negative bonus sits on row 3 in the full sheet and in the
// pandas one alike.
const QString kNegative = QStringLiteral("Строка 3: бонус дистрибьютора 0000101 отрицательный (-150), записан по модулю: 150");

// The whole sheet: a formula by its result, the merged cell's value in its first row only.
Expected full(const char* file) {
  // 13 rows are read. Rows 1 and 12 have no number, and rows 6, 7 and 8 have no numeric bonus, so
  // 5 are skipped and the other 8 are stored.
  return {file,
          {{"0000100", "1000.50"}, {"0000101", "150.00"}, {"0000102", "1000.00"}, {"0000103", "1234.56"},
           {"0000107", "0.00"}, {"0000108", "300.00"}, {"0000109", "0.00"}, {"0000110", "42.00"}},
          {notNumber(1, "Номер"), kNegative, unknown(4, "0000102", "SIDOROV S"), unknown(5, "0000103", "NEWCOMER N"),
           noBonus(6, "0000104", "дата 01.12.2026"), noBonus(7, "0000105", "логическое значение ИСТИНА"),
           noBonus(8, "0000106", "ошибка #DIV/0!"), emptyBonus(9, "0000107"), unknown(9, "0000107", "EMPTY E"),
           unknown(10, "0000108", "MERGED M"), emptyBonus(11, "0000109"), unknown(11, "0000109", "UNDER MERGE U"),
           notNumber(12, "итого"), unknown(13, "0000110", "Кириллица К")},
          "Прочитано строк: 13, импортировано: 8, пропущено: 5."};
}

// openpyxl saves a formula without its result: that row is no bonus.
Expected openpyxl() {
  // log[2] is row 4's unknown-number line, replaced by the refusal. One row moves from imported to
  // skipped, so 8 and 5 become 7 and 6.
  Expected e = full("openpyxl.xlsx");
  e.bonuses.remove("0000102");
  e.log[2] = noBonus(4, "0000102", "формула без вычисленного значения");
  e.counts = "Прочитано строк: 13, импортировано: 7, пропущено: 6.";
  return e;
}

// pandas writes values only: no formula, error or merge.
Expected pandas(const char* file) {
  // Without the formula, error and merged rows the sheet has 9 rows, numbered differently from the
  // full sheet. Rows 1, 5, 6 and 8 are skipped and 5 are stored.
  return {file,
          {{"0000100", "1000.50"}, {"0000101", "150.00"}, {"0000103", "1234.56"}, {"0000107", "0.00"}, {"0000110", "42.00"}},
          {notNumber(1, "Номер"), kNegative, unknown(4, "0000103", "NEWCOMER N"), noBonus(5, "0000104", "дата 01.12.2026"),
           noBonus(6, "0000105", "логическое значение ИСТИНА"), emptyBonus(7, "0000107"), unknown(7, "0000107", "EMPTY E"),
           notNumber(8, "итого"), unknown(9, "0000110", "Кириллица К")},
          "Прочитано строк: 9, импортировано: 5, пропущено: 4."};
}

class ProducersImport : public ::testing::TestWithParam<Expected>, public OfficeFixture {};

}  // namespace

TEST_P(ProducersImport, TheRowsAndSumsAreThoseTheSheetShowsAndEverySkippedRowIsLogged) {
  const Expected& e = GetParam();
  const QString path = producerFile(QString::fromLatin1(e.file));
  TVX_REQUIRE_PRODUCER(path, QString::fromLatin1(e.file));
  Office& d = sampleOffice("PRD01");
  // Imports into the period after the current one; the query below reads back only rows with that
  // BNS_PERIOD_ID.
  const int period = d.core.curPeriod + 1;
  // On failure every message text shown so far is printed to tell why.
  ASSERT_TRUE(d.bonuses.bonusImportFile(period, path)) << seam.texts().join("\n").toStdString();
  EXPECT_EQ(seam.texts().last(), "Импортирование бонусов успешно завершено!\r" + e.counts);
  // The import writes exactly one log list, compared below as a whole, order included.
  ASSERT_EQ(seam.logs.size(), 1u);
  EXPECT_EQ(seam.logs[0], e.log);
  QMap<QString, QString> stored;
  // list() joins the "id=bonus" pairs with ';' in number order. section('=', 1) keeps everything
  // after the first '=', giving a map to compare with Expected::bonuses.
  for (const QString& row : scalarText(QStringLiteral("select list(BNS_DISTR_ID || '=' || BNS_BONUS, ';') from (select "
                                                      "BNS_DISTR_ID, BNS_BONUS from BONUSES where BNS_PERIOD_ID = %1 "
                                                      "order by BNS_DISTR_ID)")
                                           .arg(period))
                                .split(';'))
    stored.insert(row.section('=', 0, 0), row.section('=', 1));
  EXPECT_EQ(stored, e.bonuses);
}

INSTANTIATE_TEST_SUITE_P(RealTools, ProducersImport,
                         ::testing::Values(full("xlsxwriter.xlsx"), full("xlsxwriter-inline.xlsx"), openpyxl(),
                                           pandas("pandas-openpyxl.xlsx"), pandas("pandas-xlsxwriter.xlsx"),
                                           full("libreoffice.xlsx"), full("libreoffice.xls"), full("libreoffice.ods")),
                         [](const ::testing::TestParamInfo<Expected>& i) {
                           // Test names come from file names, with each character that is not a
                           // letter or digit turned into '_': "libreoffice.xls" becomes
                           // "libreoffice_xls", keeping the three libreoffice files apart. The
                           // unsigned char cast keeps isalnum's argument in range for bytes above
                           // 127.
                           std::string n = i.param.file;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
