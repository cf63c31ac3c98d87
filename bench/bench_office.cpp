// The program on an office-scale database (10 stores, 100 000 distributors in a sponsor tree,
// 2 000 goods, 200 000 orders with 1 000 000 lines over 24 periods), each measurement beside its
// plain equivalent in the same run: every main-window list opened and walked to its last row
// beside the bare client fetching the same statement to nothing (and isql running it); locating
// and finding a number at row 1 and at the last row beside one keyed select; page switches; the
// lines of a large order; the memory the customer list holds per row; start-up to a ready main
// window beside the same on an empty office; and saving 30, 300 and 3 000 lines beside isql
// making the same procedure calls.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QTabWidget>
#include <memory>

#include "NullSeam.h"
#include "OfficeBench.h"
#include "app/MainWindow.h"
#include "app/Office.h"
#include "genoffice/OfficeGenerator.h"

using namespace tvx;
using namespace tvx::bench;

namespace {

constexpr int kRuns = 5;  // medians of five

std::unique_ptr<Office> openOffice(NullSeam& seam, const OfficeDb& db) {
  auto office = std::make_unique<Office>(seam, seam, seam, seam, seam, seam, seam, seam, seam, db.dataDir.path(),
                                         db.dataDir.path());
  if (!office->core.connect()) return nullptr;
  return office;
}

// One list of the main window: how the program opens it (positioned as its page does) and walks
// it to the last row, and the statement and parameters it runs.
struct ListCase {
  const char* name;
  std::function<void(Office&, const OfficeDb&)> position;       // the current customer, store, period
  std::function<ListDataSet&(Office&)> open;                    // the program's refresh
  std::function<QVector<QPair<QString, fb::Value>>(const OfficeDb&)> params;  // for the plain equivalent
  std::function<QStringList(Office&)> extraSql;  // statements the program runs besides the list's own
};

QVector<ListCase> listCases() {
  using Params = QVector<QPair<QString, fb::Value>>;
  auto none = [](const OfficeDb&) { return Params(); };
  auto noExtra = [](Office&) { return QStringList(); };
  auto nowhere = [](Office&, const OfficeDb&) {};
  return {
      {"customer_numbers", nowhere,
       [](Office& o) -> ListDataSet& {
         o.participants.custNumberList().open();
         return o.participants.custNumberList();
       },
       none, noExtra},
      {"distributor_numbers", nowhere,
       [](Office& o) -> ListDataSet& {
         o.participants.distrNumberList().open();
         return o.participants.distrNumberList();
       },
       none, noExtra},
      {"store_numbers", nowhere,
       [](Office& o) -> ListDataSet& {
         o.participants.storeNumberList().open();
         return o.participants.storeNumberList();
       },
       none, noExtra},
      {"orders_of_distributor",
       [](Office& o, const OfficeDb& db) {
         o.participants.custLocate(db.busyDistributor);
         o.core.curPeriod = db.period;
       },
       [](Office& o) -> ListDataSet& {
         o.orders.ordersRefresh();
         return o.orders.orderList();
       },
       [](const OfficeDb& db) { return Params{{"CustID", db.busyDistributor}, {"Period", db.period}}; }, noExtra},
      {"orders_of_main_store",
       [](Office& o, const OfficeDb& db) {
         o.participants.custLocate(db.firstCust);
         o.core.curPeriod = db.period;
       },
       [](Office& o) -> ListDataSet& {
         o.orders.ordersRefresh();
         return o.orders.orderList();
       },
       [](const OfficeDb& db) { return Params{{"CustID", db.firstCust}, {"Period", db.period}}; }, noExtra},
      {"finances_of_main_store",
       [](Office& o, const OfficeDb& db) { o.participants.storeLocate(db.firstCust); },
       [](Office& o) -> ListDataSet& {
         o.money.finRefresh();
         return o.money.financeList();
       },
       [](const OfficeDb& db) { return Params{{"StoreID", db.firstCust}}; }, noExtra},
      {"payups_of_customer",
       [](Office& o, const OfficeDb& db) { o.participants.custLocate(db.payupCustomer); },
       [](Office& o) -> ListDataSet& {
         o.money.payupRefresh();
         return o.money.payupList();
       },
       [](const OfficeDb& db) { return Params{{"PayupCustID", db.payupCustomer}}; }, noExtra},
      {"bonuses_of_period",
       [](Office& o, const OfficeDb& db) {
         o.core.curPeriod = db.closedPeriod;
         o.bonuses.bonusShowAll = true;
       },
       [](Office& o) -> ListDataSet& {
         o.bonuses.bonusRefresh();
         return o.bonuses.bonusList();
       },
       [](const OfficeDb& db) { return Params{{"P", db.closedPeriod}, {"S", QString()}}; }, noExtra},
      {"goods_with_prices", nowhere,
       [](Office& o) -> ListDataSet& {
         o.catalogue.goodRefresh();
         return o.catalogue.goodList();
       },
       none,
       // the price columns come from the price list, which the program reads first
       [](Office& o) { return QStringList{o.catalogue.priceList().sql()}; }},
  };
}

// Opening a list and walking it to its last row (every computed column computed), beside the
// bare client running the same statement(s), and isql.
void BM_ListWalk(benchmark::State& state) {
  const ListCase c = listCases()[state.range(0)];
  state.SetLabel(c.name);
  OfficeDb& db = officeDb();
  std::vector<double> program, plain, wall;
  QStringList statements;
  int rows = 0;
  {
    NullSeam seam;
    auto office = openOffice(seam, db);
    if (!office) {
      state.SkipWithError("cannot connect");
      return;
    }
    BareClient bare(db.path);
    c.position(*office, db);
    for (auto _ : state) {
      const Timer t;
      ListDataSet& list = c.open(*office);
      list.last();
      for (int col = 0; col < list.fieldNames().size(); ++col) benchmark::DoNotOptimize(list.field(list.fieldNames()[col]));
      rows = list.recordCount();
      program.push_back(t.ms());
      wall.push_back(t.wallMs());

      if (statements.isEmpty()) {
        statements = c.extraSql(*office);
        statements << withLiterals(list.sql(), c.params(db));
      }
      const Timer b;
      for (const QString& sql : statements) benchmark::DoNotOptimize(bare.fetchAll(sql));
      plain.push_back(b.ms());
    }
  }
  // isql opens the database file itself: after the program has let go of it
  const double isql = isqlMs(db.path, statements.join(QStringLiteral(";\n")) + QLatin1Char(';'));
  state.counters["rows"] = rows;
  reportRatio(state, program, plain, isql, wall);
}
BENCHMARK(BM_ListWalk)->DenseRange(0, 8)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// Navigation and finding at row 1 and at the last row of the number lists: the first/last
// buttons on a freshly opened list, locating a number in it, and the find fields' path (the
// list already open), each beside the one keyed select a number needs.
void BM_Navigate(benchmark::State& state) {
  enum What { FirstButton, LastButton, LocateFirst, LocateLast, FindCustFirst, FindCustLast, FindDistrFirst, FindDistrLast };
  static const char* const names[] = {"first_button",        "last_button",          "locate_first_customer",
                                      "locate_last_customer", "find_first_customer",  "find_last_customer",
                                      "find_first_distributor", "find_last_distributor"};
  const auto what = What(state.range(0));
  state.SetLabel(names[what]);
  OfficeDb& db = officeDb();
  std::vector<double> program, plain, wall;
  NullSeam seam;
  auto office = openOffice(seam, db);
  if (!office) {
    state.SkipWithError("cannot connect");
    return;
  }
  BareClient bare(db.path);
  Participants& p = office->participants;
  ListDataSet& customers = p.custNumberList();
  const bool distributor = what == FindDistrFirst || what == FindDistrLast;
  const bool last = what == LastButton || what == LocateLast || what == FindCustLast || what == FindDistrLast;
  const QString id = distributor ? (last ? db.lastDistr : db.firstDistr) : (last ? db.lastCust : db.firstCust);
  const QString keyed = distributor
                            ? withLiterals("select DISTR_ID from DISTRIBUTORS where DISTR_ID = :ID", {{"ID", id}})
                            : withLiterals(QString(customers.sql()).replace(" order by C.CUST_ID", " where C.CUST_ID = :ID"),
                                           {{"ID", id}});
  bool found = true;
  for (auto _ : state) {
    // every run starts from a list opened at row 1, as after start-up
    state.PauseTiming();
    customers.open();
    p.distrNumberList().open();
    state.ResumeTiming();
    const Timer t;
    switch (what) {
      case FirstButton: customers.open(), customers.first(); break;
      case LastButton: customers.open(), customers.last(); break;
      case LocateFirst: customers.open(), found = customers.locate("CUST_ID", id); break;
      case LocateLast: customers.open(), found = customers.locate("CUST_ID", id); break;
      case FindCustFirst:
      case FindCustLast: found = p.custLocate(id); break;
      case FindDistrFirst:
      case FindDistrLast: found = p.distrLocate(id); break;
    }
    program.push_back(t.ms());
      wall.push_back(t.wallMs());
    const Timer b;
    benchmark::DoNotOptimize(bare.fetchAll(keyed));
    plain.push_back(b.ms());
  }
  if (!found) state.SkipWithError("number not found");
  reportRatio(state, program, plain, -1, wall);
}
BENCHMARK(BM_Navigate)->DenseRange(0, 7)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// Switching the main window to a page (from the customers' page; to the customers' page from the
// settings), the current customer and distributor at the last row, beside the one keyed select
// that finds that customer.
void BM_PageSwitch(benchmark::State& state) {
  static const char* const names[] = {"customers", "orders", "finances", "payups", "bonuses", "price_list", "reports", "settings"};
  const int page = int(state.range(0));
  const int from = page == 0 ? 7 : 0;
  state.SetLabel(names[page]);
  OfficeDb& db = officeDb();
  std::vector<double> program, plain, wall;
  NullSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, db.dataDir.path(), db.dataDir.path());
  MainWindow window(office);
  if (!window.isSetUp()) {
    state.SkipWithError("cannot connect");
    return;
  }
  office.participants.custLocate(db.lastCust);
  office.participants.distrLocate(db.lastDistr);
  BareClient bare(db.path);
  const QString keyed = withLiterals(QString(office.participants.custNumberList().sql()).replace(" order by C.CUST_ID",
                                                                                                 " where C.CUST_ID = :ID"),
                                     {{"ID", db.lastCust}});
  for (auto _ : state) {
    state.PauseTiming();
    window.pcMain()->setCurrentIndex(from);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    const Timer t;
    window.pcMain()->setCurrentIndex(page);
    QCoreApplication::processEvents();
    program.push_back(t.ms());
    wall.push_back(t.wallMs());
    const Timer b;
    benchmark::DoNotOptimize(bare.fetchAll(keyed));
    plain.push_back(b.ms());
  }
  reportRatio(state, program, plain, -1, wall);
}
BENCHMARK(BM_PageSwitch)->DenseRange(0, 7)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// The lines of an order as the orders grid shows them when the order becomes current: a supply
// of 3 000 lines and a sale of 3, beside the bare client and isql running the same select.
void BM_OrderLines(benchmark::State& state) {
  OfficeDb& db = officeDb();
  const int order = state.range(0) == 0 ? db.largeOrder : db.smallOrder;
  state.SetLabel(state.range(0) == 0 ? "lines_of_3000_line_order" : "lines_of_3_line_order");
  std::vector<double> program, plain, wall;
  QString sql;
  int rows = 0;
  {
    NullSeam seam;
    auto office = openOffice(seam, db);
    if (!office || !office->orders.orderSelected(order)) {
      state.SkipWithError("cannot select the order");
      return;
    }
    BareClient bare(db.path);
    ListDataSet& items = office->orders.itemList();
    sql = withLiterals(items.sql(), {{"N", 100}, {"K", QStringLiteral("1.00")}, {"OrderID", order}});
    for (auto _ : state) {
      const Timer t;
      office->orders.itemsRefresh();
      items.last();
      rows = items.recordCount();
      program.push_back(t.ms());
      wall.push_back(t.wallMs());
      const Timer b;
      benchmark::DoNotOptimize(bare.fetchAll(sql));
      plain.push_back(b.ms());
    }
  }
  state.counters["rows"] = rows;
  reportRatio(state, program, plain, isqlMs(db.path, sql + QLatin1Char(';')), wall);
}
BENCHMARK(BM_OrderLines)->Arg(0)->Arg(1)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// Bytes the customer list (100 010 rows) holds per row beyond its text once every row has been
// fetched, as a grid scrolled to its end has them.
void BM_CustomerListBytesPerRow(benchmark::State& state) {
  NullSeam seam;
  auto office = openOffice(seam, officeDb());
  if (!office) {
    state.SkipWithError("cannot connect");
    return;
  }
  ListDataSet& ds = office->participants.custNumberList();
  double perRow = 0;
  int rows = 0;
  for (auto _ : state) {
    ds.close();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    ds.open();
    rows = ds.recordCount();
    const size_t after = mallinfo2().uordblks;
    qint64 textBytes = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < ds.fieldNames().size(); ++c) {
        const fb::Value v = ds.value(r, c);
        if (const auto* s = std::get_if<QString>(&v.data())) textBytes += s->size() * qint64(sizeof(QChar));
      }
    perRow = rows > 0 ? (double(after) - double(before) - double(textBytes)) / rows : 0;
  }
  state.counters["rows"] = rows;
  state.counters["bytes_per_row_beyond_text"] = perRow;
}
BENCHMARK(BM_CustomerListBytesPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);

