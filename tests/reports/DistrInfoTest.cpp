// The distributor information against a real database: the downline in tree order with levels,
// sponsors, types and volumes, rings and self-sponsors, personal volume and active first-level
// members against figures worked out by hand, the print and export filters, lines that are never
// committed, and a failed build that shows nothing.
#include <gtest/gtest.h>

#include "reports/DistrInfoReport.h"
#include "TreeLinesBlocker.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The sample's Ivanova (0000100, no sponsor, 52.00 / 499.96 in this period) sponsors Petrov
// (0000101, newcomer) and 0000102; Petrov sponsors 0000103, which sponsors 0000104. 0000105 is its
// own sponsor; 0000106 and 0000107 sponsor each other, and 0000106 sponsors 0000108.
class DistrInfoTest : public ::testing::Test, public OfficeFixture {
 protected:
  Office& office() {
    Office& d = sampleOffice();
    const int period = periods::codeOf(QDate::currentDate());
    QStringList sql;
    for (const auto& [id, sponsor, type] :
         {std::tuple{"0000102", "0000100", 1001}, std::tuple{"0000103", "0000101", 1001},
          std::tuple{"0000104", "0000103", 1000}, std::tuple{"0000105", "0000105", 1001},
          std::tuple{"0000106", "0000107", 1001}, std::tuple{"0000107", "0000106", 1001},
          std::tuple{"0000108", "0000106", 1001}}) {
      sql << QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('%1', '%2', "
                            "'0000001', %3)").arg(QLatin1String(id), QLatin1String(sponsor)).arg(type)
          << QStringLiteral("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_TELEPHONES) values ('%1', 'Д %1', "
                            "'555-%1')").arg(QLatin1String(id));
    }
    // this period: Petrov buys, 0000102 returns goods, 0000103 buys for nothing but money;
    // 0000104 buys only in the period before
    int orderId = 100;
    for (const auto& [cust, per, scores, prices] :
         {std::tuple{"0000101", period, "10.00", "100.00"}, std::tuple{"0000102", period, "-5.00", "-50.00"},
          std::tuple{"0000103", period, "0.00", "50.00"}, std::tuple{"0000104", period - 1, "7.00", "70.00"}})
      sql << QStringLiteral("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, "
                            "ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, "
                            "ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) values (%1, '%2', '0000001', "
                            "current_date, %3, 2, 0, 0, 0, %4, %5, 0, 0)")
                 .arg(++orderId).arg(QLatin1String(cust)).arg(per).arg(QLatin1String(scores), QLatin1String(prices));
    execSql(db.path(), sql);
    return d;
  }
  // Runs the window's script on the report of `id`.
  void withReport(Office& d, const QString& id, std::function<void(DistrInfoReport&)> script) {
    reportDialogs.distrInfoScripts.push_back(std::move(script));
    ASSERT_TRUE(d.distributorReports.distrInfo(id));
    ASSERT_TRUE(reportDialogs.distrInfoScripts.empty());
  }
  static QStringList rows(DistrInfoReport& r) {
    QStringList out;
    ListDataSet& q = r.query();
    for (int i = 0; i < q.recordCount(); ++i)
      out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(q.value(i, "REP_TREE_GLOBAL_ID").toString(), q.value(i, "REP_TREE_LEVEL").toString(),
                      q.value(i, "REP_TREE_ID").toString(), q.value(i, "REP_TREE_IS").toString(),
                      q.value(i, "REP_TREE_SUM_SCORES").toDecimal(2).toString(),
                      q.value(i, "REP_TREE_SUM_PRICES").toDecimal(2).toString());
    return out;
  }
};

