#pragma once
// The store dialog: creates or changes a store. It edits a copy of the values and checks them
// on Save; the caller writes them after an accepted Save.
#include "ui/EditDialog.h"
#include "participants/ParticipantValues.h"

namespace tvx {

class StoreDialog : public EditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  StoreDialog(int mode, const QString& caption, const StoreValues& v, const ParticipantLookups& lookups,
                Seam& seam, QWidget* parent = nullptr);

  // The values as they stand in the controls.
  StoreValues values() const;

 protected:
  bool checkValues() override;

 private:
  void correctionTypeChosen(int index);

  StoreValues m_opened;  // what the dialog was opened with

  QLineEdit* edtID = nullptr;
  QLineEdit* edtName = nullptr;
  QLineEdit* edtRespID = nullptr;
  QLineEdit* edtRespName = nullptr;
  QLineEdit* edtStoreID = nullptr;
  QLineEdit* edtStoreName = nullptr;
  QLineEdit* edtAddress = nullptr;
  QLineEdit* edtTelephones = nullptr;
  QLineEdit* edtEmails = nullptr;
  QComboBox* cbxSupllyPC = nullptr;
  QComboBox* cbxSalePC = nullptr;
  QComboBox* cbxTypeCP = nullptr;
  QDoubleSpinBox* rseAmountCP = nullptr;
  QComboBox* cbxState = nullptr;
  DateEdit* rdeRegDate = nullptr;
  QPlainTextEdit* mmRemark = nullptr;
};

}  // namespace tvx
