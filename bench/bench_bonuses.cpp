// The bonus import over a workbook of 50 000 bonuses (10 stores, 50 000 distributors with their
// purchases of the period, one in a hundred at two stores): reading, importing and distributing in
// one unit of work, end to end, beside the bare spreadsheet library parsing the same file and the
// program's reader alone. Rows per second (of wall-clock and of processor time) and the ratios
// are reported.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include "NullSeam.h"
#include "app/Office.h"
#include "data/DbSchema.h"
#include "data/fb/ScriptRunner.h"
#include "spreadsheet/SheetReader.h"
#include "spreadsheet/Workbook.h"
#include "util/PeriodCodes.h"

using namespace tvx;

namespace {

constexpr int kBonuses = 50000;
constexpr int kStores = 10;

struct BonusDb {
  // Builds the whole fixture in one go: an empty database, then stores, distributors and orders
  // from one execute block, then three settings, a Settings.ini for the Office and the workbook
  // the import reads.
  BonusDb() {
    path = dir.filePath("bonuses.fdb");
    fb::ConnectParams p{path, "SYSDBA", "masterkey"};
    createDatabase(p);
    fb::Attachment att;
    att.attach(p);
    period = periods::codeOf(QDate::currentDate());
    // Stores get ids 0000001 to 0000010 and distributors 0001001 to 0051000. Order i comes from
    // store mod(i, 10) + 1 with scores mod(i·37, 10000)/100, so i = 3 gives 1.11. Each hundredth
    // distributor also gets an order from the next store round, numbered 50 000 + i so it cannot
    // clash with orders 1 to 50 000.
    fb::runScript(att, QStringLiteral(
        "SET TERM ^ ;\nexecute block as declare i integer = 1; begin "
        "insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (1, 'Base', 643, 1); "
        "while (i <= %1) do begin "
        "  insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (lpad(:i, 7, '0'), lpad(:i, 7, '0'), lpad(:i, 7, '0'), 3); "
        "  insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) values (lpad(:i, 7, '0'), 'Склад ' || :i, lpad(:i, 7, '0'), 1, 1); "
        "  i = i + 1; end "
        "i = 1; while (i <= %2) do begin "
        "  insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (lpad(1000 + :i, 7, '0'), '', '0000001', 1001); "
        "  insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values (lpad(1000 + :i, 7, '0'), 'Дистрибьютор ' || :i); "
        "  insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, "
        "    ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) "
        "    values (:i, lpad(1000 + :i, 7, '0'), lpad(mod(:i, %1) + 1, 7, '0'), current_date, %3, 1, 0, 0, 0, "
        "    mod(:i * 37, 10000) / 100.0, 0, 0, 0); "
        "  if (mod(i, 100) = 0) then "
        "    insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, "
        "      ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) "
        "      values (%2 + :i, lpad(1000 + :i, 7, '0'), lpad(mod(:i + 1, %1) + 1, 7, '0'), current_date, %3, 1, 0, 0, 0, "
        "      10, 0, 0, 0); "
        "  i = i + 1; end end^\nSET TERM ; ^\n"
        "execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '0000001', 1, 1);\n"
        "execute procedure SP_I_U_SETTING('ID_Length', 7, null, null, null, null, null, 1, 1);\n"
        "execute procedure SP_I_U_SETTING('ID_Lead_Char', null, null, null, null, '0', null, 1, 1);\nCOMMIT;\n")
                      .arg(kStores).arg(kBonuses).arg(period),
                  QStringLiteral("bench data"));
    QFile ini(dir.filePath("Settings.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("DataBaseName=" + path + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=BENCH\r\n").toUtf8());

    // the company's list: a header, then number, name and bonus
    workbook = dir.filePath("bonuses.xlsx");
    sheet::Workbook wb(workbook);
    wb.write(1, 1, "Номер");
    wb.write(1, 2, "ФИО");
    wb.write(1, 3, "Бонус");
    // Row i + 1 holds the number 1000 + i as a plain integer, which is the database id without its
    // '0' padding, and a bonus of i mod 5000 + 0.25: i = 5001 gives 6001 and 1.25.
    for (int i = 1; i <= kBonuses; ++i) {
      const sheet::CellValue row[] = {1000 + i, QStringLiteral("DISTRIBUTOR %1").arg(i), double(i % 5000) + 0.25};
      wb.writeRow(i + 1, 1, row);
    }
    wb.close();
  }
  // dir is declared before path and workbook, so it exists before the constructor body uses it.
  QTemporaryDir dir;
  QString path, workbook;
  int period = 0;
};

// Processor time of this process and its finished children (the workbook is read in one), in
// seconds: on a shared machine the wall-clock time also counts the waiting for a processor.
double cpuSeconds() {
  // Adds user and system time of both, so 2 s user, 0.5 s system and 0.1 s from a child give 2.6
  // s. Children count only once they have ended and been waited for.
  double t = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u{};
    getrusage(who, &u);
    t += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  }
  return t;
}

BonusDb& bonusDb() {
  // Built on first call and shared by every iteration, so the fixture's cost stays out of the
  // timings.
  static BonusDb db;
  return db;
}

