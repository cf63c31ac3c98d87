// The data module's lists: their statements, the columns computed on the server in the same
// statement, and how they follow each other's current rows.
#include "data/DataDM.h"

namespace tvx {

namespace {

// A customer's name, as the look-up gives it: "Данные отсутствуют" when there is none.
QString nameOf(const char* column) {
  // The column name is pasted into the SQL text, so the result works only inside a statement that
  // has that column. The nullif makes an empty name count as missing, just like a null one. For
  // example, nameOf("FIN_STORE_ID") gives FN_CUST_NAME(FIN_STORE_ID), or the placeholder when that
  // is null or empty.
  return QStringLiteral("coalesce(nullif(FN_CUST_NAME(%1), ''), 'Данные отсутствуют')").arg(QLatin1String(column));
}

// A scalar sub-select on PERIODS by id. Unlike nameOf it has no placeholder, so a period id with
// no PERIODS row shows as null.
QString periodNameOf(const char* column) {
  return QStringLiteral("(select P.PER_NAME from PERIODS P where P.PER_ID = %1)").arg(QLatin1String(column));
}

// The shared column list of the stores grid. Customer columns are renamed with the STORE_ prefix
// so that both variants below expose the same field names. The text ends in a space so that a
// where clause can follow directly.
const QString kStoresSelect = QStringLiteral(
    "select STORE_ID, CUST_IS as STORE_IS, STORE_NAME, STORE_RESP_ID, STORE_RESP_NAME, STORE_ADDRESS, "
    "STORE_TELEPHONES, STORE_EMAILS, STORE_SUPLLY_PC, STORE_SALE_PC, STORE_TYPE_CP, STORE_AMOUNT_CP, STORE_REG_DATE, "
    "STORE_REMARK, CUST_STORE_ID as STORE_STORE_ID, CUST_TYPE as STORE_TYPE, STORE_OC from STORES S, CUSTOMERS C ");
// Every store joined to its customer row, used whenever one-store mode is off.
const QString kStoresAll = kStoresSelect + QStringLiteral("where (S.STORE_ID = C.CUST_ID) order by STORE_ID");
// The same columns, restricted to the single store bound to :StoreID.
const QString kStoresOne =
    kStoresSelect + QStringLiteral("where ((S.STORE_ID = C.CUST_ID) and (STORE_ID = :StoreID)) order by STORE_ID");

// Has no where clause: %1 and %2 take the period and store name expressions, and openBonuses
// appends the filter and order for its mode.
const QString kBonusSelect = QStringLiteral(
    "select BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, BNS_TYPE_CB, BNS_AMOUNT_CB, "
    "BNS_BONUS_ON_HAND, BNS_STORE_ID, BNS_REMARK, BNS_CR_DATE, BNS_CR_TIME, BNS_LE_DATE, BNS_LE_TIME, BNS_CR_OC, "
    "BNS_OC, %1 as BNS_PERIOD_NAME, %2 as BNS_STORE_NAME from BONUSES");

// Packs the article into the high 32 bits and the category into the low 32, and the mask keeps a
// category from spilling into the article bits. For example, article 5 and category 3 give 5 << 32
// | 3 = 21474836483.
qint64 priceKey(qint64 article, qint64 category) { return (article << 32) | (category & 0xFFFFFFFF); }

}  // namespace

// Only exceptions derived from std::exception are dropped. The refresh and follow methods wrap
// their queries in this, so a failed query ends that step quietly and the caller goes on.
template <class F>
void TDataDM::swallow(F&& f) noexcept {
  try {
    f();
  } catch (const std::exception&) {
  }
}

// Must run before any list is opened: it gives every list its statement and key fields, then wires
// the current-row signals that make the dependent lists follow.
void TDataDM::setUpLists() {
  ibqrPeriods.setSql(QStringLiteral(
      "select PER_ID, PER_SHOT_NAME, PER_NAME, PER_FIRST_DATE, PER_LAST_DATE from PERIODS order by PER_ID"));
  ibqrPeriods.setKeyFields({QStringLiteral("PER_ID")});
  ibqrCurrencies.setSql(QStringLiteral("select CUR_ID, CUR_NAME from CURRENCIES order by CUR_ID"));
  ibqrCurrencies.setKeyFields({QStringLiteral("CUR_ID")});
  ibqrStoresID.setSql(QStringLiteral("select STORE_ID from STORES order by STORE_ID"));
  ibqrStoresID.setKeyFields({QStringLiteral("STORE_ID")});
  ibqrDistrsID.setSql(QStringLiteral("select DISTR_ID from DISTRIBUTORS order by DISTR_ID"));
  ibqrDistrsID.setKeyFields({QStringLiteral("DISTR_ID")});
  // the name as the look-up gives it, joined in one pass over the customers
  ibqrCustsID.setSql(QStringLiteral(
      "select C.CUST_ID, C.CUST_IS, coalesce(nullif(case when S.STORE_ID is not null then S.STORE_NAME "
      "else D.DISTR_NAME end, ''), 'Данные отсутствуют') as CUST_NAME from CUSTOMERS C "
      "left join STORES S on S.STORE_ID = C.CUST_ID left join DISTRIBUTORS D on D.DISTR_ID = C.CUST_ID "
      "order by C.CUST_ID"));
  ibqrCustsID.setKeyFields({QStringLiteral("CUST_ID")});

  // Starts with the one-store statement; StoreRefresh swaps in kStoresAll when one-store mode is
  // off, and SetOneStoreMode swaps between the two.
  ibqrStores.setSql(kStoresOne);
  ibqrStores.setKeyFields({QStringLiteral("STORE_ID")});
  ibqrDistrs.setSql(QStringLiteral(
      "select DISTR_ID, CUST_IS as DISTR_IS, DISTR_NAME, DISTR_BIRTHDAY, DISTR_SEX, DISTR_PASSPORT_SN, "
      "DISTR_PASSPORT_ISSUE, DISTR_PASSPORT_DATE, DISTR_COUNTRY, DISTR_POSTCODE, DISTR_PROVINCE, DISTR_REGION, "
      "DISTR_CITY, DISTR_ADDRESS, DISTR_TELEPHONES, DISTR_EMAILS, DISTR_REMARK, DISTR_REG_DATE, "
      "CUST_STORE_ID as DISTR_STORE_ID, CUST_TYPE as DISTR_TYPE from DISTRIBUTORS D, CUSTOMERS C "
      "where ((D.DISTR_ID = C.CUST_ID) and (D.DISTR_ID = :DistrID)) order by DISTR_ID"));
  ibqrDistrs.setKeyFields({QStringLiteral("DISTR_ID")});

  // :CustID and :Period come from OrdersRefresh. For price types 0 to 3, ORDER_CALC_PRICES is
  // recomputed by FN_CALC_ORDER_SUM_CP, giving 0 when that yields null; other types fall back to
  // the stored ORDER_SUM_PRICES.
  ibqrOrders.setSql(QStringLiteral(
      "select ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE_CP, "
      "ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, ORDER_REMARK, "
      "ORDER_SESSION_ID, ORDER_CR_DATE, ORDER_CR_TIME, ORDER_ED_DATE, ORDER_ED_TIME, ORDER_CR_OC, ORDER_OC, "
      "%1 as ORDER_CUST_NAME, %2 as ORDER_SENDER_NAME, %3 as ORDER_PERIOD_NAME, "
      "case when ORDER_TYPE_CP between 0 and 3 then coalesce(FN_CALC_ORDER_SUM_CP(ORDER_ID), 0) "
      "else ORDER_SUM_PRICES end as ORDER_CALC_PRICES "
      "from ORDERS where ((ORDER_CUST_ID = :CustID) and (ORDER_PERIOD = :Period)) order by ORDER_DATE, ORDER_ID")
                        .arg(nameOf("ORDER_CUST_ID"), nameOf("ORDER_SENDER_ID"), periodNameOf("ORDER_PERIOD")));
  ibqrOrders.setKeyFields({QStringLiteral("ORDER_ID")});

  // Each unit price is multiplied by the order's coefficient k and rounded half up to whole
  // units (k > 1) or kopecks; k goes as an exact decimal so that halves stay halves.
  ibqrItems.setSql(QStringLiteral(
      "select I.ITEM_ORDER_ID, I.ITEM_ARTICLE, G.GOOD_NAME, I.ITEM_QTY, UDF_FLOOR(1) * I.ITEM_SCORE as ITEM_SCORE, "
      "UDF_FLOOR(1) * I.ITEM_SCORE * I.ITEM_QTY as ITEM_SCORE_SUM, "
      "UDF_FLOOR(cast(:N as integer) * I.ITEM_PRICE * cast(:K as numeric(18,4)) + 0.5) / cast(:N as integer) "
      "as ITEM_PRICE, "
      "I.ITEM_QTY * UDF_FLOOR(cast(:N as integer) * I.ITEM_PRICE * cast(:K as numeric(18,4)) + 0.5) / "
      "cast(:N as integer) as ITEM_PRICE_SUM "
      "from ITEMS I, GOODS G where ((I.ITEM_ORDER_ID = :OrderID) and (I.ITEM_ARTICLE = G.GOOD_ARTICLE)) "
      "order by I.ITEM_ORDER_ID, I.ITEM_ARTICLE"));
  // All rows share one order, so the article alone identifies an item. With N and K from
  // ItemsRefresh: K 1.00, N 100 and price 12.345 give floor(1234.5 + 0.5) / 100 = 12.35, while K
  // 1.5, N 1 and price 10.30 give floor(15.45 + 0.5) = 15.
  ibqrItems.setKeyFields({QStringLiteral("ITEM_ARTICLE")});

  // Holds the finances of one store only; :StoreID is bound by FinRefresh from the current store
  // number.
  ibqrFinances.setSql(QStringLiteral(
      "select FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, FIN_SUM, "
      "FIN_PAYDESK, FIN_REMARK, FIN_CR_DATE, FIN_CR_TIME, FIN_ED_DATE, FIN_ED_TIME, FIN_CR_OC, FIN_OC, "
      "%1 as FIN_STORE_NAME, %2 as FIN_GRANTEE_NAME, %3 as FIN_PERIOD_NAME "
      "from FINANCES where (FIN_STORE_ID = :StoreID) order by FIN_ID")
                          .arg(nameOf("FIN_STORE_ID"), nameOf("FIN_GRANTEE_ID"), periodNameOf("FIN_PERIOD")));
  ibqrFinances.setKeyFields({QStringLiteral("FIN_ID")});

  // :PayupCustID is bound by PayupRefresh. Rows come oldest first, so last() is the newest pay-up.
  ibqrPayups.setSql(QStringLiteral(
      "select PU_ID, PU_CUST_ID, PU_SUM, PU_SUM_ON_HAND, PU_DATE, PU_TIME, PU_INITIAL_DATE, PU_FINAL_DATE, "
      "PU_PAYDESK, PU_TYPE, PU_CR_DATE, PU_CR_TIME, PU_LE_DATE, PU_LE_TIME, PU_CR_OC, PU_OC from PAYUPS "
      "where (PU_CUST_ID = :PayupCustID) order by PU_DATE, PU_TIME, PU_ID"));
  ibqrPayups.setKeyFields({QStringLiteral("PU_ID")});

  // No statement is set here because openBonuses builds one per mode; only the composite key of
  // period and distributor is fixed now.
  ibqrBonuses.setKeyFields({QStringLiteral("BNS_PERIOD_ID"), QStringLiteral("BNS_DISTR_ID")});

  ibqrPC.setSql(QStringLiteral("select PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE from PRICES_CATEGORIES order by PC_ID"));
  ibqrPC.setKeyFields({QStringLiteral("PC_ID")});
  // Has no key fields, since PricesRefresh reads it by row index into the price cache rather than
  // locating in it.
  ibqrPrices.setSql(QStringLiteral("select PR_ARTICLE, PR_CATEGORY, PR_PRICE from PRICES order by PR_ARTICLE, PR_CATEGORY"));
  ibqrSeries.setSql(QStringLiteral(
      "select SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE, SERIE_FONT_COLOR, SERIE_BACKGROUND_COLOR, "
      "SERIE_REMARK from SERIES order by SERIE_ID"));
  ibqrSeries.setKeyFields({QStringLiteral("SERIE_ID")});
  // The inner join to SERIES leaves out goods whose series id has no SERIES row. GOOD_ARTICLE must
  // stay the first column, because the PC computed columns read the article from column 0.
  ibqrGoods.setSql(QStringLiteral(
      "select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_PRICE, G.GOOD_SCORE, G.GOOD_SERIE_ID, S.SERIE_NAME as GOOD_SERIE_NAME, "
      "G.GOOD_SUPLLY_PRICE, G.GOOD_TYPE, S.SERIE_FONT_COLOR, S.SERIE_BACKGROUND_COLOR, S.SERIE_REPORT_TYPE "
      "from GOODS G, SERIES S where (G.GOOD_SERIE_ID = S.SERIE_ID) order by G.GOOD_ARTICLE"));
  ibqrGoods.setKeyFields({QStringLiteral("GOOD_ARTICLE")});

  // Following: a new current store, distributor, customer or order re-opens what depends on it.
  connect(&ibqrStoresID, &ListDataSet::currentChanged, this, [this] { followStore(); });
  // Together with the number-list connection above, this forms a loop between the number list and
  // the grid; suppressStoreFollow_ and the equality check in followStoreDetails stop it after one
  // step.
  connect(&ibqrStores, &ListDataSet::currentChanged, this, [this] { followStoreDetails(); });
  // Re-opens the distributor details for the new current number, and a failed open is swallowed.
  connect(&ibqrDistrsID, &ListDataSet::currentChanged, this, [this] {
    swallow([&] {
      ibqrDistrs.setParam(QStringLiteral("DistrID"), CurrentDistrId());
      ibqrDistrs.open();
    });
  });
  connect(&ibqrCustsID, &ListDataSet::currentChanged, this, [this] { followCustomer(); });
  // A new current order re-opens its lines with that order's coefficient.
  connect(&ibqrOrders, &ListDataSet::currentChanged, this, [this] { ItemsRefresh(); });
}

// ------------------------------------------------------------------ display look-ups

QString TDataDM::PriceCategoryName(const fb::Value& pcId) const {
  // A null id gives an empty string, while a value that cannot be read as an integer, or an id
  // missing from pcNames_, gives kNoData. pcNames_ is filled only by PriceCategoryRefresh, so
  // before that runs every id maps to kNoData.
  if (pcId.isNull()) return QString();
  qint64 id = 0;
  try {
    id = pcId.toInt();
  } catch (const std::exception&) {
    return kNoData;
  }
  auto it = pcNames_.find(id);
  return it == pcNames_.end() ? kNoData : *it;
}

// The lambdas capture this and ctx.codes points at a member, so a context must not be used after
// the data module is destroyed.
DisplayContext TDataDM::displayContext() {
  DisplayContext ctx;
  ctx.codes = &Codes;
  ctx.priceCategoryName = [this](const fb::Value& v) { return PriceCategoryName(v); };
  ctx.currencyName = [this](const fb::Value& v) { return CurrencyName(v); };
  return ctx;
}

// Returns -1 when there is no work procedure, when reading falls back to its -1 default, or when
// the output is null, not an integer or negative. Otherwise it returns the type the stored
// procedure reports.
int TDataDM::CustGetType(const QString& id) {
  if (!ibspWork) return -1;
  return reading<int>(-1, [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_CUST_TYPE"));
    ibspWork->set(QStringLiteral("IP_CUST_ID"), id);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_CUST_TYPE"));
    ibspWork->close();
    // The holds_alternative check runs before toInt, so a non-integer output is rejected rather
    // than converted.
    if (v.isNull() || !std::holds_alternative<qint64>(v.data()) || v.toInt() < 0) return -1;
    return int(v.toInt());
  });
}

// Each pair is a store id and its display name from FN_CUST_NAME. If the query fails midway, the
// pairs read so far are still returned.
QVector<QPair<QString, QString>> TDataDM::StoresWithNames() {
  QVector<QPair<QString, QString>> out;
  swallow([&] {
    fb::Statement q(ibtrForView, QStringLiteral("select STORE_ID, %1 from STORES order by STORE_ID").arg(nameOf("STORE_ID")));
    q.open();
    while (q.next()) out.append({q.field(0).toString(), q.field(1).toString()});
    q.close();
  });
  return out;
}

// ------------------------------------------------------------------ navigation on the number lists

namespace {

// Re-opens a list without announcing every intermediate row, positions it, then announces once.
template <class Position>
void reopenAt(ListDataSet& ds, Position&& position) {
  // Notifications are switched off for the open and the positioning, and are switched back on even
  // when either step throws, before the exception is passed on.
  ds.setNotify(false);
  try {
    ds.open();
    position();
  } catch (...) {
    ds.setNotify(true);
    throw;
  }
  ds.setNotify(true);
}

QString currentKey(const ListDataSet& ds, const char* field) {
  return ds.field(QLatin1String(field)).toString();
}

// Applies first, prior, next or last through a member pointer and returns the new current key. It
// returns an empty string when the list is closed, when the step reports false (for example, next
// on the last row) or when anything throws, so callers cannot tell these cases apart.
QString move(ListDataSet& ds, const char* field, bool (ListDataSet::*step)()) {
  try {
    if (!ds.isOpen() || !(ds.*step)()) return QString();
    return currentKey(ds, field);
  } catch (const std::exception&) {
    return QString();
  }
}

}  // namespace

QString TDataDM::CurrentStoreId() const { return currentKey(ibqrStoresID, "STORE_ID"); }
QString TDataDM::CurrentDistrId() const { return currentKey(ibqrDistrsID, "DISTR_ID"); }
QString TDataDM::CurrentCustId() const { return currentKey(ibqrCustsID, "CUST_ID"); }

// In one-store mode the grid is re-queried for just this store. Otherwise the full grid is
// positioned on it, with suppressStoreFollow_ set so that the grid's own row change does not move
// the number list back.
void TDataDM::followStore() {
  swallow([&] {
    const QString id = CurrentStoreId();
    if (OneStoreMode) {
      ibqrStores.setParam(QStringLiteral("StoreID"), id);
      ibqrStores.open();
    } else {
      if (!ibqrStores.isOpen()) ibqrStores.open();
      suppressStoreFollow_ = true;
      ibqrStores.locate(QStringLiteral("STORE_ID"), id);
      suppressStoreFollow_ = false;
    }
  });
  // Cleared again outside swallow, because a throwing locate skips the reset inside it.
  suppressStoreFollow_ = false;
  // Finances are re-read only while page 30 is shown.
  if (CurPage == 30) swallow([&] { FinRefresh(); });
}

void TDataDM::followStoreDetails() {
  // the user moved in the stores grid: the number list follows, without moving the grid back
  if (OneStoreMode || suppressStoreFollow_) return;
  const QString id = ibqrStores.field(QStringLiteral("STORE_ID")).toString();
  // An empty id, or one that is already current, ends the exchange, which keeps the two lists from
  // moving each other endlessly.
  if (id.isEmpty() || id == CurrentStoreId()) return;
  suppressStoreFollow_ = true;
  swallow([&] { ibqrStoresID.locate(QStringLiteral("STORE_ID"), id); });
  suppressStoreFollow_ = false;
}

// Only the list of the page on view follows the customer: page 20 shows orders, 40 pay-ups, and 50
// bonuses unless all bonuses are shown.
void TDataDM::followCustomer() {
  swallow([&] {
    if (CurPage == 20) OrdersRefresh();
    else if (CurPage == 40) PayupRefresh();
    else if (CurPage == 50 && !BonusShowAll) BonusRefresh();
  });
}

// An empty id means keep the current store. Outside one-store mode the grid is first reloaded in
// full; then the number list re-opens on the key or its first row, and its single announcement
// moves the details and finances.
void TDataDM::StoreRefresh(const QString& id) {
  const QString key = id.isEmpty() ? CurrentStoreId() : id;
  swallow([&] {
    if (!OneStoreMode) {
      suppressStoreFollow_ = true;
      ibqrStores.setSql(kStoresAll);
      ibqrStores.open();
      suppressStoreFollow_ = false;
    }
    // the details and the finances follow when the list announces its row
    reopenAt(ibqrStoresID, [&] {
      if (key.isEmpty() || !ibqrStoresID.locate(QStringLiteral("STORE_ID"), key)) ibqrStoresID.first();
    });
  });
  // Reset outside swallow too, since an exception while opening the grid skips the reset inside
  // it.
  suppressStoreFollow_ = false;
}

bool TDataDM::StoreLocate(const QString& id) {
  try {
    return ibqrStoresID.locate(QStringLiteral("STORE_ID"), id);
  } catch (const std::exception&) {
    return false;
  }
}

// An empty id asks whether any store is current, and the current id answers true with no query.
// Any other id reloads the list around it, and the result says whether the id was found; for
// example, an id deleted meanwhile gives false, with the first store current.
bool TDataDM::StoreSelected(const QString& id) {
  const QString cur = CurrentStoreId();
  if (id.isEmpty()) return !cur.isEmpty();
  if (id == cur) return true;
  StoreRefresh(id);
  return StoreLocate(id);
}

QString TDataDM::StoreFirst() { return move(ibqrStoresID, "STORE_ID", &ListDataSet::first); }
QString TDataDM::StorePrior() { return move(ibqrStoresID, "STORE_ID", &ListDataSet::prior); }
QString TDataDM::StoreNext() { return move(ibqrStoresID, "STORE_ID", &ListDataSet::next); }
QString TDataDM::StoreLast() { return move(ibqrStoresID, "STORE_ID", &ListDataSet::last); }

// Does nothing when the mode is unchanged; otherwise it swaps the grid statement and refreshes, so
// the grid and number list match the new mode.
void TDataDM::SetOneStoreMode(bool on) {
  if (on == OneStoreMode) return;
  OneStoreMode = on;
  ibqrStores.setSql(on ? kStoresOne : kStoresAll);
  StoreRefresh();
}

// Same pattern as StoreRefresh without a grid: the number list re-opens on the key or the first
// row, and the details follow through its current-row signal.
void TDataDM::DistrRefresh(const QString& id) {
  const QString key = id.isEmpty() ? CurrentDistrId() : id;
  swallow([&] {
    reopenAt(ibqrDistrsID, [&] {
      if (key.isEmpty() || !ibqrDistrsID.locate(QStringLiteral("DISTR_ID"), key)) ibqrDistrsID.first();
    });
  });
}

bool TDataDM::DistrLocate(const QString& id) {
  try {
    return ibqrDistrsID.locate(QStringLiteral("DISTR_ID"), id);
  } catch (const std::exception&) {
    return false;
  }
}

bool TDataDM::DistrSelected(const QString& id) {
  const QString cur = CurrentDistrId();
  if (id.isEmpty()) return !cur.isEmpty();
  if (id == cur) return true;
  DistrRefresh(id);
  return DistrLocate(id);
}

QString TDataDM::DistrFirst() { return move(ibqrDistrsID, "DISTR_ID", &ListDataSet::first); }
QString TDataDM::DistrPrior() { return move(ibqrDistrsID, "DISTR_ID", &ListDataSet::prior); }
QString TDataDM::DistrNext() { return move(ibqrDistrsID, "DISTR_ID", &ListDataSet::next); }
QString TDataDM::DistrLast() { return move(ibqrDistrsID, "DISTR_ID", &ListDataSet::last); }

// The number list re-opens on the key or its first row, and followCustomer then refreshes the list
// of the page on view.
void TDataDM::CustRefresh(const QString& id) {
  const QString key = id.isEmpty() ? CurrentCustId() : id;
  swallow([&] {
    reopenAt(ibqrCustsID, [&] {
      if (key.isEmpty() || !ibqrCustsID.locate(QStringLiteral("CUST_ID"), key)) ibqrCustsID.first();
    });
  });
}

bool TDataDM::CustLocate(const QString& id) {
  try {
    return ibqrCustsID.locate(QStringLiteral("CUST_ID"), id);
  } catch (const std::exception&) {
    return false;
  }
}

bool TDataDM::CustSelected(const QString& id) {
  const QString cur = CurrentCustId();
  if (id.isEmpty()) return !cur.isEmpty();
  if (id == cur) return true;
  CustRefresh(id);
  return CustLocate(id);
}

QString TDataDM::CustFirst() { return move(ibqrCustsID, "CUST_ID", &ListDataSet::first); }
QString TDataDM::CustPrior() { return move(ibqrCustsID, "CUST_ID", &ListDataSet::prior); }
QString TDataDM::CustNext() { return move(ibqrCustsID, "CUST_ID", &ListDataSet::next); }
QString TDataDM::CustLast() { return move(ibqrCustsID, "CUST_ID", &ListDataSet::last); }

// ------------------------------------------------------------------ orders and their lines

void TDataDM::OrdersRefresh(int orderId) {
  // Bound to the current customer and CurPeriod. An orderId of 0, or one not found, puts the
  // cursor on the last row, the latest by date and id.
  swallow([&] {
    ibqrOrders.setParam(QStringLiteral("CustID"), CurrentCustId());
    ibqrOrders.setParam(QStringLiteral("Period"), CurPeriod);
    reopenAt(ibqrOrders, [&] {
      if (orderId == 0 || !ibqrOrders.locate(QStringLiteral("ORDER_ID"), orderId)) ibqrOrders.last();
    });
  });
}

// The coefficient k is 1.00 unless the current order has price type 1 and an amount, which then
// becomes k. The order stays 0 when the orders list is closed or has no current row.
void TDataDM::ItemsRefresh() {
  swallow([&] {
    Decimal k = Decimal::fromInt(1, 2);
    qint64 order = 0;
    if (ibqrOrders.isOpen() && ibqrOrders.current() >= 0) {
      order = ibqrOrders.field(QStringLiteral("ORDER_ID")).toInt();
      const fb::Value type = ibqrOrders.field(QStringLiteral("ORDER_TYPE_CP"));
      const fb::Value amount = ibqrOrders.field(QStringLiteral("ORDER_AMOUNT_CP"));
      if (!type.isNull() && type.toInt() == 1 && !amount.isNull()) k = amount.toDecimal(2);
    }
    // k is never below 1; for example, an amount of 0.80 is raised to 1.00.
    if (k < Decimal::fromInt(1, 2)) k = Decimal::fromInt(1, 2);
    // Above 1, prices round to whole units (N 1); at exactly 1 they round to kopecks (N 100).
    const int n = k > Decimal::fromInt(1, 2) ? 1 : 100;
    ibqrItems.setParam(QStringLiteral("N"), n);
    ibqrItems.setParam(QStringLiteral("K"), k);
    ibqrItems.setParam(QStringLiteral("OrderID"), order);
    ibqrItems.open();
  });
}

// ------------------------------------------------------------------ money

void TDataDM::FinRefresh(int finId) {
  swallow([&] {
    // An id of 0 means keep the current finance row, read before the re-open moves the cursor.
    if (finId == 0 && ibqrFinances.current() >= 0) finId = int(ibqrFinances.field(QStringLiteral("FIN_ID")).toInt());
    ibqrFinances.setParam(QStringLiteral("StoreID"), CurrentStoreId());
    // When the id is missing or not found, the last row is taken, which is the highest FIN_ID for
    // the store.
    reopenAt(ibqrFinances, [&] {
      if (finId == 0 || !ibqrFinances.locate(QStringLiteral("FIN_ID"), finId)) ibqrFinances.last();
    });
  });
}

// A puId of 0, or one not found, leaves the newest pay-up current.
void TDataDM::PayupRefresh(int puId) {
  swallow([&] {
    ibqrPayups.setParam(QStringLiteral("PayupCustID"), CurrentCustId());
    reopenAt(ibqrPayups, [&] {
      if (puId == 0 || !ibqrPayups.locate(QStringLiteral("PU_ID"), puId)) ibqrPayups.last();
    });
  });
}

// Mode 1 lists a period by basic name, 2 a period by store, 3 one store in a period, and 4 one
// distributor over all periods with :S as the distributor id. Any other mode lists everything. P
// and S are bound on every call, whatever the mode.
void TDataDM::openBonuses(int mode, int period, const QString& id) {
  QString tail;
  switch (mode) {
    case 1: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) order by BNS_BASIC_NAME"); break;
    case 2: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) order by BNS_STORE_ID, BNS_DISTR_NAME"); break;
    case 3: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) and (BNS_STORE_ID = :S) order by BNS_DISTR_NAME"); break;
    case 4: tail = QStringLiteral(" where (BNS_DISTR_ID = :S) order by BNS_PERIOD_ID"); break;
    default: tail = QStringLiteral(" order by BNS_PERIOD_ID, BNS_DISTR_NAME"); break;
  }
  const QString sql = kBonusSelect.arg(periodNameOf("BNS_PERIOD_ID"), nameOf("BNS_STORE_ID")) + tail;
  // The statement text is replaced only when the mode's text differs from the current one.
  if (ibqrBonuses.sql() != sql) ibqrBonuses.setSql(sql);
  ibqrBonuses.setParam(QStringLiteral("P"), period);
  ibqrBonuses.setParam(QStringLiteral("S"), id);
  reopenAt(ibqrBonuses, [&] { ibqrBonuses.last(); });
}

