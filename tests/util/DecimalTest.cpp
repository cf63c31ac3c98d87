/*
 * Checks the fixed-point Decimal type, which stores a signed 64-bit count of units at a scale of 0
 * to 9 decimals. A parameterised table runs every rounding mode through rescaling, text rounding
 * and division, so those three paths must agree. Further tables cover what parsing accepts and
 * refuses. Plain tests then cover conversion from doubles, arithmetic and its overflow, comparison
 * across scales, and the file and display text forms. The PrintTo overloads make gtest failures
 * show texts and decimals as readable values.
 */
#include "util/Decimal.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>
#include <string>

// Readable failures: texts and decimals print as text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tvx {
// Declared in tvx so gtest finds it by argument lookup; the scale is printed too because 1.5 and
// 1.50 compare equal yet differ in scale.
void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString().toStdString() << " (scale " << d.scale() << ")"; }
}  // namespace tvx

using tvx::Decimal;
using tvx::DecimalError;
using tvx::Rounding;

namespace {

// The largest unit count; the range is symmetric, so -kMax is the lowest value and the int64
// minimum is refused.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Throws instead of returning an empty optional, so a mistyped literal stops the test with its
// text.
Decimal dec(const char* text) {
  const auto d = Decimal::parse(QString::fromUtf8(text));
  if (!d) throw std::invalid_argument(std::string("bad decimal in test: ") + text);
  return *d;
}

// The file form, which always uses a point, so expected texts need no locale.
QString str(const Decimal& d) { return d.toString(); }

// ---------------------------------------------------------------------------
// Rounding: each row gives a value and what each mode makes of it at `scale`.
// Every row runs through the three rounding paths: rescaling of stored units,
// rounding of decimal text (fromDouble, any mode; parse, half up) and division.

struct RoundCase {
  // Also passed to std::stod, so it must be a plain decimal number that a double prints back
  // exactly as written.
  const char* value;
  int scale;
  // The rows show HalfUp sending ties away from zero (-2.5 gives -3), Truncate rounding toward
  // zero and Floor toward minus infinity.
  const char* halfUp;
  const char* halfEven;
  const char* truncate;
  const char* floor;
};

// Names each instantiated case by its value and target scale.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value << " -> scale " << c.scale; }

class DecimalRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(DecimalRounding, EachModeAtItsEdges) {
  const RoundCase& c = GetParam();
  const Decimal v = dec(c.value);
  // Pairs each mode with its column, so one loop checks all four modes against one row.
  const struct {
    Rounding mode;
    const char* expected;
  } modes[] = {{Rounding::HalfUp, c.halfUp},
               {Rounding::HalfEven, c.halfEven},
               {Rounding::Truncate, c.truncate},
               {Rounding::Floor, c.floor}};
  for (const auto& m : modes) {
    // The enum is printed as an int, so a failure names the mode in play.
    SCOPED_TRACE(static_cast<int>(m.mode));
    const Decimal rescaled = v.rescaled(c.scale, m.mode);
    EXPECT_EQ(str(rescaled), QString::fromLatin1(m.expected));
    // The result takes the target scale exactly, keeping trailing zeros: 1.23 at scale 4 prints
    // 1.2300.
    EXPECT_EQ(rescaled.scale(), c.scale);

    // The shortest text of these doubles is the value as written.
    EXPECT_EQ(str(Decimal::fromDouble(std::stod(c.value), c.scale, m.mode)), QString::fromLatin1(m.expected));

    // v / 1 takes the quotient path with the same remainder.
    EXPECT_EQ(str(v.div(Decimal::fromInt(1, 0), c.scale, m.mode)), QString::fromLatin1(m.expected));
  }
  // Parsing to a scale always rounds half up, so only that column applies: "-0.125" at scale 2
  // gives -0.13.
  EXPECT_EQ(str(*Decimal::parse(QString::fromLatin1(c.value), c.scale)), QString::fromLatin1(c.halfUp));
}

// Ties, near-ties on either side, signs, a carry into the whole part and values that round to
// zero; "-0.0001" becomes 0.00 in every mode but Floor, which gives -0.01.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalRounding,
    ::testing::Values(
        //          value      scale  half up    half even  truncate   floor
        RoundCase{"2.5", 0, "3", "2", "2", "2"},
        RoundCase{"3.5", 0, "4", "4", "3", "3"},
        RoundCase{"-2.5", 0, "-3", "-2", "-2", "-3"},
        RoundCase{"-3.5", 0, "-4", "-4", "-3", "-4"},
        RoundCase{"0.5", 0, "1", "0", "0", "0"},
        RoundCase{"-0.5", 0, "-1", "0", "0", "-1"},
        RoundCase{"2.49", 0, "2", "2", "2", "2"},
        RoundCase{"2.51", 0, "3", "3", "2", "2"},
        RoundCase{"-2.49", 0, "-2", "-2", "-2", "-3"},
        RoundCase{"-2.51", 0, "-3", "-3", "-2", "-3"},
        RoundCase{"-2.00", 0, "-2", "-2", "-2", "-2"},  // exact: nothing to round
        RoundCase{"1.005", 2, "1.01", "1.00", "1.00", "1.00"},
        RoundCase{"1.015", 2, "1.02", "1.02", "1.01", "1.01"},
        RoundCase{"-0.125", 2, "-0.13", "-0.12", "-0.12", "-0.13"},
        RoundCase{"1.0049999", 2, "1.00", "1.00", "1.00", "1.00"},
        RoundCase{"1.0050001", 2, "1.01", "1.01", "1.00", "1.00"},
        RoundCase{"-1.0050001", 2, "-1.01", "-1.01", "-1.00", "-1.01"},
        RoundCase{"9.995", 2, "10.00", "10.00", "9.99", "9.99"},  // carry into the whole part
        RoundCase{"-9.995", 2, "-10.00", "-10.00", "-9.99", "-10.00"},
        RoundCase{"0.0001", 2, "0.00", "0.00", "0.00", "0.00"},
        RoundCase{"-0.0001", 2, "0.00", "0.00", "0.00", "-0.01"},
        RoundCase{"1.23", 4, "1.2300", "1.2300", "1.2300", "1.2300"}));  // more decimals: exact

