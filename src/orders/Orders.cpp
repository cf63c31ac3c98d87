// Orders and their lines: creating, editing, deleting, sessions, and editing the lines against the
// sender's stock.
#include "orders/Orders.h"

#include <QTime>
#include <optional>

namespace tvx {

namespace {

// Titles of the message dialogs, one per command.
const QString kNewOrder = QStringLiteral("Добавление нового заказа");
const QString kEditOrder = QStringLiteral("Редактирование информации о заказе");
const QString kDeleteOrder = QStringLiteral("Удаление заказа");
const QString kEditSession = QStringLiteral("Редактирование номера сессии заказа");
const QString kEditItems = QStringLiteral("Редактирование детализации заказа");
const QString kNoOrder = QStringLiteral("Заказ не выбран!");

// Sets every header input shared by SP_INSERT_ORDER and SP_EDIT_ORDER. The caller must prepare the
// procedure first and set IP_ORDER_ID itself where needed. An invalid date goes as NULL, and the
// amount goes at two decimals.
void setOrderInputs(fb::ProcedureCaller& sp, const OrderValues& v) {
  sp.set(QStringLiteral("IP_ORDER_CUST_ID"), v.custId);
  sp.set(QStringLiteral("IP_ORDER_SENDER_ID"), v.senderId);
  sp.set(QStringLiteral("IP_ORDER_DATE"), v.date.isValid() ? fb::Value(v.date) : fb::Value());
  sp.set(QStringLiteral("IP_ORDER_PERIOD"), v.period);
  sp.set(QStringLiteral("IP_ORDER_PC"), v.pc);
  sp.set(QStringLiteral("IP_ORDER_TYPE_CP"), v.typeCp);
  sp.set(QStringLiteral("IP_ORDER_AMOUNT_CP"), v.amountCp.rescaled(2));
  sp.set(QStringLiteral("IP_ORDER_PAYDESK"), v.paydesk);
  sp.set(QStringLiteral("IP_ORDER_TYPE"), v.type);
  sp.set(QStringLiteral("IP_ORDER_SESSION_ID"), v.sessionId);
  sp.set(QStringLiteral("IP_ORDER_REMARK"), v.remark);
}

// Sets prefix + CUR_DATE, CUR_TIME and OC from this workstation's clock at the moment of the call.
// The order procedures take the prefix IP_ORDER_; SP_SAVE_ORDER takes IP_.
void setAudit(fb::ProcedureCaller& sp, const char* prefix, const QString& oc) {
  const QString p = QLatin1String(prefix);
  sp.set(p + QStringLiteral("CUR_DATE"), QDate::currentDate());
  sp.set(p + QStringLiteral("CUR_TIME"), QTime::currentTime());
  sp.set(p + QStringLiteral("OC"), oc);
}

}  // namespace

// ------------------------------------------------------------------ lists

Orders::Orders(Core& core, Participants& participants, Catalogue& catalogue, OrderDialogs& dialogs, QObject* parent)
    : QObject(parent),
      core_(core),
      participants_(participants),
      catalogue_(catalogue),
      dialogs_(dialogs),
      orders_(QStringLiteral("orders"), core.viewTransaction()),
      items_(QStringLiteral("order lines"), core.viewTransaction()) {
  // the names joined in the same pass over the customer's orders
  orders_.setSql(QStringLiteral(
      "select O.ORDER_ID, O.ORDER_CUST_ID, O.ORDER_SENDER_ID, O.ORDER_DATE, O.ORDER_PERIOD, O.ORDER_PC, "
      "O.ORDER_TYPE_CP, O.ORDER_AMOUNT_CP, O.ORDER_PAYDESK, O.ORDER_SUM_SCORES, O.ORDER_SUM_PRICES, O.ORDER_TYPE, "
      "O.ORDER_REMARK, O.ORDER_SESSION_ID, O.ORDER_CR_DATE, O.ORDER_CR_TIME, O.ORDER_ED_DATE, O.ORDER_ED_TIME, "
      "O.ORDER_CR_OC, O.ORDER_OC, %1 as ORDER_CUST_NAME, %2 as ORDER_SENDER_NAME, P.PER_NAME as ORDER_PERIOD_NAME, "
      "case when O.ORDER_TYPE_CP between 0 and 3 then coalesce(FN_CALC_ORDER_SUM_CP(O.ORDER_ID), 0) "
      "else O.ORDER_SUM_PRICES end as ORDER_CALC_PRICES "
      "from ORDERS O %3 %4 left join PERIODS P on P.PER_ID = O.ORDER_PERIOD "
      "where ((O.ORDER_CUST_ID = :CustID) and (O.ORDER_PERIOD = :Period)) order by O.ORDER_DATE, O.ORDER_ID")
                     .arg(sqlJoinedCustName("S1", "D1"), sqlJoinedCustName("S2", "D2"),
                          sqlCustNameJoins("O.ORDER_CUST_ID", "S1", "D1"), sqlCustNameJoins("O.ORDER_SENDER_ID", "S2", "D2")));
  // ORDER_CALC_PRICES is the function's sum for correction types 0 to 3, with NULL read as 0, and
  // the plain price sum for any other type. OrderDocuments reads it as the amount to pay. ORDER_ID
  // is the key of the list's rows.
  orders_.setKeyFields({QStringLiteral("ORDER_ID")});

  // Each unit price is multiplied by the order's coefficient k and rounded half up to whole
  // units (k > 1) or kopecks; k goes as an exact decimal so that halves stay halves.
  items_.setSql(QStringLiteral(
      "select I.ITEM_ORDER_ID, I.ITEM_ARTICLE, G.GOOD_NAME, I.ITEM_QTY, UDF_FLOOR(1) * I.ITEM_SCORE as ITEM_SCORE, "
      "UDF_FLOOR(1) * I.ITEM_SCORE * I.ITEM_QTY as ITEM_SCORE_SUM, "
      "UDF_FLOOR(cast(:N as integer) * I.ITEM_PRICE * cast(:K as numeric(18,4)) + 0.5) / cast(:N as integer) "
      "as ITEM_PRICE, "
      "I.ITEM_QTY * UDF_FLOOR(cast(:N as integer) * I.ITEM_PRICE * cast(:K as numeric(18,4)) + 0.5) / "
      "cast(:N as integer) as ITEM_PRICE_SUM "
      "from ITEMS I join GOODS G on G.GOOD_ARTICLE = I.ITEM_ARTICLE where I.ITEM_ORDER_ID = :OrderID "
      // the order's lines drive, whatever the index statistics say about the sizes of the tables
      "plan join (I order PK_ITEMS index (PK_ITEMS), G index (PK_GOODS)) "
      "order by I.ITEM_ORDER_ID, I.ITEM_ARTICLE"));
  // The lines are keyed by article alone, since the list holds one order's lines at a time.
  // Example: price 10.35 at k 1.00 runs with N 100 and gives floor(1035 + 0.5) / 100 = 10.35. At k
  // 1.10 it runs with N 1 and gives floor(11.385 + 0.5) = 11.
  items_.setKeyFields({QStringLiteral("ITEM_ARTICLE")});

  // the orders follow the current customer while their page is shown; the lines follow the order
  QObject::connect(&participants_, &Participants::currentCustomerChanged, this, [this] {
    // The refresh happens only while the orders page is current. On other pages the list keeps its
    // rows until ordersRefresh runs again.
    if (core_.curPage == page::kOrders) ordersRefresh();
  });
  // Every move of the orders cursor reopens the lines for the new current order, or for none.
  QObject::connect(&orders_, &ListDataSet::currentChanged, this, [this] { itemsRefresh(); });
  // Registered as a list owner with Core; the destructor removes the registration.
  core_.addListOwner(this);
}

Orders::~Orders() {
  // The lists are released before this object leaves Core's owners.
  closeLists();
  core_.removeListOwner(this);
}

void Orders::openLists() { ordersRefresh(); }

void Orders::closeLists() {
  // The lines go first, as they follow the orders list.
  for (ListDataSet* l : {&items_, &orders_}) l->release();
}

// Dereferences Core's procedure caller, so it may only be called while one exists. The look-ups
// below check for it first.
fb::ProcedureCaller& Orders::proc() { return *core_.procedure(); }

void Orders::ordersRefresh(int orderId) {
  // Any error of the refresh is swallowed, so callers never see one.
  ignoringErrors([&] {
    orders_.setParam(QStringLiteral("CustID"), participants_.currentCustId());
    orders_.setParam(QStringLiteral("Period"), core_.curPeriod);
    reopenAt(orders_, [&] {
      // An orderId of 0, or an id not among the customer's orders of the period, leaves the cursor
      // on the last order, the latest by date and then id.
      if (orderId == 0 || !orders_.locate(QStringLiteral("ORDER_ID"), orderId)) orders_.last();
    });
  });
}

void Orders::itemsRefresh() {
  ignoringErrors([&] {
    // k stays 1.00 for a closed list, for no current row, or for anything but correction type 1
    // with an amount.
    Decimal k = Decimal::fromInt(1, 2);
    qint64 order = 0;
    if (orders_.isOpen() && orders_.current() >= 0) {
      order = orders_.field(QStringLiteral("ORDER_ID")).toInt();
      const fb::Value type = orders_.field(QStringLiteral("ORDER_TYPE_CP"));
      const fb::Value amount = orders_.field(QStringLiteral("ORDER_AMOUNT_CP"));
      if (!type.isNull() && type.toInt() == 1 && !amount.isNull()) k = amount.toDecimal(2);
    }
    // A coefficient below 1 prices as 1. N is then 1 when k exceeds 1, rounding prices to whole
    // units, and 100 at exactly 1, rounding to kopecks.
    if (k < Decimal::fromInt(1, 2)) k = Decimal::fromInt(1, 2);
    const int n = k > Decimal::fromInt(1, 2) ? 1 : 100;
    items_.setParam(QStringLiteral("N"), n);
    items_.setParam(QStringLiteral("K"), k);
    // With no current order the query runs with OrderID 0.
    items_.setParam(QStringLiteral("OrderID"), order);
    items_.open();
  });
}

// ------------------------------------------------------------------ look-ups

bool Orders::orderGetCustSenderPeriod(int order, QString& cust, QString& sender, int& period) {
  // Without a procedure caller nothing can be asked, so the answer is false, as for an unknown
  // order.
  if (!core_.procedure()) return false;
  return core_.reading<bool>(false, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_ORDER_CUST_SENDER_PERIOD"));
    sp.set(QStringLiteral("IP_ORDER_ID"), order);
    sp.execute();
    cust = sp.out(QStringLiteral("OP_CUST_ID")).toString();
    sender = sp.out(QStringLiteral("OP_SENDER_ID")).toString();
    period = int(sp.out(QStringLiteral("OP_PERIOD")).toInt());
    sp.close();
    // Success means the procedure returned a non-empty customer id.
    return !cust.isEmpty();
  });
}

