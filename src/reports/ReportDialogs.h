#pragma once
// The report windows the reports' operations open. The program shows the real windows (modal,
// returning when they close); the command line shows none; tests drive the report from a script.
// Each window works on the report it is given, which its caller owns.
namespace tvx {

class BirthdaysReport;
class DistrInfoReport;

class ReportDialogs {
 public:
  virtual ~ReportDialogs() = default;
  // The distributor information window (DistrInfoWindow).
  virtual void showDistrInfo(DistrInfoReport& report) = 0;
  // The birthdays window (BirthdaysWindow), the current period chosen in its list.
  virtual void showBirthdays(BirthdaysReport& report, int currentPeriod) = 0;
};

}  // namespace tvx
