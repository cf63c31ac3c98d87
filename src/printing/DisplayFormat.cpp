// src/printing, above src/ui: the banded report engine. Templates are data (one JSON file per
// form in forms/, built into the program's resources); the engine fills them from named data sets
// and variables, lays out pages in layout units of 1/96 inch and draws them with QPainter for the
// preview, the printer and PDF files. It includes src/ui, src/data and src/util only.
//
// This file: display formats of numbers, dates and times.
#include "printing/DisplayFormat.h"

#include <QStringList>

namespace tvx::printing {

QString monthName(int month) {
  static const QStringList names = {
      QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),    QStringLiteral("Апрель"),
      QStringLiteral("Май"),    QStringLiteral("Июнь"),    QStringLiteral("Июль"),    QStringLiteral("Август"),
      QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
  return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

DisplayFormat::DisplayFormat(const QString& pattern) : pattern_(pattern) {
  if (pattern.isEmpty()) return;
  bool number = true;
  int dots = 0;
  for (const QChar c : pattern) {
    if (c == QLatin1Char('.')) ++dots;
    else if (c != QLatin1Char('0') && c != QLatin1Char('#') && c != QLatin1Char(',')) number = false;
  }
  if (number && dots <= 1 && pattern.contains(QLatin1Char('0'))) {
    kind_ = Kind::Number;
    const int dot = int(pattern.indexOf(QLatin1Char('.')));
    decimals_ = dot < 0 ? 0 : int(pattern.size()) - dot - 1;
    optional_ = dot < 0 ? 0 : int(pattern.mid(dot + 1).count(QLatin1Char('#')));
    grouping_ = pattern.left(dot < 0 ? pattern.size() : dot).contains(QLatin1Char(','));
  } else {
    kind_ = Kind::DateTime;
  }
}

QString DisplayFormat::number(const Decimal& value, const QLocale& locale) const {
  QString text = value.toString(decimals_, locale);
  // the decimals a '#' stands for are shown only when they are not zero
  for (int i = 0; i < optional_ && text.endsWith(QLatin1Char('0')); ++i) text.chop(1);
  if (optional_ > 0 && text.endsWith(locale.decimalPoint())) text.chop(locale.decimalPoint().size());
  if (!grouping_) return text;
  const int sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  int end = int(text.indexOf(locale.decimalPoint()));
  if (end < 0) end = int(text.size());
  for (int i = end - 3; i > sign; i -= 3) text.insert(i, locale.groupSeparator());
  return text;
}

QString DisplayFormat::dateTime(const QDateTime& value) const {
  const QDate d = value.date();
  const QTime t = value.time();
  auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
  QString out;
  const QString& p = pattern_;
  int i = 0;
  auto run = [&](QChar c) {  // how many times c repeats from i (case-insensitive)
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == c) ++n;
    return n;
  };
  while (i < p.size()) {
    const QChar c = p[i].toLower();
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      const int close = int(p.indexOf(p[i], i + 1));
      const int stop = close < 0 ? int(p.size()) : close;
      out += p.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    int n = 0;
    if (c == QLatin1Char('d')) {
      n = std::min(run(c), 2);
      out += n == 2 ? two(d.day()) : QString::number(d.day());
    } else if (c == QLatin1Char('m')) {
      n = std::min(run(c), 4);
      if (n == 4) out += monthName(d.month());
      else if (n == 3) out += monthName(d.month()).left(3);
      else out += n == 2 ? two(d.month()) : QString::number(d.month());
    } else if (c == QLatin1Char('y')) {
      n = run(c);
      out += n >= 3 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0')) : two(d.year() % 100);
    } else if (c == QLatin1Char('h')) {
      n = std::min(run(c), 2);
      out += n == 2 ? two(t.hour()) : QString::number(t.hour());
    } else if (c == QLatin1Char('n')) {
      n = std::min(run(c), 2);
      out += n == 2 ? two(t.minute()) : QString::number(t.minute());
    } else if (c == QLatin1Char('s')) {
      n = std::min(run(c), 2);
      out += n == 2 ? two(t.second()) : QString::number(t.second());
    } else {
      n = 1;
      out += p[i];
    }
    i += n;
  }
  return out;
}

}  // namespace tvx::printing
