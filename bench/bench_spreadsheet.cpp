// Benchmark of the report export: a stock list of 10 000 and 100 000 rows x 7 columns (article,
// name, quantity, four decimals) through exportToExcel, beside the same cells written with
// libxlsxwriter directly from the same rows in memory. Counters: the plain writer's time per
// run, the ratio of the two, and the growth of the peak resident memory during each, which stays
// flat in the number of rows.
#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "spreadsheet/ExportSheet.h"
#include "util/Decimal.h"

using namespace tvx;
using namespace tvx::sheet;

namespace {

// One row of the stock list, holding the typed values that both writers read.
struct StockRow {
  int article;
  QString name;
  int qty;
  // The two sums are the price or score times qty: row 5 has qty 5 and score 1.05, so sumScores is
  // 5.25.
  Decimal score, sumScores, price, sumPrices;
};

const std::vector<StockRow>& stockRows() {
  // Built once on the first call, always at 100 000 rows, so both benchmark sizes read a prefix of
  // the same data.
  static const std::vector<StockRow> rows = [] {
    std::vector<StockRow> out;
    out.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
      const int qty = i % 17;
      // fromUnits with scale 2 reads the units as hundredths, so scores run from 1.00 to 9.99 and
      // prices from 50.00 to 2549.99.
      const Decimal score = Decimal::fromUnits(100 + i % 900, 2);
      const Decimal price = Decimal::fromUnits(5000 + (i * 37) % 250000, 2);
      out.push_back({10000 + i, QStringLiteral("Продукт серии %1, упаковка %2 мл").arg(i % 300).arg(50 + i % 450), qty,
                     score, score * Decimal::fromInt(qty, 0), price, price * Decimal::fromInt(qty, 0)});
    }
    return out;
  }();
  return rows;
}

// Peak resident memory since the last reset, in kB (-1 where the system cannot tell).
long peakRssKb() {
  // VmHWM and VmRSS are Linux entries in kB; substr(6) leaves " 12345 kB", and stol skips the
  // spaces and stops at " kB".
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  // Also -1 when the file cannot be opened or has no such line.
  return -1;
}
long currentRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
// Starts a new peak at the current size; false where the system does not allow it.
bool resetPeakRss() {
  // Writing "5" to clear_refs makes the kernel reset VmHWM to the current resident size.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // False when the file could not be opened or the write was refused.
  return bool(clear.flush());
}

void exportRows(const QString& path, int n) {
  const std::vector<StockRow>& rows = stockRows();
  ReportExport e;
  e.title = QStringLiteral("Остатки продукции на складе");
  // Each column pairs its header text with the code that the cell callback switches on.
  e.columns = {{"Артикул", 1}, {"Наименование", 2}, {"Кол-во", 3}, {"Баллы", 4},
               {"Сумма", 5},   {"Цена", 6},         {"Сумма", 7}};
  e.rowCount = n;
  // Called with a 0-based row index below rowCount and a column code; it reads the shared rows by
  // reference.
  e.cell = [&rows](int k, int code) -> CellValue {
    const StockRow& r = rows[size_t(k)];
    switch (code) {
      case 1: return r.article;
      case 2: return r.name;
      case 3: return r.qty;
      case 4: return r.score;
      case 5: return r.sumScores;
      case 6: return r.price;
      case 7: return r.sumPrices;
    }
    // An unknown code gives an empty CellValue.
    return {};
  };
  // writeDirect writes the matching layout: the label in the third column, and the sums of codes 5
  // and 7 in merged cells over columns four to five and six to seven.
  e.totalsLabelColumn = 3;
  e.totals = {{5, 4, 5}, {7, 6, 7}};
  e.printTitleRow = 2;
  exportToExcel(path, e);
}

