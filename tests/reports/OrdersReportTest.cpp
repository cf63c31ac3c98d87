// The orders report against a real database: each condition alone and together with its piece of
// the conditions line, the corrected sum of each order, and the print and export of a selection.
#include <gtest/gtest.h>

#include "reports/OrdersReport.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The sample's three orders of Ivanova from the main store (1 and 2 in this period, 3 in the one
// before), and three more of this period: 10, the Lenin store buying from the supplier with a
// correction type outside the known ones; 11, Ivanova's not yet at the cash desk; 12, Ivanova's
// with status 2.
class OrdersReportTest : public ::testing::Test, public OfficeFixture {
 protected:
  OrdersReport& report() {
    Office& d = sampleOffice();
    // The period code of today's date rather than the office's current period, so the inserted
    // orders, dated today, carry the period their date falls in.
    period = periods::codeOf(QDate::currentDate());
    QStringList sql;
    // The fields are the order number, customer, sender, correction type, cash-desk flag and
    // status; each order stores 1.50 scores and 123.45 as its price sum.
    for (const auto& [id, cust, sender, typeCp, paydesk, type] :
         {std::tuple{10, "0000002", "0000009", 7, 0, 0}, std::tuple{11, "0000100", "0000001", 0, 1, 0},
          std::tuple{12, "0000100", "0000001", 0, 0, 2}})
      sql << QStringLiteral("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, "
                            "ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, "
                            "ORDER_TYPE, ORDER_SESSION_ID) values (%1, '%2', '%3', current_date, %4, 1, %5, 0, %6, "
                            "1.50, 123.45, %7, 0)")
                 .arg(id).arg(QLatin1String(cust), QLatin1String(sender)).arg(period).arg(typeCp).arg(paydesk).arg(type);
    execSql(db.path(), sql);
    // Each call replaces report_, and ids() and the tests read report_, so report() has to run
    // first.
    report_ = std::make_unique<OrdersReport>(d.core, d.catalogue, documents);
    OrdersSelection& s = report_->selection;
    // Two months back reaches order 3 of the period before, so the date range alone takes in more
    // than the period.
    s.first = QDate::currentDate().addMonths(-2);
    s.last = QDate::currentDate();
    s.period = period;
    s.periodName = d.core.periodName(period);
    s.storeId = sample::kMainStore;
    s.storeText = "(0000001) Главный склад";
    return *report_;
  }
  // Reads ORDER_ID row by row in the query's own order, so each expected list below states that
  // order and not just the set.
  QList<int> ids() {
    QList<int> out;
    for (int i = 0; i < report_->query().recordCount(); ++i) out << int(report_->query().value(i, "ORDER_ID").toInt());
    return out;
  }
  std::unique_ptr<OrdersReport> report_;
  int period = 0;
};