Decimal Orders::orderCalcSumCP(int order) {
  if (!core_.procedure()) return Decimal();
  return core_.reading<Decimal>(Decimal(), [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_CALC_ORDER_SUM_CP"));
    sp.set(QStringLiteral("IP_ORDER_ID"), order);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_SUM_CP"));
    sp.close();
    // A NULL sum reads as a default Decimal.
    return v.isNull() ? Decimal() : v.toDecimal(2);
  });
}

int Orders::getNewSessionID() {
  // -1 without a caller. markOrdersSent treats any number not above 0 as having no session.
  if (!core_.procedure()) return -1;
  return core_.reading<int>(-1, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_NEW_SESSION_ID"));
    sp.execute();
    const int v = int(sp.out(QStringLiteral("OP_SESSION_ID")).toInt());
    sp.close();
    return v;
  });
}

int Orders::getCurBalance(const QString& store, int period, int order, int article) {
  // 0 when nothing can be asked. The lines dialog takes 0 as nothing available.
  if (!core_.procedure()) return 0;
  return core_.reading<int>(0, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_CUR_BALANCE"));
    sp.set(QStringLiteral("IP_PERIOD_ID"), period);
    sp.set(QStringLiteral("IP_STORE_ID"), store);
    sp.set(QStringLiteral("IP_ORDER_ID"), order);
    sp.set(QStringLiteral("IP_ARTICLE"), article);
    sp.execute();
    const int v = int(sp.out(QStringLiteral("OP_QTY")).toInt());
    sp.close();
    return v;
  });
}

