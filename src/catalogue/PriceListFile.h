#pragma once
// The company's price list as a dBASE table (.dbf): the header checked before anything is trusted,
// then the records read by number. Fields are addressed by position: 1 the article, 3 the name
// (code page 866), 5 the score, 6 the base price; 2 and 4 are not read. The file is only ever
// read: whatever code-page mark its header carries, the names are decoded as code page 866, unless
// they plainly are in another one (UTF-8, as LibreOffice writes, or Windows-1251), which is then
// read and named.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <stdexcept>

#include "util/Decimal.h"

namespace tvx {

// A file that cannot be imported as a whole; `what()` is the UTF-8 of a message for the user.
class PriceListFileError : public std::runtime_error {
 public:
  explicit PriceListFileError(const QString& message)
      : std::runtime_error(message.toUtf8().toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

struct PriceListRecord {
  int recordNo = 0;  // 1-based record number in the table
  int article = 0;   // the whole part of field 1
  QString name;      // field 3, trimmed
  Decimal score;     // field 5, as written
  Decimal basePrice; // field 6, as written
};

enum class PriceListCodePage { Cp866, Utf8, Cp1251 };
// "DOS (CP866)", "UTF-8", "Windows-1251"
QString codePageName(PriceListCodePage cp);

struct PriceListFile {
  QVector<PriceListRecord> records;  // live records in record-number order
  int deletedRecords = 0;            // records flagged deleted, not read
  PriceListCodePage codePage = PriceListCodePage::Cp866;  // of the names
};

// Reads a whole price list from the bytes of a .dbf file. Throws PriceListFileError for anything
// that is not a complete table of the expected shape, a record whose article, score or price is
// not a number or empty, a name the catalogue cannot hold (a character outside Windows-1251, more
// than 150 characters), or names in no code page it can tell.
PriceListFile readPriceList(const QByteArray& bytes);
// The same from a file opened read-only.
PriceListFile readPriceListFile(const QString& path);

// Code page 866 (DOS Cyrillic) to text; a NUL byte ends the text.
QString decodeCp866(const char* data, qsizetype size);

}  // namespace tvx
