#pragma once
// The transfer file: a store's purchases of the month as the month report writes them
// (TRANSFER.txt) and the import reads them, and the text-file conventions it shares with the
// distributors' list (DISTRS.txt). Pure functions over bytes and texts, without a database.
//
// A line holds tab-separated fields: the store, the distributor, the article, the quantity, the
// distributor's running number in the file and the store again; the import reads the first four.
// The files are cp1251 (a file that opens with a UTF-8 byte-order mark and is valid UTF-8 after it
// is read as UTF-8), lines
// end in CR LF (the reader also takes LF or a lone CR), the last line too, and there is no header.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <optional>

namespace tvx::transfer {

// The longest store or distributor number the work table holds.
inline constexpr int kMaxIdLength = 10;

struct Line {
  QString storeId;
  QString custId;
  int article = 0;
  int qty = 0;
  bool operator==(const Line&) const = default;
};

// The lines of a file's bytes, each without its line end; a line end at the very end of the file
// gives no empty last line. Empty lines inside the file are kept.
QStringList fileLines(const QByteArray& bytes);

// Field n (1-based) of a line: the text between the (n-1)-th and the n-th tab, as if a tab stood
// before and after the line; empty when the line has fewer fields.
QStringView field(QStringView line, int n);

// A decimal integer of 32 bits with an optional sign, nothing else around it.
std::optional<int> parseInt(QStringView text);

// The four fields the import reads, or nothing when the line cannot be read: the article or the
// quantity is not a 32-bit decimal integer (an empty field is not), or the store or distributor
// number is longer than the work table holds or has characters cp1251 lacks.
std::optional<Line> parseLine(QStringView line);

// A whole file read: the lines that could be read, and the 1-based numbers and texts of those
// that could not.
struct ParsedFile {
  int lineCount = 0;
  QVector<Line> lines;
  QVector<int> badNumbers;
  QStringList badTexts;
};
ParsedFile parseFile(const QByteArray& bytes);

// What a file sells, as a key to recognise the same report in another copy: a SHA-256 (64 hex
// digits) over the quantities summed per store, distributor and article, in that order, so that
// the order of the lines, their ends and how a quantity is split over lines do not change it.
struct Sale {
  QString storeId;
  QString custId;
  int article = 0;
  qint64 qty = 0;
};
QString salesKey(const QVector<Sale>& sales);

// Writing: a text field made safe for the format (every character below a blank becomes a
// blank, so no tab or line end inside a field splits it), and one line of fields appended to
// `out` in cp1251 (a character cp1251 lacks as '?'), tab-separated and ended by CR LF.
QString cleanField(QStringView text);
void appendLine(QByteArray& out, const QStringList& fields);

}  // namespace tvx::transfer
