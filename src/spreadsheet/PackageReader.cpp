// The zip packages of XML parts: Office Open XML (.xlsx) and OpenDocument (.ods) workbooks. The
// package is unzipped here with zlib, the parts read with Qt's XML stream reader; only the first
// worksheet's cells are kept.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

#include <cmath>
#include <stdexcept>

#include <zlib.h>

#include "spreadsheet/SheetFormats.h"

namespace tvx::sheet {

namespace {

// ------------------------------------------------------------------ the package

// The parts of the package by name: the zip's central directory read first, each part inflated
// (zlib) when it is asked for. Nothing a damaged or hostile file says about sizes is trusted: a
// part is inflated to at most kMaxPartBytes.
constexpr qint64 kMaxPartBytes = qint64(256) * 1024 * 1024;

// Holds a reference to the bytes, not a copy, so the array must outlive the Package. Every offset
// read goes through need(), which throws ReadError for anything outside the array. Entries are
// keyed by lower-cased name, so a later entry with the same name replaces an earlier one.
class Package {
 public:
  explicit Package(const QByteArray& bytes) : b_(bytes) {
    // the end of the central directory, in the last 64 KiB of comment and its 22 bytes
    qsizetype end = -1;
    // Scans backwards for the end-of-directory signature, starting where its 22-byte record last
    // fits and going at most 65535 bytes further back. The match nearest the end is taken.
    for (qsizetype i = b_.size() - 22; i >= 0 && i >= b_.size() - 22 - 65535; --i)
      if (u32(i) == 0x06054b50) {
        end = i;
        break;
      }
    if (end < 0) throw ReadError(kUnreadableText, QStringLiteral("no zip directory"));
    // The entry count and the offset of the central directory, where the zip format puts them in
    // that record.
    const int count = u16(end + 10);
    qint64 at = u32(end + 16);
    // Each directory record is 46 fixed bytes followed by the name, the extra field and the
    // comment; at steps over all three to reach the next record.
    for (int i = 0; i < count; ++i) {
      need(at, 46);
      if (u32(at) != 0x02014b50) throw ReadError(kUnreadableText, QStringLiteral("a broken zip directory"));
      Entry e;
      e.method = u16(at + 10);
      e.compressed = u32(at + 20);
      e.size = u32(at + 24);
      const int nameLength = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
      e.local = u32(at + 42);
      need(at + 46, nameLength);
      e.name = QString::fromUtf8(b_.constData() + at + 46, nameLength);
      names_.insert(e.name.toLower(), e);
      at += 46 + qint64(nameLength) + extra + comment;
    }
  }
  bool has(const QString& part) const { return names_.contains(part.toLower()); }
  // A part by its name in the package (without the leading "/"); empty when there is none. Part
  // names compare without regard to case, as the format says.
  QByteArray part(const QString& name) const {
    const auto it = names_.constFind(name.toLower());
    if (it == names_.cend()) return QByteArray();
    const Entry& e = *it;
    // The sizes come from the central directory, but the data's offset is computed from the local
    // header. Its own name and extra lengths may differ from the directory's.
    need(e.local, 30);
    if (u32(e.local) != 0x04034b50) throw ReadError(kUnreadableText, QStringLiteral("a broken zip entry"));
    const qint64 data = e.local + 30 + u16(e.local + 26) + u16(e.local + 28);
    need(data, e.compressed);
    // Method 0 is stored data, copied as it is up to kMaxPartBytes. Method 8 is deflate, and any
    // other method is refused.
    if (e.method == 0) {
      if (e.compressed > kMaxPartBytes) throw ReadError(kTooLargeText);
      return QByteArray(b_.constData() + data, qsizetype(e.compressed));
    }
    if (e.method != 8) throw ReadError(kUnreadableText, QStringLiteral("a zip entry packed by method %1").arg(e.method));
    return inflated(b_.constData() + data, e.compressed, e.size);
  }

 private:
  struct Entry {
    QString name;
    int method = 0;
    qint64 compressed = 0, size = 0, local = 0;
  };

