// The distributor reports on generated data: 100 000 distributors in one sponsor tree (and a
// second tree of 10 000), orders over 24 periods. The downline with levels and volumes, built
// by the program into its work table, beside one recursive query over the same tree run by isql;
// and the cost per member of a tree ten times smaller, for linearity.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "NullSeam.h"
#include "app/Office.h"
#include "data/DbSchema.h"
#include "reports/DistrInfoReport.h"
#include "reports/OrdersReport.h"
#include "util/PeriodCodes.h"

using namespace tvx;

namespace {

constexpr int kBigTree = 100000;
constexpr int kSmallTree = 10000;
constexpr int kPeriods = 24;
constexpr int kOrders = 200000;

using NoWindows = bench::NullSeam;

// Tree members: the top of the big tree is 1000000, of the small one 2000000; every other member
// is sponsored by a member that came before it.
QString member(int tree, int i) { return QString::number(tree * 1000000 + i); }

struct TreeDb {
  TreeDb() {
    path = dir.filePath("tree.fdb");
    period = periods::codeOf(QDate::currentDate());
    fb::ConnectParams p{path, "SYSDBA", "masterkey"};
    createDatabase(p);
    fb::Attachment att;
    att.attach(p);
    fb::Transaction tr(att);
    tr.start();
    auto run = [&](const QString& sql) { fb::Statement(tr, sql).execute(); };
    run("insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (1, 'Base', 643, 1)");
    run("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000001', '0000001', '0000001', 3)");
    run("insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
        "values ('0000001', 'Склад', '0000001', 1, 1)");
    fb::Statement c(tr, "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (:ID, :IS, '0000001', :T)");
    fb::Statement d(tr, "insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_TELEPHONES) values (:ID, :NAME, '555-00-00')");
    quint32 seed = 12345;
    auto rnd = [&](int n) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 8) % quint32(n));
    };
    for (const auto& [tree, size] : {std::pair{1, kBigTree}, std::pair{2, kSmallTree}})
      for (int i = 0; i < size; ++i) {
        c.setParam("ID", member(tree, i));
        c.setParam("IS", i == 0 ? QString() : member(tree, rnd(i)));
        c.setParam("T", 1000 + rnd(2));
        c.execute();
        d.setParam("ID", member(tree, i));
        d.setParam("NAME", QStringLiteral("Дистрибьютор %1").arg(i));
        d.execute();
      }
    fb::Statement o(tr, "insert into ORDERS (ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
                        "ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, "
                        "ORDER_SESSION_ID) values (:C, '0000001', current_date, :P, 1, 0, 0, 0, :S, :M, 0, 0)");
    for (int i = 0; i < kOrders; ++i) {
      o.setParam("C", i % 10 == 0 ? member(2, rnd(kSmallTree)) : member(1, rnd(kBigTree)));
      o.setParam("P", period - rnd(kPeriods));
      o.setParam("S", Decimal::fromUnits(rnd(5000), 2));
      o.setParam("M", Decimal::fromUnits(rnd(500000), 2));
      o.execute();
    }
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

TreeDb& treeDb() {
  static TreeDb db;
  return db;
}

