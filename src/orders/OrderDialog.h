#pragma once
// The order header dialog: creates or changes the header of an order (customer, sender, date,
// period, price category, price correction, cash desk, status, remark). It edits a copy of the
// values and checks them on Save; the caller writes them after an accepted Save.
#include "ui/EditDialog.h"
#include "orders/OrderValues.h"

namespace tvx {

class OrderDialog : public EditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  OrderDialog(int mode, const QString& caption, const OrderValues& v, const OrderLookups& lookups, Seam& seam,
                QWidget* parent = nullptr);

  // The values as they stand in the controls: the sender, period and price category as their
  // numbers, the lists' codes as their positions. Number and session stay as opened.
  OrderValues values() const;

 protected:
  bool checkValues() override;

 private:
  void load(const OrderValues& v, const OrderLookups& lookups);
  void statusChosen(int index);
  // Keeps the correction consistent with the status.
  void applyCorrectionRule();

  OrderValues m_opened;  // what the dialog was opened with
  OrderLookups m_orderLookups;

  QLineEdit* edtCustID = nullptr;
  QLineEdit* edtCustName = nullptr;
  QComboBox* cbxSender = nullptr;
  DateEdit* rdteDate = nullptr;
  QComboBox* cbxPeriod = nullptr;
  QComboBox* cbxPC = nullptr;
  QComboBox* cbxTypeCP = nullptr;
  QDoubleSpinBox* rseAmountCP = nullptr;
  QComboBox* cbxPaydesk = nullptr;
  QComboBox* cbxState = nullptr;
  QPlainTextEdit* mmRemark = nullptr;
};

}  // namespace tvx
