/*
 * Reads a written PDF back by running poppler's pdftotext and pdffonts and parsing their standard
 * output. run throws, with the tool's stderr in the message, when the tool does not finish in 60
 * seconds, crashes or exits non-zero. Pages come from the layout text split at form feeds, words
 * from the bbox HTML, and fonts from the rows of the pdffonts table.
 */
#include "support/PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace tvx::test {

namespace {

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error((program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError())).toStdString());
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QStringList pdfPages(const QString& path) {
  const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                          path, QStringLiteral("-")});
  // pdftotext ends each page with a form feed, so the split leaves an empty last piece, which is
  // dropped.
  QStringList pages = text.split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
  for (QString& p : pages) {
    QStringList lines = p.split(QLatin1Char('\n'));
    // A line such as "  Итого\t\t 12 " becomes "Итого 12"; lines left empty are then removed.
    for (QString& l : lines) l = l.replace(blanks, QStringLiteral(" ")).trimmed();
    lines.removeAll(QString());
    p = lines.join(QLatin1Char('\n'));
  }
  return pages;
}

QVector<PdfWord> pdfWords(const QString& path) {
  const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                          path, QStringLiteral("-")});
  // The alternation matches either a page start or a word, so one pass keeps words in document
  // order.
  static const QRegularExpression tag(
      QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
  QVector<PdfWord> words;
  // Starts at -1 so the first page tag makes it 0.
  int page = -1;
  // Converts points (1/72 inch) to 1/96 inch: an xMin of 72 becomes 96.
  const double k = 96.0 / 72.0;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    PdfWord w;
    w.page = page;
    w.x = m.captured(1).toDouble() * k;
    w.y = m.captured(2).toDouble() * k;
    w.right = m.captured(3).toDouble() * k;
    w.bottom = m.captured(4).toDouble() * k;
    w.text = m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"))
                 .replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
    words << w;
  }
  return words;
}

QVector<PdfFont> pdfFonts(const QString& path) {
  const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QVector<PdfFont> fonts;
  static const QRegularExpression row(QStringLiteral("^(\\S+)\\s+.*\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
  // The first two lines are the table's header and its dashed rule.
  for (const QString& l : lines.mid(2)) {
    const auto m = row.match(l);
    if (!m.hasMatch()) continue;
    PdfFont f;
    f.name = m.captured(1).section(QLatin1Char('+'), -1);
    // pdffonts prints emb, sub and uni columns in that order; the sub column is not kept.
    f.embedded = m.captured(2) == QLatin1String("yes");
    f.toUnicode = m.captured(4) == QLatin1String("yes");
    fonts << f;
  }
  return fonts;
}

}  // namespace tvx::test
