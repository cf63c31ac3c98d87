// The birthdays report against a real database: spans of days in any year of birth, a span
// across the end of the year, one day, the month of a period with 29 February in common and
// leap years, distributors without a birthday, and the print and export of a selection.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "reports/BirthdaysReport.h"
#include "reports/BirthdaysWindow.h"
#include "ui/DataGrid.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class BirthdaysTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The sample's Ivanova (8 March) and Petrov (no birthday), and six more whose names sort as
  // their numbers do.
  BirthdaysReport& report() {
    Office& d = sampleOffice();
    QStringList sql;
    for (const auto& [id, birthday] :
         {std::pair{"0000102", "'1990-01-20'"}, std::pair{"0000103", "'1985-02-05'"}, std::pair{"0000104", "'1970-02-12'"},
          std::pair{"0000105", "'1992-02-29'"}, std::pair{"0000106", "'1975-12-25'"}, std::pair{"0000107", "'2000-01-05'"},
          std::pair{"0000108", "null"}})
      sql << QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('%1', '0000100', "
                            "'0000001', 1001)").arg(QLatin1String(id))
          << QStringLiteral("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_BIRTHDAY, DISTR_EMAILS) values "
                            "('%1', 'Дистрибьютор %1', %2, 'd%1@example.ru')").arg(QLatin1String(id), QLatin1String(birthday));
    execSql(db.path(), sql);
    report_ = std::make_unique<BirthdaysReport>(d.core, d.catalogue, documents);
    return *report_;
  }
  QStringList ids() {
    QStringList out;
    for (int i = 0; i < report_->query().recordCount(); ++i) out << report_->query().value(i, "DISTR_ID").toString();
    return out;
  }
  std::unique_ptr<BirthdaysReport> report_;
};

struct SpanCase {
  const char* name;
  QDate first, last;
  QStringList ids;
};

TEST_F(BirthdaysTest, SpansOfDaysInAnyYear) {
  BirthdaysReport& r = report();
  const SpanCase cases[] = {
      {"WithinTheYear", {2027, 1, 15}, {2027, 2, 10}, {"0000102", "0000103"}},
      {"AcrossTheYearEnd", {2027, 12, 20}, {2027, 1, 10}, {"0000106", "0000107"}},
      {"OneDay", {2027, 3, 8}, {2027, 3, 8}, {sample::kIvanova}},
      {"FebruaryOfACommonYear", {2027, 2, 1}, {2027, 2, 28}, {"0000103", "0000104", "0000105"}},
      {"UpToTheTwentyEighthOfALeapYear", {2028, 2, 1}, {2028, 2, 28}, {"0000103", "0000104"}},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    r.selectSpan(c.first, c.last);
    r.select();
    // Ivanova sorts after the "Дистрибьютор" names
    QStringList expected = c.ids;
    if (expected.removeAll(sample::kIvanova)) expected << sample::kIvanova;
    EXPECT_EQ(ids(), expected);
  }
  EXPECT_EQ(r.conditions(), "дистрибьюторы с датой рождения в период с 01.02.2028 г. по 28.02.2028 г.; ");

  // opened: every distributor, those without a birthday too
  r.selectAll();
  r.select();
  EXPECT_EQ(ids().size(), 9);
  EXPECT_EQ(r.conditions(), "");
}

TEST_F(BirthdaysTest, PeriodMonthsTakeTheTwentyNinthOfFebruaryEveryYear) {
  BirthdaysReport& r = report();
  for (int year : {2027, 2028}) {
    r.selectPeriod(periods::codeOf(year, 2));
    r.select();
    EXPECT_EQ(ids(), (QStringList{"0000103", "0000104", "0000105"})) << year;
  }
  EXPECT_EQ(r.conditions(), "дистрибьюторы с датой рождения в период с 01.02.2028 г. по 29.02.2028 г.; ");
  r.selectPeriod(periods::codeOf(2027, 12));
  r.select();
  EXPECT_EQ(ids(), QStringList{"0000106"});
}

