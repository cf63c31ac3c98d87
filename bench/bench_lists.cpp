// The main window's lists on generated data: 10 stores and 100 000 distributors (100 010
// customers), 2 400 finance records of one store, 2 000 goods in 4 price categories and 200 000
// orders. Each list opened and walked to its end by the program beside the same SQL fetched by the
// bare client (rows fetched and thrown away, nothing decoded); positioning on the first and on the
// last number; the memory a list holds per row beyond its text.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <malloc.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "NullSeam.h"
#include "app/Office.h"
#include "data/DbSchema.h"
#include "util/PeriodCodes.h"

using namespace tvx;

namespace {

constexpr int kStores = 10;
constexpr int kDistributors = 100000;
constexpr int kFinances = 2400;
constexpr int kGoods = 2000;
constexpr int kCategories = 4;
constexpr int kOrders = 200000;

// Pads to seven digits with leading zeros, so i = 0 gives "0000001" and i = 9 gives "0000010".
// This matches the ID_Length 7 and ID_Lead_Char '0' settings written at the end of ListsDb.
QString storeId(int i) { return QStringLiteral("%1").arg(i + 1, 7, 10, QChar('0')); }
// Distributor numbers run from "1000000" (i = 0) to "1099999" (i = 99999), also seven characters,
// so as strings they sort after every store number.
QString distrId(int i) { return QString::number(1000000 + i); }

// Builds the whole database in a temporary directory within one transaction, then writes
// Settings.ini beside it for Office to read. The directory and its files go away when the object
// is destroyed.
struct ListsDb {
  ListsDb() {
    path = dir.filePath("lists.fdb");
    // Finances and orders subtract 0 to 23 from this code, spreading them over 24 period codes
    // ending at the current one.
    const int period = periods::codeOf(QDate::currentDate());
    fb::ConnectParams p{path, "SYSDBA", "masterkey"};
    createDatabase(p);
    fb::Attachment att;
    att.attach(p);
    fb::Transaction tr(att);
    tr.start();
    // For statements bound to no parameters, prepared and executed once.
    auto run = [&](const QString& sql) { fb::Statement(tr, sql).execute(); };
    for (int pc = 1; pc <= kCategories; ++pc)
      run(QStringLiteral("insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (%1, 'Цена %1', 643, 1)")
              .arg(pc));
    // Prepared once and rebound for each row. Stores and distributors share this statement, so
    // each of them also gets a CUSTOMERS row: 10 + 100 000 = 100 010.
    fb::Statement c(tr, "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (:ID, :IS, :S, :T)");
    fb::Statement s(tr, "insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
                        "values (:ID, :NAME, :ID, 1, 1)");
    for (int i = 0; i < kStores; ++i) {
      c.setParam("ID", storeId(i));
      c.setParam("IS", storeId(i));
      c.setParam("S", storeId(i));
      // Type 3 marks a store customer; distributors get 1000 or 1001 below.
      c.setParam("T", 3);
      c.execute();
      s.setParam("ID", storeId(i));
      s.setParam("NAME", QStringLiteral("Склад номер %1").arg(i + 1));
      s.execute();
    }
    fb::Statement d(tr, "insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_TELEPHONES) values (:ID, :NAME, '555-00-00')");
    // A fixed seed makes every run generate the same data.
    quint32 seed = 12345;
    // A linear congruential generator that wraps modulo 2^32 in quint32 and returns a value in [0,
    // n). The low 8 bits are dropped because an LCG's low bits repeat with short periods. n must
    // be positive, since rnd(0) would divide by zero.
    auto rnd = [&](int n) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 8) % quint32(n));
    };
    for (int i = 0; i < kDistributors; ++i) {
      c.setParam("ID", distrId(i));
      // The sponsor is drawn from the distributors already inserted (0 to i-1), so the tree has no
      // cycles. The first distributor gets a default QString, which also keeps rnd(0) from being
      // called.
      c.setParam("IS", i == 0 ? QString() : distrId(rnd(i)));
      c.setParam("S", storeId(rnd(kStores)));
      c.setParam("T", 1000 + rnd(2));
      c.execute();
      d.setParam("ID", distrId(i));
      d.setParam("NAME", QStringLiteral("Дистрибьютор Иванов Пётр %1").arg(i));
      d.execute();
    }
    run("insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (1, 'Серия', 0, 0)");
    fb::Statement g(tr, "insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SERIE_ID, GOOD_SCORE, GOOD_TYPE) "
                        "values (:A, :NAME, 1, :SC, 0)");
    fb::Statement pr(tr, "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (:A, :C, :P)");
    for (int i = 0; i < kGoods; ++i) {
      g.setParam("A", 10000 + i);
      g.setParam("NAME", QStringLiteral("Товар под номером %1").arg(i));
      g.setParam("SC", Decimal::fromUnits(rnd(10000), 2));
      g.execute();
      // Each good gets one price per category: 2 000 × 4 = 8 000 PRICES rows.
      for (int pc = 1; pc <= kCategories; ++pc) {
        pr.setParam("A", 10000 + i);
        pr.setParam("C", pc);
        pr.setParam("P", Decimal::fromUnits(rnd(1000000), 2));
        pr.execute();
      }
    }
    fb::Statement f(tr, "insert into FINANCES (FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, "
                        "FIN_CURRENCY, FIN_SUM, FIN_PAYDESK, FIN_REMARK) values (:S, :G, current_date, :P, 1, 643, :M, 0, "
                        "'перевод')");
    for (int i = 0; i < kFinances; ++i) {
      // Every finance record belongs to the first store. Its grantee is 1 + rnd(9), that is store
      // index 1 to 9, never the first store itself.
      f.setParam("S", storeId(0));
      f.setParam("G", storeId(1 + rnd(kStores - 1)));
      f.setParam("P", period - rnd(24));
      f.setParam("M", Decimal::fromUnits(rnd(10000000), 2));
      f.execute();
    }
    fb::Statement o(tr, "insert into ORDERS (ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
                        "ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, "
                        "ORDER_SESSION_ID) values (:C, :S, current_date, :P, 1, 0, 0, 0, :SC, :M, 0, 0)");
    for (int i = 0; i < kOrders; ++i) {
      o.setParam("C", distrId(rnd(kDistributors)));
      o.setParam("S", storeId(rnd(kStores)));
      o.setParam("P", period - rnd(24));
      o.setParam("SC", Decimal::fromUnits(rnd(5000), 2));
      o.setParam("M", Decimal::fromUnits(rnd(500000), 2));
      o.execute();
    }
    // Main store '0000001', seven-character ids padded with '0': the same form storeId produces.
    run("execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '0000001', 1, 1)");
    run("execute procedure SP_I_U_SETTING('ID_Length', 7, null, null, null, null, null, 1, 1)");
    run("execute procedure SP_I_U_SETTING('ID_Lead_Char', null, null, null, null, '0', null, 1, 1)");
    // Commit and detach before Office and the bare client open the file on their own attachments.
    tr.commit();
    att.detach();
    // Office is given this directory and reads its connection from this file. Lines end in CRLF.
    QFile ini(dir.filePath("Settings.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("DataBaseName=" + path + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=BENCH\r\n").toUtf8());
  }
  QTemporaryDir dir;
  QString path;
};

