#pragma once
// What the office-scale benchmarks share: the generated office database (made once per machine
// with the generator at its default size and kept at $TOVARIX_BENCH_DB, by default
// bench-office.fdb in the working folder), the plain equivalents the program is measured
// against (the bare client fetching a statement's rows to nothing, isql running it with its
// output thrown away), and how the figures are reported.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "data/fb/Fb.h"

namespace tvx::bench {

struct OfficeDb {
  QString path;          // the generated office
  QTemporaryDir dataDir;  // Settings.ini pointing at it, the program's data folder
  int period = 0;         // the current period
  int closedPeriod = 0;   // the last period sent in a month report
  QString busyDistributor;  // the distributor with the most orders in the current period
  QString payupCustomer;    // a customer with payups
  QString firstCust, lastCust, firstDistr, lastDistr;  // first and last numbers of the lists
  int largeOrder = 0;       // a supply with 3 000 lines
  int smallOrder = 0;       // a sale with 3 lines
  int goods = 0;
};

// The office, generated on first use (and 1 000 more articles and a 3 000-line supply added for
// the order benchmarks, once).
OfficeDb& officeDb();

// An almost empty office of the same make: the start-up's point of comparison.
const OfficeDb& emptyDb();

// `sql` with its ":Name" parameters replaced by literals, for the plain equivalents.
QString withLiterals(QString sql, const QVector<QPair<QString, fb::Value>>& params);

// The bare client: libfbclient's own interfaces, one attachment, one read-only transaction.
class BareClient {
 public:
  explicit BareClient(const QString& path);
  ~BareClient();
  // Prepares and runs `sql`, fetching every row to nothing; returns the rows.
  int fetchAll(const QString& sql);

 private:
  fb::Attachment att_;
  fb::Transaction tr_{att_, true};
};

// Processor milliseconds isql takes for `sql` (statements ending with ';'), less what it takes to
// start, attach and run a trivial select: the statements' own time in isql and its embedded
// engine. -1 when isql fails.
// The median of `repeats` runs; `wallMs`, when given, gets the elapsed time measured the same way.
double isqlMs(const QString& path, const QString& sql, int repeats = 3, double* wallMs = nullptr);

double median(std::vector<double> v);

// Sets the counters program_ms, plain_ms (the bare client), isql_ms where measured, and ratio
// = program / plain (ratio_isql = program / isql); program_wall_ms when the elapsed times are given.
void reportRatio(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& plain,
                 double isql = -1, const std::vector<double>& programWall = {});

// Time taken since the timer was made: the processor time of this process (the program and its
// embedded engine), which the other work on a shared machine does not inflate as it does the
// elapsed time; and the elapsed time as well.
class Timer {
 public:
  Timer();
  double ms() const;
  double wallMs() const;

 private:
  double cpu0_;
  qint64 wall0_;
};

}  // namespace tvx::bench
