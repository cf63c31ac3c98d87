#pragma once
// The main-settings dialog: the database connection and operator of this workstation.
// It edits a copy of the values; Save checks them, then hands them to the save hook
// (which writes Settings.ini) and closes only when that succeeded.
#include <QDialog>

#include "data/Seam.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tvx {

class MainSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // mode 0: first run (the defaults are shown, `v` is not used); mode 1: change of `v`.
  MainSettingsDialog(int mode, const MainSettingsValues& v, const MainSettingsHooks& hooks, Seam& seam,
                       QWidget* parent = nullptr);

  // The values as they stand in the controls; after an accepted Save, the values saved.
  MainSettingsValues values() const;

 private slots:
  void createDatabaseName();
  void save();

 private:
  void showValues(const MainSettingsValues& v);
  QString databaseName() const;
  void refuse(const QString& text, QWidget* focus);

  int m_mode;
  MainSettingsHooks m_hooks;
  Seam& m_seam;

  QButtonGroup* m_kind = nullptr;
  QRadioButton* rdbnPortable = nullptr;
  QRadioButton* rdbnLocalDatabase = nullptr;
  QLineEdit* edtLocalDatabase = nullptr;
  QToolButton* jsbCreateDatabaseName = nullptr;
  QRadioButton* rdbnRemoteDatabase = nullptr;
  QLineEdit* edtRemoteIP = nullptr;
  QLineEdit* edtRemoteDatabase = nullptr;
  QLineEdit* edtDBLogin = nullptr;
  QLineEdit* edtDBPassword = nullptr;
  QLineEdit* edtOC = nullptr;
  QPushButton* jsbSave = nullptr;
  QPushButton* jsbCancel = nullptr;
};

}  // namespace tvx
