// The export helpers read back through openpyxl: title rows in each variant, header rows, and
// whole report exports with their totals, extra lines, fitted columns and page setup.
#include "spreadsheet/ExportSheet.h"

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

// ---------------------------------------------------------------------------
// Title rows: merged over the columns, then the variant's style.

struct TitleCase {
  TitleStyle style;
  double size;  // 11: the default
  bool bold;
  bool italic;
  const char* align;
  bool wrap;
  double height;  // 0: the standard height
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << "variant " << int(c.style); }

class TitleRows : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleRows, MergedAndStyled) {
  const TitleCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("t.xlsx");
  {
    Workbook wb(path);
    putTitleRow(wb, 2, 5, QStringLiteral("Сверка склада (0000001) Главный"), c.style);
    wb.close();
  }
  const ReadSheet s = readSheet(path);
  EXPECT_EQ(s.merges(), QStringList({"A2:E2"}));
  EXPECT_EQ(s.value("A2").toString(), "Сверка склада (0000001) Главный");
  EXPECT_EQ(s.font("A2")["size"].toDouble(), c.size);
  EXPECT_EQ(s.font("A2")["bold"].toBool(), c.bold);
  EXPECT_EQ(s.font("A2")["italic"].toBool(), c.italic);
  EXPECT_EQ(s.cell("A2")["h"].toString(), QString::fromLatin1(c.align));
  EXPECT_EQ(s.cell("A2")["wrap"].toBool(), c.wrap);
  EXPECT_EQ(s.height(2), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TitleRows,
    ::testing::Values(
        //        variant                     size  bold   italic align     wrap   height
        TitleCase{TitleStyle::Plain,          11,   true,  false, "center", false, 0},
        TitleCase{TitleStyle::Title,          14,   true,  false, "center", false, 0},
        TitleCase{TitleStyle::Subtitle,       11,   false, true,  "left",   false, 0},
        TitleCase{TitleStyle::SmallSubtitle,  10,   false, true,  "left",   false, 0},
        TitleCase{TitleStyle::TwoWayLarge,    12,   true,  false, "center", true,  30},
        TitleCase{TitleStyle::TwoWaySmall,    10,   false, false, "left",   true,  0}));

TEST(HeaderRow, TitlesInBorderedBoldCentredCells) {
  QTemporaryDir dir;
  const QString path = dir.filePath("h.xlsx");
  {
    Workbook wb(path);
    putHeaderRow(wb, 1, {"Артикул", "Наименование", "Кол-во"});
    putHeaderRow(wb, 2, {"Номер", "ФИО"}, kBlack);
    wb.close();
  }
  const ReadSheet s = readSheet(path);
  EXPECT_EQ(s.value("B1").toString(), "Наименование");
  EXPECT_EQ(s.value("B2").toString(), "ФИО");
  EXPECT_FALSE(s.has("D1"));
  EXPECT_FALSE(s.has("C2"));
  for (const char* ref : {"A1", "B1", "C1", "A2", "B2"}) {
    SCOPED_TRACE(ref);
    EXPECT_EQ(s.font(ref)["size"].toDouble(), 10.0);
    EXPECT_TRUE(s.font(ref)["bold"].toBool());
    EXPECT_EQ(s.cell(ref)["h"].toString(), "center");
    const bool first = ref[1] == '1';
    for (const char* edge : {"left", "right", "top", "bottom"}) {
      EXPECT_EQ(s.border(ref, edge)["style"].toString(), "thin") << edge;
      EXPECT_EQ(s.border(ref, edge)["color"].toString(), first ? "FF0000FF" : "FF000000") << edge;
    }
  }
}

// ---------------------------------------------------------------------------
// Whole exports over a small stock list.

struct StockRow {
  int article;
  QString name;
  int qty;
  Decimal score, sumScores, price, sumPrices;
};

const QVector<StockRow> kStock = {
    {123, "0000123", 1, dec("0.10"), dec("0.10"), dec("10.00"), dec("10.00")},
    {4501, "Крем для рук питательный, 75 мл", 2, dec("0.10"), dec("0.20"), dec("0.05"), dec("0.10")},
    {77, "=1+1", 0, dec("5.55"), dec("0.00"), dec("100.00"), dec("0.00")},
};

// The report's codes: what each column shows of a stock row.
CellValue stockCell(int k, int code) {
  const StockRow& r = kStock[k];
  switch (code) {
    case 1: return r.article;
    case 2: return r.name;
    case 3: return r.qty;
    case 4: return r.score;
    case 5: return r.sumScores;
    case 6: return r.price;
    case 7: return r.sumPrices;
  }
  return {};
}

ReportExport stockReport() {
  ReportExport e;
  e.title = QStringLiteral("Остатки продукции на складе");
  e.columns = {{"Артикул", 1}, {"Наименование", 2}, {"Кол-во", 3}, {"Баллы", 4},
               {"Сумма", 5},   {"Цена", 6},         {"Сумма", 7}};
  e.rowCount = int(kStock.size());
  e.cell = stockCell;
  e.totalsLabelColumn = 3;
  e.totals = {{5, 4, 5}, {7, 6, 7}};
  e.extraLines = [](Workbook& wb, int row) { wb.merge(row + 2, 1, row + 2, 7, "Категория цен: Розничная"); };
  e.printTitleRow = 2;
  return e;
}

class ExportTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath("export.xlsx");
};

