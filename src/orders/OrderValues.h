#pragma once
// The values the order header and order lines dialogs edit, and what they may look up.
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "ui/NumberLookups.h"
#include "util/Decimal.h"

namespace tvx {

struct OrderValues {
  int id = 0;               // ORDER_ID (0 for a new order)
  QString custId;           // ORDER_CUST_ID
  QString senderId;         // ORDER_SENDER_ID
  QDate date;
  int period = 0;           // ORDER_PERIOD
  int pc = 0;               // ORDER_PC
  int typeCp = 0;           // ORDER_TYPE_CP, 0..3
  Decimal amountCp;         // ORDER_AMOUNT_CP (a coefficient for type 1)
  int paydesk = 0;          // ORDER_PAYDESK, 0..2
  int type = 0;             // ORDER_TYPE, 0..4
  QString remark;
  int sessionId = 0;
  bool operator==(const OrderValues&) const = default;
};

// The order dialog's look-ups: the customer number's (normalizeId, idLength, custName,
// custExists) and the lists it chooses from.
struct OrderLookups : NumberLookups {
  std::function<QVector<QPair<QString, QString>>()> stores;       // (STORE_ID, name) in number order
  std::function<QVector<QPair<int, QString>>()> periods;          // (PER_ID, PER_NAME) in code order
  std::function<QVector<QPair<int, QString>>()> priceCategories;  // (PC_ID, PC_NAME) in id order
  Decimal markupRetail = Decimal::fromUnits(10000, 4);           // setting Markup_Retail
};

// One line of an order as the lines dialog edits it.
struct ItemLine {
  int article = 0;
  int qty = 0;
  Decimal score;   // points per unit
  Decimal price;   // unit price before the order's correction
  bool operator==(const ItemLine&) const = default;
};

// One article the lines dialog offers (the goods look-up).
struct GoodChoice {
  int article = 0;
  QString name;
  Decimal score;
  Decimal price;
  std::optional<qint64> fontColor, backgroundColor;  // the series' colours, 0x00BBGGRR
};

struct ItemsContext {
  int orderId = 0;
  QString customerLabel;  // "(number) name"
  QString senderLabel;
  Decimal k = Decimal::fromUnits(100, 2);  // the order's coefficient (at least 1)
  // A supplier delivers every priced article; another store only what it holds.
  bool senderIsSupplier = false;
  QVector<GoodChoice> goods;
  // Quantity of an article the sender has available for this order (0 when it cannot be read).
  std::function<int(int article)> balance;
  // Whether the article is in the goods catalogue at all; asked only for an article outside the
  // look-up. Not set: every article counts as existing.
  std::function<bool(int article)> articleExists;
};

}  // namespace tvx
