// The stock reports on a small office with balances in two stores: the conditions of a store's
// report, its sums and highlighted rows in print, its workbook, the window and its launcher, and
// the consolidated balance of all stores.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>

#include "reports/ReservesWindow.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"

using namespace tvx;
using namespace tvx::test;

namespace {

Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text), 2); }

class ReservesReportTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    fillSampleOffice(db.path());
    // 1003 is a third cosmetic; 2001 (literature) has no price in category 1
    execSql(db.path(),
            {"insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, GOOD_SERIE_ID, "
             "GOOD_TYPE) values (1003, 'Бальзам', 2.50, 16.00, 20.00, 1, 1)",
             "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (1003, 1, 20.00)",
             "update GOODS set GOOD_SUPLLY_PRICE = 80.00, GOOD_PRICE = 100.00 where GOOD_ARTICLE = 1001",
             "insert into RESERVES values (0, '0000001', 1001, 3)",
             "insert into RESERVES values (0, '0000001', 1002, -2)",
             "insert into RESERVES values (0, '0000001', 1003, 0)",
             "insert into RESERVES values (0, '0000001', 2001, 5)",
             "insert into RESERVES values (0, '0000002', 1001, 7)",
             "insert into RESERVES values (0, '0000002', 1002, 2)",
             // a balance kept for a past period is not the current one
             "insert into RESERVES values (5, '0000001', 1001, 100)"});
    writeSettingsIni();
    office = &makeOffice();
    ASSERT_TRUE(office->core.connect()) << seam.texts().join(" | ").toStdString();
  }

  std::unique_ptr<ReservesReport> report(const QString& store = QStringLiteral("0000001")) {
    return office->stockReports.reservesReport(store);
  }

  static QVector<int> articles(ReservesReport& r) {
    QVector<int> out;
    for (int i = 0; i < r.query().recordCount(); ++i) out << r.query().value(i, QStringLiteral("RES_ARTICLE")).toInt();
    return out;
  }

  Office* office = nullptr;
};

struct ConditionCase {
  int category, condition, quantity, sortBy;
  QVector<int> articles;
};

TEST_F(ReservesReportTest, ConditionsChooseTheRowsAndTheirOrder) {
  const ConditionCase cases[] = {
      // the window's defaults: network goods, balances other than 0, by series and article;
      // 2001 has no price in category 1 and is missing
      {1, 1, 5, 0, {1001, 1002}},
      {2, 0, 0, 0, {1001, 1002, 2001}},  // category 2 has no price for 1003
      {2, 2, 0, 1, {2001}},
      {1, 0, 1, 0, {1002}},
      {1, 0, 2, 0, {1003}},
      {1, 0, 3, 0, {1001, 1003}},
      {1, 0, 4, 0, {1001}},
      {1, 0, 0, 2, {1002, 1003, 1001}},  // by quantity
      {1, 0, 0, 3, {1003, 1001, 1002}},  // by name: Бальзам, Крем для рук, Шампунь
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.category << "/" << c.condition << "/" << c.quantity << "/" << c.sortBy);
    auto r = report();
    r->setCategory(c.category);
    r->condition = c.condition;
    r->quantity = c.quantity;
    r->sortBy = c.sortBy;
    ASSERT_TRUE(r->choose());
    EXPECT_EQ(articles(*r), c.articles);
  }
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
}

TEST_F(ReservesReportTest, PrintCarriesTheSumsAndHighlightsRowsAtOrBelowZero) {
  auto r = report();
  EXPECT_EQ(r->caption(), "Остатки склада \"(0000001) Главный склад\"");
  ASSERT_EQ(r->categoryName(), "Закупочная");  // the store's supply category
  r->condition = ReservesReport::AllGoods;
  r->quantity = ReservesReport::AnyQty;
  ASSERT_TRUE(r->choose());
  // 1001: 3 × 10.50 and 3 × 80.00; 1002: −2 × 5.00 and −2 × 40.00; 1003: 0
  EXPECT_EQ(r->query().value(0, QStringLiteral("RES_GOOD_SUM_SCORES")).toDecimal(2), dec("31.50"));
  EXPECT_EQ(r->query().value(1, QStringLiteral("RES_GOOD_SUM_PRICES")).toDecimal(2), dec("-80.00"));
  r->query().last();
  ASSERT_TRUE(r->print());
  EXPECT_EQ(r->query().current(), 0);  // the stock returns to its first row after a print
  ASSERT_EQ(documents.rendered.size(), 1u);
  EXPECT_EQ(documents.reportForms[0], "reserves-a4");
  EXPECT_EQ(documents.reportTitles[0], r->caption());
  const printing::RenderedPage& page = documents.rendered[0].pages[0];
  const QStringList texts = page.texts();
  EXPECT_TRUE(texts.contains(QStringLiteral("Категория цен: Закупочная"))) << texts.join(" | ").toStdString();
  EXPECT_GE(texts.count(QStringLiteral("Остатки склада \"(0000001) Главный склад\" на ") +
                        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))),
            2);  // title and page footer
  const auto* scores = page.find(QStringLiteral("Итого баллов:"));
  ASSERT_TRUE(scores);
  // 31.50 − 10.00 + 0 and 240.00 − 80.00 + 0
  const QLocale locale;
  EXPECT_TRUE(texts.contains(locale.toString(21.5, 'f', 2))) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(locale.toString(160.0, 'f', 2))) << texts.join(" | ").toStdString();
  // every field of the rows of 1002 (−2) and 1003 (0) is highlighted, none of 1001's
  QMap<QString, QPair<int, int>> fields;  // article text -> (highlighted, plain) fields in its row
  for (const auto& item : page.items) {
    if (item.kind != printing::RenderedItem::Kind::Text) continue;
    for (const char* article : {"1001", "1002", "1003"})
      if (const auto* key = page.find(QLatin1String(article)); key && qAbs(key->rect.top() - item.rect.top()) < 0.5)
        (item.highlighted ? fields[QLatin1String(article)].first : fields[QLatin1String(article)].second)++;
  }
  EXPECT_EQ(fields.value("1001"), qMakePair(0, 7));
  EXPECT_EQ(fields.value("1002"), qMakePair(7, 0));
  EXPECT_EQ(fields.value("1003"), qMakePair(7, 0));
}

