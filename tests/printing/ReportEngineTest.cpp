// The report engine on small templates: page breaks with headers and footers, master and detail
// rows with their sums, fields that grow and flow over pages, highlighted rows, graphics, and the
// templates and data it refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include "printing/Report.h"
#include "printing/ReportLayout.h"

using namespace tvx;
using namespace tvx::printing;

// Lets gtest show QString values as quoted text in failure messages.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Prints use the Russian decimal comma.
class ReportEngine : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(saved_); }
  // Initialised when the fixture is constructed, before SetUp changes the default, so TearDown
  // restores the locale the test started with.
  QLocale saved_ = QLocale();
};

// A template from a compact JSON text where ' stands for ".
Report fromJson(const char* json) { return Report::fromJson(QString::fromUtf8(json).replace('\'', '"').toUtf8(), "test"); }

// The text items of a page whose text starts with `prefix`.
QVector<const RenderedItem*> itemsStarting(const RenderedPage& page, const QString& prefix) {
  // The pointers refer into page.items, so they stay valid only while that page exists.
  QVector<const RenderedItem*> out;
  for (const RenderedItem& it : page.items)
    if (it.kind == RenderedItem::Kind::Text && it.text.startsWith(prefix)) out << &it;
  return out;
}

// Rows numbered 1..n in the data set "rows" (N, and QTY = N - 3).
TableReportData numberedRows(int n) {
  // Row i has N = i, QTY = i − 3 and STATE "Новый" when i is a multiple of 4. For n = 8, QTY runs
  // from −2 to 5 and rows 4 and 8 are "Новый".
  TableReportData t({"N", "QTY", "STATE"});
  for (int i = 1; i <= n; ++i) t.addRow({QString::number(i), QString::number(i - 3), i % 4 == 0 ? "Новый" : "Дистрибьютор"});
  return t;
}

// Margins are 40 at top and bottom. The title is 30 high, so on page 1 the header starts at 70.
// The footer is 24 high with its text 4 below its top. The sum's format 0.00 prints with the
// locale's comma.
const char* kPaged = R"({
  'page': { 'size': 'A4', 'orientation': 'portrait', 'top': 40, 'bottom': 40 },
  'bands': [
    { 'kind': 'reportTitle', 'height': 30, 'items': [ { 'text': 'Заголовок', 'rect': [40, 0, 684, 30] } ] },
    { 'kind': 'pageHeader', 'height': 20, 'items': [ { 'text': 'Шапка [PAGE#]', 'rect': [40, 0, 684, 20] } ] },
    { 'kind': 'masterData', 'dataSet': 'rows', 'height': 20, 'items': [
      { 'text': 'Строка [rows.N]', 'rect': [40, 0, 300, 20] } ] },
    { 'kind': 'reportSummary', 'height': 20, 'items': [
      { 'text': 'Всего [Count(rows.N)]', 'rect': [40, 0, 200, 20] },
      { 'text': 'сумма [Sum(rows.QTY)]', 'format': '0.00', 'rect': [240, 0, 200, 20] } ] },
    { 'kind': 'pageFooter', 'height': 24, 'items': [ { 'text': 'Стр. [PAGE#]', 'rect': [40, 4, 684, 20] } ] } ] })";

TEST_F(ReportEngine, RowsBreakIntoPagesWithTheHeaderAndFooterOnEveryPage) {
  TableReportData rows = numberedRows(120);
  Report r = fromJson(kPaged);
  r.setDataSet("rows", rows);
  const RenderedDocument doc = r.render();
  ASSERT_GE(doc.pageCount(), 3);

  // The footer band's top is the page height minus the bottom margin of 40 and the footer height
  // of 24.
  const double footerTop = doc.pageUnits.height() - 40 - 24;
  int next = 1;
  for (int p = 0; p < doc.pageCount(); ++p) {
    const RenderedPage& page = doc.pages[p];
    SCOPED_TRACE(p + 1);
    // the title once at the top of page 1, then the page header; the footer at the bottom
    const QStringList texts = page.texts();
    if (p == 0) EXPECT_EQ(texts.value(0), "Заголовок");
    const RenderedItem* header = page.find(QStringLiteral("Шапка %1").arg(p + 1));
    ASSERT_NE(header, nullptr);
    // On page 1 the header follows the title, at 40 + 30 = 70. On later pages it starts at the top
    // margin.
    EXPECT_DOUBLE_EQ(header->rect.top(), p == 0 ? 70 : 40);
    const RenderedItem* footer = page.find(QStringLiteral("Стр. %1").arg(p + 1));
    ASSERT_NE(footer, nullptr);
    EXPECT_DOUBLE_EQ(footer->rect.top(), footerTop + 4);
    // the rows continue in order, under the header and above the footer
    for (const RenderedItem* row : itemsStarting(page, "Строка ")) {
      EXPECT_EQ(row->text, QStringLiteral("Строка %1").arg(next++));
      EXPECT_GE(row->rect.top(), header->rect.bottom());
      // The 0.01 allows for floating-point error in the accumulated row positions.
      EXPECT_LE(row->rect.bottom(), footerTop + 0.01);
    }
  }
  // next reaches 121 only if all 120 rows printed exactly once and in order across the pages.
  EXPECT_EQ(next, 121);
  // the summary after the last row: -2 + -1 + 0 + ... + 117
  EXPECT_NE(doc.pages.back().find("Всего 120"), nullptr);
  // QTY sums to (1 + … + 120) − 3 × 120 = 7260 − 360 = 6900.
  EXPECT_NE(doc.pages.back().find("сумма 6900,00"), nullptr);
}