// ---------------------------------------------------------------------------
// Parsing.

struct ParseCase {
  const char* text;
  int scale;
  // A scale of -1 keeps as many decimals as the text has, as "-12.5" shows.
  const char* expected;  // nullptr: refused
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << "\" scale " << c.scale; }

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsOrRefuses) {
  const ParseCase& c = GetParam();
  const auto d = Decimal::parse(QString::fromUtf8(c.text), c.scale);
  if (!c.expected) {
    // gtest streams the message only when the check fails, which is when d holds a value, so the
    // dereference shows what was wrongly accepted.
    EXPECT_FALSE(d.has_value()) << str(*d).toStdString();
    return;
  }
  // ASSERT stops the test here, so the next line never dereferences an empty result.
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(str(*d), QString::fromLatin1(c.expected));
}

// Surrounding whitespace, a comma or point separator, a plus sign, a missing whole or fraction
// part and leading zeros are all accepted; "92233720368547758.07" at scale 2 is exactly kMax
// units.
INSTANTIATE_TEST_SUITE_P(
    Valid, DecimalParse,
    ::testing::Values(ParseCase{"-12.5", -1, "-12.5"},        // scale as written
                      ParseCase{"12,50", -1, "12.50"},        // comma separator
                      ParseCase{" 3 ", -1, "3"},
                      ParseCase{"\t12.5\n", 2, "12.50"},
                      ParseCase{"+7.25", -1, "7.25"},
                      ParseCase{".5", 2, "0.50"},
                      ParseCase{"5.", -1, "5"},
                      ParseCase{"007.10", -1, "7.10"},
                      ParseCase{"-0.00", -1, "0.00"},          // no negative zero
                      ParseCase{"1,005", 2, "1.01"},           // rounded half up
                      ParseCase{"-1.005", 2, "-1.01"},
                      ParseCase{"1.23456789012345", 4, "1.2346"},
                      ParseCase{"0.123456789", -1, "0.123456789"},
                      ParseCase{"92233720368547758.07", -1, "92233720368547758.07"},
                      ParseCase{"-92233720368547758.07", 2, "-92233720368547758.07"}));

