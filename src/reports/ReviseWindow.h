#pragma once
// The reconciliation window: the report window with the dates, the period choice, "Сверка за все
// периоды", the grantee and the currency (and, with several stores, the price category, the store
// type and the product type), and below the grid the balance of the listed lines and the balance
// over all periods.
#include "reports/ReportWindow.h"
#include "reports/ReviseReport.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace tvx {

class DateEdit;

class ReviseWindow : public ReportWindow {
  Q_OBJECT
 public:
  // The look-ups are read while the window is built; `seam` shows the messages of empty tables.
  ReviseWindow(ReviseReport& report, Participants& participants, Catalogue& catalogue, QWidget* parent = nullptr);

  ReviseReport& report() const { return report_; }
  QLabel* balanceLabel() const { return lblCurSaldo_; }
  QLabel* allPeriodsBalanceLabel() const { return lblSaldo_; }
  // Whose side the balances are counted from.
  QLabel* sideLabel() const { return lblSide_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build(Participants& participants, Catalogue& catalogue);
  void readControls();
  void showBalances();
  void runSelect();

  ReviseReport& report_;
  QStringList emptyTables_;  // messages shown once when the window first appears
  bool opened_ = false;

  DateEdit* dteFirst_ = nullptr;
  DateEdit* dteLast_ = nullptr;
  QButtonGroup* rgPeriod_ = nullptr;
  QComboBox* cbxPeriod_ = nullptr;
  QCheckBox* chbAllPeriods_ = nullptr;
  QComboBox* cbxGrantee_ = nullptr;
  QComboBox* cbxCurrency_ = nullptr;
  QComboBox* cbxPC_ = nullptr;
  QComboBox* cbxStoreType_ = nullptr;
  QComboBox* cbxProductType_ = nullptr;
  QLabel* lblCurSaldo_ = nullptr;
  QLabel* lblSaldo_ = nullptr;
  QLabel* lblSide_ = nullptr;
};

}  // namespace tvx