TEST_F(BirthdaysTest, PrintAndExportStateTheSelection) {
  BirthdaysReport& r = report();
  r.selectPeriod(periods::codeOf(2027, 2));
  r.select();
  ASSERT_TRUE(r.print());
  ASSERT_EQ(documents.pdfs.size(), 1u);
  const QString text = pdfPages(documents.pdfs[0]).join("\n");
  EXPECT_TRUE(text.contains("Даты рождения дистрибьюторов за период")) << text.toStdString();
  EXPECT_TRUE(text.contains("Параметры выборки: дистрибьюторы с датой рождения в период с 01.02.2027 г."));
  EXPECT_TRUE(text.contains("29.02.1992"));

  r.selectAll();
  r.select();
  ASSERT_TRUE(r.exportToExcel());
  const auto wb = readWorkbook(documents.openedWorkbooks.at(0));
  EXPECT_EQ(wb.text(1, 1), "Отчет по датам рождения дистрибьюторов");
  EXPECT_EQ(wb.text(2, 1), "Параметры выборки: ");
  EXPECT_EQ(wb.text(3, 3), "Дата рождения");
  EXPECT_EQ(wb.text(3, 5), "E-mail(s)");
  int withoutBirthday = 0;
  for (int row = 4; row < 13; ++row) {
    EXPECT_FALSE(wb.text(row, 1).isEmpty());
    if (wb.cell(row, 3)["v"].isNull()) ++withoutBirthday;
  }
  EXPECT_EQ(withoutBirthday, 2);  // Petrov and 0000108: empty cells, no zero dates
  EXPECT_EQ(wb.text(4, 1), "0000102");
  EXPECT_EQ(wb.text(4, 5), "d0000102@example.ru");
}

// Opened, the window lists every distributor by name, those without a birthday too, with its
// columns fitted to their titles and texts; "Выбрать" then lists whom the dates select.
TEST_F(BirthdaysTest, TheWindowOpensUnfilteredWithFittedColumns) {
  BirthdaysReport& r = report();
  BirthdaysWindow w(r, office->core.curPeriod);
  w.show();
  EXPECT_EQ(w.gridModel()->rowCount(), 9);
  EXPECT_EQ(r.conditions(), "");
  auto* header = w.grid()->horizontalHeader();
  for (int c = 0; c < w.gridModel()->columnCount(); ++c)
    EXPECT_GE(w.grid()->columnWidth(c), header->sectionSizeHint(c)) << c;
  r.selectSpan({2027, 2, 1}, {2027, 2, 28});
  r.select();
  EXPECT_LT(r.query().recordCount(), 9);
  EXPECT_FALSE(r.conditions().isEmpty());
}

TEST_F(BirthdaysTest, TheWindowOpensOnEveryDistributorAndTheCardPrintsBlank) {
  report();
  Office& d = *office;
  reportDialogs.birthdaysScripts.push_back([&](BirthdaysReport& r) {
    r.selectAll();
    r.select();
    EXPECT_EQ(r.query().recordCount(), 9);
  });
  d.distributorReports.birthdays();
  EXPECT_EQ(reportDialogs.opened, (std::vector<QString>{"Birthdays"}));
  EXPECT_FALSE(d.core.editTransaction().isActive());

  d.distributorReports.printCustCard();
  ASSERT_EQ(documents.pdfs.size(), 1u);
  const QStringList pages = pdfPages(documents.pdfs[0]);
  ASSERT_EQ(pages.size(), 1);
  for (const char* text : {"Карточка потребителя", "ФАМИЛИЯ", "ГОД РОЖДЕНИЯ", "ПРОБЛЕМЫ СО ЗДОРОВЬЕМ:",
                           "Почки, мочевой пузырь", "Слух, зрение", "Хотели бы Вы выглядеть лучше?",
                           "Результаты использования"})
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text;
}

}  // namespace
