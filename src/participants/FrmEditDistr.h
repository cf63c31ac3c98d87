#pragma once
// The distributor dialog: creates or changes a distributor. It edits a copy of the values and
// checks them on Save; the caller writes them after an accepted Save.
#include <QDialog>

#include "data/Seam.h"
#include "participants/ParticipantValues.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tvx {

class TDateEdit;

class TEditDistrFRM : public QDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  TEditDistrFRM(int mode, const QString& caption, const DistrValues& v, const ParticipantLookups& lookups,
                Seam& seam, QWidget* parent = nullptr);

  // The values as they stand in the controls.
  DistrValues values() const;

 public slots:
  void save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void normalizeField(QLineEdit* field);
  void leaveIS();
  void leaveStoreID();
  void refuse(const QString& text, QWidget* focus);
  bool confirmed(const QString& text, QWidget* focus);

  int m_mode;
  QString m_caption;
  DistrValues m_opened;  // what the dialog was opened with
  ParticipantLookups m_lookups;
  Seam& m_seam;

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
  QPushButton* rsbSave = nullptr;
  QPushButton* rsbCancel = nullptr;
};

}  // namespace tvx
