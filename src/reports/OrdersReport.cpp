/*
 * Builds the orders report's select from its selection, the sentence stating that selection, and
 * the cells of the export. prepareQuery appends one "and" condition per option the selection turns
 * on, binds their parameters and stores the matching conditions text; variable() and
 * exportLayout() then use that text, so they reflect the last prepareQuery. columns() describes
 * the listed columns, and cell() maps the export's column codes onto query fields, formatting
 * dates, price categories and codes through the column definitions.
 */
#include "reports/OrdersReport.h"

#include "util/Words.h"

namespace tvx {

namespace {

QString quotedText(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace

OrdersReport::OrdersReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink)
    : ReportModel(core, catalogue, sink) {}

QVector<ColumnDef> OrdersReport::columns() const {
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  // Columns that are not code lists still need a CodeList argument to reach the alignment argument
  // after it; `none` fills that slot.
  const CodeList none = CodeList::StoreTypes;
  return {
      {"ORDER_ID", QStringLiteral("№ заказа"), 60, Display::Number, none, right},
      {"ORDER_CUST_ID", QStringLiteral("Номер"), 70},
      {"ORDER_CUST_NAME", QStringLiteral("Покупатель"), 180},
      {"ORDER_SENDER_ID", QStringLiteral("Номер"), 70},
      {"ORDER_SENDER_NAME", QStringLiteral("Поставщик"), 150},
      {"ORDER_DATE", QStringLiteral("Дата"), 80, Display::Date},
      {"ORDER_PERIOD_NAME", QStringLiteral("Период"), 100},
      {"ORDER_PC", QStringLiteral("Категория цен"), 100, Display::PriceCategory},
      {"ORDER_TYPE_CP", QStringLiteral("Тип коррекции цены"), 110, Display::Code, CodeList::TypesCP},
      {"ORDER_AMOUNT_CP", QStringLiteral("Величина"), 70, Display::Money, none, right},
      {"ORDER_SUM_SCORES", QStringLiteral("Баллы"), 70, Display::Money, none, right},
      {"ORDER_CALC_PRICES", QStringLiteral("Сумма"), 80, Display::Money, none, right},
      {"ORDER_TYPE", QStringLiteral("Статус"), 100, Display::Code, CodeList::OrderTypes},
      {"ORDER_PAYDESK", QStringLiteral("Касса"), 80, Display::Code, CodeList::PaydeskTypes},
      {"ORDER_REMARK", QStringLiteral("Примечание"), 150},
      {"ORDER_SESSION_ID", QStringLiteral("Номер сессии"), 70, Display::Number, none, right},
      {"ORDER_CR_DATE", QStringLiteral("Дата созд."), 80, Display::Date},
      {"ORDER_CR_TIME", QStringLiteral("Время созд."), 70, Display::Time},
      {"ORDER_ED_DATE", QStringLiteral("Дата ред."), 80, Display::Date},
      {"ORDER_ED_TIME", QStringLiteral("Время ред."), 70, Display::Time},
      {"ORDER_CR_OC", QStringLiteral("КОС"), 60},
      {"ORDER_OC", QStringLiteral("КОР"), 60},
  };
}

void OrdersReport::prepareQuery(ListDataSet& query) {
  const OrdersSelection& s = selection;
  // names, the period's name and the corrected sum come with each row in the same statement
  QString sql = QStringLiteral(
      "select O.ORDER_ID, O.ORDER_CUST_ID, O.ORDER_SENDER_ID, O.ORDER_DATE, O.ORDER_PERIOD, O.ORDER_PC, "
      "O.ORDER_TYPE_CP, O.ORDER_AMOUNT_CP, O.ORDER_PAYDESK, O.ORDER_SUM_SCORES, O.ORDER_SUM_PRICES, O.ORDER_TYPE, "
      "O.ORDER_REMARK, O.ORDER_SESSION_ID, O.ORDER_CR_DATE, O.ORDER_CR_TIME, O.ORDER_CR_OC, O.ORDER_ED_DATE, "
      "O.ORDER_ED_TIME, O.ORDER_OC, %1 as ORDER_CUST_NAME, %2 as ORDER_SENDER_NAME, %3 as ORDER_PERIOD_NAME, "
      "case when O.ORDER_TYPE_CP between 0 and 3 then coalesce(FN_CALC_ORDER_SUM_CP(O.ORDER_ID), 0) "
      "else O.ORDER_SUM_PRICES end as ORDER_CALC_PRICES "
      "from ORDERS O, CUSTOMERS C where ((O.ORDER_CUST_ID = C.CUST_ID)")
                    .arg(sqlCustName("O.ORDER_CUST_ID"), sqlCustName("O.ORDER_SENDER_ID"), sqlPeriodName("O.ORDER_PERIOD"));
  // text gathers one clause per active condition, each ending in "; ", in the same order as the
  // SQL conditions are appended.
  QString text;
  QVector<QPair<QString, fb::Value>> params;
  if (s.distributorsOnly) {
    // Tests the customer row joined on ORDER_CUST_ID, that is the buyer's type, not the sender's.
    sql += QStringLiteral(" and (C.CUST_TYPE >= 1000)");
    text += QStringLiteral("только дистрибьюторские заказы; ");
  }
  // Unlike the store, the customer condition is added whatever the id holds, so an empty id is
  // still bound as :CUST.
  if (s.byCustomer) {
    sql += QStringLiteral(" and (O.ORDER_CUST_ID = :CUST)");
    params.append({QStringLiteral("CUST"), s.customerId});
    text += QStringLiteral("только заказы покупателя (") + s.customerId + QStringLiteral(") ") + s.customerName +
            QStringLiteral("; ");
  }
  // A store filter needs both the flag and a non-empty id; with an empty id neither the condition
  // nor its text is added, and every store's orders are listed.
  if (s.byStore && !s.storeId.isEmpty()) {
    sql += QStringLiteral(" and (O.ORDER_SENDER_ID = :STORE)");
    params.append({QStringLiteral("STORE"), s.storeId});
    text += QStringLiteral("только заказы со склада ") + quotedText(s.storeText) + QStringLiteral("; ");
  }
  if (s.paydeskOnly) {
    sql += QStringLiteral(" and (O.ORDER_PAYDESK = 0)");
    text += QStringLiteral("только поступившие в кассу; ");
  }
  if (s.byStatus) {
    sql += QStringLiteral(" and (O.ORDER_TYPE = :STATUS)");
    params.append({QStringLiteral("STATUS"), s.status});
    text += QStringLiteral("только заказы со статусом ") + quotedText(s.statusText) + QStringLiteral("; ");
  }
  // The span is always built but only used by modes 0 and 1; both dates print as dd.MM.yyyy.
  const QString span =
      QStringLiteral("заказы в период с ") + dayText(s.first) + QStringLiteral(" г. по ") + dayText(s.last) + QStringLiteral(" г.");
  // Mode 1 passes this test and the next one, so it gets the date range and the period; mode 0
  // gets only the dates, mode 2 only the period, and any other value adds no period condition and
  // no text.
  if (s.periodMode == 0 || s.periodMode == 1) {
    sql += QStringLiteral(" and (O.ORDER_DATE >= :FIRST) and (O.ORDER_DATE <= :LAST)");
    params.append({QStringLiteral("FIRST"), s.first});
    params.append({QStringLiteral("LAST"), s.last});
  }
  if (s.periodMode == 1 || s.periodMode == 2) {
    sql += QStringLiteral(" and (O.ORDER_PERIOD = :PERIOD)");
    params.append({QStringLiteral("PERIOD"), s.period});
  }
  if (s.periodMode == 0) text += span + QStringLiteral("; ");
  if (s.periodMode == 1)
    text += span + QStringLiteral(", включенные в отчетный период ") + quotedText(s.periodName) + QStringLiteral("; ");
  if (s.periodMode == 2)
    text += QStringLiteral("заказы, включенные в отчетный период ") + quotedText(s.periodName) + QStringLiteral("; ");
  // This bracket closes the one opened right after "where", so every appended condition sits
  // inside a single and-chain with the join.
  sql += QStringLiteral(") order by O.ORDER_DATE, O.ORDER_ID");
  query.setSql(sql);
  // Parameters are bound only after setSql, one for each condition that was added.
  for (const auto& [name, value] : params) query.setParam(name, value);
  // Replaced on every call; the last clause keeps its trailing "; ".
  conditions_ = text;
}

QString OrdersReport::variable(const QString& name) {
  // Always today's date in words, not a date of the selection.
  if (name == QLatin1String("RusDate")) return words::dateInWords(QDate::currentDate());
  if (name == QLatin1String("Parametrs")) return QStringLiteral("Параметры выборки: ") + conditions_;
  // Any other variable name gives an empty string.
  return QString();
}

sheet::ReportExport OrdersReport::exportLayout() {
  sheet::ReportExport e;
  e.title = caption();
  e.subtitle = QStringLiteral("Параметры выборки: ") + conditions_;
  // Each heading is paired with a code that cell() resolves; the codes are not consecutive, so a
  // new column needs a matching case in cell().
  e.columns = {{QStringLiteral("Номер"), 1},           {QStringLiteral("Покупатель"), 25},
               {QStringLiteral("Поставщик"), 26},       {QStringLiteral("Дата"), 6},
               {QStringLiteral("Период"), 8},           {QStringLiteral("Категория цен"), 9},
               {QStringLiteral("Тип корр. цены"), 10},  {QStringLiteral("Величина корр. цены"), 11},
               {QStringLiteral("Баллы"), 13},           {QStringLiteral("Сумма"), 15},
               {QStringLiteral("Статус"), 16},          {QStringLiteral("Примечание"), 17},
               {QStringLiteral("Сессия"), 18}};
  e.totalsLabelColumn = 8;
  e.totals = {{9, 0, 0}, {10, 0, 0}};
  e.printTitleRow = 2;
  return e;
}

sheet::CellValue OrdersReport::cell(int record, int code) {
  ListDataSet& q = query();
  auto text = [&](const char* field) {
    const fb::Value v = q.value(record, QLatin1String(field));
    return v.isNull() ? sheet::CellValue() : sheet::CellValue(v.toString());
  };
  auto shown = [&](const char* field) {
    // columns() builds its whole list on each call, so this runs once per cell; a field missing
    // from columns() gives an empty cell.
    for (const ColumnDef& c : columns())
      if (c.field == QLatin1String(field)) return sheet::CellValue(displayText(q.value(record, c.field), c, displayContext()));
    return sheet::CellValue();
  };
  auto party = [&](const char* id, const char* name) {
    // Builds "(id) name", e.g. id 0000001 with name Главный склад gives "(0000001) Главный склад".
    return sheet::CellValue(QStringLiteral("(") + q.value(record, QLatin1String(id)).toString() + QStringLiteral(") ") +
                            q.value(record, QLatin1String(name)).toString());
  };
  switch (code) {
    case 1: return valueCell(record, QStringLiteral("ORDER_ID"));
    case 25: return party("ORDER_CUST_ID", "ORDER_CUST_NAME");
    case 26: return party("ORDER_SENDER_ID", "ORDER_SENDER_NAME");
    case 6: return shown("ORDER_DATE");
    case 8: return text("ORDER_PERIOD_NAME");
    case 9: return shown("ORDER_PC");
    case 10: return shown("ORDER_TYPE_CP");
    case 11: return valueCell(record, QStringLiteral("ORDER_AMOUNT_CP"));
    case 13: return valueCell(record, QStringLiteral("ORDER_SUM_SCORES"));
    case 15: return valueCell(record, QStringLiteral("ORDER_CALC_PRICES"));
    case 16: return shown("ORDER_TYPE");
    case 17: return text("ORDER_REMARK");
    case 18: return valueCell(record, QStringLiteral("ORDER_SESSION_ID"));
    // A code that the layout does not use gives an empty cell.
    default: return {};
  }
}

}  // namespace tvx
