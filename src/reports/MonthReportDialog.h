#pragma once
// The month report window: the period, the folder for the text files, the kind of report, which
// distributors' agreements go into it and its options. On "Сохранить" (or F5) it checks that a
// period and a kind are chosen, then runs the report's questions and the report with the window
// open; it closes once the report is made, and stays as it was when it was not.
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
  // What "Сохранить" runs after its checks; without it the values are simply accepted.
  void setRun(MonthReportRun run) { run_ = std::move(run); }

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

 private:
  void directoryChanged();

  MonthReportValues opened_;
  MonthReportRun run_;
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
