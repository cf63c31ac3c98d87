// The workbook writer over libxlsxwriter in its constant-memory mode.
#include "spreadsheet/Workbook.h"

#include <cerrno>

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "spreadsheet/TextWidth.h"
#include "util/SystemError.h"

namespace tvx::sheet {

namespace {

constexpr const char* kDateFormat = "dd.mm.yyyy";
constexpr int kMaxRow = int(LXW_ROW_MAX);
constexpr int kMaxColumn = int(LXW_COL_MAX);
constexpr double kMaxColumnWidth = 255.0;
// Pixels of the default font's widest digit, the unit of column widths (Calibri 11 at 96 dpi).
constexpr double kDigitPx = 7.0;

void check(lxw_error e, const char* what) {
  if (e != LXW_NO_ERROR) throw SheetError(QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(lxw_strerror(e))));
}

lxw_color_t rgbOf(uint32_t bgr) {
  const uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  const lxw_color_t rgb = (r << 16) | (g << 8) | b;
  return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;  // the writer reads 0 as "no colour"
}

// The decimals of a fixed number format such as "0" or "0.00"; -1 for any other format.
int fixedDecimals(const QString& format) {
  static const QRegularExpression fixed(QStringLiteral("^0(?:[.,](0+))?$"));
  const QRegularExpressionMatch m = fixed.match(format);
  return m.hasMatch() ? int(m.capturedLength(1)) : -1;
}

// A number as the General format shows it: no trailing zeros, at most ten significant digits.
QString generalText(double v) { return QString::number(v, 'g', 10); }

QString generalText(const Decimal& d) {
  QString s = d.toString();
  if (s.contains(u'.')) {
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
  }
  return s;
}

}  // namespace

struct Workbook::Impl {
  lxw_workbook* wb = nullptr;
  lxw_worksheet* ws = nullptr;
  QString partPath;  // the writer's output, renamed to the workbook's path once complete

  CellStyle base;
  int currentRow = 0;  // 0 before the first row

  struct Merge {
    int r1, c1, r2, c2;
    lxw_format* format;
  };
  std::vector<Merge> active;   // merges reaching down to the current row or below
  std::vector<Merge> pending;  // merges over several rows not yet handed to the writer

  // Formats, one per distinct style: `resolved` is keyed by the style after the base was
  // applied, `given` by the style as the caller gave it (emptied when the base changes).
  struct Format {
    CellStyle style;
    bool date = false;
    lxw_format* format = nullptr;
    const FontMeasure* measure = nullptr;
    double sizePt = 0;
    int decimals = -1;  // a fixed number format's decimals, for measuring
  };
  std::vector<Format> resolved;
  std::vector<Format> given;
  size_t lastGiven = 0;

  std::vector<double> widestPx;  // by column: the widest text measured so far
  std::vector<double> widths;    // by column: the width to write, < 0 for the default
  int printFirst = 0, printLast = 0;
  double marginsPt = -1;

  void requireOpen() const {
    if (!wb) throw SheetError(QStringLiteral("the workbook is closed"));
  }

  static void checkCell(int row, int column) {
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
      throw SheetError(QStringLiteral("cell (%1, %2) outside the sheet").arg(row).arg(column));
  }

  // Makes `row` the current row: pads the merges over several rows on the way and hands each to
  // the writer once its last row is reached.
  void checkNotClosed(int row) const {
    if (row < currentRow)
      throw SheetError(QStringLiteral("row %1 is written after row %2").arg(row).arg(currentRow));
  }

  void enterRow(int row) {
    checkNotClosed(row);
    if (row == currentRow) return;
    if (!pending.empty()) {
      int lastPending = 0;
      for (const Merge& m : pending) lastPending = std::max(lastPending, m.r2);
      for (int x = currentRow + 1; x <= std::min(row, lastPending); ++x) {
        currentRow = x;
        for (const Merge& m : pending) {
          if (x > m.r2) continue;
          for (int c = m.c1; c <= m.c2; ++c) check(worksheet_write_blank(ws, x - 1, c - 1, m.format), "merge");
          // Once the writer has left the first row, the range is handed over: the writer
          // records it and rewrites the blanks of this row; the closed rows stay as they are.
          if (x == m.r2)
            check(worksheet_merge_range(ws, m.r1 - 1, m.c1 - 1, m.r2 - 1, m.c2 - 1, nullptr, m.format), "merge");
        }
        std::erase_if(pending, [x](const Merge& m) { return m.r2 == x; });
      }
    }
    currentRow = row;
    std::erase_if(active, [row](const Merge& m) { return m.r2 < row; });
  }