// Group spaces, exponents, hex and doubled signs are refused; "92233720368547758.08" at scale 2 is
// kMax + 1 units, and "9223372036854775807.5" fits only until half up rounds it to kMax + 1.
INSTANTIATE_TEST_SUITE_P(
    Invalid, DecimalParse,
    ::testing::Values(ParseCase{"", -1, nullptr}, ParseCase{"   ", 2, nullptr}, ParseCase{"-", 2, nullptr},
                      ParseCase{".", 2, nullptr}, ParseCase{",", -1, nullptr}, ParseCase{"1.2.3", -1, nullptr},
                      ParseCase{"1,2.5", -1, nullptr}, ParseCase{"1 000", 2, nullptr}, ParseCase{"12a", 2, nullptr},
                      ParseCase{"1e5", 2, nullptr}, ParseCase{"--1", 2, nullptr}, ParseCase{"+-1", 2, nullptr},
                      ParseCase{"0x10", 2, nullptr}, ParseCase{"1.-5", -1, nullptr},
                      ParseCase{"١٢", -1, nullptr},                          // non-Latin digits
                      ParseCase{"0.1234567890", -1, nullptr},                // ten decimals as written
                      ParseCase{"92233720368547758.08", 2, nullptr},         // one unit too many
                      ParseCase{"9223372036854775807.5", 0, nullptr},        // rounds up past the range
                      ParseCase{"-9223372036854775808", 0, nullptr},         // the range is symmetric
                      ParseCase{"123456789012345678901234567890", -1, nullptr}));

// A bad scale is the caller's error and throws, while bad text only gives an empty optional.
TEST(DecimalParseScale, ScaleOutOfRangeIsAnError) {
  EXPECT_THROW(Decimal::parse(u"1", 10), DecimalError);
  EXPECT_THROW(Decimal::parse(u"1", -2), DecimalError);
}

// ---------------------------------------------------------------------------
// From doubles: the decimal that the double prints as, not its binary value.

TEST(DecimalFromDouble, RoundsTheShortestText) {
  // The shortest text of the double is rounded, not its binary value, so 1.005 reaches 1.01 though
  // the binary value lies below the half.
  EXPECT_EQ(str(Decimal::fromDouble(1.005, 2)), u"1.01");  // binary 1.00499999999999989...
  EXPECT_EQ(str(Decimal::fromDouble(2.675, 2)), u"2.68");  // binary 2.67499999999999982...
  EXPECT_EQ(str(Decimal::fromDouble(-2.675, 2)), u"-2.68");
  EXPECT_EQ(str(Decimal::fromDouble(0.1 + 0.2, 2)), u"0.30");  // 0.30000000000000004
  EXPECT_EQ(str(Decimal::fromDouble(0.1 + 0.2, 9)), u"0.300000000");
  // The shortest text 0.30000000000000004 cut at nine decimals is still 0.300000000, so Floor
  // loses nothing.
  EXPECT_EQ(str(Decimal::fromDouble(0.1 + 0.2, 9, Rounding::Floor)), u"0.300000000");
  // 1.05 at four decimals is stored as 10500 units.
  EXPECT_EQ(Decimal::fromDouble(1.05, 4).units(), 10500);  // a markup setting at four decimals
}