TEST_F(ReportEngine, TitleAndSummaryPrintWithoutRows) {
  TableReportData rows({"N", "QTY"});
  Report r = fromJson(kPaged);
  r.setDataSet("rows", rows);
  const RenderedDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 1);
  // With an empty data set, only the bands without data print, and the count and sum come out as
  // zero.
  EXPECT_EQ(doc.pages[0].texts(), (QStringList{"Заголовок", "Шапка 1", "Всего 0", "сумма 0,00", "Стр. 1"}));
}

// Series and their goods: the goods are read again for every series.
class GoodsOfSerie : public TableReportData {
 public:
  GoodsOfSerie() : TableReportData({"SERIE", "NAME", "PRICE"}) {}
  // Two goods belong to serie 1 and one to serie 2; serie 3 has none.
  QVector<QStringList> all = {{"1", "Крем", "0.10"}, {"2", "Каталог", "5.00"}, {"1", "Шампунь", "0.20"}};
  QVector<int> followed;
  // Called for each master row. It empties the set and refills it with the goods whose SERIE
  // equals that row's ID, and records the row index in followed.
  void followMaster(ReportDataSet& master, int row) override {
    followed << row;
    clear();
    for (const QStringList& g : all)
      if (g[0] == master.text(row, "ID")) addRow(g);
  }
};

TEST_F(ReportEngine, DetailRowsFollowEachMasterRowWithTheirOwnSums) {
  TableReportData series({"ID", "NAME"});
  series.addRow({"1", "Косметика"});
  // ID 3 has no goods, which exercises a detail with no rows.
  series.addRow({"3", "Пустая"});
  series.addRow({"2", "Литература"});
  GoodsOfSerie goods;
  Report r = fromJson(R"({ 'bands': [
    { 'kind': 'masterHeader', 'height': 20, 'items': [ { 'text': 'Серии', 'rect': [40, 0, 200, 20] } ] },
    { 'kind': 'masterData', 'dataSet': 'series', 'height': 20, 'items': [ { 'text': '[series.NAME]', 'rect': [40, 0, 200, 20] } ] },
    { 'kind': 'detailData', 'dataSet': 'goods', 'height': 20, 'items': [
      { 'text': '- [goods.NAME] [goods.PRICE]', 'rect': [60, 0, 200, 20] } ] },
    { 'kind': 'detailFooter', 'height': 20, 'items': [
      { 'text': 'серия: [Sum(goods.PRICE)]', 'format': '0.00', 'rect': [60, 0, 200, 20] },
      { 'text': '[Count(goods.NAME)] шт.', 'rect': [260, 0, 100, 20] } ] },
    { 'kind': 'reportSummary', 'height': 20, 'items': [
      { 'text': 'всего: [Sum(goods.PRICE)], серий [Count(series.ID)]', 'rect': [40, 0, 300, 20] } ] } ] })");
  r.setDataSet("series", series);
  r.setDataSet("goods", goods);
  const RenderedDocument doc = r.render();
  // followMaster ran once for each master row, in row order.
  EXPECT_EQ(goods.followed, (QVector<int>{0, 1, 2}));
  ASSERT_EQ(doc.pageCount(), 1);
  // Each detail footer sums only its own goods, while the summary adds them all: 0,30 + 5,00 =
  // 5,30. Detail values print as stored, with a point; only the formatted sums use the comma.
  EXPECT_EQ(doc.pages[0].texts(),
            (QStringList{"Серии", "Косметика", "- Крем 0.10", "- Шампунь 0.20", "серия: 0,30", "2 шт.", "Пустая", "серия: 0,00",
                         "0 шт.", "Литература", "- Каталог 5.00", "серия: 5,00", "1 шт.", "всего: 5,30, серий 3"}));
}