// From nothing to a ready main window (the office connected, its lists open, the window built
// and its first events handled) on the generated office, beside the same on an almost empty one.
void BM_StartUp(benchmark::State& state) {
  OfficeDb& db = officeDb();
  const OfficeDb& empty = emptyDb();
  std::vector<double> program, plain, wall;
  auto startUp = [&wall](const OfficeDb& d, bool big) {
    const Timer t;
    {
      NullSeam seam;
      Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, d.dataDir.path(), d.dataDir.path());
      MainWindow window(office);
      if (!window.isSetUp()) return -1.0;
      QCoreApplication::processEvents();
      if (big) wall.push_back(t.wallMs());
      return t.ms();
    }
  };
  for (auto _ : state) {
    const double big = startUp(db, true), small = startUp(empty, false);
    if (big < 0 || small < 0) {
      state.SkipWithError("cannot connect");
      return;
    }
    program.push_back(big);
    plain.push_back(small);
  }
  reportRatio(state, program, plain, -1, wall);
  state.counters["extra_ms"] = median(program) - median(plain);
}
BENCHMARK(BM_StartUp)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// The lines dialog answered with the first n articles the sender offers.
class LinesSeam : public NullSeam {
 public:
  int lines = 0;
  bool editItems(const QString&, const ItemsContext& ctx, QVector<ItemLine>& out) override {
    out.clear();
    for (int i = 0; i < lines && i < ctx.goods.size(); ++i)
      out.append({ctx.goods[i].article, 1 + i % 5, ctx.goods[i].score, ctx.goods[i].price});
    return true;
  }
};

