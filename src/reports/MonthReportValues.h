#pragma once
// What the month report window edits: the period, the folder, the kind of report and its
// conditions. The window checks the period and the kind on "Сохранить", then runs the report's
// questions and the report with the values while it stays open.
#include <QString>
#include <functional>

namespace tvx {

struct MonthReportValues {
  enum Kind { NoKind = -1, TextFiles = 0, Workbooks = 1 };
  enum Selection { AllDistributors = 0, NewDistributors = 1, RegisteredInPeriod = 2 };

  int period = 0;             // PER_ID; 0 when no period is chosen
  QString directory;          // where the text files go
  int kind = TextFiles;
  int selection = NewDistributors;
  bool mainStore = false;     // workbooks: the main store's number instead of each distributor's store
  bool markSent = false;      // mark the period's orders as sent
  bool ignoreSessions = false;  // report the orders already sent too
  bool currentDate = true;    // "Подставлять текущую дату ...": shown, read by nothing
  // Set by the report when the marking's question was not answered Yes: the window focuses the
  // check box.
  bool focusMarkSent = false;

  bool operator==(const MonthReportValues&) const = default;
};

// What "Сохранить" runs once the window's checks have passed: the questions and the report. True
// when the report was made (the window closes); false leaves the window open as it was.
using MonthReportRun = std::function<bool(MonthReportValues&)>;

}  // namespace tvx
