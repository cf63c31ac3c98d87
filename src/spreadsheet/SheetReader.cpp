// Reading the first worksheet of a workbook: liborcus for .xlsx and .ods, libfreexl for .xls.
#include "spreadsheet/SheetReader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QXmlStreamReader>

#include <charconv>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <freexl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace tvx::sheet {

namespace {

// The largest sheet the spreadsheet programs make: 1 048 576 rows, 16 384 columns (XFD).
constexpr int kSheetRows = 1048576;
constexpr int kSheetColumns = 16384;

Cell numberCell(double v) { return {Cell::Kind::Number, v}; }
Cell textCell(const QString& s) { return {Cell::Kind::Text, s}; }

void checkSize(qint64 rows, qint64 columns) {
  if (rows > kSheetRows || columns > kSheetColumns || rows * columns > kMaxSheetCells)
    throw ReadError(kTooLargeText, QStringLiteral("%1 x %2 cells").arg(rows).arg(columns));
}

// ------------------------------------------------------------------ xlsx and ods (liborcus)
//
// liborcus parses the file and hands every cell of every sheet to an import factory. The one here
// keeps only the first sheet's cell values (a formula's computed result), sparsely, so a sheet
// with a single far-away cell costs one entry.

namespace ss = orcus::spreadsheet;

class SharedStrings : public ss::iface::import_shared_strings {
 public:
  size_t append(std::string_view s) override {
    strings_.emplace_back(s);
    return strings_.size() - 1;
  }
  size_t add(std::string_view s) override {
    const auto it = index_.find(std::string(s));
    if (it != index_.end()) return it->second;
    const size_t i = append(s);
    index_.emplace(strings_.back(), i);
    return i;
  }
  void set_segment_font(size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void append_segment(std::string_view s) override { segments_.append(s); }
  size_t commit_segments() override {
    const size_t i = append(segments_);
    segments_.clear();
    return i;
  }
  // The string of an index; empty for an index that was never given out.
  QString text(size_t i) const {
    return i < strings_.size() ? QString::fromUtf8(strings_[i].data(), qsizetype(strings_[i].size())) : QString();
  }

 private:
  std::vector<std::string> strings_;
  std::unordered_map<std::string, size_t> index_;
  std::string segments_;
};

// The cells of one sheet by position, and the extent of those holding a value. Cells are kept in
// the order they came; a cell given again replaces the earlier one when the grid is made.
class SheetCells {
 public:
  void put(ss::row_t row, ss::col_t col, Cell cell) {
    if (row < 0 || col < 0 || row >= kSheetRows || col >= kSheetColumns) return;
    if (cells_.size() >= size_t(kMaxSheetCells) * 2) throw ReadError(kTooLargeText);
    cells_.push_back({qint64(row) * kSheetColumns + col, std::move(cell)});
  }
  const Cell* find(ss::row_t row, ss::col_t col) const {
    const qint64 key = qint64(row) * kSheetColumns + col;
    for (auto it = cells_.rbegin(); it != cells_.rend(); ++it)
      if (it->first == key) return it->second.kind == Cell::Kind::Empty ? nullptr : &it->second;
    return nullptr;
  }
  CellGrid grid() {
    // the last value given for each cell
    std::stable_sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<qint64, Cell>> kept;
    kept.reserve(cells_.size());
    for (size_t i = 0; i < cells_.size(); ++i)
      if ((i + 1 == cells_.size() || cells_[i + 1].first != cells_[i].first) && cells_[i].second.kind != Cell::Kind::Empty)
        kept.push_back(std::move(cells_[i]));
    cells_.clear();
    CellGrid g;
    int rows = 0, columns = 0;
    for (const auto& [key, cell] : kept) {
      rows = std::max(rows, int(key / kSheetColumns) + 1);
      columns = std::max(columns, int(key % kSheetColumns) + 1);
    }
    if (rows == 0) return g;
    checkSize(rows, columns);
    g.rows = rows;
    g.columns = columns;
    g.cells.resize(qsizetype(rows) * columns);
    for (auto& [key, cell] : kept) g.cells[qsizetype(key / kSheetColumns) * columns + key % kSheetColumns] = std::move(cell);
    return g;
  }