TEST(DecimalFromDouble, ExponentTexts) {
  // These doubles print in exponent form.
  EXPECT_EQ(str(Decimal::fromDouble(1.5e10, 2)), u"15000000000.00");
  EXPECT_EQ(str(Decimal::fromDouble(1e-7, 2)), u"0.00");
  // Floor takes a tiny negative down to the next cent rather than to zero.
  EXPECT_EQ(str(Decimal::fromDouble(-1e-7, 2, Rounding::Floor)), u"-0.01");
  EXPECT_EQ(str(Decimal::fromDouble(1.25e-7, 9)), u"0.000000125");
  EXPECT_EQ(str(Decimal::fromDouble(0.0, 2)), u"0.00");
  // Negative zero prints without a sign.
  EXPECT_EQ(str(Decimal::fromDouble(-0.0, 2)), u"0.00");
}

TEST(DecimalFromDouble, RefusesWhatDoesNotFit) {
  EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2), DecimalError);
  EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity(), 2), DecimalError);
  EXPECT_THROW(Decimal::fromDouble(1e300, 2), DecimalError);
  // 1e17 at two decimals would need 10^19 units, above kMax (about 9.22 * 10^18).
  EXPECT_THROW(Decimal::fromDouble(1e17, 2), DecimalError);  // 10^19 units
  EXPECT_THROW(Decimal::fromDouble(1.0, 10), DecimalError);
}

// ---------------------------------------------------------------------------
// Arithmetic.

TEST(DecimalArithmetic, SumsAndDifferencesAreExact) {
  EXPECT_EQ(str(dec("0.1") + dec("0.2")), u"0.3");
  // A sum takes the larger scale of its operands: 1.5 + 0.25 is 1.75 at scale 2.
  EXPECT_EQ(str(dec("1.5") + dec("0.25")), u"1.75");  // larger scale wins
  EXPECT_EQ(str(dec("10.00") - dec("10.005")), u"-0.005");
  // A default Decimal is zero at scale 2 (it prints 0.00), so the running total stays at scale 2
  // and prints 14.50.
  Decimal total;
  for (const char* s : {"19.99", "0.01", "-5.50"}) total += dec(s);
  EXPECT_EQ(str(total), u"14.50");
  total -= dec("14.5");
  EXPECT_TRUE(total.isZero());
  EXPECT_EQ(str(-dec("0.50")), u"-0.50");
  EXPECT_EQ(str(dec("-0.50").abs()), u"0.50");
}

TEST(DecimalArithmetic, ProductsAndQuotients) {
  // An exact product's scale is the sum of the operand scales: 2 + 1 = 3.
  EXPECT_EQ(str(dec("2.50") * dec("1.1")), u"2.750");  // exact, scales add
  EXPECT_EQ(str(dec("-2.50") * dec("1.1")), u"-2.750");
  EXPECT_EQ(str(dec("-2.50") * dec("-1.1")), u"2.750");
  // A price times a four-decimal coefficient, rounded to money.
  EXPECT_EQ(str(dec("1234.57").mul(dec("0.8700"), 2)), u"1074.08");  // 1074.0759
  EXPECT_EQ(str(dec("100.00").mul(dec("1.0500"), 2)), u"105.00");
  // Halves that binary floating point gets wrong: 61.5 and 124.5 to even.
  EXPECT_EQ(str(dec("2.05").mul(Decimal::fromInt(30, 0), 0, Rounding::HalfEven)), u"62");
  EXPECT_EQ(str(dec("4.15").mul(Decimal::fromInt(30, 0), 0, Rounding::HalfEven)), u"124");
  EXPECT_EQ(str(dec("-1.005").mul(dec("1"), 2, Rounding::HalfUp)), u"-1.01");

  EXPECT_EQ(str(dec("10").div(dec("3"), 2)), u"3.33");
  EXPECT_EQ(str(dec("2").div(dec("3"), 2)), u"0.67");
  EXPECT_EQ(str(dec("2").div(dec("3"), 2, Rounding::Truncate)), u"0.66");
  EXPECT_EQ(str(dec("-2").div(dec("3"), 2, Rounding::Floor)), u"-0.67");
  // 1.00 / -0.08 is exactly -12.5, so no mode changes it; it only gains its second decimal.
  EXPECT_EQ(str(dec("1.00").div(dec("-0.08"), 2, Rounding::HalfEven)), u"-12.50");
  // 0.000125 to four decimals keeps 0.0001, because the dropped 25 is below half a unit.
  EXPECT_EQ(str(dec("0.125").div(dec("1000"), 4, Rounding::HalfUp)), u"0.0001");
}


