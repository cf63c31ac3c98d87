// The binary Excel 97-2003 workbook (BIFF8): the compound file's "Workbook" stream, its global
// records (shared strings, number formats, cell styles, sheets), then the first worksheet's cell
// records. A formula counts by the result stored with it; booleans and error cells keep their kind.
#include <QHash>
#include <QString>
#include <QVector>

#include <cstring>
#include <optional>

#include "spreadsheet/SheetFormats.h"

namespace tvx::sheet {

namespace {

// Every structural fault in the file ends here as a ReadError carrying the same user text, with
// the short English description as its second argument.
[[noreturn]] void damaged(const char* what) { throw ReadError(kUnreadableText, QString::fromLatin1(what)); }

// Little-endian reads with no bounds check; callers first make sure that 2 or 4 bytes are there.
quint16 u16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
quint32 u32(const char* p) { return quint32(u16(p)) | (quint32(u16(p + 2)) << 16); }

// ------------------------------------------------------------------ the compound file

class CompoundFile {
 public:
  // Reads the header, builds the sector allocation table, then loads the directory, the mini
  // stream and the mini allocation table, all up front, so that stream() only walks chains. Only
  // 512- and 4096-byte sectors and 64-byte mini sectors are accepted.
  explicit CompoundFile(const QByteArray& bytes) : b_(bytes) {
    if (b_.size() < 512) damaged("a compound file shorter than its header");
    const int shift = u16(at(0x1E, 2));
    if (shift != 9 && shift != 12) damaged("a sector size");
    sector_ = 1 << shift;
    const int miniShift = u16(at(0x20, 2));
    if (miniShift != 6) damaged("a mini sector size");
    miniCutoff_ = u32(at(0x38, 4));
    // Counts the sectors after the header, rounded up: with a 1636-byte file and 512-byte sectors,
    // (1636 - 512 + 511) / 512 gives 3.
    sectors_ = quint32((qint64(b_.size()) - sector_ + sector_ - 1) / sector_);
    // the sectors of the allocation table: 109 in the header, the rest in a chain of their own
    QVector<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) {
      const quint32 s = u32(at(0x4C + 4 * i, 4));
      if (s < kLast) fatSectors << s;
    }
    quint32 difat = u32(at(0x44, 4));
    // Each sector of this chain holds sector_/4 - 1 table sector numbers (127 for 512 bytes), and
    // its last four bytes point to the next; the guard stops a chain that runs longer than the
    // file has sectors.
    for (quint32 guard = 0; difat < kLast; ++guard) {
      if (guard > sectors_) damaged("a loop in the allocation table's chain");
      const char* s = sectorAt(difat);
      for (int i = 0; i < sector_ / 4 - 1; ++i) {
        const quint32 f = u32(s + 4 * i);
        if (f < kLast) fatSectors << f;
      }
      difat = u32(s + sector_ - 4);
    }
    // Refuses an allocation table that claims more sectors than the file holds, before it is read
    // in.
    if (qint64(fatSectors.size()) > qint64(sectors_) + 1) damaged("an allocation table larger than the file");
    fat_.reserve(fatSectors.size() * (sector_ / 4));
    for (quint32 s : fatSectors) {
      const char* p = sectorAt(s);
      for (int i = 0; i < sector_ / 4; ++i) fat_ << u32(p + 4 * i);
    }
    // The directory's size is not stored, so its whole chain is read (size -1).
    directory_ = chain(fat_, u32(at(0x30, 4)), -1, false);
    if (directory_.size() < 128) damaged("no directory");
    // the root entry holds the mini stream; the mini allocation table is a chain of its own
    miniStream_ = chain(fat_, u32(directory_.constData() + 116), qint64(u32(directory_.constData() + 120)), false);
    const QByteArray miniFat = chain(fat_, u32(at(0x3C, 4)), -1, false);
    for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4) miniFat_ << u32(miniFat.constData() + i);
  }

