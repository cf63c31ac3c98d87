#pragma once
// The "Бонусы" page: the current customer with its navigation, the period selector, the
// show-all switch and the bonus list.
#include <QWidget>

#include "app/pages/PageParts.h"

class QLabel;

namespace tvx {

class BonusesPage : public QWidget {
  Q_OBJECT
 public:
  explicit BonusesPage(PageServices& services, QWidget* parent = nullptr);

  NumberEdit* custIdField() const { return customer_.number; }
  QComboBox* periodSelector() const { return bcbxPeriods_; }
  // Says what the list shows: the period of the selector, or a distributor's every period (the
  // selector then has nothing to choose and is disabled).
  QLabel* periodLabel() const { return blblPeriod_; }
  DataGrid* bonusesGrid() const { return bdgeBonuses_; }
  QToolButton* showAllButton() const { return brsbBonusShowAll_; }

  // Puts the show-all switch down (all bonuses of the period) or up (the current customer's)
  // and re-opens the list when the switch changed.
  void setShowAll(bool on);

 private:
  void applyShowAll(bool on);
  // After an import or a distribution: the current period shown, show-all on, the list re-read.
  void afterDistribution();
  void showListedPeriod();

  PageServices& services_;
  CustomerRow customer_;
  QComboBox* bcbxPeriods_ = nullptr;
  QLabel* blblPeriod_ = nullptr;
  QToolButton* brsbBonusShowAll_ = nullptr;
  DataGrid* bdgeBonuses_ = nullptr;
  ListModel* bonuses_ = nullptr;
};

}  // namespace tvx