TEST_F(ExportTest, ReportWithMergedTotalsAndAnExtraLine) {
  ASSERT_TRUE(exportToExcel(path, stockReport()));
  const ReadSheet s = readSheet(path);

  EXPECT_EQ(s.merges(), QStringList({"A1:G1", "A8:G8", "D6:E6", "F6:G6"}));
  EXPECT_EQ(s.value("A1").toString(), "Остатки продукции на складе");
  EXPECT_EQ(s.font("A1")["size"].toDouble(), 14.0);
  EXPECT_EQ(s.value("G2").toString(), "Сумма");
  EXPECT_EQ(s.border("G2", "top")["color"].toString(), "FF0000FF");

  // Data rows 3 to 5, as their types: texts stay texts, decimals are numbers.
  EXPECT_EQ(s.value("A3").toInt(), 123);
  EXPECT_EQ(s.value("B3").toString(), "0000123");
  EXPECT_EQ(s.cell("B3")["t"].toString(), "s");
  EXPECT_EQ(s.value("B5").toString(), "=1+1");
  EXPECT_EQ(s.cell("B5")["t"].toString(), "s");
  EXPECT_EQ(s.value("F4").toDouble(), 0.05);
  EXPECT_EQ(s.value("C5").toInt(), 0);
  for (const char* ref : {"A3", "B4", "G5"}) {
    SCOPED_TRACE(ref);
    EXPECT_EQ(s.font(ref)["size"].toDouble(), 9.0);
    EXPECT_EQ(s.border(ref, "bottom")["style"].toString(), "thin");
    EXPECT_EQ(s.border(ref, "bottom")["color"].toString(), "FF0000FF");
  }

  // Totals row 6: exact sums, 0.10 + 0.20 + 0.00 is 0.3 and not 0.30000000000000004.
  EXPECT_EQ(s.value("C6").toString(), "Итого:");
  EXPECT_EQ(s.cell("C6")["h"].toString(), "right");
  EXPECT_TRUE(s.font("C6")["bold"].toBool());
  EXPECT_EQ(s.value("D6").toDouble(), 0.3);
  EXPECT_EQ(s.value("F6").toDouble(), 10.1);
  for (const char* ref : {"D6", "F6"}) {
    SCOPED_TRACE(ref);
    EXPECT_EQ(s.cell(ref)["h"].toString(), "center");
    EXPECT_TRUE(s.font(ref)["bold"].toBool());
    EXPECT_EQ(s.border(ref, "left")["color"].toString(), "FF0000FF");
  }
  EXPECT_EQ(s.value("A8").toString(), "Категория цен: Розничная");

  // Every written cell is in the export's font.
  const QJsonObject cells = s.root["cells"].toObject();
  EXPECT_EQ(cells.size(), 7 * 5 + 5 + 7);  // rows 1 to 5, C6 to G6 and row 8, merged cells included
  for (auto it = cells.begin(); it != cells.end(); ++it)
    EXPECT_EQ(it.value().toObject()["font"].toObject()["name"].toString(), "Tahoma Cyr") << it.key().toStdString();

  // Fitted columns: the long name widens B; the merged title and the extra line (both wider than
  // 25 characters) do not widen A, which fits its bold header "Артикул".
  EXPECT_GT(s.width(2), 2 * s.width(1));
  EXPECT_LT(s.width(1), 12);
  for (int c = 1; c <= 7; ++c) EXPECT_GT(s.width(c), 0) << c;

  EXPECT_EQ(s.root["print_title_rows"].toString(), "$2:$2");
  EXPECT_NEAR(s.root["margins"].toObject()["left"].toDouble(), 28.0 / 72.0, 1e-9);
  EXPECT_NEAR(s.root["margins"].toObject()["bottom"].toDouble(), 28.0 / 72.0, 1e-9);
}