void TDataDM::BonusRefresh() {
  swallow([&] {
    if (!BonusShowAll) {
      const QString cust = CurrentCustId();
      // A customer type of 1000 or more is treated as a distributor. Any lower type, including the
      // -1 of a failed look-up, takes the store-in-period view.
      if (CustGetType(cust) >= 1000) openBonuses(4, CurPeriod, cust);
      else openBonuses(3, CurPeriod, cust);
    } else {
      openBonuses(2, CurPeriod, QString());
    }
  });
}

// ------------------------------------------------------------------ catalogue

QVector<QPair<int, QString>> TDataDM::PriceCategories() const {
  // Reads row values by index without moving the cursor, and lists only the rows fetched so far.
  QVector<QPair<int, QString>> out;
  const int n = ibqrPC.fetchedCount();
  for (int r = 0; r < n; ++r)
    out.append({int(ibqrPC.value(r, QStringLiteral("PC_ID")).toInt()), ibqrPC.value(r, QStringLiteral("PC_NAME")).toString()});
  return out;
}

void TDataDM::PricesRefresh() {
  // Cleared before the query, so a failing open leaves an empty cache and every look-up gives an
  // empty Decimal.
  priceCache_.clear();
  swallow([&] {
    ibqrPrices.open();
    const int n = ibqrPrices.recordCount();
    for (int r = 0; r < n; ++r) {
      const fb::Value price = ibqrPrices.value(r, 2);
      // Columns are read by position (article, category, price) as in the select. A null price is
      // stored as an empty Decimal, and a repeated pair overwrites the earlier one.
      priceCache_.insert(priceKey(ibqrPrices.value(r, 0).toInt(), ibqrPrices.value(r, 1).toInt()),
                         price.isNull() ? Decimal() : price.toDecimal(2));
    }
  });
}

