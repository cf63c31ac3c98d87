#pragma once
// The finance movement dialog: creates or changes one payment or withholding between a store and
// its grantee (store, grantee, date, period, type, currency, sum, cash desk, remark). It edits a
// copy of the values and checks them on Save; the caller writes them after an accepted Save.
#include "money/MoneyValues.h"
#include "ui/EditDialog.h"

namespace tvx {

class FinDialog : public EditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  FinDialog(int mode, const QString& caption, const FinValues& v, const FinLookups& lookups, Seam& seam,
            QWidget* parent = nullptr);

  // The values as they stand in the controls: grantee, period and currency as their numbers, the
  // code lists' entries as their codes. The record's number stays as opened.
  FinValues values() const;

 protected:
  bool checkValues() override;

 private:
  void load(const FinValues& v, const FinLookups& lookups);

  FinValues m_opened;
  FinLookups m_finLookups;

  QLineEdit* edtStoreID = nullptr;
  QLineEdit* edtStoreName = nullptr;
  QComboBox* cbxGrantee = nullptr;
  DateEdit* rdteDate = nullptr;
  QComboBox* cbxPeriod = nullptr;
  QComboBox* cbxType = nullptr;
  QComboBox* cbxCurrency = nullptr;
  QDoubleSpinBox* rseSum = nullptr;
  QComboBox* cbxPaydesk = nullptr;
  QPlainTextEdit* mmRemark = nullptr;
};

}  // namespace tvx
