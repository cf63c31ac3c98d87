#pragma once
// What the report windows, the order documents and the other exports share when they write a
// workbook: the title rows in their variants, the header row, and the whole export of a report
// (title, optional subtitle, header, one row per record, a totals row, extra lines, fitted
// columns, page setup), so that a report only says its columns, their codes and its totals.
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "spreadsheet/Workbook.h"

namespace tvx::sheet {

// The text of a totals row's label cell.
inline const char* const kTotalsLabel = "Итого:";

// Title rows: the text merged over columns 1..lastColumn of the row, then the variant's style.
enum class TitleStyle {
  Plain,          // bold, centred (a plain title followed by size 14 is the Title variant)
  Title,          // size 14, bold, centred
  Subtitle,       // italic, left
  SmallSubtitle,  // size 10, italic, left
  TwoWayLarge,    // the two-way title with its flag set: size 12, bold, centred, wrapped, and the
                  // row twice the standard height
  TwoWaySmall,    // the two-way title with its flag clear: size 10, left, wrapped
};

void putTitleRow(Workbook& wb, int row, int lastColumn, const QString& text, TitleStyle style);

// The two-way title by its flag.
inline void putTwoWayTitleRow(Workbook& wb, int row, int lastColumn, const QString& text, bool flag) {
  putTitleRow(wb, row, lastColumn, text, flag ? TitleStyle::TwoWayLarge : TitleStyle::TwoWaySmall);
}

// titles[i] into column i + 1 of the row, each cell with thin borders of the colour (blue for
// the reports, black for the order documents and the bonus export), centred, size 10 (unless a
// block in another size takes the row in), bold.
void putHeaderRow(Workbook& wb, int row, const QStringList& titles, uint32_t borderColor = kBlue,
                  double fontSize = 10);

// One column of a report's export.
struct ExportColumn {
  QString title;
  int code = 0;                     // handed to ReportExport::cell
  HAlign align = HAlign::General;   // of its data cells
};

// One total of the totals row: the exact sum of a data column's numbers, written into the
// cells firstColumn..lastColumn of the totals row (merged when they are two or more). Columns
// count from 1; a first column of 0 puts the total under its own column.
struct ExportTotal {
  int sumColumn = 0;
  int firstColumn = 0;
  int lastColumn = 0;
};

struct ReportExport {
  QString title;
  TitleStyle titleStyle = TitleStyle::Title;
  // When not empty: row 2, with the header in row 3; else the header is in row 2.
  QString subtitle;
  TitleStyle subtitleStyle = TitleStyle::Subtitle;

  QVector<ExportColumn> columns;

  // The records: rowCount of them, and the value of a record (0-based) for a column's code.
  // A code the report does not know gives {} (an empty cell that keeps its borders).
  int rowCount = 0;
  std::function<CellValue(int record, int code)> cell;

  // Borders of the header and the data cells, and of the totals.
  uint32_t borderColor = kBlue;

  // The totals row, right below the data: "Итого:" in this column, right-aligned, and the
  // totals, centred with thin borders, all bold. 0: no totals row. The summed data cells must
  // be integers, decimals or empty.
  int totalsLabelColumn = 0;
  QVector<ExportTotal> totals;

  // Lines of the report's own after the data: called with the row below the data block (the
  // totals row when there is one, which may still take cells). Its cells are in the export's
  // font and count for the column fitting.
  std::function<void(Workbook& wb, int row)> extraLines;

  // Printed at the top of every page (e.g. 2: "$2:$2"); 0 for none.
  int printTitleRow = 0;
  // Vertical alignment of every cell.
  VAlign verticalAlign = VAlign::Bottom;
};

// Font of every cell of an export, and its page margins in points.
inline const char* const kExportFontName = "Tahoma Cyr";
inline constexpr double kExportMarginsPt = 28;

// Writes the report to a new workbook at `path`: title (and subtitle), header, the data block
// (font size 9, thin borders), the totals row, the extra lines, all in kExportFontName; the
// columns 1..N fitted to their texts (merged titles do not count), the print title row, margins
// of 28 points. With no records or no columns nothing is written, no file is made, and the
// result is false. Throws SheetError when the workbook cannot be written (no file is left).
bool exportToExcel(const QString& path, const ReportExport& report);

}  // namespace tvx::sheet
