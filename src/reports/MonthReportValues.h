#pragma once
// What the month report window edits: the period, the folder, the kind of report and its
// conditions. The window checks the period and the kind on "Сохранить" and hands the values back;
// the report's launcher asks its questions and makes the report.
#include <QString>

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
  // The window opens with the marking check box focused (its question was not answered Yes).
  bool focusMarkSent = false;

  bool operator==(const MonthReportValues&) const = default;
};

}  // namespace tvx
