#pragma once
// The values the finance movement dialog edits, and what it may look up while open.
#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

#include "ui/NumberLookups.h"
#include "util/Decimal.h"

namespace tvx {

// Currency of new money documents.
inline constexpr int kDefaultCurrency = 643;

struct FinValues {
  int id = 0;          // FIN_ID (0 for a new record)
  QString storeId;     // FIN_STORE_ID, the paying store
  QString granteeId;   // FIN_GRANTEE_ID
  QDate date;
  int period = 0;      // FIN_PERIOD
  int type = 0;        // FIN_TYPE: 0 paid, 1 withheld
  int currency = kDefaultCurrency;
  Decimal sum;         // FIN_SUM, two decimals
  int paydesk = 0;     // FIN_PAYDESK, 0..2
  QString remark;
  bool operator==(const FinValues&) const = default;
};

// The finance dialog's look-ups: the store number's (normalizeId, idLength, custName,
// storeExists) and the lists it chooses from.
struct FinLookups : NumberLookups {
  std::function<QVector<QPair<QString, QString>>()> stores;  // (STORE_ID, name) in number order
  std::function<QVector<QPair<int, QString>>()> periods;     // (PER_ID, PER_NAME) in code order
  std::function<QVector<QPair<int, QString>>()> currencies;  // (CUR_ID, CUR_NAME) in id order
};

// What a reconciliation window opens with.
struct ReviseInputs {
  bool allStores = false;  // every store of a type against the grantee
  QString storeId, storeName;  // the one store (not with allStores)
  QString granteeId;
  int period = 0;
  int currency = kDefaultCurrency;
  int pc = 0;  // price category of the stock value (with allStores): the grantee's sale category
  bool operator==(const ReviseInputs&) const = default;
};

}  // namespace tvx