TEST_F(ReportEngine, AGrowingFieldPushesWhatStandsBelowItAndFlowsOverPages) {
  QStringList lines;
  for (int i = 1; i <= 150; ++i) lines << QStringLiteral("строка %1").arg(i);
  Report r = fromJson(R"({ 'bands': [
    { 'kind': 'reportTitle', 'height': 60, 'items': [
      { 'text': 'Сверху', 'rect': [40, 0, 300, 20] },
      { 'text': '[Text]', 'rect': [40, 20, 300, 20], 'stretch': true, 'frame': 'all' },
      { 'text': 'Рядом', 'rect': [400, 20, 300, 20] },
      { 'text': 'Снизу', 'rect': [40, 40, 300, 20] } ] },
    { 'kind': 'pageFooter', 'height': 20, 'items': [ { 'text': 'Стр. [PAGE#]', 'rect': [40, 0, 300, 20] } ] } ] })");
  // The lambda captures lines by reference. Each later render therefore sees whatever lines holds
  // at that moment, and the assignments below take effect.
  r.setVariables([&lines](const QString& name) { return name == "Text" ? lines.join('\n') : QString(); });

  // short: the field grows and the text below it moves down by as much
  lines = lines.mid(0, 3);
  RenderedDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 1);
  const RenderedItem* field = doc.pages[0].find("строка 1\nстрока 2\nстрока 3");
  ASSERT_NE(field, nullptr);
  EXPECT_GT(field->rect.height(), 20);
  // "Рядом" stands beside the field, not under it, so it keeps its place: page top 40 + 20 = 60.
  EXPECT_DOUBLE_EQ(doc.pages[0].find("Рядом")->rect.top(), 60);
  // "Снизу" moves down by as much as the field grows, so it starts exactly at the field's new
  // bottom.
  EXPECT_DOUBLE_EQ(doc.pages[0].find("Снизу")->rect.top(), field->rect.bottom());

  // long: the lines run on over pages, each once and in order, each page's part inside the page
  lines.clear();
  // lines was cut to three above, so it is rebuilt to all 150 before the second render.
  for (int i = 1; i <= 150; ++i) lines << QStringLiteral("строка %1").arg(i);
  doc = r.render();
  ASSERT_GE(doc.pageCount(), 3);
  QStringList seen;
  for (int p = 0; p < doc.pageCount(); ++p) {
    const auto parts = itemsStarting(doc.pages[p], "строка");
    // Each page holds exactly one part of the field. That part lies below the top margin and above
    // the 20-high footer.
    ASSERT_EQ(parts.size(), 1) << p;
    EXPECT_GE(parts[0]->rect.top(), 40);
    EXPECT_LE(parts[0]->rect.bottom(), doc.pageUnits.height() - 40 - 20 + 0.01);
    seen << parts[0]->text.split('\n');
    EXPECT_NE(doc.pages[p].find(QStringLiteral("Стр. %1").arg(p + 1)), nullptr);
  }
  EXPECT_EQ(seen, lines);
  EXPECT_NE(doc.pages.back().find("Снизу"), nullptr);
  // "Снизу" follows the end of the flowing field, so it prints only after the last part and never
  // on the first page.
  EXPECT_EQ(doc.pages[0].find("Снизу"), nullptr);
}

struct HighlightCase {
  const char* when;
  // The condition in when is put into the template as it stands, apart from the escaping of its
  // double quotes.
  QVector<int> lit;  // the row numbers highlighted
};

