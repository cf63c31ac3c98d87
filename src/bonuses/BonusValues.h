#pragma once
// The values the bonus dialogs edit: one bonus, and the correction the distribution applies, with
// what the bonus dialog may look up while open.
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

#include "ui/NumberLookups.h"
#include "util/Decimal.h"

namespace tvx {

// Correction types of a bonus, as the code table lists them.
namespace bonus {
constexpr int kMultiplier = 0;  // the bonus times the value, rounded to a whole number (half to even)
constexpr int kWithhold = 1;    // the bonus less the value
constexpr int kAdd = 2;         // the bonus plus the value
}  // namespace bonus

struct BonusValues {
  int period = 0;            // BNS_PERIOD_ID
  QString distrId;           // BNS_DISTR_ID
  QString distrName;         // BNS_DISTR_NAME: the name in this database
  QString basicName;         // BNS_BASIC_NAME: the name as imported
  QString storeId;           // BNS_STORE_ID, the paying store
  Decimal bonus;             // BNS_BONUS
  int typeCb = bonus::kMultiplier;  // BNS_TYPE_CB
  Decimal amountCb;          // BNS_AMOUNT_CB
  Decimal onHand;            // BNS_BONUS_ON_HAND
  QString remark;            // BNS_REMARK
  bool operator==(const BonusValues&) const = default;
};

// The bonus dialog's look-ups: the distributor number's (normalizeId, idLength, custName,
// distrExists), the lists it chooses from and whether a distributor has a bonus in a period.
struct BonusLookups : NumberLookups {
  std::function<QVector<QPair<QString, QString>>()> stores;  // (STORE_ID, STORE_NAME) in number order
  std::function<QVector<QPair<int, QString>>()> periods;     // (PER_ID, PER_NAME) in code order
  std::function<bool(int period, const QString& distrId)> bonusExists;
};

// What the distribution does to every bonus of a period: the correction type and its value (a
// multiplier such as an exchange rate, or a sum withheld or added), two decimals, never below 0.
struct BonusCorrection {
  int type = bonus::kMultiplier;
  Decimal value = Decimal::fromInt(1, 2);
  bool operator==(const BonusCorrection&) const = default;
};

}  // namespace tvx
