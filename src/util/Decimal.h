// Exact decimal numbers for money, scores and the fixed-point settings.
//
// A Decimal is a signed 64-bit count of units together with a scale (the number
// of decimals, 0 to 9): units 1250 at scale 2 is 12.50. Money and scores travel
// as NUMERIC(18,2) from the database to the screen without ever passing through
// binary floating point; the markup and deduction settings live at scale 4.
//
// Every operation that could leave the 64-bit range throws DecimalError instead
// of wrapping. The representable range is symmetric (|units| <= INT64_MAX), so
// negation and abs() never fail.
#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

class QLocale;

namespace tvx {

// How a value is brought to fewer decimals.
//  HalfUp   - to nearest, exact halves away from zero (2.5 -> 3, -2.5 -> -3)
//  HalfEven - to nearest, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4)
//  Truncate - towards zero (-2.7 -> -2)
//  Floor    - towards minus infinity (-2.1 -> -3)
enum class Rounding { HalfUp, HalfEven, Truncate, Floor };

// Overflow, division by zero, a scale outside 0..9, a value that is not a number.
class DecimalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Decimal {
 public:
  static constexpr int kMaxScale = 9;

  constexpr Decimal() = default;  // 0.00

  // units / 10^scale; scale 0..9.
  static constexpr Decimal fromUnits(int64_t units, int scale) {
    if (scale < 0 || scale > kMaxScale) throw DecimalError("decimal scale out of range");
    if (units == std::numeric_limits<int64_t>::min()) throw DecimalError("decimal overflow");
    return Decimal(units, scale);
  }
  // A whole number at the given scale (5 at scale 2 is 5.00).
  static Decimal fromInt(int64_t whole, int scale = 2);
  // Rounds the shortest decimal text that reads back as v, so a double that
  // prints as 1.005 rounds to 1.01 at scale 2 even though its binary value is a
  // little below 1.005. NaN, infinities and overflow throw.
  static Decimal fromDouble(double v, int scale, Rounding r = Rounding::HalfUp);
  // Reads "-12.5", "12,50", " 3 ", "+7", ".5": optional blanks around, an
  // optional sign, digits with at most one '.' or ',' separator. With scale -1
  // the result keeps the decimals as written (at most 9); with a scale of 0..9
  // the value is rounded half up to it. nullopt on anything else or when the
  // value does not fit. A scale argument below -1 or above 9 throws.
  static std::optional<Decimal> parse(QStringView text, int scale = -1);

  int64_t units() const { return units_; }
  int scale() const { return scale_; }

  // The same value at another scale, rounded when decimals are dropped.
  Decimal rescaled(int scale, Rounding r = Rounding::HalfUp) const;
  double toDouble() const;

  // "-1234.50": '.' separator, exactly scale() decimals, no group separators.
  // This is the form for files and SQL texts.
  QString toString() const;
  // Display form ("0.00" with two decimals): rounded to the given decimals,
  // the locale's decimal separator, no group separators.
  QString toString(int decimals, const QLocale& locale, Rounding r = Rounding::HalfUp) const;

  bool isZero() const { return units_ == 0; }
  bool isNegative() const { return units_ < 0; }
  Decimal abs() const { return units_ < 0 ? Decimal(-units_, scale_) : *this; }
  Decimal operator-() const { return Decimal(-units_, scale_); }

  // Sum and difference carry the larger of the two scales.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  // The exact product: its scale is the sum of the scales (2.50 * 1.1 = 2.750).
  // Throws when that sum exceeds 9 or the product does not fit.
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

  // The product, rounded to the given scale (computed exactly before rounding).
  Decimal mul(const Decimal& o, int scale, Rounding r = Rounding::HalfUp) const;
  // The quotient, rounded to the given scale. Division by zero throws.
  Decimal div(const Decimal& o, int scale, Rounding r = Rounding::HalfUp) const;

  // Comparison by value: 1.5 (scale 1) equals 1.50 (scale 2). Equal values may
  // still print differently, hence a weak ordering.
  friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
  friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int c = compare(a, b);
    return c < 0 ? std::weak_ordering::less
                 : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
  }

 private:
  constexpr Decimal(int64_t units, int scale) : units_(units), scale_(scale) {}
  static int compare(const Decimal& a, const Decimal& b);

  int64_t units_ = 0;
  int scale_ = 2;
};

}  // namespace tvx
