// The workbook writer, read back through openpyxl: values keep their types, styles, merges and
// their refusals, row heights, column widths and fitting, page setup, and what a failed save
// leaves behind.
#include "spreadsheet/Workbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "spreadsheet/ReadBack.h"

using namespace tvx;
using namespace tvx::sheet;
using tvx::sheet::test::readSheet;
using tvx::sheet::test::ReadSheet;

namespace {

Decimal dec(const char* text) { return *Decimal::parse(QString::fromUtf8(text)); }

class WorkbookTest : public ::testing::Test {
 protected:
  QString file(const QString& name = QStringLiteral("book.xlsx")) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

// ---------------------------------------------------------------------------
// Values: each kind read back with its value, its type in the file and its number format.

struct ValueCase {
  const char* label;
  CellValue value;
  QJsonValue expected;   // as openpyxl gives it
  const char* type;      // openpyxl's type: s text, n number, d date
  const char* raw;       // the cell's type attribute in the file
  const char* format;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.label; }

class WorkbookValues : public WorkbookTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(WorkbookValues, ReadBackWithTheirType) {
  const ValueCase& c = GetParam();
  {
    Workbook wb(file());
    wb.write(2, 3, c.value);
    wb.close();
  }
  const ReadSheet s = readSheet(file());
  EXPECT_EQ(s.value("C2"), c.expected);
  EXPECT_EQ(s.cell("C2")["t"].toString(), QString::fromLatin1(c.type));
  EXPECT_EQ(s.cell("C2")["raw"].toString(), QString::fromLatin1(c.raw));
  EXPECT_EQ(s.cell("C2")["format"].toString(), QString::fromLatin1(c.format));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WorkbookValues,
    ::testing::Values(
        // Texts that a spreadsheet program would read as a number, a date or a formula stay text.
        ValueCase{"leading zeros", QStringLiteral("0000123"), QJsonValue("0000123"), "s", "inlineStr", "General"},
        ValueCase{"date-like text", QStringLiteral("05.03.1970"), QJsonValue("05.03.1970"), "s", "inlineStr", "General"},
        ValueCase{"formula-like text", QStringLiteral("=1+1"), QJsonValue("=1+1"), "s", "inlineStr", "General"},
        ValueCase{"cyrillic text", QStringLiteral("Итого: Тахома"), QJsonValue(QStringLiteral("Итого: Тахома")), "s",
                  "inlineStr", "General"},
        ValueCase{"integer", 731, QJsonValue(731), "n", "n", "General"},
        ValueCase{"big integer", int64_t(9007199254740991LL), QJsonValue(9007199254740991.0), "n", "n", "General"},
        // A decimal is the double nearest to its exact value, in the General format.
        ValueCase{"decimal", dec("1234567.89"), QJsonValue(1234567.89), "n", "n", "General"},
        ValueCase{"negative decimal", dec("-0.10"), QJsonValue(-0.1), "n", "n", "General"},
        ValueCase{"double", 2.5, QJsonValue(2.5), "n", "n", "General"},
        // A date is a serial number shown as dd.mm.yyyy.
        ValueCase{"date", QDate(1970, 3, 5), QJsonValue("1970-03-05T00:00:00"), "d", "n", "dd.mm.yyyy"}));

TEST_F(WorkbookTest, DateIsSerialAndEmptyValuesKeepTheirStyle) {
  {
    Workbook wb(file());
    const CellStyle boxed{.border = true};
    wb.write(1, 1, QDate(2027, 3, 5), boxed);
    wb.write(1, 2, CellValue(), boxed);
    wb.write(1, 3, QString(), boxed);
    wb.write(1, 4, QDate(), boxed);
    wb.write(1, 5, QDate(1899, 12, 31));
    wb.close();
  }
  const ReadSheet s = readSheet(file());
  EXPECT_EQ(s.cell("A1")["serial"].toDouble(), 46451.0);
  for (const char* ref : {"B1", "C1", "D1"}) {
    SCOPED_TRACE(ref);
    EXPECT_TRUE(s.value(ref).isNull());
    EXPECT_EQ(s.border(ref, "left")["style"].toString(), "thin");
  }
  // Before the first day a date serial can hold, the date is written as its text.
  EXPECT_EQ(s.value("E1").toString(), "31.12.1899");
}

// ---------------------------------------------------------------------------
// Styles

TEST_F(WorkbookTest, StylesReachEveryCellAndBordersKeepTheirColour) {
  {
    Workbook wb(file());
    wb.setBaseStyle({.fontName = QStringLiteral("Tahoma Cyr"), .vAlign = VAlign::Center});
    wb.write(1, 1, "title", {.fontSize = 14, .bold = true, .hAlign = HAlign::Center});
    wb.write(1, 2, "italic", {.fontName = QStringLiteral("Arial"), .italic = true, .hAlign = HAlign::Left,
                              .vAlign = VAlign::Top, .wrap = true});
    wb.write(1, 3, dec("12.50"), {.fontSize = 9, .hAlign = HAlign::Right, .border = true, .borderColor = kBlue});
    wb.write(1, 4, dec("12.5"), {.border = true, .borderColor = kBlack, .numberFormat = QStringLiteral("0.00")});
    wb.write(1, 5, 1, {.border = true, .borderColor = 0x0000FF});  // red in the automation's order
    wb.close();
  }
  const ReadSheet s = readSheet(file());
  EXPECT_EQ(s.font("A1")["name"].toString(), "Tahoma Cyr");
  EXPECT_EQ(s.font("A1")["size"].toDouble(), 14.0);
  EXPECT_TRUE(s.font("A1")["bold"].toBool());
  EXPECT_FALSE(s.font("A1")["italic"].toBool());
  EXPECT_EQ(s.cell("A1")["h"].toString(), "center");
  EXPECT_EQ(s.cell("A1")["v_align"].toString(), "center");  // from the base style

  EXPECT_EQ(s.font("B1")["name"].toString(), "Arial");
  EXPECT_EQ(s.font("B1")["size"].toDouble(), 11.0);
  EXPECT_TRUE(s.font("B1")["italic"].toBool());
  EXPECT_EQ(s.cell("B1")["h"].toString(), "left");
  EXPECT_EQ(s.cell("B1")["v_align"].toString(), "top");
  EXPECT_TRUE(s.cell("B1")["wrap"].toBool());

  EXPECT_EQ(s.font("C1")["size"].toDouble(), 9.0);
  EXPECT_EQ(s.cell("C1")["h"].toString(), "right");
  for (const char* edge : {"left", "right", "top", "bottom"}) {
    SCOPED_TRACE(edge);
    // 16711680 is blue: RGB 0000FF, not red.
    EXPECT_EQ(s.border("C1", edge)["style"].toString(), "thin");
    EXPECT_EQ(s.border("C1", edge)["color"].toString(), "FF0000FF");
    EXPECT_EQ(s.border("D1", edge)["color"].toString(), "FF000000");
    EXPECT_EQ(s.border("E1", edge)["color"].toString(), "FFFF0000");
  }
  EXPECT_EQ(s.cell("D1")["format"].toString(), "0.00");
  EXPECT_FALSE(s.has("F1"));
}

// ---------------------------------------------------------------------------
// Merges

TEST_F(WorkbookTest, MergesCarryValueAndStyleOverTheirRange) {
  {
    Workbook wb(file());
    const CellStyle boxed{.bold = true, .hAlign = HAlign::Center, .border = true, .borderColor = kBlue};
    wb.merge(1, 1, 1, 7, "Накладная № 12", {.fontSize = 14, .bold = true, .hAlign = HAlign::Center});
    wb.merge(2, 4, 2, 5, dec("0.30"), boxed);
    wb.write(2, 3, "Итого:");
    // A block over three rows, with the other cells of its rows written afterwards.
    wb.merge(3, 1, 5, 2, "0000007", {.vAlign = VAlign::Top, .border = true});
    wb.write(3, 3, 1);
    wb.write(4, 3, 2);
    wb.write(5, 3, 3);
    wb.merge(6, 1, 6, 1, "one cell");
    // A block of rows in one call, fitting beside a merge over its rows.
    wb.merge(7, 1, 8, 1, "block");
    wb.writeBlock(7, 2, {{1, "a"}, {2.5, QDate(2027, 3, 5)}}, {.border = true});
    // A block whose later rows are never written: closing completes it.
    wb.merge(9, 1, 10, 2, "tail", {.border = true});
    wb.close();
  }
  const ReadSheet s = readSheet(file());
  EXPECT_EQ(s.merges(), QStringList({"A1:G1", "A3:B5", "A7:A8", "A9:B10", "D2:E2"}));
  EXPECT_EQ(s.value("A9").toString(), "tail");
  EXPECT_EQ(s.cell("B10")["xf"].toInt(), s.cell("A9")["xf"].toInt());
  EXPECT_EQ(s.value("A1").toString(), "Накладная № 12");
  EXPECT_EQ(s.value("D2").toDouble(), 0.3);
  EXPECT_EQ(s.value("C2").toString(), "Итого:");
  EXPECT_EQ(s.value("A3").toString(), "0000007");
  EXPECT_EQ(s.cell("A3")["t"].toString(), "s");
  EXPECT_EQ(s.value("C3").toInt(), 1);
  EXPECT_EQ(s.value("C5").toInt(), 3);
  EXPECT_EQ(s.value("A6").toString(), "one cell");
  EXPECT_EQ(s.value("B7").toInt(), 1);
  EXPECT_EQ(s.value("C7").toString(), "a");
  EXPECT_EQ(s.value("B8").toDouble(), 2.5);
  EXPECT_EQ(s.cell("C8")["format"].toString(), "dd.mm.yyyy");
  EXPECT_EQ(s.border("C8", "right")["style"].toString(), "thin");
  // Every cell of a merged range carries the range's style, so its border runs all round.
  EXPECT_EQ(s.border("D2", "left")["color"].toString(), "FF0000FF");
  EXPECT_EQ(s.cell("A3")["v_align"].toString(), "top");
  EXPECT_NE(s.cell("D2")["xf"].toInt(), s.cell("A3")["xf"].toInt());
  EXPECT_EQ(s.cell("E2")["xf"].toInt(), s.cell("D2")["xf"].toInt());
  for (const char* ref : {"B3", "A4", "B4", "A5", "B5"}) EXPECT_EQ(s.cell(ref)["xf"].toInt(), s.cell("A3")["xf"].toInt()) << ref;
}

// Runs a call that must be refused and checks the reason.
template <class F>
void expectRefused(F call, const char* reason) {
  try {
    call();
    ADD_FAILURE() << "not refused: " << reason;
  } catch (const SheetError& e) {
    EXPECT_STREQ(e.what(), "Ошибка при работе с Excel!");
    EXPECT_TRUE(e.detail().contains(QLatin1String(reason))) << e.detail().toStdString() << " / " << reason;
  }
}

TEST_F(WorkbookTest, RefusesWhatWouldBreakTheSheetAndStaysUsable) {
  {
    Workbook wb(file());
    wb.merge(2, 1, 3, 3, "block");
    // Overlaps: in the same row, in a later row of a block over several rows, at a corner.
    expectRefused([&] { wb.merge(2, 3, 2, 4, "x"); }, "overlaps");
    expectRefused([&] { wb.merge(3, 2, 4, 2, "x"); }, "overlaps");
    expectRefused([&] { wb.merge(3, 3, 3, 5, "x"); }, "overlaps");
    // Writes hidden by a merge.
    expectRefused([&] { wb.write(2, 2, "hidden"); }, "merged");
    expectRefused([&] { wb.write(3, 1, "hidden"); }, "merged");
    wb.write(3, 4, "beside");
    // Rows above the current one are closed.
    expectRefused([&] { wb.write(2, 5, "late"); }, "row 2");
    expectRefused([&] { wb.setRowHeightFactor(1, 2); }, "row 1");
    expectRefused([&] { wb.merge(1, 5, 1, 6, "late"); }, "row 1");
    // Ranges and values the sheet cannot hold.
    expectRefused([&] { wb.write(0, 1, "zero"); }, "outside");
    expectRefused([&] { wb.write(4, 16385, "too far"); }, "outside");
    expectRefused([&] { wb.merge(4, 3, 4, 2, "x"); }, "upside down");
    expectRefused([&] { wb.write(4, 1, std::nan("")); }, "not finite");
    // Beside and below the block everything is allowed.
    wb.merge(4, 1, 4, 3, "after");
    wb.close();
    expectRefused([&] { wb.write(5, 1, "x"); }, "closed");
  }
  const ReadSheet s = readSheet(file());
  EXPECT_EQ(s.merges(), QStringList({"A2:C3", "A4:C4"}));
  EXPECT_EQ(s.value("A2").toString(), "block");
  EXPECT_EQ(s.value("D3").toString(), "beside");
  EXPECT_EQ(s.value("A4").toString(), "after");
  EXPECT_FALSE(s.has("A1"));
  EXPECT_FALSE(s.has("E2"));
}

// ---------------------------------------------------------------------------
// Rows, columns, page setup

TEST_F(WorkbookTest, RowHeightsWidthsPrintTitlesAndMargins) {
  {
    Workbook wb(file());
    wb.setRowHeightFactor(1, 2);
    wb.write(1, 1, "title");
    wb.setColumnWidth(6, 7, 12);
    wb.setPrintTitleRows(2, 2);
    wb.setMargins(28);
    wb.close();
  }
  const ReadSheet s = readSheet(file());
  EXPECT_EQ(s.height(1), 2 * Workbook::kStandardRowHeight);
  EXPECT_EQ(s.height(2), 0.0);
  // 12 characters are stored as the program stores them, with the cell margins: 12 + 5/7 px.
  EXPECT_DOUBLE_EQ(s.width(6), 12.7109375);
  EXPECT_DOUBLE_EQ(s.width(7), 12.7109375);
  EXPECT_EQ(s.width(5), 0.0);
  EXPECT_EQ(s.root["print_title_rows"].toString(), "$2:$2");
  const QJsonObject m = s.root["margins"].toObject();
  for (const char* side : {"left", "right", "top", "bottom"}) EXPECT_NEAR(m[side].toDouble(), 28.0 / 72.0, 1e-9) << side;
}

TEST_F(WorkbookTest, AutoFitFollowsTheWidestTextInItsFontAndIgnoresMerges) {
  const QString name = QStringLiteral("Наименование");
  {
    Workbook wb(file());
    wb.setBaseStyle({.fontName = QStringLiteral("Tahoma Cyr")});
    wb.merge(1, 1, 1, 4, "Остатки продукции на складе: очень длинный заголовок отчета", {.fontSize = 14});
    wb.write(2, 1, "Артикул");
    wb.write(2, 2, name);
    wb.write(2, 3, name, {.bold = true});
    wb.write(2, 4, name, {.fontName = QStringLiteral("Arial")});
    wb.write(2, 5, dec("1234567.50"));
    wb.write(2, 6, QDate(2027, 3, 5));
    wb.write(2, 7, name);
    wb.write(2, 9, "outside");
    wb.write(3, 2, "Наименование продукции намного длиннее");
    wb.autoFitColumns(1, 8);
    wb.close();
  }
  const ReadSheet s = readSheet(file());
  // The merged title would need more than 40 characters: column A is fitted to "Артикул" only.
  EXPECT_GT(s.width(1), 5);
  EXPECT_LT(s.width(1), 12);
  // The longest text rules its column; three times the text, about three times the width.
  EXPECT_GT(s.width(2), 2.5 * s.width(7));
  // Bold is wider than regular; Arial (measured as Liberation Sans) is narrower than Tahoma
  // (measured as DejaVu Sans).
  EXPECT_GT(s.width(3), s.width(7));
  EXPECT_LT(s.width(4), s.width(7));
  // Numbers and dates as they are shown: "1234567.5" and "05.03.2027".
  for (int column : {5, 6}) {
    EXPECT_GT(s.width(column), 7) << column;
    EXPECT_LT(s.width(column), 13) << column;
  }
  // An empty column of the range, and a column outside it, keep the default width.
  EXPECT_EQ(s.width(8), 0.0);
  EXPECT_EQ(s.width(9), 0.0);
}

// ---------------------------------------------------------------------------
// Files

TEST_F(WorkbookTest, NoFileUntilClosedAndNoneAfterAFailure) {
  // A folder that does not exist.
  const QString missing = dir.filePath("missing/book.xlsx");
  try {
    Workbook wb(missing);
    FAIL() << "a workbook in a missing folder";
  } catch (const SheetError& e) {
    EXPECT_STREQ(e.what(), "Ошибка при работе с Excel!");
  }
  EXPECT_FALSE(QFile::exists(missing));

  // The folder goes away before the workbook is saved.
  ASSERT_TRUE(QDir(dir.path()).mkdir("gone"));
  const QString gone = dir.filePath("gone/book.xlsx");
  {
    Workbook wb(gone);
    wb.write(1, 1, "x");
    ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());
    EXPECT_THROW(wb.close(), SheetError);
  }
  EXPECT_FALSE(QFile::exists(gone));

  // The file cannot take the place of what is at the path (here a folder): nothing is left
  // beside it, and the folder stays.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.xlsx"));
  {
    Workbook wb(file("taken.xlsx"));
    wb.write(1, 1, "x");
    EXPECT_THROW(wb.close(), SheetError);
  }
  EXPECT_TRUE(QFileInfo(file("taken.xlsx")).isDir());

  // A workbook dropped without close() writes nothing.
  {
    Workbook wb(file("dropped.xlsx"));
    wb.write(1, 1, "x");
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

}  // namespace
