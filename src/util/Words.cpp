#include "util/Words.h"

#include <QDateTime>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace tvx::words {

namespace {

// The stem of each digit; the words for units, teens, tens and hundreds are made from them.
constexpr std::array<QStringView, 10> kStems = {u"ноль", u"оди",  u"два", u"три",   u"четыр",
                                                u"пят",  u"шест", u"сем", u"восем", u"девят"};

// The words of one digit in each place, each with its trailing blank; built once.
struct DigitWords {
  std::array<QString, 10> units, teens, tens, hundreds;

  DigitWords() {
    for (int d = 0; d < 10; ++d) {
      const QString stem = kStems[d].toString();
      if (d == 1) units[d] = QStringLiteral("один ");
      else if (d == 2 || d == 3) units[d] = stem + u' ';
      else if (d == 4) units[d] = QStringLiteral("четыре ");
      else if (d >= 5) units[d] = stem + QStringLiteral("ь ");

      if (d == 0) teens[d] = QStringLiteral("десять ");
      else if (d == 1) teens[d] = QStringLiteral("одиннадцать ");
      else if (d == 2) teens[d] = QStringLiteral("двенадцать ");
      else teens[d] = stem + QStringLiteral("надцать ");

      if (d == 2 || d == 3) tens[d] = stem + QStringLiteral("дцать ");
      else if (d == 4) tens[d] = QStringLiteral("сорок ");
      else if (d >= 5 && d <= 8) tens[d] = stem + QStringLiteral("ьдесят ");
      else if (d == 9) tens[d] = QStringLiteral("девяносто ");

      if (d == 1) hundreds[d] = QStringLiteral("сто ");
      else if (d == 2) hundreds[d] = QStringLiteral("двести ");
      else if (d == 3) hundreds[d] = QStringLiteral("триста ");
      else if (d == 4) hundreds[d] = QStringLiteral("четыреста ");
      else if (d >= 5) hundreds[d] = stem + QStringLiteral("ьсот ");
    }
  }
};

const DigitWords& digitWords() {
  static const DigitWords words;
  return words;
}

// The word of a group (thousands, millions, billions) after its units digit: one, two to four,
// five to nine. A units digit of 0 names the group only when a higher digit of it was not 0.
struct GroupWords {
  QStringView one, few, many;
};
constexpr GroupWords kThousands{u"тысяча ", u"тысячи ", u"тысяч "};
constexpr GroupWords kMillions{u"миллион ", u"миллиона ", u"миллионов "};
constexpr GroupWords kBillions{u"миллиард ", u"миллиарда ", u"миллиардов "};

QStringView groupWord(const GroupWords& g, int d, bool groupHasDigits) {
  if (d == 1) return g.one;
  if (d >= 2 && d <= 4) return g.few;
  if (d >= 5 || groupHasDigits) return g.many;
  return {};
}

bool isDigits(QStringView text) {
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Appends the words of a digit string (ASCII digits only) from the left, knowing each digit's
// place from the right. Nothing is appended for a zero.
void appendNumber(QString& out, QStringView digits) {
  const DigitWords& w = digitWords();
  bool teen = false, thousands = false, millions = false, billions = false;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    const qsizetype q = n - i;
    if (q > 12) continue;
    const int d = digits[i].unicode() - u'0';
    if (d != 0) {
      if (q >= 11) billions = true;
      else if (q == 8 || q == 9) millions = true;
      else if (q == 5 || q == 6) thousands = true;
    }
    if (teen) {
      out += w.teens[d];
      if (q == 4) out += kThousands.many;
      else if (q == 7) out += kMillions.many;
      else if (q == 10) out += kBillions.many;
      teen = thousands = millions = billions = false;
      continue;
    }
    switch (q) {
      case 2: case 5: case 8: case 11:
        if (d == 1) teen = true;
        else out += w.tens[d];
        break;
      case 3: case 6: case 9: case 12:
        out += w.hundreds[d];
        break;
      case 1:
        out += w.units[d];
        break;
      case 4:  // thousands are feminine: одна тысяча, две тысячи
        if (d == 1) out += u"одна ";
        else if (d == 2) out += u"две ";
        else out += w.units[d];
        out += groupWord(kThousands, d, thousands);
        thousands = false;
        break;
      case 7:
        out += w.units[d];
        out += groupWord(kMillions, d, millions);
        millions = false;
        break;
      case 10:
        out += w.units[d];
        out += groupWord(kBillions, d, billions);
        billions = false;
        break;
      default:
        break;
    }
  }
}

constexpr int kMaxWordDigits = 12;

constexpr std::array<uint64_t, 10> kPow10 = {1,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};

// The amount rounded half away from zero to the given decimals (0 or 2), split into sign,
// whole part and fraction. Nothing is rescaled upwards, so no amount overflows here.
struct SplitAmount {
  bool negative = false;
  uint64_t whole = 0;
  uint64_t fraction = 0;  // in units of the last decimal kept
};

SplitAmount splitAmount(const Decimal& amount, int decimals) {
  const Decimal r = amount.scale() > decimals ? amount.rescaled(decimals, Rounding::HalfUp) : amount;
  SplitAmount s;
  s.negative = r.units() < 0;
  // |units| never overflows: a Decimal is never INT64_MIN units.
  const uint64_t magnitude = static_cast<uint64_t>(s.negative ? -r.units() : r.units());
  const uint64_t unit = kPow10[static_cast<size_t>(r.scale())];
  s.whole = magnitude / unit;
  s.fraction = (magnitude % unit) * kPow10[static_cast<size_t>(decimals - r.scale())];
  return s;
}

// The decimal digits of a whole number, in a buffer of the caller.
QStringView digitsOf(uint64_t value, std::array<char16_t, 20>& buffer) {
  size_t pos = buffer.size();
  do {
    buffer[--pos] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  return QStringView(buffer.data() + pos, static_cast<qsizetype>(buffer.size() - pos));
}

void appendTwoDigits(QString& out, uint64_t value) {
  out += QChar(static_cast<char16_t>(u'0' + value / 10));
  out += QChar(static_cast<char16_t>(u'0' + value % 10));
}

QStringView roubleWord(uint64_t whole) {
  const uint64_t lastTwo = whole % 100;
  const uint64_t units = lastTwo % 10;
  if (lastTwo / 10 == 1) return u"рублей";
  if (units == 1) return u"рубль";
  if (units >= 2 && units <= 4) return u"рубля";
  return u"рублей";
}

QStringView kopeckWord(uint64_t kopecks) {
  const uint64_t units = kopecks % 10;
  if (kopecks / 10 == 1) return u" копеек.";
  if (units == 1) return u" копейка.";
  if (units >= 2 && units <= 4) return u" копейки.";
  return u" копеек.";
}

// Roubles in words (in figures beyond twelve digits), kopecks in figures.
QString roublesAndKopecks(const Decimal& amount) {
  const SplitAmount s = splitAmount(amount, 2);
  std::array<char16_t, 20> buffer;
  const QStringView whole = digitsOf(s.whole, buffer);
  QString out;
  out.reserve(160);
  if (s.negative) out += u"Минус ";
  const qsizetype first = out.size();
  if (s.whole == 0) {
    out += u"ноль ";
  } else if (whole.size() > kMaxWordDigits) {
    out += whole;
    out += u' ';
  } else {
    appendNumber(out, whole);
  }
  if (!s.negative) out[first] = out[first].toUpper();
  out += roubleWord(s.whole);
  out += u' ';
  appendTwoDigits(out, s.fraction);
  out += kopeckWord(s.fraction);
  return out;
}

QString wholeInWords(const Decimal& amount) {
  const SplitAmount s = splitAmount(amount, 0);
  if (s.whole == 0) return QStringLiteral("ноль");
  std::array<char16_t, 20> buffer;
  const QStringView whole = digitsOf(s.whole, buffer);
  QString out;
  out.reserve(160);
  if (s.negative) out += u"минус ";
  if (whole.size() > kMaxWordDigits) {
    out += whole;
    out += u' ';
  } else {
    appendNumber(out, whole);
  }
  return out;
}

QString paymentFigures(const Decimal& amount) {
  const SplitAmount s = splitAmount(amount, 2);
  std::array<char16_t, 20> buffer;
  QString out;
  if (s.negative) out += u'-';
  out += digitsOf(s.whole, buffer);
  if (s.fraction == 0) {
    out += u'=';
  } else {
    out += u'-';
    appendTwoDigits(out, s.fraction);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Numbers read from spreadsheet cells.

Decimal zero() { return Decimal::fromUnits(0, 0); }

// Drops trailing zero decimals: 0.500000000 becomes 0.5.
Decimal withoutTrailingZeros(Decimal d) {
  while (d.scale() > 0 && d.units() % 10 == 0) d = Decimal::fromUnits(d.units() / 10, d.scale() - 1);
  return d;
}

// A number written as digits * 10^exponent.
struct NumberText {
  bool negative = false;
  std::string digits;  // at least one ASCII digit
  long exponent = 0;
};

// Exponents are cut off here: far beyond what any Decimal can hold or tell from zero.
constexpr long kExponentLimit = 1000;

// Reads blanks-ignored text: an optional sign, digits with at most one "." or "," and an
// optional exponent ("e" or "E", an optional sign, digits). nullopt for anything else.
std::optional<NumberText> readNumberText(QStringView text) {
  NumberText t;
  bool signSeen = false, separator = false, inExponent = false, exponentNegative = false;
  bool exponentSignSeen = false, exponentDigits = false;
  long fraction = 0, exponent = 0;
  for (const QChar c : text) {
    if (c.isSpace()) continue;  // blanks, tabs and no-break spaces of grouped digits
    const char16_t u = c.unicode();
    if (inExponent) {
      if ((u == u'-' || u == u'+') && !exponentSignSeen && !exponentDigits) {
        exponentNegative = u == u'-';
        exponentSignSeen = true;
      } else if (u >= u'0' && u <= u'9') {
        exponentDigits = true;
        if (exponent < kExponentLimit) exponent = exponent * 10 + (u - u'0');
      } else {
        return std::nullopt;
      }
    } else if ((u == u'-' || u == u'+') && !signSeen && t.digits.empty() && !separator) {
      t.negative = u == u'-';
      signSeen = true;
    } else if (u >= u'0' && u <= u'9') {
      t.digits += static_cast<char>(u);
      if (separator) ++fraction;
    } else if ((u == u'.' || u == u',') && !separator) {
      separator = true;
    } else if ((u == u'e' || u == u'E') && !t.digits.empty()) {
      inExponent = true;
    } else {
      return std::nullopt;
    }
  }
  if (t.digits.empty() || (inExponent && !exponentDigits)) return std::nullopt;
  t.exponent = (exponentNegative ? -exponent : exponent) - fraction;
  return t;
}

[[noreturn]] void tooLarge() { throw DecimalError("a number too large for a decimal"); }

// The exact value of the text with as many decimals as it has, at most 9, rounded half away
// from zero beyond them; with fewer decimals when it would not fit otherwise.
Decimal numberOfText(const NumberText& t) {
  const size_t firstNonZero = t.digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos)
    return Decimal::fromUnits(0, static_cast<int>(std::min(std::max(-t.exponent, 0L), long{Decimal::kMaxScale})));
  const std::string digits = t.digits.substr(firstNonZero);
  const long length = static_cast<long>(digits.size());
  // Far out of range either way: above any Decimal, or below half of its smallest unit.
  if (length + t.exponent > 19) tooLarge();
  if (length + t.exponent < -(Decimal::kMaxScale + 1)) return Decimal::fromUnits(0, Decimal::kMaxScale);

  // Plain decimal text of the value, then exact rounding by the decimal parser.
  std::string plain = t.negative ? "-" : "";
  const long decimals = std::max(-t.exponent, 0L);
  if (t.exponent >= 0) {
    plain += digits;
    plain.append(static_cast<size_t>(t.exponent), '0');
  } else if (length > decimals) {
    plain += digits.substr(0, static_cast<size_t>(length - decimals));
    plain += '.';
    plain += digits.substr(static_cast<size_t>(length - decimals));
  } else {
    plain += "0.";
    plain.append(static_cast<size_t>(decimals - length), '0');
    plain += digits;
  }
  const QString text = QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size()));
  for (int scale = static_cast<int>(std::min(decimals, static_cast<long>(Decimal::kMaxScale))); scale >= 0; --scale)
    if (const auto d = Decimal::parse(text, scale)) return *d;
  tooLarge();
}

template <typename Real>
Decimal numberOfReal(Real v) {
  if (!std::isfinite(v)) throw DecimalError("a cell number that is not finite");
  char buf[400];  // the longest fixed text of a double (a subnormal) is under 330 characters
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (res.ec != std::errc()) throw DecimalError("a cell number without a decimal text");
  const auto t = readNumberText(QString::fromLatin1(buf, res.ptr - buf));
  return t ? numberOfText(*t) : zero();
}

// A spreadsheet date: whole days from 30.12.1899, the time of day as the fraction.
Decimal dateSerial(const QDate& date, const QTime& time) {
  const int64_t days = QDate(1899, 12, 30).daysTo(date);
  constexpr int64_t kDayUnits = 1000000000;  // scale 9
  int64_t fraction = 0;
  if (time.isValid()) {
    const int64_t ms = time.msecsSinceStartOfDay();
    fraction = (ms * 20000 + 864) / 1728;  // ms / 86 400 000 at scale 9, half up
  }
  return withoutTrailingZeros(Decimal::fromUnits(days * kDayUnits + fraction, 9));
}

}  // namespace

