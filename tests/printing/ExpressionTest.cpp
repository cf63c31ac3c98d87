// Display formats and the expressions of the forms: exact arithmetic, column texts, variables,
// the clock and the page, conditions, and what does not parse.
#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

#include "printing/DisplayFormat.h"
#include "printing/Expression.h"

using namespace tvx;
using namespace tvx::printing;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Restores the default locale after a test that sets it.
struct LocaleGuard {
  explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
  ~LocaleGuard() { QLocale::setDefault(saved); }
  QLocale saved = QLocale();
};

const QDateTime kMoment(QDate(2027, 3, 5), QTime(9, 7, 3));

// ------------------------------------------------------------------ display formats

struct FormatCase {
  const char* pattern;
  const char* value;  // a decimal, or empty for kMoment
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.pattern << " of " << (*c.value ? c.value : "the moment"); }

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, ShowNumbersWithTheLocaleSeparatorAndMomentsInRussian) {
  const LocaleGuard ru(QLocale(QLocale::Russian, QLocale::Russia));
  const FormatCase& c = GetParam();
  const DisplayFormat f(QString::fromUtf8(c.pattern));
  if (*c.value) {
    ASSERT_TRUE(f.isNumber());
    // the expected groups stand apart by the locale's group separator
    EXPECT_EQ(f.number(*Decimal::parse(QString::fromUtf8(c.value))),
              QString::fromUtf8(c.expected).replace(' ', QLocale().groupSeparator()));
  } else {
    ASSERT_TRUE(f.isDateTime());
    EXPECT_EQ(f.dateTime(kMoment), QString::fromUtf8(c.expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Formats,
    ::testing::Values(FormatCase{"0.00", "1234.5", "1234,50"}, FormatCase{"0.00", "0", "0,00"},
                      FormatCase{"0.00", "2.345", "2,35"},     // half up
                      FormatCase{"0.00", "-2.345", "-2,35"},   // half away from zero
                      FormatCase{"0.00", "-0.001", "0,00"},    // no "-0,00"
                      FormatCase{"0", "7.5", "8"}, FormatCase{"#,##0.00", "-1234567.891", "-1 234 567,89"},
                      // optional decimals: a count without them, a fraction with its own
                      FormatCase{"0.##", "2.000", "2"}, FormatCase{"0.##", "2.50", "2,5"}, FormatCase{"0.##", "-0.25", "-0,25"},
                      FormatCase{"dd.mm.yyyy hh:nn:ss", "", "05.03.2027 09:07:03"},
                      FormatCase{"dd.mm.yyyy г. hh:nn:ss", "", "05.03.2027 г. 09:07:03"},
                      FormatCase{"mmmm yyyy г.", "", "Март 2027 г."}, FormatCase{"d.m.yy h:n:s", "", "5.3.27 9:7:3"},
                      FormatCase{"\"mm\" mmm", "", "mm Мар"}));

TEST(MonthNames, AreNominativeAndCapitalised) {
  EXPECT_EQ(monthName(1), "Январь");
  EXPECT_EQ(monthName(5), "Май");
  EXPECT_EQ(monthName(12), "Декабрь");
  EXPECT_EQ(monthName(13), "");
  EXPECT_EQ(DisplayFormat("mmmm yyyy г.").dateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59))), "Декабрь 2026 г.");
}

// ------------------------------------------------------------------ expressions

// One row of the data set "t" (texts as a data set shows them; numbers where they are numbers),
// the variables, page 3 and a fixed clock.
class Context : public EvalContext {
 public:
  QHash<QString, QString> texts{{"A", "0.1"},      {"B", "0.2"},       {"QTY", "3"},  {"PRICE", "99.99"},
                                {"BIG", "33333333333333.33"}, {"NAME", "Новый"}, {"NULLCOL", ""}, {"ZERO", "0"},
                                {"COUNT", "2.0"}};
  QHash<QString, QString> vars{{"OnPaySum", "1400"}, {"Period", "Март 2027 г."}};

  QString columnText(const QString& set, const QString& column) override {
    EXPECT_EQ(set, "t");
    return texts.value(column);
  }
  std::optional<Decimal> columnNumber(const QString& set, const QString& column) override {
    const QString t = columnText(set, column);
    return t.isEmpty() ? std::nullopt : Decimal::parse(t);
  }
  QString variable(const QString& name) override { return vars.value(name); }
  Value aggregate(const Node&) override { return Value::ofNumber(Decimal::fromUnits(4200, 2)); }
  int page() override { return 3; }
  QDateTime now() override { return kMoment; }
};

struct ExprCase {
  const char* text;
  const char* format;
  const char* expected;
};

void PrintTo(const ExprCase& c, std::ostream* os) { *os << c.text << " [" << c.format << "]"; }

class Expressions : public ::testing::TestWithParam<ExprCase> {};

