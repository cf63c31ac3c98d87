/*
 * Declares the purchases window over a GoodsReport it refers to but does not own, so the report
 * must outlive the window. Each accessor returns one control built in the constructor. choose
 * replaces the base select behind the select button, and showEvent checks the lists once.
 */
#pragma once
// The purchases window: dates, period, goods, session, buyers, supplying store, price category
// and grouping above the report window's grid. It does not select by itself on opening.
#include "reports/GoodsReport.h"
#include "reports/ReportWindow.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace tvx {

class DateEdit;

class GoodsWindow : public ReportWindow {
  Q_OBJECT
 public:
  // Builds the whole panel at once, so every accessor is set when it returns.
  explicit GoodsWindow(GoodsReport& report, QWidget* parent = nullptr);

  DateEdit* firstDateEdit() const { return first_; }
  DateEdit* lastDateEdit() const { return last_; }
  QButtonGroup* periodModeGroup() const { return periodMode_; }
  QComboBox* periodBox() const { return period_; }
  QButtonGroup* conditionGroup() const { return condition_; }
  QCheckBox* sessionCheck() const { return sessionOnly_; }
  QComboBox* sessionBox() const { return session_; }
  QComboBox* buyersBox() const { return buyers_; }
  QCheckBox* storeCheck() const { return storeOnly_; }
  QComboBox* storeBox() const { return store_; }
  QComboBox* categoryBox() const { return category_; }
  QButtonGroup* groupingGroup() const { return grouping_; }

 public slots:
  // Reads the selection, checks the category, then selects and rebuilds the columns.
  void choose();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The report whose fields the controls read from and write to.
  GoodsReport& report_;
  // Set on the first showEvent, so the empty-table check runs once.
  bool opened_ = false;
  DateEdit* first_ = nullptr;
  DateEdit* last_ = nullptr;
  QButtonGroup* periodMode_ = nullptr;
  QComboBox* period_ = nullptr;
  QButtonGroup* condition_ = nullptr;
  QCheckBox* sessionOnly_ = nullptr;
  QComboBox* session_ = nullptr;
  QComboBox* buyers_ = nullptr;
  QCheckBox* storeOnly_ = nullptr;
  QComboBox* store_ = nullptr;
  QComboBox* category_ = nullptr;
  QButtonGroup* grouping_ = nullptr;
};

}  // namespace tvx
