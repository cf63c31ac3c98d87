#pragma once
// The workbook formats read by the sheet reader, each from the file's bytes: Office Open XML
// (.xlsx) and OpenDocument (.ods) packages, zips of XML parts read with Qt's XML reader, and the
// binary Excel 97-2003 format (.xls), a compound file whose workbook stream is read record by
// record. Each gives the first worksheet's cells as the sheet holds them (a formula by its
// computed result) or throws ReadError; any other exception means a damaged file.
#include <QByteArray>

#include <utility>
#include <vector>

#include "spreadsheet/SheetReader.h"

namespace tvx::sheet {

// The largest sheet the spreadsheet programs make: 1 048 576 rows, 16 384 columns (XFD).
inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetColumns = 16384;

// The cells of one sheet by position (0-based), kept sparsely in the order they came; a cell given
// again replaces the earlier one when the grid is made. Empty cells are not kept.
class SheetCells {
 public:
  void put(qint64 row, qint64 col, Cell cell);
  CellGrid grid();

 private:
  std::vector<std::pair<qint64, Cell>> cells_;
};

// A spreadsheet serial day number (days since 30.12.1899, or since 01.01.1904 in the 1904 date
// system) as a date, with its time when it has a fraction; an invalid cell value when out of range.
Cell serialDateCell(double serial, bool system1904);
// True when a number format code shows a date or a time (d, m, y, h, s outside quotes and brackets).
bool isDateFormatCode(const QString& code);
// True for the built-in number formats that show dates and times.
bool isBuiltinDateFormat(int id);

// A zip package: an .xlsx (its parts named absolutely or relatively) or an .ods.
CellGrid readPackage(const QByteArray& bytes);
// A compound file holding an Excel 97-2003 workbook. An older workbook (Excel 5/95) throws
// NotBiff8, for the older reader to take.
struct NotBiff8 {};
CellGrid readXls(const QByteArray& bytes);

}  // namespace tvx::sheet