  void need(qint64 at, qint64 n) const {
    if (at < 0 || n < 0 || at + n > b_.size()) throw ReadError(kUnreadableText, QStringLiteral("a zip cut short"));
  }
  quint32 u32(qint64 at) const {
    need(at, 4);
    const auto* p = reinterpret_cast<const uchar*>(b_.constData() + at);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
  }
  quint16 u16(qint64 at) const {
    need(at, 2);
    const auto* p = reinterpret_cast<const uchar*>(b_.constData() + at);
    return quint16(p[0] | (p[1] << 8));
  }

  // Raw deflate (negative window bits), since zip entries carry no zlib header. The declared size
  // only sets the reservation, clamped to 4 KiB..64 MiB. The output grows chunk by chunk and is
  // refused once it passes kMaxPartBytes. Data that stops without the deflate end mark is kept as
  // far as it inflated.
  static QByteArray inflated(const char* data, qint64 compressed, qint64 declared) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw ReadError(kUnreadableText, QStringLiteral("zlib"));
    QByteArray out;
    out.reserve(qsizetype(std::min<qint64>(std::max<qint64>(declared, 4096), qint64(64) * 1024 * 1024)));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(compressed);
    char chunk[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(chunk);
      z.avail_out = sizeof chunk;
      rc = inflate(&z, Z_NO_FLUSH);
      out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
      if (out.size() > kMaxPartBytes) {
        inflateEnd(&z);
        throw ReadError(kTooLargeText);
      }
      if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // the data ends without its end mark
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw ReadError(kUnreadableText, QStringLiteral("a damaged zip entry"));
    return out;
  }

  const QByteArray& b_;
  QHash<QString, Entry> names_;
};

// Turns a reader error into ReadError, prefixed with the part's name, e.g. "styles: " followed by
// Qt's message.
void checkXml(const QXmlStreamReader& x, const char* part) {
  if (x.hasError())
    throw ReadError(kUnreadableText, QStringLiteral("%1: %2").arg(QLatin1String(part), x.errorString()));
}

// ------------------------------------------------------------------ xlsx

// The target of a relationship as a part name: an absolute target ("/xl/worksheets/sheet1.xml")
// as it stands, a relative one from the folder of the part the relationships belong to.
QString resolvePart(const QString& sourceFolder, const QString& target) {
  // Empty pieces are skipped, so a leading slash leaves no empty first piece, and ".." above the
  // root is dropped. E.g. from folder "xl", "worksheets/sheet1.xml" gives
  // "xl/worksheets/sheet1.xml" and "../docProps/app.xml" gives "docProps/app.xml".
  QStringList path = target.startsWith(QLatin1Char('/')) ? QStringList() : sourceFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (piece == QLatin1String("..")) {
      if (!path.isEmpty()) path.removeLast();
    } else if (piece != QLatin1String(".")) {
      path << piece;
    }
  }
  return path.join(QLatin1Char('/'));
}

QString folderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : part.left(slash);
}

// The relationships of a part: id -> (type, resolved target).
struct Relationship {
  QString type;
  QString target;
};
QHash<QString, Relationship> relationships(const Package& p, const QString& part) {
  const QString folder = folderOf(part);
  // The relationships live in a _rels folder beside the part: "xl/workbook.xml" gives
  // "xl/_rels/workbook.xml.rels". The empty name of the package itself gives "_rels/.rels".
  const QString relsName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
                           part.mid(folder.isEmpty() ? 0 : folder.size() + 1) + QStringLiteral(".rels");
  QHash<QString, Relationship> out;
  const QByteArray xml = p.part(relsName);
  if (xml.isEmpty()) return out;  // a part without relationships
  QXmlStreamReader x(xml);
  while (!x.atEnd())
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")) {
      const auto a = x.attributes();
      // External targets are not parts and are left out. A repeated Id keeps the last relationship
      // inserted.
      if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
      out.insert(a.value(QLatin1String("Id")).toString(),
                 {a.value(QLatin1String("Type")).toString(), resolvePart(folder, a.value(QLatin1String("Target")).toString())});
    }
  checkXml(x, "relationships");
  return out;
}

