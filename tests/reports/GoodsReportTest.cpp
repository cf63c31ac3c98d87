// The purchases report and the write-off on the sample office: per article and per name, the
// session, period and date conditions with their text, the workbook and the print, the window;
// and the write-off of the current period per supplying store.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QPushButton>

#include "reports/GoodsWindow.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"
#include "ui/DataGrid.h"
#include "util/Words.h"

using namespace tvx;
using namespace tvx::test;

namespace {

Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text), 2); }
QString day(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

class GoodsReportTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    fillSampleOffice(db.path());
    // a second "Шампунь" under another article, bought with the first in a sent order (session 7)
    execSql(db.path(),
            {"insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SERIE_ID, GOOD_TYPE) "
             "values (1004, 'Шампунь', 7.00, 1, 1)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (1004, 2, 70.00)",
             "insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
             "ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_TYPE, ORDER_SESSION_ID) "
             "values (950, '0000100', '0000001', '2001-01-01', 1, 2, 0, 0, 0, 0, 7)",
             "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (950, 1002, 3, 5, 50)",
             "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (950, 1004, 2, 7, 70)"});
    writeSettingsIni();
    office = &makeOffice();
    ASSERT_TRUE(office->core.connect()) << seam.texts().join(" | ").toStdString();
  }

  std::unique_ptr<GoodsReport> report() { return office->stockReports.makeGoodsReport(); }

  static QStringList rows(GoodsReport& r) {
    QStringList out;
    for (int i = 0; i < r.query().recordCount(); ++i) {
      QStringList cells;
      for (const char* f : {"ARTICLE", "GOOD_NAME", "QTY", "GOOD_SCORE", "SUM_SCORE", "GOOD_PRICE", "SUM_PRICE"})
        cells << r.query().value(i, QLatin1String(f)).toString();
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }

  Office* office = nullptr;
};

TEST_F(GoodsReportTest, PurchasesPerArticleWithTheirConditions) {
  auto r = report();
  EXPECT_EQ(r->categoryId, 2);  // the sale category of the main store, the current supplier
  const QDate today = QDate::currentDate();
  r->firstDate = today.addDays(-1);  // the two orders of yesterday and today
  ASSERT_TRUE(r->choose());
  EXPECT_EQ(rows(*r), (QStringList{"1001|Крем для рук|4|10.50|42.00|99.99|399.96", "1002|Шампунь|2|5.00|10.00|50.00|100.00"}));
  EXPECT_EQ(r->conditions(),
            QStringLiteral("заказы в период с %1 г. по %2 г.; только сетевой товар; закупленно только дистрибьюторами; "
                           "только заказы со склада \"(0000001) Главный склад\"; группировка по артикулу; "
                           "Категория цен: Продажная")
                .arg(day(today.addDays(-1)), day(today)));

  // the previous period alone: its one order
  r->periodMode = GoodsReport::PeriodOnly;
  r->periodId = office->core.curPeriod - 1;
  ASSERT_TRUE(r->choose());
  EXPECT_EQ(rows(*r), (QStringList{"1001|Крем для рук|2|10.50|21.00|99.99|199.98", "1002|Шампунь|1|5.00|5.00|50.00|50.00"}));
  EXPECT_TRUE(r->conditions().startsWith(QStringLiteral("заказы, включенные в отчетный период \"%1\"; ")
                                             .arg(office->core.periodName(r->periodId))))
      << r->conditions().toStdString();

  // a session other than 0 sets dates and period aside; session 0 keeps them
  r->sessionOnly = true;
  r->session = 7;
  ASSERT_TRUE(r->choose());
  EXPECT_EQ(rows(*r), (QStringList{"1002|Шампунь|3|5.00|15.00|50.00|150.00", "1004|Шампунь|2|7.00|14.00|70.00|140.00"}));
  EXPECT_TRUE(r->conditions().startsWith(QStringLiteral("Только с сессией № 7; только сетевой товар; ")));
  r->session = 0;
  ASSERT_TRUE(r->choose());
  EXPECT_TRUE(r->conditions().startsWith(QStringLiteral("Только с сессией № 0; заказы, включенные в отчетный период")));
  EXPECT_EQ(r->query().recordCount(), 2);

  // a product without a price in the category is left out
  r->session = 7;
  r->categoryId = 1;
  ASSERT_TRUE(r->choose());
  EXPECT_EQ(rows(*r), (QStringList{"1002|Шампунь|3|5.00|15.00|40.00|120.00"}));
  // no category: a message and nothing selected
  r->categoryId = 9;
  EXPECT_FALSE(r->choose());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Отчет по закупкам продукции");
  EXPECT_EQ(seam.messages[0].text, "Выберите категорию цен!");
}

