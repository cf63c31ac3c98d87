#pragma once
// The store dialog: creates or changes a store. It edits a copy of the values and checks them
// on Save; the caller writes them after an accepted Save. Besides the dialog this header holds
// the date field that the participant dialogs share.
#include <QDialog>
#include <QLineEdit>

#include "participants/ParticipantValues.h"
#include "data/Seam.h"

class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;

namespace tvx {

// A date typed as dd.mm.yyyy (four-digit year) that may also be left empty: an empty field
// reads as a null date. Leaving the field with a text that is not a whole, real date brings
// back the last date it held.
class TDateEdit : public QLineEdit {
 public:
  explicit TDateEdit(QWidget* parent = nullptr);

  // Null when the field is empty; the last date it held while the text is no real date.
  QDate date() const;
  void setDate(const QDate& date);

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QDate m_last;
};

class TEditStoreFRM : public QDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  TEditStoreFRM(int mode, const QString& caption, const StoreValues& v, const ParticipantLookups& lookups,
                Seam& seam, QWidget* parent = nullptr);

  // The values as they stand in the controls.
  StoreValues values() const;

 public slots:
  void save();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QString normalized(const QString& number) const;
  void normalizeField(QLineEdit* field);
  void leaveRespID();
  void leaveStoreID();
  void correctionTypeChosen(int index);
  void refuse(const QString& text, QWidget* focus);
  bool confirmed(const QString& text, QWidget* focus);

  int m_mode;
  QString m_caption;
  StoreValues m_opened;  // what the dialog was opened with
  ParticipantLookups m_lookups;
  Seam& m_seam;
  QString m_openingMessage;  // shown once when the dialog first appears
  bool m_shown = false;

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
  TDateEdit* rdeRegDate = nullptr;
  QPlainTextEdit* mmRemark = nullptr;
  QPushButton* rsbSave = nullptr;
  QPushButton* rsbCancel = nullptr;
};

}  // namespace tvx