// Returns the target of a relationship whose type ends with typeEnd, the first one met in the
// hash's iteration, or an empty string when none matches.
QString relationshipOfType(const QHash<QString, Relationship>& rels, QLatin1String typeEnd) {
  for (const Relationship& r : rels)
    if (r.type.endsWith(typeEnd)) return r.target;
  return QString();
}

// The text of a string item (<si> or <is>): its <t> elements, runs included, without the phonetic
// guides (<rPh>). The reader stands on the item's start element and ends on its end element.
QString stringItem(QXmlStreamReader& x) {
  const QStringView end = x.name();
  // The name is kept as a QString, so the comparison at the end element does not rest on a view
  // taken before the later reads.
  const QString endName = end.toString();
  QString text;
  // A counter rather than a flag, so nested rPh elements are tracked; a <t> inside any of them is
  // skipped.
  int phonetic = 0;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement) {
      if (x.name() == QLatin1String("rPh")) ++phonetic;
      else if (x.name() == QLatin1String("t") && phonetic == 0) text += x.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (t == QXmlStreamReader::EndElement) {
      if (x.name() == QLatin1String("rPh")) --phonetic;
      else if (x.name() == endName) break;
    }
  }
  return text;
}

// An empty part name (no sharedStrings relationship) or an empty part yields no strings. A cell
// that then refers to one fails the index check in readXlsxSheet.
QVector<QString> sharedStrings(const Package& p, const QString& part) {
  QVector<QString> out;
  const QByteArray xml = part.isEmpty() ? QByteArray() : p.part(part);
  if (xml.isEmpty()) return out;
  QXmlStreamReader x(xml);
  while (!x.atEnd())
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si")) out << stringItem(x);
  checkXml(x, "shared strings");
  return out;
}

// Per cell style (the s attribute of a cell): whether its number format shows a date.
QVector<bool> dateStyles(const Package& p, const QString& part) {
  // Entries follow the <xf> elements inside <cellXfs> only, so index i answers for a cell with
  // s="i"; the <xf> elements elsewhere fall outside the flag. Custom <numFmt> codes are judged by
  // isDateFormatCode, and they count only when they come before <cellXfs>. Other ids are judged by
  // isBuiltinDateFormat.
  QVector<bool> out;
  const QByteArray xml = part.isEmpty() ? QByteArray() : p.part(part);
  if (xml.isEmpty()) return out;
  QHash<int, bool> custom;
  QXmlStreamReader x(xml);
  bool inCellXfs = false;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement) {
      if (x.name() == QLatin1String("numFmt")) {
        const auto a = x.attributes();
        custom.insert(a.value(QLatin1String("numFmtId")).toInt(), isDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
      } else if (x.name() == QLatin1String("cellXfs")) {
        inCellXfs = true;
      } else if (inCellXfs && x.name() == QLatin1String("xf")) {
        const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
        out << (custom.contains(id) ? custom.value(id) : isBuiltinDateFormat(id));
      }
    } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
      inCellXfs = false;
    }
  }
  checkXml(x, "styles");
  return out;
}

// "B7" -> (6, 1); false when it is no cell reference.
bool cellRef(QStringView r, qint64& row, qint64& col) {
  // Only upper-case letters then digits, with nothing after. "B7" gives col 2 and row 7, then (6,
  // 1) after the step to 0-based; "7", "B", "b7" and "B7x" fail. The loops stop growing col and
  // row once past the sheet's limits, so long references cannot overflow, and the final check
  // rejects them.
  qsizetype i = 0;
  col = 0;
  while (i < r.size() && r[i] >= QLatin1Char('A') && r[i] <= QLatin1Char('Z') && col <= kSheetColumns)
    col = col * 26 + (r[i++].unicode() - 'A' + 1);
  const qsizetype letters = i;
  row = 0;
  while (i < r.size() && r[i].isDigit() && row <= kSheetRows) row = row * 10 + r[i++].digitValue();
  if (letters == 0 || i == letters || i != r.size() || row < 1 || row > kSheetRows || col > kSheetColumns) return false;
  --row;
  --col;
  return true;
}

