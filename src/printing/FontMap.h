#pragma once
// The fonts of the forms ("Arial Cyr", "Times New Roman Cyr", "Courier New Cyr", "Tahoma Cyr",
// "Tahoma", "Arial") stand for installed fonts with Cyrillic glyphs: Liberation Sans, Serif and
// Mono, and DejaVu Sans for Tahoma. Text is measured for layout at 96 dots per inch.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include "printing/ReportTemplate.h"

namespace tvx::printing {

// The installed family a form's font name stands for; other names stay as they are.
QString installedFamily(const QString& formFamily);

// The font of a form's field for a device of `dpi` drawn with a painter scaled from layout units
// (the size is corrected so that text keeps its size in layout units).
QFont deviceFont(const FontSpec& face, double dpi);

// Measures texts in layout units.
class TextMeasure {
 public:
  static TextMeasure& instance();
  // The font at 96 dpi and its line spacing in layout units.
  const QFont& font(const FontSpec& face);
  double lineSpacing(const FontSpec& face);
  // The width of a line of text and the font's height above the baseline.
  double advance(const QString& text, const FontSpec& face);
  double ascent(const FontSpec& face);
  // Breaks a text into the lines it takes in `width`: explicit line breaks kept; when `wrap`, words
  // wrapped at the places a line may break. A word wider than the width is broken anywhere when
  // `anywhere`, else left whole on a line of its own. `overflow`, when given, is set when a line is
  // wider than `width` (a line not wrapped, or such a word) before any break inside a word.
  QStringList lines(const QString& text, const FontSpec& face, double width, bool wrap, bool anywhere = true,
                    bool* overflow = nullptr);

 private:
  TextMeasure();
  struct Entry;
  Entry& entry(const FontSpec& face);
  struct Impl;
  Impl* d_;
};

}  // namespace tvx::printing
