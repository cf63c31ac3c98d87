#pragma once
// A written PDF read back with poppler's command-line tools: its text as laid out, its words with
// their boxes, its fonts.
#include <QString>
#include <QStringList>
#include <QVector>

namespace tvx::test {

// The text of a PDF by `pdftotext -layout`, one string per page, runs of blanks made one blank.
QStringList pdfPages(const QString& path);

struct PdfWord {
  int page = 0;  // from 0
  QString text;
  double x = 0, y = 0, right = 0, bottom = 0;  // layout units (1/96 inch) from the page's corner
};
// Every word by `pdftotext -bbox`.
QVector<PdfWord> pdfWords(const QString& path);

struct PdfFont {
  QString name;  // without the subset prefix ("LiberationSans-Bold")
  bool embedded = false;
  bool toUnicode = false;
};
// The fonts by `pdffonts`.
QVector<PdfFont> pdfFonts(const QString& path);

}  // namespace tvx::test
