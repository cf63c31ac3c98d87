#pragma once
// The width of a text as a spreadsheet program shows it in a given font: the sum of the glyph
// advances (no kerning) at 96 dots per inch. Fonts that do not exist on this system are measured
// with installed fonts of the same widths or of the same look (see Workbook::autoFitColumns);
// the font files are found through fontconfig and read with FreeType, so no window system is
// needed. Used by the workbook writer for its column fitting.
#include <QString>
#include <QStringView>

namespace tvx::sheet {

// The installed family a font name is measured with ("Tahoma Cyr" -> "DejaVu Sans").
QString measuringFamily(const QString& fontName);

// The measures of one font (name, bold, italic), found once and kept for the whole process;
// safe to use from any thread.
class FontMeasure {
 public:
  static const FontMeasure& get(const QString& fontName, bool bold, bool italic);

  // Width in pixels (96 dpi) of `text` at the size; the widest line when it has several.
  double widthPx(double sizePt, QStringView text) const;

  struct Face;
  explicit FontMeasure(Face* face) : face_(face) {}

 private:
  Face* face_;  // null when no font file could be read: widths are then estimated from lengths
};

}  // namespace tvx::sheet
