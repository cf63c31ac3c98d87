#pragma once
// The operations that open the reports about distributors and their purchases, from the pages'
// buttons and from the command line: each makes its report with the office's inputs and hands
// it to its window, or writes its printed form or workbook straight away.
#include "catalogue/Catalogue.h"
#include "data/Core.h"
#include "participants/Participants.h"
#include "printing/DocumentSink.h"
#include "printing/Report.h"
#include "reports/ReportDialogs.h"

namespace tvx {

class DistributorReports {
 public:
  DistributorReports(Core& core, Catalogue& catalogue, Participants& participants, ReportDialogs& dialogs,
                     printing::DocumentSink& sink);

  // The distributor information of the current (or named) distributor in the current period;
  // "Дистрибьютор не выбран!" when there is none. False when nothing was opened.
  bool distrInfo(const QString& id = QString());
  // The downline of the named distributor in the current period, built and printed (asPdf) or
  // exported with every level and the default volume filter; false when there is nothing to write.
  bool writeDownline(const QString& id, bool asPdf);
  // The birthdays window.
  void birthdays();
  // The birthdays in the month of `period`, printed (asPdf) or exported; false when there are none.
  bool writeBirthdays(int period, bool asPdf);
  // The blank consumer card, to print.
  void printCustCard();
  // The orders report and the sales analysis windows.
  void ordersReport();
  void salesAnalysis();
  // The orders of `period` (only the period), from `store` (the main store when empty), of
  // `customer` when given, at the cash desk, printed (asPdf) or exported; the sales analysis on
  // its own form. False when there are none.
  bool writeOrders(bool salesAnalysis, int period, const QString& store, const QString& customer, bool asPdf);

 private:
  bool selectDistr(const QString& id);
  OrdersLaunch ordersLaunch();
  // The name the orders report shows for a customer number: empty for a number of no customer.
  QString orderCustomerName(const QString& id);

  Core& core_;
  Catalogue& catalogue_;
  Participants& participants_;
  ReportDialogs& dialogs_;
  printing::DocumentSink& sink_;
};

}  // namespace tvx
