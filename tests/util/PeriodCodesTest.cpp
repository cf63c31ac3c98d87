/*
 * Checks the month-period code helpers: converting between a year and month and one integer code,
 * the names and first and last dates of a period, stepping to the next period, and how codes with
 * no calendar date behave. The tables follow code = year * 12 + month, e.g. 2027 * 12 + 1 = 24325.
 * Each parameter row goes through every helper, so the conversions must agree with one another as
 * well as with the table. Local PrintTo overloads make failing texts, dates and rows print
 * readably.
 */
#include "util/PeriodCodes.h"

#include <gtest/gtest.h>

// Readable failures for texts and dates.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }

namespace {

using namespace tvx::periods;

// One table row: the code, the year and month it encodes, both names and the number of days in
// that month.
struct PeriodCase {
  int code;
  int year;
  int month;
  const char* shortName;
  const char* longName;
  int lastDay;
};

// Names a failing row by its code and short name instead of its raw bytes.
void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.code << " (" << c.shortName << ")"; }

class PeriodCodes : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodCodes, CodeYearMonthNamesAndDates) {
  const PeriodCase& c = GetParam();
  EXPECT_EQ(codeOf(c.year, c.month), c.code);
  EXPECT_EQ(yearOf(c.code), c.year);
  EXPECT_EQ(monthOf(c.code), c.month);
  EXPECT_TRUE(isValidCode(c.code));
  EXPECT_EQ(shortName(c.code), QString::fromUtf8(c.shortName));
  EXPECT_EQ(longName(c.code), QString::fromUtf8(c.longName));
  EXPECT_LE(longName(c.code).size(), 16);  // fits PER_NAME
  EXPECT_EQ(firstDate(c.code), QDate(c.year, c.month, 1));
  EXPECT_EQ(lastDate(c.code), QDate(c.year, c.month, c.lastDay));
  // Every day of the month belongs to the period.
  EXPECT_EQ(codeOf(firstDate(c.code)), c.code);
  EXPECT_EQ(codeOf(lastDate(c.code)), c.code);
}

// One year, so every month name and the month lengths 31, 30 and 28 occur; 29 is left to the edge
// rows.
INSTANTIATE_TEST_SUITE_P(
    EveryMonth, PeriodCodes,
    ::testing::Values(PeriodCase{24325, 2027, 1, "01.2027", "Январь 2027 г.", 31},
                      PeriodCase{24326, 2027, 2, "02.2027", "Февраль 2027 г.", 28},
                      PeriodCase{24327, 2027, 3, "03.2027", "Март 2027 г.", 31},
                      PeriodCase{24328, 2027, 4, "04.2027", "Апрель 2027 г.", 30},
                      PeriodCase{24329, 2027, 5, "05.2027", "Май 2027 г.", 31},
                      PeriodCase{24330, 2027, 6, "06.2027", "Июнь 2027 г.", 30},
                      PeriodCase{24331, 2027, 7, "07.2027", "Июль 2027 г.", 31},
                      PeriodCase{24332, 2027, 8, "08.2027", "Август 2027 г.", 31},
                      PeriodCase{24333, 2027, 9, "09.2027", "Сентябрь 2027 г.", 30},
                      PeriodCase{24334, 2027, 10, "10.2027", "Октябрь 2027 г.", 31},
                      PeriodCase{24335, 2027, 11, "11.2027", "Ноябрь 2027 г.", 30},
                      PeriodCase{24336, 2027, 12, "12.2027", "Декабрь 2027 г.", 31}));

// 24324 is 2026 * 12 + 12, December on an exact multiple of 12; 13 and 120000 are 1 * 12 + 1 and
// 9999 * 12 + 12.
INSTANTIATE_TEST_SUITE_P(
    Edges, PeriodCodes,
    ::testing::Values(PeriodCase{24324, 2026, 12, "12.2026", "Декабрь 2026 г.", 31},  // a multiple of 12
                      PeriodCase{24338, 2028, 2, "02.2028", "Февраль 2028 г.", 29},   // leap year
                      PeriodCase{25202, 2100, 2, "02.2100", "Февраль 2100 г.", 28},   // century, not leap
                      PeriodCase{24002, 2000, 2, "02.2000", "Февраль 2000 г.", 29},   // 400th year, leap
                      PeriodCase{13, 1, 1, "01.0001", "Январь 0001 г.", 31},          // first valid code
                      PeriodCase{120000, 9999, 12, "12.9999", "Декабрь 9999 г.", 31}));  // last valid code

// September gives the longest long name, exactly 16 characters; the short name has the seven
// characters of MM.YYYY.
TEST(PeriodCodesNames, SeptemberFillsTheLongName) {
  EXPECT_EQ(longName(codeOf(2027, 9)).size(), 16);
  EXPECT_EQ(shortName(codeOf(2027, 9)).size(), 7);
}

TEST(PeriodCodesNext, DecemberIsFollowedByJanuary) {
  EXPECT_EQ(nextCode(24324), 24325);
  EXPECT_EQ(yearOf(nextCode(24324)), 2027);
  EXPECT_EQ(monthOf(nextCode(24324)), 1);
  EXPECT_EQ(nextCode(24336), codeOf(2028, 1));
}

TEST(PeriodCodesNext, ConsecutivePeriodsCoverTheCalendarWithoutGaps) {
  // Across leap and century years: each period starts the day after the last one ended.
  for (int code = codeOf(1999, 1); code < codeOf(2101, 12); code = nextCode(code)) {
    const int next = nextCode(code);
    ASSERT_EQ(firstDate(next), lastDate(code).addDays(1)) << shortName(code).toStdString();
    // The month must wrap from 12 to 1: 12 % 12 + 1 = 1, while 5 % 12 + 1 = 6.
    ASSERT_EQ(monthOf(next), monthOf(code) % 12 + 1) << code;
  }
}

TEST(PeriodCodesInvalid, YearZeroAndBeyondHaveNoDates) {
  // Code 12 is December of year 0, which has no calendar date: an empty periods
  // table gives last period 0, whose next month is 1 (January of year 0).
  EXPECT_EQ(yearOf(12), 0);
  EXPECT_EQ(monthOf(12), 12);
  // The expected values need the division to round down, not toward zero: 0 = -1 * 12 + 12.
  EXPECT_EQ(yearOf(0), -1);
  EXPECT_EQ(monthOf(0), 12);
  // 12 and 1 lie in year 0, 0 and -5 before it, and 120001 is 10000 * 12 + 1; none has a date or a
  // name, yet each month stays within 1 to 12.
  for (int code : {12, 1, 0, -5, 120001}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(isValidCode(code));
    EXPECT_FALSE(firstDate(code).isValid());
    EXPECT_FALSE(lastDate(code).isValid());
    EXPECT_TRUE(shortName(code).isEmpty());
    EXPECT_TRUE(longName(code).isEmpty());
    EXPECT_GE(monthOf(code), 1);
    EXPECT_LE(monthOf(code), 12);
  }
  // An invalid QDate maps to code 0, itself no valid code.
  EXPECT_EQ(codeOf(QDate()), 0);
}

}  // namespace