// The same sheet written by hand: title, header, data and totals in the same formats, without
// the column fitting.
void writeDirect(const QString& path, int n) {
  const std::vector<StockRow>& rows = stockRows();
  lxw_workbook_options options{};
  // In constant-memory mode each row is flushed once the next begins, so rows must be written in
  // rising order, as they are below.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  // An align of 0 keeps the default alignment.
  auto format = [wb](double size, bool bold, uint8_t align, bool border) {
    lxw_format* f = workbook_add_format(wb);
    format_set_font_name(f, "Tahoma Cyr");
    format_set_font_size(f, size);
    if (bold) format_set_bold(f);
    if (align) format_set_align(f, align);
    if (border) {
      format_set_border(f, LXW_BORDER_THIN);
      format_set_border_color(f, 0x0000FF);
    }
    return f;
  };
  lxw_format* title = format(14, true, LXW_ALIGN_CENTER, false);
  lxw_format* header = format(10, true, LXW_ALIGN_CENTER, true);
  lxw_format* data = format(9, false, 0, true);
  lxw_format* label = format(11, true, LXW_ALIGN_RIGHT, false);
  lxw_format* total = format(11, true, LXW_ALIGN_CENTER, true);
  worksheet_merge_range(ws, 0, 0, 0, 6, "Остатки продукции на складе", title);
  const char* titles[] = {"Артикул", "Наименование", "Кол-во", "Баллы", "Сумма", "Цена", "Сумма"};
  for (int c = 0; c < 7; ++c) worksheet_write_string(ws, 1, lxw_col_t(c), titles[c], header);
  // The totals add up exactly as Decimal and become double only when written.
  Decimal scores, prices;
  for (int k = 0; k < n; ++k) {
    const StockRow& r = rows[size_t(k)];
    // Data begins after the title and header rows, so the totals land on row n + 2.
    const lxw_row_t row = lxw_row_t(k + 2);
    worksheet_write_number(ws, row, 0, r.article, data);
    // The UTF-8 temporary lives until the end of the call's full expression.
    worksheet_write_string(ws, row, 1, r.name.toUtf8().constData(), data);
    worksheet_write_number(ws, row, 2, r.qty, data);
    worksheet_write_number(ws, row, 3, r.score.toDouble(), data);
    worksheet_write_number(ws, row, 4, r.sumScores.toDouble(), data);
    worksheet_write_number(ws, row, 5, r.price.toDouble(), data);
    worksheet_write_number(ws, row, 6, r.sumPrices.toDouble(), data);
    scores += r.sumScores;
    prices += r.sumPrices;
  }
  const lxw_row_t t = lxw_row_t(n + 2);
  worksheet_write_string(ws, t, 2, "Итого:", label);
  // The range is merged empty first, then the number goes into its first cell.
  worksheet_merge_range(ws, t, 3, t, 4, "", total);
  worksheet_write_number(ws, t, 3, scores.toDouble(), total);
  worksheet_merge_range(ws, t, 5, t, 6, "", total);
  worksheet_write_number(ws, t, 5, prices.toDouble(), total);
  // Repeats row 1, the header, on every printed page.
  worksheet_repeat_rows(ws, 1, 1);
  // 28 points at 72 points per inch, about 0.389 in.
  const double in = 28.0 / 72.0;
  worksheet_set_margins(ws, in, in, in, in);
  workbook_close(wb);
}

void BM_ExportToExcelBesideDirect(benchmark::State& state) {
  const int n = int(state.range(0));
  // Builds the rows before the loop, so the first run's time does not include it.
  stockRows();
  QTemporaryDir dir;
  const QString exported = dir.filePath("export.xlsx");
  const QString direct = dir.filePath("direct.xlsx");
  double exportSeconds = 0, directSeconds = 0;
  long exportGrowth = -1, directGrowth = -1;
  for (auto _ : state) {
    QFile::remove(exported);
    QFile::remove(direct);
    // If the reset fails, both growth counters stay -1, since the old peak could come from an
    // earlier, larger run.
    const bool peaks = resetPeakRss();
    long before = currentRssKb();
    auto t0 = std::chrono::steady_clock::now();
    exportRows(exported, n);
    auto t1 = std::chrono::steady_clock::now();
    // Growth is the peak during the call minus the resident size before it, kept as the maximum
    // over runs.
    if (peaks) exportGrowth = std::max(exportGrowth, peakRssKb() - before);

    resetPeakRss();
    before = currentRssKb();
    auto t2 = std::chrono::steady_clock::now();
    writeDirect(direct, n);
    auto t3 = std::chrono::steady_clock::now();
    if (peaks) directGrowth = std::max(directGrowth, peakRssKb() - before);

    const double e = std::chrono::duration<double>(t1 - t0).count();
    exportSeconds += e;
    directSeconds += std::chrono::duration<double>(t3 - t2).count();
    // The reported time is the export's alone; the direct writer's goes into a counter.
    state.SetIterationTime(e);
  }
  const double runs = double(state.iterations());
  state.counters["direct_ms"] = 1000 * directSeconds / runs;
  // With 120 ms export against 80 ms direct, the ratio is 1.5.
  state.counters["ratio"] = exportSeconds / directSeconds;
  state.counters["peak_rss_growth_kB"] = double(exportGrowth);
  state.counters["direct_peak_rss_growth_kB"] = double(directGrowth);
  state.SetItemsProcessed(state.iterations() * n);
}
// UseManualTime makes the library use the times given to SetIterationTime.
BENCHMARK(BM_ExportToExcelBesideDirect)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
