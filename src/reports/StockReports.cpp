#include "reports/StockReports.h"

#include "reports/ReservesReport.h"

namespace tvx {

StockReports::StockReports(Core& core, Participants& participants, Catalogue& catalogue,
                           printing::DocumentSink& sink, StockReportDialogs& dialogs)
    : core_(core), participants_(participants), catalogue_(catalogue), sink_(sink), dialogs_(dialogs) {}

void StockReports::storeReserves(const QString& storeId) {
  const QString id = storeId.isEmpty() ? participants_.currentStoreId() : storeId;
  if (id.isEmpty() || !participants_.storeLocate(id)) return;
  catalogue_.pricesRefresh();
  if (auto report = reservesReport(id)) dialogs_.showReserves(*report);
  if (core_.editTransaction().isActive()) ignoringErrors([&] { core_.editTransaction().rollback(); });
}

std::unique_ptr<ReservesReport> StockReports::reservesReport(const QString& storeId) {
  if (!participants_.storeExists(storeId)) return nullptr;
  return std::make_unique<ReservesReport>(core_, catalogue_, sink_, storeId, participants_.custGetName(storeId),
                                          participants_.storeGetSupllyPC(storeId), catalogue_.readPriceCategories());
}

std::unique_ptr<ConsolidatedReservesReport> StockReports::consolidatedReservesReport() {
  return std::make_unique<ConsolidatedReservesReport>(core_, catalogue_, sink_);
}

void StockReports::consolidatedReserves() {
  dialogs_.showConsolidatedReserves(*consolidatedReservesReport());
  if (core_.editTransaction().isActive()) ignoringErrors([&] { core_.editTransaction().rollback(); });
}

}  // namespace tvx
