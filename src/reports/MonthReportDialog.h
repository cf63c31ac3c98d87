#pragma once
// The month report window: the period, the folder for the text files, the kind of report, which
// distributors' agreements go into it and its options. On "Сохранить" (or F5) it checks that a
// period and a kind are chosen and hands the values back; the report's launcher asks the questions
// and makes the report, bringing the window back when it could not.
#include "reports/MonthReportValues.h"
#include "ui/EditDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace tvx {

class MonthReportDialog : public EditDialog {
  Q_OBJECT
 public:
  static constexpr int kWidth = 632;
  static constexpr int kHeight = 336;

  // `periods` are (PER_ID, PER_NAME) in code order.
  MonthReportDialog(const MonthReportValues& values, const QVector<QPair<int, QString>>& periods, Seam& seam,
                    QWidget* parent = nullptr);

  // The values as they stand in the controls.
  MonthReportValues values() const;

  QComboBox* periodBox() const { return cbxPeriods; }
  QLineEdit* directoryEdit() const { return edtDirectory; }
  QComboBox* kindBox() const { return cbxReportType; }
  QButtonGroup* selectionGroup() const { return selection_; }
  QCheckBox* mainStoreBox() const { return chbMainStore; }
  QCheckBox* markSentBox() const { return chbMarkSent; }
  QCheckBox* ignoreSessionsBox() const { return chbIgnoreSessions; }
  QCheckBox* currentDateBox() const { return chbCurrentDate; }
  QPushButton* saveButton() const { return rsbSave; }
  QPushButton* cancelButton() const { return rsbCancel; }

 protected:
  bool checkValues() override;
  void showEvent(QShowEvent* event) override;

 private:
  void directoryChanged();

  MonthReportValues opened_;
  QComboBox* cbxPeriods = nullptr;
  QLineEdit* edtDirectory = nullptr;
  QToolButton* btnDirectory = nullptr;
  QComboBox* cbxReportType = nullptr;
  QButtonGroup* selection_ = nullptr;
  QCheckBox* chbMainStore = nullptr;
  QCheckBox* chbMarkSent = nullptr;
  QCheckBox* chbIgnoreSessions = nullptr;
  QCheckBox* chbCurrentDate = nullptr;
};

}  // namespace tvx
