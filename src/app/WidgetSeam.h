#pragma once
// The program's seam: every message and dialog an operation of any subsystem asks for opens the
// real window.
#include <QPointer>
#include <QWidget>

#include "bonuses/BonusDialogs.h"
#include "catalogue/CatalogueDialogs.h"
#include "data/Seam.h"
#include "money/MoneyDialogs.h"
#include "orders/OrderDialogs.h"
#include "participants/ParticipantDialogs.h"
#include "printing/DocumentSink.h"
#include "reports/StockReportDialogs.h"
#include "reports/ReportDialogs.h"

namespace tvx {

class WidgetSeam : public Seam,
                   public ParticipantDialogs,
                   public CatalogueDialogs,
                   public OrderDialogs,
                   public MoneyDialogs,
                   public BonusDialogs,
                   public StockReportDialogs,
                   public ReportDialogs,
                   public printing::DocumentSink {
 public:
  // Dialogs are owned by `window` (the main window once it exists); without one they belong
  // to whichever window is active.
  explicit WidgetSeam(QWidget* window = nullptr);

  void setWindow(QWidget* window) { window_ = window; }
  // The splash of the start: closed before the first message or dialog opens, so that it never
  // stands over one.
  void setSplash(QWidget* splash) { splash_ = splash; }
  // The office whose data the report windows show.
  void setOffice(class Office* office) { office_ = office; }

  int showMessage(const QString& caption, const QString& text, int buttons) override;
  bool editMainSettings(int mode, MainSettingsValues& values, const MainSettingsHooks& hooks) override;
  bool editSettings(int mode, DbSettingsValues& values, const SettingsLookups& lookups) override;
  int selectPeriod(const QVector<PeriodChoice>& periods, int preselectedId) override;
  bool editStore(int mode, const QString& caption, StoreValues& values, const ParticipantLookups& lookups) override;
  bool editDistr(int mode, const QString& caption, DistrValues& values, const ParticipantLookups& lookups) override;
  bool editCustIdIs(const QString& caption, CustIdValues& values, const NumberLookups& lookups) override;
  QString chooseNumberList(const QString& title, const QString& filter, const QString& fileName) override;
  QString selectStore(const QString& caption, const QVector<QPair<QString, QString>>& stores,
                      const QString& number) override;
  bool richFind(RichFind& finder) override;
  bool editPriceCategory(int mode, const QString& caption, PriceCategoryValues& values,
                         const PriceCategoryLookups& lookups) override;
  bool editSerie(int mode, const QString& caption, SerieValues& values, const CatalogueLookups& lookups) override;
  bool editGood(int mode, const QString& caption, GoodValues& values, const CatalogueLookups& lookups) override;
  bool editOrder(int mode, const QString& caption, OrderValues& values, const OrderLookups& lookups) override;
  bool editItems(const QString& caption, const ItemsContext& context, QVector<ItemLine>& lines) override;
  bool editFin(int mode, const QString& caption, FinValues& values, const FinLookups& lookups) override;
  void showRevise(const ReviseInputs& inputs) override;
  bool importGoods(GoodsImportValues& values, const GoodsImportChoices& choices, const GoodsImportRun& run) override;
  bool editBonus(const QString& caption, BonusValues& values, const BonusLookups& lookups) override;
  bool selectCorrection(BonusCorrection& correction) override;
  QString chooseBonusWorkbook() override;
  void showPriceList(PriceLists& lists, const PriceListChoice& choice,
                     const QVector<QPair<int, QString>>& categories) override;
  void showReserves(ReservesReport& report) override;
  void showConsolidatedReserves(ConsolidatedReservesReport& report) override;
  void showGoods(GoodsReport& report) override;
  void showDistrInfo(DistrInfoReport& report) override;
  void showBirthdays(BirthdaysReport& report, int currentPeriod) override;
  void showOrdersReport(OrdersReport& report, const OrdersLaunch& launch) override;
  bool editMonthReport(MonthReportValues& values, const QVector<QPair<int, QString>>& periods,
                       const MonthReportRun& run) override;
  QString chooseTransferFile(const QString& title, const QString& filter, const QString& fileName) override;
  void showLog(const QStringList& lines) override;
  QString chooseBackupFile(bool save, const QString& proposed) override;
  void runWithProgress(const QString& caption,
                       const std::function<void(const std::function<void(const QString&)>&)>& work) override;
  void showAbout() override;

  // Documents: the print preview; workbooks written in the export folder and opened with the
  // desktop's spreadsheet program.
  void showReport(printing::Report& report) override;
  QString workbookPath(const QString& name) override;
  bool openWorkbook(const QString& path) override;

 private:
  QWidget* owner() const;
  // The server is lost: an editor would show what could not be read and save nowhere, so it does
  // not open (the operation ends as if cancelled, with the message that the connection is lost).
  bool offline(const QString& caption) const;

  QPointer<QWidget> window_;
  QPointer<QWidget> splash_;
  class Office* office_ = nullptr;
};

}  // namespace tvx
