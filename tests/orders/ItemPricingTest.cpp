// Corrected prices, line sums and totals of order lines: exact decimals, halves rounded up.
#include <gtest/gtest.h>

#include "orders/ItemPricing.h"

using namespace tvx;

namespace {

Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

struct PriceCase {
  const char* price;
  const char* k;
  const char* corrected;
};

class CorrectedPrice : public ::testing::TestWithParam<PriceCase> {};

}  // namespace

TEST_P(CorrectedPrice, RoundsHalfUpToWholeUnitsAboveOne) {
  const PriceCase& c = GetParam();
  const Decimal out = correctedPrice(dec(c.price), dec(c.k));
  EXPECT_EQ(out.toString(), QString::fromLatin1(c.corrected)) << c.price << " x " << c.k;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CorrectedPrice,
    ::testing::Values(
        // exact halves, which binary floating point puts just below .5
        PriceCase{"50.00", "1.15", "58.00"}, PriceCase{"90.00", "1.15", "104.00"},
        PriceCase{"22.50", "1.4", "32.00"},
        // ordinary rounding both ways
        PriceCase{"99.99", "1.15", "115.00"}, PriceCase{"12.34", "1.5", "19.00"},
        PriceCase{"10.00", "1.04", "10.00"},  // 10.40 goes down
        PriceCase{"0.01", "1.5", "0.00"},
        // just above and at 1, and below 1: the price as it is, decimals kept
        PriceCase{"12.34", "1.0001", "12.00"}, PriceCase{"12.34", "1", "12.34"},
        PriceCase{"12.34", "0.9", "12.34"}, PriceCase{"12.34", "0", "12.34"},
        // a coefficient with four decimals, as the retail markup is kept
        PriceCase{"33.33", "1.2345", "41.00"}));  // 41.145585

TEST(ItemPricing, CoefficientBelowOneCountsAsOne) {
  EXPECT_EQ(effectiveCoefficient(dec("0.9")), dec("1"));
  EXPECT_EQ(effectiveCoefficient(dec("-2")), dec("1"));
  EXPECT_EQ(effectiveCoefficient(dec("1.15")), dec("1.15"));
}

TEST(ItemPricing, LineAndScoreSumsUseTheRoundedUnitPrice) {
  // 3 × 58, not round(3 × 57.50) = 173.
  EXPECT_EQ(lineSum(dec("50.00"), dec("1.15"), 3), dec("174"));
  EXPECT_EQ(lineSum(dec("12.34"), dec("1"), 3), dec("37.02"));
  EXPECT_EQ(lineSum(dec("12.34"), dec("1.5"), -2), dec("-38"));
  EXPECT_EQ(lineSum(dec("12.34"), dec("1.5"), 0), dec("0"));
  EXPECT_EQ(scoreSum(dec("2.35"), 7), dec("16.45"));
  EXPECT_EQ(scoreSum(dec("2.35"), 0), dec("0"));
}

TEST(ItemPricing, TotalsAddTheLinesExactly) {
  const QVector<ItemLine> lines{{1001, 2, dec("1.15"), dec("99.99")},
                                {1002, 3, dec("0.10"), dec("12.34")},
                                {1003, 1, dec("2.50"), dec("50.00")},
                                {1004, 0, dec("9.99"), dec("77.77")}};
  // k 1.15: 2 × 115 + 3 × 14 (14.191) + 1 × 58 (57.50) + 0.
  ItemTotals t = itemTotals(lines, dec("1.15"));
  EXPECT_EQ(t.sum, dec("330"));
  EXPECT_EQ(t.scores, dec("5.10"));
  EXPECT_EQ(t.count, 4);
  // k 0.9 counts as 1: the stored prices.
  t = itemTotals(lines, dec("0.9"));
  EXPECT_EQ(t.sum, dec("287.00"));  // 199.98 + 37.02 + 50.00
  EXPECT_EQ(t.sum.toString(), "287.00");

  // Ten lines of 0.10 make exactly 1.00, which a sum of doubles does not.
  const QVector<ItemLine> tenths(10, ItemLine{1, 1, dec("0.10"), dec("0.10")});
  t = itemTotals(tenths, dec("1"));
  EXPECT_EQ(t.sum.toString(), "1.00");
  EXPECT_EQ(t.scores.toString(), "1.00");

  EXPECT_EQ(itemTotals({}, dec("1.15")), (ItemTotals{dec("0"), dec("0"), 0}));
}
