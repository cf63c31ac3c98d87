// The four price lists on the sample catalogue with a second product series: rows of each list
// in print and in the workbook, the office list's difference (negative too), missing prices, the
// checks of the categories, and the window.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

#include "catalogue/PriceListDialog.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Each test runs on a fresh sample database extended in SetUp. db, seam, documents and
// catalogueDialogs come from OfficeFixture, and the tests read seam and documents back to see the
// messages shown and the documents produced.
class PriceListsTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    fillSampleOffice(db.path());
    // Series 3 gets its goods inserted out of article order (3002 first), so the sort by article
    // shows. 3002 has no price rows, 3001 costs more in category 1 than in category 2 and 3003 the
    // reverse, which gives the office list a negative and a positive difference. Series 4 stays
    // empty, and series 5 has type 2, the type whose series are deleted below to leave the
    // literature list empty.
    execSql(db.path(),
            {"insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (3, 'Витамины', 0, 0)",
             "insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (4, 'Пустая', 0, 0)",
             "insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (5, 'Книги', 1, 2)",
             "insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SERIE_ID, GOOD_TYPE) "
             "values (3002, 'Витамин C', 1.00, 3, 0)",
             "insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SERIE_ID, GOOD_TYPE) "
             "values (3001, 'Омега', 3.00, 3, 0)",
             "insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SERIE_ID, GOOD_TYPE) "
             "values (3003, 'Кальций', 2.00, 3, 0)",
             "insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SERIE_ID, GOOD_TYPE) "
             "values (2002, 'Азбука', 0, 2, 0)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (3001, 1, 100.00)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (3001, 2, 80.00)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (3003, 1, 20.00)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (3003, 2, 25.00)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (2001, 1, 9.00)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (2002, 1, 5.00)"});
    writeSettingsIni();
    office = &makeOffice();
    // A refused connection fails the test with every text the seam recorded, joined by " | ".
    ASSERT_TRUE(office->core.connect()) << seam.texts().join(" | ").toStdString();
  }

  // Builds a choice of list kind with the distributor category defaulting to 1 and the client
  // category to 2; in the sample, 1001 costs 80 in the first and 99.99 in the second, as the rows
  // below show.
  static PriceListChoice choice(int kind, int distr = 1, int client = 2) {
    PriceListChoice c;
    c.kind = kind;
    c.distrCategory = distr;
    c.clientCategory = client;
    return c;
  }

  // The texts of the printed rows that begin with an article, one string per row.
  QStringList printedRows(int document) {
    QStringList rows;
    // Only the first page of the given document is read, in the order the renderer listed its
    // items; the document index follows the order of the print calls.
    const printing::RenderedPage& page = documents.rendered.at(document).pages.at(0);
    for (const auto& item : page.items) {
      if (item.kind != printing::RenderedItem::Kind::Text) continue;
      bool isArticle = false;
      const int article = item.text.toInt(&isArticle);
      // Texts that are not whole numbers, or are numbers below 1000, do not start a row; the
      // articles here are all four-digit.
      if (!isArticle || article < 1000) continue;
      QStringList row;
      // A row is every text item whose top lies within half a unit of the article's and which
      // starts no further left, the article itself included. An empty price cell is an item with
      // empty text, so the 3002 row ends in a bar after its score.
      for (const auto& other : page.items)
        if (other.kind == printing::RenderedItem::Kind::Text && qAbs(other.rect.top() - item.rect.top()) < 0.5 &&
            other.rect.left() >= item.rect.left())
          row << other.text.trimmed();
      rows << row.join(QLatin1Char('|'));
    }
    return rows;
  }

  // Set in SetUp to the office that makeOffice returns; null before that.
  Office* office = nullptr;
};

