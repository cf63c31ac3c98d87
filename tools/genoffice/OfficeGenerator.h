#pragma once
// The office-scale data generator: a new database made from the program's own scripts and filled,
// in one transaction, with a realistic office of the size asked for: stores (the main store and a
// supplier among them), price categories, series, goods priced in every category, distributors in
// a deep sponsor tree, orders with their lines over the periods, the stock balances those orders
// leave, finance records, payups and bonuses. The same seed gives the same office.
#include <QMap>
#include <QString>

#include "data/fb/Fb.h"

namespace tvx::gen {

struct GenOptions {
  int stores = 10;  // the main store and the supplier included
  int distributors = 100000;
  int goods = 2000;
  int orders = 200000;
  int lines = 1000000;
  int periods = 24;  // months up to and including the current one
  quint32 seed = 20261213;
};

struct GenStats {
  QMap<QString, qint64> rows;  // rows written, by table
  qint64 totalRows = 0;
  double seconds = 0;          // creating the database excluded
  double cpuSeconds = 0;       // the processor time of the same (the embedded engine's included)
  double rowsPerSecond() const { return seconds > 0 ? double(totalRows) / seconds : 0; }
  double rowsPerCpuSecond() const { return cpuSeconds > 0 ? double(totalRows) / cpuSeconds : 0; }
};

// Numbers of the generated office (seven digits, leading zeros): stores are 0000001 (the main
// store) up to the last one, which is the supplier; distributors start at 1000001; articles at 1001.
QString storeId(int index);        // index 0 = the main store
QString supplierId(const GenOptions& o);
QString distributorId(int index);  // index 0..distributors-1
int article(int index);            // index 0..goods-1
// The periods the orders fall in: the current month and the periods-1 months before it.
int firstPeriod(const GenOptions& o);
int lastPeriod();

// Refuses options no office can have (fewer lines than orders, more lines in an order than
// goods, ...) with std::invalid_argument.
void checkOptions(const GenOptions& o);

// Creates the database at params.database from the bundled scripts and fills it. Throws fb::Error
// from the database and std::invalid_argument for impossible options.
GenStats generateOffice(const fb::ConnectParams& params, const GenOptions& options);

// Fills a database just created from the scripts, in one transaction of its own.
GenStats fillOffice(fb::Attachment& att, const GenOptions& options);

}  // namespace tvx::gen