TEST_F(OrdersReportTest, EachConditionNarrowsTheOrdersAndIsStated) {
  OrdersReport& r = report();
  // Each case starts from this copy, so one case's changes cannot leak into the next.
  const OrdersSelection base = r.selection;
  const QString store = "только заказы со склада \"(0000001) Главный склад\"; ";
  const QString cash = "только поступившие в кассу; ";
  const QString span = "заказы в период с " + base.first.toString("dd.MM.yyyy") + " г. по " +
                       base.last.toString("dd.MM.yyyy") + " г.";
  const QString inPeriod = "\"" + base.periodName + "\"; ";
  struct Case {
    const char* name;
    std::function<void(OrdersSelection&)> change;
    QList<int> ids;
    QString conditions;
  };
  // Each active condition adds its own piece to the conditions line, ending in "; ", in the order
  // store or distributors or customer, status, cash desk, then dates or period.
  const Case cases[] = {
      {"DatesStoreAndCashDesk", [](OrdersSelection&) {}, {3, 1, 2, 12}, store + cash + span + "; "},
      {"OnlyThePeriod", [](OrdersSelection& s) { s.periodMode = 2; }, {1, 2, 12},
       store + cash + "заказы, включенные в отчетный период " + inPeriod},
      {"DatesAndThePeriodBefore",
       [&](OrdersSelection& s) {
         // Mode 1 keeps the date range and adds the period, so only order 3, the one dated in
         // range and of the period before, is left.
         s.periodMode = 1;
         s.period = period - 1;
         s.periodName = "Прошлый";
       },
       {3}, store + cash + span + ", включенные в отчетный период \"Прошлый\"; "},
      {"EveryStoreAndDesk",
       [](OrdersSelection& s) {
         // With store and cash desk both off, orders 10 and 11 appear: 10 comes from another store
         // and 11 is not at the cash desk.
         s.byStore = false;
         s.paydeskOnly = false;
       },
       {3, 1, 2, 10, 11, 12}, span + "; "},
      {"DistributorsOnly",
       [](OrdersSelection& s) {
         s.byStore = false;
         s.distributorsOnly = true;
       },
       {3, 1, 2, 12}, "только дистрибьюторские заказы; " + cash + span + "; "},
      {"Status",
       [](OrdersSelection& s) {
         s.byStatus = true;
         s.status = 2;
         s.statusText = "Статус два";
       },
       {12}, store + cash + "только заказы со статусом \"Статус два\"; " + span + "; "},
      {"Customer",
       [](OrdersSelection& s) {
         s.byStore = false;
         s.byCustomer = true;
         s.customerId = sample::kLeninStore;
         s.customerName = "Склад на Ленина";
       },
       {10}, "только заказы покупателя (0000002) Склад на Ленина; " + cash + span + "; "},
      {"CustomerWithoutNumber",
       [](OrdersSelection& s) {
         // A customer check with no number selects nothing; its conditions line is not compared.
         s.byCustomer = true;
         s.customerId.clear();
       },
       {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.selection = base;
    c.change(r.selection);
    r.select();
    EXPECT_EQ(ids(), c.ids);
    // An empty expected line means the case does not check the conditions.
    if (!c.conditions.isEmpty()) EXPECT_EQ(r.conditions(), c.conditions);
  }
}

TEST_F(OrdersReportTest, SumsAfterCorrectionNamesAndPeriods) {
  OrdersReport& r = report();
  r.selection.byStore = false;
  r.selection.paydeskOnly = false;
  r.selection.periodMode = 2;
  r.select();
  ListDataSet& q = r.query();
  ASSERT_EQ(ids(), (QList<int>{1, 2, 10, 11, 12}));
  // order 1: 2 x round(99.99 x 1.15) + round(50.00 x 1.15) = 230 + 58; order 10 keeps its stored sum
  EXPECT_EQ(q.value(0, "ORDER_CALC_PRICES").toDecimal(2), Decimal::fromUnits(28800, 2));
  // Order 2 is corrected the same way as order 1, giving 249.98.
  EXPECT_EQ(q.value(1, "ORDER_CALC_PRICES").toDecimal(2), Decimal::fromUnits(24998, 2));
  // Row 2 is order 10, whose correction type is outside the known ones.
  EXPECT_EQ(q.value(2, "ORDER_CALC_PRICES").toDecimal(2), Decimal::fromUnits(12345, 2));
  EXPECT_EQ(q.value(2, "ORDER_CUST_NAME").toString(), "Склад на Ленина");
  EXPECT_EQ(q.value(2, "ORDER_SENDER_NAME").toString(), "Поставщик продукции");
  EXPECT_EQ(q.value(0, "ORDER_PERIOD_NAME").toString(), office->core.periodName(period));

  ASSERT_TRUE(r.exportToExcel());
  const auto wb = readWorkbook(documents.openedWorkbooks.at(0));
  EXPECT_EQ(wb.text(1, 1), "Отчет по заказам");
  EXPECT_EQ(wb.text(2, 1), "Параметры выборки: " + r.conditions());
  EXPECT_EQ(wb.text(3, 2), "Покупатель");
  EXPECT_EQ(wb.number(4, 1), 1);
  EXPECT_EQ(wb.text(6, 2), "(0000002) Склад на Ленина");
  EXPECT_EQ(wb.text(6, 3), "(0000009) Поставщик продукции");
  // Rows: title, conditions, header, then the five orders in rows 4 to 8, and the totals in row 9.
  EXPECT_EQ(wb.text(9, 8), "Итого:");
  // 288.00 + 249.98 + 3 × 123.45 = 908.33: the three inserted orders each keep their stored
  // 123.45.
  EXPECT_DOUBLE_EQ(wb.number(9, 10), 288.00 + 249.98 + 3 * 123.45);

  ASSERT_TRUE(r.print());
  const QString text = pdfPages(documents.pdfs.at(0)).join("\n");
  EXPECT_TRUE(text.contains("Отчет по заказам за период")) << text.toStdString();
  EXPECT_TRUE(text.contains("Параметры выборки: заказы, включенные в отчетный период"));
  // The record count equals the five orders checked by ids() above.
  EXPECT_TRUE(text.contains("Количество записей: 5"));
}

TEST_F(OrdersReportTest, TheSalesAnalysisPrintsItsOwnForm) {
  // Called only to insert the orders and build the selection that the sales analysis copies.
  report();
  SalesAnalysisReport r(office->core, office->catalogue, documents);
  r.selection = report_->selection;
  r.select();
  EXPECT_EQ(r.caption(), "Отчет по заказам за период");
  ASSERT_TRUE(r.print());
  const QString text = pdfPages(documents.pdfs.at(0)).join("\n");
  // The sales analysis form prints the score sum and has no price-category line, unlike the orders
  // report.
  EXPECT_FALSE(text.contains("Категория цен:")) << text.toStdString();
  EXPECT_TRUE(text.contains("Сумма баллов:"));
}

}  // namespace
