/*
 * Launchers of the stock and purchase reports. Each one builds its report model from the
 * participants' and catalogue's look-ups and hands it to StockReportDialogs. Once the dialog
 * returns, it rolls back the edit transaction if that is still active, so nothing the report
 * window left open is kept. The methods that return a report build the model alone, without a
 * window, for callers that drive it themselves.
 */
#include "reports/StockReports.h"

#include "reports/ReservesReport.h"

namespace tvx {

StockReports::StockReports(Core& core, Participants& participants, Catalogue& catalogue,
                           printing::DocumentSink& sink, StockReportDialogs& dialogs)
    : core_(core), participants_(participants), catalogue_(catalogue), sink_(sink), dialogs_(dialogs) {}

void StockReports::storeReserves(const QString& storeId) {
  // An empty id means the current store. If the id is empty even then, or the store cannot be made
  // current, nothing opens.
  const QString id = storeId.isEmpty() ? participants_.currentStoreId() : storeId;
  if (id.isEmpty() || !participants_.storeLocate(id)) return;
  catalogue_.pricesRefresh();
  // reservesReport gives null for an unknown store. The model lives until the end of this
  // statement, that is, after the dialog has returned.
  if (auto report = reservesReport(id)) dialogs_.showReserves(*report);
  if (core_.editTransaction().isActive()) ignoringErrors([&] { core_.editTransaction().rollback(); });
}

std::unique_ptr<ReservesReport> StockReports::reservesReport(const QString& storeId) {
  if (!participants_.storeExists(storeId)) return nullptr;
  return std::make_unique<ReservesReport>(core_, catalogue_, sink_, storeId, participants_.custGetName(storeId),
                                          participants_.storeGetSupllyPC(storeId), catalogue_.readPriceCategories());
}

std::unique_ptr<ConsolidatedReservesReport> StockReports::consolidatedReservesReport() {
  // valued as the current supplier buys and sells
  return std::make_unique<ConsolidatedReservesReport>(core_, catalogue_, sink_, catalogue_.readPriceCategories(),
                                                      participants_.storeGetSupllyPC(core_.curSupplier),
                                                      participants_.storeGetSalePC(core_.curSupplier));
}

std::unique_ptr<GoodsReport> StockReports::makeGoodsReport() {
  GoodsReport::Lists lists;
  lists.categories = catalogue_.readPriceCategories();
  lists.periods = core_.readPeriods();
  lists.stores = participants_.storesWithNames();
  // The order sessions, each listed once in ascending order, are read from ORDERS through
  // ignoringErrors, unlike the other lists.
  ignoringErrors([&] {
    fb::Statement q(core_.viewTransaction(),
                    QStringLiteral("select ORDER_SESSION_ID from ORDERS group by ORDER_SESSION_ID order by ORDER_SESSION_ID"));
    q.open();
    while (q.next()) lists.sessions.append(int(q.field(0).toInt()));
    q.close();
  });
  auto report = std::make_unique<GoodsReport>(core_, catalogue_, sink_, std::move(lists));
  report->categoryId = participants_.storeGetSalePC(core_.curSupplier);
  return report;
}

void StockReports::goodsReport() {
  dialogs_.showGoods(*makeGoodsReport());
  if (core_.editTransaction().isActive()) ignoringErrors([&] { core_.editTransaction().rollback(); });
}

bool StockReports::writeOffChoosingPeriod() {
  const int period = core_.selectPeriod(core_.curPeriod);
  // Any period of 0 or below counts as no choice, and nothing is written off.
  if (period <= 0) return false;
  return writeOff(period);
}

bool StockReports::writeOff(int period) {
  bool printed = false;
  {
    WriteOffReport report(core_, catalogue_, sink_, period);
    report.select();
    printed = report.print();
  }
  if (core_.editTransaction().isActive()) ignoringErrors([&] { core_.editTransaction().rollback(); });
  return printed;
}

void StockReports::consolidatedReserves() {
  dialogs_.showConsolidatedReserves(*consolidatedReservesReport());
  if (core_.editTransaction().isActive()) ignoringErrors([&] { core_.editTransaction().rollback(); });
}

}  // namespace tvx
