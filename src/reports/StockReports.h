#pragma once
// The launchers of the stock and purchase reports: each builds its report with the inputs the
// office gives it (current store, its price category, current period) and opens its window
// through StockReportDialogs.
#include <QString>
#include <memory>

#include "catalogue/Catalogue.h"
#include "data/Core.h"
#include "participants/Participants.h"
#include "printing/DocumentSink.h"
#include "reports/GoodsReport.h"
#include "reports/ReservesReport.h"
#include "reports/StockReportDialogs.h"

namespace tvx {

class StockReports {
 public:
  StockReports(Core& core, Participants& participants, Catalogue& catalogue, printing::DocumentSink& sink,
               StockReportDialogs& dialogs);

  // The balance of a store (by default the current row of the stores list), valued in the
  // store's supply price category. The store is made current first; nothing happens when it is
  // not in the list.
  void storeReserves(const QString& storeId = QString());
  // The balance of all stores together.
  void consolidatedReserves();

  // The purchases of goods, valued by default in the sale category of the current supplier.
  void goodsReport();
  // "Списание продукции": the period chosen in the period dialog (the current period offered
  // first), then its write-off; false when no period was chosen.
  bool writeOffChoosingPeriod();
  // The write-off of a period, previewed even when nothing was bought in it.
  bool writeOff(int period);

  // The reports these open, with the windows' defaults, for the command line and the launchers:
  // a store's balance (null when no store has that number) and the consolidated one.
  std::unique_ptr<ReservesReport> reservesReport(const QString& storeId);
  std::unique_ptr<ConsolidatedReservesReport> consolidatedReservesReport();
  std::unique_ptr<GoodsReport> makeGoodsReport();

 private:
  Core& core_;
  Participants& participants_;
  Catalogue& catalogue_;
  printing::DocumentSink& sink_;
  StockReportDialogs& dialogs_;
};

}  // namespace tvx
