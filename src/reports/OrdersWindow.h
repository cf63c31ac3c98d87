#pragma once
// The orders report window (and, with its own caption and form, the sales analysis window):
// dates, the " Период " choice with the period list, the supplying store, distributors only,
// cash desk, status and one customer found by number. Opening fills the lists, chooses the
// launcher's period and store and the first status, and selects; with no periods or no stores
// it says so and the selection stays disabled.
#include "reports/OrdersReport.h"
#include "reports/ReportWindow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace tvx {

class OrdersWindow : public ReportWindow {
  Q_OBJECT
 public:
  // `customerName` looks a customer's name up; `normalizeId` gives a number its stored form.
  OrdersWindow(OrdersReport& report, int period, const QString& storeId,
               std::function<QString(const QString&)> customerName,
               std::function<QString(const QString&)> normalizeId, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void findCustomer();
  void readChoice();

  OrdersReport& report_;
  std::function<QString(const QString&)> customerName_;
  std::function<QString(const QString&)> normalizeId_;
  QString emptyMessage_;
  QDateEdit* rdeFirst_ = nullptr;
  QDateEdit* rdeLast_ = nullptr;
  QRadioButton* rbPeriod_[3] = {};
  QComboBox* cbxPeriod_ = nullptr;
  QCheckBox* chbStore_ = nullptr;
  QComboBox* cbxStore_ = nullptr;
  QCheckBox* chbDistributors_ = nullptr;
  QCheckBox* chbPaydesk_ = nullptr;
  QCheckBox* chbStatus_ = nullptr;
  QComboBox* cbxStatus_ = nullptr;
  QCheckBox* chbCustomer_ = nullptr;
  QLineEdit* edtCustID_ = nullptr;
  QLineEdit* edtCustName_ = nullptr;
};

}  // namespace tvx