QString numberInWords(const QString& digits) {
  if (!isDigits(digits)) return {};
  QString out;
  out.reserve(160);
  appendNumber(out, digits);
  if (out.isEmpty() && digits.count(u'0') == digits.size()) return QStringLiteral("ноль");
  return out;
}

QString amountInWords(const Decimal& amount, int kind) {
  switch (kind) {
    case 0: return roublesAndKopecks(amount);
    case 1: return wholeInWords(amount);
    case 2: return paymentFigures(amount);
    default: return {};
  }
}

QString dateInWords(const QDate& date) {
  static constexpr std::array<QStringView, 12> kGenitive = {
      u"Января", u"Февраля", u"Марта",    u"Апреля",  u"Мая",    u"Июня",
      u"Июля",   u"Августа", u"Сентября", u"Октября", u"Ноября", u"Декабря"};
  if (!date.isValid()) return {};
  QString out = QString::number(date.day());
  out += u' ';
  out += kGenitive[static_cast<size_t>(date.month() - 1)];
  out += u' ';
  out += zeroPad(date.year(), 4);
  out += u" г.";
  return out;
}

QString fieldOf(const QString& text, QChar separator, int n) {
  if (n < 1) return {};
  qsizetype start = 0;
  for (int i = 1; i < n; ++i) {
    const qsizetype at = text.indexOf(separator, start);
    if (at < 0) return {};
    start = at + 1;
  }
  const qsizetype end = text.indexOf(separator, start);
  return text.mid(start, end < 0 ? -1 : end - start);
}