TEST_P(Expressions, GiveTheTextAFieldShows) {
  const LocaleGuard ru(QLocale(QLocale::Russian, QLocale::Russia));
  const ExprCase& c = GetParam();
  References refs;
  const FieldText text(QString::fromUtf8(c.text), refs);
  Context ctx;
  EXPECT_EQ(text.evaluate(ctx, DisplayFormat(QString::fromUtf8(c.format))), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Expressions,
    ::testing::Values(
        // exact decimals: no binary rounding on the way
        ExprCase{"[t.\"A\" + t.\"B\"]", "", "0,3"}, ExprCase{"[t.\"A\" + t.\"B\" = 0.3]", "", "1"},
        ExprCase{"[t.\"QTY\" * t.\"PRICE\"]", "0.00", "299,97"},
        ExprCase{"[t.\"QTY\" × t.\"BIG\"]", "0.00", "99999999999999,99"},
        ExprCase{"[(t.\"A\" + 1) * 2 - 3 / 4]", "0.00", "1,45"}, ExprCase{"[2 + 3 * 4]", "", "14"},
        ExprCase{"[-t.\"A\" * 3]", "0.00", "-0,30"}, ExprCase{"[10 / 4]", "", "2,5000"},
        // a null or a division by zero shows nothing
        ExprCase{"[t.\"NULLCOL\" + 1]", "0.00", ""}, ExprCase{"[1 / t.\"ZERO\"]", "0.00", ""},
        // a column shows its data set's text as it is, mixed with literal text; under a number
        // format it shows its exact value so: counts without decimals, a fraction kept
        ExprCase{"[t.\"PRICE\"] р.", "", "99.99 р."}, ExprCase{"[t.\"PRICE\"] р.", "0.00", "99,99 р."},
        ExprCase{"[t.\"COUNT\"]", "0.##", "2"}, ExprCase{"[t.\"A\"]", "0.##", "0,1"}, ExprCase{"[t.NAME]", "0.##", "Новый"},
        ExprCase{" [t.NAME]", "", " Новый"},
        ExprCase{"([t.\"QTY\"]) [t.\"NAME\"]", "", "(3) Новый"},
        ExprCase{"[t.\"NAME\" + ', ' + t.\"NAME\"]", "", "Новый, Новый"},
        // variables: a number format applies when the value reads as a number
        ExprCase{"[OnPaySum]", "0.00", "1400,00"}, ExprCase{"[Period]", "0.00", "Март 2027 г."},
        ExprCase{"[Unknown]", "", ""}, ExprCase{"[Sum(t.\"PRICE\")]", "0.00", "42,00"},
        // the clock and the page
        ExprCase{"Стр. [PAGE#]", "", "Стр. 3"}, ExprCase{"[DATE]", "", "05.03.2027"}, ExprCase{"[TIME]", "", "09:07:03"},
        ExprCase{"[DATE + TIME]", "", "05.03.2027 09:07:03"},
        ExprCase{"[DATE + TIME]", "dd.mm.yyyy г. hh:nn:ss", "05.03.2027 г. 09:07:03"},
        ExprCase{"[DATE]", "mmmm yyyy г.", "Март 2027 г."}, ExprCase{"[date] г.", "", "05.03.2027 г."},
        // conditions: a text literal compares display texts, numbers compare exactly
        ExprCase{"[t.\"QTY\" <= 0]", "", "0"}, ExprCase{"[t.\"ZERO\" <= 0]", "", "1"},
        ExprCase{"[t.\"NULLCOL\" <= 0]", "", "0"}, ExprCase{"[t.\"NAME\" = 'Новый']", "", "1"},
        ExprCase{"[t.\"NAME\" <> \"Новый\"]", "", "0"},
        ExprCase{"[t.\"NAME\" = 'Старый' or t.\"QTY\" > 2 and not t.\"A\" >= 1]", "", "1"},
        ExprCase{"[PAGE# > 1]", "", "1"}));

TEST(FieldTexts, RejectWhatDoesNotParse) {
  for (const char* bad : {"[", "Стр. [PAGE#", "[]", "[1 +]", "[1 2]", "[(1 + 2]", "[t.]", "['abc]", "[foo(1)]",
                          "[Sum(Sum(t.\"A\"))]", "[1 $ 2]"}) {
    References refs;
    EXPECT_THROW(FieldText(QString::fromUtf8(bad), refs), TemplateError) << bad;
  }
}

TEST(FieldTexts, ListTheColumnsAggregatesAndPageTheyUse) {
  References refs;
  const FieldText text(QStringLiteral("[Sum(a.\"X\" * b.Y)] / [a.\"Z\"] [PAGE#] ']' [Count(1)]"), refs);
  EXPECT_EQ(refs.columns, (QVector<QPair<QString, QString>>{{"a", "X"}, {"b", "Y"}, {"a", "Z"}}));
  ASSERT_EQ(refs.aggregates.size(), 2);
  EXPECT_EQ(refs.aggregates[0]->aggregateSet, "a");  // the first data set the argument reads
  EXPECT_EQ(refs.aggregates[1]->aggregateSet, "");
  EXPECT_TRUE(refs.page);
}

}  // namespace