// Text that is not a finite number becomes an error cell: text starting with '#' is kept, anything
// else becomes "#VALUE!". Under a date style the number becomes a date through serialDateCell.
Cell numberCell(QStringView v, bool date, bool system1904) {
  bool ok = false;
  const double d = v.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d))
    return {Cell::Kind::Error, v.trimmed().startsWith(QLatin1Char('#')) ? v.trimmed().toString() : QStringLiteral("#VALUE!")};
  return date ? serialDateCell(d, system1904) : Cell{Cell::Kind::Number, d};
}

// row and col hold the position of the last cell placed. A row without r is the next row, and a
// cell without r takes the next column of the current row. A cell without s takes style 0.
void readXlsxSheet(const QByteArray& xml, const QVector<QString>& strings, const QVector<bool>& dates, bool system1904,
                   SheetCells& cells) {
  QXmlStreamReader x(xml);
  qint64 row = -1, col = -1;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    if (x.name() == QLatin1String("row")) {
      const QStringView r = x.attributes().value(QLatin1String("r"));
      bool ok = false;
      const qint64 n = r.toLongLong(&ok);
      row = ok && n >= 1 ? n - 1 : row + 1;
      col = -1;
      continue;
    }
    if (x.name() != QLatin1String("c")) continue;
    const auto a = x.attributes();
    const QString type = a.value(QLatin1String("t")).toString();
    const int style = a.value(QLatin1String("s")).toInt();
    const QStringView ref = a.value(QLatin1String("r"));
    qint64 r = row, c = col + 1;
    if (!ref.isEmpty() && !cellRef(ref, r, c))
      throw ReadError(kUnreadableText, QStringLiteral("a cell named \"%1\"").arg(ref));
    // A cell before any <row> has row -1, so it goes into the first row.
    if (r < 0) r = 0;
    row = r;
    col = c;
    // the cell's value: <v>, or the text of <is>; a formula (<f>) counts by its result
    QString value, inlineText;
    bool hasValue = false, hasFormula = false, hasInline = false;
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("c")) break;
      if (t != QXmlStreamReader::StartElement) continue;
      if (x.name() == QLatin1String("v")) {
        value = x.readElementText();
        // (a formula its writer could not compute comes with an empty value)
        hasValue = !value.isEmpty() || type == QLatin1String("str") || type == QLatin1String("s");
      } else if (x.name() == QLatin1String("f")) {
        hasFormula = true;
        x.skipCurrentElement();
      } else if (x.name() == QLatin1String("is")) {
        inlineText = stringItem(x);
        hasInline = true;
      } else {
        x.skipCurrentElement();
      }
    }
    // Left as a default Cell when no branch below sets it, e.g. an inlineStr without <is>, or a
    // cell with neither a value nor a formula.
    Cell cell;
    if (type == QLatin1String("inlineStr")) {
      if (hasInline) cell = {Cell::Kind::Text, inlineText};
    } else if (!hasValue) {
      // a formula its writer left without a computed result
      if (hasFormula) cell = {Cell::Kind::Error, QString()};
    } else if (type == QLatin1String("s")) {
      // The value is an index into the shared strings. One outside the list makes the whole file
      // unreadable.
      bool ok = false;
      const int i = value.trimmed().toInt(&ok);
      if (!ok || i < 0 || i >= strings.size())
        throw ReadError(kUnreadableText, QStringLiteral("a shared string %1 of %2").arg(value).arg(strings.size()));
      cell = {Cell::Kind::Text, strings[i]};
    } else if (type == QLatin1String("str")) {
      cell = {Cell::Kind::Text, value};
    } else if (type == QLatin1String("b")) {
      cell = {Cell::Kind::Bool, value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true")};
    } else if (type == QLatin1String("e")) {
      cell = {Cell::Kind::Error, value};
    } else if (type == QLatin1String("d")) {
      const QString v = value.trimmed();
      // A t="d" value is ISO 8601. A midnight time keeps only the date, a plain date is tried
      // next, and anything else becomes #VALUE!.
      const QDateTime dt = QDateTime::fromString(v, Qt::ISODateWithMs);
      if (dt.isValid()) cell = dt.time() == QTime(0, 0) ? Cell{Cell::Kind::Date, dt.date()} : Cell{Cell::Kind::Date, dt};
      else if (const QDate d = QDate::fromString(v, Qt::ISODate); d.isValid()) cell = {Cell::Kind::Date, d};
      else cell = {Cell::Kind::Error, QStringLiteral("#VALUE!")};
    } else {
      // No t, t="n" or any unknown type is read as a number. It becomes a date when its style
      // index is in range and marks a date format.
      cell = numberCell(value, style >= 0 && style < dates.size() && dates[style], system1904);
    }
    cells.put(r, c, std::move(cell));
  }
  checkXml(x, "worksheet");
}

