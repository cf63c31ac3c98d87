#pragma once
// The report windows the reports' operations open. The program shows the real windows (modal,
// returning when they close); the command line shows none; tests drive the report from a script.
// Each window works on the report it is given, which its caller owns.
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

#include "reports/MonthReportValues.h"

namespace tvx {

class BirthdaysReport;
class OrdersReport;

// What the orders report window starts from: the launcher's period and store, and the look-ups of
// its customer field.
struct OrdersLaunch {
  int period = 0;
  QString storeId;
  std::function<QString(const QString&)> customerName;
  std::function<QString(const QString&)> normalizeId;
};
class DistrInfoReport;

class ReportDialogs {
 public:
  virtual ~ReportDialogs() = default;
  // The distributor information window (DistrInfoWindow).
  virtual void showDistrInfo(DistrInfoReport& report) = 0;
  // The birthdays window (BirthdaysWindow), the current period chosen in its list.
  virtual void showBirthdays(BirthdaysReport& report, int currentPeriod) = 0;
  // The orders report window (OrdersWindow), also for the sales analysis.
  virtual void showOrdersReport(OrdersReport& report, const OrdersLaunch& launch) = 0;
  // The month report window (MonthReportDialog) over the periods (PER_ID, PER_NAME) in code order:
  // true when the user saved, with the values in `values` (their period and kind checked).
  virtual bool editMonthReport(MonthReportValues& values, const QVector<QPair<int, QString>>& periods,
                               const MonthReportRun& run) = 0;
  // The file-open dialog of the transfer-file import (`filter` as "Текстовый файл (*.txt)",
  // `fileName` proposed): the chosen file, empty when cancelled.
  virtual QString chooseTransferFile(const QString& title, const QString& filter, const QString& fileName) = 0;
};

}  // namespace tvx
