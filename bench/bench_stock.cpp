// The stock over generated data (10 stores, 1 000 distributors, 2 000 goods, 200 000 orders with
// 1 000 000 lines over the last year, the balances set from them): the largest store's stock
// report and the consolidated stock, the goods purchases over a year and the recalculation of
// every balance, each beside the same SQL run through the bare client, with the ratio; and the
// import of a 10 000-record dBASE price list in records per second.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>

#include "../tests/support/DbfBuilder.h"
#include "NullSeam.h"
#include "app/Office.h"
#include "data/DbSchema.h"
#include "data/fb/ScriptRunner.h"
#include "reports/GoodsReport.h"
#include "reports/ReservesReport.h"

using namespace tvx;

namespace {

constexpr int kStores = 10;
constexpr int kDistributors = 1000;
constexpr int kGoods = 2000;
constexpr int kOrders = 200000;
constexpr int kLinesPerOrder = 5;  // 1 000 000 lines
constexpr int kImportRecords = 10000;
const QString kLargestStore = QStringLiteral("0000001");

// Questions are answered Yes (the recalculation asks twice).
class YesSeam : public bench::NullSeam {
 public:
  int showMessage(const QString&, const QString&, int buttons) override { return (buttons & mbYes) ? mrYes : mrOk; }
};

struct StockDb {
  StockDb() {
    path = dir.filePath("stock.fdb");
    fb::ConnectParams p{path, "SYSDBA", "masterkey"};
    createDatabase(p);
    fb::Attachment att;
    att.attach(p);
    QElapsedTimer t;
    t.start();
    // Store 1 sends four orders in ten, the other stores the rest; a buyer is another store for
    // one order in five, else a distributor; one order in twenty is a return. Five lines an
    // order, each a different article. The balances then come from the history by the
    // recalculation itself, so that they are what the orders give.
    fb::runScript(att, QStringLiteral(
        "SET TERM ^ ;\n"
        "execute block as declare i integer = 1; declare k integer; declare s integer; declare b integer; "
        "declare d date; begin "
        "insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (1, 'Base', 643, 1); "
        "insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (2, 'Sale', 643, 1); "
        "insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (3, 'Retail', 643, 1); "
        "insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (1, 'Сетевая', 0, 0); "
        "insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (2, 'Литература', 1, 2); "
        "while (i <= %1) do begin "
        "  insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (lpad(:i, 7, '0'), lpad(:i, 7, '0'), lpad(:i, 7, '0'), 3); "
        "  insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) values (lpad(:i, 7, '0'), 'Склад ' || :i, lpad(:i, 7, '0'), 1, 1); "
        "  i = i + 1; end "
        "i = 1; while (i <= %2) do begin "
        "  insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (lpad(10000 + :i, 7, '0'), '', lpad(mod(:i, %1) + 1, 7, '0'), 1001); "
        "  insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values (lpad(10000 + :i, 7, '0'), 'Дистрибьютор ' || :i); "
        "  i = i + 1; end "
        "i = 1; while (i <= %3) do begin "
        "  insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, GOOD_SERIE_ID, GOOD_TYPE) "
        "    values (:i, 'Товар номер ' || :i, mod(:i, 50) + 0.5, mod(:i * 13, 1000) + 10.25, mod(:i * 13, 1000) + 12.75, iif(mod(:i, 10) = 0, 2, 1), 1); "
        "  insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (:i, 1, mod(:i * 13, 1000) + 10.25); "
        "  insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (:i, 2, mod(:i * 13, 1000) + 12.75); "
        "  i = i + 1; end "
        "i = 1; while (i <= %4) do begin "
        "  s = iif(mod(:i, 10) < 4, 1, mod(:i, %1 - 1) + 2); "
        "  b = iif(mod(:i, 5) = 0, mod(s, %1) + 1, 0); "
        "  d = current_date - mod(:i, 365); "
        "  insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, "
        "    ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) "
        "    values (:i, iif(:b > 0, lpad(:b, 7, '0'), lpad(10000 + mod(:i * 7, %2) + 1, 7, '0')), lpad(:s, 7, '0'), :d, "
        "    extract(year from :d) * 12 + extract(month from :d), 1, 0, 0, 0, 0, 0, iif(mod(:i, 20) = 0, 1, 0), 0); "
        "  k = 0; while (k < %5) do begin "
        "    insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) "
        "      values (:i, mod(:i * 7 + :k * 401, %3) + 1, mod(:i + :k, 5) + 1, 1.5, 10.25); "
        "    k = k + 1; end "
        "  i = i + 1; end end^\nSET TERM ; ^\n"
        "COMMIT;\n"
        "execute procedure SP_RECALC_RESERVES;\n"
        "execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '0000001', 1, 1);\nCOMMIT;\n")
                      .arg(kStores).arg(kDistributors).arg(kGoods).arg(kOrders).arg(kLinesPerOrder),
                  QStringLiteral("bench data"));
    generationSeconds = double(t.nsecsElapsed()) / 1e9;
    QFile ini(dir.filePath("Settings.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("DataBaseName=" + path + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=BENCH\r\n").toUtf8());
  }
  QTemporaryDir dir;
  QString path;
  double generationSeconds = 0;
};

StockDb& stockDb() {
  static StockDb db;
  return db;
}

// The same SQL with the same parameters through the bare client, every field of every row read.
int plainQuery(fb::Attachment& att, const ListDataSet& query) {
  fb::Transaction tr(att);
  tr.start();
  fb::Statement q(tr, query.sql());
  for (const char* name : {"PC", "STORE", "D1", "D2", "PER", "SESSION"})
    if (q.hasParam(QLatin1String(name))) q.setParam(QLatin1String(name), query.param(QLatin1String(name)));
  q.open();
  int rows = 0;
  const int fields = q.fieldCount();
  while (q.next()) {
    for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(q.field(f));
    ++rows;
  }
  q.close();
  tr.rollback();
  return rows;
}

// Opens the report with `open` (the window's opening: its look-ups, timed apart), then runs its
// "Выбрать" with `select` (which gives the rows fetched) and the plain query of the list it left
// behind, in turn; reports both times and their ratio.
template <class Open, class Select>
void compare(benchmark::State& state, Open open, Select select) {
  fb::Attachment plainAtt;
  plainAtt.attach(fb::ConnectParams{stockDb().path, "SYSDBA", "masterkey"});
  qint64 openNs = 0, programNs = 0, plainNs = 0;
  int rows = 0, plainRows = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    auto report = open();
    openNs += t.nsecsElapsed();
    t.restart();
    rows = select(*report);
    const qint64 a = t.nsecsElapsed();
    t.restart();
    plainRows = plainQuery(plainAtt, report->query());
    const qint64 b = t.nsecsElapsed();
    programNs += a;
    plainNs += b;
    state.SetIterationTime(double(a) / 1e9);
  }
  const double n = double(state.iterations());
  state.counters["rows"] = rows;
  state.counters["plain_rows"] = plainRows;
  state.counters["open_ms"] = double(openNs) / n / 1e6;
  state.counters["program_ms"] = double(programNs) / n / 1e6;
  state.counters["plain_ms"] = double(plainNs) / n / 1e6;
  state.counters["ratio"] = plainNs > 0 ? double(programNs) / double(plainNs) : 0;
  state.counters["generation_s"] = stockDb().generationSeconds;
}

