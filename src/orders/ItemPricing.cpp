// src/orders, the orders subsystem: orders and their lines, with their lists, operations
// (Orders), dialogs (OrderDialog, ItemsDialog) and the dialogs seam (OrderDialogs). It includes
// src/data, src/util, src/ui and the public headers of participants and catalogue.
//
// This file: the prices and totals of order lines under the order's coefficient.
#include "orders/ItemPricing.h"

namespace tvx {

namespace {
const Decimal kOne = Decimal::fromInt(1, 0);
}

Decimal effectiveCoefficient(const Decimal& k) { return k < kOne ? kOne : k; }

Decimal correctedPrice(const Decimal& price, const Decimal& k) {
  if (effectiveCoefficient(k) > kOne) return price.mul(k, 0, Rounding::HalfUp).rescaled(2);
  return price;
}

Decimal lineSum(const Decimal& price, const Decimal& k, int qty) {
  return correctedPrice(price, k) * Decimal::fromInt(qty, 0);
}

Decimal scoreSum(const Decimal& score, int qty) { return score * Decimal::fromInt(qty, 0); }

ItemTotals itemTotals(const QVector<ItemLine>& lines, const Decimal& k) {
  ItemTotals t;
  for (const ItemLine& l : lines) {
    t.scores += scoreSum(l.score, l.qty);
    t.sum += lineSum(l.price, k, l.qty);
    ++t.count;
  }
  return t;
}

}  // namespace tvx