// ------------------------------------------------------------------ ods

// The text of a cell's paragraphs (<text:p>, one line each), with the spaces, tabs and line
// breaks the format writes as elements; notes (<office:annotation>) are not the cell's text. The
// reader stands on the cell's start element and ends on its end element.
QString odsCellText(QXmlStreamReader& x) {
  // depth counts from the cell's own element, so the loop ends at its end tag, and character data
  // is taken only inside a child such as a paragraph. Each paragraph after the first starts a new
  // line. <text:s> stands for c spaces, clamped to 1..1000, so a missing c gives one.
  QString text;
  int depth = 1, note = 0, paragraphs = 0;
  while (!x.atEnd() && depth > 0) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement) {
      ++depth;
      const QStringView n = x.name();
      if (n == QLatin1String("annotation")) ++note;
      else if (note) continue;
      else if (n == QLatin1String("p") || n == QLatin1String("h")) {
        if (paragraphs++) text += QLatin1Char('\n');
      } else if (n == QLatin1String("s")) {
        const int c = x.attributes().value(QLatin1String("urn:oasis:names:tc:opendocument:xmlns:text:1.0"), QLatin1String("c")).toInt();
        text += QString(std::clamp(c, 1, 1000), QLatin1Char(' '));
      } else if (n == QLatin1String("tab")) {
        text += QLatin1Char('\t');
      } else if (n == QLatin1String("line-break")) {
        text += QLatin1Char('\n');
      }
    } else if (t == QXmlStreamReader::EndElement) {
      --depth;
      if (x.name() == QLatin1String("annotation")) --note;
    } else if (t == QXmlStreamReader::Characters && !note && depth > 1) {
      text += x.text();
    }
  }
  return text;
}