// A function-local static, so the database is built on the first call only and shared by every
// benchmark here. That first call happens before any timing loop.
ListsDb& listsDb() {
  static ListsDb db;
  return db;
}

// The bare client: the same SQL prepared and fetched through libfbclient's own interfaces, each
// row's message written to /dev/null. Milliseconds, or -1 when the statement fails.
class BareClient {
 public:
  // Attaches with the WIN1251 character set. ThrowStatusWrapper turns a failure into FbException,
  // which is not caught here, so a failed attach throws out of the constructor. The provider and
  // DPB are let go once the attachment exists, since only att_ is kept.
  BareClient() {
    master_ = Firebird::fb_get_master_interface();
    status_ = master_->getStatus();
    Firebird::ThrowStatusWrapper st(status_);
    Firebird::IXpbBuilder* dpb =
        master_->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, "masterkey");
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1251");
    Firebird::IProvider* prov = master_->getDispatcher();
    const QByteArray name = listsDb().path.toLocal8Bit();
    att_ = prov->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    prov->release();
    dpb->dispose();
    // Every fetched message is written here, so each row is handed on in full without being
    // decoded.
    out_ = std::fopen("/dev/null", "wb");
  }
  // Detach errors are swallowed so the destructor does not throw.
  ~BareClient() {
    Firebird::ThrowStatusWrapper st(status_);
    try {
      att_->detach(&st);
    } catch (const Firebird::FbException&) {
    }
    status_->dispose();
    std::fclose(out_);
  }
  // Rows fetched, with the time they took in `ms`.
  int fetchAll(const QString& sql, double& ms) {
    // Encodes the text to match the WIN1251 connection character set.
    QStringEncoder enc("windows-1251");
    const QByteArray text = enc.encode(sql);
    Firebird::ThrowStatusWrapper st(status_);
    QElapsedTimer t;
    // The time covers the whole cycle: transaction start, prepare, fetch and commit.
    t.start();
    int rows = 0;
    try {
      Firebird::ITransaction* tr = att_->startTransaction(&st, 0, nullptr);
      // A length of 0 means the text is null-terminated; 3 is the SQL dialect.
      Firebird::IStatement* stmt = att_->prepare(&st, tr, 0, text.constData(), 3, 0);
      Firebird::IMessageMetadata* meta = stmt->getOutputMetadata(&st);
      // The buffer is sized from the output metadata, and each fetchNext overwrites the whole
      // message in it.
      std::vector<unsigned char> buf(meta->getMessageLength(&st));
      Firebird::IResultSet* rs = stmt->openCursor(&st, tr, nullptr, nullptr, meta, 0);
      // Ends when fetchNext returns anything other than RESULT_OK, such as RESULT_NO_DATA after
      // the last row.
      while (rs->fetchNext(&st, buf.data()) == Firebird::IStatus::RESULT_OK) {
        std::fwrite(buf.data(), 1, buf.size(), out_);
        ++rows;
      }
      rs->close(&st);
      meta->release();
      stmt->free(&st);
      tr->commit(&st);
    } catch (const Firebird::FbException&) {
      // The caller treats a negative time as failure; the row count is then 0.
      ms = -1;
      return 0;
    }
    ms = double(t.nsecsElapsed()) / 1e6;
    return rows;
  }

 private:
  Firebird::IMaster* master_ = nullptr;
  Firebird::IStatus* status_ = nullptr;
  Firebird::IAttachment* att_ = nullptr;
  FILE* out_ = nullptr;
};

