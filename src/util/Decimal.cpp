#include "util/Decimal.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tvx {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr u128 kMaxMagnitude = static_cast<u128>(std::numeric_limits<int64_t>::max());

// 10^n for n = 0..38 (10^38 still fits in 128 unsigned bits).
u128 pow10(int n) {
  u128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

void checkScale(int scale) {
  if (scale < 0 || scale > Decimal::kMaxScale) throw DecimalError("decimal scale out of range");
}

[[noreturn]] void overflow() { throw DecimalError("decimal overflow"); }

// Where the dropped part of a magnitude lies relative to one half of the last kept unit.
enum class Rest { Zero, BelowHalf, Half, AboveHalf };

// Applies a rounding mode to a truncated magnitude q, given what was dropped.
u128 roundMagnitude(u128 q, Rest rest, bool negative, Rounding r) {
  if (rest == Rest::Zero) return q;
  bool up = false;
  switch (r) {
    case Rounding::Truncate: up = false; break;
    case Rounding::Floor: up = negative; break;
    case Rounding::HalfUp: up = rest != Rest::BelowHalf; break;
    case Rounding::HalfEven: up = rest == Rest::AboveHalf || (rest == Rest::Half && (q & 1) != 0); break;
  }
  return up ? q + 1 : q;
}

// num / den rounded; den > 0. 2 * (num % den) must fit, which holds for every
// den used here (at most about 10^28).
u128 roundedQuotient(u128 num, u128 den, bool negative, Rounding r) {
  const u128 q = num / den;
  const u128 rem = num % den;
  Rest rest = Rest::Zero;
  if (rem != 0) {
    const u128 twice = rem * 2;
    rest = twice < den ? Rest::BelowHalf : twice == den ? Rest::Half : Rest::AboveHalf;
  }
  return roundMagnitude(q, rest, negative, r);
}

int64_t signedUnits(u128 magnitude, bool negative) {
  if (magnitude > kMaxMagnitude) overflow();
  const auto m = static_cast<int64_t>(magnitude);
  return negative ? -m : m;
}

u128 magnitudeOf(int64_t units) {
  // |INT64_MIN| never occurs: fromUnits and every result refuse it.
  return static_cast<u128>(units < 0 ? -units : units);
}

// units at fromScale brought to toScale; the magnitude may exceed 64 bits
// (products), fromScale may reach 18.
int64_t rescaleMagnitude(u128 magnitude, bool negative, int fromScale, int toScale, Rounding r) {
  if (toScale >= fromScale) {
    const u128 factor = pow10(toScale - fromScale);
    if (magnitude != 0 && magnitude > kMaxMagnitude / factor) overflow();
    return signedUnits(magnitude * factor, negative);
  }
  return signedUnits(roundedQuotient(magnitude, pow10(fromScale - toScale), negative, r), negative);
}

// A number written as decimal digits: value = digits * 10^exponent.
struct DigitText {
  bool negative = false;
  std::string digits;  // ASCII '0'..'9', at least one
  int exponent = 0;
};

// Rounds a digit text to units at the given scale; nullopt when it does not fit.
std::optional<int64_t> roundDigits(const DigitText& t, int scale, Rounding r) {
  const long long len = static_cast<long long>(t.digits.size());
  const long long shift = static_cast<long long>(t.exponent) + scale;  // units = digits * 10^shift
  // The first `kept` digits form the whole units; it is negative when the value
  // lies below one unit by more than the digits shown (implied leading zeros).
  const long long kept = shift >= 0 ? len : len + shift;

  u128 q = 0;
  for (long long i = 0; i < std::min(kept, len); ++i) {
    q = q * 10 + static_cast<unsigned>(t.digits[i] - '0');
    if (q > kMaxMagnitude) return std::nullopt;
  }
  for (long long i = 0; i < shift && q != 0; ++i) {  // at most 19 rounds before overflow
    q *= 10;
    if (q > kMaxMagnitude) return std::nullopt;
  }

  Rest rest = Rest::Zero;
  if (kept < len) {
    bool tailNonZero = false;  // any nonzero digit after the first dropped one
    for (long long i = std::max(kept + 1, 0LL); i < len && !tailNonZero; ++i) tailNonZero = t.digits[i] != '0';
    if (kept < 0) {
      // The first dropped digit is an implied zero: anything left is below half.
      rest = tailNonZero ? Rest::BelowHalf : Rest::Zero;
    } else {
      const char lead = t.digits[kept];
      if (lead > '5') rest = Rest::AboveHalf;
      else if (lead == '5') rest = tailNonZero ? Rest::AboveHalf : Rest::Half;
      else rest = (lead != '0' || tailNonZero) ? Rest::BelowHalf : Rest::Zero;
    }
  }
  const u128 m = roundMagnitude(q, rest, t.negative, r);
  if (m > kMaxMagnitude) return std::nullopt;
  const auto v = static_cast<int64_t>(m);
  return t.negative ? -v : v;
}

void appendUnits(QString& out, int64_t units, int scale, QStringView separator) {
  const u128 mag = magnitudeOf(units);
  const u128 p = pow10(scale);
  if (units < 0) out += QLatin1Char('-');
  out += QString::number(static_cast<qulonglong>(mag / p));
  if (scale > 0) {
    out += separator;
    out += QStringLiteral("%1").arg(static_cast<qulonglong>(mag % p), scale, 10, QLatin1Char('0'));
  }
}

}  // namespace