// office:value-type decides the kind. A value-type in any other namespace matters only when it
// says error, which then wins over everything else. A cell with no office:value-type is empty.
Cell odsCell(QXmlStreamReader& x) {
  static const QString office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
  const auto a = x.attributes();
  const QString type = a.value(office, QLatin1String("value-type")).toString();
  QString calcType;
  for (const QXmlStreamAttribute& at : a)
    if (at.name() == QLatin1String("value-type") && at.namespaceUri() != office) calcType = at.value().toString();
  const QString value = a.value(office, QLatin1String("value")).toString();
  const QString date = a.value(office, QLatin1String("date-value")).toString();
  const QString time = a.value(office, QLatin1String("time-value")).toString();
  const QString boolean = a.value(office, QLatin1String("boolean-value")).toString();
  const QString stringValue = a.value(office, QLatin1String("string-value")).toString();
  const bool hasStringValue = a.hasAttribute(office, QLatin1String("string-value"));
  const bool formula = a.hasAttribute(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"), QLatin1String("formula"));
  const QString text = odsCellText(x);
  if (calcType == QLatin1String("error")) return {Cell::Kind::Error, text};
  // Only the listed texts, compared without case, turn the formula into a Bool. Other float
  // formulas fall through to the number below.
  if (type == QLatin1String("float") && formula) {
    // a logical formula (=TRUE(), =A1>0) is kept as a number and shown as its truth value
    static const QStringList truth{QStringLiteral("TRUE"), QStringLiteral("ИСТИНА")};
    static const QStringList falsehood{QStringLiteral("FALSE"), QStringLiteral("ЛОЖЬ")};
    if (truth.contains(text.trimmed(), Qt::CaseInsensitive)) return {Cell::Kind::Bool, true};
    if (falsehood.contains(text.trimmed(), Qt::CaseInsensitive)) return {Cell::Kind::Bool, false};
  }
  if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? Cell{Cell::Kind::Number, d} : Cell{Cell::Kind::Error, QStringLiteral("#VALUE!")};
  }
  if (type == QLatin1String("date")) {
    const QDateTime dt = QDateTime::fromString(date, Qt::ISODateWithMs);
    if (dt.isValid()) return dt.time() == QTime(0, 0) ? Cell{Cell::Kind::Date, dt.date()} : Cell{Cell::Kind::Date, dt};
    const QDate d = QDate::fromString(date.left(10), Qt::ISODate);
    return d.isValid() ? Cell{Cell::Kind::Date, d} : Cell{Cell::Kind::Error, QStringLiteral("#VALUE!")};
  }
  if (type == QLatin1String("time")) {
    // PT12H30M15S: a fraction of a day, as the spreadsheet programs hold a time
    static const QRegularExpression duration(QStringLiteral("^-?P(?:(\\d+)D)?T?(?:(\\d+)H)?(?:(\\d+)M)?(?:([\\d.]+)S)?$"));
    // E.g. PT12H30M15S gives 12·3600 + 30·60 + 15 = 45015 seconds, and 45015 / 86400 ≈ 0.521 of a
    // day.
    const auto m = duration.match(time);
    if (!m.hasMatch()) return {Cell::Kind::Error, QStringLiteral("#VALUE!")};
    const double seconds = m.captured(1).toDouble() * 86400 + m.captured(2).toDouble() * 3600 +
                           m.captured(3).toDouble() * 60 + m.captured(4).toDouble();
    return {Cell::Kind::Number, seconds / 86400.0};
  }
  if (type == QLatin1String("boolean")) return {Cell::Kind::Bool, boolean == QLatin1String("true")};
  // For string cells an explicit office:string-value wins over the paragraphs' text.
  if (type == QLatin1String("string")) return {Cell::Kind::Text, hasStringValue ? stringValue : text};
  if (!type.isEmpty()) return {Cell::Kind::Text, text};
  return Cell{};
}

// Only the first table:table is read; the reader stops at that table's end. Rows and cells advance
// by their repeat counts even when empty, so positions stay right. A repeated cell is copied only
// within the column limit. A repeated row is copied only when it holds a non-empty cell, and only
// within the row limit, so long runs of blank rows store nothing.
void readOdsContent(const QByteArray& xml, SheetCells& cells) {
  QXmlStreamReader x(xml);
  static const QString table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
  int tables = 0;
  qint64 row = 0;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("table") && x.namespaceUri() == table) {
      if (tables == 1) break;  // the first sheet is read
      continue;
    }
    if (t != QXmlStreamReader::StartElement || x.namespaceUri() != table) continue;
    if (x.name() == QLatin1String("table")) {
      ++tables;
      continue;
    }
    if (tables != 1 || x.name() != QLatin1String("table-row")) continue;
    // toLongLong gives 0 for a missing attribute, hence the floor of 1.
    const qint64 rowsRepeated = std::max<qint64>(1, x.attributes().value(table, QLatin1String("number-rows-repeated")).toLongLong());
    qint64 col = 0;
    std::vector<std::pair<qint64, Cell>> rowCells;
    while (!x.atEnd()) {
      const auto u = x.readNext();
      if (u == QXmlStreamReader::EndElement && x.name() == QLatin1String("table-row")) break;
      if (u != QXmlStreamReader::StartElement) continue;
      if (x.name() != QLatin1String("table-cell") && x.name() != QLatin1String("covered-table-cell")) {
        x.skipCurrentElement();
        continue;
      }
      const qint64 repeated =
          std::max<qint64>(1, x.attributes().value(table, QLatin1String("number-columns-repeated")).toLongLong());
      Cell cell = odsCell(x);
      if (cell.kind != Cell::Kind::Empty)
        for (qint64 i = 0; i < repeated && col + i < kSheetColumns; ++i) rowCells.push_back({col + i, cell});
      col += repeated;
    }
    for (qint64 i = 0; i < rowsRepeated && row + i < kSheetRows && !rowCells.empty(); ++i)
      for (const auto& [c, cell] : rowCells) cells.put(row + i, c, cell);
    row += rowsRepeated;
  }
  checkXml(x, "content");
}

