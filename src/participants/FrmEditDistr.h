#pragma once
// The distributor dialog: creates or changes a distributor. It edits a copy of the values and
// checks them on Save; the caller writes them after an accepted Save.
#include "app/EditDialog.h"
#include "data/Seam.h"
#include "participants/ParticipantValues.h"

class QComboBox;
class QLineEdit;

namespace tvx {

class TDateEdit;

class TEditDistrFRM : public TEditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  TEditDistrFRM(int mode, const QString& caption, const DistrValues& v, const ParticipantLookups& lookups,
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
  TDateEdit* rdeBirthday = nullptr;
  QComboBox* cbxSex = nullptr;
  QComboBox* cbxState = nullptr;
  TDateEdit* rdeRegDate = nullptr;
  QLineEdit* edtStoreID = nullptr;
  QLineEdit* edtStoreName = nullptr;
  QLineEdit* edtPassportSN = nullptr;
  QLineEdit* edtPassportIssue = nullptr;
  TDateEdit* rdePassportDate = nullptr;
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
