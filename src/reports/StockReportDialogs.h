#pragma once
// The windows the stock and purchase reports open. The program shows the real report windows
// (modal, closed by "Закрыть"); tests record which report was opened and may drive its model.
namespace tvx {

class ReservesReport;
class ConsolidatedReservesReport;
class GoodsReport;

class StockReportDialogs {
 public:
  virtual ~StockReportDialogs() = default;
  virtual void showReserves(ReservesReport& report) = 0;
  virtual void showConsolidatedReserves(ConsolidatedReservesReport& report) = 0;
  virtual void showGoods(GoodsReport& report) = 0;
};

}  // namespace tvx
