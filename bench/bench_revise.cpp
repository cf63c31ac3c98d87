// The reconciliation over generated data (10 stores, 200 000 orders between them over a year and
// 10 000 finance movements): one store with the grantee, beside one set-based query that gives
// the same lines and balances through the bare client; and every store against the grantee.
// The ratio of the first two is reported ("ratio"), and beside it the ratio to the same query with
// the corrected sum worked out inline ("ratio_to_inline").
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "NullSeam.h"
#include "app/Office.h"
#include "data/DbSchema.h"
#include "data/fb/ScriptRunner.h"
#include "reports/ReviseReport.h"
#include "util/PeriodCodes.h"

using namespace tvx;

namespace {

using SilentSeam = bench::NullSeam;

constexpr int kStores = 10;
constexpr int kOrders = 200000;
constexpr int kFinances = 10000;

struct ReviseDb {
  ReviseDb() {
    path = dir.filePath("revise.fdb");
    fb::ConnectParams p{path, "SYSDBA", "masterkey"};
    createDatabase(p);
    fb::Attachment att;
    att.attach(p);
    const int first = periods::codeOf(QDate::currentDate()) - 11;
    // stores 0000001..0000010; orders between two different stores, a tenth of them returns,
    // spread over the twelve periods up to this one; payments and expenses likewise
    fb::runScript(att, QStringLiteral(
        "SET TERM ^ ;\nexecute block as declare i integer = 1; declare a integer; declare b integer; begin "
        "insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (1, 'Base', 643, 1); "
        "while (i <= %1) do begin "
        "  insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (lpad(:i, 7, '0'), lpad(:i, 7, '0'), lpad(:i, 7, '0'), 3); "
        "  insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) values (lpad(:i, 7, '0'), 'Склад ' || :i, lpad(:i, 7, '0'), 1, 1); "
        "  i = i + 1; end "
        "i = 1; while (i <= %2) do begin "
        "  a = mod(i, %1) + 1; b = mod(i * 7 + i / %1, %1) + 1; if (a = b) then b = mod(b, %1) + 1; "
        "  insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, "
        "    ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID, ORDER_REMARK) "
        "    values (:i, lpad(:a, 7, '0'), lpad(:b, 7, '0'), current_date - mod(:i, 360), %3 + mod(:i, 12), 1, 0, 0, 0, 0, "
        "    mod(:i * 37, 100000) / 100.0, iif(mod(:i, 10) = 0, 1, 0), 0, 'Заказ ' || :i); "
        "  i = i + 1; end "
        "i = 1; while (i <= %4) do begin "
        "  a = mod(i, %1) + 1; b = mod(i * 3 + 1, %1) + 1; if (a = b) then b = mod(b, %1) + 1; "
        "  insert into FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, FIN_SUM, "
        "    FIN_PAYDESK, FIN_REMARK) values (:i, lpad(:a, 7, '0'), lpad(:b, 7, '0'), current_date - mod(:i, 360), "
        "    %3 + mod(:i, 12), mod(:i, 2), 643, mod(:i * 53, 500000) / 100.0, 0, 'Оплата ' || :i); "
        "  i = i + 1; end end^\nSET TERM ; ^\n"
        "execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '0000001', 1, 1);\nCOMMIT;\n")
                      .arg(kStores).arg(kOrders).arg(first).arg(kFinances),
                  QStringLiteral("bench data"));
    QFile ini(dir.filePath("Settings.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("DataBaseName=" + path + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=BENCH\r\n").toUtf8());
  }
  QTemporaryDir dir;
  QString path;
};

ReviseDb& reviseDb() {
  static ReviseDb db;
  return db;
}

// The same lines as the server makes them, and their balances, by one query.
const char* const kPlainLines =
    "select O.ORDER_DATE as D, O.ORDER_ID as N, O.ORDER_PERIOD as P, "
    "iif(O.ORDER_CUST_ID = :S, 1, -1) * iif(O.ORDER_TYPE = 1, -1, 1) * iif(O.ORDER_TYPE_CP between 0 and 3, "
    "coalesce(FN_CALC_ORDER_SUM_CP(O.ORDER_ID), 0), coalesce(O.ORDER_SUM_PRICES, 0)) as OS, "
    "cast(null as numeric(18,2)) as ES, cast(null as numeric(18,2)) as PS, O.ORDER_REMARK as R "
    "from ORDERS O join PRICES_CATEGORIES C on C.PC_ID = O.ORDER_PC "
    "where ((O.ORDER_CUST_ID = :S and O.ORDER_SENDER_ID = :G) or (O.ORDER_CUST_ID = :G and O.ORDER_SENDER_ID = :S)) "
    "and coalesce(O.ORDER_TYPE, 0) <> 2 and C.PC_CURRENCY = 643 "
    "union all "
    "select F.FIN_DATE, F.FIN_ID, F.FIN_PERIOD, cast(null as numeric(18,2)), "
    "iif(F.FIN_TYPE = 1, iif(F.FIN_STORE_ID = :S, 1, -1) * F.FIN_SUM, null), "
    "iif(F.FIN_TYPE = 0, iif(F.FIN_STORE_ID = :S, 1, -1) * F.FIN_SUM, null), F.FIN_REMARK "
    "from FINANCES F where ((F.FIN_STORE_ID = :S and F.FIN_GRANTEE_ID = :G) or (F.FIN_STORE_ID = :G and "
    "F.FIN_GRANTEE_ID = :S)) and F.FIN_CURRENCY = 643 and F.FIN_TYPE in (0, 1) "
    "order by 3, 1, 2";

// The same lines with the corrected sum worked out in the query itself, as the server now writes
// them, instead of through FN_CALC_ORDER_SUM_CP: the leanest plain equivalent.
QString plainLinesInline() {
  QString sql = QString::fromLatin1(kPlainLines);
  sql.replace(QStringLiteral("iif(O.ORDER_TYPE_CP between 0 and 3, coalesce(FN_CALC_ORDER_SUM_CP(O.ORDER_ID), 0), "
                             "coalesce(O.ORDER_SUM_PRICES, 0))"),
              QStringLiteral(
                  "case O.ORDER_TYPE_CP when 1 then (select coalesce(sum(I.ITEM_QTY * (cast(floor(I.ITEM_PRICE * "
                  "cast(maxvalue(coalesce(O.ORDER_AMOUNT_CP, 0), 1) as numeric(18,2)) * "
                  "iif(coalesce(O.ORDER_AMOUNT_CP, 0) > 1, 1, 100) + 0.5) as numeric(18,2)) / "
                  "iif(coalesce(O.ORDER_AMOUNT_CP, 0) > 1, 1, 100))), 0) from ITEMS I where I.ITEM_ORDER_ID = O.ORDER_ID) "
                  "when 2 then coalesce(O.ORDER_SUM_PRICES, 0) - coalesce(O.ORDER_AMOUNT_CP, 0) "
                  "when 3 then coalesce(O.ORDER_SUM_PRICES, 0) + coalesce(O.ORDER_AMOUNT_CP, 0) "
                  "else coalesce(O.ORDER_SUM_PRICES, 0) end"));
  return sql;
}

// Reads the plain lines and works out the balances as the window does.
void readPlain(fb::Attachment& att, const QString& sql) {
  fb::Transaction tr(att);
  tr.start();
  fb::Statement q(tr, sql);
  q.setParam("S", QStringLiteral("0000002"));
  q.setParam("G", QStringLiteral("0000001"));
  q.open();
  Decimal orders, expenses, payments;
  while (q.next()) {
    if (!q.field(3).isNull()) orders += q.field(3).toDecimal(2);
    if (!q.field(4).isNull()) expenses += q.field(4).toDecimal(2);
    if (!q.field(5).isNull()) payments += q.field(5).toDecimal(2);
  }
  q.close();
  benchmark::DoNotOptimize(payments - orders - expenses);
  tr.rollback();
}

ReviseInputs oneStore() {
  ReviseInputs in;
  in.storeId = QStringLiteral("0000002");
  in.storeName = QStringLiteral("Склад 2");
  in.granteeId = QStringLiteral("0000001");
  in.period = periods::codeOf(QDate::currentDate());
  return in;
}

void BM_ReviseOneStoreOverAYear(benchmark::State& state) {
  SilentSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, reviseDb().dir.path(), reviseDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  fb::Attachment plainAtt;
  plainAtt.attach(fb::ConnectParams{reviseDb().path, "SYSDBA", "masterkey"});
  qint64 programNs = 0, plainNs = 0, inlineNs = 0, closeNs = 0;
  const QString inlineSql = plainLinesInline();
  int lines = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    qint64 a = 0;
    {
      // from "Выбрать" to the lines and balances on screen; closing the window (taking the
      // work rows back) is measured apart
      ReviseReport report(office.core, office.catalogue, office.participants, seam, oneStore());
      report.select();
      lines = report.query().recordCount();
      benchmark::DoNotOptimize(report.curBalance);
      a = t.nsecsElapsed();
    }
    closeNs += t.nsecsElapsed() - a;
    t.restart();
    readPlain(plainAtt, QString::fromLatin1(kPlainLines));
    const qint64 b = t.nsecsElapsed();
    t.restart();
    readPlain(plainAtt, inlineSql);
    inlineNs += t.nsecsElapsed();
    programNs += a;
    plainNs += b;
    state.SetIterationTime(double(a) / 1e9);
  }
  const double n = double(state.iterations());
  state.counters["lines"] = lines;
  state.counters["program_ms"] = double(programNs) / n / 1e6;
  state.counters["plain_ms"] = double(plainNs) / n / 1e6;
  state.counters["close_ms"] = double(closeNs) / n / 1e6;
  state.counters["plain_inline_ms"] = double(inlineNs) / n / 1e6;
  state.counters["ratio"] = plainNs > 0 ? double(programNs) / double(plainNs) : 0;
  state.counters["ratio_to_inline"] = inlineNs > 0 ? double(programNs) / double(inlineNs) : 0;
}
BENCHMARK(BM_ReviseOneStoreOverAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Every store and buffer store against the grantee: the time per store is reported.
void BM_ReviseAllStores(benchmark::State& state) {
  SilentSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, reviseDb().dir.path(), reviseDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  ReviseInputs in = oneStore();
  in.allStores = true;
  in.pc = 1;
  int stores = 0;
  for (auto _ : state) {
    ReviseReport report(office.core, office.catalogue, office.participants, seam, in);
    report.select();
    stores = report.query().recordCount();
  }
  state.counters["stores"] = stores;
  state.counters["ms_per_store"] =
      benchmark::Counter(double(stores), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReviseAllStores)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