 private:
  std::vector<std::pair<qint64, Cell>> cells_;
};

// A formula's computed result becomes the cell's value.
class FormulaResult : public ss::iface::import_formula {
 public:
  explicit FormulaResult(SheetCells& cells) : cells_(cells) {}
  void set_position(ss::row_t row, ss::col_t col) override {
    row_ = row;
    col_ = col;
    result_ = Cell{};
  }
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(size_t) override {}
  void set_result_string(std::string_view value) override {
    result_ = textCell(QString::fromUtf8(value.data(), qsizetype(value.size())));
  }
  void set_result_value(double value) override { result_ = numberCell(value); }
  void set_result_bool(bool value) override { result_ = {Cell::Kind::Bool, value}; }
  void set_result_empty() override { result_ = Cell{}; }
  void commit() override { cells_.put(row_, col_, result_); }

 private:
  SheetCells& cells_;
  ss::row_t row_ = -1;
  ss::col_t col_ = -1;
  Cell result_;
};

class Sheet : public ss::iface::import_sheet {
 public:
  Sheet(const SharedStrings& strings, bool keep) : strings_(strings), keep_(keep), formula_(cells_) {}

  ss::iface::import_formula* get_formula() override { return keep_ ? &formula_ : nullptr; }
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    if (!keep_) return;
    const QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
    bool ok = false;
    const double v = text.toDouble(&ok);
    cells_.put(row, col, ok ? numberCell(v) : textCell(text));
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
    if (keep_) cells_.put(row, col, textCell(strings_.text(sindex)));
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override {
    if (keep_) cells_.put(row, col, numberCell(value));
  }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override {
    if (keep_) cells_.put(row, col, {Cell::Kind::Bool, value});
  }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                     double second) override {
    if (!keep_) return;
    const QDate d(year, month, day);
    const QTime t(hour, minute, int(second));
    if (!d.isValid()) return;
    if (t.isValid() && (hour || minute || second > 0)) cells_.put(row, col, {Cell::Kind::Date, QDateTime(d, t)});
    else cells_.put(row, col, {Cell::Kind::Date, d});
  }
  void set_format(ss::row_t, ss::col_t, size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
    if (!keep_ || count <= 0 || count > kSheetRows) return;
    const Cell* src = cells_.find(row, col);
    if (!src) return;
    const Cell copy = *src;
    for (ss::row_t r = row + 1; r <= row + count && r < kSheetRows; ++r) cells_.put(r, col, copy);
  }
  ss::range_size_t get_sheet_size() const override { return {kSheetRows, kSheetColumns}; }

  SheetCells& cells() { return cells_; }

