/*
 * Builds and describes the shared benchmark databases and supplies the plain yardsticks the
 * program is timed against. officeDb generates the large office only when its file is missing and
 * tops it up with a 3 000-line order. It then reads the ids and order numbers the benchmarks aim
 * at and writes a Settings.ini into the temporary data folder. emptyDb makes a tiny office afresh
 * in each process. BareClient counts a statement's rows over the raw Firebird interfaces, isqlMs
 * times the same statement in isql less isql's own start-up, and reportRatio turns the medians
 * into counters.
 */
#include "OfficeBench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <cstdio>
#include <firebird/Interface.h>

#include "data/fb/ProcedureBatch.h"
#include "genoffice/OfficeGenerator.h"
#include "util/PeriodCodes.h"

namespace tvx::bench {

namespace {

const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("masterkey");
constexpr int kLargeOrderLines = 3000;

// Points the program at the database through Settings.ini in the data folder the benchmarks hand
// to Office, with CRLF line ends and office code BENCH.
void writeSettings(const OfficeDb& db) {
  QFile ini(db.dataDir.filePath("Settings.ini"));
  ini.open(QIODevice::WriteOnly);
  ini.write(("DataBaseName=" + db.path + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=BENCH\r\n").toUtf8());
}

// First column of the first row as text, or an empty string when there is no row; the callers
// treat the empty string as not found.
QString text(fb::Transaction& tr, const QString& sql) {
  fb::Statement st(tr, sql);
  st.open();
  return st.next() ? st.field(0).toString() : QString();
}

// The order benchmarks need 3 000 articles and a supply of 3 000 lines: added once, through the
// order procedures, so the stock stays as the orders leave it.
void addLargeOrder(fb::Attachment& att) {
  fb::Transaction tr(att);
  tr.start();
  // Tops up only the missing articles: with 2 000 goods already present, i runs from 2 000 to 2
  // 999 and adds 1 000. Each gets one price row per price category at 10.00 plus the category id.
  const int goods = text(tr, "select count(*) from GOODS").toInt();
  if (goods < kLargeOrderLines) {
    fb::Statement g(tr, "insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, "
                        "GOOD_SERIE_ID, GOOD_TYPE) values (:A, :N, 1.00, 10.00, 12.50, 14, 1)");
    fb::Statement p(tr, "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) select :A, PC_ID, 10.00 + PC_ID "
                        "from PRICES_CATEGORIES");
    for (int i = goods; i < kLargeOrderLines; ++i) {
      g.setParam("A", gen::article(i));
      g.setParam("N", QStringLiteral("Набор продукции №%1").arg(i + 1));
      g.execute();
      p.setParam("A", gen::article(i));
      p.execute();
    }
  }
  // An order with at least 3 000 item lines means an earlier run already added it, so the order is
  // made at most once per database.
  if (text(tr, QStringLiteral("select first 1 ITEM_ORDER_ID from ITEMS group by ITEM_ORDER_ID having count(*) >= %1")
                   .arg(kLargeOrderLines))
          .isEmpty()) {
    fb::ProcedureCaller sp(tr);
    sp.prepare("SP_INSERT_ORDER");
    sp.set("IP_ORDER_CUST_ID", gen::storeId(0));
    sp.set("IP_ORDER_SENDER_ID", text(tr, "select max(STORE_ID) from STORES"));
    sp.set("IP_ORDER_DATE", QDate::currentDate());
    sp.set("IP_ORDER_PERIOD", gen::lastPeriod());
    sp.set("IP_ORDER_PC", 1);
    sp.set("IP_ORDER_TYPE_CP", 0);
    sp.set("IP_ORDER_AMOUNT_CP", Decimal::fromUnits(0, 2));
    sp.set("IP_ORDER_PAYDESK", 2);
    sp.set("IP_ORDER_TYPE", 0);
    sp.set("IP_ORDER_CUR_DATE", QDate::currentDate());
    sp.set("IP_ORDER_CUR_TIME", QTime(12, 0));
    sp.set("IP_ORDER_OC", QStringLiteral("BENCH"));
    sp.execute();
    const int id = int(sp.out("OP_ORDER_ID").toInt());
    sp.close();
    fb::ProcedureBatch lines(tr, "SP_INSERT_TEMP_ITEMS",
                             {"INTEGER", "INTEGER", "INTEGER", "INTEGER", "NUMERIC(18,2)", "NUMERIC(18,2)"});
    for (int i = 0; i < kLargeOrderLines; ++i) lines.add({id, gen::article(i), 100, 0, nullptr, nullptr});
    lines.flush();
    fb::Statement save(tr, "execute procedure SP_SAVE_ORDER(:ID, 1, current_date, current_time, 'BENCH')");
    save.setParam("ID", id);
    save.execute();
  }
  // One commit covers the new articles, their prices and the order together.
  tr.commit();
}

// Reads the targets in a read-only transaction that starts after addLargeOrder has committed, so
// the new order is visible to it.
void describe(OfficeDb& db) {
  fb::Attachment att;
  att.attach({db.path, kUser, kPassword});
  addLargeOrder(att);
  fb::Transaction tr(att, true);
  tr.start();
  db.period = gen::lastPeriod();
  db.closedPeriod = db.period - 1;
  // Among ids from '1000001' up, compared as text, this picks the one with the most orders in the
  // current period; on a tie the lowest id wins, because the id is the second sort key.
  db.busyDistributor = text(tr, QStringLiteral("select first 1 ORDER_CUST_ID from ORDERS where ORDER_PERIOD = %1 and "
                                               "ORDER_CUST_ID >= '1000001' group by 1 order by count(*) desc, 1")
                                    .arg(db.period));
  db.payupCustomer = text(tr, "select first 1 PU_CUST_ID from PAYUPS group by 1 order by count(*) desc, 1");
  db.firstCust = text(tr, "select min(CUST_ID) from CUSTOMERS");
  db.lastCust = text(tr, "select max(CUST_ID) from CUSTOMERS");
  db.firstDistr = text(tr, "select min(DISTR_ID) from DISTRIBUTORS");
  db.lastDistr = text(tr, "select max(DISTR_ID) from DISTRIBUTORS");
  // An empty result becomes 0 through toInt; smallOrder is the highest-numbered order with exactly
  // three lines.
  db.largeOrder = text(tr, QStringLiteral("select first 1 ITEM_ORDER_ID from ITEMS group by 1 having count(*) >= %1")
                               .arg(kLargeOrderLines)).toInt();
  db.smallOrder = text(tr, "select first 1 ITEM_ORDER_ID from ITEMS group by 1 having count(*) = 3 order by 1 desc").toInt();
  db.goods = text(tr, "select count(*) from GOODS").toInt();
  tr.commit();
  att.detach();
  writeSettings(db);
}

}  // namespace

OfficeDb& officeDb() {
  // Built once per process on first call. The database is generated only when the file does not
  // exist, so later processes reuse it and pay only for describe.
  static OfficeDb* db = [] {
    auto* d = new OfficeDb;
    d->path = qEnvironmentVariable("TOVARIX_BENCH_DB");
    if (d->path.isEmpty()) d->path = QDir::current().absoluteFilePath(QStringLiteral("bench-office.fdb"));
    if (!QFile::exists(d->path)) {
      std::fprintf(stderr, "generating the office into %s (once)...\n", qPrintable(d->path));
      const gen::GenStats s = gen::generateOffice({d->path, kUser, kPassword}, gen::GenOptions());
      std::fprintf(stderr, "%lld rows in %.1f s (%.0f rows/s)\n", static_cast<long long>(s.totalRows), s.seconds,
                   s.rowsPerSecond());
    }
    describe(*d);
    return d;
  }();
  return *db;
}

// Here the file lives inside the temporary data folder, so every process generates a fresh minimal
// office; only path and the settings are set, and the other fields keep their defaults.
const OfficeDb& emptyDb() {
  static OfficeDb* db = [] {
    auto* d = new OfficeDb;
    d->path = d->dataDir.filePath(QStringLiteral("empty.fdb"));
    gen::GenOptions o;
    o.stores = 2;
    o.distributors = 1;
    o.goods = 1;
    o.orders = 2;
    o.lines = 2;
    o.periods = 1;
    gen::generateOffice({d->path, kUser, kPassword}, o);
    writeSettings(*d);
    return d;
  }();
  return *db;
}

// Parameters are replaced one by one, in the order given, ignoring case. Nulls become null.
// Strings and dates are single-quoted with inner quotes doubled, so O'Neil becomes 'O''Neil'.
// Other values are written as their text.
QString withLiterals(QString sql, const QVector<QPair<QString, fb::Value>>& params) {
  for (const auto& [name, value] : params) {
    QString literal;
    if (value.isNull()) literal = QStringLiteral("null");
    else if (std::holds_alternative<QString>(value.data()) || std::holds_alternative<QDate>(value.data()))
      literal = QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    else literal = value.toString();
    // whole names only: ":N" must not take the start of ":Name"
    sql.replace(QRegularExpression(QLatin1Char(':') + name + QStringLiteral("\\b"), QRegularExpression::CaseInsensitiveOption),
                literal);
  }
  return sql;
}

BareClient::BareClient(const QString& path) {
  att_.attach({path, kUser, kPassword});
  tr_.start();
}

BareClient::~BareClient() {
  tr_.rollback();
  att_.detach();
}

// Prepares in SQL dialect 3 with the output metadata prefetched, then sizes one buffer to the
// output message and fetches every row into it, only counting. Each object is released and its
// pointer nulled as soon as it is done with, so the catch frees only what is still live before
// rethrowing the Firebird text as fb::Error.
int BareClient::fetchAll(const QString& sql) {
  using namespace Firebird;
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper st(master->getStatus());
  const QByteArray bytes = att_.encode(sql);
  int rows = 0;
  IStatement* stmt = nullptr;
  IMessageMetadata* meta = nullptr;
  IResultSet* rs = nullptr;
  try {
    stmt = att_.raw()->prepare(&st, tr_.raw(), unsigned(bytes.size()), bytes.constData(), 3,
                               IStatement::PREPARE_PREFETCH_METADATA);
    meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    rs = stmt->openCursor(&st, tr_.raw(), nullptr, nullptr, meta, 0);
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) ++rows;
    rs->close(&st);
    rs = nullptr;
    meta->release();
    meta = nullptr;
    stmt->free(&st);
    stmt = nullptr;
  } catch (const FbException& e) {
    char msg[512];
    master->getUtilInterface()->formatStatus(msg, sizeof msg, e.getStatus());
    if (rs) rs->release();
    if (meta) meta->release();
    if (stmt) stmt->release();
    st.dispose();
    throw fb::Error(QString::fromLocal8Bit(msg));
  }
  st.dispose();
  return rows;
}

namespace {

// Processor time of the finished child processes.
double childrenCpuMs() {
  // Counts only children that have ended and been waited for, so it is read before start and after
  // waitForFinished. User and system seconds and microseconds are summed as milliseconds: 1 s and
  // 250 000 µs give 1 250 ms.
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
         (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

double processCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The script goes in on standard input after "set heading off;", and the channel is closed so isql
// reaches end of input and exits. Returns the child processor time the run added in ms and sets
// wallMs only on success. Returns -1 if isql does not start, runs past ten minutes, crashes or
// exits non-zero.
double isqlRun(const QString& path, const QString& sql, double& wallMs) {
  QProcess p;
  p.setProgram(QStringLiteral("isql-fb"));
  p.setArguments({"-q", "-ch", "UTF8", "-user", kUser, "-password", kPassword, path});
  p.setStandardOutputFile(QProcess::nullDevice());
  const double before = childrenCpuMs();
  QElapsedTimer wall;
  wall.start();
  p.start();
  if (!p.waitForStarted()) return -1;
  p.write(("set heading off;\n" + sql + "\n").toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  wallMs = double(wall.nsecsElapsed()) / 1e6;
  return childrenCpuMs() - before;
}

}  // namespace

// Each repeat pairs a trivial select with the statement, and the first failure returns -1. The
// medians are subtracted and held at 0 or more: runs of 120, 110 and 130 ms less baselines of 40,
// 45 and 50 give 120 − 45 = 75 ms.
double isqlMs(const QString& path, const QString& sql, int repeats, double* wallMs) {
  std::vector<double> runs, bases, runsWall, basesWall;
  for (int i = 0; i < repeats; ++i) {
    double baseWall = 0, runWall = 0;
    const double base = isqlRun(path, QStringLiteral("select 1 from RDB$DATABASE;"), baseWall);
    const double run = isqlRun(path, sql, runWall);
    if (base < 0 || run < 0) return -1;
    bases.push_back(base);
    runs.push_back(run);
    basesWall.push_back(baseWall);
    runsWall.push_back(runWall);
  }
  if (wallMs) *wallMs = std::max(0.0, median(runsWall) - median(basesWall));
  return std::max(0.0, median(runs) - median(bases));
}

// Takes the vector by value so sorting leaves the caller's copy alone. An even count averages the
// two middle values, so {4, 1, 3, 2} gives 2.5, and an empty one gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Ratios are 0 instead of a division by zero, and the isql counters are left out when isql is
// negative.
void reportRatio(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& plain,
                 double isql, const std::vector<double>& programWall) {
  if (!programWall.empty()) state.counters["program_wall_ms"] = median(programWall);
  const double p = median(program), b = median(plain);
  state.counters["program_ms"] = p;
  state.counters["plain_ms"] = b;
  state.counters["ratio"] = b > 0 ? p / b : 0;
  if (isql >= 0) {
    state.counters["isql_ms"] = isql;
    state.counters["ratio_isql"] = isql > 0 ? p / isql : 0;
  }
}

namespace {

qint64 wallNs() {
  // One monotonic clock is started on first use, so Timer's nanosecond differences hold across
  // instances.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.nsecsElapsed();
}

}  // namespace

Timer::Timer() : cpu0_(processCpuMs()), wall0_(wallNs()) {}
double Timer::ms() const { return processCpuMs() - cpu0_; }
double Timer::wallMs() const { return double(wallNs() - wall0_) / 1e6; }

}  // namespace tvx::bench
