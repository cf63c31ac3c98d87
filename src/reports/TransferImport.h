#pragma once
// The import of another store's transfer file (TRANSFER.txt) as orders of this office: its
// lines go into the operator's work rows, unknown stores, distributors and articles and the stock
// each store lacks are listed in the log window, and, unless an unknown reference forbids it or
// the user declines, every store's sales to each distributor become one saved order that moves
// the stock as any order does. All of it is one transaction: nothing is imported in part.
#include <QString>
#include <QStringList>

#include "data/Core.h"
#include "orders/Orders.h"
#include "reports/ReportDialogs.h"

namespace tvx {

class TransferImport {
 public:
  TransferImport(Core& core, Orders& orders, ReportDialogs& dialogs);

  static QString caption();  // "Импортирование отчета склада"

  // What is done with a file whose sales were imported before (recorded in TRANSFER_IMPORTS):
  // the user is asked, it is refused (said so), or it is imported again.
  enum class Repeat { Ask, Refuse, Allow };
  struct Options {
    int period = 0;         // the period of the orders; 0: the current period
    bool confirm = false;   // ask before writing, saying how many orders go into which period
    Repeat repeat = Repeat::Ask;
  };

  // The launcher: asks for the file and for the period its orders go into (the current period
  // preselected), then imports it, asking before it writes. True when orders were created.
  bool importTransfer();
  // Imports the file at `path` with the import's questions and messages. True when orders were
  // created; the import is then recorded with the file's sales, so that the same report is
  // recognised when it comes again.
  bool importFile(const QString& path, const Options& options);
  bool importFile(const QString& path);  // with the default options

  // What the last import found (the log window's lines, empty when it found nothing) and how
  // many orders it created.
  const QStringList& log() const { return log_; }
  int ordersCreated() const { return orders_; }
  int period() const { return period_; }  // the period of the last import's orders

 private:
  // Loads the lines of the file into the operator's work rows; a line that cannot be read goes to
  // the log. False when the file has no lines at all.
  bool loadLines(const QString& path, const QByteArray& bytes, bool& errors);
  bool checkReferences();  // the unknown stores, distributors and articles into the log
  bool checkStock();       // the stock the stores lack into the log
  // What the work rows will make: the key of their sales, the orders (one per store and
  // distributor) and the stores.
  struct Summary {
    QString key;
    int orders = 0;
    QStringList stores;
  };
  Summary summarize();
  // The earlier imports of the same sales; true when this one may go on.
  bool mayImportAgain(const Summary& s, Repeat repeat);
  void createOrders(int period);
  void record(const Summary& s, int period, const QString& path);

  Core& core_;
  Orders& orderList_;
  ReportDialogs& dialogs_;
  QStringList log_;
  int orders_ = 0;
  int period_ = 0;
};

}  // namespace tvx
