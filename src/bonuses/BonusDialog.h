#pragma once
// The bonus editing dialog: changes one bonus of the list (distributor number, period, paying
// store, bonus, correction type and value, amount on hand, remark). It edits a copy of the values
// and checks them on Save; the caller writes them after an accepted Save.
#include "bonuses/BonusValues.h"
#include "ui/EditDialog.h"

namespace tvx {

class BonusDialog : public EditDialog {
  Q_OBJECT
 public:
  // Always edits a stored bonus; `caption` is the window title and the caption of every message.
  BonusDialog(const QString& caption, const BonusValues& v, const BonusLookups& lookups, Seam& seam,
              QWidget* parent = nullptr);

  // The values as they stand in the controls: store and period as their numbers, the correction
  // type as its code, the name as the read-only name field shows it.
  BonusValues values() const;

 protected:
  bool checkValues() override;

 private:
  BonusValues m_opened;
  BonusLookups m_bonusLookups;

  QLineEdit* edtDistrID = nullptr;
  QLineEdit* edtDistrName = nullptr;
  QLineEdit* edtBasicName = nullptr;
  QComboBox* cbxStore = nullptr;
  QComboBox* cbxPeriod = nullptr;
  QDoubleSpinBox* rseBonus = nullptr;
  QComboBox* cbxTypeCB = nullptr;
  QDoubleSpinBox* rseAmountCB = nullptr;
  QDoubleSpinBox* rseBonusOnHand = nullptr;
  QPlainTextEdit* mmRemark = nullptr;
};

// The choice of the distribution's correction: the correction type and its value.
class CorrectionDialog : public EditDialog {
  Q_OBJECT
 public:
  CorrectionDialog(const BonusCorrection& c, Seam& seam, QWidget* parent = nullptr);
  BonusCorrection values() const;

 protected:
  bool checkValues() override;

 private:
  QComboBox* cbxTypeCB = nullptr;
  QDoubleSpinBox* rseAmountCB = nullptr;
};

}  // namespace tvx
