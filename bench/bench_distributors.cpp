// The distributor reports on the generated office (bench/README.md): 100 000 distributors in a
// deep sponsor tree, orders over 24 periods. The downline with levels and volumes, built by the
// program into its work table, beside one recursive query over the same tree run by isql; for the
// largest tree and for a branch about ten times smaller, for linearity. And the orders report
// over a year.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <cstdlib>

#include "NullSeam.h"
#include "OfficeBench.h"
#include "app/Office.h"
#include "reports/DistrInfoReport.h"
#include "reports/OrdersReport.h"

using namespace tvx;

namespace {

using NoWindows = bench::NullSeam;

// The office's trees: the top of the largest one, and the member whose downline comes nearest to
// a tenth of it.
struct TreeDb {
  QString path, dirPath;
  int period = 0;
  QString top[3];   // [1] the largest tree, [2] the branch
  int size[3] = {};
};

TreeDb& treeDb() {
  static TreeDb db = [] {
    bench::OfficeDb& office = bench::officeDb();
    TreeDb t;
    t.path = office.path;
    t.dirPath = office.dataDir.path();
    t.period = office.period;
    fb::Attachment att;
    att.attach({t.path, "SYSDBA", "masterkey"});
    fb::Transaction tr(att, true);
    tr.start();
    fb::Statement st(tr, "select C.CUST_ID, C.CUST_IS from CUSTOMERS C join DISTRIBUTORS D on D.DISTR_ID = C.CUST_ID "
                         "order by C.CUST_ID desc");
    st.open();
    // sponsors join before their recruits: from the last member back, each adds its downline to its sponsor's
    QHash<QString, int> members;
    QVector<QPair<QString, QString>> bySponsor;
    while (st.next()) bySponsor.append({st.field(0).toString(), st.field(1).toString()});
    for (const auto& [id, sponsor] : bySponsor) {
      const int mine = members.value(id) + 1;
      members.insert(id, mine);
      if (!sponsor.isEmpty()) members[sponsor] += mine;
      else if (mine > t.size[1]) t.top[1] = id, t.size[1] = mine;
    }
    int best = -1;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
      if (best < 0 || std::abs(it.value() - t.size[1] / 10) < std::abs(best - t.size[1] / 10))
        best = it.value(), t.top[2] = it.key(), t.size[2] = it.value();
    tr.commit();
    att.detach();
    return t;
  }();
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
  const int size = treeDb().size[tree];
  double ours = 0, plain = 0;
  int lines = 0;
  for (auto _ : state) {
    {
      NoWindows seam;
      Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, treeDb().dirPath, treeDb().dirPath);
      if (!office.core.connect()) {
        state.SkipWithError("cannot connect");
        return;
      }
      DistrInfoReport report(office.core, office.catalogue, seam, {treeDb().top[tree], QString(), QString(), treeDb().period});
      QElapsedTimer t;
      t.start();
      lines = report.buildTree();
      ours += double(t.nsecsElapsed()) / 1e6;
    }  // the program lets go of the database before isql opens it
    const double ms = isqlDownlineMs(treeDb().top[tree]);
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

// The orders report over a year (the orders of the generated office from the main store, at the
// cash desk) beside isql running the same statement.
void BM_OrdersYearBesideIsql(benchmark::State& state) {
  const QDate last = QDate::currentDate();
  const QDate first = last.addYears(-1);
  double ours = 0, plain = 0;
  int rows = 0;
  for (auto _ : state) {
    {
      NoWindows seam;
      Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, treeDb().dirPath, treeDb().dirPath);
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
