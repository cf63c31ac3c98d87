// Period codes: a reporting month as one integer, year * 12 + month (month 1..12).
// December 2026 is 24324, January 2027 is 24325.
#pragma once

#include <QDate>
#include <QString>

namespace tvx::periods {

int codeOf(int year, int month);
// The code of the date's month; 0 for an invalid date.
int codeOf(const QDate& d);

// Year and month back from a code: year = code div 12, less 1 when the code is a
// multiple of 12; month = code - year * 12, always 1..12.
int yearOf(int code);
int monthOf(int code);

// The month after (December is followed by January of the next year).
int nextCode(int code);

// Years 1 to 9999.
bool isValidCode(int code);

// "MM.YYYY", e.g. "03.2027" (7 characters). Empty for an invalid code.
QString shortName(int code);
// "<Месяц> YYYY г." with the nominative month name, e.g. "Сентябрь 2027 г."
// (16 characters, the longest). Empty for an invalid code.
QString longName(int code);

// First and last day of the month; an invalid QDate for an invalid code.
QDate firstDate(int code);
QDate lastDate(int code);

}  // namespace tvx::periods
