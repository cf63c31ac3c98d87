#pragma once
// The dialogs the orders' operations ask for. The program opens the real dialogs (OrderDialog,
// ItemsDialog); tests answer from a script. Each returns true when the user saved and then
// leaves the edited values in `values` (the lines in `lines`).
#include <QString>
#include <QVector>

#include "orders/OrderValues.h"

namespace tvx {

class OrderDialogs {
 public:
  virtual ~OrderDialogs() = default;
  // mode 0 new, 1 edit; `caption` is the window title.
  virtual bool editOrder(int mode, const QString& caption, OrderValues& values, const OrderLookups& lookups) = 0;
  virtual bool editItems(const QString& caption, const ItemsContext& context, QVector<ItemLine>& lines) = 0;
};

}  // namespace tvx