TEST(DecimalArithmetic, OverflowThrowsInsteadOfWrapping) {
  const Decimal max = Decimal::fromUnits(kMax, 2);  // 92233720368547758.07
  const Decimal cent = dec("0.01");
  // Coming back up to max itself must not throw; only values beyond it do.
  EXPECT_EQ(max - cent + cent, max);  // the boundary itself is fine
  EXPECT_EQ(str(-max - dec("0")), u"-92233720368547758.07");

  EXPECT_THROW(max + cent, DecimalError);
  EXPECT_THROW(-max - cent, DecimalError);
  EXPECT_THROW({ Decimal d = max; d += cent; }, DecimalError);
  EXPECT_THROW({ Decimal d = -max; d -= cent; }, DecimalError);
  // Bringing the other operand to the larger scale overflows first.
  EXPECT_THROW(Decimal::fromUnits(kMax, 0) + dec("0.5"), DecimalError);
  // Each extra decimal multiplies the units by ten, so max has no room for a third.
  EXPECT_THROW(max.rescaled(3), DecimalError);
  EXPECT_THROW(max * Decimal::fromInt(2, 0), DecimalError);
  EXPECT_THROW(max.mul(max, 2), DecimalError);  // the 128-bit product itself is fine, the result is not
  EXPECT_THROW(max.div(cent, 2), DecimalError);
  // 2^119 * 10^9 is 5^9 * 2^128: a 128-bit intermediate would wrap to exactly 0.
  EXPECT_THROW(Decimal::fromUnits(int64_t{1} << 60, 0).mul(Decimal::fromUnits(int64_t{1} << 59, 0), 9), DecimalError);
  // kMax / 10 + 1 at scale 1 needs more than kMax units.
  EXPECT_THROW(Decimal::fromInt(kMax / 10 + 1, 1), DecimalError);
  EXPECT_THROW(Decimal::fromInt(std::numeric_limits<int64_t>::min(), 0), DecimalError);
  EXPECT_THROW(Decimal::fromUnits(std::numeric_limits<int64_t>::min(), 2), DecimalError);
  // Rounding up can be what overflows: 3689348814741910323 * 2.5 = 9223372036854775807.5.
  const Decimal big = Decimal::fromUnits(3689348814741910323, 0);
  const Decimal twoAndHalf = Decimal::fromUnits(25, 1);
  // Truncation drops the .5 and lands exactly on kMax.
  EXPECT_EQ(big.mul(twoAndHalf, 0, Rounding::Truncate).units(), kMax);
  // Half up turns the .5 into kMax + 1.
  EXPECT_THROW(big.mul(twoAndHalf, 0, Rounding::HalfUp), DecimalError);
}

TEST(DecimalArithmetic, BadScalesAndDivisionByZeroThrow) {
  EXPECT_THROW(Decimal::fromUnits(1, 10), DecimalError);
  EXPECT_THROW(Decimal::fromUnits(1, -1), DecimalError);
  EXPECT_THROW(dec("1").rescaled(10), DecimalError);
  // Five decimals times five would need scale 10, one past the limit, so the exact product throws.
  EXPECT_THROW(dec("1.00001") * dec("1.00001"), DecimalError);  // exact product would need 10 decimals
  // Given a target scale, 1.0000200001 rounds to 1.000020000 instead.
  EXPECT_EQ(str(dec("1.00001").mul(dec("1.00001"), 9)), u"1.000020000");
  EXPECT_THROW(dec("1.00").div(dec("0.00"), 2), DecimalError);
  // A zero divisor throws whatever its scale, including the default value.
  EXPECT_THROW(dec("0").div(Decimal(), 2), DecimalError);
}

