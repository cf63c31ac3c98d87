#pragma once
// Reading a workbook the user chose: the first worksheet's used range (A1 to the last cell that
// holds a value) as a grid of typed cells. Office Open XML (.xlsx) and OpenDocument (.ods)
// workbooks are read as the zips of XML they are, the binary Excel 97-2003 format (.xls) record by
// record (libfreexl reads the older Excel 5/95 one); the format is told from the file's content,
// not from its name. The reading runs in a program of its own (tovarix-sheet-reader).
//
// Whatever the file holds (nothing, a damaged zip, a password, another kind of file, a sheet
// too large to hold in memory), the reader either returns the grid or throws ReadError, whose
// what() is the message for the user.
#include <QString>
#include <QVariant>
#include <QVector>

#include <stdexcept>

namespace tvx::sheet {

// The file could not be read as a workbook; what() is the user's message.
class ReadError : public std::runtime_error {
 public:
  explicit ReadError(const char* userText, const QString& detail = QString())
      : std::runtime_error(userText), detail_(detail) {}
  const QString& detail() const { return detail_; }

 private:
  QString detail_;
};

// The user's texts of the reader's failures.
inline const char* const kUnreadableText = "Файл не является книгой MS Excel или поврежден!";
inline const char* const kProtectedText = "Книга MS Excel защищена паролем!";
inline const char* const kTooLargeText = "Лист книги MS Excel слишком велик!";
inline const char* const kCannotOpenText = "Не удалось открыть файл!";

// One cell as the sheet holds it. A formula cell holds its last computed result.
struct Cell {
  enum class Kind { Empty, Number, Text, Bool, Date, Error };
  Kind kind = Kind::Empty;
  // Number: double; Text: QString; Bool: bool; Date: QDate or QDateTime; Error: the error's
  // text (e.g. "#DIV/0!"); Empty: invalid.
  QVariant value;

  // The cell as text, as a spreadsheet program hands it to a macro: a whole number without a
  // fraction ("123", never "123.0" or "1e+05"), other numbers in their shortest exact form with
  // ".", booleans "True"/"False", dates dd.mm.yyyy, errors their text, empty "".
  QString text() const;
  // The value for a number conversion (see words::cellToNumber): an error cell gives an invalid
  // value, the others their value. (A formula saved without its computed result, as some writers
  // leave it, is an error cell with an empty text.)
  QVariant toVariant() const;
};

// The used range of a sheet: rows x columns cells, row-major, (1, 1) being A1.
struct CellGrid {
  int rows = 0;
  int columns = 0;
  QVector<Cell> cells;

  const Cell& at(int row, int column) const { return cells[(row - 1) * columns + (column - 1)]; }
};

// The largest used range read (rows x columns); a bigger one throws ReadError(kTooLargeText).
inline constexpr qint64 kMaxSheetCells = 3'000'000;

// The first worksheet of the workbook at `path`. Throws ReadError. The readers run in the reading
// program, so that no file can take the program down with them.
CellGrid readFirstSheet(const QString& path);
// The same in this process, for the fuzz target, which watches memory and time itself and needs
// the reading path's coverage (an Excel 5/95 workbook is refused here).
CellGrid readFirstSheetHere(const QString& path);

// The reading program: `argv` the workbook's path and the process id of the program that started
// it; writes the first sheet's cells as a message to standard output.
int sheetReaderMain(int argc, char** argv);

}  // namespace tvx::sheet