TEST_F(ReservesReportTest, ExportHasTheTotalsAndTheCategoryLine) {
  auto r = report();
  ASSERT_TRUE(r->choose());  // 1001 and 1002
  ASSERT_TRUE(r->exportToExcel());
  ASSERT_EQ(documents.openedWorkbooks.size(), 1u);
  const WorkbookDump book = readWorkbook(documents.openedWorkbooks[0]);
  EXPECT_EQ(book.text(1, 1), r->caption());
  const QStringList header = {"Артикул", "Наименование", "Кол-во", "Баллы", "Сумма", "Цена", "Сумма"};
  for (int c = 0; c < header.size(); ++c) EXPECT_EQ(book.text(2, c + 1), header[c]);
  EXPECT_EQ(book.number(3, 1), 1001);
  for (int row : {3, 4}) EXPECT_TRUE(book.cell(row, 1)["h"].isNull()) << row;  // the articles keep the default alignment
  EXPECT_EQ(book.text(3, 2), "Крем для рук");
  EXPECT_EQ(book.number(3, 3), 3);
  EXPECT_DOUBLE_EQ(book.number(3, 5), 31.5);
  EXPECT_DOUBLE_EQ(book.number(4, 7), -80);
  EXPECT_EQ(book.text(5, 3), "Итого:");
  EXPECT_DOUBLE_EQ(book.number(5, 4), 21.5);
  EXPECT_DOUBLE_EQ(book.number(5, 6), 160);
  EXPECT_EQ(book.text(7, 1), "Категория цен: Закупочная");
}

TEST_F(ReservesReportTest, ACategoryMissingOrEmptyIsReportedInTheWindow) {
  // the store's supply category is not among the categories: nothing chosen, nothing queried
  execSql(db.path(), {"update STORES set STORE_SUPLLY_PC = 7 where STORE_ID = '0000002'"});
  {
    auto r = report(QStringLiteral("0000002"));
    ReservesWindow window(*r);
    window.show();
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].caption, "Остатки склада \"(0000002) Склад на Ленина\"");
    EXPECT_EQ(seam.messages[0].text, "Выберите категорию цен!");
    EXPECT_FALSE(r->query().isOpen());
    EXPECT_EQ(window.categoryBox()->count(), 3);
    EXPECT_EQ(window.categoryBox()->currentIndex(), -1);
    // the user picks one and selects with the window's defaults
    window.categoryBox()->setCurrentIndex(1);
    window.quantityGroup()->button(ReservesReport::AnyQty)->setChecked(true);
    window.selectButton()->click();
    EXPECT_EQ(articles(*r), (QVector<int>{1001, 1002}));
    EXPECT_EQ(window.gridModel()->rowCount(), 2);
    EXPECT_EQ(window.size(), QSize(632, 432));
  }
  // no categories at all: the window says so and offers only "Закрыть"
  seam.messages.clear();
  auto r = std::make_unique<ReservesReport>(office->core, office->catalogue, documents, QStringLiteral("0000001"),
                                       QStringLiteral("Главный склад"), 1, QVector<QPair<int, QString>>{});
  ReservesWindow window(*r);
  window.show();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, "Таблица \"Категории цен\" пуста. Сначала заполните ее.");
  EXPECT_FALSE(window.selectButton()->isEnabled());
  EXPECT_FALSE(window.printButton()->isEnabled());
  EXPECT_FALSE(window.exportButton()->isEnabled());
  EXPECT_FALSE(window.categoryBox()->isEnabled());
  EXPECT_TRUE(window.closeButton()->isEnabled());
}