class Highlighting : public ReportEngine, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlighting, MarksEveryFieldOfTheRowsThatMeetTheCondition) {
  TableReportData rows = numberedRows(8);
  // The condition's double quotes are escaped because, once ' is replaced, the surrounding
  // template string is JSON delimited by ".
  Report r = fromJson(QStringLiteral(R"({ 'bands': [
    { 'kind': 'masterData', 'dataSet': 'rows', 'height': 20,
      'highlight': { 'when': '%1', 'background': 12632256, 'color': 255, 'bold': true }, 'items': [
      { 'text': '[rows.N]', 'rect': [40, 0, 100, 20] },
      { 'text': '[rows.QTY]', 'rect': [140, 0, 100, 20], 'background': 16777215 } ] } ] })")
                          .arg(QString::fromUtf8(GetParam().when).replace('"', "\\\""))
                          .toUtf8()
                          .constData());
  r.setDataSet("rows", rows);
  const RenderedDocument doc = r.render();
  const QVector<RenderedItem>& items = doc.pages[0].items;
  // 8 rows × 2 fields and nothing else, with each row's two fields in template order, which the
  // index 2 × (row − 1) + field relies on.
  ASSERT_EQ(items.size(), 16);
  for (int row = 1; row <= 8; ++row) {
    const bool lit = GetParam().lit.contains(row);
    for (int field = 0; field < 2; ++field) {
      const RenderedItem& it = items[2 * (row - 1) + field];
      SCOPED_TRACE(it.text.toStdString());
      EXPECT_EQ(it.highlighted, lit);
      EXPECT_EQ(it.font.bold, lit);
      // BGR 12632256 is grey C0C0C0, 255 is red, 16777215 white
      EXPECT_EQ(it.background, lit ? QColor(0xC0, 0xC0, 0xC0) : field == 1 ? QColor(Qt::white) : QColor());
      EXPECT_EQ(it.color, lit ? QColor(Qt::red) : QColor(Qt::black));
    }
  }
}

// QTY ≤ 0 holds for N = 1, 2 and 3. "Новый" marks rows 4 and 8. N > 6 gives 7 and 8, and QTY < −1
// adds only N = 1, whose QTY is −2.
INSTANTIATE_TEST_SUITE_P(Table, Highlighting,
                         ::testing::Values(HighlightCase{"rows.\"QTY\" <= 0", {1, 2, 3}},
                                           HighlightCase{"rows.\"STATE\" = \"Новый\"", {4, 8}},
                                           HighlightCase{"rows.N > 6 or rows.QTY < -1", {1, 7, 8}}));

TEST_F(ReportEngine, OverlayLinesBoxesAndPicturesStandOnEveryPage) {
  QTemporaryDir dir;
  // A blue 8×8 image is saved as PNG so the template can load it by its path.
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QString png = dir.filePath("logo.png");
  ASSERT_TRUE(image.save(png));
  TableReportData rows = numberedRows(80);
  Report r = Report::fromJson(QStringLiteral(R"({ "bands": [
    { "kind": "overlay", "height": 0, "items": [
      { "box": [20, 20, 754, 1082], "radius": 8, "width": 2, "color": 16711680 },
      { "picture": "%1", "rect": [680, 24, 40, 40] } ] },
    { "kind": "masterData", "dataSet": "rows", "height": 20, "items": [
      { "text": "[rows.N]", "rect": [40, 0, 100, 20] }, { "line": [40, 19, 724, 19], "color": 255 } ] } ] })")
                                  .arg(png)
                                  .toUtf8());
  r.setDataSet("rows", rows);
  const RenderedDocument doc = r.render();
  ASSERT_GE(doc.pageCount(), 2);
  for (const RenderedPage& page : doc.pages) {
    // the overlay first, where the template puts it
    ASSERT_GE(page.items.size(), 4);
    EXPECT_EQ(page.items[0].kind, RenderedItem::Kind::Box);
    EXPECT_EQ(page.items[0].rect, QRectF(20, 20, 754, 1082));
    EXPECT_EQ(page.items[0].radius, 8);
    EXPECT_EQ(page.items[0].color, QColor(Qt::blue));  // BGR 0xFF0000
    EXPECT_EQ(page.items[1].kind, RenderedItem::Kind::Picture);
    EXPECT_EQ(page.items[1].picture.pixelColor(0, 0), QColor(Qt::blue));
    // every row's line moves with its row
    for (int i = 2; i + 1 < page.items.size(); i += 2) {
      EXPECT_EQ(page.items[i + 1].kind, RenderedItem::Kind::Line);
      // The line is placed at y 19 within its band, so on the page it lies 19 below its row's top.
      EXPECT_DOUBLE_EQ(page.items[i + 1].line.y1(), page.items[i].rect.top() + 19);
      EXPECT_EQ(page.items[i + 1].color, QColor(Qt::red));
    }
  }
  // and the pages are written
  EXPECT_NO_THROW(r.writePdf(dir.filePath("graphics.pdf")));
}