// The SQL of a list with its parameters written in, for the bare client.
QString withParams(const ListDataSet& ds, const QStringList& names) {
  // Each ":Name" is replaced case-insensitively by the list's parameter value as a quoted literal.
  // For example, ":StoreID" becomes '0000001'.
  QString sql = ds.sql();
  for (const QString& n : names)
    sql.replace(QLatin1Char(':') + n, QLatin1Char('\'') + ds.param(n).toString() + QLatin1Char('\''), Qt::CaseInsensitive);
  return sql;
}

struct Walked {
  int rows = 0;
  double ms = 0;
};

// The list re-opened and walked to its last row by the program.
Walked walk(ListDataSet& ds) {
  QElapsedTimer t;
  t.start();
  ds.open();
  Walked w;
  w.rows = ds.recordCount();
  w.ms = double(t.nsecsElapsed()) / 1e6;
  return w;
}

using ListOf = ListDataSet& (*)(Office&);

ListDataSet& customers(Office& o) { return o.participants.custNumberList(); }
ListDataSet& distributors(Office& o) { return o.participants.distrNumberList(); }
ListDataSet& finances(Office& o) {
  // Points the list at the first store, which owns all 2 400 generated finance records.
  o.money.financeList().setParam(QStringLiteral("StoreID"), storeId(0));
  return o.money.financeList();
}
ListDataSet& goods(Office& o) { return o.catalogue.goodList(); }