  // The stream of a directory entry by name; empty when there is none.
  std::optional<QByteArray> stream(const QString& name) const {
    // Entries are 128 bytes; only type 2 (a stream) counts, and the name is UTF-16 whose byte
    // count includes a two-byte terminator, so "Workbook" has nameBytes 18 and 8 characters are
    // compared, ignoring case.
    for (qsizetype e = 0; e + 128 <= directory_.size(); e += 128) {
      const char* d = directory_.constData() + e;
      const int type = quint8(d[66]);
      const int nameBytes = u16(d + 64);
      if (type != 2 || nameBytes < 2 || nameBytes > 64) continue;
      QString n;
      for (int i = 0; i < nameBytes - 2; i += 2) n += QChar(u16(d + i));
      if (n.compare(name, Qt::CaseInsensitive) != 0) continue;
      const quint32 start = u32(d + 116);
      const qint64 size = u32(d + 120);
      // Streams smaller than the header's cutoff live in 64-byte pieces of the mini stream,
      // chained through the mini table.
      if (size < miniCutoff_) return chain(miniFat_, start, size, true);
      return chain(fat_, start, size, false);
    }
    return std::nullopt;
  }

 private:
  // Sector numbers from this value up are markers rather than sectors, so any chain walk stops on
  // them.
  static constexpr quint32 kLast = 0xFFFFFFFA;  // the markers of free, end-of-chain and table sectors

  const char* at(qsizetype offset, qsizetype n) const {
    if (offset < 0 || offset + n > b_.size()) damaged("a compound file cut short");
    return b_.constData() + offset;
  }
  // The header takes the first sector-sized slot, so sector s begins at (s + 1) × sector size.
  const char* sectorAt(quint32 s) const { return at((qint64(s) + 1) * sector_, sector_); }

  // The bytes of a chain of sectors (of the file, or of the mini stream), cut to `size` when known.
  QByteArray chain(const QVector<quint32>& table, quint32 start, qint64 size, bool mini) const {
    QByteArray out;
    const int unit = mini ? 64 : sector_;
    // Rejects a claimed size beyond the file before any sector is read.
    if (size > b_.size() + unit) damaged("a stream larger than the file");
    for (quint32 s = start, guard = 0; s < kLast; ++guard) {
      // A walk longer than the table has entries can only be a loop; a sector number past the
      // table is refused too.
      if (guard > quint32(table.size()) || s >= quint32(table.size())) damaged("a broken chain of sectors");
      if (mini) {
        const qint64 off = qint64(s) * 64;
        if (off + 64 > miniStream_.size()) damaged("a mini sector outside the mini stream");
        out.append(miniStream_.constData() + off, 64);
      } else {
        out.append(sectorAt(s), sector_);
      }
      // Stops as soon as enough bytes are in, so a chain longer than the size is not followed
      // further.
      if (size >= 0 && out.size() >= size) break;
      s = table[s];
    }
    if (size >= 0) {
      if (out.size() < size) damaged("a stream shorter than its entry says");
      // Cuts the last sector's slack: a 100-byte mini stream reads two 64-byte pieces (128 bytes)
      // and keeps 100.
      out.truncate(size);
    }
    return out;
  }

  const QByteArray& b_;
  int sector_ = 512;
  qint64 miniCutoff_ = 4096;
  quint32 sectors_ = 0;
  QVector<quint32> fat_, miniFat_;
  QByteArray directory_, miniStream_;
};

// ------------------------------------------------------------------ records

struct Record {
  quint16 type = 0;
  QByteArray data;
};