TEST_F(ReportEngine, MalformedTemplatesAndUnknownFormsAreRefused) {
  const char* bad[] = {
      "{",                                                                               // not JSON
      "[]",                                                                              // not an object
      "{ 'bands': 1 }",                                                                  // bands not a list
      "{ 'bands': [ { 'kind': 'middle', 'height': 10 } ] }",                             // unknown band
      "{ 'bands': [ { 'kind': 'reportTitle' } ] }",                                      // no height
      "{ 'bands': [ { 'kind': 'masterData', 'height': 10 } ] }",                         // data band without data
      "{ 'bands': [ { 'kind': 'reportTitle', 'height': 10, 'dataSet': 'x' } ] }",        // data on a title
      "{ 'page': { 'size': 'B7' }, 'bands': [] }",                                       // unknown page size
      "{ 'bands': [], 'colour': 1 }",                                                    // unknown key
      "{ 'bands': [ { 'kind': 'reportTitle', 'height': 10, 'items': [ { 'text': 'x' } ] } ] }",  // no rect
      "{ 'bands': [ { 'kind': 'reportTitle', 'height': 10, 'items': [ { 'text': 'x [y', 'rect': [0, 0, 1, 1] } ] } ] }",
      "{ 'bands': [ { 'kind': 'reportTitle', 'height': 10, 'items': [ { 'text': 'x', 'line': [0, 0, 1, 1] } ] } ] }",
      "{ 'bands': [ { 'kind': 'reportTitle', 'height': 10, 'items': [ { 'text': 'x', 'rect': [0, 0, 1, 1], "
      "'color': -1 } ] } ] }",
      "{ 'bands': [ { 'kind': 'reportTitle', 'height': 10, 'items': [ { 'picture': '/no/such.png', "
      "'rect': [0, 0, 1, 1] } ] } ] }",
      "{ 'bands': [ { 'kind': 'reportSummary', 'height': 10, 'items': [ { 'text': '[Sum(a.X)]', 'rect': [0, 0, 1, 1] } "
      "] } ] }",                                                                         // a sum without rows
      "{ 'bands': [ { 'kind': 'masterData', 'dataSet': 'a', 'height': 10 }, "
      "{ 'kind': 'masterData', 'dataSet': 'b', 'height': 10 } ] }",                      // two master bands
      "{ 'bands': [ { 'kind': 'detailData', 'dataSet': 'a', 'height': 10 } ] }",         // detail without master
      "{ 'bands': [ { 'kind': 'reportTitle', 'height': 10, 'highlight': { 'when': '1' } } ] }",
  };
  // Each of these templates must be refused already while it is loaded, before any data is bound.
  for (const char* json : bad) EXPECT_THROW(fromJson(json), std::runtime_error) << json;
  // Refused here: an unknown name, a path, an empty name, and a known name with different letter
  // case.
  for (const char* form : {"no-such-form", "../forms/order-a4", "", "Order-A4"})
    EXPECT_THROW(Report(QString::fromUtf8(form)), std::runtime_error) << form;
}

TEST_F(ReportEngine, AMissingDataSetOrColumnStopsTheReportAndNoFileIsLeft) {
  QTemporaryDir dir;
  TableReportData rows({"N"});
  Report r = fromJson(R"({ 'bands': [
    { 'kind': 'reportTitle', 'height': 20, 'items': [ { 'text': '[head.NAME]', 'rect': [40, 0, 100, 20] } ] },
    { 'kind': 'masterData', 'dataSet': 'rows', 'height': 20, 'items': [ { 'text': '[rows.QTY]', 'rect': [40, 0, 100, 20] } ] } ] })");
  // Rendering fails when a data set that the template names has not been bound.
  EXPECT_THROW(r.render(), std::runtime_error);  // no data sets at all
  r.setDataSet("rows", rows);
  TableReportData head({"NAME"});
  r.setDataSet("head", head);
  // rows lacks the QTY column that the master band prints, so writing stops with an error.
  EXPECT_THROW(r.writePdf(dir.filePath("a.pdf")), std::runtime_error);  // rows has no QTY
  rows.setColumns({"N", "QTY"});
  EXPECT_NO_THROW(r.writePdf(dir.filePath("a.pdf")));
  // a file that cannot be written
  EXPECT_THROW(r.writePdf(dir.filePath("no/such/folder/b.pdf")), std::runtime_error);
  // Only a.pdf exists afterwards. Neither the failed first write nor the write into a missing
  // folder left a file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"a.pdf"});
}

