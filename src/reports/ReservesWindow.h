#pragma once
// The stock windows: a store's balance with its conditions (goods, quantities, order, price
// category) above the report window's grid, and the consolidated balance of all stores with the
// price categories of its two prices.
#include <QStringList>

#include "reports/ReportWindow.h"
#include "reports/ReservesReport.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;

namespace tvx {

// A titled group of radio buttons laid out in `columns` columns; the group's id of each button is
// its position. The first is checked unless `checked` says otherwise.
QGroupBox* makeRadioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                          int columns, int checked, QButtonGroup** group);

class ReservesWindow : public ReportWindow {
  Q_OBJECT
 public:
  explicit ReservesWindow(ReservesReport& report, QWidget* parent = nullptr);

  QButtonGroup* conditionGroup() const { return condition_; }
  QButtonGroup* quantityGroup() const { return quantity_; }
  QButtonGroup* sortGroup() const { return sort_; }
  QComboBox* categoryBox() const { return category_; }

 public slots:
  // "Выбрать": the conditions read, the category checked, then the query.
  void choose();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ReservesReport& report_;
  bool opened_ = false;
  QButtonGroup* condition_ = nullptr;
  QButtonGroup* quantity_ = nullptr;
  QButtonGroup* sort_ = nullptr;
  QComboBox* category_ = nullptr;
};

class ConsolidatedReservesWindow : public ReportWindow {
  Q_OBJECT
 public:
  explicit ConsolidatedReservesWindow(ConsolidatedReservesReport& report, QWidget* parent = nullptr);

  QComboBox* supplyCategoryBox() const { return supply_; }
  QComboBox* saleCategoryBox() const { return sale_; }

 private:
  QComboBox* supply_ = nullptr;
  QComboBox* sale_ = nullptr;
};

}  // namespace tvx