class Records {
 public:
  // Walks records from `from`, each a 2-byte type, a 2-byte length and that many bytes.
  explicit Records(const QByteArray& s, qsizetype from = 0) : s_(s), at_(from) {}
  bool next(Record& r) {
    if (at_ + 4 > s_.size()) return false;
    r.type = u16(s_.constData() + at_);
    const quint16 len = u16(s_.constData() + at_ + 2);
    if (at_ + 4 + len > s_.size()) damaged("a record cut short");
    // The record's data points into the stream without a copy, so it is valid only while that
    // stream lives.
    r.data = QByteArray::fromRawData(s_.constData() + at_ + 4, len);
    at_ += 4 + len;
    return true;
  }
  // Gives 0 at the end of the stream, which matches none of the record types looked for.
  quint16 peekType() const { return at_ + 4 <= s_.size() ? u16(s_.constData() + at_) : 0; }

 private:
  const QByteArray& s_;
  qsizetype at_;
};

enum : quint16 {
  kBof = 0x0809, kEof = 0x000A, kFilePass = 0x002F, kDateMode = 0x0022, kBoundSheet = 0x0085, kSst = 0x00FC,
  kContinue = 0x003C, kFormat = 0x041E, kXf = 0x00E0, kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD,
  kLabelSst = 0x00FD, kLabel = 0x0204, kBoolErr = 0x0205, kFormula = 0x0006, kString = 0x0207, kRString = 0x00D6,
  kSharedFormula = 0x04BC, kArray = 0x0221, kTable = 0x0236
};

// A record's data with its CONTINUE records, read as one run of bytes where a string's characters
// may carry on in the next piece after a byte saying how wide they are there.
class Pieces {
 public:
  void add(const QByteArray& d) { pieces_ << d; }
  // No byte left (between strings, where a string may begin in the next piece as it is).
  bool atEnd() {
    // Moves past pieces that are used up so that a string starting at a piece boundary starts at
    // the next piece's first byte.
    while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) {
      ++piece_;
      pos_ = 0;
    }
    return piece_ >= pieces_.size();
  }
  // Crosses into the next piece when the current one is used up, so a number may span a CONTINUE
  // boundary.
  quint8 byte() {
    settle();
    const quint8 v = quint8(pieces_[piece_][pos_]);
    ++pos_;
    return v;
  }
  quint16 word() { return quint16(byte() | (byte() << 8)); }
  quint32 dword() { return quint32(word()) | (quint32(word()) << 16); }
  void skip(qint64 n) {
    while (n > 0) {
      settle();
      const qint64 step = std::min<qint64>(n, pieces_[piece_].size() - pos_);
      pos_ += step;
      n -= step;
    }
  }
  // An XLUnicodeRichExtendedString (the shared strings) or, with `rich` false, an XLUnicodeString.
  QString string(bool richAllowed = true) {
    const quint16 count = word();
    quint8 flags = byte();
    quint16 runs = 0;
    quint32 ext = 0;
    if (richAllowed && (flags & 0x08)) runs = word();
    if (richAllowed && (flags & 0x04)) ext = dword();
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i) {
      // pieces_.value gives an empty array past the last piece, so this also holds at the very
      // end.
      if (pos_ >= pieces_.value(piece_).size()) {
        // the characters go on in the next piece, which starts with their width
        ++piece_;
        pos_ = 0;
        if (piece_ >= pieces_.size()) damaged("a string cut short");
        // A string that goes on in a CONTINUE piece gets a fresh flags byte there, so its width
        // may change halfway; the run and extra counts read earlier still hold.
        flags = byte();
      }
      s += QChar((flags & 0x01) ? word() : byte());
    }
    skip(qint64(runs) * 4 + ext);
    return s;
  }

 private:
  void settle() {
    while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) {
      ++piece_;
      pos_ = 0;
    }
    if (piece_ >= pieces_.size()) damaged("a record cut short");
  }
  QVector<QByteArray> pieces_;
  qsizetype piece_ = 0;
  qsizetype pos_ = 0;
};