  const Merge* mergeAt(int row, int column) const {
    for (const Merge& m : active)
      if (row >= m.r1 && row <= m.r2 && column >= m.c1 && column <= m.c2) return &m;
    return nullptr;
  }

  const Format& formatFor(const CellStyle& style, bool date) {
    if (lastGiven < given.size() && given[lastGiven].date == date && given[lastGiven].style == style)
      return given[lastGiven];
    for (size_t i = 0; i < given.size(); ++i) {
      if (given[i].date == date && given[i].style == style) {
        lastGiven = i;
        return given[i];
      }
    }
    CellStyle r = style;
    if (r.fontName.isEmpty()) r.fontName = base.fontName;
    if (r.fontSize <= 0) r.fontSize = base.fontSize;
    if (r.vAlign == VAlign::Bottom) r.vAlign = base.vAlign;
    if (date && r.numberFormat.isEmpty()) r.numberFormat = QString::fromLatin1(kDateFormat);
    Format f;
    auto same = std::find_if(resolved.begin(), resolved.end(), [&](const Format& x) { return x.style == r; });
    if (same != resolved.end()) {
      f = *same;
    } else {
      f.style = r;
      f.format = workbook_add_format(wb);
      if (!f.format) throw SheetError(QStringLiteral("no memory for a format"));
      lxw_format* x = f.format;
      if (!r.fontName.isEmpty()) format_set_font_name(x, r.fontName.toUtf8().constData());
      if (r.fontSize > 0) format_set_font_size(x, r.fontSize);
      if (r.bold) format_set_bold(x);
      if (r.italic) format_set_italic(x);
      switch (r.hAlign) {
        case HAlign::General: break;
        case HAlign::Left: format_set_align(x, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(x, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(x, LXW_ALIGN_RIGHT); break;
      }
      switch (r.vAlign) {
        case VAlign::Bottom: break;
        case VAlign::Center: format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Top: format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
      }
      if (r.wrap) format_set_text_wrap(x);
      if (r.border) {
        format_set_border(x, LXW_BORDER_THIN);
        format_set_border_color(x, rgbOf(r.borderColor));
      }
      if (!r.numberFormat.isEmpty()) format_set_num_format(x, r.numberFormat.toUtf8().constData());
      const QString fontName = r.fontName.isEmpty() ? QString::fromLatin1(kDefaultFontName) : r.fontName;
      f.measure = &FontMeasure::get(fontName, r.bold, r.italic);
      f.sizePt = r.fontSize > 0 ? r.fontSize : kDefaultFontSize;
      f.decimals = fixedDecimals(r.numberFormat);
      resolved.push_back(f);
    }
    f.style = style;
    f.date = date;
    given.push_back(f);
    lastGiven = given.size() - 1;
    return given.back();
  }

  void measure(int column, const Format& f, const QString& text) {
    if (text.isEmpty()) return;
    const double px = f.measure->widthPx(f.sizePt, text);
    if (size_t(column) >= widestPx.size()) widestPx.resize(column + 1, 0.0);
    widestPx[column] = std::max(widestPx[column], px);
  }

  // Writes a value into a cell of the current row or below; `fit` says whether it counts for the
  // column fitting (cells of merged ranges do not).
  void put(int row, int column, const CellValue& value, const CellStyle& style, bool fit) {
    const auto& v = value.value();
    const bool date = std::holds_alternative<QDate>(v);
    const Format& f = formatFor(style, date);
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    QString shown;
    if (const auto* text = std::get_if<QString>(&v)) {
      if (text->isEmpty()) {
        check(worksheet_write_blank(ws, r, c, f.format), "write");
      } else {
        check(worksheet_write_string(ws, r, c, text->toUtf8().constData(), f.format), "write");
        shown = *text;
      }
    } else if (const auto* i = std::get_if<int64_t>(&v)) {
      check(worksheet_write_number(ws, r, c, double(*i), f.format), "write");
      if (fit) shown = f.decimals >= 0 ? Decimal::fromInt(*i, 0).rescaled(f.decimals).toString() : QString::number(*i);
    } else if (const auto* d = std::get_if<Decimal>(&v)) {
      check(worksheet_write_number(ws, r, c, d->toDouble(), f.format), "write");
      if (fit) shown = f.decimals >= 0 ? d->rescaled(f.decimals).toString() : generalText(*d);
    } else if (const auto* x = std::get_if<double>(&v)) {
      if (!std::isfinite(*x)) throw SheetError(QStringLiteral("a number that is not finite"));
      check(worksheet_write_number(ws, r, c, *x, f.format), "write");
      if (fit) shown = f.decimals >= 0 ? QString::number(*x, 'f', f.decimals) : generalText(*x);
    } else if (const auto* day = std::get_if<QDate>(&v); day && day->isValid() && day->year() < 1900) {
      // Before the first day the format can hold: the date as text.
      shown = day->toString(QStringLiteral("dd.MM.yyyy"));
      check(worksheet_write_string(ws, r, c, shown.toUtf8().constData(), f.format), "write");
    } else if (const auto* day = std::get_if<QDate>(&v); day && day->isValid()) {
      lxw_datetime dt{day->year(), uint8_t(day->month()), uint8_t(day->day()), 0, 0, 0};
      check(worksheet_write_datetime(ws, r, c, &dt, f.format), "write");
      shown = day->toString(QStringLiteral("dd.MM.yyyy"));
    } else {
      check(worksheet_write_blank(ws, r, c, f.format), "write");
    }
    if (fit) measure(column, f, shown);
  }

  // A cell written by the caller: in the current row or below, outside every merge.
  void putCell(int row, int column, const CellValue& value, const CellStyle& style) {
    checkCell(row, column);
    checkNotClosed(row);
    if (!active.empty() && mergeAt(row, column))
      throw SheetError(QStringLiteral("cell (%1, %2) lies in a merged range").arg(row).arg(column));
    enterRow(row);
    put(row, column, value, style, true);
  }
};

Workbook::Workbook(const QString& path) : d_(std::make_unique<Impl>()), path_(path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.absoluteDir().exists())
    throw SheetError(QStringLiteral("no folder for %1").arg(path));
  d_->partPath = path + QStringLiteral(".part");
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  const QByteArray file = QFile::encodeName(d_->partPath);
  d_->wb = workbook_new_opt(file.constData(), &options);
  if (!d_->wb) throw SheetError(QStringLiteral("the writer could not start"));
  d_->ws = workbook_add_worksheet(d_->wb, nullptr);
  if (!d_->ws) {
    lxw_workbook_free(d_->wb);
    d_->wb = nullptr;
    throw SheetError(QStringLiteral("the writer could not add a sheet"));
  }
}

Workbook::~Workbook() {
  if (d_->wb) lxw_workbook_free(d_->wb);
  if (!closed_) QFile::remove(d_->partPath);
}

void Workbook::setBaseStyle(const CellStyle& base) {
  d_->requireOpen();
  d_->base = base;
  d_->given.clear();
  d_->lastGiven = 0;
}

void Workbook::write(int row, int column, const CellValue& value, const CellStyle& style) {
  d_->requireOpen();
  d_->putCell(row, column, value, style);
}

void Workbook::writeRow(int row, int column, std::span<const CellValue> values, const CellStyle& style) {
  d_->requireOpen();
  for (size_t i = 0; i < values.size(); ++i) d_->putCell(row, column + int(i), values[i], style);
}

void Workbook::writeRow(int row, int column, std::span<const CellValue> values, std::span<const CellStyle> styles) {
  d_->requireOpen();
  if (styles.size() != values.size())
    throw SheetError(QStringLiteral("%1 values but %2 styles").arg(values.size()).arg(styles.size()));
  for (size_t i = 0; i < values.size(); ++i) d_->putCell(row, column + int(i), values[i], styles[i]);
}

void Workbook::writeBlock(int row, int column, const QVector<QVector<CellValue>>& rows, const CellStyle& style) {
  for (qsizetype i = 0; i < rows.size(); ++i) writeRow(row + int(i), column, rows[i], style);
}

void Workbook::merge(int r1, int c1, int r2, int c2, const CellValue& value, const CellStyle& style) {
  d_->requireOpen();
  Impl::checkCell(r1, c1);
  Impl::checkCell(r2, c2);
  if (r2 < r1 || c2 < c1)
    throw SheetError(QStringLiteral("merge (%1, %2)-(%3, %4) is upside down").arg(r1).arg(c1).arg(r2).arg(c2));
  if (r1 == r2 && c1 == c2) {
    d_->putCell(r1, c1, value, style);
    return;
  }
  d_->checkNotClosed(r1);
  for (const Impl::Merge& m : d_->active) {
    if (r1 <= m.r2 && m.r1 <= r2 && c1 <= m.c2 && m.c1 <= c2)
      throw SheetError(QStringLiteral("merge (%1, %2)-(%3, %4) overlaps (%5, %6)-(%7, %8)")
                           .arg(r1).arg(c1).arg(r2).arg(c2).arg(m.r1).arg(m.c1).arg(m.r2).arg(m.c2));
  }
  d_->enterRow(r1);
  // The blanks around the value carry the style of the value (dates: the date format too).
  const auto& fmt = d_->formatFor(style, std::holds_alternative<QDate>(value.value()));
  Impl::Merge m{r1, c1, r2, c2, fmt.format};
  if (r1 == r2) {
    check(worksheet_merge_range(d_->ws, r1 - 1, c1 - 1, r2 - 1, c2 - 1, nullptr, m.format), "merge");
  } else {
    for (int c = c1 + 1; c <= c2; ++c) check(worksheet_write_blank(d_->ws, r1 - 1, c - 1, m.format), "merge");
    d_->pending.push_back(m);
  }
  d_->put(r1, c1, value, style, false);
  d_->active.push_back(m);
}

void Workbook::setRowHeightFactor(int row, double factor) {
  d_->requireOpen();
  Impl::checkCell(row, 1);
  if (!(factor > 0)) throw SheetError(QStringLiteral("row height factor %1").arg(factor));
  d_->enterRow(row);
  check(worksheet_set_row(d_->ws, lxw_row_t(row - 1), factor * kStandardRowHeight, nullptr), "row height");
}

void Workbook::setColumnWidth(int firstColumn, int lastColumn, double width) {
  d_->requireOpen();
  Impl::checkCell(1, firstColumn);
  Impl::checkCell(1, lastColumn);
  if (!(width >= 0 && width <= kMaxColumnWidth)) throw SheetError(QStringLiteral("column width %1").arg(width));
  if (size_t(lastColumn) >= d_->widths.size()) d_->widths.resize(lastColumn + 1, -1.0);
  for (int c = firstColumn; c <= lastColumn; ++c) d_->widths[c] = width;
}

void Workbook::autoFitColumns(int firstColumn, int lastColumn) {
  d_->requireOpen();
  Impl::checkCell(1, firstColumn);
  Impl::checkCell(1, lastColumn);
  for (int c = firstColumn; c <= lastColumn; ++c) {
    const double px = size_t(c) < d_->widestPx.size() ? d_->widestPx[c] : 0.0;
    if (px <= 0) continue;
    // The writer adds the cell's margins (5 pixels) to the width it is given; one pixel more
    // keeps the last glyph clear of the grid line.
    setColumnWidth(c, c, std::min(kMaxColumnWidth, (std::ceil(px) + 1.0) / kDigitPx));
  }
}

void Workbook::setPrintTitleRows(int firstRow, int lastRow) {
  d_->requireOpen();
  Impl::checkCell(firstRow, 1);
  Impl::checkCell(lastRow, 1);
  if (lastRow < firstRow) throw SheetError(QStringLiteral("print title rows %1-%2").arg(firstRow).arg(lastRow));
  d_->printFirst = firstRow;
  d_->printLast = lastRow;
}

void Workbook::setMargins(double points) {
  d_->requireOpen();
  if (!(points >= 0)) throw SheetError(QStringLiteral("margin %1").arg(points));
  d_->marginsPt = points;
}

void Workbook::close() {
  d_->requireOpen();
  Impl& d = *d_;
  // Rows still owed to merges over several rows.
  int last = d.currentRow;
  for (const Impl::Merge& m : d.pending) last = std::max(last, m.r2);
  d.enterRow(last);
  for (size_t c = 1; c < d.widths.size(); ++c)
    if (d.widths[c] >= 0) check(worksheet_set_column(d.ws, lxw_col_t(c - 1), lxw_col_t(c - 1), d.widths[c], nullptr), "width");
  if (d.printFirst > 0)
    check(worksheet_repeat_rows(d.ws, lxw_row_t(d.printFirst - 1), lxw_row_t(d.printLast - 1)), "print titles");
  if (d.marginsPt >= 0) {
    const double in = d.marginsPt / 72.0;
    worksheet_set_margins(d.ws, in, in, in, in);
  }
  errno = 0;
  const lxw_error e = workbook_close(d.wb);  // frees the workbook whatever the outcome
  const int error = errno;
  d.wb = nullptr;
  d.ws = nullptr;
  if (e != LXW_NO_ERROR) {
    QFile::remove(d.partPath);
    throw SheetError(QStringLiteral("save: %1").arg(QString::fromUtf8(lxw_strerror(e))), error);
  }
  if (std::rename(QFile::encodeName(d.partPath).constData(), QFile::encodeName(path_).constData()) != 0) {
    const int renameError = errno;
    QFile::remove(d.partPath);
    throw SheetError(QStringLiteral("cannot move the written file to %1").arg(path_), renameError);
  }
  closed_ = true;
}

QString SheetError::userText() const {
  QString t = QString::fromUtf8(kSheetErrorText);
  if (systemError_ != 0) t += QStringLiteral("\rПричина: ") + systemErrorText(systemError_);
  return t;
}

}  // namespace tvx::sheet