// The commit is reached only after the session number is drawn and the update runs. Any exception,
// including a missing session number, returns false without commit.
bool Orders::markOrdersSent(int period) {
  try {
    JoinedTransaction tr(core_);
    const int session = getNewSessionID();
    if (session <= 0) throw fb::Error(QStringLiteral("no new session number"));
    // One session number for every unsent distributor order of the period that holds at least one
    // article of a series counted in the network's reports.
    fb::Statement st(core_.editTransaction(), QStringLiteral(
        "update ORDERS O set O.ORDER_SESSION_ID = :N where O.ORDER_SESSION_ID = 0 and O.ORDER_PERIOD = :P "
        "and exists (select 1 from CUSTOMERS C where C.CUST_ID = O.ORDER_CUST_ID and C.CUST_TYPE between 1000 and 1003) "
        "and exists (select 1 from ITEMS I join GOODS G on G.GOOD_ARTICLE = I.ITEM_ARTICLE "
        "join SERIES S on S.SERIE_ID = G.GOOD_SERIE_ID where I.ITEM_ORDER_ID = O.ORDER_ID and S.SERIE_REPORT_TYPE = 0)"));
    st.setParam(QStringLiteral("N"), session);
    st.setParam(QStringLiteral("P"), period);
    st.execute();
    tr.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The stores, periods and categories are read by functions when the dialog asks for them. Only the
// retail markup is copied from the settings now.
OrderLookups Orders::orderLookups() {
  OrderLookups l;
  // Assigns only the NumberLookups base part; the three list functions are set below.
  static_cast<NumberLookups&>(l) = participants_.numberLookups();
  l.stores = [this] { return participants_.storesWithNames(); };
  l.periods = [this] { return core_.readPeriods(); };
  l.priceCategories = [this] { return catalogue_.readPriceCategories(); };
  l.markupRetail = core_.settings.markupRetail;
  return l;
}

// ------------------------------------------------------------------ orders

int Orders::currentOrderId() const {
  // 0 stands for no current order, here and in every caller below.
  return orders_.current() >= 0 ? int(orders_.field(QStringLiteral("ORDER_ID")).toInt()) : 0;
}

// Makes the order (the current one for 0) current everywhere: its customer through custSelected,
// its period and sender in Core, then the list reopened on it. The result is true only when the
// list actually lands on it. A thrown error also reads as false.
bool Orders::orderSelected(int order) {
  try {
    if (order == 0) order = currentOrderId();
    if (order == 0) return false;
    QString cust, sender;
    int period = 0;
    if (!orderGetCustSenderPeriod(order, cust, sender, period)) return false;
    if (!participants_.custSelected(cust)) return false;
    // The period changes before the refresh, because ordersRefresh reads curPeriod for its query.
    core_.curPeriod = period;
    core_.curSupplier = sender;
    ordersRefresh(order);
    return currentOrderId() == order;
  } catch (const std::exception&) {
    return false;
  }
}

// Returns the new id, or 0 when nothing was created or the new order was removed again.
int Orders::orderNew() {
  const QString cust = participants_.currentCustId();
  if (cust.isEmpty()) {
    core_.showMessageDlg(kNewOrder, QStringLiteral("Покупатель не выбран!"), kMsgInfo);
    return 0;
  }
  const int type = participants_.custGetType(cust);
  // Customer type 1002 needs a confirmation, and any answer but Yes stops here.
  if (type == 1002 &&
      core_.showMessageDlg(kNewOrder, QStringLiteral("Покупатель терминирован!\rПродолжить не смотря на это?"), kMsgQuestion) != mrYes)
    return 0;
  OrderValues v;
  v.custId = cust;
  v.senderId = core_.curSupplier;
  v.date = QDate::currentDate();
  v.period = core_.curPeriod;
  // Customer types 1000 and above take the sending store's sale category. Lower types take the
  // customer's supply category.
  v.pc = type >= 1000 ? participants_.storeGetSalePC(v.senderId) : participants_.storeGetSupllyPC(cust);
  const auto cp = participants_.custGetTypeAmountCP(cust);
  v.typeCp = cp.first;
  v.amountCp = cp.second;
  // Paydesk is 1 for customers below type 1000. For the others it is 0 when the sender is the main
  // store and 1 otherwise.
  v.paydesk = type < 1000 ? 1 : (v.senderId != core_.settings.mainStoreId ? 1 : 0);
  v.type = 0;
  v.sessionId = 0;
  // Mode 0 opens the dialog for a new order. Cancel creates nothing and returns 0.
  if (!dialogs_.editOrder(0, kNewOrder, v, orderLookups())) return 0;
  int id = 0;
  bool saved = core_.saveWith(kNewOrder, QStringLiteral("Произошла ошибка, новый заказ не создан!"), [&] {
    proc().prepare(QStringLiteral("SP_INSERT_ORDER"));
    setOrderInputs(proc(), v);
    setAudit(proc(), "IP_ORDER_", core_.curOC);
    proc().execute();
    // The id stays 0 unless the procedure returns one.
    id = int(proc().out(QStringLiteral("OP_ORDER_ID")).toInt());
    proc().close();
  });
  if (saved) {
    // The sender and period become the current ones, so the refresh finds the new order in the
    // list.
    core_.curSupplier = v.senderId;
    core_.curPeriod = v.period;
    ordersRefresh(id);
    // A new order is never left without the first lines the user meant to save: when they could
    // not be saved, its header goes too (a plain Cancel keeps it, as an order to fill later).
    if (editLines(id) == LinesOutcome::Failed) {
      // removeOrderWithoutLines deletes the order only while it has no lines. On false the order
      // stays, without lines, and its id is still returned.
      if (removeOrderWithoutLines(id)) {
        core_.showMessageDlg(kNewOrder, QStringLiteral("Строки нового заказа не сохранены, заказ не создан!"), kMsgInfo);
        saved = false;
      } else {
        core_.showMessageDlg(kNewOrder,
                             QStringLiteral("Строки нового заказа не сохранены, заказ № ") + QString::number(id) +
                                 QStringLiteral(" остался без строк!"),
                             kMsgInfo);
      }
    }
  }
  // After a removal the list falls back to its last order.
  ordersRefresh(saved ? id : 0);
  return saved ? id : 0;
}

namespace {

// The order as its lines depend on it (parties, return status, prices and correction), the rest
// of its header, its session, and its saved lines.
struct OrderState {
  // A copy of the committed order row. Comparing it with what a dialog started from tells whether
  // another workstation changed the order meanwhile.
  QString custId, senderId, custName, senderName;
  int type = -1, pc = -1, typeCp = -1, session = 0;  // -1: NULL
  // nullopt stands for a NULL amount. sameForLines tells it apart from a zero amount; sameHeader
  // and headerInto do not.
  std::optional<Decimal> amountCp;
  QDate date;
  int period = 0, paydesk = -1;
  QString remark;
  QVector<ItemLine> lines;

  // the header as the order dialog edits it
  bool sameHeader(const OrderValues& v) const {
    // The session is not compared, since lockOrder already returns Sent for a sent order before
    // this runs.
    return custId == v.custId && senderId == v.senderId && type == v.type && pc == v.pc && typeCp == v.typeCp &&
           amountCp.value_or(Decimal()) == v.amountCp && date == v.date && period == v.period &&
           paydesk == v.paydesk && remark == v.remark;
  }
  void headerInto(OrderValues& v) const {
    v.custId = custId;
    v.senderId = senderId;
    v.type = type;
    v.pc = pc;
    v.typeCp = typeCp;
    // A NULL amount becomes a default Decimal, the same way orderEdit reads it from the list.
    v.amountCp = amountCp.value_or(Decimal());
    v.date = date;
    v.period = period;
    v.paydesk = paydesk;
    v.remark = remark;
  }

  // Names, date, period, paydesk and remark do not count here, so lines may be saved over a change
  // to those. Lines compare in article order, as readOrderState reads them.
  bool sameForLines(const OrderState& o) const {
    return custId == o.custId && senderId == o.senderId && type == o.type && pc == o.pc && typeCp == o.typeCp &&
           amountCp == o.amountCp && lines == o.lines;
  }
  // the order's coefficient as its lines are priced with it: at least 1
  Decimal k() const {
    const Decimal one = Decimal::fromInt(1, 2);
    // Example: type 1 with 1.25 gives 1.25. Type 1 with 0.80, a NULL amount or any other type
    // gives 1.00.
    return typeCp == 1 && amountCp && *amountCp > one ? *amountCp : one;
  }
};

// -1 stands for NULL in the OrderState fields.
int intOrNone(const fb::Value& v) { return v.isNull() ? -1 : int(v.toInt()); }
Decimal decimalOrZero(const fb::Value& v) { return v.isNull() ? Decimal() : v.toDecimal(2); }

// The order as committed now; nullopt when it does not exist.
std::optional<OrderState> readOrderState(fb::Transaction& tr, int id) {
  OrderState s;
  fb::Statement h(tr, QStringLiteral("select ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_TYPE, ORDER_PC, ORDER_TYPE_CP, "
                                     "ORDER_AMOUNT_CP, coalesce(ORDER_SESSION_ID, 0), %1, %2, ORDER_DATE, ORDER_PERIOD, "
                                     "ORDER_PAYDESK, ORDER_REMARK from ORDERS where ORDER_ID = :ID")
                          .arg(sqlCustName("ORDER_CUST_ID"), sqlCustName("ORDER_SENDER_ID")));
  h.setParam(QStringLiteral("ID"), id);
  h.open();
  // No row means the order no longer exists.
  if (!h.next()) {
    h.close();
    return std::nullopt;
  }
  s.custId = h.field(0).toString();
  s.senderId = h.field(1).toString();
  s.type = intOrNone(h.field(2));
  s.pc = intOrNone(h.field(3));
  s.typeCp = intOrNone(h.field(4));
  if (!h.field(5).isNull()) s.amountCp = h.field(5).toDecimal(2);
  // The query's coalesce turns a NULL session into 0, which means unsent.
  s.session = int(h.field(6).toInt());
  s.custName = h.field(7).toString();
  s.senderName = h.field(8).toString();
  s.date = h.field(9).toDate();
  s.period = int(h.field(10).toInt());
  s.paydesk = intOrNone(h.field(11));
  s.remark = h.field(12).toString();
  h.close();

  // Ordered by article, so two states with the same lines compare equal.
  fb::Statement rows(tr, QStringLiteral("select ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE from ITEMS "
                                        "where ITEM_ORDER_ID = :ID order by ITEM_ARTICLE"));
  rows.setParam(QStringLiteral("ID"), id);
  rows.open();
  while (rows.next())
    s.lines.append({int(rows.field(0).toInt()), int(rows.field(1).toInt()), decimalOrZero(rows.field(2)),
                    decimalOrZero(rows.field(3))});
  rows.close();
  return s;
}


// From lockOrder, Saved means the order is locked and still editable. Only saveLines returns
// Conflict, on a lock conflict.
enum class LinesSave { Saved, Conflict, Changed, Deleted, Sent, Failed };

// Takes the order's row for a change, in the editing transaction, and reads the order as it is
// committed now into `now`. Deleted or Sent when the order is gone or was sent meanwhile; a lock
// conflict and any other error are thrown.
LinesSave lockOrder(Core& core, int id, OrderState& now) {
  try {
    // The lock is taken by the procedure call in the caller's editing transaction. A lock conflict
    // is always rethrown, so the caller can offer another try.
    core.callProc(QStringLiteral("SP_LOCK_ORDER"), [&](fb::ProcedureCaller& p) { p.set(QStringLiteral("IP_ORDER_ID"), id); });
  } catch (const fb::Error& e) {
    if (e.isLockConflict()) throw;
    // Any other error is checked against the row: a missing or sent order yields that state
    // instead of the error, and anything else is rethrown.
    if (core.procedure()) core.procedure()->close();
    const std::optional<OrderState> s = readOrderState(core.editTransaction(), id);
    if (!s) return LinesSave::Deleted;
    if (s->session > 0) return LinesSave::Sent;
    throw;
  }
  // The row is read after the lock has been taken, and the read also catches deletion and sending
  // that happened before it.
  const std::optional<OrderState> s = readOrderState(core.editTransaction(), id);
  if (!s) return LinesSave::Deleted;
  if (s->session > 0) return LinesSave::Sent;
  now = *s;
  return LinesSave::Saved;
}

}  // namespace

bool Orders::orderEdit(int order) {
  if (!orderSelected(order)) {
    core_.showMessageDlg(kEditOrder, kNoOrder, kMsgInfo);
    return false;
  }
  const ListDataSet& o = orders_;
  // A sent order, with a session above 0, is refused before the dialog opens. lockOrder repeats
  // the check under the lock on each save.
  if (o.field(QStringLiteral("ORDER_SESSION_ID")).toInt() > 0) {
    core_.showMessageDlg(kEditOrder, QStringLiteral("Заказ нельзя редактировать, т.к. он имеет не нулевую сессию!"), kMsgInfo);
    return false;
  }
  OrderValues v;
  v.id = currentOrderId();
  v.custId = o.field(QStringLiteral("ORDER_CUST_ID")).toString();
  v.senderId = o.field(QStringLiteral("ORDER_SENDER_ID")).toString();
  v.date = o.field(QStringLiteral("ORDER_DATE")).toDate();
  v.period = int(o.field(QStringLiteral("ORDER_PERIOD")).toInt());
  v.pc = int(o.field(QStringLiteral("ORDER_PC")).toInt());
  const fb::Value typeCp = o.field(QStringLiteral("ORDER_TYPE_CP"));
  v.typeCp = typeCp.isNull() ? -1 : int(typeCp.toInt());
  const fb::Value amount = o.field(QStringLiteral("ORDER_AMOUNT_CP"));
  v.amountCp = amount.isNull() ? Decimal() : amount.toDecimal(2);
  const fb::Value paydesk = o.field(QStringLiteral("ORDER_PAYDESK"));
  v.paydesk = paydesk.isNull() ? -1 : int(paydesk.toInt());
  const fb::Value status = o.field(QStringLiteral("ORDER_TYPE"));
  v.type = status.isNull() ? -1 : int(status.toInt());
  v.remark = o.field(QStringLiteral("ORDER_REMARK")).toString();
  v.sessionId = int(o.field(QStringLiteral("ORDER_SESSION_ID")).toInt());
  const int id = v.id;
  // The header as the dialog opened on it: the save goes on only when the order is still so. A
  // save that meets another workstation's lock, or an order changed meanwhile, shows the dialog
  // again with the values typed.
  OrderValues base = v;
  bool saved = false, again = false;
  // Each pass shows the dialog, then runs one transaction that locks the order, compares it with
  // base and writes. Cancel leaves the loop with nothing saved.
  do {
    // Mode 1 edits the existing order. v keeps the typed values across passes.
    if (!dialogs_.editOrder(1, kEditOrder, v, orderLookups())) break;
    LinesSave state = LinesSave::Failed;
    again = false;
    try {
      EditTransaction tr(core_);
      OrderState now;
      state = lockOrder(core_, id, now);
      // Example: another workstation changed the remark. The state becomes Changed and base takes
      // the committed header, so the user's next save compares against that and goes through
      // unless yet another change comes.
      if (state == LinesSave::Saved && !now.sameHeader(base)) {
        state = LinesSave::Changed;
        now.headerInto(base);  // what a second save replaces
      }
      if (state == LinesSave::Saved) {
        // A new price category goes through its own procedure first, in the same transaction,
        // before the header is written.
        if (v.pc != base.pc) {
          proc().prepare(QStringLiteral("SP_CHANGE_ORDER_PC"));
          proc().set(QStringLiteral("IP_ORDER_ID"), id);
          proc().set(QStringLiteral("IP_ORDER_PC"), v.pc);
          proc().execute();
        }
        proc().prepare(QStringLiteral("SP_EDIT_ORDER"));
        proc().set(QStringLiteral("IP_ORDER_ID"), id);
        setOrderInputs(proc(), v);
        setAudit(proc(), "IP_ORDER_", core_.curOC);
        proc().set(QStringLiteral("IP_SIGN"), 1);
        proc().execute();
        proc().close();
        tr.commit();
        saved = true;
      }
    } catch (const std::exception& e) {
      // The caller is closed so the next pass can prepare it again. The transaction ends here
      // without commit.
      if (core_.procedure()) proc().close();
      state = LinesSave::Failed;
      const auto* db = dynamic_cast<const fb::Error*>(&e);
      // Only a lock conflict shows the dialog again; any other error ends the loop unsaved.
      again = db && db->isLockConflict();
      core_.showMessageDlg(kEditOrder, QStringLiteral("Произошла ошибка, изменения не сохранены!") + failureTail(e),
                           kMsgInfo);
    }
    if (state == LinesSave::Changed) {
      core_.showMessageDlg(kEditOrder,
                           QStringLiteral("Заказ изменен на другом рабочем месте, пока было открыто это окно!\r"
                                          "Изменения не сохранены!\rВведенные данные остались в окне - сохраните их "
                                          "еще раз, чтобы заменить ими сохраненные там."),
                           kMsgInfo);
      again = true;
    } else if (state == LinesSave::Deleted) {
      core_.showMessageDlg(kEditOrder, QStringLiteral("Заказ удален на другом рабочем месте!\rИзменения не сохранены!"),
                           kMsgInfo);
    } else if (state == LinesSave::Sent) {
      core_.showMessageDlg(kEditOrder,
                           QStringLiteral("Заказ уже отправлен на другом рабочем месте и имеет не нулевую сессию!\r"
                                          "Изменения не сохранены!"),
                           kMsgInfo);
    }
  } while (!saved && again);
  if (saved) {
    // The customer list moves to the order's customer, which the dialog may have changed.
    participants_.custLocate(v.custId);
    core_.curSupplier = v.senderId;
    core_.curPeriod = v.period;
  }
  // The list is refreshed on every outcome, so it shows the order as it is now committed.
  ordersRefresh(id);
  return saved;
}

bool Orders::orderDelete(int order) {
  // The session is checked on the list's current row as it stands on entry. lockOrder checks again
  // under the lock.
  if (orders_.current() >= 0 && orders_.field(QStringLiteral("ORDER_SESSION_ID")).toInt() > 0) {
    core_.showMessageDlg(kDeleteOrder, QStringLiteral("Заказ нельзя удалить, т.к. он имеет не нулевую сессию!"), kMsgInfo);
    return false;
  }
  if (!orderSelected(order)) {
    core_.showMessageDlg(kDeleteOrder, kNoOrder, kMsgInfo);
    return false;
  }
  const int id = currentOrderId();
  // Two confirmations are asked; any answer but Yes at either one stops.
  if (core_.showMessageDlg(kDeleteOrder, QStringLiteral("Удалить текущий заказ?"), kMsgQuestion) != mrYes) return false;
  if (core_.showMessageDlg(kDeleteOrder, QStringLiteral("Внимание! Откат изменений невозможен!\rУдалить текущий заказ?"),
                     kMsgQuestion) != mrYes)
    return false;
  // the order is checked under its lock first: sent or deleted elsewhere since the list was read
  LinesSave state = LinesSave::Saved;
  // When lockOrder finds the order gone or sent, nothing is deleted, but saveWith still reports
  // success. That is why the return value also needs state to be Saved.
  const bool done = core_.saveWith(kDeleteOrder, QStringLiteral("Произошла ошибка, заказ не был удален!"), [&] {
    OrderState now;
    state = lockOrder(core_, id, now);
    if (state != LinesSave::Saved) return;
    core_.callProc(QStringLiteral("SP_DELETE_ORDER"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_ORDER_ID"), id);
      sp.set(QStringLiteral("IP_SIGN"), -1);
    });
  });
  if (done && state == LinesSave::Deleted)
    core_.showMessageDlg(kDeleteOrder, QStringLiteral("Заказ удален на другом рабочем месте!"), kMsgInfo);
  else if (done && state == LinesSave::Sent)
    core_.showMessageDlg(kDeleteOrder,
                         QStringLiteral("Заказ уже отправлен на другом рабочем месте и имеет не нулевую сессию!\r"
                                        "Заказ не был удален!"),
                         kMsgInfo);
  ordersRefresh(0);
  return done && state == LinesSave::Saved;
}

bool Orders::orderEditSession(int order) {
  if (!orderSelected(order)) {
    core_.showMessageDlg(kEditSession, kNoOrder, kMsgInfo);
    return false;
  }
  const int id = currentOrderId();
  // Only a sent order can go back to session 0; an order already at 0 is refused.
  if (orders_.field(QStringLiteral("ORDER_SESSION_ID")).toInt() == 0) {
    core_.showMessageDlg(kEditSession, QStringLiteral("Заказ уже имеет нулевую сессию!"), kMsgInfo);
    return false;
  }
  if (core_.showMessageDlg(kEditSession, QStringLiteral("Изменить номер сессии заказа?"), kMsgQuestion) != mrYes) return false;
  if (core_.showMessageDlg(kEditSession, QStringLiteral("Внимание! Откат изменений невозможен!\rИзменить номер сессии заказа?"),
                     kMsgQuestion) != mrYes)
    return false;
  // The session is set to 0 in one procedure call, with no lock or recheck of the row first.
  const bool done = core_.saveWith(kEditSession, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
    proc().prepare(QStringLiteral("SP_EDIT_ORDER_SESSION_ID"));
    proc().set(QStringLiteral("IP_ORDER_ID"), id);
    proc().set(QStringLiteral("IP_ORDER_SESSION_ID"), 0);
    setAudit(proc(), "IP_ORDER_", core_.curOC);
    proc().execute();
    proc().close();
  });
  ordersRefresh(id);
  return done;
}

// ------------------------------------------------------------------ lines

namespace {

const QString kLinesNotSaved = QStringLiteral("Строки заказа не сохранены!");
// Appended after kLinesNotSaved whenever the dialog reopens with the typed lines.
const QString kLinesKept = QStringLiteral("\rВведенные строки остались в окне - сохраните их еще раз");

// The goods the sender can deliver at the order's category, with their series' colours: every
// priced article from a supplier, only the articles it holds from another store.
QVector<GoodChoice> readGoods(fb::Transaction& tr, bool senderIsSupplier, int pc, const QString& sender) {
  // A supplier offers every article priced in the category. Another store offers only the articles
  // with a reserve row for it at period 0.
  const QString sql = senderIsSupplier
      ? QStringLiteral("select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_SCORE, P.PR_PRICE, S.SERIE_FONT_COLOR, "
                       "S.SERIE_BACKGROUND_COLOR from GOODS G, PRICES P, SERIES S where ((G.GOOD_ARTICLE = P.PR_ARTICLE) "
                       "and (P.PR_CATEGORY = :PC) and (G.GOOD_SERIE_ID = S.SERIE_ID)) order by G.GOOD_ARTICLE")
      : QStringLiteral("select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_SCORE, P.PR_PRICE, S.SERIE_FONT_COLOR, "
                       "S.SERIE_BACKGROUND_COLOR from GOODS G, RESERVES R, SERIES S, PRICES P "
                       "where ((G.GOOD_ARTICLE = R.RES_ARTICLE) and (R.RES_PERIOD_ID = 0) and (R.RES_STORE_ID = :STORE) "
                       "and (G.GOOD_ARTICLE = P.PR_ARTICLE) and (P.PR_CATEGORY = :PC) and (G.GOOD_SERIE_ID = S.SERIE_ID)) "
                       "order by G.GOOD_ARTICLE");
  QVector<GoodChoice> out;
  fb::Statement goods(tr, sql);
  goods.setParam(QStringLiteral("PC"), pc);
  // Only the store query has :STORE, so that parameter is set only when it is present.
  if (goods.hasParam(QStringLiteral("STORE"))) goods.setParam(QStringLiteral("STORE"), sender);
  goods.open();
  while (goods.next()) {
    GoodChoice g;
    g.article = int(goods.field(0).toInt());
    g.name = goods.field(1).toString();
    g.score = decimalOrZero(goods.field(2));
    g.price = decimalOrZero(goods.field(3));
    // A NULL colour stays nullopt, which means the series has none.
    if (!goods.field(4).isNull()) g.fontColor = goods.field(4).toInt();
    if (!goods.field(5).isNull()) g.backgroundColor = goods.field(5).toInt();
    out.append(g);
  }
  goods.close();
  return out;
}

// Writes the lines in a fresh transaction, after checking under the order's lock that the order
// is still as `base` was read.
LinesSave saveLines(Core& core, int id, const OrderState& base, const QVector<ItemLine>& lines, long& errorCode) {
  // sp is taken before the try so the handlers can close it. Core must hold a caller here.
  fb::ProcedureCaller& sp = *core.procedure();
  try {
    EditTransaction tr(core);
    // the order's row first: every change of an order or of its lines takes it
    OrderState now;
    const LinesSave locked = lockOrder(core, id, now);
    if (locked != LinesSave::Saved) return locked;
    // Example: another workstation added a line after the dialog opened. The lines differ from
    // base, Changed is returned, and nothing is written.
    if (!now.sameForLines(base)) return LinesSave::Changed;

    // The lines pass through a staging table: it is cleared, each line is inserted, then
    // SP_SAVE_ORDER runs, all in this one transaction.
    core.callProc(QStringLiteral("SP_CLEAR_TEMP_ITEMS"), [&](fb::ProcedureCaller& p) { p.set(QStringLiteral("IP_ORDER_ID"), id); });
    for (const ItemLine& l : lines) {
      if (l.article == 0) continue;  // a row left without an article holds nothing to save
      core.callProc(QStringLiteral("SP_INSERT_TEMP_ITEMS"), [&](fb::ProcedureCaller& p) {
        p.set(QStringLiteral("IP_ITEM_ORDER_ID"), id);
        p.set(QStringLiteral("IP_ITEM_ARTICLE"), l.article);
        p.set(QStringLiteral("IP_ITEM_QTY"), l.qty);
        p.set(QStringLiteral("IP_IS_SUPLLY"), 0);
        p.set(QStringLiteral("IP_ITEM_SCORE"), l.score.rescaled(2));
        p.set(QStringLiteral("IP_ITEM_PRICE"), l.price.rescaled(2));
      });
    }
    core.callProc(QStringLiteral("SP_SAVE_ORDER"), [&](fb::ProcedureCaller& p) {
      p.set(QStringLiteral("IP_ORDER_ID"), id);
      p.set(QStringLiteral("IP_SIGN"), 1);
      setAudit(p, "IP_", core.curOC);
    });
    tr.commit();
    return LinesSave::Saved;
  } catch (const fb::Error& e) {
    sp.close();
    // A lock conflict is not treated as an error: the caller keeps the lines and offers the save
    // again. Other database errors keep their code for the message.
    if (e.isLockConflict()) return LinesSave::Conflict;
    errorCode = e.gdsCode();
    return LinesSave::Failed;
  } catch (const std::exception&) {
    sp.close();
    // 0 marks a failure that is not a database error.
    errorCode = 0;
    return LinesSave::Failed;
  }
}

}  // namespace

// True only for a save; a cancel and a failure both give false.
bool Orders::itemsEdit(int order) { return editLines(order) == LinesOutcome::Saved; }

Orders::LinesOutcome Orders::editLines(int order) {
  if (!orderSelected(order)) {
    core_.showMessageDlg(kEditItems, kNoOrder, kMsgInfo);
    return LinesOutcome::Failed;
  }
  const QString kSentText = QStringLiteral("Заказ нельзя редактировать, т.к. он имеет не нулевую сессию!");
  // Sent orders are refused before anything is read. readBase and lockOrder repeat the check.
  if (orders_.field(QStringLiteral("ORDER_SESSION_ID")).toInt() > 0) {
    core_.showMessageDlg(kEditOrder, kSentText, kMsgInfo);
    return LinesOutcome::Failed;
  }
  const int id = currentOrderId();
  const QString caption = kEditItems + QStringLiteral(" № ") + QString::number(id);
  long errorCode = 0;
  // Shows whichever errorCode the last failed read or save left.
  const auto showError = [&] {
    core_.showMessageDlg(kEditItems,
                         QStringLiteral("Произошла ошибка, изменения не сохранены! Сообщите разработчику код ошибки: ") +
                             QString::number(errorCode) + QStringLiteral("\rПерезагрузите программу и попробуйте заново."),
                         kMsgInfo);
  };

  // What the dialog shows is read in a short transaction of its own, which ends before the dialog
  // opens: nothing is held while the user types. The balances it asks for are short reads too.
  OrderState base;
  ItemsContext ctx;
  const auto readBase = [&]() -> LinesSave {
    try {
      EditTransaction tr(core_);  // only reads; rolled back
      const std::optional<OrderState> s = readOrderState(core_.editTransaction(), id);
      if (!s) return LinesSave::Deleted;
      if (s->session > 0) return LinesSave::Sent;
      base = *s;
      const int senderType = participants_.custGetType(base.senderId);
      ctx = ItemsContext();
      ctx.orderId = id;
      ctx.customerLabel = QStringLiteral("(") + base.custId + QStringLiteral(") ") + base.custName;
      ctx.senderLabel = QStringLiteral("(") + base.senderId + QStringLiteral(") ") + base.senderName;
      ctx.k = base.k();
      // Only sender types 1 and 2 count as suppliers for the goods offered.
      ctx.senderIsSupplier = senderType == 1 || senderType == 2;
      ctx.goods = readGoods(core_.editTransaction(), ctx.senderIsSupplier, base.pc, base.senderId);
      // The function captures the sender and the id by value and passes period 0. Each balance is
      // a separate read made when the dialog asks.
      ctx.balance = [this, sender = base.senderId, id](int article) { return getCurBalance(sender, 0, id, article); };
      ctx.articleExists = [this](int a) { return catalogue_.goodExists(a); };
      return LinesSave::Saved;
    } catch (const fb::Error& e) {
      errorCode = e.gdsCode();
    } catch (const std::exception&) {
      errorCode = 0;
    }
    return LinesSave::Failed;
  };

  // A failed first read shows its message and ends before the dialog ever opens.
  LinesSave r = readBase();
  if (r != LinesSave::Saved) {
    if (r == LinesSave::Sent) core_.showMessageDlg(kEditOrder, kSentText, kMsgInfo);
    else if (r == LinesSave::Deleted) core_.showMessageDlg(kEditItems, kNoOrder, kMsgInfo);
    else showError();
    ordersRefresh(id);
    return LinesOutcome::Failed;
  }

  // lines carries the typed lines across passes; base is what each save checks them against.
  QVector<ItemLine> lines = base.lines;
  bool tried = false;
  LinesOutcome outcome = LinesOutcome::Cancelled;
  for (;;) {
    if (!dialogs_.editItems(caption, ctx, lines)) {
      // A dialog closed after a failed try counts as Failed. orderNew then removes a new order
      // that was left without lines.
      outcome = tried ? LinesOutcome::Failed : LinesOutcome::Cancelled;
      break;
    }
    tried = true;
    r = saveLines(core_, id, base, lines, errorCode);
    if (r == LinesSave::Saved) {
      outcome = LinesOutcome::Saved;
      break;
    }
    if (r == LinesSave::Conflict) {
      // another workstation holds the same stock or this order: the lines stay, to be saved again
      core_.showMessageDlg(kEditItems,
                           kLinesNotSaved +
                               QStringLiteral("\rТе же остатки или тот же документ сейчас изменяются на другом рабочем месте.") +
                               kLinesKept + QLatin1Char('.'),
                           kMsgInfo);
      // Nothing is reread here: base is still current, because the other workstation only held the
      // lock.
      continue;
    }
    if (r == LinesSave::Changed) {
      // saved elsewhere since the dialog opened: said, and saved over only when the user saves again
      core_.showMessageDlg(kEditItems,
                           QStringLiteral("Заказ изменен на другом рабочем месте, пока было открыто это окно!\r") +
                               kLinesNotSaved + kLinesKept + QStringLiteral(", чтобы заменить ими сохраненные там."),
                           kMsgInfo);
      // base becomes the order as it is now committed, so the next save replaces it. A reread that
      // finds the order deleted or sent, or that fails, falls through to the messages below.
      r = readBase();
      if (r == LinesSave::Saved) continue;
    }
    if (r == LinesSave::Deleted)
      core_.showMessageDlg(kEditItems, QStringLiteral("Заказ удален на другом рабочем месте!\r") + kLinesNotSaved, kMsgInfo);
    else if (r == LinesSave::Sent)
      core_.showMessageDlg(kEditItems,
                           QStringLiteral("Заказ уже отправлен на другом рабочем месте и имеет не нулевую сессию!\r") +
                               kLinesNotSaved,
                           kMsgInfo);
    else
      showError();
    outcome = LinesOutcome::Failed;
    break;
  }
  ordersRefresh(id);
  return outcome;
}

// True when the order is gone afterwards, whether it was deleted here or already missing. False
// when it has lines or anything fails.
bool Orders::removeOrderWithoutLines(int order) {
  try {
    EditTransaction tr(core_);
    const auto count = [&](const QString& sql) {
      fb::Statement q(core_.editTransaction(), sql);
      q.setParam(QStringLiteral("ID"), order);
      q.open();
      const qint64 n = q.next() ? q.field(0).toInt() : 0;
      q.close();
      return n;
    };
    if (count(QStringLiteral("select count(*) from ORDERS where ORDER_ID = :ID")) == 0) return true;
    // The lines are counted only after the order's lock is taken. Every change to the lines takes
    // that lock too.
    core_.callProc(QStringLiteral("SP_LOCK_ORDER"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_ORDER_ID"), order); });
    // Returns without commit, so the order stays as it was.
    if (count(QStringLiteral("select count(*) from ITEMS where ITEM_ORDER_ID = :ID")) > 0) return false;
    core_.callProc(QStringLiteral("SP_DELETE_ORDER"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_ORDER_ID"), order);
      sp.set(QStringLiteral("IP_SIGN"), -1);
    });
    tr.commit();
    return true;
  } catch (const std::exception&) {
    if (core_.procedure()) proc().close();
    return false;
  }
}

}  // namespace tvx