 private:
  const SharedStrings& strings_;
  bool keep_;
  SheetCells cells_;
  FormulaResult formula_;
};

// Cell references of the A1 kind ("B7", "$B$7", "A1:C3"), as the sheets name their cells.
class A1Resolver : public ss::iface::import_reference_resolver {
 public:
  ss::src_address_t resolve_address(std::string_view a) override {
    size_t i = 0;
    if (i < a.size() && a[i] == '$') ++i;
    qint64 col = 0;
    const size_t letters = i;
    while (i < a.size() && a[i] >= 'A' && a[i] <= 'Z' && col <= kSheetColumns) col = col * 26 + (a[i++] - 'A' + 1);
    if (i == letters) throw std::invalid_argument("no column in a cell reference");
    if (i < a.size() && a[i] == '$') ++i;
    qint64 row = 0;
    const size_t digits = i;
    while (i < a.size() && a[i] >= '0' && a[i] <= '9' && row <= kSheetRows) row = row * 10 + (a[i++] - '0');
    if (i == digits || i != a.size() || row < 1 || row > kSheetRows || col > kSheetColumns)
      throw std::invalid_argument("not a cell reference");
    return {0, ss::row_t(row - 1), ss::col_t(col - 1)};
  }
  ss::src_range_t resolve_range(std::string_view r) override {
    const size_t colon = r.find(':');
    if (colon == std::string_view::npos) {
      const ss::src_address_t a = resolve_address(r);
      return {a, a};
    }
    return {resolve_address(r.substr(0, colon)), resolve_address(r.substr(colon + 1))};
  }
};

class FirstSheetFactory : public ss::iface::import_factory {
 public:
  ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return &resolver_; }
  ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
  ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
    sheets_.push_back({std::string(name), std::make_unique<Sheet>(strings_, sheets_.empty() && index == 0)});
    return sheets_.back().second.get();
  }
  ss::iface::import_sheet* get_sheet(std::string_view name) override {
    for (auto& [n, s] : sheets_)
      if (n == name) return s.get();
    return nullptr;
  }
  ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
    return index >= 0 && size_t(index) < sheets_.size() ? sheets_[size_t(index)].second.get() : nullptr;
  }
  void finalize() override {}

  CellGrid firstSheet() { return sheets_.empty() ? CellGrid() : sheets_.front().second->cells().grid(); }
  Sheet* first() { return sheets_.empty() ? nullptr : sheets_.front().second.get(); }

 private:
  SharedStrings strings_;
  A1Resolver resolver_;
  std::vector<std::pair<std::string, std::unique_ptr<Sheet>>> sheets_;
};

// Texts kept in the cells themselves ("inline strings", as streaming writers such as our own
// write them) pass by the import factory: they are read here from the first sheet's part, with
// the package read by liborcus and the XML by Qt.
QByteArray zipEntry(const orcus::zip_archive& zip, std::string_view name) {
  std::vector<unsigned char> buf;
  if (!zip.read_file_entry(name, buf)) return QByteArray();
  // (the buffer comes with a terminating NUL)
  size_t n = buf.size();
  while (n > 0 && buf[n - 1] == 0) --n;
  return QByteArray(reinterpret_cast<const char*>(buf.data()), qsizetype(n));
}

void addInlineStrings(const QByteArray& bytes, SheetCells& cells) {
  orcus::zip_archive_stream_blob blob(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  orcus::zip_archive zip(&blob);
  zip.load();
  // the first sheet's relationship id, then its part
  QString rid;
  for (QXmlStreamReader x(zipEntry(zip, "xl/workbook.xml")); !x.atEnd() && rid.isEmpty();)
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
      for (const QXmlStreamAttribute& a : x.attributes())
        if (a.name() == QLatin1String("id")) rid = a.value().toString();
  QString target;
  for (QXmlStreamReader x(zipEntry(zip, "xl/_rels/workbook.xml.rels")); !x.atEnd() && target.isEmpty();)
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship") &&
        x.attributes().value(QLatin1String("Id")) == rid)
      target = x.attributes().value(QLatin1String("Target")).toString();
  if (rid.isEmpty() || target.isEmpty()) return;
  const QString part = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
  const QByteArray sheetXml = zipEntry(zip, part.toStdString());
  if (!sheetXml.contains("inlineStr")) return;
  A1Resolver resolver;
  QXmlStreamReader x(sheetXml);
  QString ref, text;
  bool inlineCell = false, inText = false, inPhonetic = false;
  while (!x.atEnd()) {
    switch (x.readNext()) {
      case QXmlStreamReader::StartElement:
        if (x.name() == QLatin1String("c")) {
          ref = x.attributes().value(QLatin1String("r")).toString();
          inlineCell = x.attributes().value(QLatin1String("t")) == QLatin1String("inlineStr");
          text.clear();
        } else if (x.name() == QLatin1String("rPh")) {
          inPhonetic = true;
        } else if (x.name() == QLatin1String("t")) {
          inText = inlineCell && !inPhonetic;
        }
        break;
      case QXmlStreamReader::Characters:
        if (inText) text += x.text();
        break;
      case QXmlStreamReader::EndElement:
        if (x.name() == QLatin1String("t")) inText = false;
        else if (x.name() == QLatin1String("rPh")) inPhonetic = false;
        else if (x.name() == QLatin1String("c") && inlineCell) {
          const ss::src_address_t a = resolver.resolve_address(ref.toStdString());
          cells.put(a.row, a.column, textCell(text));
          inlineCell = false;
        }
        break;
      default: break;
    }
  }
  if (x.hasError()) throw std::invalid_argument("a sheet that is no well-formed XML");
}