TEST_F(DistrInfoTest, DownlineInTreeOrderWithVolumesNeverCommitted) {
  Office& d = office();
  withReport(d, sample::kIvanova, [&](DistrInfoReport& r) {
    EXPECT_EQ(r.inputs().name, "Иванова Мария Петровна");
    EXPECT_EQ(r.inputs().sponsorId, "");
    EXPECT_FALSE(r.treeBuilt());
    std::vector<std::pair<int, int>> progress;
    EXPECT_EQ(r.buildTree([&](int done, int total) { progress.emplace_back(done, total); }), 5);
    EXPECT_TRUE(r.treeBuilt());
    // every line is read: the open window holds no transaction
    EXPECT_FALSE(d.core.editTransaction().isActive());
    EXPECT_EQ(rows(r), (QStringList{"0 0 0000100  52.00 499.96", "1 1 0000101 0000100 10.00 100.00",
                                    "2 2 0000103 0000101 0.00 50.00", "3 3 0000104 0000103 0.00 0.00",
                                    "4 1 0000102 0000100 -5.00 -50.00"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(5, 5));
    // the details come from the customer: name, telephones, type, store
    ListDataSet& q = r.query();
    EXPECT_EQ(q.value(1, "REP_TREE_NAME").toString(), "Петров Петр Петрович");
    EXPECT_EQ(q.value(1, "REP_TREE_TYPE").toInt(), 1000);
    EXPECT_EQ(q.value(1, "REP_TREE_STORE_ID").toString(), sample::kLeninStore);
    EXPECT_EQ(q.value(2, "REP_TREE_TELEPHONES").toString(), "555-0000103");

    // by hand: Ivanova's own orders of this period 2 x 26.00 and 2 x 249.98; of her first level
    // Petrov bought, 0000102 only returned
    const auto pv = r.personalVolume();
    ASSERT_TRUE(pv);
    EXPECT_EQ(pv->first, Decimal::fromUnits(5200, 2));
    EXPECT_EQ(pv->second, Decimal::fromUnits(49996, 2));
    EXPECT_EQ(r.activeFirstLevel(), 1);
    // the lines are the report's alone: nobody else sees them
    EXPECT_EQ(scalar("select count(*) from REP_TREE"), 0);
  });
  EXPECT_EQ(reportDialogs.opened, (std::vector<QString>{"DistrInfo"}));
  EXPECT_FALSE(d.core.editTransaction().isActive());
  EXPECT_EQ(scalar("select count(*) from REP_TREE"), 0);

  // Petrov's first level: 0000103 is active by its purchases alone
  withReport(d, sample::kPetrov, [&](DistrInfoReport& r) { EXPECT_EQ(r.activeFirstLevel(), 1); });
}

TEST_F(DistrInfoTest, RingsAndSelfSponsorsEndTheirBranch) {
  Office& d = office();
  withReport(d, "0000106", [&](DistrInfoReport& r) {
    r.buildTree();
    EXPECT_EQ(rows(r), (QStringList{"0 0 0000106 0000107 0.00 0.00", "1 1 0000107 0000106 0.00 0.00",
                                    "2 1 0000108 0000106 0.00 0.00"}));
  });
  withReport(d, "0000105", [&](DistrInfoReport& r) {
    EXPECT_EQ(r.buildTree(), 1);
    EXPECT_EQ(rows(r), QStringList{"0 0 0000105 0000105 0.00 0.00"});
    EXPECT_EQ(r.activeFirstLevel(), 0);
  });
}

TEST_F(DistrInfoTest, PrintAndExportKeepTheFilteredLines) {
  Office& d = office();
  withReport(d, sample::kIvanova, [&](DistrInfoReport& r) {
    EXPECT_FALSE(r.printTree());  // nothing built yet
    r.buildTree();
    // every level, volume from 0: the return of 0000102 is left out
    ASSERT_TRUE(r.exportTree());
    r.setFilter(1, Decimal());
    ASSERT_TRUE(r.printTree());
    EXPECT_EQ(r.query().recordCount(), 5);  // the grid shows every line again
    r.setFilter(DistrInfoReport::kAllLevels, Decimal::fromUnits(1, 0));
    ASSERT_TRUE(r.printTree());
  });
  ASSERT_EQ(documents.openedWorkbooks.size(), 1u);
  const auto wb = readWorkbook(documents.openedWorkbooks[0]);
  EXPECT_EQ(wb.text(1, 1), "Отчет о работе стурктуры дистрибьютора: (0000100) Иванова Мария Петровна");
  EXPECT_TRUE(wb.text(2, 1).startsWith("Период: "));
  EXPECT_EQ(wb.text(3, 1), "№");
  EXPECT_EQ(wb.text(3, 11), "Сумма");
  QStringList ids;
  for (int row = 4; row < 8; ++row) ids << wb.text(row, 3);
  EXPECT_EQ(ids, (QStringList{"0000100", "0000101", "0000103", "0000104"}));
  EXPECT_EQ(wb.number(5, 2), 1);
  EXPECT_EQ(wb.text(5, 8), "Новый");
  EXPECT_EQ(wb.text(8, 9), "Итого:");
  EXPECT_DOUBLE_EQ(wb.number(8, 10), 62.0);
  EXPECT_DOUBLE_EQ(wb.number(8, 11), 649.96);

  ASSERT_EQ(documents.pdfs.size(), 2u);
  const QString levelOne = pdfPages(documents.pdfs[0]).join("\n");
  EXPECT_TRUE(levelOne.contains("Структура дистрибьютора")) << levelOne.toStdString();
  EXPECT_TRUE(levelOne.contains("(0000100) Иванова Мария Петровна"));
  EXPECT_TRUE(levelOne.contains("Петров Петр Петрович, тел.:"));
  EXPECT_FALSE(levelOne.contains("0000103"));
  EXPECT_TRUE(levelOne.contains("Всего человек:"));
  const QString withVolume = pdfPages(documents.pdfs[1]).join("\n");
  EXPECT_TRUE(withVolume.contains("0000101"));
  EXPECT_FALSE(withVolume.contains("0000104"));
}

TEST_F(DistrInfoTest, FailedBuildShowsNothingAndCanBeRetried) {
  Office& d = office();
  // the server refuses the work lines
  test::TreeLinesBlocker blocker(db.path());
  withReport(d, sample::kIvanova, [&](DistrInfoReport& r) {
    EXPECT_THROW(r.buildTree(), std::exception);
    EXPECT_FALSE(r.treeBuilt());
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(r.printTree());
    EXPECT_FALSE(d.core.editTransaction().isActive());
    blocker.release();
    EXPECT_EQ(r.buildTree(), 5);  // once the server takes them again
  });
  EXPECT_TRUE(documents.pdfs.empty());
}

TEST_F(DistrInfoTest, NoDistributorSelectedIsReported) {
  Office& d = office();
  EXPECT_FALSE(d.distributorReports.distrInfo("0000555"));
  EXPECT_EQ(seam.texts(), QStringList{"Дистрибьютор не выбран!"});
  EXPECT_EQ(seam.messages[0].caption, "Информация о текущем дистрибьюторе");
  EXPECT_TRUE(reportDialogs.opened.empty());
}

}  // namespace