TEST_F(PriceListsTest, EachListPrintsItsSeriesAndGoods) {
  const QLocale locale;
  // Amounts are formatted in the default locale with two decimals, so the expectations follow
  // whatever separator the print uses.
  auto money = [&](double v) { return locale.toString(v, 'f', 2); };
  PriceLists& lists = office->priceLists;
  // The four lists print one after another, so rendered documents 0 to 3 and reportForms hold them
  // in this order.
  ASSERT_TRUE(lists.print(choice(PriceListChoice::Distributors)));
  ASSERT_TRUE(lists.print(choice(PriceListChoice::Clients)));
  ASSERT_TRUE(lists.print(choice(PriceListChoice::Office)));
  ASSERT_TRUE(lists.print(choice(PriceListChoice::Literature)));
  EXPECT_EQ(documents.reportForms, (std::vector<QString>{"pricelist-distributors", "pricelist-clients",
                                                         "pricelist-office", "pricelist-literature"}));
  // distributors: by series, then article; a missing price prints empty
  EXPECT_EQ(printedRows(0), (QStringList{"1001|Крем для рук|" + money(10.5) + "|" + money(80),
                                         "1002|Шампунь|" + money(5) + "|" + money(40),
                                         "3001|Омега|" + money(3) + "|" + money(100), "3002|Витамин C|" + money(1) + "|",
                                         "3003|Кальций|" + money(2) + "|" + money(20)}));
  const QStringList titles = documents.rendered[0].pages[0].texts();
  // Printing gives every series a title, even the empty series 4 that has no goods.
  EXPECT_TRUE(titles.contains("Косметика") && titles.contains("Витамины") && titles.contains("Пустая"));
  EXPECT_TRUE(titles.contains("для дистрибьюторов"));
  // The clients' list has one price per row: 1001 at 99.99 from client category 2.
  EXPECT_EQ(printedRows(1).first(), "1001|Крем для рук|" + money(99.99));
  // the office list: both prices and their difference, negative where the client pays less
  EXPECT_EQ(printedRows(2).at(0), "1001|Крем для рук|" + money(10.5) + "|" + money(80) + "|" + money(99.99) + "|" +
                                      money(19.99));
  // Row 2 is 3001, after 1001 and 1002: distributor price 100 from category 1, client price 80
  // from category 2, and a difference of 80 − 100 = −20. For 1001 above, it is 99.99 − 80 = 19.99.
  EXPECT_EQ(printedRows(2).at(2), "3001|Омега|" + money(3) + "|" + money(100) + "|" + money(80) + "|" + money(-20));
  EXPECT_FALSE(documents.rendered[2].pages[0].texts().contains("Косметика"));  // no series titles
  // literature: only its series, by name
  EXPECT_EQ(printedRows(3), (QStringList{"2002|Азбука|" + money(5), "2001|Каталог|" + money(9)}));
  // Printing leaves no edit transaction open.
  EXPECT_FALSE(office->core.editTransaction().isActive());
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
}

// In the workbook, row 1 holds the title and row 2 the headers. From row 3 on, each series title
// sits in column 1 above its goods, whose article, name and price are in columns 1, 2 and 4.
TEST_F(PriceListsTest, ExportPutsEachSeriesTitleAboveItsGoods) {
  ASSERT_TRUE(office->priceLists.exportToExcel(choice(PriceListChoice::Distributors)));
  ASSERT_EQ(documents.openedWorkbooks.size(), 1u);
  EXPECT_EQ(documents.workbookNames[0], "Прайс-лист для дистрибьюторов");
  WorkbookDump book = readWorkbook(documents.openedWorkbooks[0]);
  EXPECT_EQ(book.text(1, 1), "Прайс-лист для дистрибьюторов");
  EXPECT_EQ(book.text(2, 4), "Цена");
  EXPECT_EQ(book.text(3, 1), "Косметика");
  EXPECT_EQ(book.number(4, 1), 1001);
  EXPECT_EQ(book.number(5, 1), 1002);
  EXPECT_EQ(book.text(6, 1), "Витамины");  // directly below the last product; the empty series takes no row
  EXPECT_EQ(book.number(7, 1), 3001);
  EXPECT_EQ(book.text(8, 2), "Витамин C");
  EXPECT_EQ(book.number(8, 4), 0);  // no price in the category
  EXPECT_EQ(book.number(9, 1), 3003);
  // Nothing follows 3003, the last product of the last series in this list.
  EXPECT_TRUE(book.cell(10, 1).isEmpty());

  // The office workbook keeps the same row layout, series titles included, although the printed
  // office list has none: row 4 is 1001, row 7 is 3001, and column 6 holds the difference.
  ASSERT_TRUE(office->priceLists.exportToExcel(choice(PriceListChoice::Office)));
  book = readWorkbook(documents.openedWorkbooks[1]);
  EXPECT_EQ(documents.workbookNames[1], "Прайс-лист для сотрудников складов");
  EXPECT_EQ(book.text(2, 6), "Разн.");
  EXPECT_DOUBLE_EQ(book.number(4, 6), 19.99);
  EXPECT_DOUBLE_EQ(book.number(7, 6), -20);
  EXPECT_DOUBLE_EQ(book.number(8, 6), 0);  // no prices at all

  // the literature list without its series: nothing
  execSql(db.path(), {"delete from GOODS where GOOD_SERIE_ID in (2, 5)", "delete from SERIES where SERIE_TYPE = 2"});
  EXPECT_FALSE(office->priceLists.exportToExcel(choice(PriceListChoice::Literature)));
  // A refused export opens no workbook: only the two earlier names are recorded.
  EXPECT_EQ(documents.workbookNames.size(), 2u);
}