// A field that does not fit: how it is set, and whether the layout says it could not fit it.
struct FitCase {
  const char* name;
  // Everything of the field after its text, spliced into the template as it stands: its rect and,
  // for some cases, wrap or stretch.
  const char* field;   // the field's JSON without its text
  const char* text;
  bool shrinks;        // set below 9 pt (never below 6 pt)
  bool oneLine;        // stays on one line
  bool grows;          // the field and the one below move down
  bool unfit;          // listed as not fitting
};

// Failure messages name a case only by its name.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

const char* const kLongText =
    "Общество с ограниченной ответственностью Торговый дом Здоровье и долголетие, Набережночелнинский филиал, "
    "склад готовой продукции и литературы, отдел выдачи заказов дистрибьюторам и клиентам, касса номер два";

class FieldFit : public ReportEngine, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FieldFit, NoTextIsLostOrCut) {
  const FitCase& c = GetParam();
  TableReportData row({"T"});
  row.addRow({QString::fromUtf8(c.text)});
  // "Ниже" stands at y 40 in the band, just below the 16-high fields, so any growth of the field
  // pushes it down.
  Report r = fromJson(QStringLiteral("{ 'bands': [ { 'kind': 'reportTitle', 'height': 60, 'items': [ "
                                     "{ 'text': '[row.T]', %1 }, { 'text': 'Ниже', 'rect': [40, 40, 100, 16] } ] } ] }")
                          .arg(QString::fromUtf8(c.field))
                          .toUtf8()
                          .constData());
  r.setDataSet("row", row);
  const RenderedDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 1);
  const RenderedItem& it = doc.pages[0].items.at(0);
  // every word is there, in its order, none broken inside
  EXPECT_EQ(QString(it.text).replace('\n', ' '), QString::fromUtf8(c.text));
  EXPECT_GE(it.font.size, kMinFontSize);
  EXPECT_EQ(it.font.size < 9, c.shrinks) << it.font.size;
  EXPECT_EQ(!it.text.contains('\n'), c.oneLine) << it.text.toStdString();
  const RenderedItem* below = doc.pages[0].find("Ниже");
  ASSERT_NE(below, nullptr);
  // Unmoved, "Ниже" sits at 40 + 40 = 80. Anything more than half a unit lower counts as pushed
  // down.
  EXPECT_EQ(below->rect.top() > 40 + 40 + 0.5, c.grows) << below->rect.top();  // the page starts at 40
  if (c.grows) EXPECT_GE(below->rect.top(), it.rect.bottom());
  ASSERT_EQ(doc.unfit.size(), c.unfit ? 1 : 0);
  if (c.unfit) {
    EXPECT_EQ(doc.unfit[0].field, "[row.T]");
    EXPECT_EQ(doc.unfit[0].page, 1);
    EXPECT_EQ(r.unfitWarnings(doc.unfit),
              QStringList{"report form \"test\", page 1: the field [row.T] does not fit its frame"});
  }
}

// In ANumberNeverWraps, a 30-wide box is too narrow even at the smallest size, yet the number
// stays on one line and is listed as unfit.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldFit,
    ::testing::Values(
        FitCase{"OneLineShrinks", "'rect': [40, 0, 400, 16], 'wrap': false", "Сверка склада (0000002) Склад на Ленина со складом (0000001) Главный склад",
                true, true, false, false},
        FitCase{"ANumberShrinks", "'rect': [40, 0, 60, 16]", "123456789,00", true, true, false, false},
        FitCase{"ANumberNeverWraps", "'rect': [40, 0, 30, 40]", "123456789,00", true, true, false, true},
        FitCase{"AFixedBoxShrinksItsLines", "'rect': [40, 0, 300, 40]", kLongText, true, false, false, false},
        FitCase{"TooMuchForTheBoxWrapsAtTheSmallestSize", "'rect': [40, 0, 100, 16], 'wrap': false", kLongText, true, false,
                false, true},
        FitCase{"AGrowingFieldKeepsItsSizeAndGrows", "'rect': [40, 0, 300, 16], 'stretch': true", kLongText, false, false,
                true, false},
        FitCase{"TextThatFitsStaysAsItIs", "'rect': [40, 0, 300, 16]", "Главный склад", false, true, false, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
