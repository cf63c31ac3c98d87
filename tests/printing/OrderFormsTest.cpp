// The order documents (invoice A4 and A5, consolidated order) written as PDF and read back.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/PdfProbe.h"
#include "printing/Report.h"
#include "printing/ReportPreview.h"

using namespace tvx;
using namespace tvx::printing;
using tvx::test::pdfFonts;
using tvx::test::pdfPages;
using tvx::test::pdfWords;

namespace {

const QStringList kItemColumns = {"ITEM_ARTICLE", "GOOD_NAME", "ITEM_QTY", "ITEM_SCORE", "ITEM_SCORE_SUM", "ITEM_PRICE",
                                  "ITEM_PRICE_SUM"};

// An order of a distributor as the orders list shows it, its lines, and the values the print
// operation supplies; prints use the Russian decimal comma.
class OrderForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The previous default locale is kept so that TearDown can restore it. Without this, the
    // Russian decimal comma would stay in force for later tests run in the same process.
    saved_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // An ASSERT in SetUp stops the test before any report is written into a temporary directory
    // that could not be created.
    ASSERT_TRUE(dir_.isValid());
    // The orders data set has a single row. Every test that prints an order form reads its number,
    // customer, sender, remark and price correction from this row.
    orders_.setColumns({"ORDER_ID", "ORDER_CUST_ID", "ORDER_CUST_NAME", "ORDER_SENDER_ID", "ORDER_SENDER_NAME",
                        "ORDER_REMARK", "ORDER_TYPE_CP", "ORDER_AMOUNT_CP", "ORDER_PC"});
    orders_.addRow({"731", "0000100", "Иванова Мария Петровна", "0000001", "Главный склад", "Доставить до пятницы",
                    "Коэффициент", "1,15", "Продажная"});
    // The items data set gets its columns here but no rows. Each test adds the lines it needs with
    // addLines before it calls order.
    items_.setColumns(kItemColumns);
  }
  void TearDown() override { QLocale::setDefault(saved_); }

  // Builds a report for the named form and binds the fixture's two data sets as ibqrOrders and
  // ibqrItems. Any variable the lambda does not list resolves to an empty string.
  Report order(const QString& form) {
    Report r(form);
    r.setDataSet(QStringLiteral("ibqrOrders"), orders_);
    r.setDataSet(QStringLiteral("ibqrItems"), items_);
    r.setVariables([](const QString& name) -> QString {
      if (name == "OrderDate") return "5 Марта 2027 г.";
      if (name == "Period") return "Март 2027 г.";
      if (name == "CustResponsible") return "Иванова М. П.";
      if (name == "SendResponsible") return "Сидоров С. С.";
      // This value is given with a decimal point, yet the first test expects "К оплате*: 1400,00".
      // The printed form therefore reformats it with the locale's comma.
      if (name == "OnPaySum") return "1400.00";
      return QString();
    });
    return r;
  }
  // Line i gets article 1000 + i, a quantity of 1, 1,00 points and a price of 10,00. So n lines
  // total n points and 10 × n in money: for n = 70 that is 70,00 and 700,00.
  void addLines(int n) {
    for (int i = 1; i <= n; ++i)
      items_.addRow({QString::number(1000 + i), QStringLiteral("Товар %1").arg(i), "1", "1,00", "1,00", "10,00", "10,00"});
  }
  // Writes into the fixture's temporary directory, which is removed together with the fixture. The
  // path is returned for the PDF readers.
  QString pdf(const Report& r, const QString& name = "out.pdf") {
    const QString path = dir_.filePath(name);
    r.writePdf(path);
    return path;
  }

  QLocale saved_;
  QTemporaryDir dir_;
  TableReportData orders_;
  TableReportData items_;
};

TEST_F(OrderForms, AnOrderWithoutLinesPrintsItsTitleAndSummaryWithZeroSums) {
  const QStringList pages = pdfPages(pdf(order("order-a4")));
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  for (const char* expected :
       {"Внимание!!! Убедительная просьба сверять количество полученной продукции с накладной.",
        "5 Марта 2027 г. / Март 2027 г.", "Стр. 1", "Накладная № 731 / 0000100", "Кому: (0000100) Иванова Мария Петровна",
        "Ответственный: Иванова М. П.", "От кого: (0000001) Главный склад", "Ответственный: Сидоров С. С.",
        "Артик. Наименование К-во Бал. Всего Цена Всего", "Примечание: Доставить до пятницы", "Итого баллов: 0,00",
        "Итоговая сумма: 0,00", "К оплате*: 1400,00", "Выдал: Получил:",
        "* - тип коррекции цены: Коэффициент, величина коррекции цены: 1,15.", "Категория цен: Продажная"})
    EXPECT_TRUE(p.contains(QString::fromUtf8(expected))) << expected << "\n---\n" << p.toStdString();
  // The print time is matched by its pattern, dd.MM.yyyy hh:mm:ss, because its value depends on
  // when the test runs.
  EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d")))) << p.toStdString();
}

