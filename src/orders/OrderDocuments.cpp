// The invoice and the consolidated order: printed through the report forms, exported as workbooks.
#include "orders/OrderDocuments.h"

#include <QLocale>
#include <stdexcept>

#include "orders/OrderWorkbooks.h"
#include "printing/Report.h"
#include "printing/ReportData.h"
#include "spreadsheet/SheetError.h"
#include "util/Words.h"

namespace tvx {

namespace {

// Titles of the message dialogs each command shows. The three texts below are the information
// messages for no order, no customer, and no orders in the period. After any of them the command
// returns false.
const QString kPrintCaption = QStringLiteral("Печать заказа");
const QString kExportCaption = QStringLiteral("Экспорт заказа");
const QString kConsolPrintCaption = QStringLiteral("Печать сводного заказа");
const QString kConsolExportCaption = QStringLiteral("Экспорт сводного заказа");
const QString kNoOrder = QStringLiteral("Заказ не выбран!");
const QString kNoCustomer = QStringLiteral("Покупатель не выбран!");
const QString kNoOrders = QStringLiteral("Заказов за текущий период нет!");

// Correction types of an order's prices.
constexpr int kCoefficient = 1;
// These are the ORDER_TYPE_CP values that onPaySum switches on. Any other value, or a NULL read as
// -1, falls to the plain sum of prices.
constexpr int kDiscount = 2;
constexpr int kSurcharge = 3;

// How the documents show the columns of an order and of its lines.
QVector<ColumnDef> orderRules() {
  // Each rule pairs a column of the orders list with a Display kind. The Code rules also pass the
  // CodeList for their column.
  return {displayRule("ORDER_DATE", Display::Date),
          displayRule("ORDER_PC", Display::PriceCategory),
          displayRule("ORDER_TYPE_CP", Display::Code, CodeList::TypesCP),
          displayRule("ORDER_AMOUNT_CP", Display::Money),
          displayRule("ORDER_SUM_SCORES", Display::Money),
          displayRule("ORDER_SUM_PRICES", Display::Money),
          displayRule("ORDER_CALC_PRICES", Display::Money),
          displayRule("ORDER_PAYDESK", Display::Code, CodeList::PaydeskTypes),
          displayRule("ORDER_TYPE", Display::Code, CodeList::OrderTypes)};
}

// Only the quantity and the four score and price columns of the lines get rules. ITEM_ARTICLE and
// GOOD_NAME get none.
QVector<ColumnDef> itemRules() {
  return {displayRule("ITEM_QTY", Display::Number), displayRule("ITEM_SCORE", Display::Money), displayRule("ITEM_SCORE_SUM", Display::Money),
          displayRule("ITEM_PRICE", Display::Money), displayRule("ITEM_PRICE_SUM", Display::Money)};
}

// The consolidated query's ITEM_QTY is a decimal sum, but here only the unit score and unit price
// columns get rules.
QVector<ColumnDef> consolidatedRules() {
  return {displayRule("ITEM_SCORE", Display::Money), displayRule("ITEM_PRICE", Display::Money)};
}

// Leaves a list on its first row whatever happens on the way (the grids show it so after a
// document).
struct BackToFirst {
  // Held by reference, so the guard must not outlive its list. It is only used on locals of
  // orderPrint and orderExport, whose lists belong to Orders.
  ListDataSet& list;
  ~BackToFirst() {
    // A destructor must not throw, so any error from first() is swallowed. A closed list is left
    // alone.
    ignoringErrors([&] {
      if (list.isOpen()) list.first();
    });
  }
};

// NULL becomes a default Decimal; any other value is read at two decimals. It is used for sums and
// prices that may be empty.
Decimal decimalOf(const fb::Value& v) { return v.isNull() ? Decimal() : v.toDecimal(2); }

}  // namespace

// Only references are kept. Every one of these objects must outlive the documents object.
OrderDocuments::OrderDocuments(Core& core, Participants& participants, Catalogue& catalogue, Orders& orders,
                               printing::DocumentSink& sink)
    : core_(core), participants_(participants), catalogue_(catalogue), orders_(orders), sink_(sink) {}

// Reads the current row of the orders list, so that row must already be the wanted order. Example:
// sum 1000.00 and amount 50.00 give 950.00 for a discount (type 2) and 1050.00 for a surcharge
// (type 3). A NULL type counts as -1 and gives 1000.00.
Decimal OrderDocuments::onPaySum() const {
  const ListDataSet& o = orders_.orderList();
  const Decimal sum = decimalOf(o.field(QStringLiteral("ORDER_SUM_PRICES")));
  const Decimal amount = decimalOf(o.field(QStringLiteral("ORDER_AMOUNT_CP")));
  const fb::Value type = o.field(QStringLiteral("ORDER_TYPE_CP"));
  switch (type.isNull() ? -1 : int(type.toInt())) {
    case kCoefficient: {
      // what the lines come to at the coefficient, whatever the coefficient (below 1 it is 1)
      const fb::Value calc = o.field(QStringLiteral("ORDER_CALC_PRICES"));
      // A NULL calculated sum stops with an exception instead of yielding an empty amount to pay.
      if (calc.isNull()) throw std::runtime_error("the order's sum after its price correction cannot be read");
      return calc.toDecimal(2);
    }
    case kDiscount: return sum - amount;
    case kSurcharge: return amount + sum;
    default: return sum;
  }
}

// An order of 0 means the list's current order. orderSelected moves the customer, the period, the
// supplier and the list onto the order, so every field read below is that order's.
bool OrderDocuments::orderPrint(int order, InvoiceForm form) {
  if (!orders_.orderSelected(order)) {
    core_.showMessageDlg(kPrintCaption, kNoOrder, kMsgInfo);
    return false;
  }
  ListDataSet& orderList = orders_.orderList();
  ListDataSet& items = orders_.itemList();
  // Declared before the report data and the report, so it is destroyed after them. The lines are
  // rewound only once nothing reads them any more.
  BackToFirst back{items};
  if (form == InvoiceForm::ByCustomer) {
    // suppliers and stores get the A4 form; distributors and the rest the A5 one
    const int type = participants_.custGetType(orderList.field(QStringLiteral("ORDER_CUST_ID")).toString());
    // Customer types 1 to 3 get A4; any other type, including an unknown one, gets A5. An explicit
    // A4 or A5 from the caller skips this choice.
    form = type >= 1 && type <= 3 ? InvoiceForm::A4 : InvoiceForm::A5;
  }
  const DisplayContext ctx = catalogue_.displayContext();
  printing::ListReportData orderRows(orderList, orderRules(), ctx);
  // The report's order band reads the orders data through OneRow at the list's current row. The
  // lines band reads the whole lines list.
  printing::OneRow current(orderRows, orderList.current());
  printing::ListReportData lines(items, itemRules(), ctx);
  // These are read up front into locals. The variables callback captures them by reference, and
  // they live until showReport returns.
  const QString custId = orderList.field(QStringLiteral("ORDER_CUST_ID")).toString();
  const QString senderId = orderList.field(QStringLiteral("ORDER_SENDER_ID")).toString();
  const QDate date = orderList.field(QStringLiteral("ORDER_DATE")).toDate();
  const QString period = orderList.field(QStringLiteral("ORDER_PERIOD_NAME")).toString();
  // Computed before the report is built, so a throw from onPaySum stops the print before anything
  // reaches the sink.
  const QString payable = onPaySum().toString(2, QLocale());

  printing::Report report(form == InvoiceForm::A4 ? QStringLiteral("order-a4") : QStringLiteral("order-a5"));
  report.setDataSet(QStringLiteral("ibqrOrders"), current);
  report.setDataSet(QStringLiteral("ibqrItems"), lines);
  // Any variable name the report asks for that is not handled here gets an empty string.
  report.setVariables([&](const QString& name) -> QString {
    // An invalid date, for example one read from NULL, prints as an empty text instead of words.
    if (name == QLatin1String("OrderDate")) return date.isValid() ? words::dateInWords(date) : QString();
    if (name == QLatin1String("Period")) return period;
    if (name == QLatin1String("CustResponsible")) return participants_.custGetResponsible(custId);
    if (name == QLatin1String("SendResponsible")) return participants_.custGetResponsible(senderId);
    if (name == QLatin1String("OnPaySum")) return payable;
    return QString();
  });
  sink_.showReport(report);
  return true;
}

// There is no form choice here: the workbook always has the one layout of writeInvoiceWorkbook.
bool OrderDocuments::orderExport(int order) {
  if (!orders_.orderSelected(order)) {
    core_.showMessageDlg(kExportCaption, kNoOrder, kMsgInfo);
    return false;
  }
  ListDataSet& orderList = orders_.orderList();
  ListDataSet& items = orders_.itemList();
  BackToFirst back{items};
  if (items.recordCount() == 0) return false;  // an order without lines exports nothing

  InvoiceSheet sheet;
  const auto str = [&](const char* f) { return orderList.field(QLatin1String(f)).toString(); };
  sheet.orderId = int(orderList.field(QStringLiteral("ORDER_ID")).toInt());
  sheet.custId = str("ORDER_CUST_ID");
  sheet.custName = str("ORDER_CUST_NAME");
  sheet.senderId = str("ORDER_SENDER_ID");
  sheet.senderName = str("ORDER_SENDER_NAME");
  sheet.date = orderList.field(QStringLiteral("ORDER_DATE")).toDate();
  sheet.periodName = str("ORDER_PERIOD_NAME");
  sheet.custResponsible = participants_.custGetResponsible(sheet.custId);
  sheet.senderResponsible = participants_.custGetResponsible(sheet.senderId);
  const fb::Value calc = orderList.field(QStringLiteral("ORDER_CALC_PRICES"));
  // The export's amount to pay is always ORDER_CALC_PRICES, whatever the correction type.
  // onPaySum, by contrast, uses the sum less or plus the amount for types 2 and 3.
  if (calc.isNull()) throw std::runtime_error("the order's sum after its price correction cannot be read");
  sheet.calcPrices = calc.toDecimal(2);
  const fb::Value typeCp = orderList.field(QStringLiteral("ORDER_TYPE_CP"));
  // A NULL type is passed as -1, a value outside the code list.
  sheet.typeCpText = core_.codes.text(CodeList::TypesCP, std::optional<qint64>(typeCp.isNull() ? -1 : typeCp.toInt()));
  sheet.amountCp = decimalOf(orderList.field(QStringLiteral("ORDER_AMOUNT_CP")));
  sheet.priceCategory = catalogue_.priceCategoryName(orderList.field(QStringLiteral("ORDER_PC")));
  const int n = items.recordCount();
  // Every row of the lines list becomes one InvoiceLine, in list order. Empty money columns become
  // default Decimals.
  for (int r = 0; r < n; ++r) {
    InvoiceLine l;
    l.article = int(items.value(r, QStringLiteral("ITEM_ARTICLE")).toInt());
    l.name = items.value(r, QStringLiteral("GOOD_NAME")).toString();
    l.qty = items.value(r, QStringLiteral("ITEM_QTY")).toInt();
    l.score = decimalOf(items.value(r, QStringLiteral("ITEM_SCORE")));
    l.scoreSum = decimalOf(items.value(r, QStringLiteral("ITEM_SCORE_SUM")));
    l.price = decimalOf(items.value(r, QStringLiteral("ITEM_PRICE")));
    l.priceSum = decimalOf(items.value(r, QStringLiteral("ITEM_PRICE_SUM")));
    sheet.lines.append(l);
  }
  // The sink picks the file location from the base name, which carries the order id.
  const QString path = sink_.workbookPath(QStringLiteral("Заказ %1").arg(sheet.orderId));
  writeInvoiceWorkbook(sheet, path);
  // A workbook that was written but cannot be opened is reported to the caller as an exception
  // with the spreadsheet layer's start-error text.
  if (!sink_.openWorkbook(path)) throw std::runtime_error(sheet::kStartErrorText);
  return true;
}

// Both commands share consolidated. The flag picks the report preview over the workbook, and the
// caption titles the messages.
bool OrderDocuments::orderConsolPrint() { return consolidated(kConsolPrintCaption, true); }
bool OrderDocuments::orderConsolExport() { return consolidated(kConsolExportCaption, false); }

// The document covers every order of the current customer in core_.curPeriod, not the orders
// list's current row. An empty customer id stops it with a message.
bool OrderDocuments::consolidated(const QString& caption, bool print) {
  const QString cust = participants_.currentCustId();
  if (cust.isEmpty()) {
    core_.showMessageDlg(caption, kNoCustomer, kMsgInfo);
    return false;
  }
  // read in the reading transaction: an open preview holds no transaction of its own
  ListDataSet rows(QStringLiteral("consolidated order"), core_.viewTransaction());
  // Lines of these orders merge when article, score and price all agree; the same article at two
  // prices stays two rows. Example: article 5 at 10.00 with quantities 2 and 3 in two orders gives
  // one row with 5.0. Sum(1.0 * qty) makes the quantity a decimal.
  rows.setSql(QStringLiteral(
      "select I.ITEM_ARTICLE, Max(G.GOOD_NAME) as ITEM_GOOD_NAME, Sum(1.0 * I.ITEM_QTY) as ITEM_QTY, I.ITEM_SCORE, "
      "I.ITEM_PRICE from ORDERS O, ITEMS I, GOODS G where ((O.ORDER_CUST_ID = :CustID) and (O.ORDER_PERIOD = :Period) "
      "and (I.ITEM_ORDER_ID = O.ORDER_ID) and (I.ITEM_ARTICLE = G.GOOD_ARTICLE)) "
      "group by I.ITEM_ARTICLE, I.ITEM_SCORE, I.ITEM_PRICE order by I.ITEM_ARTICLE, I.ITEM_SCORE, I.ITEM_PRICE"));
  rows.setParam(QStringLiteral("CustID"), cust);
  rows.setParam(QStringLiteral("Period"), core_.curPeriod);
  rows.open();
  if (rows.recordCount() == 0) {
    // The query is released on this early return as well as after the document.
    rows.release();
    core_.showMessageDlg(caption, kNoOrders, kMsgInfo);
    return false;
  }
  const QString period = core_.periodName(core_.curPeriod);
  // Built as "(number) name", the same form the lines dialog uses for its customer label.
  const QString custName = QStringLiteral("(") + cust + QStringLiteral(") ") + participants_.custGetName(cust);
  if (print) {
    // The report data reads the open query directly. rows stays open until showReport has returned
    // and is released only after.
    printing::ListReportData data(rows, consolidatedRules(), catalogue_.displayContext());
    printing::Report report(QStringLiteral("consol-order-a4"));
    report.setDataSet(QStringLiteral("ibqrConsolOrder"), data);
    report.setVariables([&](const QString& name) -> QString {
      if (name == QLatin1String("Period")) return period;
      if (name == QLatin1String("CustName")) return custName;
      return QString();
    });
    sink_.showReport(report);
  } else {
    ConsolidatedSheet sheet;
    sheet.periodName = period;
    sheet.custLabel = custName;
    const int n = rows.recordCount();
    for (int r = 0; r < n; ++r) {
      ConsolidatedLine l;
      l.article = int(rows.value(r, QStringLiteral("ITEM_ARTICLE")).toInt());
      l.name = rows.value(r, QStringLiteral("ITEM_GOOD_NAME")).toString();
      // Read at one decimal, as the 1.0 multiplication in the query gives. The workbook shows it
      // without decimals but computes the sums from it.
      l.qty = rows.value(r, QStringLiteral("ITEM_QTY")).toDecimal(1);
      l.score = decimalOf(rows.value(r, QStringLiteral("ITEM_SCORE")));
      l.price = decimalOf(rows.value(r, QStringLiteral("ITEM_PRICE")));
      sheet.lines.append(l);
    }
    const QString path = sink_.workbookPath(QStringLiteral("Сводный заказ"));
    writeConsolidatedWorkbook(sheet, path);
    if (!sink_.openWorkbook(path)) throw std::runtime_error(sheet::kStartErrorText);
  }
  rows.release();
  return true;
}

}  // namespace tvx
