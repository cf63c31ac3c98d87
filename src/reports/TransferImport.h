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

  // The launcher: asks for the file, then imports it. True when orders were created.
  bool importTransfer();
  // Imports the file at `path` with the import's questions and messages. True when orders were
  // created.
  bool importFile(const QString& path);

  // What the last import found (the log window's lines, empty when it found nothing) and how
  // many orders it created.
  const QStringList& log() const { return log_; }
  int ordersCreated() const { return orders_; }

 private:
  // Loads the lines of the file into the operator's work rows; a line that cannot be read goes to
  // the log. False when the file has no lines at all.
  bool loadLines(const QString& path, const QByteArray& bytes, bool& errors);
  bool checkReferences();  // the unknown stores, distributors and articles into the log
  bool checkStock();       // the stock the stores lack into the log
  void createOrders();

  Core& core_;
  Orders& orderList_;
  ReportDialogs& dialogs_;
  QStringList log_;
  int orders_ = 0;
};

}  // namespace tvx