CellGrid readOrcus(const QByteArray& bytes, orcus::format_t format) {
  FirstSheetFactory factory;
  const std::string_view stream(bytes.constData(), size_t(bytes.size()));
  if (format == orcus::format_t::xlsx) {
    orcus::orcus_xlsx app(&factory);
    app.read_stream(stream);
    if (Sheet* first = factory.first()) addInlineStrings(bytes, first->cells());
  } else {
    orcus::orcus_ods app(&factory);
    app.read_stream(stream);
  }
  return factory.firstSheet();
}

// ------------------------------------------------------------------ xls (libfreexl)
//
// The cells travel as a message: a status byte, then per cell with a value its row (4 bytes),
// column (2), kind (1) and value (a double, a byte, or a length and UTF-8 bytes). libfreexl gives
// its cells in this form; so does the child process every workbook is read in (readFirstSheet).

enum XlsStatus : char { kXlsOk = 0, kXlsUnreadable = 1, kXlsProtected = 2, kXlsTooLarge = 3 };
enum XlsKind : char {
  kXlsNumber = 1, kXlsText = 2, kXlsDate = 3, kXlsDateTime = 4, kXlsTime = 5, kXlsBool = 6, kXlsError = 7
};

struct XlsHandle {
  const void* h = nullptr;
  ~XlsHandle() {
    if (h) freexl_close(h);
  }
};

template <class T>
void putRaw(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// In the child: the cells of the first sheet, or a status saying why there are none.
std::string xlsCells(const char* path) {
  std::string out(1, kXlsOk);
  XlsHandle xls;
  if (freexl_open(path, &xls.h) != FREEXL_OK) return std::string(1, kXlsUnreadable);
  unsigned int info = 0;
  if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    return std::string(1, kXlsProtected);
  unsigned int sheets = 0;
  if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) return out;
  if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK) return std::string(1, kXlsUnreadable);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(xls.h, &rows, &columns) != FREEXL_OK) return std::string(1, kXlsUnreadable);
  if (rows > unsigned(kSheetRows)) return std::string(1, kXlsTooLarge);
  size_t kept = 0;
  for (unsigned int r = 0; r < rows; ++r)
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue v;
      if (freexl_get_cell_value(xls.h, r, c, &v) != FREEXL_OK) return std::string(1, kXlsUnreadable);
      char kind = 0;
      switch (v.type) {
        case FREEXL_CELL_INT: kind = kXlsNumber; v.value.double_value = v.value.int_value; break;
        case FREEXL_CELL_DOUBLE: kind = kXlsNumber; break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: kind = kXlsText; break;
        case FREEXL_CELL_DATE: kind = kXlsDate; break;
        case FREEXL_CELL_DATETIME: kind = kXlsDateTime; break;
        case FREEXL_CELL_TIME: kind = kXlsTime; break;
        default: continue;
      }
      if (++kept > size_t(kMaxSheetCells)) return std::string(1, kXlsTooLarge);
      putRaw(out, uint32_t(r));
      putRaw(out, uint16_t(c));
      out += kind;
      if (kind == kXlsNumber) {
        putRaw(out, v.value.double_value);
      } else {
        const char* t = v.value.text_value ? v.value.text_value : "";
        const uint32_t n = uint32_t(std::strlen(t));
        putRaw(out, n);
        out.append(t, n);
      }
    }
  return out;
}

bool encryptedPackage(const QByteArray& bytes) {
  // a password-protected .xlsx is a compound file holding the encrypted package
  static const QByteArray name = QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
  return bytes.contains(name);
}

