// The month report and the transfer import on generated data: 100 000 distributors in one
// sponsor tree, 200 000 orders of the current month with 1 000 000 lines over 50 counted articles.
// Writing DISTRS.txt and TRANSFER.txt beside isql fetching the same two selects to /dev/null, and
// importing a transfer file of 100 000 lines (10 000 distributors, 10 articles each) in lines per
// second.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ctime>

#include "NullSeam.h"
#include "app/Office.h"
#include "data/DbSchema.h"
#include "reports/MonthReport.h"
#include "util/PeriodCodes.h"

using namespace tvx;

namespace {

constexpr int kDistributors = 100000;
constexpr int kOrders = 200000;
constexpr int kLinesPerOrder = 5;
constexpr int kArticles = 50;
constexpr int kImportDistributors = 10000;
constexpr int kImportArticles = 10;

struct MonthDb {
  MonthDb() {
    path = dir.filePath("month.fdb");
    period = periods::codeOf(QDate::currentDate());
    fb::ConnectParams p{path, "SYSDBA", "masterkey"};
    createDatabase(p);
    fb::Attachment att;
    att.attach(p);
    fb::Transaction tr(att);
    tr.start();
    auto run = [&](const QString& sql) { fb::Statement(tr, sql).execute(); };
    // blocks of PSQL, whose variables the statement class would take for parameters
    auto block = [&](const QString& sql) { att.executeImmediate(tr, sql); };
    run("insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (1, 'Base', 643, 1)");
    run("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000001', '0000001', '0000001', 3)");
    run("insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
        "values ('0000001', 'Склад', '0000001', 1, 1)");
    run("insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (1, 'Косметика', 0, 0)");
    // generated on the server: a tree where each member's sponsor came before it, orders of
    // random members, five different articles each, and ample stock for the import
    block(QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "while (i < %1) do begin "
        "insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, GOOD_SERIE_ID, GOOD_TYPE) "
        "values (1001 + :i, 'Продукт ' || :i, 1.5, 0, 0, 1, 1); "
        "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (1001 + :i, 1, 100); "
        "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001 + :i, 1000000000); "
        "i = i + 1; end end").arg(kArticles));
    block(QStringLiteral(
        "execute block as declare i integer = 0; begin "
        "while (i < %1) do begin "
        "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (1000000 + :i, "
        "iif(:i = 0, '', cast(1000000 + cast(floor(rand() * :i) as integer) as varchar(10))), '0000001', 1000 + mod(:i, 2)); "
        "insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_REG_DATE) values (1000000 + :i, 'Дистрибьютор ' || :i, current_date); "
        "i = i + 1; end end").arg(kDistributors));
    block(QStringLiteral(
        "execute block as declare i integer = 1; declare k integer; begin "
        "while (i <= %1) do begin "
        "insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, "
        "ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) values "
        "(:i, 1000000 + cast(floor(rand() * %2) as integer), '0000001', current_date, %3, 1, 0, 0, 0, 0, 0, 0, 0); "
        "k = 0; while (k < %4) do begin "
        "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values "
        "(:i, 1001 + mod(:i + :k * 11, %5), 1 + mod(:i, 3), 1.5, 100); k = k + 1; end "
        "i = i + 1; end end").arg(kOrders).arg(kDistributors).arg(period).arg(kLinesPerOrder).arg(kArticles));
    run(QStringLiteral("select gen_id(GEN_ORDERS_ID, %1) from RDB$DATABASE").arg(kOrders));
    run("execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '0000001', 1, 1)");
    run("execute procedure SP_I_U_SETTING('ID_Length', 7, null, null, null, null, null, 1, 1)");
    run("execute procedure SP_I_U_SETTING('ID_Lead_Char', null, null, null, null, '0', null, 1, 1)");
    tr.commit();
    att.detach();
    QFile ini(dir.filePath("Settings.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("DataBaseName=" + path + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=BENCH\r\n").toUtf8());
  }
  QTemporaryDir dir;
  QString path;
  int period = 0;
};

MonthDb& monthDb() {
  static MonthDb db;
  return db;
}

// CPU milliseconds of this process so far: the program and its embedded database engine, which
// the other work on a shared machine does not inflate as it does the elapsed time.
double cpuMs() { return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC; }

