#pragma once
// The distributor dialog: creates or changes a distributor. It edits a copy of the values and
// checks them on Save; the caller writes them after an accepted Save.
#include "ui/EditDialog.h"
#include "data/Seam.h"
#include "participants/ParticipantValues.h"

class QComboBox;
class QLineEdit;

namespace tvx {

class DateEdit;

class DistrDialog : public EditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  DistrDialog(int mode, const QString& caption, const DistrValues& v, const ParticipantLookups& lookups,
                Seam& seam, QWidget* parent = nullptr);

  // The values as they stand in the controls.
  DistrValues values() const;

 protected:
  bool checkValues() override;

 private:
  DistrValues m_opened;  // what the dialog was opened with

  QLineEdit* edtID = nullptr;
  QLineEdit* edtIS = nullptr;
  QLineEdit* edtSponsorName = nullptr;
  QLineEdit* edtName = nullptr;
  DateEdit* rdeBirthday = nullptr;
  QComboBox* cbxSex = nullptr;
  QComboBox* cbxState = nullptr;
  DateEdit* rdeRegDate = nullptr;
  QLineEdit* edtStoreID = nullptr;
  QLineEdit* edtStoreName = nullptr;
  QLineEdit* edtPassportSN = nullptr;
  QLineEdit* edtPassportIssue = nullptr;
  DateEdit* rdePassportDate = nullptr;
  QComboBox* cbxCountry = nullptr;
  QLineEdit* edtPostcode = nullptr;
  QLineEdit* edtProvince = nullptr;
  QLineEdit* edtRegion = nullptr;
  QLineEdit* edtCity = nullptr;
  QLineEdit* edtAddress = nullptr;
  QLineEdit* edtTelephones = nullptr;
  QLineEdit* edtEmails = nullptr;
  QLineEdit* edtRemark = nullptr;
};

}  // namespace tvx
