#pragma once
// Prices and totals of order lines, in exact decimals.
//
// A coefficient k above 1 turns a unit price into k × price rounded half up to whole currency
// units (50.00 × 1.15 = 57.50 gives 58); a coefficient of 1 or below leaves the price as it is.
// The line sum is the quantity times that unit price, so the lines dialog, the lines list of
// the main window and the printed documents all arrive at the same figures.
#include <QVector>

#include "orders/OrderValues.h"
#include "util/Decimal.h"

namespace tvx {

// The coefficient the lines use: anything below 1 counts as 1.
Decimal effectiveCoefficient(const Decimal& k);

// The unit price after the coefficient: for k > 1 the whole number nearest to price × k (exact
// halves up), kept at two decimals; otherwise the price unchanged.
Decimal correctedPrice(const Decimal& price, const Decimal& k);

// Quantity times the corrected unit price.
Decimal lineSum(const Decimal& price, const Decimal& k, int qty);

// Quantity times the score of one unit.
Decimal scoreSum(const Decimal& score, int qty);

struct ItemTotals {
  Decimal scores;  // sum of the lines' score sums
  Decimal sum;     // sum of the lines' corrected sums
  int count = 0;   // number of lines
  bool operator==(const ItemTotals&) const = default;
};

ItemTotals itemTotals(const QVector<ItemLine>& lines, const Decimal& k);

}  // namespace tvx