// Bit 1 chooses a 30-bit signed integer in the upper bits, otherwise the upper 30 bits of a
// double's high word; bit 0 divides by 100: rk 0x192 gives 402 >> 2 = 100, rk 0x193 gives 1.0.
double rkValue(quint32 rk) {
  double v;
  if (rk & 0x02) {
    v = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 0x01) ? v / 100.0 : v;
}

// Codes not listed show as "#ERR!".
QString errorText(quint8 code) {
  switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERR!");
  }
}

void need(const Record& r, int n) {
  if (r.data.size() < n) damaged("a cell record cut short");
}

}  // namespace

// Needs the compound file's "Workbook" stream in version 0x0600, then reads the global records up
// to their end, and then the records of the first worksheet from its recorded offset.
CellGrid readXls(const QByteArray& bytes) {
  const CompoundFile file(bytes);
  const std::optional<QByteArray> workbook = file.stream(QStringLiteral("Workbook"));
  // Without a workbook stream, an "EncryptionInfo" stream means a protected file and a "Book"
  // stream an older format; anything else is damage.
  if (!workbook) {
    if (file.stream(QStringLiteral("EncryptionInfo"))) throw ReadError(kProtectedText);
    if (file.stream(QStringLiteral("Book"))) throw NotBiff8{};
    damaged("no workbook stream");
  }
  const QByteArray& s = *workbook;
  Records globals(s);
  Record r;
  if (!globals.next(r) || r.type != kBof || r.data.size() < 4) damaged("no workbook header");
  if (u16(r.data.constData()) != 0x0600) throw NotBiff8{};

  QVector<QString> strings;
  QHash<int, bool> dateFormats;
  QVector<int> xfFormats;
  bool system1904 = false;
  qint64 sheetAt = -1;
  while (globals.next(r) && r.type != kEof) {
    switch (r.type) {
      case kFilePass: throw ReadError(kProtectedText);
      case kDateMode: system1904 = r.data.size() >= 2 && u16(r.data.constData()) == 1; break;
      case kBoundSheet:
        // the first worksheet (type 0) in the workbook's order
        if (sheetAt < 0 && r.data.size() >= 6 && quint8(r.data[5]) == 0) sheetAt = u32(r.data.constData());
        break;
      case kFormat: {
        if (r.data.size() < 5) break;
        Pieces p;
        p.add(r.data);
        const int id = p.word();
        // Maps each custom format id to whether its code shows a date, so that later number cells
        // in it become dates.
        dateFormats.insert(id, isDateFormatCode(p.string(false)));
        break;
      }
      case kXf:
        // Keeps each cell style's format id in record order, so a cell's style index looks up its
        // format here.
        if (r.data.size() >= 4) xfFormats << u16(r.data.constData() + 2);
        break;
      case kSst: {
        Pieces p;
        p.add(r.data);
        // The shared string table runs on through CONTINUE records, which are gathered before any
        // string is read.
        while (globals.peekType() == kContinue) {
          globals.next(r);
          p.add(r.data);
        }
        p.dword();
        const quint32 unique = p.dword();
        // The total count is skipped; the reservation is capped at 2^20 so that a damaged count
        // does not allocate without bound, and reading stops where the bytes end.
        strings.reserve(int(std::min<quint32>(unique, 1u << 20)));
        for (quint32 i = 0; i < unique && !p.atEnd(); ++i) strings << p.string();
        break;
      }
      default: break;
    }
  }
  // A workbook with no worksheet reads as an empty grid.
  if (sheetAt < 0) return CellGrid();
  if (sheetAt >= s.size()) damaged("a sheet outside the workbook stream");
  auto isDate = [&](int xf) {
    if (xf < 0 || xf >= xfFormats.size()) return false;
    const int f = xfFormats[xf];
    // A custom format found in the workbook wins over the built-in list for the same id.
    return dateFormats.contains(f) ? dateFormats.value(f) : isBuiltinDateFormat(f);
  };
  auto number = [&](int xf, double v) { return isDate(xf) ? serialDateCell(v, system1904) : Cell{Cell::Kind::Number, v}; };

  SheetCells cells;
  Records sheet(s, sheetAt);
  if (!sheet.next(r) || r.type != kBof) damaged("no sheet header");
  while (sheet.next(r) && r.type != kEof) {
    const char* d = r.data.constData();
    switch (r.type) {
      case kNumber: {
        need(r, 14);
        double v;
        std::memcpy(&v, d + 6, sizeof v);
        // Cell records start with row, column and style index; the double follows at byte 6.
        cells.put(u16(d), u16(d + 2), number(u16(d + 4), v));
        break;
      }
      case kRk:
        need(r, 10);
        cells.put(u16(d), u16(d + 2), number(u16(d + 4), rkValue(u32(d + 6))));
        break;
      case kMulRk: {
        need(r, 6);
        const int row = u16(d);
        const int first = u16(d + 2);
        // After row and first column come 6-byte (style, value) pairs and a final 2-byte last
        // column: an 18-byte record passes i = 0 (10 <= 16) and i = 1 (16 <= 16), so it holds two
        // cells.
        for (int i = 0; 4 + 6 * (i + 1) <= r.data.size() - 2; ++i)
          cells.put(row, first + i, number(u16(d + 4 + 6 * i), rkValue(u32(d + 6 + 6 * i))));
        break;
      }
      case kLabelSst: {
        need(r, 10);
        const quint32 i = u32(d + 6);
        if (i >= quint32(strings.size())) damaged("a shared string out of range");
        cells.put(u16(d), u16(d + 2), {Cell::Kind::Text, strings[int(i)]});
        break;
      }
      case kLabel:
      case kRString: {
        need(r, 9);
        Pieces p;
        // The string starts after row, column and style, without the rich-text fields.
        p.add(r.data.mid(6));
        cells.put(u16(d), u16(d + 2), {Cell::Kind::Text, p.string(false)});
        break;
      }
      case kBoolErr:
        need(r, 8);
        // Byte 7 says whether byte 6 is an error code or a boolean value.
        if (quint8(d[7])) cells.put(u16(d), u16(d + 2), {Cell::Kind::Error, errorText(quint8(d[6]))});
        else cells.put(u16(d), u16(d + 2), {Cell::Kind::Bool, quint8(d[6]) != 0});
        break;
      case kFormula: {
        need(r, 20);
        const int row = u16(d), col = u16(d + 2);
        // A result whose top two bytes are 0xFFFF is not a number; byte 6 then tells its kind.
        if (u16(d + 12) != 0xFFFF) {
          double v;
          std::memcpy(&v, d + 6, sizeof v);
          cells.put(row, col, number(u16(d + 4), v));
          break;
        }
        switch (quint8(d[6])) {
          case 0:  // a text result, in the STRING record that follows (after a shared or array formula)
            // Shared, array and table records may come between a formula and its STRING record;
            // without a STRING record no cell is written.
            while (sheet.peekType() == kSharedFormula || sheet.peekType() == kArray || sheet.peekType() == kTable) {
              Record skipped;
              sheet.next(skipped);
            }
            if (sheet.peekType() == kString) {
              Record str;
              sheet.next(str);
              Pieces p;
              p.add(str.data);
              while (sheet.peekType() == kContinue) {
                sheet.next(str);
                p.add(str.data);
              }
              cells.put(row, col, {Cell::Kind::Text, p.string(false)});
            }
            break;
          case 1: cells.put(row, col, {Cell::Kind::Bool, quint8(d[8]) != 0}); break;
          case 2: cells.put(row, col, {Cell::Kind::Error, errorText(quint8(d[8]))}); break;
          default: break;  // an empty text
        }
        break;
      }
      default: break;
    }
  }
  // Cells are gathered by row and column and turned into the grid once, at the end.
  return cells.grid();
}

}  // namespace tvx::sheet