// The bare library: liborcus parsing the file, the cells counted and dropped.
class CountingSheet : public orcus::spreadsheet::iface::import_sheet {
 public:
  size_t cells = 0;
  // Only cells carrying a value are counted (auto, string, number, bool); dates, formats and
  // fill-downs are not.
  void set_auto(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, std::string_view) override { ++cells; }
  void set_string(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::string_id_t) override { ++cells; }
  void set_value(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, double) override { ++cells; }
  void set_bool(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, bool) override { ++cells; }
  void set_date_time(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, int, int, int, int, int, double) override {}
  void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, size_t) override {}
  void set_format(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t,
                  orcus::spreadsheet::col_t, size_t) override {}
  void fill_down_cells(orcus::spreadsheet::row_t, orcus::spreadsheet::col_t, orcus::spreadsheet::row_t) override {}
  orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
};

class A1 : public orcus::spreadsheet::iface::import_reference_resolver {
 public:
  // Turns an upper-case A1 reference into a zero-based row and column on sheet 0. Letters count in
  // base 26 from A = 1, so "AB12" gives column 1·26 + 2 = 28 and row 12, returned as row 11 and
  // column 27. Ranges resolve to an empty range.
  orcus::spreadsheet::src_address_t resolve_address(std::string_view a) override {
    int col = 0, row = 0;
    size_t i = 0;
    for (; i < a.size() && a[i] >= 'A' && a[i] <= 'Z'; ++i) col = col * 26 + (a[i] - 'A' + 1);
    for (; i < a.size() && a[i] >= '0' && a[i] <= '9'; ++i) row = row * 10 + (a[i] - '0');
    return {0, row - 1, col - 1};
  }
  orcus::spreadsheet::src_range_t resolve_range(std::string_view) override { return {}; }
};

// Every sheet, whether found by name or by index, is the one CountingSheet, so the cells of all
// sheets add into a single count.
class CountingFactory : public orcus::spreadsheet::iface::import_factory {
 public:
  CountingSheet sheet;
  A1 resolver;
  orcus::spreadsheet::iface::import_reference_resolver* get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override {
    return &resolver;
  }
  orcus::spreadsheet::iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t, std::string_view) override { return &sheet; }
  orcus::spreadsheet::iface::import_sheet* get_sheet(std::string_view) override { return &sheet; }
  orcus::spreadsheet::iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t) override { return &sheet; }
  void finalize() override {}
};

void BM_BonusImport50000(benchmark::State& state) {
  BonusDb& db = bonusDb();
  bench::NullSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, db.dir.path(), db.dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  // The file is read into memory once before the loop, so the bare parse works from bytes, while
  // the program and its reader open the file themselves each time.
  QFile f(db.workbook);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  qint64 programNs = 0, readerNs = 0, bareNs = 0;
  double programCpu = 0;
  size_t bareCells = 0;
  bool ok = true;
  for (auto _ : state) {
    QElapsedTimer t;
    const double cpu0 = cpuSeconds();
    t.start();
    // from the chosen file to every bonus imported, distributed and committed
    ok = office.bonuses.bonusImportFile(db.period, db.workbook) && ok;
    const qint64 a = t.nsecsElapsed();
    programCpu += cpuSeconds() - cpu0;
    t.restart();
    // The program's reader alone, with its row count kept from being optimized away.
    const sheet::CellGrid grid = sheet::readFirstSheet(db.workbook);
    benchmark::DoNotOptimize(grid.rows);
    const qint64 b = t.nsecsElapsed();
    t.restart();
    CountingFactory factory;
    orcus::orcus_xlsx bare(&factory);
    bare.read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
    bareCells = factory.sheet.cells;
    const qint64 c = t.nsecsElapsed();
    programNs += a;
    readerNs += b;
    bareNs += c;
    // Under UseManualTime, only the import's elapsed time is the iteration's time; the reader and
    // the bare parse are timed into their own counters.
    state.SetIterationTime(double(a) / 1e9);
  }
  if (!ok) state.SkipWithError("the import failed");
  const double n = double(state.iterations());
  state.counters["rows"] = kBonuses;
  // Rates use the totals over all iterations: three iterations taking 6 s in all give 50 000 × 3 /
  // 6 = 25 000 rows per second. A rate is 0 when nothing was measured.
  state.counters["rows_per_s"] = programNs > 0 ? kBonuses * n / (double(programNs) / 1e9) : 0;
  state.counters["rows_per_cpu_s"] = programCpu > 0 ? kBonuses * n / programCpu : 0;
  state.counters["program_ms"] = double(programNs) / n / 1e6;
  state.counters["program_cpu_ms"] = programCpu / n * 1e3;
  state.counters["reader_ms"] = double(readerNs) / n / 1e6;
  state.counters["bare_ms"] = double(bareNs) / n / 1e6;
  state.counters["bare_cells"] = double(bareCells);
  // The ratios say how many times longer than the bare parse the reader and the whole import take,
  // and are 0 when the bare time is 0.
  state.counters["ratio_reader_bare"] = bareNs > 0 ? double(readerNs) / double(bareNs) : 0;
  state.counters["ratio_program_bare"] = bareNs > 0 ? double(programNs) / double(bareNs) : 0;
}
// Fixed at three iterations, each a full import of 50 000 rows.
BENCHMARK(BM_BonusImport50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