struct Connected {
  Connected() : office(seam, seam, seam, seam, seam, seam, seam, seam, seam, stockDb().dir.path(), stockDb().dir.path()) {
    ok = office.core.connect();
  }
  YesSeam seam;
  Office office;
  bool ok = false;
};

void BM_StockOfTheLargestStore(benchmark::State& state) {
  Connected c;
  if (!c.ok) return state.SkipWithError("cannot connect");
  compare(
      state, [&] { return c.office.stockReports.reservesReport(kLargestStore); },
      [](ReservesReport& report) {
        report.setCategory(1);
        report.condition = ReservesReport::AllGoods;
        report.quantity = ReservesReport::AnyQty;
        report.choose();
        return report.query().recordCount();
      });
}
BENCHMARK(BM_StockOfTheLargestStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ConsolidatedStock(benchmark::State& state) {
  Connected c;
  if (!c.ok) return state.SkipWithError("cannot connect");
  compare(
      state, [&] { return c.office.stockReports.consolidatedReservesReport(); },
      [](ConsolidatedReservesReport& report) {
        report.select();
        return report.query().recordCount();
      });
}
BENCHMARK(BM_ConsolidatedStock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GoodsPurchasesOverAYear(benchmark::State& state) {
  Connected c;
  if (!c.ok) return state.SkipWithError("cannot connect");
  compare(
      state, [&] { return c.office.stockReports.makeGoodsReport(); },
      [](GoodsReport& report) {
        report.firstDate = QDate::currentDate().addDays(-365);
        report.lastDate = QDate::currentDate();
        report.periodMode = GoodsReport::IgnorePeriod;
        report.condition = 0;
        report.buyers = 0;
        report.storeOnly = false;
        report.categoryId = 1;
        report.choose();
        return report.query().recordCount();
      });
}
BENCHMARK(BM_GoodsPurchasesOverAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// RecalcReserves as the Settings page runs it (two questions, one transaction) beside the same
// procedure executed and committed through the bare client.
void BM_RecalcReserves(benchmark::State& state) {
  Connected c;
  if (!c.ok) return state.SkipWithError("cannot connect");
  fb::Attachment plainAtt;
  plainAtt.attach(fb::ConnectParams{stockDb().path, "SYSDBA", "masterkey"});
  qint64 programNs = 0, plainNs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    if (!c.office.catalogue.recalcReserves()) return state.SkipWithError("the recalculation failed");
    const qint64 a = t.nsecsElapsed();
    t.restart();
    {
      fb::Transaction tr(plainAtt);
      tr.start();
      fb::Statement st(tr, QStringLiteral("execute procedure SP_RECALC_RESERVES"));
      st.execute();
      tr.commit();
    }
    const qint64 b = t.nsecsElapsed();
    programNs += a;
    plainNs += b;
    state.SetIterationTime(double(a) / 1e9);
  }
  const double n = double(state.iterations());
  state.counters["lines"] = kOrders * kLinesPerOrder;
  state.counters["program_ms"] = double(programNs) / n / 1e6;
  state.counters["plain_ms"] = double(plainNs) / n / 1e6;
  state.counters["ratio"] = plainNs > 0 ? double(programNs) / double(plainNs) : 0;
}
BENCHMARK(BM_RecalcReserves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10 000-record price list imported into the generated office (its 2 000 goods stay), three
// categories priced. Each run imports a file of its own articles, so that no run meets the
// garbage of another.
void BM_ImportPriceList(benchmark::State& state) {
  Connected c;
  if (!c.ok) return state.SkipWithError("cannot connect");
  constexpr int kRuns = 3;
  QStringList files;
  for (int run = 0; run < kRuns; ++run) {
    test::DbfBuilder b;
    for (int i = 0; i < kImportRecords; ++i)
      b.add(QByteArray::number(700000 + run * 1000000 + i * 37), QStringLiteral("Продукция номер %1").arg(i), "1.50",
            QByteArray::number(10 + i % 900) + ".25");
    files << stockDb().dir.filePath(QStringLiteral("PRICE%1.DBF").arg(run));
    b.write(files.back());
  }
  GoodsImportChoices choices = c.office.goodsImport.readChoices();
  GoodsImportValues v = GoodsImport::defaults(choices);
  v.setsSerie = 1;
  v.networkSerie = 1;
  v.otherSerie = 2;
  v.prices[1] = {2, "Sale", 3, *Decimal::parse(u"1.2"), 1};
  v.prices[2] = {3, "Retail", 4, *Decimal::parse(u"3"), 2};
  qint64 ns = 0, readNs = 0;
  std::clock_t cpu = 0;
  int run = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const std::clock_t cpuStart = std::clock();
    if (!c.office.goodsImport.importFile(v, files[run % kRuns])) return state.SkipWithError("the import failed");
    cpu += std::clock() - cpuStart;
    const qint64 a = t.nsecsElapsed();
    ns += a;
    state.SetIterationTime(double(a) / 1e9);
    t.restart();
    benchmark::DoNotOptimize(readPriceListFile(files[run % kRuns]));  // the reading alone
    readNs += t.nsecsElapsed();
    ++run;
  }
  const double seconds = double(ns) / double(state.iterations()) / 1e9;
  state.counters["records"] = kImportRecords;
  state.counters["records_per_s"] = seconds > 0 ? kImportRecords / seconds : 0;
  // the same by the CPU time of the whole process (the embedded server's threads included), for a
  // machine shared with other work
  const double cpuSeconds = double(cpu) / CLOCKS_PER_SEC / double(state.iterations());
  state.counters["records_per_cpu_s"] = cpuSeconds > 0 ? kImportRecords / cpuSeconds : 0;
  state.counters["reading_ms"] = double(readNs) / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_ImportPriceList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
