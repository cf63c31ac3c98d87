#pragma once
// Orders and their lines: the orders of the current customer and period, the lines of the
// current order, and the operations on both (the lines edited against the sender's stock). The
// dialogs are asked for through OrderDialogs.
#include <QObject>

#include "catalogue/Catalogue.h"
#include "data/Core.h"
#include "orders/OrderDialogs.h"
#include "participants/Participants.h"

namespace tvx {

class Orders : public QObject, public ListOwner {
  Q_OBJECT
 public:
  Orders(Core& core, Participants& participants, Catalogue& catalogue, OrderDialogs& dialogs, QObject* parent = nullptr);
  ~Orders() override;

  // ---- look-ups
  bool orderGetCustSenderPeriod(int order, QString& cust, QString& sender, int& period);
  Decimal orderCalcSumCP(int order);
  int getNewSessionID();  // -1 on failure
  int getCurBalance(const QString& store, int period, int order, int article);  // 0 on failure
  OrderLookups orderLookups();

  // ---- operations
  bool markOrdersSent(int period);
  bool orderSelected(int order = 0);
  int orderNew();  // the new order's number, 0 when none
  bool orderEdit(int order = 0);
  bool orderDelete(int order = 0);
  bool orderEditSession(int order = 0);
  // The lines dialog holds no transaction: the order and the goods are read before it opens,
  // and Save writes in a fresh transaction that first checks the order was not changed, sent or
  // deleted meanwhile. A save that meets another workstation's lock, or an order changed
  // meanwhile, shows the dialog again with the lines as typed.
  bool itemsEdit(int order = 0);

  // ---- lists
  int currentOrderId() const;
  void ordersRefresh(int orderId = 0);
  void itemsRefresh();
  ListDataSet& orderList() { return orders_; }
  ListDataSet& itemList() { return items_; }

  // ListOwner
  void openLists() override;
  void closeLists() override;

 private:
  // How a lines dialog ended: lines saved; closed without a save attempt; or no lines saved after
  // something went wrong (a refused save, an order sent or deleted meanwhile).
  enum class LinesOutcome { Saved, Cancelled, Failed };
  LinesOutcome editLines(int order);
  // Removes a new order whose first lines could not be saved, when it still has no lines; true
  // when the order no longer exists.
  bool removeOrderWithoutLines(int order);
  fb::ProcedureCaller& proc();

  Core& core_;
  Participants& participants_;
  Catalogue& catalogue_;
  OrderDialogs& dialogs_;
  ListDataSet orders_;
  ListDataSet items_;
};

}  // namespace tvx