TEST_F(PriceListsTest, CategoriesAreCheckedAndTheWindowPresetsThem) {
  // Kind 0 with either category missing is refused before anything is printed or exported. The
  // distributor check gives the first message and the client check the second, both under the
  // window's caption.
  PriceListChoice c = choice(0);
  c.distrCategory.reset();
  EXPECT_FALSE(office->priceLists.print(c));
  c = choice(0);
  c.clientCategory.reset();
  EXPECT_FALSE(office->priceLists.exportToExcel(c));
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, "Печать прайс-листов");
  EXPECT_EQ(seam.messages[0].text, "Не выбрана категория цены для дистрибьюторов!");
  EXPECT_EQ(seam.messages[1].text, "Не выбрана категория цены для клиентов!");
  EXPECT_TRUE(documents.pdfs.empty());

  // the window opens with the sale category of the current supplier (the main store: 2)
  PriceListChoice shown;
  // The window is replaced by a hook that records the preset it would open with.
  catalogueDialogs.priceLists.push_back([&](PriceLists&, const PriceListChoice& preset) { shown = preset; });
  office->priceLists.priceListShow(office->participants.storeGetSalePC(office->core.curSupplier));
  EXPECT_EQ(shown.kind, 0);
  EXPECT_EQ(shown.distrCategory, 2);
  EXPECT_EQ(shown.clientCategory, 2);

  seam.messages.clear();
  // A real dialog over the same price lists and their categories; its buttons print or export the
  // choice on screen.
  PriceListDialog dialog(office->priceLists, shown, office->priceLists.categories());
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Печать прайс-листов");
  // The preset category 2 is shown by its name.
  EXPECT_EQ(dialog.distrBox()->currentText(), "Продажная");
  // Radio button 3 selects the literature list, as the report form printed shows.
  dialog.kindGroup()->button(3)->setChecked(true);
  dialog.printButton()->click();
  ASSERT_EQ(documents.reportForms.size(), 1u);
  EXPECT_EQ(documents.reportForms[0], "pricelist-literature");
  // Index −1 clears the client category, so the export is refused with the client message and no
  // workbook is opened.
  dialog.clientBox()->setCurrentIndex(-1);
  dialog.exportButton()->click();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, "Не выбрана категория цены для клиентов!");
  EXPECT_TRUE(documents.workbookNames.empty());

  // no categories at all: printing and exporting are not offered
  seam.messages.clear();
  // With an empty preset and no categories, showing the window reports the empty table once and
  // disables both buttons.
  PriceListDialog empty(office->priceLists, {}, {});
  empty.show();
  EXPECT_FALSE(empty.printButton()->isEnabled());
  EXPECT_FALSE(empty.exportButton()->isEnabled());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, "Таблица \"Категории цен\" пуста. Сначала заполните ее.");
}

}  // namespace