QString zeroPad(qint64 value, int width) {
  const QString text = QString::number(value);
  if (value >= 0) return text.rightJustified(width, u'0');
  return u'-' + text.mid(1).rightJustified(width - 1, u'0');
}

QString sqlNumber(const Decimal& value) {
  QString text = value.toString();
  if (value.scale() > 0) {
    qsizetype end = text.size();
    while (text[end - 1] == u'0') --end;
    if (text[end - 1] == u'.') --end;
    text.truncate(end);
  }
  return text;
}

QString sqlNumber(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a number without a decimal text");
  if (value == 0) return QStringLiteral("0");  // also for -0
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return QString::fromLatin1(buf, res.ptr - buf);
}

bool inList(int value, const QVector<int>& list, int lastIndex) {
  const qsizetype last = std::min<qsizetype>(lastIndex, list.size() - 1);
  for (qsizetype i = 0; i <= last; ++i)
    if (list[i] == value) return true;
  return false;
}

Decimal cellToNumber(const QVariant& cell) {
  if (!cell.isValid() || cell.isNull()) return zero();
  switch (cell.typeId()) {
    case QMetaType::Bool:
      return Decimal::fromUnits(cell.toBool() ? 1 : 0, 0);
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
    case QMetaType::Char: case QMetaType::SChar:
      return Decimal::fromInt(cell.toLongLong(), 0);
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong: case QMetaType::ULongLong:
    case QMetaType::UChar: {
      const qulonglong v = cell.toULongLong();
      if (v > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) tooLarge();
      return Decimal::fromInt(static_cast<qint64>(v), 0);
    }
    case QMetaType::Double:
      return numberOfReal(cell.toDouble());
    case QMetaType::Float:
      return numberOfReal(cell.toFloat());
    case QMetaType::QString: case QMetaType::QByteArray: {
      const auto t = readNumberText(cell.toString());
      return t ? numberOfText(*t) : zero();
    }
    case QMetaType::QDate:
      return dateSerial(cell.toDate(), QTime());
    case QMetaType::QDateTime: {
      const QDateTime dt = cell.toDateTime();
      return dateSerial(dt.date(), dt.time());
    }
    default: {
      bool ok = false;
      const double v = cell.toDouble(&ok);
      return ok ? numberOfReal(v) : zero();
    }
  }
}

}  // namespace tvx::words