// Follows the package's relationships to the office document, falling back to xl/workbook.xml. The
// workbook's own relationships then give the first sheet's part, the shared strings and the
// styles, which readXlsxSheet needs before it reads the sheet.
CellGrid readXlsx(const Package& p) {
  // the workbook part: the package's office document, usually /xl/workbook.xml
  QString workbook = relationshipOfType(relationships(p, QString()), QLatin1String("/officeDocument"));
  if (workbook.isEmpty() || !p.has(workbook)) workbook = QStringLiteral("xl/workbook.xml");
  const QHash<QString, Relationship> rels = relationships(p, workbook);
  // the first sheet in the workbook's order, and whether its dates count from 1904
  QString sheetId;
  bool system1904 = false;
  {
    QXmlStreamReader x(p.part(workbook));
    while (!x.atEnd())
      if (x.readNext() == QXmlStreamReader::StartElement) {
        if (x.name() == QLatin1String("workbookPr")) {
          const QStringView v = x.attributes().value(QLatin1String("date1904"));
          system1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (x.name() == QLatin1String("sheet") && sheetId.isEmpty()) {
          // The sheet's relationship id is its namespaced id attribute. The first <sheet>, in
          // document order, that has one is taken.
          for (const QXmlStreamAttribute& a : x.attributes())
            if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) sheetId = a.value().toString();
        }
      }
    checkXml(x, "workbook");
  }
  // A sheet id without a matching relationship, or a target missing from the package, makes the
  // file unreadable. Missing shared strings or styles only leave their lists empty.
  if (sheetId.isEmpty() || !rels.contains(sheetId))
    throw ReadError(kUnreadableText, QStringLiteral("the workbook names no sheet"));
  const QString sheetPart = rels.value(sheetId).target;
  if (!p.has(sheetPart)) throw ReadError(kUnreadableText, QStringLiteral("no part %1").arg(sheetPart));
  const QVector<QString> strings = sharedStrings(p, relationshipOfType(rels, QLatin1String("/sharedStrings")));
  const QVector<bool> dates = dateStyles(p, relationshipOfType(rels, QLatin1String("/styles")));
  SheetCells cells;
  readXlsxSheet(p.part(sheetPart), strings, dates, system1904, cells);
  return cells.grid();
}

CellGrid readOds(const Package& p) {
  SheetCells cells;
  readOdsContent(p.part(QStringLiteral("content.xml")), cells);
  return cells.grid();
}

}  // namespace

// The package's parts decide the format. A root _rels/.rels or xl/workbook.xml means xlsx;
// otherwise content.xml means ods. A package holding both kinds is read as xlsx.
CellGrid readPackage(const QByteArray& bytes) {
  const Package p(bytes);
  if (p.has(QStringLiteral("_rels/.rels")) || p.has(QStringLiteral("xl/workbook.xml"))) return readXlsx(p);
  if (p.has(QStringLiteral("content.xml"))) return readOds(p);
  throw ReadError(kUnreadableText, QStringLiteral("a zip that is no workbook"));
}

// ------------------------------------------------------------------ shared by the formats

void SheetCells::put(qint64 row, qint64 col, Cell cell) {
  // Empty cells and cells outside the sheet's limits are dropped. Duplicates are kept here and
  // resolved in grid(). The list holds up to twice kMaxSheetCells entries before put throws.
  if (cell.kind == Cell::Kind::Empty || row < 0 || col < 0 || row >= kSheetRows || col >= kSheetColumns) return;
  if (cells_.size() >= size_t(kMaxSheetCells) * 2) throw ReadError(kTooLargeText);
  // The key orders cells row by row, then by column: row 2, col 3 gives 2·kSheetColumns + 3.
  cells_.push_back({row * kSheetColumns + col, std::move(cell)});
}

