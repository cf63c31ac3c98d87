/*
 * One object stands in for every dialog interface the Office takes and for the printing document
 * sink, so a benchmark can pass the same instance into each of the Office constructor's interface
 * slots. Each edit, import and open answers false, and each chooser answers an empty string. Each
 * void show method returns at once, and nothing is drawn, so what the benchmarks time is the data
 * work around the dialogs. selectCorrection is the only bool method that answers true.
 */
#pragma once
// The benchmarks' seam: no windows. Every message is taken as read, every question answered with
// OK, every dialog cancelled and every document dropped.
#include "app/Office.h"

namespace tvx::bench {

class NullSeam : public Seam,
                 public ParticipantDialogs,
                 public CatalogueDialogs,
                 public OrderDialogs,
                 public MoneyDialogs,
                 public BonusDialogs,
                 public StockReportDialogs,
                 public ReportDialogs,
                 public printing::DocumentSink {
 public:
  // Answers mrOk whatever the message and whatever the int asks for, so a caller that puts a
  // question goes on as though it were accepted.
  int showMessage(const QString&, const QString&, int) override { return mrOk; }
  // The values passed by reference are never touched, so on false the caller keeps exactly what it
  // put in.
  bool editMainSettings(int, MainSettingsValues&, const MainSettingsHooks&) override { return false; }
  bool editSettings(int, DbSettingsValues&, const SettingsLookups&) override { return false; }
  // Answers 0 for any list of choices, an empty one included; what index 0 means is up to the
  // caller.
  int selectPeriod(const QVector<PeriodChoice>&, int) override { return 0; }
  bool editStore(int, const QString&, StoreValues&, const ParticipantLookups&) override { return false; }
  bool editDistr(int, const QString&, DistrValues&, const ParticipantLookups&) override { return false; }
  bool editCustIdIs(const QString&, CustIdValues&, const NumberLookups&) override { return false; }
  QString chooseNumberList(const QString&, const QString&, const QString&) override { return QString(); }
  QString selectStore(const QString&, const QVector<QPair<QString, QString>>&, const QString&) override {
    return QString();
  }
  bool richFind(RichFind&) override { return false; }
  void showDistrInfo(DistrInfoReport&) override {}
  void showBirthdays(BirthdaysReport&, int) override {}
  void showOrdersReport(OrdersReport&, const OrdersLaunch&) override {}
  bool editMonthReport(MonthReportValues&, const QVector<QPair<int, QString>>&, const MonthReportRun&) override {
    return false;
  }
  QString chooseTransferFile(const QString&, const QString&, const QString&) override { return QString(); }
  bool editPriceCategory(int, const QString&, PriceCategoryValues&, const PriceCategoryLookups&) override { return false; }
  bool editSerie(int, const QString&, SerieValues&, const CatalogueLookups&) override { return false; }
  bool editGood(int, const QString&, GoodValues&, const CatalogueLookups&) override { return false; }
  bool editOrder(int, const QString&, OrderValues&, const OrderLookups&) override { return false; }
  bool editItems(const QString&, const ItemsContext&, QVector<ItemLine>&) override { return false; }
  bool editFin(int, const QString&, FinValues&, const FinLookups&) override { return false; }
  void showRevise(const ReviseInputs&) override {}
  bool editBonus(const QString&, BonusValues&, const BonusLookups&) override { return false; }
  // Answering true without touching the argument lets the caller go on with the BonusCorrection
  // exactly as it filled it in.
  bool selectCorrection(BonusCorrection&) override { return true; }  // the preset
  QString chooseBonusWorkbook() override { return QString(); }
  void showLog(const QStringList&) override {}
  void showAbout() override {}
  void showPriceList(PriceLists&, const PriceListChoice&, const QVector<QPair<int, QString>>&) override {}
  bool importGoods(GoodsImportValues&, const GoodsImportChoices&, const GoodsImportRun&) override { return false; }
  void showReserves(ReservesReport&) override {}
  void showConsolidatedReserves(ConsolidatedReservesReport&) override {}
  void showGoods(GoodsReport&) override {}
  void showReport(printing::Report&) override {}
  QString workbookPath(const QString&) override { return QString(); }
  bool openWorkbook(const QString&) override { return false; }
};

}  // namespace tvx::bench
