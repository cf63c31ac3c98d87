// Numbers, sums of money and dates in Russian words for receipts and printed forms, and the small
// text and number helpers shared by the imports, exports and SQL builders. Pure functions: no
// database, no widgets, no locale. The period helpers (code of a date, period names and dates)
// are in util/PeriodCodes.h.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include "util/Decimal.h"

namespace tvx::words {

// A string of decimal digits in words, lower case, every word followed by one blank:
// "1011" gives "одна тысяча одиннадцать ". Digits beyond the twelfth from the right are not
// read (the words go up to 999 999 999 999). "ноль" without a blank for an empty string or a
// string of zeros; an empty result for a text that holds anything but the digits 0-9.
QString numberInWords(const QString& digits);

// A sum of money for payment documents, rounded half away from zero on the exact value:
//  kind 0 - roubles in words, kopecks in figures:
//           "Одна тысяча двести тридцать четыре рубля 56 копеек.", "Ноль рублей 00 копеек.";
//  kind 1 - the sum rounded to a whole number, in words as numberInWords gives it;
//  kind 2 - figures: "1500=" for whole roubles, "1500-05" otherwise.
// A negative sum reads "Минус " (kind 0) or "минус " (kind 1) before the words for its
// absolute value, and "-" before the figures in kind 2. When the roubles have more than twelve
// digits, kinds 0 and 1 write them in figures ("1000000000000 рублей 00 копеек.").
// Any other kind gives an empty text.
QString amountInWords(const Decimal& amount, int kind);

// "5 Марта 2027 г.": the day without a leading zero, the month's name in the genitive, the
// year in four digits. Empty for an invalid date.
QString dateInWords(const QDate& date);

// The n-th field (from 1) of a separated text: fieldOf("a;b;c", ';', 2) is "b". Empty when
// there is no such field or it is empty.
QString fieldOf(const QString& text, QChar separator, int n);

// The decimal text of the value left-padded with zeros to at least the width, the sign counted
// in the width: zeroPad(7, 3) is "007", zeroPad(-5, 4) is "-005".
QString zeroPad(qint64 value, int width);

// A number for an SQL text or a file for other programs: the shortest plain decimal text that
// reads back as the value, always with ".", never an exponent: 1.15 gives "1.15", 12.50 gives
// "12.5", 100000 gives "100000". The double form throws std::invalid_argument for a NaN or an
// infinity, which have no such text.
QString sqlNumber(const Decimal& value);
QString sqlNumber(double value);

// True when the value equals one of list[0] to list[lastIndex] (indexes past the end of the
// list are not looked at).
bool inList(int value, const QVector<int>& list, int lastIndex);

// A spreadsheet cell's value as an exact number, keeping the decimals it has (at most 9, the
// rest rounded half away from zero; fewer when the value would not fit otherwise):
//  - a double through its shortest round-trip text, so 1234.56 stays 1234.56; whole types as
//    they are; true 1, false 0;
//  - text with "." or "," as the decimal separator, blanks and no-break spaces ignored, an
//    optional sign and exponent: "1 234,56" is 1234.56; text that is not a number gives 0;
//  - a date (or date and time) as the spreadsheet's day count from 30.12.1899;
//  - null, invalid, empty and any other kind that does not convert to a number give 0.
// A number too large for a Decimal, a NaN or an infinity throws DecimalError.
Decimal cellToNumber(const QVariant& cell);

}  // namespace tvx::words