// The cells of a message; throws ReadError for a message saying why there are none.
CellGrid decode(const std::string& in) {
  if (in.empty()) throw ReadError(kUnreadableText, QStringLiteral("no message from the reader"));
  switch (in[0]) {
    case kXlsOk: break;
    case kXlsProtected: throw ReadError(kProtectedText);
    case kXlsTooLarge: throw ReadError(kTooLargeText);
    default: throw ReadError(kUnreadableText);
  }
  SheetCells cells;
  size_t at = 1;
  auto take = [&](void* dst, size_t n) {
    if (in.size() - at < n) throw ReadError(kUnreadableText, QStringLiteral("a cut message of the reader"));
    std::memcpy(dst, in.data() + at, n);
    at += n;
  };
  while (at < in.size()) {
    uint32_t row = 0;
    uint16_t col = 0;
    char kind = 0;
    take(&row, sizeof row);
    take(&col, sizeof col);
    take(&kind, 1);
    Cell cell;
    if (kind == kXlsNumber) {
      double v = 0;
      take(&v, sizeof v);
      cell = numberCell(v);
    } else if (kind == kXlsBool) {
      char b = 0;
      take(&b, 1);
      cell = {Cell::Kind::Bool, b != 0};
    } else {
      uint32_t n = 0;
      take(&n, sizeof n);
      if (in.size() - at < n) throw ReadError(kUnreadableText, QStringLiteral("a cut message of the reader"));
      const QString t = QString::fromUtf8(in.data() + at, qsizetype(n));
      at += n;
      if (kind == kXlsText) {
        cell = textCell(t);
      } else if (kind == kXlsError) {
        cell = {Cell::Kind::Error, t};
      } else if (kind == kXlsDate) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) cell = {Cell::Kind::Date, d};
      } else if (kind == kXlsDateTime) {
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid()) cell = {Cell::Kind::Date, dt};
      } else {
        const QTime tm = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (tm.isValid()) cell = numberCell(tm.msecsSinceStartOfDay() / 86400000.0);
      }
    }
    cells.put(ss::row_t(row), ss::col_t(col), cell);
  }
  return cells.grid();
}

void putText(std::string& out, const QString& s) {
  const QByteArray u = s.toUtf8();
  putRaw(out, uint32_t(u.size()));
  out.append(u.constData(), size_t(u.size()));
}

std::string encode(const CellGrid& g) {
  std::string out(1, kXlsOk);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.columns; ++c) {
      const Cell& cell = g.cells[qsizetype(r) * g.columns + c];
      if (cell.kind == Cell::Kind::Empty) continue;
      putRaw(out, uint32_t(r));
      putRaw(out, uint16_t(c));
      switch (cell.kind) {
        case Cell::Kind::Number: out += kXlsNumber; putRaw(out, cell.value.toDouble()); break;
        case Cell::Kind::Bool: out += kXlsBool; out += char(cell.value.toBool() ? 1 : 0); break;
        case Cell::Kind::Text: out += kXlsText; putText(out, cell.value.toString()); break;
        case Cell::Kind::Error: out += kXlsError; putText(out, cell.value.toString()); break;
        case Cell::Kind::Date:
          if (cell.value.typeId() == QMetaType::QDate) {
            out += kXlsDate;
            putText(out, cell.value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
          } else {
            out += kXlsDateTime;
            putText(out, cell.value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
          }
          break;
        case Cell::Kind::Empty: break;
      }
    }
  return out;
}

std::string encode(const ReadError& e) {
  const char* t = e.what();
  if (std::strcmp(t, kProtectedText) == 0) return std::string(1, kXlsProtected);
  if (std::strcmp(t, kTooLargeText) == 0) return std::string(1, kXlsTooLarge);
  return std::string(1, kXlsUnreadable);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVX_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TVX_ADDRESS_SANITIZER
#define TVX_ADDRESS_SANITIZER 0
#endif

// How long a reading may take before it is given up (a file that makes a reader loop), and the
// memory it may take.
constexpr int kChildTimeoutMs = 120000;
constexpr rlim_t kChildDataLimit = rlim_t(2) * 1024 * 1024 * 1024;

// Runs `work` in a child process and gives back the message it wrote; throws ReadError when the
// child failed (crashed, ran out of memory or time).
template <class Work>
std::string inChild(Work&& work) {
  int fds[2];
  if (pipe(fds) != 0) throw ReadError(kCannotOpenText, QStringLiteral("pipe"));
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    throw ReadError(kCannotOpenText, QStringLiteral("fork"));
  }
  if (pid == 0) {
    close(fds[0]);
#if !defined(__SANITIZE_ADDRESS__) && !TVX_ADDRESS_SANITIZER
    // (an address-sanitized build maps its shadow memory as it goes and watches memory itself)
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kChildDataLimit)) {
      limit.rlim_cur = kChildDataLimit;
      setrlimit(RLIMIT_DATA, &limit);
    }
#endif
    std::string out;
    try {
      out = work();
    } catch (...) {
      out = std::string(1, kXlsUnreadable);
    }
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(2);
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string in;
  char buf[65536];
  bool timedOut = false;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, kChildTimeoutMs);
    if (ready == 0) {
      timedOut = true;
      break;
    }
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    in.append(buf, size_t(n));
  }
  close(fds[0]);
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.empty())
    throw ReadError(kUnreadableText, QStringLiteral("the reader failed"));
  return in;
}