// The stable sort keeps the order of puts among equal keys, and the later move overwrites the
// earlier, so the last value given wins. The grid spans from the first cell to the last used row
// and column, and more than kMaxSheetCells cells throws. cells_ is emptied, so a second call gives
// an empty grid.
CellGrid SheetCells::grid() {
  // the last value given for each cell
  std::stable_sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int rows = 0, columns = 0;
  for (size_t i = 0; i < cells_.size(); ++i) {
    rows = std::max(rows, int(cells_[i].first / kSheetColumns) + 1);
    columns = std::max(columns, int(cells_[i].first % kSheetColumns) + 1);
  }
  CellGrid g;
  if (rows == 0) return g;
  if (qint64(rows) * columns > kMaxSheetCells)
    throw ReadError(kTooLargeText, QStringLiteral("%1 x %2 cells").arg(rows).arg(columns));
  g.rows = rows;
  g.columns = columns;
  g.cells.resize(qsizetype(rows) * columns);
  for (auto& [key, cell] : cells_) g.cells[qsizetype(key / kSheetColumns) * columns + key % kSheetColumns] = std::move(cell);
  cells_.clear();
  return g;
}

// The whole part of the serial counts days from the base date, and the fraction is the time,
// rounded to milliseconds. E.g. 45000.5 is the base plus 45000 days at 12:00. A whole serial gives
// a date alone, and a fraction that rounds to a full day gives the next date.
Cell serialDateCell(double serial, bool system1904) {
  if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0)  // 31.12.9999
    return {Cell::Kind::Error, QStringLiteral("#VALUE!")};
  const QDate base = system1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
  const qint64 day = qint64(std::floor(serial));
  const qint64 ms = qint64(std::llround((serial - double(day)) * 86400000.0));
  const QDate d = base.addDays(day);
  if (ms <= 0) return {Cell::Kind::Date, d};
  if (ms >= 86400000) return {Cell::Kind::Date, d.addDays(1)};
  return {Cell::Kind::Date, QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)))};
}

// True only for the listed id ranges. A custom <numFmt> with such an id is judged by its code
// instead, in dateStyles.
bool isBuiltinDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Scans left to right and answers at the first telling character: d, m, y, h or s in either case,
// outside quotes, escapes and brackets, means true; a ';' ends the first section with false. E.g.
// "dd.mm.yyyy" and "[h]:mm" are true, while "0.00" and "[Red]0" are false.
bool isDateFormatCode(const QString& code) {
  // the first section (positive numbers) without quoted texts, escaped characters and brackets
  // ([Red], [$-419]; an elapsed time such as [h] does show a time)
  bool quoted = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar ch = code[i];
    if (quoted) {
      if (ch == QLatin1Char('"')) quoted = false;
      continue;
    }
    // A quote starts literal text up to the next quote. \, _ and * each take the next character,
    // which is skipped.
    if (ch == QLatin1Char('"')) quoted = true;
    else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) ++i;
    else if (ch == QLatin1Char(';')) return false;
    else if (ch == QLatin1Char('[')) {
      // An unclosed bracket ends the scan with false. A bracket holding only h, hh, m, mm, s or ss
      // is an elapsed time; any other bracket is skipped whole.
      const qsizetype close = code.indexOf(QLatin1Char(']'), i);
      if (close < 0) return false;
      const QString inside = code.mid(i + 1, close - i - 1).toLower();
      if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("m") ||
          inside == QLatin1String("mm") || inside == QLatin1String("s") || inside == QLatin1String("ss"))
        return true;
      i = close;
    } else {
      switch (ch.toLower().unicode()) {
        case 'd': case 'm': case 'y': case 'h': case 's': return true;
        default: break;
      }
    }
  }
  return false;
}

}  // namespace tvx::sheet
