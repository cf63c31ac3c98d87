#pragma once
// The four price lists (for distributors, for clients, for the stores' staff and for literature):
// the series of the list's kind with their goods priced in the chosen distributors' and clients'
// categories, printed (series as master rows, goods as detail rows) or exported as a workbook.
// Everything is read in the editing transaction, which is rolled back afterwards: nothing is
// written.
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

#include "catalogue/Catalogue.h"
#include "printing/DocumentSink.h"

namespace tvx {

struct PriceListChoice {
  enum Kind { Distributors = 0, Clients = 1, Office = 2, Literature = 3 };
  int kind = Distributors;
  std::optional<int> distrCategory;   // PC_ID for the distributors' prices
  std::optional<int> clientCategory;  // PC_ID for the clients' prices
};

class PriceLists {
 public:
  PriceLists(Core& core, Catalogue& catalogue, CatalogueDialogs& dialogs, printing::DocumentSink& sink);

  // The window's caption, under which its messages stand.
  static QString caption() { return QStringLiteral("Печать прайс-листов"); }
  Core& core() const { return core_; }

  // Opens the price-list window with both categories preset to `saleCategory` (the sale category
  // of the current supplier); an editing transaction still active afterwards is rolled back.
  void priceListShow(int saleCategory);

  // Price categories (PC_ID, PC_NAME) for the window's lists, read afresh.
  QVector<QPair<int, QString>> categories();

  // 0 when both categories are chosen; else 1 (distributors') or 2 (clients') after the message
  // saying which is missing.
  int checkCategories(const PriceListChoice& choice);

  // "Печать" and "Экспорт": after the checks, the list of the kind handed to the sink. False when a
  // check failed or (export) the kind has no series. A database error is thrown.
  bool print(const PriceListChoice& choice);
  bool exportToExcel(const PriceListChoice& choice);

 private:
  Core& core_;
  Catalogue& catalogue_;
  CatalogueDialogs& dialogs_;
  printing::DocumentSink& sink_;
};

}  // namespace tvx