TEST_F(ReservesReportTest, LauncherMakesTheStoreCurrentAndEndsItsTransaction) {
  stockReportDialogs.reserves.push_back([](ReservesReport& r) {
    ASSERT_TRUE(r.choose());
    EXPECT_EQ(r.query().recordCount(), 2);  // 1001: 7, 1002: 2 in the second store
  });
  office->stockReports.storeReserves(QStringLiteral("0000002"));
  EXPECT_EQ(stockReportDialogs.opened, (std::vector<QString>{"Остатки склада \"(0000002) Склад на Ленина\""}));
  EXPECT_EQ(office->participants.currentStoreId(), "0000002");
  EXPECT_FALSE(office->core.editTransaction().isActive());
  // a number that is not a store opens nothing
  office->stockReports.storeReserves(QStringLiteral("0000100"));
  EXPECT_EQ(stockReportDialogs.opened.size(), 1u);
}

// The stores' stock together: the supplier's balance, below zero by what it delivered, is no
// stock; the prices are those of the categories the window names (the current supplier's supply
// and sale categories at first), not the goods' own price fields, which goods entered by hand
// leave at 0.
TEST_F(ReservesReportTest, ConsolidatedBalanceAddsUpTheStoresThatHoldStock) {
  execSql(db.path(), {"insert into RESERVES values (0, '0000009', 1001, -10)",
                      "insert into RESERVES values (0, '0000009', 2001, -5)",
                      "update GOODS set GOOD_SUPLLY_PRICE = 0, GOOD_PRICE = 0"});
  auto r = office->stockReports.consolidatedReservesReport();
  EXPECT_EQ(r->supplyCategory, 1);
  EXPECT_EQ(r->saleCategory, 2);
  r->select();
  // 1001: 3 + 7; 1002: −2 + 2 = 0 is left out; 1003: 0 is left out; 2001: 5
  ASSERT_EQ(r->query().recordCount(), 2);
  EXPECT_EQ(r->query().value(0, QStringLiteral("ARTICLE")).toInt(), 1001);
  EXPECT_EQ(r->query().value(0, QStringLiteral("QTY")).toInt(), 10);
  EXPECT_EQ(r->query().value(0, QStringLiteral("GOOD_SUPLLY_PRICE")).toDecimal(2), dec("80.00"));
  EXPECT_EQ(r->query().value(0, QStringLiteral("SUM_SUPLLY_PRICE")).toDecimal(2), dec("800.00"));
  EXPECT_EQ(r->query().value(0, QStringLiteral("SUM_PRICE")).toDecimal(2), dec("999.90"));
  EXPECT_EQ(r->query().value(1, QStringLiteral("ARTICLE")).toInt(), 2001);
  EXPECT_EQ(r->query().value(1, QStringLiteral("QTY")).toInt(), 5);
  EXPECT_TRUE(r->query().value(1, QStringLiteral("GOOD_SUPLLY_PRICE")).isNull());  // no price in category 1
  EXPECT_EQ(r->query().value(1, QStringLiteral("SUM_PRICE")).toDecimal(2), dec("50.00"));

  ASSERT_TRUE(r->print());
  const QStringList texts = documents.rendered[0].pages[0].texts();
  EXPECT_TRUE(texts.contains(QStringLiteral("Сводные остатки складов")));
  const QLocale locale;
  EXPECT_TRUE(texts.contains(locale.toString(800.0, 'f', 2) + QStringLiteral(" руб."))) << texts.join(" | ").toStdString();
  EXPECT_EQ(documents.rendered[0].orientation, QPageLayout::Landscape);

  ASSERT_TRUE(r->exportToExcel());
  const WorkbookDump book = readWorkbook(documents.openedWorkbooks[0]);
  EXPECT_EQ(book.text(2, 6), "Цена п.");
  EXPECT_EQ(book.number(4, 1), 2001);
  EXPECT_EQ(book.text(5, 4), "Итого:");
  EXPECT_DOUBLE_EQ(book.number(5, 5), 105.0);  // 10 × 10.50 + 5 × 0.00
  EXPECT_DOUBLE_EQ(book.number(5, 7), 800.0);
  EXPECT_DOUBLE_EQ(book.number(5, 9), 1049.9);
  EXPECT_EQ(book.text(7, 1), "Категория цен \"Цена п.\": Закупочная");
  EXPECT_EQ(book.text(8, 1), "Категория цен \"Цена\": Продажная");

  // the window names the two categories and prices in the ones chosen there
  ConsolidatedReservesWindow window(*r);
  window.show();
  EXPECT_EQ(window.supplyCategoryBox()->currentText(), "Закупочная");
  EXPECT_EQ(window.saleCategoryBox()->currentText(), "Продажная");
  window.saleCategoryBox()->setCurrentIndex(window.saleCategoryBox()->findData(1));
  window.selectButton()->click();
  EXPECT_EQ(r->query().value(0, QStringLiteral("GOOD_PRICE")).toDecimal(2), dec("80.00"));
  EXPECT_TRUE(r->query().value(1, QStringLiteral("GOOD_PRICE")).isNull());
}

}  // namespace
