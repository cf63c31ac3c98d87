/*
 * Turns a period code into its year, month, printed names and day range, and a year and month or a
 * date into a code. Every function stands alone; the naming and date functions first check the
 * code against the valid range and return an empty string or an invalid QDate outside it.
 */
#include "util/PeriodCodes.h"

#include <array>

namespace tvx::periods {

namespace {

constexpr int kFirstValid = 1 * 12 + 1;      // January of year 1
// Valid codes therefore run from 13 to 120000.
constexpr int kLastValid = 9999 * 12 + 12;   // December 9999

}  // namespace

int codeOf(int year, int month) { return year * 12 + month; }

int codeOf(const QDate& d) { return d.isValid() ? codeOf(d.year(), d.month()) : 0; }

int yearOf(int code) {
  // Floor division, so that codes at or below zero still give a month of 1..12;
  // for positive codes this is exactly "div 12, less 1 on a multiple of 12".
  const int shifted = code - 1;
  // Code 24324: shifted is 24323, and 24323 / 12 = 2026, so the month is 24324 - 24312 = 12,
  // December 2026; code 0: shifted is -1, giving year -1 and month 0 + 12 = 12.
  return shifted >= 0 ? shifted / 12 : -((-shifted + 11) / 12);
}

int monthOf(int code) { return code - yearOf(code) * 12; }

// The encoding makes the next month one higher: 24324 (December 2026) plus 1 is 24325, January
// 2027.
int nextCode(int code) { return code + 1; }

bool isValidCode(int code) { return code >= kFirstValid && code <= kLastValid; }

QString shortName(int code) {
  if (!isValidCode(code)) return {};
  return QStringLiteral("%1.%2")
      .arg(monthOf(code), 2, 10, QLatin1Char('0'))
      .arg(yearOf(code), 4, 10, QLatin1Char('0'));
}

QString longName(int code) {
  if (!isValidCode(code)) return {};
  static const std::array<QString, 12> names = {
      QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
      QStringLiteral("Апрель"), QStringLiteral("Май"),     QStringLiteral("Июнь"),
      QStringLiteral("Июль"),   QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
      QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
  return QStringLiteral("%1 %2 г.")
      .arg(names[static_cast<size_t>(monthOf(code) - 1)])
      .arg(yearOf(code), 4, 10, QLatin1Char('0'));
}

QDate firstDate(int code) {
  if (!isValidCode(code)) return {};
  return QDate(yearOf(code), monthOf(code), 1);
}

QDate lastDate(int code) {
  const QDate first = firstDate(code);
  if (!first.isValid()) return {};
  return QDate(first.year(), first.month(), first.daysInMonth());
}

}  // namespace tvx::periods
