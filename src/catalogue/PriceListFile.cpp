// The dBASE price list: header checks, record access through shapelib over the file's bytes in
// memory (nothing is ever written back), and code page 866.
#include "catalogue/PriceListFile.h"

#include <shapefil.h>

#include <QFile>
#include <QStringDecoder>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "util/Cp1251.h"

namespace tvx {

namespace {

// The upper half of code page 866; the lower half is ASCII.
constexpr char16_t kCp866[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// These are the dBASE header sizes (a 32-byte file header, then one 32-byte descriptor per field)
// and the minimum field count. Positions 1, 3, 5 and 6 are read, so at least six fields are
// needed. kNameLength is the longest name accepted.
constexpr int kFileHeaderSize = 32;
constexpr int kFieldDescriptorSize = 32;
constexpr int kFieldsRead = 6;
constexpr int kNameLength = 150;  // GOOD_NAME

// Every refusal is thrown as a PriceListFileError carrying the user-facing text.
[[noreturn]] void fail(const QString& message) { throw PriceListFileError(message); }

unsigned byteAt(const QByteArray& b, qsizetype i) { return static_cast<unsigned char>(b[i]); }
// These read little-endian values without bounds checks. checkHeader makes sure of at least 33
// bytes before reading offsets 4 to 11.
unsigned le16(const QByteArray& b, qsizetype i) { return byteAt(b, i) | (byteAt(b, i + 1) << 8); }
quint32 le32(const QByteArray& b, qsizetype i) {
  return quint32(byteAt(b, i)) | (quint32(byteAt(b, i + 1)) << 8) | (quint32(byteAt(b, i + 2)) << 16) |
         (quint32(byteAt(b, i + 3)) << 24);
}

struct FieldLayout {
  char type = 0;
  int width = 0;
  int decimals = 0;
};

// ---- shapelib's file hooks over a buffer in memory. shapelib knows only file names, so the
// buffer being read is handed over per thread; a write of any kind fails.

thread_local const QByteArray* tlsBuffer = nullptr;

// Each open handle has its own read position over the shared buffer, starting at 0.
struct MemFile {
  const QByteArray* data;
  SAOffset pos = 0;
};

MemFile* memFile(SAFile f) { return reinterpret_cast<MemFile*>(f); }

// A handle is given only while tlsBuffer is set, for a name ending in lowercase ".dbf" and an
// access mode without 'w', '+' or 'a'.
SAFile memOpen(const char* name, const char* access) {
  const size_t n = std::strlen(name);
  const bool dbf = n >= 4 && (std::strcmp(name + n - 4, ".dbf") == 0);
  if (!tlsBuffer || !dbf || std::strchr(access, 'w') || std::strchr(access, '+') || std::strchr(access, 'a'))
    return nullptr;  // the companion .cpg, the other spelling, any write
  return reinterpret_cast<SAFile>(new MemFile{tlsBuffer});
}

// Only whole items are copied. For example, with 10 bytes left, size 4 and nmemb 5, it copies 2
// items (8 bytes), advances pos by 8 and returns 2.
SAOffset memRead(void* p, SAOffset size, SAOffset nmemb, SAFile f) {
  MemFile* m = memFile(f);
  const SAOffset total = SAOffset(m->data->size());
  if (size == 0 || m->pos >= total) return 0;
  const SAOffset items = std::min<SAOffset>(nmemb, (total - m->pos) / size);
  std::memcpy(p, m->data->constData() + m->pos, items * size);
  m->pos += items * size;
  return items;
}

SAOffset memWrite(void*, SAOffset, SAOffset, SAFile) { return 0; }

// A target past the end of the buffer returns -1 and leaves the position unchanged. Seeking
// exactly to the end is allowed.
SAOffset memSeek(SAFile f, SAOffset offset, int whence) {
  MemFile* m = memFile(f);
  const SAOffset total = SAOffset(m->data->size());
  SAOffset base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? total : 0;
  const SAOffset target = base + offset;
  if (target > total) return SAOffset(-1);
  m->pos = target;
  return 0;
}

SAOffset memTell(SAFile f) { return memFile(f)->pos; }
int memFlush(SAFile) { return 0; }
// Frees only the handle; the buffer belongs to the caller.
int memClose(SAFile f) {
  delete memFile(f);
  return 0;
}
int memRemove(const char*) { return -1; }
void memError(const char*) {}
double memAtof(const char* s) { return std::strtod(s, nullptr); }

// The hook table handed to DBFOpenLL. Writes and removals fail, errors are dropped silently, and
// numbers are parsed with strtod.
SAHooks memoryHooks() {
  SAHooks h;
  h.FOpen = memOpen;
  h.FRead = memRead;
  h.FWrite = memWrite;
  h.FSeek = memSeek;
  h.FTell = memTell;
  h.FFlush = memFlush;
  h.FClose = memClose;
  h.Remove = memRemove;
  h.Error = memError;
  h.Atof = memAtof;
  return h;
}

// Lets unique_ptr close the DBF handle, which in turn reaches memClose and frees the MemFile.
struct DbfCloser {
  void operator()(DBFInfo* h) const { DBFClose(h); }
};

// ---- header

struct Layout {
  // The record count, header size and record size come from the file header; fields holds one
  // entry per descriptor.
  int records = 0;
  int headerSize = 0;
  int recordSize = 0;
  QVector<FieldLayout> fields;
};

// position is 1-based, and entry 0 of names is unused. fieldName(6) gives "6 (цена)" and
// fieldName(2) just "2".
QString fieldName(int position) {
  static const char* const names[] = {"", "артикул", "", "наименование", "", "баллы", "цена"};
  const QString what = QString::fromUtf8(names[position]);
  return what.isEmpty() ? QString::number(position) : QString::number(position) + QStringLiteral(" (") + what + QLatin1Char(')');
}

// Checks run in this order: version byte, descriptor terminator, header size, field count, field
// types and widths, record size, and finally the file length against the record count.
Layout checkHeader(const QByteArray& b) {
  if (b.isEmpty()) fail(QStringLiteral("Файл пуст."));
  const unsigned version = byteAt(b, 0);
  const bool knownVersion = version == 0x03 || version == 0x04 || version == 0x83 || version == 0x8B || version == 0xF5;
  // The file needs the 32-byte header plus at least the terminator byte, and a version byte from
  // the listed set.
  if (b.size() < kFileHeaderSize + 1 || !knownVersion) fail(QStringLiteral("Файл не является таблицей dBASE."));
  Layout l;
  const quint32 records = le32(b, 4);
  l.headerSize = int(le16(b, 8));
  l.recordSize = int(le16(b, 10));

  // Field descriptors run from byte 32 to the terminator 0x0D, which must end the header.
  int fields = 0;
  // Counts descriptors until a 0x0D byte. With 6 fields the terminator is at 32 + 6 * 32 = 224, so
  // headerSize must be 225.
  while (true) {
    const qsizetype at = kFileHeaderSize + qsizetype(fields) * kFieldDescriptorSize;
    if (at >= b.size()) fail(QStringLiteral("Заголовок таблицы dBASE оборван: нет конца описания полей."));
    if (byteAt(b, at) == 0x0D) break;
    if (at + kFieldDescriptorSize > b.size())
      fail(QStringLiteral("Заголовок таблицы dBASE оборван: нет конца описания полей."));
    ++fields;
  }
  if (l.headerSize != kFileHeaderSize + fields * kFieldDescriptorSize + 1)
    fail(QStringLiteral("Размер заголовка таблицы dBASE (%1 байт) не соответствует описанию %2 полей.")
             .arg(l.headerSize)
             .arg(fields));
  if (fields < kFieldsRead)
    fail(QStringLiteral("В таблице %1 полей, а нужно не меньше шести.").arg(fields));

  // Each record begins with one deletion-flag byte, so the widths are summed from 1. For example,
  // field widths 10, 5, 40, 1, 4, 8 must give recordSize 69.
  int width = 1;  // the deletion flag
  for (int i = 0; i < fields; ++i) {
    const qsizetype at = kFileHeaderSize + qsizetype(i) * kFieldDescriptorSize;
    FieldLayout f;
    f.type = char(byteAt(b, at + 11));
    // as shapelib reads it: a character field may use the decimals byte as the high byte of its width
    f.width = f.type == 'C' ? int(byteAt(b, at + 16) + 256 * byteAt(b, at + 17)) : int(byteAt(b, at + 16));
    f.decimals = f.type == 'C' ? 0 : int(byteAt(b, at + 17));
    if (f.width == 0) fail(QStringLiteral("Поле %1 имеет нулевую длину.").arg(fieldName(i + 1)));
    width += f.width;
    l.fields.append(f);
  }
  // The article, score and price fields (positions 1, 5 and 6) must be 'N' or 'F', at most 20
  // wide, and, when they have decimals, have fewer decimals than their width.
  for (int position : {1, 5, 6}) {
    const FieldLayout& f = l.fields[position - 1];
    if (f.type != 'N' && f.type != 'F')
      fail(QStringLiteral("Поле %1 должно быть числовым, а не типа \"%2\".").arg(fieldName(position), QChar::fromLatin1(f.type)));
    if (f.width > 20 || (f.decimals > 0 && f.decimals >= f.width))
      fail(QStringLiteral("Поле %1 имеет недопустимую длину %2.%3.").arg(fieldName(position)).arg(f.width).arg(f.decimals));
  }
  // The name field, position 3, must be a character field.
  if (l.fields[2].type != 'C')
    fail(QStringLiteral("Поле %1 должно быть символьным, а не типа \"%2\".")
             .arg(fieldName(3), QChar::fromLatin1(l.fields[2].type)));
  if (width != l.recordSize)
    fail(QStringLiteral("Размер записи в заголовке (%1 байт) не совпадает с суммой длин полей (%2 байт).")
             .arg(l.recordSize)
             .arg(width));

  // The file must hold headerSize + records * recordSize bytes. For example, 225 + 100 * 69 =
  // 7125. The message then reports how many full records the file really holds.
  const qint64 expected = qint64(l.headerSize) + qint64(records) * l.recordSize;
  if (qint64(b.size()) < expected)
    fail(QStringLiteral("Файл короче, чем указано в заголовке: %1 записей по %2 байт, а полных записей в файле %3.")
             .arg(records)
             .arg(l.recordSize)
             .arg((qint64(b.size()) - l.headerSize) / l.recordSize));
  // after the records only the end-of-file mark may follow
  const qint64 rest = qint64(b.size()) - expected;
  // Only one extra byte may follow the records, and only if it is 0x1A.
  if (rest > 1 || (rest == 1 && byteAt(b, b.size() - 1) != 0x1A))
    fail(QStringLiteral("Файл длиннее, чем указано в заголовке: %1 записей по %2 байт и %3 лишних байт.")
             .arg(records)
             .arg(l.recordSize)
             .arg(rest));
  l.records = int(records);
  return l;
}

// A number as the table writes it: '.' as the separator; blanks around are dropped and the
// trailing zeros of the decimals, so that a wide numeric field still reads exactly. An empty field
// is no number.
std::optional<Decimal> readNumber(QString text) {
  // Only '.' is accepted as the separator, and a comma refuses the number. Trailing zeros after
  // the point are dropped: "  12.500 " becomes "12.5" and "40.00" becomes "40". "100" has no
  // point, so it is kept as is.
  text = text.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (text.contains(QLatin1Char(','))) return std::nullopt;
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return Decimal::parse(text, -1);
}

// ---- the code page of the names

bool validUtf8(const QByteArray& b, bool& multibyte) {
  // Lead bytes C2 to DF, E0 to EF and F0 to F4 take 1, 2 or 3 bytes of the form 10xxxxxx after
  // them, and any other byte above 0x7F fails. A sequence cut off by the end of the name also
  // fails. multibyte is set once any such sequence is seen.
  for (qsizetype i = 0; i < b.size();) {
    const unsigned c = byteAt(b, i);
    int more = 0;
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    if (i + more >= b.size() + (more ? 0 : 1)) return false;
    for (int k = 1; k <= more; ++k)
      if ((byteAt(b, i + k) & 0xC0) != 0x80) return false;
    if (more) multibyte = true;
    i += 1 + more;
  }
  return true;
}

// The names' code page. The company's files are in code page 866 whatever their header says; a
// file whose names read cleanly as UTF-8 (as LibreOffice writes a dBASE table), or whose names
// would show box-drawing characters in code page 866 (the Windows-1251 capitals), was written in
// that other code page. A file whose names fit neither is refused.
PriceListCodePage namesCodePage(const QVector<QByteArray>& names) {
  // The result depends on all live names together, in this order. If no byte is above 0x7F, the
  // result is CP866. If every name is valid UTF-8 and at least one has a multibyte sequence, it is
  // UTF-8. If no byte falls in B0 to DF, it is CP866. If every high byte is in the listed
  // Windows-1251 set, it is Windows-1251. Otherwise the file is refused.
  bool high = false, utf8 = true, multibyte = false, boxes = false, cp1251Letters = true;
  for (const QByteArray& n : names) {
    for (qsizetype i = 0; i < n.size(); ++i) {
      const unsigned c = byteAt(n, i);
      if (c < 0x80) continue;
      high = true;
      // B0 to DF is the range checked for box-drawing in CP866; a single such byte in any name
      // sets boxes.
      if (c >= 0xB0 && c <= 0xDF) boxes = true;
      // what Windows-1251 names hold above ASCII: letters, Ё/ё, quotes, dashes, №, no-break space
      const bool letter = c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == 0xAB || c == 0xBB || c == 0x96 || c == 0x97 ||
                          c == 0xB9 || c == 0xA0 || c == 0x85 || c == 0x93 || c == 0x94 || c == 0x84 || c == 0x99;
      if (!letter) cp1251Letters = false;
    }
    if (utf8 && !validUtf8(n, multibyte)) utf8 = false;
  }
  if (!high) return PriceListCodePage::Cp866;
  if (utf8 && multibyte) return PriceListCodePage::Utf8;
  if (!boxes) return PriceListCodePage::Cp866;
  if (cp1251Letters) return PriceListCodePage::Cp1251;
  fail(QStringLiteral("Кодировка наименований не распознана: в кодировке DOS (CP866) они содержат символы "
                      "псевдографики, а в кодировке Windows-1251 - не буквы. Сохраните прайс-лист в кодировке CP866."));
}

// CP866 is the fallback when the name is neither UTF-8 nor Windows-1251.
QString decodeName(const QByteArray& b, PriceListCodePage cp) {
  switch (cp) {
    case PriceListCodePage::Utf8: return QString::fromUtf8(b);
    case PriceListCodePage::Cp1251: return cp1251::decode(b);
    case PriceListCodePage::Cp866: break;
  }
  return decodeCp866(b.constData(), b.size());
}

}  // namespace

QString codePageName(PriceListCodePage cp) {
  switch (cp) {
    case PriceListCodePage::Utf8: return QStringLiteral("UTF-8");
    case PriceListCodePage::Cp1251: return QStringLiteral("Windows-1251");
    case PriceListCodePage::Cp866: break;
  }
  return QStringLiteral("DOS (CP866)");
}

// Decoding stops at the first NUL byte. Bytes below 0x80 map straight to the same code, and the
// rest are looked up in kCp866.
QString decodeCp866(const char* data, qsizetype size) {
  QString out;
  out.reserve(size);
  for (qsizetype i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == 0) break;
    out.append(c < 0x80 ? QChar(c) : QChar(kCp866[c - 0x80]));
  }
  return out;
}

// Checks the header, checks every record's flag byte, opens the table through shapelib over the
// buffer, reads the live records, then picks one code page for all names and decodes and checks
// them.
PriceListFile readPriceList(const QByteArray& bytes) {
  const Layout layout = checkHeader(bytes);

  // Each record starts with ' ' (live) or '*' (deleted); anything else is not a record.
  for (int r = 0; r < layout.records; ++r) {
    // The flag byte is checked for every record, live or deleted, before shapelib opens the table.
    const unsigned flag = byteAt(bytes, layout.headerSize + qsizetype(r) * layout.recordSize);
    if (flag != ' ' && flag != '*') fail(QStringLiteral("Запись %1 повреждена.").arg(r + 1));
  }

  SAHooks hooks = memoryHooks();
  // tlsBuffer is set only around DBFOpenLL. Later reads go through the MemFile created there,
  // which keeps its own pointer to bytes, so bytes must outlive dbf.
  tlsBuffer = &bytes;
  // The name ends in ".dbf", so memOpen accepts it and hands out the buffer set just above.
  std::unique_ptr<DBFInfo, DbfCloser> dbf(DBFOpenLL("pricelist.dbf", "rb", &hooks));
  tlsBuffer = nullptr;
  // shapelib's record and field counts must agree with what checkHeader found.
  if (!dbf || DBFGetRecordCount(dbf.get()) != layout.records || DBFGetFieldCount(dbf.get()) != layout.fields.size())
    fail(QStringLiteral("Файл не является таблицей dBASE."));

  PriceListFile out;
  out.records.reserve(layout.records);
  // position is 1-based, and a null string from shapelib refuses the record. Callers convert or
  // copy the result at once.
  auto text = [&](int record, int position) {
    const char* s = DBFReadStringAttribute(dbf.get(), record, position - 1);
    if (!s) fail(QStringLiteral("Запись %1 не прочитана.").arg(record + 1));
    return s;
  };
  // Numeric fields are read as Latin-1. A blank field and a non-number are refused with different
  // messages, the second quoting the raw text.
  auto number = [&](int record, int position) {
    const QString raw = QString::fromLatin1(text(record, position));
    if (raw.trimmed().isEmpty()) fail(QStringLiteral("Запись %1: поле %2 не заполнено.").arg(record + 1).arg(fieldName(position)));
    const std::optional<Decimal> v = readNumber(raw);
    if (!v)
      fail(QStringLiteral("Запись %1: в поле %2 не число: \"%3\".").arg(record + 1).arg(fieldName(position), raw.trimmed()));
    return *v;
  };
  QVector<QByteArray> names;  // the raw name of each record read, decoded once the code page is known
  names.reserve(layout.records);
  for (int r = 0; r < layout.records; ++r) {
    // Deleted records are only counted. recordNo keeps the record's position in the file, so
    // messages point to the file's own numbering.
    if (DBFIsRecordDeleted(dbf.get(), r)) {
      ++out.deletedRecords;
      continue;
    }
    PriceListRecord rec;
    rec.recordNo = r + 1;
    // The article is truncated to an integer, so "12.9" reads as 12. It must lie between 1 and
    // 2147483647, and "0.5" truncates to 0 and is refused.
    const Decimal article = number(r, 1).rescaled(0, Rounding::Truncate);
    if (QString::fromLatin1(text(r, 1)).trimmed().isEmpty() || article.units() <= 0 || article.units() > 2147483647)
      fail(QStringLiteral("Запись %1: артикул \"%2\" не является целым положительным числом.")
               .arg(r + 1)
               .arg(QString::fromLatin1(text(r, 1)).trimmed()));
    rec.article = int(article.units());
    // The raw bytes are copied at once; they are decoded only after the code page is chosen.
    names << QByteArray(text(r, 3));
    rec.score = number(r, 5);
    rec.basePrice = number(r, 6);
    out.records.append(rec);
  }
  // One code page is chosen for the whole file from all live names, so every name is decoded the
  // same way.
  out.codePage = namesCodePage(names);
  for (qsizetype i = 0; i < out.records.size(); ++i) {
    PriceListRecord& rec = out.records[i];
    rec.name = decodeName(names[i], out.codePage).trimmed();
    // what the catalogue cannot hold is refused here rather than lost or cut there
    if (!cp1251::canEncode(rec.name)) {
      QString foreign;
      for (const QChar ch : rec.name)
        if (!cp1251::canEncode(QStringView(&ch, 1)) && !foreign.contains(ch)) foreign += ch;
      fail(QStringLiteral("Запись %1: в наименовании \"%2\" есть символы, которых не может хранить база данных: %3")
               .arg(rec.recordNo)
               .arg(rec.name, foreign));
    }
    // The length is checked after trimming and counted in QString characters.
    if (rec.name.size() > kNameLength)
      fail(QStringLiteral("Запись %1: наименование длиннее %2 символов (%3): \"%4\"")
               .arg(rec.recordNo)
               .arg(kNameLength)
               .arg(rec.name.size())
               .arg(rec.name));
  }
  return out;
}

// The whole file is read into memory and parsed from there. A failed open is refused with the path
// and Qt's error text.
PriceListFile readPriceListFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    fail(QStringLiteral("Файл \"%1\" не открыт: %2").arg(path, file.errorString()));
  return readPriceList(file.readAll());
}

}  // namespace tvx