// ---------------------------------------------------------------------------
// Comparison is by value, whatever the scales.

TEST(DecimalCompare, ByValueAcrossScales) {
  // 15 units at scale 1 and 150 at scale 2 are both 1.5.
  EXPECT_EQ(Decimal::fromUnits(15, 1), Decimal::fromUnits(150, 2));
  EXPECT_EQ(Decimal(), Decimal::fromUnits(0, 0));
  // Equal units at different scales are different values: 1.5 against 0.15.
  EXPECT_NE(Decimal::fromUnits(15, 1), Decimal::fromUnits(15, 2));
  EXPECT_LT(dec("1.5"), dec("1.51"));
  EXPECT_GT(dec("-1.5"), dec("-1.51"));
  EXPECT_LT(dec("-0.01"), dec("0"));
  EXPECT_GE(dec("2.500000000"), dec("2.5"));
  EXPECT_LE(dec("2.5"), dec("2.500000000"));
  // Would overflow 64 bits if brought to a common scale there.
  EXPECT_GT(Decimal::fromUnits(kMax, 0), Decimal::fromUnits(kMax, 9));
  EXPECT_LT(Decimal::fromUnits(-kMax, 0), Decimal::fromUnits(-kMax, 9));

  // Rows compared with a defaulted == see 1.5 and 1.50 as the same amount.
  struct Row {
    int id;
    Decimal sum;
    bool operator==(const Row&) const = default;
  };
  EXPECT_EQ((Row{1, dec("1.5")}), (Row{1, dec("1.50")}));
  EXPECT_NE((Row{1, dec("1.5")}), (Row{1, dec("1.51")}));
}

// ---------------------------------------------------------------------------
// Text forms.

TEST(DecimalText, FileFormAlwaysUsesAPoint) {
  EXPECT_EQ(str(Decimal::fromUnits(-50, 2)), u"-0.50");
  // A negative value below one keeps its sign and the leading zero.
  EXPECT_EQ(str(Decimal::fromUnits(-5, 2)), u"-0.05");
  EXPECT_EQ(str(Decimal::fromUnits(123456789, 2)), u"1234567.89");
  EXPECT_EQ(str(Decimal::fromUnits(-7, 0)), u"-7");
  EXPECT_EQ(str(Decimal::fromUnits(1, 9)), u"0.000000001");
  EXPECT_EQ(str(Decimal()), u"0.00");
  // fromInt without a scale gives two decimals, as the printed 5.00 shows.
  EXPECT_EQ(str(Decimal::fromInt(5)), u"5.00");
  EXPECT_EQ(str(Decimal::fromUnits(-kMax, 0)), u"-9223372036854775807");
  EXPECT_DOUBLE_EQ(dec("-12.34").toDouble(), -12.34);
  EXPECT_DOUBLE_EQ(Decimal::fromUnits(10500, 4).toDouble(), 1.05);
}

TEST(DecimalText, DisplayFormFollowsTheLocale) {
  const QLocale ru(QLocale::Russian, QLocale::Russia);
  const QLocale c = QLocale::c();
  EXPECT_EQ(dec("0.5").toString(2, ru), u"0,50");
  EXPECT_EQ(dec("0.5").toString(2, c), u"0.50");
  EXPECT_EQ(dec("-1234567.891").toString(2, ru), u"-1234567,89");  // no group separators
  EXPECT_EQ(dec("-1234567.891").toString(2, c), u"-1234567.89");
  // Display rounding defaults to half up, so 1.005 gives 1,01 while HalfEven gives 1,00.
  EXPECT_EQ(dec("1.005").toString(2, ru), u"1,01");
  EXPECT_EQ(dec("1.005").toString(2, ru, Rounding::HalfEven), u"1,00");
  EXPECT_EQ(dec("7").toString(0, ru), u"7");
  // A negative value that rounds to zero is shown without a sign.
  EXPECT_EQ(dec("-0.004").toString(2, c), u"0.00");  // rounds to zero: no sign
}

}  // namespace