// A new supply without lines, for each save to fill.
int newOrder(fb::Attachment& att, const QString& supplier) {
  fb::Transaction tr(att);
  tr.start();
  fb::Statement st(tr, "execute procedure SP_INSERT_ORDER(:C, :S, current_date, :P, 1, 0, 0, 2, 0, null, 0, "
                       "current_date, current_time, 'BENCH')");
  st.setParam("C", gen::storeId(0));
  st.setParam("S", supplier);
  st.setParam("P", gen::lastPeriod());
  st.execute();
  const int id = int(st.field(0).toInt());
  tr.commit();
  return id;
}

// Saving n lines into a new order through the program's lines editing (the order selected, the
// goods offered read, the lines written and saved, the lists refreshed), beside isql making the
// same procedure calls: preparing the lines, one insert per line, saving the order.
void BM_SaveLines(benchmark::State& state) {
  const int n = int(state.range(0));
  OfficeDb& db = officeDb();
  std::vector<double> program, wall;
  QVector<QPair<int, QVector<ItemLine>>> saved;
  {
    LinesSeam seam;
    seam.lines = n;
    auto office = openOffice(seam, db);
    if (!office) {
      state.SkipWithError("cannot connect");
      return;
    }
    fb::Attachment att;
    att.attach({db.path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    const QString supplier = gen::storeId(int(office->participants.storeNumberList().recordCount()) - 1);
    for (auto _ : state) {
      state.PauseTiming();
      const int order = newOrder(att, supplier);
      state.ResumeTiming();
      const Timer t;
      if (!office->orders.itemsEdit(order)) {
        state.SkipWithError("the lines were not saved");
        return;
      }
      program.push_back(t.ms());
      wall.push_back(t.wallMs());
    }
    // the same lines for isql, into orders of its own
    for (int i = 0; i < 3; ++i) saved.append(qMakePair(newOrder(att, supplier), QVector<ItemLine>()));
    fb::Transaction tr(att, true);
    tr.start();
    fb::Statement goods(tr, "select first " + QString::number(n) +
                                " G.GOOD_ARTICLE, G.GOOD_SCORE, P.PR_PRICE from GOODS G, PRICES P, SERIES S where "
                                "G.GOOD_ARTICLE = P.PR_ARTICLE and P.PR_CATEGORY = 1 and G.GOOD_SERIE_ID = S.SERIE_ID "
                                "order by G.GOOD_ARTICLE");
    goods.open();
    QVector<ItemLine> lines;
    for (int i = 0; goods.next(); ++i)
      lines.append({int(goods.field(0).toInt()), 1 + i % 5, goods.field(1).toDecimal(2), goods.field(2).toDecimal(2)});
    for (auto& one : saved) one.second = lines;
  }
  std::vector<double> isql, isqlWall;
  for (const auto& [order, lines] : saved) {
    QString script = QStringLiteral("execute procedure SP_PREPARE_ITEMS(%1);\n").arg(order);
    for (const ItemLine& l : lines)
      script += QStringLiteral("execute procedure SP_INSERT_TEMP_ITEMS(%1, %2, %3, 0, %4, %5);\n")
                    .arg(order)
                    .arg(l.article)
                    .arg(l.qty)
                    .arg(l.score.toString(), l.price.toString());
    script += QStringLiteral("execute procedure SP_SAVE_ORDER(%1, 1, current_date, current_time, 'BENCH');\ncommit;")
                  .arg(order);
    double elapsed = 0;
    isql.push_back(isqlMs(db.path, script, 1, &elapsed));  // once: a second run would save other work
    isqlWall.push_back(elapsed);
  }
  const double isqlMedian = median(isql);
  state.counters["lines"] = n;
  state.counters["program_ms"] = median(program);
  state.counters["program_wall_ms"] = median(wall);
  state.counters["isql_ms"] = isqlMedian;
  state.counters["ratio"] = isqlMedian > 0 ? median(program) / isqlMedian : 0;
  // isql makes a call per statement: elapsed time shows its round trips, processor time does not
  state.counters["isql_wall_ms"] = median(isqlWall);
  state.counters["ratio_wall"] = median(isqlWall) > 0 ? median(wall) / median(isqlWall) : 0;
}
BENCHMARK(BM_SaveLines)->Arg(30)->Arg(300)->Arg(3000)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