TEST_F(OrderForms, ALongInvoiceBreaksIntoPagesWithItsHeaderOnEach) {
  addLines(70);
  const QStringList pages = pdfPages(pdf(order("order-a4")));
  ASSERT_EQ(pages.size(), 2);
  // The warning line belongs only to the first page. Later pages begin with the running header
  // checked next, which joins the number, the date, the period and the page number.
  EXPECT_FALSE(pages[1].contains("Внимание!!!"));
  EXPECT_TRUE(pages[1].contains("Накладная № 731 / 0000100, 5 Марта 2027 г. / Март 2027 г. Стр. 2")) << pages[1].toStdString();
  for (const QString& p : pages) EXPECT_TRUE(p.contains("Артик. Наименование К-во Бал. Всего Цена Всего"));
  // every line once, in order, over both pages
  const QString all = pages.join('\n');
  // at is where the search for the next line starts. ASSERT_GE fails when a line is missing, since
  // indexOf then gives -1, and also when a line appears before its predecessor. The count check
  // catches a line that is repeated across the page break.
  int at = 0;
  for (int i = 1; i <= 70; ++i) {
    const QString line = QStringLiteral("%1 Товар %2 1 1,00 1,00 10,00 10,00").arg(1000 + i).arg(i);
    const int found = int(all.indexOf(line, at));
    ASSERT_GE(found, at) << line.toStdString();
    EXPECT_EQ(all.count(line), 1) << line.toStdString();
    at = found + 1;
  }
  // The totals print once, after the last line, so they are on the second page.
  EXPECT_TRUE(pages[1].contains("Итого баллов: 70,00"));
  EXPECT_TRUE(pages[1].contains("Итоговая сумма: 700,00"));
}

TEST_F(OrderForms, TheA5InvoiceShowsEachPageTwiceInTheHalvesOfALandscapeSheet) {
  addLines(45);
  const QString path = pdf(order("order-a5"));
  const QStringList pages = pdfPages(path);
  ASSERT_EQ(pages.size(), 2);
  // The A5 form has no warning line on any page.
  for (const QString& p : pages) EXPECT_FALSE(p.contains("Внимание")) << p.toStdString();

  // the words of the right half are those of the left half, 520 units to the right
  const auto words = pdfWords(path);
  for (int page = 0; page < 2; ++page) {
    QStringList left, right;
    auto key = [](const tvx::test::PdfWord& w, double dx) {
      return QStringLiteral("%1 %2 %3").arg(w.text).arg(qRound(w.x - dx)).arg(qRound(w.y));
    };
    for (const auto& w : words) {
      if (w.page != page) continue;
      // No word may start before and end after the middle gap, which runs from 524.5 to 547.5.
      // Each word therefore lies wholly in one half, and the split at 536 below sorts it
      // unambiguously.
      EXPECT_TRUE(w.right <= 524.5 || w.x >= 547.5) << w.text.toStdString() << " at " << w.x;
      if (w.x < 536) left << key(w, 0);
      else right << key(w, 520);
    }
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    // Requiring more than 100 words stops the equality below from passing on two empty halves.
    EXPECT_GT(left.size(), 100);
    EXPECT_EQ(left, right) << "page " << page + 1;
    // "Стр." at the top left of each copy, with the same page number
    const QString pageNo = QString::number(page + 1);
    int found = 0;
    for (const auto& w : words)
      if (w.page == page && w.text == "Стр.") {
        EXPECT_LT(w.y, 60);
        // x near 30 is the left copy and x near 550 (30 + 520) is the right copy.
        EXPECT_TRUE(qAbs(w.x - 30) < 4 || qAbs(w.x - 550) < 4) << w.x;
        ++found;
      }
    EXPECT_EQ(found, 2);
    // Both copies of page n carry "Стр. n", so the number is counted twice on each page.
    EXPECT_EQ(pages[page].count(QStringLiteral("Стр. %1").arg(pageNo)), 2) << pages[page].toStdString();
  }
  // the column titles of the narrow copy, on both pages
  for (const QString& p : pages) EXPECT_EQ(p.count("Артик. Наименование К-во Бал. Всего Цена Сумма"), 2) << p.toStdString();
}

