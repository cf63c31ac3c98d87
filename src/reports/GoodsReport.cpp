/*
 * Builds a grouped sales query over items, orders, customers, goods, prices and series from the
 * report's public selection fields. In the same pass it writes a readable account of those
 * conditions, which the printed form and the export show. prepareQuery also records the grouping
 * it used, and the columns, row colours, form and export layout follow that record. They therefore
 * match the data last selected even after the field changes. choose refuses to select until the
 * price category is a listed one. WriteOffReport sums, per sender, the items that distributors
 * ordered in one period.
 */
#include "reports/GoodsReport.h"

#include <algorithm>

#include "data/Seam.h"
#include "util/Words.h"

namespace tvx {

namespace {

// The where clause's opening parenthesis is left open here; the group-by tail that prepareQuery
// appends last closes it.
const QString kFrom = QStringLiteral(
    " from ITEMS I, ORDERS O, CUSTOMERS C, GOODS G, PRICES P, SERIES S where ((I.ITEM_ORDER_ID = O.ORDER_ID) and "
    "(I.ITEM_ARTICLE = G.GOOD_ARTICLE) and (G.GOOD_SERIE_ID = S.SERIE_ID) and (G.GOOD_ARTICLE = P.PR_ARTICLE) and "
    "(P.PR_CATEGORY = :PC) and (O.ORDER_CUST_ID = C.CUST_ID)");
// The series columns go through max because they are not in the group by.
const QString kSerieColumns = QStringLiteral(
    "max(S.SERIE_ID) as SERIE_ID, max(S.SERIE_NAME) as SERIE_NAME, max(S.SERIE_FONT_COLOR) as SERIE_FONT_COLOR, "
    "max(S.SERIE_BACKGROUND_COLOR) as SERIE_BACKGROUND_COLOR");
const QString kByArticle = QStringLiteral(
    "select I.ITEM_ARTICLE as ARTICLE, max(G.GOOD_NAME) as GOOD_NAME, sum(I.ITEM_QTY) as QTY, "
    "max(G.GOOD_SCORE) as GOOD_SCORE, sum(I.ITEM_QTY * G.GOOD_SCORE) as SUM_SCORE, max(P.PR_PRICE) as GOOD_PRICE, "
    "sum(I.ITEM_QTY * P.PR_PRICE) as SUM_PRICE, ");
// By name, several articles can share a name, so score and price are averaged and the article
// shown is the largest of the group.
const QString kByName = QStringLiteral(
    "select max(I.ITEM_ARTICLE) as ARTICLE, G.GOOD_NAME as GOOD_NAME, sum(I.ITEM_QTY) as QTY, "
    "avg(G.GOOD_SCORE) as GOOD_SCORE, sum(I.ITEM_QTY * G.GOOD_SCORE) as SUM_SCORE, avg(P.PR_PRICE) as GOOD_PRICE, "
    "sum(I.ITEM_QTY * P.PR_PRICE) as SUM_PRICE, ");

struct Buyers {
  const char* sql;
  const char* text;
};
// Indexed by buyers; each row holds the SQL added to the where clause and its description.
const Buyers kBuyers[] = {
    {"", "закупки всех покупателей; "},
    {" and (C.CUST_TYPE >= 1000)", "закупленно только дистрибьюторами; "},
    {" and (C.CUST_TYPE = 4)", "закупленно только буферами; "},
    {" and (C.CUST_TYPE = 3)", "закупленно только складами; "},
    {" and (C.CUST_TYPE = 6)", "закупленно только служебными; "},
    {" and ((C.CUST_TYPE = 4) or (C.CUST_TYPE >= 1000))", "закупленно только дистрибьюторами и буферами; "},
    {" and ((C.CUST_TYPE = 3) or (C.CUST_TYPE = 4))", "закупленно только складами и буферами; "},
};

// A linear lookup; a key that is not in the list gives an empty name.
template <class T>
QString nameOf(const QVector<QPair<T, QString>>& list, const T& key) {
  for (const auto& p : list)
    if (p.first == key) return p.second;
  return QString();
}

QString day(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

// Starts on the current period, the main store and the first listed session, if there is one.
GoodsReport::GoodsReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, Lists lists)
    : ReportModel(core, catalogue, sink), lists_(std::move(lists)) {
  periodId = core.curPeriod;
  storeId = core.settings.mainStoreId;
  if (!lists_.sessions.isEmpty()) session = lists_.sessions.first();
}

QString GoodsReport::categoryName() const { return nameOf(lists_.categories, categoryId); }

bool GoodsReport::choose() {
  if (!checkCategory()) return false;
  select();
  return true;
}

// Any categoryId not among lists_.categories, including one never set, stops the selection with a
// message.
bool GoodsReport::checkCategory() {
  const bool known = std::any_of(lists_.categories.begin(), lists_.categories.end(),
                                 [&](const auto& p) { return p.first == categoryId; });
  if (!known) {
    core().showMessageDlg(caption(), QStringLiteral("Выберите категорию цен!"), kMsgInfo);
    return false;
  }
  return true;
}

void GoodsReport::prepareQuery(ListDataSet& query) {
  QString sql = (grouping == ByName ? kByName : kByArticle) + kSerieColumns + kFrom;
  QString text;
  QVector<QPair<QString, fb::Value>> params{{QStringLiteral("PC"), categoryId}};
  if (sessionOnly) {
    sql += QStringLiteral(" and (O.ORDER_SESSION_ID = :SESSION)");
    params.append({QStringLiteral("SESSION"), session});
    text += QStringLiteral("Только с сессией № %1; ").arg(session);
  }
  // The period and date clauses are skipped only when limiting to a nonzero session; with session
  // 0, the session clause and these clauses both apply.
  if (!sessionOnly || session == 0) {
    const QString period = QStringLiteral("\"%1\"").arg(nameOf(lists_.periods, periodId));
    const QString dates = QStringLiteral("заказы в период с %1 г. по %2 г.").arg(day(firstDate), day(lastDate));
    // PeriodOnly adds only the period clause, IgnorePeriod only the dates, and any other mode adds
    // both; the text follows the same three cases.
    if (periodMode != PeriodOnly) {
      sql += QStringLiteral(" and (O.ORDER_DATE >= :D1) and (O.ORDER_DATE <= :D2)");
      params.append({QStringLiteral("D1"), firstDate});
      params.append({QStringLiteral("D2"), lastDate});
    }
    if (periodMode != IgnorePeriod) {
      sql += QStringLiteral(" and (O.ORDER_PERIOD = :PER)");
      params.append({QStringLiteral("PER"), periodId});
    }
    if (periodMode == IgnorePeriod) text += dates + QStringLiteral("; ");
    else if (periodMode == DatesAndPeriod) text += dates + QStringLiteral(", включенные в отчетный период ") + period + QStringLiteral("; ");
    else text += QStringLiteral("заказы, включенные в отчетный период ") + period + QStringLiteral("; ");
  }
  if (condition == 1) {
    sql += QStringLiteral(" and (S.SERIE_REPORT_TYPE = 0)");
    text += QStringLiteral("только сетевой товар; ");
  } else if (condition == 2) {
    sql += QStringLiteral(" and (S.SERIE_REPORT_TYPE = 1)");
    text += QStringLiteral("только не сетевой товар; ");
  } else {
    text += QStringLiteral("весь ассортимент; ");
  }
  // A buyers value outside 0..6 falls back to row 0, which adds no clause and describes all
  // buyers.
  const Buyers& b = kBuyers[buyers >= 0 && buyers < 7 ? buyers : 0];
  sql += QString::fromUtf8(b.sql);
  text += QString::fromUtf8(b.text);
  if (storeOnly) {
    sql += QStringLiteral(" and (O.ORDER_SENDER_ID = :STORE)");
    params.append({QStringLiteral("STORE"), storeId});
    text += QStringLiteral("только заказы со склада \"(%1) %2\"; ").arg(storeId, nameOf(lists_.stores, storeId));
  }
  if (grouping == ByName) {
    // Column 2 of the select list is GOOD_NAME.
    sql += QStringLiteral(") group by G.GOOD_NAME order by 2");
    text += QStringLiteral("группировка по наименованию; ");
  } else {
    // By article, the order is select column 10, SERIE_FONT_COLOR, and then the article.
    sql += QStringLiteral(") group by I.ITEM_ARTICLE order by 10, 1");
    text += QStringLiteral("группировка по артикулу; ");
  }
  query.setSql(sql);
  for (const auto& p : params) query.setParam(p.first, p.second);
  // conditions_ and selectedGrouping_ change only here, when a query is prepared.
  conditions_ = text + QStringLiteral("Категория цен: ") + categoryName();
  selectedGrouping_ = grouping;
}

QVector<ColumnDef> GoodsReport::columns() const {
  ColumnDef article{QStringLiteral("ARTICLE"), QStringLiteral("Артикул"), 70, Display::Number, {}, Qt::AlignCenter};
  // The article column is hidden by name, where it holds only the largest article of a group.
  article.visible = selectedGrouping_ == ByArticle;
  return {
      article,
      {QStringLiteral("GOOD_NAME"), QStringLiteral("Наименование"), 350},
      {QStringLiteral("QTY"), QStringLiteral("Кол-во"), 60, Display::Number, {}, kRight},
      {QStringLiteral("GOOD_SCORE"), QStringLiteral("Баллы"), 100, Display::Money, {}, kRight},
      {QStringLiteral("SUM_SCORE"), QStringLiteral("Сумма баллов"), 120, Display::Money, {}, kRight},
      {QStringLiteral("GOOD_PRICE"), QStringLiteral("Цена"), 100, Display::Money, {}, kRight},
      {QStringLiteral("SUM_PRICE"), QStringLiteral("Сумма"), 120, Display::Money, {}, kRight},
      {QStringLiteral("SERIE_ID"), QStringLiteral("№ серии"), 70, Display::Number, {}, kRight},
      {QStringLiteral("SERIE_NAME"), QStringLiteral("Название серии"), 350},
  };
}

QPair<QString, QString> GoodsReport::rowColorFields() const {
  // Rows grouped by name get no series colours.
  if (selectedGrouping_ == ByName) return {};
  return {QStringLiteral("SERIE_FONT_COLOR"), QStringLiteral("SERIE_BACKGROUND_COLOR")};
}

QString GoodsReport::form() const {
  return selectedGrouping_ == ByName ? QStringLiteral("rep-goods-by-name") : QStringLiteral("rep-goods");
}

QString GoodsReport::variable(const QString& name) {
  if (name == QLatin1String("StrDate")) return words::dateInWords(QDate::currentDate());
  if (name == QLatin1String("Parametrs")) return conditions_;
  return QString();
}

sheet::ReportExport GoodsReport::exportLayout() {
  sheet::ReportExport e;
  e.title = caption();
  e.subtitle = QStringLiteral("Параметры выборки: ") + conditions_;
  const bool byName = selectedGrouping_ == ByName;
  if (!byName) e.columns.append({QStringLiteral("Артикул"), 1, sheet::HAlign::Center});
  e.columns.append({QStringLiteral("Наименование"), 2});
  e.columns.append({QStringLiteral("Кол-во"), 3});
  e.columns.append({byName ? QStringLiteral("Баллы (ср.)") : QStringLiteral("Баллы"), 4});
  e.columns.append({QStringLiteral("Сумма баллов"), 5});
  e.columns.append({byName ? QStringLiteral("Цена (ср.)") : QStringLiteral("Цена"), 6});
  e.columns.append({QStringLiteral("Сумма"), 7});
  // By name the sheet has no article column, so the label column and the totals entries built from
  // it move one place left. l 3 gives {5,4,5} and {7,6,7}; l 2 gives {4,3,4} and {6,5,6}.
  const int l = byName ? 2 : 3;
  e.totalsLabelColumn = l;
  e.totals = {{l + 2, l + 1, l + 2}, {l + 4, l + 3, l + 4}};
  e.printTitleRow = 2;
  return e;
}

sheet::CellValue GoodsReport::cell(int record, int code) {
  static const char* const fields[] = {"ARTICLE", "GOOD_NAME", "QTY", "GOOD_SCORE", "SUM_SCORE", "GOOD_PRICE",
                                       "SUM_PRICE", "SERIE_ID", "SERIE_NAME", "SERIE_FONT_COLOR",
                                       "SERIE_BACKGROUND_COLOR"};
  // Codes map by position to the select columns; codes outside 1..11 give an empty cell.
  if (code < 1 || code > 11) return {};
  return valueCell(record, QLatin1String(fields[code - 1]));
}

// ---- write-off

WriteOffReport::WriteOffReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, int period)
    : ReportModel(core, catalogue, sink), period_(period) {}

QVector<ColumnDef> WriteOffReport::columns() const {
  return {
      {QStringLiteral("SENDER_ID"), QStringLiteral("Номер"), 80},
      {QStringLiteral("SENDER_NAME"), QStringLiteral("Название"), 350},
      {QStringLiteral("SUM_SCORES"), QStringLiteral("Баллы"), 100, Display::Money, {}, kRight},
      {QStringLiteral("SUM_PRICES"), QStringLiteral("Сумма"), 120, Display::Money, {}, kRight},
  };
}

// The sums use each item's own score and price, over distributors' orders (CUST_TYPE from 1000) in
// the period on series of report type 0, grouped by sender. sqlCustName adds the sender's name
// outside the subquery, and the lowest scores come first.
void WriteOffReport::prepareQuery(ListDataSet& query) {
  query.setSql(QStringLiteral(
                   "select T.SENDER_ID, %1 as SENDER_NAME, T.SUM_SCORES, T.SUM_PRICES from ("
                   "select O.ORDER_SENDER_ID as SENDER_ID, SUM(I.ITEM_QTY * I.ITEM_SCORE) as SUM_SCORES, "
                   "SUM(I.ITEM_QTY * I.ITEM_PRICE) as SUM_PRICES from CUSTOMERS C, ORDERS O, ITEMS I, GOODS G, "
                   "SERIES S where ((C.CUST_ID = O.ORDER_CUST_ID) and (O.ORDER_ID = I.ITEM_ORDER_ID) and "
                   "(I.ITEM_ARTICLE = G.GOOD_ARTICLE) and (G.GOOD_SERIE_ID = S.SERIE_ID) and "
                   "(S.SERIE_REPORT_TYPE = 0) and (O.ORDER_PERIOD = :PERIOD) and (C.CUST_TYPE >= 1000)) "
                   "group by O.ORDER_SENDER_ID) T order by T.SUM_SCORES, T.SUM_PRICES")
                   .arg(sqlCustName("T.SENDER_ID")));
  query.setParam(QStringLiteral("PERIOD"), period_);
}

// Only Period is answered; other names get an empty string.
QString WriteOffReport::variable(const QString& name) {
  return name == QLatin1String("Period") ? core().periodName(period_) : QString();
}

}  // namespace tvx
