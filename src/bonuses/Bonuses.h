#pragma once
// Bonuses: the bonus list of the current period, either all of it or the current customer's.
#include <QObject>

#include "data/Core.h"
#include "participants/Participants.h"

namespace tvx {

class Bonuses : public QObject, public ListOwner {
  Q_OBJECT
 public:
  Bonuses(Core& core, Participants& participants, QObject* parent = nullptr);
  ~Bonuses() override;

  void bonusRefresh();
  ListDataSet& bonusList() { return bonuses_; }

  bool bonusShowAll = true;  // all bonuses of the period (true) or the current customer's
  bool bonusFilter = false;

  // ListOwner
  void openLists() override;
  void closeLists() override;

 private:
  void openBonuses(int mode, int period, const QString& id);

  Core& core_;
  Participants& participants_;
  ListDataSet bonuses_;
};

}  // namespace tvx