TEST_F(GoodsReportTest, PurchasesPerNameAverageTheScoreAndPrice) {
  auto r = report();
  r->grouping = GoodsReport::ByName;
  r->sessionOnly = true;
  r->session = 7;
  ASSERT_TRUE(r->choose());
  // one row of both articles: the higher article, averaged score and price, summed quantities and sums
  EXPECT_EQ(rows(*r), (QStringList{"1004|Шампунь|5|6.00|29.00|60.00|290.00"}));
  EXPECT_TRUE(r->conditions().endsWith(QStringLiteral("группировка по наименованию; Категория цен: Продажная")));

  ASSERT_TRUE(r->exportToExcel());
  const WorkbookDump book = readWorkbook(documents.openedWorkbooks[0]);
  EXPECT_EQ(book.text(1, 1), "Отчет по закупкам продукции");
  EXPECT_EQ(book.text(2, 1), "Параметры выборки: " + r->conditions());
  EXPECT_EQ(book.text(3, 1), "Наименование");
  EXPECT_EQ(book.text(3, 3), "Баллы (ср.)");
  EXPECT_EQ(book.text(4, 1), "Шампунь");
  EXPECT_EQ(book.number(4, 2), 5);
  EXPECT_EQ(book.text(5, 2), "Итого:");
  EXPECT_DOUBLE_EQ(book.number(5, 3), 29);
  EXPECT_DOUBLE_EQ(book.number(5, 5), 290);

  ASSERT_TRUE(r->print());
  EXPECT_EQ(documents.reportForms[0], "rep-goods-by-name");
  const QStringList texts = documents.rendered[0].pages[0].texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
    return t.startsWith(QStringLiteral("Параметры выборки: Только с сессией № 7;"));
  })) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(words::dateInWords(QDate::currentDate())));
}

TEST_F(GoodsReportTest, PerArticleExportAndTheWindow) {
  auto r = report();
  GoodsWindow window(*r);
  window.show();
  EXPECT_FALSE(r->query().isOpen());  // nothing is selected on opening
  EXPECT_EQ(window.size(), QSize(768, 552));
  EXPECT_EQ(window.categoryBox()->currentText(), "Продажная");
  EXPECT_EQ(window.storeBox()->currentText(), "Главный склад");
  EXPECT_EQ(window.sessionBox()->count(), 2);  // sessions 0 and 7
  window.sessionCheck()->setChecked(true);
  window.sessionBox()->setCurrentIndex(1);
  window.selectButton()->click();
  ASSERT_EQ(window.gridModel()->rowCount(), 2);
  EXPECT_FALSE(window.grid()->isColumnHidden(0));
  window.exportButton()->click();
  const WorkbookDump book = readWorkbook(documents.openedWorkbooks.at(0));
  EXPECT_EQ(book.text(3, 1), "Артикул");
  EXPECT_EQ(book.number(4, 1), 1002);
  EXPECT_EQ(book.number(5, 1), 1004);
  EXPECT_EQ(book.text(6, 3), "Итого:");
  EXPECT_DOUBLE_EQ(book.number(6, 4), 29);
  EXPECT_DOUBLE_EQ(book.number(6, 6), 290);

  window.groupingGroup()->button(GoodsReport::ByName)->setChecked(true);
  window.selectButton()->click();
  EXPECT_EQ(window.gridModel()->rowCount(), 1);
  EXPECT_TRUE(window.grid()->isColumnHidden(0));  // no article when grouped by name
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
}

TEST_F(GoodsReportTest, WriteOffOfTheCurrentPeriodPerStore) {
  ASSERT_TRUE(office->stockReports.writeOff(office->core.curPeriod));
  ASSERT_EQ(documents.rendered.size(), 1u);
  EXPECT_EQ(documents.reportForms[0], "rep-stores-a4");
  const QStringList texts = documents.rendered[0].pages[0].texts();
  const QLocale locale;
  EXPECT_TRUE(texts.contains("Списание продукции за период: " + office->core.periodName(office->core.curPeriod)))
      << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains("Главный склад"));
  // two orders of this period, each 2 × 10.50 + 1 × 5.00 and 2 × 99.99 + 1 × 50.00
  EXPECT_TRUE(texts.contains(locale.toString(52.0, 'f', 2))) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(locale.toString(499.96, 'f', 2) + " р.")) << texts.join(" | ").toStdString();
  EXPECT_FALSE(office->core.editTransaction().isActive());
}

// "Списание продукции" names its period: the period dialog offers the current one, the chosen one
// is printed, a period without purchases still previews its empty form, and a cancelled choice
// prints nothing.
TEST_F(GoodsReportTest, TheWriteOffShowsThePeriodItIsForEvenAnEmptyOne) {
  Office& d = *office;
  const int current = d.core.curPeriod;
  int empty = 0;  // a period of the list in which nothing was bought
  for (const auto& [id, name] : d.core.readPeriods())
    if (id != current && id != current - 1) empty = id;
  ASSERT_GT(empty, 0);
  seam.periodChoices = {empty, 0};
  ASSERT_TRUE(d.stockReports.writeOffChoosingPeriod());
  EXPECT_EQ(seam.periodsPreselected, std::vector<int>{current});
  EXPECT_EQ(seam.periodListsShown.at(0).size(), d.core.readPeriods().size());
  ASSERT_EQ(documents.rendered.size(), 1u);
  const QStringList texts = documents.rendered[0].pages[0].texts();
  EXPECT_TRUE(texts.contains("Списание продукции за период: " + d.core.periodName(empty))) << texts.join(" | ").toStdString();
  EXPECT_FALSE(texts.contains("Главный склад"));
  EXPECT_EQ(d.core.curPeriod, current);  // the choice steers this report only

  EXPECT_FALSE(d.stockReports.writeOffChoosingPeriod());
  EXPECT_EQ(documents.rendered.size(), 1u);
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

}  // namespace
