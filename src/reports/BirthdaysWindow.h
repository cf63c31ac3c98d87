#pragma once
// The birthdays window: "Начальная дата:" and "Конечная дата:" within the current year, the
// " Период " choice (the span of days, or the month of the chosen period) and the period list.
// It opens on the distributors its dates select (today's day); "Выбрать" applies the selection.
#include "reports/BirthdaysReport.h"
#include "reports/ReportWindow.h"

class QComboBox;
class QDateEdit;
class QRadioButton;

namespace tvx {

class BirthdaysWindow : public ReportWindow {
  Q_OBJECT
 public:
  BirthdaysWindow(BirthdaysReport& report, int currentPeriod, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void readChoice();

  BirthdaysReport& report_;
  bool opened_ = false;
  QString periodsMessage_;
  QDateEdit* rdeFirst_ = nullptr;
  QDateEdit* rdeLast_ = nullptr;
  QRadioButton* rbSpan_ = nullptr;
  QRadioButton* rbPeriod_ = nullptr;
  QComboBox* cbxPeriod_ = nullptr;
};

}  // namespace tvx
