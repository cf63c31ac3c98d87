// Orders and their lines: creating, editing, deleting, sessions, and editing the lines against the
// sender's stock.
#include <QTime>

#include "data/DataDM.h"

namespace tvx {

namespace {

// Titles of the message boxes, one per operation, so every message an operation shows carries the
// same heading; kNoOrder is the text shown whenever OrderSelected fails.
const QString kNewOrder = QStringLiteral("Добавление нового заказа");
const QString kEditOrder = QStringLiteral("Редактирование информации о заказе");
const QString kDeleteOrder = QStringLiteral("Удаление заказа");
const QString kEditSession = QStringLiteral("Редактирование номера сессии заказа");
const QString kEditItems = QStringLiteral("Редактирование детализации заказа");
const QString kNoOrder = QStringLiteral("Заказ не выбран!");

// Copies every field of OrderValues except id into the IP_ORDER_* inputs of an already prepared
// procedure, so SP_INSERT_ORDER and SP_EDIT_ORDER receive the same set. An invalid date is sent as
// a null fb::Value instead of an invalid QDate, and amountCp is rescaled to two decimals, the
// scale the order fields are read back with.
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

// Fills the three audit inputs, named prefix plus suffix: "IP_ORDER_" gives IP_ORDER_CUR_DATE,
// IP_ORDER_CUR_TIME and IP_ORDER_OC, while ItemsEdit passes "IP_" for SP_SAVE_ORDER. Date and time
// come from the workstation clock at the moment of the call.
void setAudit(fb::ProcedureCaller& sp, const char* prefix, const QString& oc) {
  const QString p = QLatin1String(prefix);
  sp.set(p + QStringLiteral("CUR_DATE"), QDate::currentDate());
  sp.set(p + QStringLiteral("CUR_TIME"), QTime::currentTime());
  sp.set(p + QStringLiteral("OC"), oc);
}

}  // namespace

// ------------------------------------------------------------------ look-ups

bool TDataDM::OrderGetCustSenderPeriod(int order, QString& cust, QString& sender, int& period) {
  // Without the work procedure nothing can be read, and the result is the same false as for an
  // order that was not found.
  if (!ibspWork) return false;
  return reading<bool>(false, [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_ORDER_CUST_SENDER_PERIOD"));
    ibspWork->set(QStringLiteral("IP_ORDER_ID"), order);
    ibspWork->execute();
    cust = ibspWork->out(QStringLiteral("OP_CUST_ID")).toString();
    sender = ibspWork->out(QStringLiteral("OP_SENDER_ID")).toString();
    period = int(ibspWork->out(QStringLiteral("OP_PERIOD")).toInt());
    ibspWork->close();
    // Success is judged only by a non-empty customer id; sender and period are assigned either
    // way, so a caller must not use them after false.
    return !cust.isEmpty();
  });
}

Decimal TDataDM::OrderCalcSumCP(int order) {
  if (!ibspWork) return Decimal();
  return reading<Decimal>(Decimal(), [&] {
    ibspWork->prepare(QStringLiteral("SP_CALC_ORDER_SUM_CP"));
    ibspWork->set(QStringLiteral("IP_ORDER_ID"), order);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_SUM_CP"));
    ibspWork->close();
    // A null sum becomes a default Decimal instead of an error; a non-null one is read at two
    // decimals.
    return v.isNull() ? Decimal() : v.toDecimal(2);
  });
}

int TDataDM::GetNewSessionID() {
  // -1 marks failure here; MarkOrdersSent refuses any value up to 0, so a 0 from the procedure is
  // refused as well.
  if (!ibspWork) return -1;
  return reading<int>(-1, [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_NEW_SESSION_ID"));
    ibspWork->execute();
    const int v = int(ibspWork->out(QStringLiteral("OP_SESSION_ID")).toInt());
    ibspWork->close();
    return v;
  });
}

// A failed read returns 0, which the caller cannot tell from a real zero balance.
int TDataDM::GetCurBalance(const QString& store, int period, int order, int article) {
  if (!ibspWork) return 0;
  return reading<int>(0, [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_CUR_BALANCE"));
    ibspWork->set(QStringLiteral("IP_PERIOD_ID"), period);
    ibspWork->set(QStringLiteral("IP_STORE_ID"), store);
    ibspWork->set(QStringLiteral("IP_ORDER_ID"), order);
    ibspWork->set(QStringLiteral("IP_ARTICLE"), article);
    ibspWork->execute();
    const int v = int(ibspWork->out(QStringLiteral("OP_QTY")).toInt());
    ibspWork->close();
    return v;
  });
}

// The new session number and the update share one JoinedTransaction; commit is reached only when
// both succeed, and any exception returns false before it.
bool TDataDM::MarkOrdersSent(int period) {
  try {
    JoinedTransaction tr(*this);
    const int session = GetNewSessionID();
    // A non-positive number throws, so the catch below returns false before any order is touched.
    if (session <= 0) throw fb::Error(QStringLiteral("no new session number"));
    // One session number for every unsent distributor order of the period that holds at least one
    // article of a series counted in the network's reports.
    fb::Statement st(ibtrForEdit, QStringLiteral(
        "update ORDERS O set O.ORDER_SESSION_ID = :N where O.ORDER_SESSION_ID = 0 and O.ORDER_PERIOD = :P "
        "and exists (select 1 from CUSTOMERS C where C.CUST_ID = O.ORDER_CUST_ID and C.CUST_TYPE between 1000 and 1003) "
        "and exists (select 1 from ITEMS I join GOODS G on G.GOOD_ARTICLE = I.ITEM_ARTICLE "
        "join SERIES S on S.SERIE_ID = G.GOOD_SERIE_ID where I.ITEM_ORDER_ID = O.ORDER_ID and S.SERIE_REPORT_TYPE = 0)"));
    // Only orders whose session is still 0 are changed, so a second call for the same period marks
    // only the orders that qualified since the first.
    st.setParam(QStringLiteral("N"), session);
    st.setParam(QStringLiteral("P"), period);
    st.execute();
    tr.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The lambdas capture this, so the returned OrderLookups must not be used after this object is
// gone; idLength and markupRetail are copied once, at call time.
OrderLookups TDataDM::orderLookups() {
  OrderLookups l;
  l.normalizeId = [this](const QString& s) { return NormalizeID(s); };
  l.idLength = Settings.idLength;
  l.custName = [this](const QString& s) { return CustGetName(s); };
  l.custExists = [this](const QString& s) { return CustExists(s); };
  l.stores = [this] {
    QVector<QPair<QString, QString>> out;
    // Turns the store id and name pairs into the QVector of QPair the dialog expects.
    for (const auto& [id, name] : StoresWithNames()) out.append({id, name});
    return out;
  };
  // Periods and price categories are read as id and name pairs, ordered by id.
  l.periods = [this] { return readPairs(QStringLiteral("select PER_ID, PER_NAME from PERIODS order by PER_ID")); };
  l.priceCategories = [this] {
    return readPairs(QStringLiteral("select PC_ID, PC_NAME from PRICES_CATEGORIES order by PC_ID"));
  };
  l.markupRetail = Settings.markupRetail;
  return l;
}

// ------------------------------------------------------------------ orders

int TDataDM::currentOrderId() const {
  // 0 when the orders list has no current row; 0 is also the default argument meaning "the current
  // order" in every operation below.
  return ibqrOrders.current() >= 0 ? int(ibqrOrders.field(QStringLiteral("ORDER_ID")).toInt()) : 0;
}

// Makes an order current: an order of 0 is resolved to the current row, its customer is selected,
// CurPeriod and CurSupplier take its period and sender, and the list is refreshed at it. True only
// when that order is the current row after the refresh.
bool TDataDM::OrderSelected(int order) {
  try {
    if (order == 0) order = currentOrderId();
    if (order == 0) return false;
    QString cust, sender;
    int period = 0;
    if (!OrderGetCustSenderPeriod(order, cust, sender, period)) return false;
    if (!CustSelected(cust)) return false;
    CurPeriod = period;
    CurSupplier = sender;
    OrdersRefresh(order);
    return currentOrderId() == order;
  } catch (const std::exception&) {
    return false;
  }
}

int TDataDM::OrderNew() {
  const QString cust = CurrentCustId();
  if (cust.isEmpty()) {
    ShowMessageDlg(kNewOrder, QStringLiteral("Покупатель не выбран!"), kMsgInfo);
    return 0;
  }
  // Customer type 1002 needs a Yes answer before the order is created; any other type goes
  // straight on.
  const int type = CustGetType(cust);
  if (type == 1002 &&
      ShowMessageDlg(kNewOrder, QStringLiteral("Покупатель терминирован!\rПродолжить не смотря на это?"), kMsgQuestion) != mrYes)
    return 0;
  OrderValues v;
  v.custId = cust;
  v.senderId = CurSupplier;
  v.date = QDate::currentDate();
  v.period = CurPeriod;
  // The price category depends on the customer type: from 1000 up it is the sale category of the
  // sender store, below 1000 the supply category of the customer.
  v.pc = type >= 1000 ? StoreGetSalePC(v.senderId) : StoreGetSupllyPC(cust);
  const auto cp = CustGetTypeAmountCP(cust);
  v.typeCp = cp.first;
  v.amountCp = cp.second;
  // Customers below type 1000 always get paydesk 1; the others get 0 only when the sender is
  // Settings.mainStoreId, e.g. a type 1001 customer served from the main store gets 0.
  v.paydesk = type < 1000 ? 1 : (v.senderId != Settings.mainStoreId ? 1 : 0);
  v.type = 0;
  v.sessionId = 0;
  // Mode 0 opens the dialog for a new order; when it is closed without confirming, nothing is
  // written and 0 is returned.
  if (!seam_.editOrder(0, kNewOrder, v, orderLookups())) return 0;
  int id = 0;
  // saveWith receives the title and the failure text; its result says whether the insert was
  // saved. The new id is known only from the procedure's output.
  const bool saved = saveWith(kNewOrder, QStringLiteral("Произошла ошибка, новый заказ не создан!"), [&] {
    ibspWork->prepare(QStringLiteral("SP_INSERT_ORDER"));
    setOrderInputs(*ibspWork, v);
    setAudit(*ibspWork, "IP_ORDER_", CurOC);
    ibspWork->execute();
    id = int(ibspWork->out(QStringLiteral("OP_ORDER_ID")).toInt());
    ibspWork->close();
  });
  // Current supplier and period follow the new order before the refresh, then the lines dialog
  // opens for it at once; the lines dialog's result does not change what OrderNew returns.
  if (saved) {
    CurSupplier = v.senderId;
    CurPeriod = v.period;
    OrdersRefresh(id);
    ItemsEdit(id);
  }
  // Runs after the lines dialog too, and with id 0 when the insert was not saved.
  OrdersRefresh(id);
  return saved ? id : 0;
}

bool TDataDM::OrderEdit(int order) {
  if (!OrderSelected(order)) {
    ShowMessageDlg(kEditOrder, kNoOrder, kMsgInfo);
    return false;
  }
  // Reads the row that OrderSelected has just made current.
  const ListDataSet& o = ibqrOrders;
  // An order with a positive session number cannot be edited; OrderEditSession is the way to set
  // it back to 0.
  if (o.field(QStringLiteral("ORDER_SESSION_ID")).toInt() > 0) {
    ShowMessageDlg(kEditOrder, QStringLiteral("Заказ нельзя редактировать, т.к. он имеет не нулевую сессию!"), kMsgInfo);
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
  // Null type, paydesk and status reach the dialog as -1, a null amount as a default Decimal.
  v.typeCp = typeCp.isNull() ? -1 : int(typeCp.toInt());
  const fb::Value amount = o.field(QStringLiteral("ORDER_AMOUNT_CP"));
  v.amountCp = amount.isNull() ? Decimal() : amount.toDecimal(2);
  const fb::Value paydesk = o.field(QStringLiteral("ORDER_PAYDESK"));
  v.paydesk = paydesk.isNull() ? -1 : int(paydesk.toInt());
  const fb::Value status = o.field(QStringLiteral("ORDER_TYPE"));
  v.type = status.isNull() ? -1 : int(status.toInt());
  v.remark = o.field(QStringLiteral("ORDER_REMARK")).toString();
  v.sessionId = int(o.field(QStringLiteral("ORDER_SESSION_ID")).toInt());
  // The category before the dialog, kept to decide whether SP_CHANGE_ORDER_PC must run.
  const int oldPc = v.pc;
  const int id = v.id;
  if (!seam_.editOrder(1, kEditOrder, v, orderLookups())) return false;
  const bool saved = saveWith(kEditOrder, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
    // A changed category goes through its own procedure first, e.g. 2 to 3, and only then does
    // SP_EDIT_ORDER write the other fields, all inside the same save.
    if (v.pc != oldPc) {
      ibspWork->prepare(QStringLiteral("SP_CHANGE_ORDER_PC"));
      ibspWork->set(QStringLiteral("IP_ORDER_ID"), id);
      ibspWork->set(QStringLiteral("IP_ORDER_PC"), v.pc);
      ibspWork->execute();
    }
    ibspWork->prepare(QStringLiteral("SP_EDIT_ORDER"));
    ibspWork->set(QStringLiteral("IP_ORDER_ID"), id);
    setOrderInputs(*ibspWork, v);
    setAudit(*ibspWork, "IP_ORDER_", CurOC);
    // IP_SIGN is 1 for an edit and for SP_SAVE_ORDER, and -1 for SP_DELETE_ORDER.
    ibspWork->set(QStringLiteral("IP_SIGN"), 1);
    ibspWork->execute();
    ibspWork->close();
  });
  if (saved) {
    // The dialog may change customer, sender or period, so the current selection follows the saved
    // values before the list is refreshed.
    CustLocate(v.custId);
    CurSupplier = v.senderId;
    CurPeriod = v.period;
  }
  OrdersRefresh(id);
  return saved;
}

bool TDataDM::OrderDelete(int order) {
  if (ibqrOrders.current() >= 0 && ibqrOrders.field(QStringLiteral("ORDER_SESSION_ID")).toInt() > 0) {
    ShowMessageDlg(kDeleteOrder, QStringLiteral("Заказ нельзя удалить, т.к. он имеет не нулевую сессию!"), kMsgInfo);
    return false;
  }
  if (!OrderSelected(order)) {
    ShowMessageDlg(kDeleteOrder, kNoOrder, kMsgInfo);
    return false;
  }
  const int id = currentOrderId();
  // Two separate confirmations, both requiring Yes, before anything is deleted.
  if (ShowMessageDlg(kDeleteOrder, QStringLiteral("Удалить текущий заказ?"), kMsgQuestion) != mrYes) return false;
  if (ShowMessageDlg(kDeleteOrder, QStringLiteral("Внимание! Откат изменений невозможен!\rУдалить текущий заказ?"),
                     kMsgQuestion) != mrYes)
    return false;
  const bool done = saveWith(kDeleteOrder, QStringLiteral("Произошла ошибка, заказ не был удален!"), [&] {
    callProc(QStringLiteral("SP_DELETE_ORDER"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_ORDER_ID"), id);
      sp.set(QStringLiteral("IP_SIGN"), -1);
    });
  });
  // Refreshed with 0 because the deleted order no longer exists to be positioned on.
  OrdersRefresh(0);
  return done;
}

// Resets a session number to 0, which makes the order pass the session checks of OrderEdit and
// ItemsEdit again; an order already at 0 is refused.
bool TDataDM::OrderEditSession(int order) {
  if (!OrderSelected(order)) {
    ShowMessageDlg(kEditSession, kNoOrder, kMsgInfo);
    return false;
  }
  const int id = currentOrderId();
  if (ibqrOrders.field(QStringLiteral("ORDER_SESSION_ID")).toInt() == 0) {
    ShowMessageDlg(kEditSession, QStringLiteral("Заказ уже имеет нулевую сессию!"), kMsgInfo);
    return false;
  }
  if (ShowMessageDlg(kEditSession, QStringLiteral("Изменить номер сессии заказа?"), kMsgQuestion) != mrYes) return false;
  if (ShowMessageDlg(kEditSession, QStringLiteral("Внимание! Откат изменений невозможен!\rИзменить номер сессии заказа?"),
                     kMsgQuestion) != mrYes)
    return false;
  const bool done = saveWith(kEditSession, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
    ibspWork->prepare(QStringLiteral("SP_EDIT_ORDER_SESSION_ID"));
    ibspWork->set(QStringLiteral("IP_ORDER_ID"), id);
    // The session number is always set to 0 here; no other value can be given.
    ibspWork->set(QStringLiteral("IP_ORDER_SESSION_ID"), 0);
    setAudit(*ibspWork, "IP_ORDER_", CurOC);
    ibspWork->execute();
    ibspWork->close();
  });
  OrdersRefresh(id);
  return done;
}

// ------------------------------------------------------------------ lines

bool TDataDM::ItemsEdit(int order) {
  if (!OrderSelected(order)) {
    ShowMessageDlg(kEditItems, kNoOrder, kMsgInfo);
    return false;
  }
  const ListDataSet& o = ibqrOrders;
  if (o.field(QStringLiteral("ORDER_SESSION_ID")).toInt() > 0) {
    ShowMessageDlg(kEditOrder, QStringLiteral("Заказ нельзя редактировать, т.к. он имеет не нулевую сессию!"), kMsgInfo);
    return false;
  }
  const int id = currentOrderId();
  const QString cust = o.field(QStringLiteral("ORDER_CUST_ID")).toString();
  const QString sender = o.field(QStringLiteral("ORDER_SENDER_ID")).toString();
  const int pc = int(o.field(QStringLiteral("ORDER_PC")).toInt());
  // The coefficient k starts at 1.00 and takes ORDER_AMOUNT_CP only when ORDER_TYPE_CP is 1 and
  // the amount is not null; values below 1.00 are raised to it, e.g. 0.80 gives 1.00 while 1.25
  // stays.
  Decimal k = Decimal::fromInt(1, 2);
  if (o.field(QStringLiteral("ORDER_TYPE_CP")).toInt() == 1 && !o.field(QStringLiteral("ORDER_AMOUNT_CP")).isNull())
    k = o.field(QStringLiteral("ORDER_AMOUNT_CP")).toDecimal(2);
  if (k < Decimal::fromInt(1, 2)) k = Decimal::fromInt(1, 2);

  ItemsContext ctx;
  ctx.orderId = id;
  ctx.customerLabel = QStringLiteral("(") + cust + QStringLiteral(") ") + o.field(QStringLiteral("ORDER_CUST_NAME")).toString();
  ctx.senderLabel = QStringLiteral("(") + sender + QStringLiteral(") ") + o.field(QStringLiteral("ORDER_SENDER_NAME")).toString();
  ctx.k = k;
  // A sender of type 1 or 2 may offer every good priced in the order's category; any other sender
  // offers only goods with a reserve row of period 0 in its own store.
  const int senderType = CustGetType(sender);
  const bool senderIsSupplier = senderType == 1 || senderType == 2;
  bool saved = false;
  try {
    // Preparing, reading the goods and lines, the dialog and the save all run inside this one
    // EditTransaction.
    EditTransaction tr(*this);
    // Runs before TEMP_ITEMS is read below, in the same transaction, for this order id.
    callProc(QStringLiteral("SP_PREPARE_ITEMS"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_ORDER_ID"), id); });

    // the goods the sender can deliver at the order's category, with their series' colours
    const QString goodsSql = senderIsSupplier
        ? QStringLiteral("select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_SCORE, P.PR_PRICE, S.SERIE_FONT_COLOR, "
                         "S.SERIE_BACKGROUND_COLOR from GOODS G, PRICES P, SERIES S where ((G.GOOD_ARTICLE = P.PR_ARTICLE) "
                         "and (P.PR_CATEGORY = :PC) and (G.GOOD_SERIE_ID = S.SERIE_ID)) order by G.GOOD_ARTICLE")
        : QStringLiteral("select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_SCORE, P.PR_PRICE, S.SERIE_FONT_COLOR, "
                         "S.SERIE_BACKGROUND_COLOR from GOODS G, RESERVES R, SERIES S, PRICES P "
                         "where ((G.GOOD_ARTICLE = R.RES_ARTICLE) and (R.RES_PERIOD_ID = 0) and (R.RES_STORE_ID = :STORE) "
                         "and (G.GOOD_ARTICLE = P.PR_ARTICLE) and (P.PR_CATEGORY = :PC) and (G.GOOD_SERIE_ID = S.SERIE_ID)) "
                         "order by G.GOOD_ARTICLE");
    fb::Statement goods(ibtrForEdit, goodsSql);
    goods.setParam(QStringLiteral("PC"), pc);
    // Only the reserve query has a STORE parameter, so it is set just when present.
    if (goods.hasParam(QStringLiteral("STORE"))) goods.setParam(QStringLiteral("STORE"), sender);
    goods.open();
    while (goods.next()) {
      GoodChoice g;
      g.article = int(goods.field(0).toInt());
      g.name = goods.field(1).toString();
      // Null score or price becomes a default Decimal; null colours leave the fields unset.
      g.score = goods.field(2).isNull() ? Decimal() : goods.field(2).toDecimal(2);
      g.price = goods.field(3).isNull() ? Decimal() : goods.field(3).toDecimal(2);
      if (!goods.field(4).isNull()) g.fontColor = goods.field(4).toInt();
      if (!goods.field(5).isNull()) g.backgroundColor = goods.field(5).toInt();
      ctx.goods.append(g);
    }
    goods.close();

    QVector<ItemLine> lines;
    fb::Statement rows(ibtrForEdit, QStringLiteral("select ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE from TEMP_ITEMS "
                                                   "where ITEM_ORDER_ID = :ID order by ITEM_ARTICLE"));
    rows.setParam(QStringLiteral("ID"), id);
    rows.open();
    while (rows.next()) {
      ItemLine l;
      l.article = int(rows.field(0).toInt());
      l.qty = int(rows.field(1).toInt());
      l.score = rows.field(2).isNull() ? Decimal() : rows.field(2).toDecimal(2);
      l.price = rows.field(3).isNull() ? Decimal() : rows.field(3).toDecimal(2);
      lines.append(l);
    }
    rows.close();

    // The balance callback captures sender and id by value and reads period 0, the same period as
    // the reserve rows in the goods query.
    ctx.balance = [this, sender, id](int article) { return GetCurBalance(sender, 0, id, article); };
    ctx.articleExists = [this](int a) { return GoodExists(a); };
    // The dialog edits lines in place; only a true result writes anything.
    if (seam_.editItems(kEditItems + QStringLiteral(" № ") + QString::number(id), ctx, lines)) {
      // TEMP_ITEMS is cleared first so that lines removed in the dialog do not remain; the
      // remaining lines are inserted one by one and SP_SAVE_ORDER runs last.
      ibspWork->prepare(QStringLiteral("SP_CLEAR_TEMP_ITEMS"));
      ibspWork->set(QStringLiteral("IP_ORDER_ID"), id);
      ibspWork->execute();
      for (const ItemLine& l : lines) {
        if (l.article == 0) continue;  // a row left without an article holds nothing to save
        ibspWork->prepare(QStringLiteral("SP_INSERT_TEMP_ITEMS"));
        ibspWork->set(QStringLiteral("IP_ITEM_ORDER_ID"), id);
        ibspWork->set(QStringLiteral("IP_ITEM_ARTICLE"), l.article);
        ibspWork->set(QStringLiteral("IP_ITEM_QTY"), l.qty);
        // Lines entered here are always sent with IP_IS_SUPLLY 0.
        ibspWork->set(QStringLiteral("IP_IS_SUPLLY"), 0);
        ibspWork->set(QStringLiteral("IP_ITEM_SCORE"), l.score.rescaled(2));
        ibspWork->set(QStringLiteral("IP_ITEM_PRICE"), l.price.rescaled(2));
        ibspWork->execute();
      }
      ibspWork->prepare(QStringLiteral("SP_SAVE_ORDER"));
      ibspWork->set(QStringLiteral("IP_ORDER_ID"), id);
      ibspWork->set(QStringLiteral("IP_SIGN"), 1);
      setAudit(*ibspWork, "IP_", CurOC);
      ibspWork->execute();
      ibspWork->close();
      saved = true;
    }
    // Commit runs whether or not the dialog ended with a save.
    tr.commit();
  } catch (const fb::Error& e) {
    if (ibspWork) ibspWork->close();
    ShowMessageDlg(kEditItems,
                   QStringLiteral("Произошла ошибка, изменения не сохранены! Сообщите разработчику код ошибки: ") +
                       QString::number(e.gdsCode()) + QStringLiteral("\rПерезагрузите программу и попробуйте заново."),
                   kMsgInfo);
    saved = false;
  } catch (const std::exception&) {
    if (ibspWork) ibspWork->close();
    ShowMessageDlg(kEditItems,
                   QStringLiteral("Произошла ошибка, изменения не сохранены! Сообщите разработчику код ошибки: 0") +
                       QStringLiteral("\rПерезагрузите программу и попробуйте заново."),
                   kMsgInfo);
    saved = false;
  }
  // The list is refreshed at this order in every case, saved or not.
  OrdersRefresh(id);
  return saved;
}

}  // namespace tvx
