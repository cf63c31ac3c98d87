#pragma once
// The display format a form's field may carry before its expressions: "0.00" for money and
// scores (the decimal separator of the locale), "dd.mm.yyyy hh:nn:ss", "dd.mm.yyyy г. hh:nn:ss"
// or "mmmm yyyy г." for the date and time of printing.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "util/Decimal.h"

namespace tvx::printing {

class DisplayFormat {
 public:
  DisplayFormat() = default;
  // A number pattern is made of '0', '#', ',' and one '.' ("0.00", "#,##0.00", "0"; a '#' after the
  // point is a decimal shown only when it is not zero: "0.##" shows 2 and 2.5); anything else
  // is a date and time pattern: dd, d, mm, m, mmmm (the month's name), mmm, yyyy, yy, hh, h, nn, n,
  // ss, s; text in quotes and every other character stand as they are.
  explicit DisplayFormat(const QString& pattern);

  bool isEmpty() const { return pattern_.isEmpty(); }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isDateTime() const { return kind_ == Kind::DateTime; }
  const QString& pattern() const { return pattern_; }

  // A number with the pattern's decimals (rounded half up), the locale's separators.
  QString number(const Decimal& value, const QLocale& locale = QLocale()) const;
  // A moment under a date and time pattern.
  QString dateTime(const QDateTime& value) const;

 private:
  enum class Kind { None, Number, DateTime };
  Kind kind_ = Kind::None;
  QString pattern_;
  int decimals_ = 0;
  int optional_ = 0;  // of the decimals, the last ones that are left out when zero
  bool grouping_ = false;
};

// The month's name in the nominative, capitalised: 3 -> "Март". Empty outside 1..12.
QString monthName(int month);

}  // namespace tvx::printing
