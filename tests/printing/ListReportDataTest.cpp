// An invoice printed from the office's own lists in a real database: coded columns show their
// texts, money its decimal comma, and printing leaves the lists where they were.
#include <gtest/gtest.h>

#include <QLocale>

#include "printing/Report.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::printing;
using namespace tvx::test;

namespace {

// Sets the Russian locale for each test so money prints with a decimal comma; saved_ is filled
// when the fixture is built, before SetUp, so TearDown puts back the locale that was default
// before the test.
class ListReports : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(saved_); }
  QLocale saved_ = QLocale();
};

// Builds a display rule for one list column; a caller that names no code list gets
// CodeList::StoreTypes.
ColumnDef rule(const char* field, Display display, CodeList list = CodeList::StoreTypes) {
  ColumnDef c;
  c.field = QString::fromLatin1(field);
  c.display = display;
  c.list = list;
  return c;
}

// The customer must be selected on the orders page so the order list holds that customer's two
// orders; the order and item lists then stand on known rows, and the test checks that rendering
// leaves them there.
TEST_F(ListReports, AnInvoiceFromTheOrdersListsShowsCodedColumnsByTheirTexts) {
  Office& d = sampleOffice();
  d.core.curPage = page::kOrders;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  ListDataSet& orders = d.orders.orderList();
  ListDataSet& items = d.orders.itemList();
  ASSERT_EQ(orders.recordCount(), 2);
  ASSERT_TRUE(orders.setCurrent(0));  // the order to print is row 0; its lines follow it
  ASSERT_EQ(orders.field("ORDER_ID").toInt(), sample::kOrderK115);
  ASSERT_EQ(items.recordCount(), 2);
  // Row 1 rather than 0, so the last check can tell whether printing moved the item list back to
  // its first row.
  ASSERT_TRUE(items.setCurrent(1));

  // Only the order data gets the office's display context, alongside its rules for code, price
  // category and money.
  ListReportData orderData(orders,
                           {rule("ORDER_TYPE_CP", Display::Code, CodeList::TypesCP), rule("ORDER_PC", Display::PriceCategory),
                            rule("ORDER_AMOUNT_CP", Display::Money)},
                           d.displayContext());
  ListReportData itemData(items, {rule("ITEM_SCORE", Display::Money), rule("ITEM_PRICE", Display::Money),
                                  rule("ITEM_PRICE_SUM", Display::Money)});
  Report r("order-a4");
  r.setDataSet("ibqrOrders", orderData);
  r.setDataSet("ibqrItems", itemData);
  const RenderedDocument doc = r.render();
  ASSERT_EQ(doc.pageCount(), 1);
  const RenderedPage& page = doc.pages[0];
  // On a miss, the message lists every text on the page, joined by " | ".
  for (const char* text : {"Накладная № 1 / 0000100", "(0000100) Иванова Мария Петровна", "(0000001) Главный склад",
                           "* - тип коррекции цены: Коэффициент, величина коррекции цены: 1,15.", "Категория цен: Продажная",
                           "1001", " Крем для рук", "10,50", " Шампунь", "5,00", "26,00"})
    EXPECT_NE(page.find(QString::fromUtf8(text)), nullptr) << text << "\n" << page.texts().join(" | ").toStdString();

  // the lines' money as the list holds it, and its exact total
  Decimal total;
  // Each line's sum comes from the list itself and is formatted to two decimals in the current
  // locale, for example 10,50; adding as Decimal keeps the total exact.
  for (int row = 0; row < 2; ++row) {
    const Decimal sum = items.value(row, "ITEM_PRICE_SUM").toDecimal();
    EXPECT_NE(page.find(sum.toString(2, QLocale())), nullptr) << sum.toString().toStdString();
    total += sum;
  }
  EXPECT_NE(page.find(total.toString(2, QLocale())), nullptr) << total.toString().toStdString();

  // the lists keep their rows
  EXPECT_EQ(orders.current(), 0);
  // The lists still stand on rows 0 and 1, where they were set before rendering.
  EXPECT_EQ(items.current(), 1);
}

TEST_F(ListReports, AColumnWithoutARuleShowsItsValue) {
  Office& d = sampleOffice();
  d.core.curPage = page::kOrders;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  ListDataSet& orders = d.orders.orderList();
  ListReportData data(orders);
  ASSERT_EQ(data.rowCount(), 2);
  EXPECT_TRUE(data.hasColumn("ORDER_CUST_NAME"));
  EXPECT_FALSE(data.hasColumn("NO_SUCH_COLUMN"));
  // With no rule, a money value still shows the locale's decimal comma, and a code column shows
  // its raw code, such as "1".
  EXPECT_EQ(data.text(0, "ORDER_AMOUNT_CP"), "1,15");
  EXPECT_EQ(data.text(0, "ORDER_SUM_PRICES"), "249,98");
  EXPECT_EQ(data.number(0, "ORDER_SUM_PRICES"), Decimal::fromUnits(24998, 2));
  EXPECT_EQ(data.text(0, "ORDER_TYPE_CP"), "1");
  EXPECT_EQ(data.number(0, "ORDER_TYPE_CP"), Decimal::fromInt(1, 0));
  EXPECT_EQ(data.text(1, "ORDER_DATE"), QDate::currentDate().toString("dd.MM.yyyy"));
  EXPECT_EQ(data.text(0, "ORDER_CUST_NAME"), "Иванова Мария Петровна");
  EXPECT_EQ(data.number(0, "ORDER_CUST_NAME"), std::nullopt);
  EXPECT_EQ(data.text(0, "ORDER_REMARK"), "");
  EXPECT_EQ(data.number(0, "ORDER_REMARK"), std::nullopt);
  // Row 5 is past the two rows, so its text is empty.
  EXPECT_EQ(data.text(5, "ORDER_ID"), "");
}

}  // namespace
