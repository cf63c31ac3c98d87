// Benchmarks of the data layer over generated data: procedure calls under the reading rule,
// opening and walking a large list, locating in it, and exact decimal arithmetic.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "NullSeam.h"
#include "app/Office.h"
#include "data/DbSchema.h"
#include "data/ListDataSet.h"
#include "util/Decimal.h"

using namespace tvx;

namespace {

using QuietSeam = bench::NullSeam;

constexpr int kCustomers = 20000;

struct BenchDb {
  // One transaction fills 20 000 customers and distributors with ids 0000001 to 0020000, plus a
  // price category and the Main_Store_ID setting; then Settings.ini is written.
  BenchDb() {
    path = dir.filePath("bench.fdb");
    fb::ConnectParams p{path, "SYSDBA", "masterkey"};
    createDatabase(p);
    fb::Attachment att;
    att.attach(p);
    fb::Transaction tr(att);
    tr.start();
    fb::Statement pc(tr, "insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (1, 'Base', 643, 1)");
    pc.execute();
    fb::Statement c(tr, "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (:ID, '', '0000001', 1001)");
    fb::Statement d(tr, "insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values (:ID, :NAME)");
    for (int i = 1; i <= kCustomers; ++i) {
      const QString id = QString::number(i).rightJustified(7, '0');
      c.setParam("ID", id);
      c.execute();
      d.setParam("ID", id);
      d.setParam("NAME", QStringLiteral("Дистрибьютор номер %1").arg(i));
      d.execute();
    }
    fb::Statement s(tr, "execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '0000001', 1, 1)");
    s.execute();
    tr.commit();
    QFile ini(dir.filePath("Settings.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("DataBaseName=" + path + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=BENCH\r\n").toUtf8());
  }
  QTemporaryDir dir;
  QString path;
};

BenchDb& benchDb() {
  // Shared by all benchmarks in the process and built on first use.
  static BenchDb db;
  return db;
}

void BM_CustGetName(benchmark::State& state) {
  QuietSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, benchDb().dir.path(), benchDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    // Cycles through every id: the 20 001st call gives 20 000 % 20 000 + 1, which wraps back to
    // 0000001.
    const QString id = QString::number(i++ % kCustomers + 1).rightJustified(7, '0');
    benchmark::DoNotOptimize(office.participants.custGetName(id));
  }
}
BENCHMARK(BM_CustGetName);

void BM_OpenAndWalkCustomerList(benchmark::State& state) {
  QuietSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, benchDb().dir.path(), benchDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  for (auto _ : state) {
    // The list is reopened each iteration and walked to the end, so opening and fetching all rows
    // are timed together.
    office.participants.custNumberList().open();
    int n = 0;
    while (office.participants.custNumberList().next()) ++n;
    benchmark::DoNotOptimize(n);
  }
  // Items are counted as 20 000 per iteration, the rows the fixture holds.
  state.SetItemsProcessed(state.iterations() * kCustomers);
}
BENCHMARK(BM_OpenAndWalkCustomerList)->Unit(benchmark::kMillisecond);

void BM_LocateLastCustomer(benchmark::State& state) {
  QuietSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, benchDb().dir.path(), benchDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  // Called once before the loop so its cost stays outside the timed locates, which look up the id
  // at the far end of the list.
  office.participants.custNumberList().recordCount();
  const QString last = QString::number(kCustomers).rightJustified(7, '0');
  for (auto _ : state) benchmark::DoNotOptimize(office.participants.custNumberList().locate("CUST_ID", last));
}
BENCHMARK(BM_LocateLastCustomer)->Unit(benchmark::kMicrosecond);

void BM_DecimalSumOfProducts(benchmark::State& state) {
  // 123456 units at two places is 1234.56, and 11500 at four places is 1.1500; each product is
  // taken to two places, and 1 000 of them are summed per iteration.
  const Decimal price = Decimal::fromUnits(123456, 2);
  const Decimal coef = Decimal::fromUnits(11500, 4);
  for (auto _ : state) {
    Decimal sum;
    for (int i = 0; i < 1000; ++i) sum += price.mul(coef, 2);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DecimalSumOfProducts);

}  // namespace

int main(int argc, char** argv) {
  // the printing benchmarks draw text and the office benchmarks build the main window: a widgets
  // application, on the offscreen platform by default
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