void listBesideBareClient(benchmark::State& state, ListOf list, const QStringList& params) {
  bench::NullSeam seam;
  // NullSeam fills all nine seams. Office reads Settings.ini from the directory ListsDb built.
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, listsDb().dir.path(), listsDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  // Created after the program connects, so both attachments are open side by side.
  BareClient bare;
  ListDataSet& ds = list(office);
  // Built once: the list's parameters do not change between iterations.
  const QString sql = withParams(ds, params);
  double ours = 0, plain = 0;
  int rows = 0, plainRows = 0;
  // Each iteration walks the list through the program, then fetches the same rows through the bare
  // client. Both times are summed for averaging.
  for (auto _ : state) {
    const Walked w = walk(ds);
    rows = w.rows;
    ours += w.ms;
    double ms = 0;
    plainRows = bare.fetchAll(sql, ms);
    if (ms < 0) {
      state.SkipWithError("the bare client failed");
      return;
    }
    plain += ms;
  }
  // Compares the counts of the last iteration only.
  if (rows != plainRows) state.SkipWithError("the program and the bare client fetched different rows");
  const double n = double(state.iterations());
  state.counters["rows"] = rows;
  state.counters["program_ms"] = ours / n;
  state.counters["bare_ms"] = plain / n;
  // Program time over bare-client time. For example, 300 ms against 100 ms gives 3.0; the value is
  // 0 when the bare client took no time.
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

void BM_CustomerListBesideBareClient(benchmark::State& state) { listBesideBareClient(state, customers, {}); }
void BM_DistributorNumbersBesideBareClient(benchmark::State& state) { listBesideBareClient(state, distributors, {}); }
void BM_StoreFinancesBesideBareClient(benchmark::State& state) {
  listBesideBareClient(state, finances, {QStringLiteral("StoreID")});
}
void BM_GoodsWithPricesBesideBareClient(benchmark::State& state) { listBesideBareClient(state, goods, {}); }
// A fixed count of five, so each counter is an average over five runs.
BENCHMARK(BM_CustomerListBesideBareClient)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistributorNumbersBesideBareClient)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFinancesBesideBareClient)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsWithPricesBesideBareClient)->Iterations(5)->Unit(benchmark::kMillisecond);

// Positioning the customer list on a number, as a page switch and the number field do: the list
// re-opened at the first number, then at the last one, each from a freshly opened list.
void BM_CustomerLocateFirstAndLast(benchmark::State& state) {
  bench::NullSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, listsDb().dir.path(), listsDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  Participants& p = office.participants;
  double atFirst = 0, atLast = 0, findLast = 0;
  const QString first = distrId(0), last = distrId(kDistributors - 1);
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    // Re-opens the list positioned at the first distributor number.
    p.custRefresh(first);
    atFirst += double(t.nsecsElapsed()) / 1e6;
    if (p.currentCustId() != first) state.SkipWithError("not on the first number");
    t.restart();
    p.custRefresh(last);
    atLast += double(t.nsecsElapsed()) / 1e6;
    if (p.currentCustId() != last) state.SkipWithError("not on the last number");
    // Untimed: moves back to the first number so custLocate has to travel to the last one.
    p.custRefresh(first);
    t.restart();
    const bool found = p.custLocate(last);
    findLast += double(t.nsecsElapsed()) / 1e6;
    if (!found) state.SkipWithError("the last number was not found");
  }
  const double n = double(state.iterations());
  state.counters["refresh_at_row1_ms"] = atFirst / n;
  state.counters["refresh_at_last_ms"] = atLast / n;
  state.counters["find_last_ms"] = findLast / n;
  // How much slower re-opening at the last number is than at the first; 0 if the first took no
  // time.
  state.counters["last_vs_first"] = atFirst > 0 ? atLast / atFirst : 0;
}
BENCHMARK(BM_CustomerLocateFirstAndLast)->Iterations(5)->Unit(benchmark::kMillisecond);

// Bytes the customer list holds per row beyond its text, when every row has been fetched (as a
// grid scrolled to its end has them).
void BM_CustomerListBytesPerRow(benchmark::State& state) {
  bench::NullSeam seam;
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, listsDb().dir.path(), listsDb().dir.path());
  if (!office.core.connect()) {
    state.SkipWithError("cannot connect");
    return;
  }
  ListDataSet& ds = office.participants.custNumberList();
  double perRow = 0;
  int rows = 0;
  for (auto _ : state) {
    ds.close();
    // Hands freed heap back so earlier iterations do not blur the before figure. uordblks counts
    // bytes in chunks in use.
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    ds.open();
    rows = ds.recordCount();
    const size_t after = mallinfo2().uordblks;
    qint64 textBytes = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < ds.fieldNames().size(); ++c) {
        const fb::Value v = ds.value(r, c);
        // QString holds UTF-16, so each character counts sizeof(QChar) = 2 bytes.
        if (const auto* s = std::get_if<QString>(&v.data())) textBytes += s->size() * qint64(sizeof(QChar));
      }
    // For example, with 100 010 rows, 20 000 000 bytes grown and 7 000 000 bytes of text, the
    // result is about 130 bytes per row.
    perRow = (double(after) - double(before) - double(textBytes)) / rows;
  }
  state.counters["rows"] = rows;
  state.counters["bytes_per_row_beyond_text"] = perRow;
}
// One run is enough: the figure is a memory count, not a time.
BENCHMARK(BM_CustomerListBytesPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