TEST_F(OrderForms, TheConsolidatedOrderMultipliesAndSumsExactly) {
  TableReportData consol({"ITEM_ARTICLE", "ITEM_GOOD_NAME", "ITEM_QTY", "ITEM_SCORE", "ITEM_PRICE"});
  // products with a half at the third decimal: 0.5 x 0.21 = 0.105 and 0.5 x 2.01 = 1.005 round up,
  // which they do not in binary floating point; the sums add the exact products
  consol.addRow({"1001", "Крем для рук", "3,0", "0,10", "33333,33"});
  consol.addRow({"1002", "Шампунь", "0,5", "0,21", "2,01"});
  // The catalog has an empty price. Its expected text ends with a line break right after the
  // points total, so its price and price-sum cells print nothing.
  consol.addRow({"2001", "Каталог", "2,0", "0,00", ""});
  Report r("consol-order-a4");
  r.setDataSet("ibqrConsolOrder", consol);
  r.setVariables([](const QString& name) -> QString {
    if (name == "Period") return "Март 2027 г.";
    if (name == "CustName") return "(0000100) Иванова Мария Петровна";
    return QString();
  });
  EXPECT_EQ(r.title(), "Консолидированный заказ");
  const QStringList pages = pdfPages(pdf(r));
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  // Expected rows: 3 × 0,10 = 0,30 and 3 × 33333,33 = 99999,99. The totals add the exact products,
  // 0,30 + 0,105 = 0,405 → 0,41 and 99999,99 + 1,005 = 100000,995 → 100001,00. The quantities 3,0
  // and 2,0 print as 3 and 2.
  for (const char* expected :
       {"Сводный заказ за период: Март 2027 г.", "Покупатель: (0000100) Иванова Мария Петровна",
        "Артикул Наименование Кол-во Баллы Всего Цена Всего",
        "1001 Крем для рук 3 0,10 0,30 33333,33 99999,99", "1002 Шампунь 0,5 0,21 0,11 2,01 1,01",
        "2001 Каталог 2 0,00 0,00\n", "Итого: 0,41 100001,00"})
    EXPECT_TRUE(p.contains(QString::fromUtf8(expected))) << expected << "\n---\n" << p.toStdString();
  EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d")))) << p.toStdString();
}

TEST_F(OrderForms, FontsAreEmbeddedAndCyrillicTextReadsBack) {
  addLines(3);
  const QString path = pdf(order("order-a4"));
  QStringList names;
  // Every font must be embedded and must carry a ToUnicode map. The map is what lets the reader
  // turn Cyrillic glyphs back into the text checked below.
  for (const auto& f : pdfFonts(path)) {
    names << f.name;
    EXPECT_TRUE(f.embedded) << f.name.toStdString();
    EXPECT_TRUE(f.toUnicode) << f.name.toStdString();
  }
  for (const char* family : {"LiberationSans", "LiberationSans-Bold", "LiberationSerif", "LiberationSerif-Bold"})
    EXPECT_TRUE(names.contains(QString::fromUtf8(family))) << family << ": " << names.join(' ').toStdString();
  EXPECT_TRUE(pdfPages(path).value(0).contains("1002 Товар 2 1 1,00 1,00 10,00 10,00"));

  const QString log = dir_.filePath("log.pdf");
  logReport("Ошибка: покупатель не найден").writePdf(log);
  // The log report uses exactly one font, the monospaced one, unlike the order forms.
  ASSERT_EQ(pdfFonts(log).size(), 1);
  EXPECT_EQ(pdfFonts(log)[0].name, "LiberationMono");
  EXPECT_TRUE(pdfFonts(log)[0].embedded);
}

TEST_F(OrderForms, ALongLogRunsOnOverFurtherPages) {
  QStringList lines;
  // 130 lines are more than one page holds; the test expects them to fill exactly two pages.
  for (int i = 1; i <= 130; ++i) lines << QStringLiteral("%1. Покупатель 00%2 не найден, заказ не загружен").arg(i).arg(1000 + i);
  const Report r = logReport(lines.join('\n'));
  EXPECT_EQ(r.title(), "Отчет");
  const QStringList pages = pdfPages(pdf(r));
  ASSERT_EQ(pages.size(), 2);
  // Splitting the joined page texts back into lines must give the input exactly. So no line is
  // lost, cut, repeated, or mixed with header or footer text.
  EXPECT_EQ(pages.join('\n').split('\n'), lines);
  EXPECT_TRUE(pages[0].startsWith(lines.front()));
  EXPECT_TRUE(pages[1].endsWith(lines.back()));
}

TEST_F(OrderForms, UnknownFormsAreRefused) {
  // A form name given with a file extension is refused just as an unknown name is.
  EXPECT_THROW(Report("order-a6"), std::runtime_error);
  EXPECT_THROW(Report("order-a4.json"), std::runtime_error);
}

}  // namespace
