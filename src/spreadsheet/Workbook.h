#pragma once
// A workbook file with one sheet, written row by row: typed cell values, cell styles, merges, row
// heights, column widths (fixed or fitted to the text), print title rows and margins.
//
// Rows and columns count from 1, like Cells(row, column) of a spreadsheet program. The sheet is
// streamed to a temporary file as it is written, so memory stays flat however many rows there
// are; the price is one rule: rows are written in ascending order. Any call that names a row
// (a cell, a row of cells, a merge, a row height) makes that row the current one and closes the
// rows above it; naming a closed row again throws SheetError. Within the current row and the rows
// below it, cells may be written in any order and written again.
//
// Every failure (a closed row, a cell inside a merge, a refused merge, a value the format cannot
// hold, a file that cannot be written) throws SheetError, whose what() is the user's message.
// The file appears only when close() succeeds.
#include <QDate>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <span>
#include <variant>

#include "spreadsheet/SheetError.h"
#include "util/Decimal.h"

namespace tvx::sheet {

// Colours as the spreadsheet program's automation gives them: 0x00BBGGRR (red in the low byte).
inline constexpr uint32_t kBlack = 0;
inline constexpr uint32_t kBlue = 16711680;  // 0xFF0000: RGB 0000FF

// One cell's value. Texts are always text cells, never read as numbers, dates or formulas
// ("0000123", "05.03.1970" and "=1+1" stay as typed). Integers, decimals and doubles are number
// cells (a Decimal holds the double nearest to its exact value). A date is a date serial shown
// as dd.mm.yyyy (a date before 1900, which the format cannot hold, is written as that text); a
// null QDate is an empty cell. The empty value writes an empty cell that still
// carries its style (borders).
class CellValue {
 public:
  CellValue() = default;
  CellValue(const QString& text) : v_(text) {}
  CellValue(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
  CellValue(int i) : v_(int64_t(i)) {}
  CellValue(long i) : v_(int64_t(i)) {}
  CellValue(long long i) : v_(int64_t(i)) {}
  CellValue(const Decimal& d) : v_(d) {}
  CellValue(double d) : v_(d) {}
  CellValue(const QDate& date) : v_(date) {}

  using Variant = std::variant<std::monostate, QString, int64_t, Decimal, double, QDate>;
  const Variant& value() const { return v_; }
  bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }

 private:
  Variant v_;
};

enum class HAlign { General, Left, Center, Right };  // General: texts left, numbers right
enum class VAlign { Bottom, Center, Top };

// How a cell looks. Fields left at their defaults here take the workbook's base style (see
// setBaseStyle): an empty font name, a size of 0 and the bottom vertical alignment.
struct CellStyle {
  QString fontName{};     // the name stored in the file (see autoFitColumns for measuring)
  double fontSize = 0;    // points
  bool bold = false;
  bool italic = false;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  bool border = false;    // thin lines on all four edges of the cell
  uint32_t borderColor = kBlack;  // 0x00BBGGRR
  QString numberFormat{}; // e.g. "0.00"; empty: General, and dd.mm.yyyy for dates

  bool operator==(const CellStyle&) const = default;
};

class Workbook {
 public:
  // The sheet's standard row height in points (the file's default row height).
  static constexpr double kStandardRowHeight = 15.0;
  // Font and size of cells whose style (and the base style) names none.
  static constexpr const char* kDefaultFontName = "Calibri";
  static constexpr double kDefaultFontSize = 11.0;

  // A new, empty workbook that close() will write to `path` (an existing file there is replaced
  // only when close() succeeds). Throws SheetError when the folder does not exist.
  explicit Workbook(const QString& path);
  // An unclosed workbook is dropped: nothing is written and no partial file remains.
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  const QString& path() const { return path_; }

  // The style every later cell starts from: its font name, size and vertical alignment fill the
  // fields a cell's own style leaves at their defaults. E.g. {.fontName = "Tahoma Cyr"} puts
  // every cell written afterwards in that font unless its style names another.
  void setBaseStyle(const CellStyle& base);

  void write(int row, int column, const CellValue& value, const CellStyle& style = {});
  // values[i] goes to (row, column + i), all in one style, or each in its own (styles has one
  // entry per value).
  void writeRow(int row, int column, std::span<const CellValue> values, const CellStyle& style = {});
  void writeRow(int row, int column, std::span<const CellValue> values, std::span<const CellStyle> styles);
  // A block of rows: rows[i][j] goes to (row + i, column + j).
  void writeBlock(int row, int column, const QVector<QVector<CellValue>>& rows, const CellStyle& style = {});

  // Merges the range (rows r1..r2, columns c1..c2) into one cell holding `value`; every cell of
  // the range gets the style (so borders run round the whole range). r1 becomes the current
  // row; a range over several rows stays open downwards, and the other cells of its later rows
  // are written as usual. A range overlapping an earlier merge is refused, and so is a later
  // write into a merged range. A range of one cell is written as a plain cell.
  void merge(int r1, int c1, int r2, int c2, const CellValue& value, const CellStyle& style = {});

  // The row's height: factor x kStandardRowHeight.
  void setRowHeightFactor(int row, double factor);
  // Fixed widths in characters of the default font's digits (as a spreadsheet program counts).
  void setColumnWidth(int firstColumn, int lastColumn, double width);
  // Fits each column of the range to the widest text written in it so far (cells of merged
  // ranges do not count), as a spreadsheet program's AutoFit does; a column with nothing in it
  // keeps its width. Texts are measured with the cell's font: "Tahoma Cyr" and "Tahoma" with
  // DejaVu Sans, "Arial" and "Arial Cyr" with Liberation Sans, "Times New Roman [Cyr]" with
  // Liberation Serif, "Courier New [Cyr]" with Liberation Mono, any other name with the font
  // fontconfig picks for it. The file keeps the names the styles give. Numbers and dates are
  // measured as they are displayed.
  void autoFitColumns(int firstColumn, int lastColumn);

  // Rows printed at the top of every page (e.g. 2, 2 gives "$2:$2").
  void setPrintTitleRows(int firstRow, int lastRow);
  // All four page margins, in points.
  void setMargins(double points);

  // Writes the file. Throws SheetError when it cannot; then no file is left at path().
  // Nothing may be written after close().
  void close();
  bool isClosed() const { return closed_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  QString path_;
  bool closed_ = false;
};

}  // namespace tvx::sheet