Decimal Decimal::fromInt(int64_t whole, int scale) {
  checkScale(scale);
  if (whole == std::numeric_limits<int64_t>::min()) overflow();
  return Decimal(rescaleMagnitude(magnitudeOf(whole), whole < 0, 0, scale, Rounding::Truncate), scale);
}

Decimal Decimal::fromDouble(double v, int scale, Rounding r) {
  checkScale(scale);
  if (!std::isfinite(v)) throw DecimalError("decimal from a value that is not a finite number");
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back as v
  if (res.ec != std::errc()) throw DecimalError("decimal from an unprintable number");

  // The text is [-]digits[.digits][e[+-]digits].
  DigitText t;
  const char* p = buf;
  if (p < res.ptr && *p == '-') { t.negative = true; ++p; }
  int fraction = 0;
  bool inFraction = false;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p == '.') { inFraction = true; continue; }
    t.digits += *p;
    if (inFraction) ++fraction;
  }
  int exponent = 0;
  if (p < res.ptr && *p == 'e') {
    ++p;
    if (p < res.ptr && *p == '+') ++p;
    std::from_chars(p, res.ptr, exponent);
  }
  t.exponent = exponent - fraction;
  const auto units = roundDigits(t, scale, r);
  if (!units) overflow();
  return Decimal(*units, scale);
}

std::optional<Decimal> Decimal::parse(QStringView text, int scale) {
  if (scale < -1 || scale > kMaxScale) throw DecimalError("decimal scale out of range");
  const QStringView s = text.trimmed();
  qsizetype i = 0;
  DigitText t;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    t.negative = s[i] == u'-';
    ++i;
  }
  bool separator = false;
  int fraction = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c >= u'0' && c <= u'9') {
      t.digits += static_cast<char>(c);
      if (separator) ++fraction;
    } else if ((c == u'.' || c == u',') && !separator) {
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  if (t.digits.empty()) return std::nullopt;
  t.exponent = -fraction;

  int target = scale;
  if (target < 0) {
    if (fraction > kMaxScale) return std::nullopt;
    target = fraction;
  }
  const auto units = roundDigits(t, target, Rounding::HalfUp);
  if (!units) return std::nullopt;
  return Decimal(*units, target);
}

Decimal Decimal::rescaled(int scale, Rounding r) const {
  checkScale(scale);
  return Decimal(rescaleMagnitude(magnitudeOf(units_), units_ < 0, scale_, scale, r), scale);
}

double Decimal::toDouble() const {
  return static_cast<double>(units_) / static_cast<double>(static_cast<int64_t>(pow10(scale_)));
}

QString Decimal::toString() const {
  QString out;
  appendUnits(out, units_, scale_, u".");
  return out;
}

QString Decimal::toString(int decimals, const QLocale& locale, Rounding r) const {
  const Decimal d = rescaled(decimals, r);
  const QString separator = locale.decimalPoint();
  QString out;
  appendUnits(out, d.units_, d.scale_, separator);
  return out;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale_, b.scale_);
  const int64_t x = a.rescaled(scale).units_;
  const int64_t y = b.rescaled(scale).units_;
  int64_t sum = 0;
  if (__builtin_add_overflow(x, y, &sum) || sum == std::numeric_limits<int64_t>::min()) overflow();
  return Decimal(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale_, b.scale_);
  const int64_t x = a.rescaled(scale).units_;
  const int64_t y = b.rescaled(scale).units_;
  int64_t diff = 0;
  if (__builtin_sub_overflow(x, y, &diff) || diff == std::numeric_limits<int64_t>::min()) overflow();
  return Decimal(diff, scale);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  const int scale = a.scale_ + b.scale_;
  checkScale(scale);
  return a.mul(b, scale, Rounding::Truncate);  // exact at this scale, nothing is dropped
}

Decimal Decimal::mul(const Decimal& o, int scale, Rounding r) const {
  checkScale(scale);
  // |units| < 2^63, so the product of magnitudes stays below 2^126.
  const u128 product = magnitudeOf(units_) * magnitudeOf(o.units_);
  const bool negative = (units_ < 0) != (o.units_ < 0);
  return Decimal(rescaleMagnitude(product, negative, scale_ + o.scale_, scale, r), scale);
}

Decimal Decimal::div(const Decimal& o, int scale, Rounding r) const {
  checkScale(scale);
  if (o.units_ == 0) throw DecimalError("decimal division by zero");
  // (a / 10^sa) / (b / 10^sb) * 10^scale = a * 10^(sb + scale) / (b * 10^sa).
  // The numerator stays below 2^63 * 10^18 < 2^123, the denominator below 2^63 * 10^9.
  const u128 num = magnitudeOf(units_) * pow10(o.scale_ + scale);
  const u128 den = magnitudeOf(o.units_) * pow10(scale_);
  const bool negative = (units_ < 0) != (o.units_ < 0);
  return Decimal(signedUnits(roundedQuotient(num, den, negative, r), negative), scale);
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
  // Both brought to the larger scale in 128 bits: at most 2^63 * 10^9, no overflow.
  const int scale = std::max(a.scale_, b.scale_);
  const i128 x = static_cast<i128>(a.units_) * static_cast<i128>(pow10(scale - a.scale_));
  const i128 y = static_cast<i128>(b.units_) * static_cast<i128>(pow10(scale - b.scale_));
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace tvx