// Milliseconds isql takes to run the statements on the database with its output thrown away, or
// -1 when it cannot run them.
double isqlMs(const QString& sql) {
  QProcess p;
  p.setProgram(QStringLiteral("isql-fb"));
  p.setArguments({"-q", "-user", "SYSDBA", "-password", "masterkey", monthDb().path});
  p.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  p.start();
  if (!p.waitForStarted()) return -1;
  p.write(sql.toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
  return double(t.nsecsElapsed()) / 1e6;
}

// The month's two text files, every distributor listed, beside isql fetching the same two
// selects. The levels of the sponsor tree, which the program computes first, are timed apart.
void BM_MonthFilesBesideIsql(benchmark::State& state) {
  QTemporaryDir out;
  double ours = 0, oursCpu = 0, levels = 0, plain = 0;
  for (auto _ : state) {
    {
      bench::NullSeam seam;
      Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, monthDb().dir.path(), monthDb().dir.path());
      if (!office.core.connect()) {
        state.SkipWithError("cannot connect");
        return;
      }
      MonthReportValues v;
      v.period = monthDb().period;
      v.directory = out.path();
      v.selection = MonthReportValues::AllDistributors;
      QElapsedTimer t;
      t.start();
      const double cpu0 = cpuMs();
      if (!office.monthReport.make(v)) {
        state.SkipWithError("the report failed");
        return;
      }
      ours += double(t.nsecsElapsed()) / 1e6;
      oursCpu += cpuMs() - cpu0;
      t.restart();
      EditTransaction tr(office.core);
      office.core.callProc("SP_CALC_CUST_LEVEL", [](fb::ProcedureCaller& sp) {
        sp.set("IP_FIRST", 0);
        sp.set("IP_CUST_LEVEL", 0);
        sp.set("IP_CUR_CUST_LEVEL", 0);
      });
      tr.commit();
      levels += double(t.nsecsElapsed()) / 1e6;
    }
    QString purchases = MonthReport::purchasesSql(false, false);
    purchases.replace(":Period", QString::number(monthDb().period));
    const double ms = isqlMs("set heading off;\n" + MonthReport::distributorsSql(MonthReportValues::AllDistributors, false) +
                             ";\n" + purchases + ";\n");
    if (ms < 0) {
      state.SkipWithError("isql failed");
      return;
    }
    plain += ms;
  }
  const double n = double(state.iterations());
  QFile transfer(out.filePath(MonthReport::kTransferFile));
  state.counters["transfer_bytes"] = double(transfer.size());
  state.counters["program_ms"] = ours / n;
  state.counters["levels_ms"] = levels / n;
  state.counters["files_ms"] = (ours - levels) / n;
  state.counters["isql_ms"] = plain / n;
  state.counters["ratio_files"] = plain > 0 ? (ours - levels) / plain : 0;
  state.counters["ratio_with_levels"] = plain > 0 ? ours / plain : 0;
  state.counters["program_cpu_ms"] = oursCpu / n;
}
BENCHMARK(BM_MonthFilesBesideIsql)->Iterations(2)->Unit(benchmark::kMillisecond);

// A transfer file of 100 000 lines imported as 10 000 orders in one transaction.
void BM_TransferImport(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath("TRANSFER.txt");
  {
    QByteArray bytes;
    for (int d = 0; d < kImportDistributors; ++d)
      for (int a = 0; a < kImportArticles; ++a)
        bytes += QStringLiteral("0000001\t%1\t%2\t%3\t%4\t0000001\r\n")
                     .arg(1000000 + d * 7)
                     .arg(1001 + (a * 3 + d) % kArticles)
                     .arg(1 + a % 4)
                     .arg(d + 1)
                     .toLatin1();
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  const int lines = kImportDistributors * kImportArticles;
  double ms = 0, cpu = 0;
  int orders = 0;
  for (auto _ : state) {
    bench::NullSeam seam;
    Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, monthDb().dir.path(), monthDb().dir.path());
    if (!office.core.connect()) {
      state.SkipWithError("cannot connect");
      return;
    }
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    if (!office.transferImport.importFile(file)) {
      state.SkipWithError("the import failed");
      return;
    }
    ms += double(t.nsecsElapsed()) / 1e6;
    cpu += cpuMs() - cpu0;
    orders = office.transferImport.ordersCreated();
  }
  const double n = double(state.iterations());
  state.counters["lines"] = lines;
  state.counters["orders"] = orders;
  state.counters["import_ms"] = ms / n;
  state.counters["lines_per_s"] = ms > 0 ? lines * n / (ms / 1000.0) : 0;
  state.counters["import_cpu_ms"] = cpu / n;
  state.counters["lines_per_cpu_s"] = cpu > 0 ? lines * n / (cpu / 1000.0) : 0;
}
BENCHMARK(BM_TransferImport)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
