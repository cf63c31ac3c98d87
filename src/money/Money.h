#pragma once
// Money between stores: the finance movements of the current store and the payups of the current
// customer, with their lists.
#include <QObject>

#include "data/Core.h"
#include "participants/Participants.h"

namespace tvx {

class Money : public QObject, public ListOwner {
  Q_OBJECT
 public:
  Money(Core& core, Participants& participants, QObject* parent = nullptr);
  ~Money() override;

  // Re-read the lists, keeping (or moving to) the given row; the last row when it is not there.
  void finRefresh(int finId = 0);
  void payupRefresh(int puId = 0);
  ListDataSet& financeList() { return finances_; }
  ListDataSet& payupList() { return payups_; }

  // ListOwner
  void openLists() override;
  void closeLists() override;

 private:
  Core& core_;
  Participants& participants_;
  ListDataSet finances_;
  ListDataSet payups_;
};

}  // namespace tvx