TEST_F(ExportTest, SubtitleOneRecordSingleTotalsAndAnUnknownCode) {
  ReportExport e = stockReport();
  e.subtitle = QStringLiteral("Параметры выборки: за март");
  e.subtitleStyle = TitleStyle::SmallSubtitle;
  e.columns = {{"Номер", 1, HAlign::Center}, {"Наименование", 2, HAlign::Left}, {"Нет такого", 99},
               {"Баллы", 5, HAlign::Right}, {"Сумма", 7, HAlign::Right}};
  e.rowCount = 1;
  e.totalsLabelColumn = 3;
  e.totals = {{4}, {5}};
  e.extraLines = nullptr;
  e.printTitleRow = 0;
  e.verticalAlign = VAlign::Center;
  ASSERT_TRUE(exportToExcel(path, e));
  const ReadSheet s = readSheet(path);

  EXPECT_EQ(s.merges(), QStringList({"A1:E1", "A2:E2"}));
  EXPECT_EQ(s.value("A2").toString(), "Параметры выборки: за март");
  EXPECT_TRUE(s.font("A2")["italic"].toBool());
  EXPECT_EQ(s.value("C3").toString(), "Нет такого");
  // One record: the data is row 4 alone, the totals row 5.
  EXPECT_EQ(s.value("A4").toInt(), 123);
  EXPECT_EQ(s.cell("A4")["h"].toString(), "center");
  EXPECT_EQ(s.cell("B4")["h"].toString(), "left");
  EXPECT_EQ(s.cell("E4")["h"].toString(), "right");
  // The unknown code: an empty cell that keeps its borders.
  EXPECT_TRUE(s.value("C4").isNull());
  EXPECT_EQ(s.border("C4", "left")["color"].toString(), "FF0000FF");
  EXPECT_EQ(s.value("C5").toString(), "Итого:");
  EXPECT_EQ(s.value("D5").toDouble(), 0.1);
  EXPECT_EQ(s.value("E5").toDouble(), 10.0);
  EXPECT_FALSE(s.has("A6"));
  EXPECT_EQ(s.cell("B4")["v_align"].toString(), "center");
  EXPECT_EQ(s.cell("A1")["v_align"].toString(), "center");
  EXPECT_TRUE(s.root["print_title_rows"].isNull());
}

TEST_F(ExportTest, NothingToExportMakesNoFile) {
  ReportExport e = stockReport();
  e.rowCount = 0;
  EXPECT_FALSE(exportToExcel(path, e));
  e = stockReport();
  e.columns.clear();
  EXPECT_FALSE(exportToExcel(path, e));
  EXPECT_FALSE(QFile::exists(path));

  // A total over a column of texts is a mistake of the report: refused, and no file is left.
  e = stockReport();
  e.totals = {{2, 4, 5}};
  EXPECT_THROW(exportToExcel(path, e), std::invalid_argument);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

  // A folder that does not exist: the user's error text, and no file.
  const QString missing = dir.filePath("missing/export.xlsx");
  try {
    exportToExcel(missing, stockReport());
    ADD_FAILURE() << "exported into a missing folder";
  } catch (const SheetError& err) {
    EXPECT_STREQ(err.what(), "Ошибка при работе с Excel!");
  }
  EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