// The first sheet of the file's bytes, read in this process.
CellGrid readHere(const QString& path, const QByteArray& bytes) {
  static const QByteArray zip("PK\x03\x04", 4);
  static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  try {
    if (bytes.startsWith(compound)) {
      try {
        // libfreexl always in a child of its own: a damaged file can make it read out of bounds
        const QByteArray file = QFile::encodeName(path);
        return decode(inChild([&] { return xlsCells(file.constData()); }));
      } catch (const ReadError& e) {
        if (std::strcmp(e.what(), kUnreadableText) == 0 && encryptedPackage(bytes)) throw ReadError(kProtectedText);
        throw;
      }
    }
    if (bytes.startsWith(zip)) {
      const orcus::format_t format =
          orcus::detect(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
      if (format == orcus::format_t::xlsx || format == orcus::format_t::ods) return readOrcus(bytes, format);
    }
  } catch (const ReadError&) {
    throw;
  } catch (const std::exception& e) {
    throw ReadError(kUnreadableText, QString::fromUtf8(e.what()));
  } catch (...) {
    throw ReadError(kUnreadableText);
  }
  throw ReadError(kUnreadableText, QStringLiteral("not a workbook"));
}

}  // namespace

QString Cell::text() const {
  switch (kind) {
    case Kind::Number: {
      const double v = value.toDouble();
      if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
      char buf[64];
      const auto res = std::to_chars(buf, buf + sizeof buf, v);
      return res.ec == std::errc() ? QString::fromLatin1(buf, res.ptr - buf) : QString();
    }
    case Kind::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date:
      return value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                : value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case Kind::Text:
    case Kind::Error: return value.toString();
    case Kind::Empty: return QString();
  }
  return QString();
}

QVariant Cell::toVariant() const { return kind == Kind::Error ? QVariant() : value; }

CellGrid readFirstSheet(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw ReadError(kCannotOpenText, f.errorString());
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) throw ReadError(kCannotOpenText, f.errorString());
  f.close();
  // The readers run in a child process: a damaged file that makes one of them read out of
  // bounds, crash, loop or take all memory ends that process only, and the user is told the
  // file cannot be read.
  return decode(inChild([&] {
    try {
      return encode(readHere(path, bytes));
    } catch (const ReadError& e) {
      return encode(e);
    }
  }));
}

CellGrid readFirstSheetHere(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw ReadError(kCannotOpenText, f.errorString());
  const QByteArray bytes = f.readAll();
  f.close();
  return decode(encode(readHere(path, bytes)));
}

}  // namespace tvx::sheet
