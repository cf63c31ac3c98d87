#pragma once
// The renumbering dialog: changes a customer's number and its second number (a distributor's
// sponsor, a store's power of attorney). Both changes are final, so each is confirmed on Save;
// the caller writes them after an accepted Save.
#include "participants/ParticipantValues.h"
#include "ui/EditDialog.h"

class QLineEdit;

namespace tvx {

class CustIdDialog : public EditDialog {
  Q_OBJECT
 public:
  // `caption` is the window title and the caption of every message.
  CustIdDialog(const QString& caption, const CustIdValues& v, const NumberLookups& lookups, Seam& seam,
               QWidget* parent = nullptr);

  // The values as they stand in the controls.
  CustIdValues values() const;

 protected:
  bool checkValues() override;

 private:
  // The second number the dialog gives back.
  QString secondNumber() const;

  CustIdValues m_opened;  // what the dialog was opened with

  QLineEdit* edtID = nullptr;
  QLineEdit* edtIS = nullptr;
  QLineEdit* edtSponsorName = nullptr;
  QLineEdit* edtName = nullptr;
};

}  // namespace tvx
