// Title and header rows, and the export of a report's records with its totals.
#include "spreadsheet/ExportSheet.h"

#include <stdexcept>

namespace tvx::sheet {

// Every variant merges the text over columns 1..lastColumn of the given row. Only TwoWayLarge also
// changes the row, doubling its height. Style fields a variant does not set keep CellStyle's
// defaults.
void putTitleRow(Workbook& wb, int row, int lastColumn, const QString& text, TitleStyle style) {
  CellStyle s;
  switch (style) {
    case TitleStyle::Plain:
      s = {.bold = true, .hAlign = HAlign::Center};
      break;
    case TitleStyle::Title:
      s = {.fontSize = 14, .bold = true, .hAlign = HAlign::Center};
      break;
    case TitleStyle::Subtitle:
      s = {.italic = true, .hAlign = HAlign::Left};
      break;
    case TitleStyle::SmallSubtitle:
      s = {.fontSize = 10, .italic = true, .hAlign = HAlign::Left};
      break;
    case TitleStyle::TwoWayLarge:
      s = {.fontSize = 12, .bold = true, .hAlign = HAlign::Center, .wrap = true};
      break;
    case TitleStyle::TwoWaySmall:
      s = {.fontSize = 10, .hAlign = HAlign::Left, .wrap = true};
      break;
  }
  wb.merge(row, 1, row, lastColumn, text, s);
  if (style == TitleStyle::TwoWayLarge) wb.setRowHeightFactor(row, 2);
}

void putHeaderRow(Workbook& wb, int row, const QStringList& titles, uint32_t borderColor, double fontSize) {
  const CellStyle s{.fontSize = fontSize, .bold = true, .hAlign = HAlign::Center, .border = true, .borderColor = borderColor};
  for (qsizetype i = 0; i < titles.size(); ++i) wb.write(row, int(i) + 1, titles[i], s);
}

namespace {

// A summed cell's exact value.
Decimal summand(const CellValue& v, int column) {
  // Decimals pass as they are, and integers become decimals with no fractional digits. An empty
  // cell or empty text gives a default Decimal. Anything else (a double, a date, non-empty text)
  // throws, naming the 1-based column.
  const auto& x = v.value();
  if (const auto* d = std::get_if<Decimal>(&x)) return *d;
  if (const auto* i = std::get_if<int64_t>(&x)) return Decimal::fromInt(*i, 0);
  if (v.isEmpty()) return {};
  if (const auto* t = std::get_if<QString>(&x); t && t->isEmpty()) return {};
  throw std::invalid_argument("column " + std::to_string(column) + " of the totals holds a value that is not an exact number");
}

}  // namespace

// The checks run before the Workbook is made: no records or no columns return false, and a missing
// cell function or a total outside 1..n throws. The rows follow from the subtitle. E.g. with a
// subtitle and 5 records: title in row 1, subtitle in 2, header in 3, data in 4..8 and totals in
// 9.
bool exportToExcel(const QString& path, const ReportExport& r) {
  const int n = int(r.columns.size());
  if (r.rowCount < 1 || n < 1) return false;
  if (!r.cell) throw std::invalid_argument("an export without its cell function");
  for (const ExportTotal& t : r.totals)
    if (t.sumColumn < 1 || t.sumColumn > n) throw std::invalid_argument("a total of a column the export does not have");

  Workbook wb(path);
  wb.setBaseStyle({.fontName = QString::fromUtf8(kExportFontName), .vAlign = r.verticalAlign});

  putTitleRow(wb, 1, n, r.title, r.titleStyle);
  int headerRow = 2;
  if (!r.subtitle.isEmpty()) {
    putTitleRow(wb, 2, n, r.subtitle, r.subtitleStyle);
    headerRow = 3;
  }
  QStringList titles;
  for (const ExportColumn& c : r.columns) titles << c.title;
  putHeaderRow(wb, headerRow, titles, r.borderColor);

  // The data block, one record per row.
  const int first = headerRow + 1;
  QVector<CellStyle> styles;
  for (const ExportColumn& c : r.columns)
    styles.push_back({.fontSize = 9, .hAlign = c.align, .border = true, .borderColor = r.borderColor});
  // One running sum per total, added to as the rows are written. The sums are taken even when
  // totalsLabelColumn is 0, so a summed cell that is not an exact number throws either way.
  QVector<Decimal> sums(r.totals.size());
  QVector<CellValue> values(n);
  for (int k = 0; k < r.rowCount; ++k) {
    // values is reused for every record. A total's sumColumn counts from 1, hence the -1 when its
    // cell is picked.
    for (int l = 0; l < n; ++l) values[l] = r.cell(k, r.columns[l].code);
    wb.writeRow(first + k, 1, values, styles);
    for (qsizetype t = 0; t < r.totals.size(); ++t) sums[t] += summand(values[r.totals[t].sumColumn - 1], r.totals[t].sumColumn);
  }

  // The totals row.
  const int below = first + r.rowCount;
  if (r.totalsLabelColumn > 0) {
    wb.write(below, r.totalsLabelColumn, QString::fromUtf8(kTotalsLabel), {.bold = true, .hAlign = HAlign::Right});
    const CellStyle totalStyle{.bold = true, .hAlign = HAlign::Center, .border = true, .borderColor = r.borderColor};
    for (qsizetype t = 0; t < r.totals.size(); ++t) {
      const ExportTotal& total = r.totals[t];
      // firstColumn 0 puts the total under its own column, and a lastColumn before the first
      // collapses to one cell. E.g. sumColumn 4, first 0, last 0 gives cells 4..4.
      const int from = total.firstColumn > 0 ? total.firstColumn : total.sumColumn;
      const int to = std::max(from, total.lastColumn);
      wb.merge(below, from, below, to, sums[t], totalStyle);
    }
  }
  // This is called before the column fitting, so the extra cells count for the widths.
  if (r.extraLines) r.extraLines(wb, below);

  wb.autoFitColumns(1, n);
  if (r.printTitleRow > 0) wb.setPrintTitleRows(r.printTitleRow, r.printTitleRow);
  wb.setMargins(kExportMarginsPt);
  wb.close();
  return true;
}

}  // namespace tvx::sheet