// Milliseconds isql takes to run `sql` on the database (its output thrown away), or -1 when it
// cannot run it.
double isqlMs(const QString& sql) {
  QProcess p;
  p.setProgram(QStringLiteral("isql-fb"));
  p.setArguments({"-q", "-user", "SYSDBA", "-password", "masterkey", treeDb().path});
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

// The same downline as one recursive query with levels and each member's volume in the period,
// run by isql on the database; milliseconds, or -1 when isql cannot run it.
double isqlDownlineMs(const QString& top) {
  const QString sql = QStringLiteral(
      "set heading off;\n"
      "with recursive T (CUST_ID, LVL) as (select C.CUST_ID, 0 from CUSTOMERS C where C.CUST_ID = '%1' "
      "union all select C.CUST_ID, T.LVL + 1 from CUSTOMERS C join T on C.CUST_IS = T.CUST_ID and C.CUST_ID <> T.CUST_ID) "
      "select count(*), sum(T.LVL), sum(V.S), sum(V.M) from T left join (select O.ORDER_CUST_ID, "
      "sum(O.ORDER_SUM_SCORES) S, sum(O.ORDER_SUM_PRICES) M from ORDERS O where O.ORDER_PERIOD = %2 group by 1) V "
      "on V.ORDER_CUST_ID = T.CUST_ID;\n").arg(top).arg(treeDb().period);
  QProcess p;
  p.setProgram(QStringLiteral("isql-fb"));
  p.setArguments({"-q", "-user", "SYSDBA", "-password", "masterkey", treeDb().path});
  QElapsedTimer t;
  t.start();
  p.start();
  if (!p.waitForStarted()) return -1;
  p.write(sql.toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
  return double(t.nsecsElapsed()) / 1e6;
}

void BM_DownlineBesideIsql(benchmark::State& state) {
  const int tree = int(state.range(0));
  const int size = tree == 1 ? kBigTree : kSmallTree;
  double ours = 0, plain = 0;
  int lines = 0;
  for (auto _ : state) {
    {
      NoWindows seam;
      Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, treeDb().dir.path(), treeDb().dir.path());
      if (!office.core.connect()) {
        state.SkipWithError("cannot connect");
        return;
      }
      DistrInfoReport report(office.core, office.catalogue, seam, {member(tree, 0), QString(), QString(), treeDb().period});
      QElapsedTimer t;
      t.start();
      lines = report.buildTree();
      ours += double(t.nsecsElapsed()) / 1e6;
    }  // the program lets go of the database before isql opens it
    const double ms = isqlDownlineMs(member(tree, 0));
    if (ms < 0) {
      state.SkipWithError("isql failed");
      return;
    }
    plain += ms;
  }
  const double n = double(state.iterations());
  state.counters["members"] = lines;
  state.counters["program_ms"] = ours / n;
  state.counters["isql_cte_ms"] = plain / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  state.counters["us_per_member"] = ours / n * 1000.0 / size;
}
BENCHMARK(BM_DownlineBesideIsql)->Arg(2)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The orders report over a year (every order of the generated data, from the main store, at the
// cash desk) beside isql running the same statement.
void BM_OrdersYearBesideIsql(benchmark::State& state) {
  const QDate last = QDate::currentDate();
  const QDate first = last.addYears(-1);
  double ours = 0, plain = 0;
  int rows = 0;
  for (auto _ : state) {
    {
      NoWindows seam;
      Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, treeDb().dir.path(), treeDb().dir.path());
      if (!office.core.connect()) {
        state.SkipWithError("cannot connect");
        return;
      }
      OrdersReport report(office.core, office.catalogue, seam);
      report.selection.first = first;
      report.selection.last = last;
      report.selection.storeId = QStringLiteral("0000001");
      QElapsedTimer t;
      t.start();
      report.select();
      rows = report.query().recordCount();
      ours += double(t.nsecsElapsed()) / 1e6;
    }
    const QString sql = QStringLiteral(
        "set heading off;\nset list off;\n"
        "select O.ORDER_ID, O.ORDER_CUST_ID, O.ORDER_SENDER_ID, O.ORDER_DATE, O.ORDER_PERIOD, O.ORDER_PC, "
        "O.ORDER_TYPE_CP, O.ORDER_AMOUNT_CP, O.ORDER_PAYDESK, O.ORDER_SUM_SCORES, O.ORDER_SUM_PRICES, O.ORDER_TYPE, "
        "O.ORDER_REMARK, O.ORDER_SESSION_ID, O.ORDER_CR_DATE, O.ORDER_CR_TIME, O.ORDER_CR_OC, O.ORDER_ED_DATE, "
        "O.ORDER_ED_TIME, O.ORDER_OC, %1 as ORDER_CUST_NAME, %2 as ORDER_SENDER_NAME, %3 as ORDER_PERIOD_NAME, "
        "case when O.ORDER_TYPE_CP between 0 and 3 then coalesce(FN_CALC_ORDER_SUM_CP(O.ORDER_ID), 0) "
        "else O.ORDER_SUM_PRICES end as ORDER_CALC_PRICES from ORDERS O, CUSTOMERS C where ((O.ORDER_CUST_ID = "
        "C.CUST_ID) and (O.ORDER_SENDER_ID = '0000001') and (O.ORDER_PAYDESK = 0) and (O.ORDER_DATE >= '%4') and "
        "(O.ORDER_DATE <= '%5')) order by O.ORDER_DATE, O.ORDER_ID;\n")
                            .arg(sqlCustName("O.ORDER_CUST_ID"), sqlCustName("O.ORDER_SENDER_ID"),
                                 sqlPeriodName("O.ORDER_PERIOD"), first.toString(Qt::ISODate), last.toString(Qt::ISODate));
    const double ms = isqlMs(sql);
    if (ms < 0) {
      state.SkipWithError("isql failed");
      return;
    }
    plain += ms;
  }
  const double n = double(state.iterations());
  state.counters["rows"] = rows;
  state.counters["program_ms"] = ours / n;
  state.counters["isql_ms"] = plain / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_OrdersYearBesideIsql)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
