#pragma once
// The values the store and distributor dialogs edit, and the read-only look-ups they may use
// while open. The dialogs never write; the operations save what they return.
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

#include "ui/NumberLookups.h"
#include "util/Decimal.h"

namespace tvx {

struct StoreValues {
  QString id;               // STORE_ID
  QString name;             // STORE_NAME
  QString storeId;          // power-of-attorney store: CUST_STORE_ID (on insert also CUST_IS)
  QString respId;           // STORE_RESP_ID
  QString respName;         // STORE_RESP_NAME
  QString address, telephones, emails;
  int supplyPc = 1;         // STORE_SUPLLY_PC
  int salePc = 2;           // STORE_SALE_PC
  int typeCp = 0;           // STORE_TYPE_CP, 0..3
  Decimal amountCp;         // STORE_AMOUNT_CP
  int type = 3;             // CUST_TYPE of the store, 1..6
  QDate regDate;            // STORE_REG_DATE
  QString remark;
  bool operator==(const StoreValues&) const = default;
};

struct DistrValues {
  QString id;               // DISTR_ID
  QString sponsorId;        // CUST_IS
  QString name;
  QDate birthday;           // null when empty
  int sex = 1;              // 0 man, 1 woman
  int type = 1000;          // 1000..1003
  QDate regDate;
  QString storeId;          // CUST_STORE_ID
  QString passportSn, passportIssue;
  QDate passportDate;       // null when empty
  QString country = QStringLiteral("Российская Федерация");
  QString postcode, province, region, city, address, telephones, emails, remark;
  bool operator==(const DistrValues&) const = default;
};

// A customer's number and second number (a distributor's sponsor, a store's power of attorney)
// as the renumbering dialog changes them; the name is shown only.
struct CustIdValues {
  QString id;    // CUST_ID
  QString is;    // CUST_IS
  QString name;  // the customer's name
  bool operator==(const CustIdValues&) const = default;
};

// Read-only look-ups a participant dialog needs beyond the numbers (all answer from the database
// through the reading calls).
struct ParticipantLookups : NumberLookups {
  // Price categories (id, name) in id order; the store dialog fills its two lists from them.
  std::function<QVector<QPair<int, QString>>()> priceCategories;
};

}  // namespace tvx