Decimal TDataDM::PriceLookup(int article, int category) const {
  // An article and category with no PRICES row give an empty Decimal.
  return priceCache_.value(priceKey(article, category), Decimal());
}

// Remembers the current category and article, reloads the categories and their names, then
// rebuilds the goods' computed columns, one per category; for example, categories 1 and 3 give PC1
// and PC3. The goods list is closed first and the prices are reloaded before it opens, so each
// column reads a fresh cache.
void TDataDM::PriceCategoryRefresh(int pcId) {
  swallow([&] {
    if (pcId == 0 && ibqrPC.current() >= 0) pcId = int(ibqrPC.field(QStringLiteral("PC_ID")).toInt());
    ibqrPC.open();
    ibqrPC.recordCount();
    pcNames_.clear();
    for (const auto& c : PriceCategories()) pcNames_.insert(c.first, c.second);

    const int article = ibqrGoods.current() >= 0 ? int(ibqrGoods.field(QStringLiteral("GOOD_ARTICLE")).toInt()) : 0;
    ibqrGoods.close();
    ibqrGoods.clearComputedFields();
    for (const auto& c : PriceCategories()) {
      const int category = c.first;
      ibqrGoods.addComputedField(QStringLiteral("PC%1").arg(category),
                                 [this, category](const ListDataSet&, const QVector<fb::Value>& row) {
                                   // row.at(0) is GOOD_ARTICLE, the first column of the goods
                                   // select.
                                   return fb::Value(PriceLookup(int(row.at(0).toInt()), category));
                                 });
    }
    PricesRefresh();
    ibqrGoods.open();
    if (article == 0 || !ibqrGoods.locate(QStringLiteral("GOOD_ARTICLE"), article)) ibqrGoods.first();
    if (pcId == 0 || !ibqrPC.locate(QStringLiteral("PC_ID"), pcId)) ibqrPC.first();
  });
  // Emitted outside swallow, so listeners hear of it even when the refresh failed partway.
  emit priceCategoriesChanged();
}

// A serieId of 0 keeps the current series, and an id not found falls back to the first row.
void TDataDM::SerieRefresh(int serieId) {
  swallow([&] {
    if (serieId == 0 && ibqrSeries.current() >= 0) serieId = int(ibqrSeries.field(QStringLiteral("SERIE_ID")).toInt());
    ibqrSeries.open();
    if (serieId == 0 || !ibqrSeries.locate(QStringLiteral("SERIE_ID"), serieId)) ibqrSeries.first();
  });
}

void TDataDM::GoodRefresh(int article) {
  swallow([&] {
    if (article == 0 && ibqrGoods.current() >= 0) article = int(ibqrGoods.field(QStringLiteral("GOOD_ARTICLE")).toInt());
    // Prices are reloaded before the goods open, so the PC columns show current prices.
    PricesRefresh();
    ibqrGoods.open();
    if (article == 0 || !ibqrGoods.locate(QStringLiteral("GOOD_ARTICLE"), article)) ibqrGoods.first();
  });
}

}  // namespace tvx
