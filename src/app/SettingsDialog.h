#pragma once
// The additional-settings dialog: the office's own store and the shared settings kept in the
// database. It edits a copy of the values; the caller writes them after an accepted Save.
#include <QDialog>

#include "data/Seam.h"

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tvx {

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // mode 0: first run, mode 1: change from the menu. `v` holds what to show in both modes
  // (for the first run the caller passes the defaults).
  SettingsDialog(int mode, const DbSettingsValues& v, const SettingsLookups& lookups, Seam& seam,
                   QWidget* parent = nullptr);

  // The values as they stand in the controls; decimals with 4 decimal places.
  DbSettingsValues values() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void save();

 private:
  void normalizeNumber();
  void refuse(const QString& text, QWidget* focus);

  int m_mode;
  SettingsLookups m_lookups;
  Seam& m_seam;

  QLineEdit* edtID = nullptr;
  QLineEdit* edtName = nullptr;
  QDoubleSpinBox* jseMarkupSale = nullptr;
  QDoubleSpinBox* jseMarkupRetail = nullptr;
  QDoubleSpinBox* jseMarkupRegion = nullptr;
  QDoubleSpinBox* jseDeductInterest = nullptr;
  QSpinBox* jseIDLength = nullptr;
  QLineEdit* edtIDLeadChar = nullptr;
  QPushButton* jsbSave = nullptr;
  QPushButton* jsbCancel = nullptr;
};

}  // namespace tvx
