/*
 * Builds two stock reports over the current balances (period 0) in RESERVES. ReservesReport lists
 * one store's articles priced in one chosen category; its SQL is a base text plus series, quantity
 * and sort fragments chosen by the indexes condition, quantity and sortBy. Its rows are coloured
 * by series, and it exports seven coded columns with the category below the totals.
 * ConsolidatedReservesReport sums the balances of stores whose customer type is not 1 or 2, priced
 * in a supply and a sale category, and exports every grid column. All values reach the query as
 * parameters.
 */
#include "reports/ReservesReport.h"

#include "data/Seam.h"

namespace tvx {

namespace {

// The where clause's outer parenthesis is left open here. prepareQuery appends the chosen
// conditions and closes it before the order by. Because the joins are inner, an article with no
// price in the category or no series is not listed.
const QString kSql = QStringLiteral(
    "select R.RES_PERIOD_ID, R.RES_STORE_ID, R.RES_ARTICLE, G.GOOD_NAME as RES_GOOD_NAME, R.RES_QTY, "
    "G.GOOD_SCORE as RES_GOOD_SCORE, G.GOOD_SCORE * R.RES_QTY as RES_GOOD_SUM_SCORES, P.PR_PRICE as RES_GOOD_PRICE, "
    "P.PR_PRICE * R.RES_QTY as RES_GOOD_SUM_PRICES, G.GOOD_SERIE_ID as RES_GOOD_SERIE_ID, "
    "S.SERIE_NAME as RES_GOOD_SERIE_NAME, S.SERIE_REPORT_TYPE as RES_GOOD_SERIE_REPORT_TYPE, "
    "S.SERIE_FONT_COLOR as RES_GOOD_SERIE_FONT_COLOR, S.SERIE_BACKGROUND_COLOR as RES_GOOD_SERIE_BACKGROUND_COLOR "
    "from RESERVES R, PRICES P, GOODS G, SERIES S "
    "where ((R.RES_ARTICLE = G.GOOD_ARTICLE) and (P.PR_ARTICLE = G.GOOD_ARTICLE) and (P.PR_CATEGORY = :PC)"
    " and (G.GOOD_SERIE_ID = S.SERIE_ID) and (R.RES_PERIOD_ID = 0) and (R.RES_STORE_ID = :STORE)");

// Index 0 adds no series filter; 1 and 2 keep series whose report type is 0 or 1.
const char* const kConditions[] = {"", " and (S.SERIE_REPORT_TYPE = 0)", " and (S.SERIE_REPORT_TYPE = 1)"};
// Index 0 adds no quantity filter; for example, index 3 keeps zero and positive balances.
const char* const kQuantities[] = {"",
                                   " and (R.RES_QTY < 0)",
                                   " and (R.RES_QTY = 0)",
                                   " and (R.RES_QTY >= 0)",
                                   " and (R.RES_QTY > 0)",
                                   " and (R.RES_QTY <> 0)"};
const char* const kOrders[] = {" order by G.GOOD_SERIE_ID, R.RES_ARTICLE", " order by R.RES_ARTICLE",
                               " order by R.RES_QTY", " order by G.GOOD_NAME, G.GOOD_SERIE_ID, R.RES_ARTICLE"};

// Returns the fragment at an in-range index, otherwise `otherwise`. For example, quantity −1 or 6
// adds no filter, and an unknown sortBy orders by article.
template <size_t N>
QString pick(const char* const (&texts)[N], int index, const char* otherwise = "") {
  return QString::fromUtf8(index >= 0 && index < int(N) ? texts[index] : otherwise);
}

// Export codes 1 to 7 read these fields in order: code 2 reads RES_GOOD_NAME, and code 1 reads
// RES_ARTICLE rather than the query's first field RES_PERIOD_ID.
const QString kReservesFields[] = {QStringLiteral("RES_ARTICLE"),       QStringLiteral("RES_GOOD_NAME"),
                                   QStringLiteral("RES_QTY"),           QStringLiteral("RES_GOOD_SCORE"),
                                   QStringLiteral("RES_GOOD_SUM_SCORES"), QStringLiteral("RES_GOOD_PRICE"),
                                   QStringLiteral("RES_GOOD_SUM_PRICES")};

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

ReservesReport::ReservesReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, const QString& storeId,
                               const QString& storeName, int defaultCategory,
                               QVector<QPair<int, QString>> categories)
    : ReportModel(core, catalogue, sink), storeId_(storeId), storeName_(storeName), categories_(std::move(categories)) {
  setCategory(defaultCategory);
}

// With duplicate ids the last match wins; an id not in the list leaves index −1, which
// checkCategory reports.
void ReservesReport::setCategory(int pcId) {
  categoryIndex_ = -1;
  for (int i = 0; i < categories_.size(); ++i)
    if (categories_[i].first == pcId) categoryIndex_ = i;
}

QString ReservesReport::caption() const {
  return QStringLiteral("Остатки склада \"(%1) %2\"").arg(storeId_, storeName_);
}

bool ReservesReport::checkCategory() {
  if (categoryIndex_ >= 0) return true;
  core().showMessageDlg(caption(), QStringLiteral("Выберите категорию цен!"), kMsgInfo);
  return false;
}

// The category check comes before select, so a report without a category shows the message instead
// of querying; a database error from select still reaches the caller.
bool ReservesReport::choose() {
  if (!checkCategory()) return false;
  select();
  return true;
}

QVector<ColumnDef> ReservesReport::columns() const {
  return {
      {QStringLiteral("RES_ARTICLE"), QStringLiteral("Артикул"), 70, Display::Number, {}, kCentre},
      {QStringLiteral("RES_GOOD_NAME"), QStringLiteral("Наименование"), 350},
      {QStringLiteral("RES_QTY"), QStringLiteral("Кол-во"), 60, Display::Number, {}, kRight},
      {QStringLiteral("RES_GOOD_SCORE"), QStringLiteral("Баллы"), 100, Display::Money, {}, kRight},
      {QStringLiteral("RES_GOOD_SUM_SCORES"), QStringLiteral("Сумма баллов"), 120, Display::Money, {}, kRight},
      {QStringLiteral("RES_GOOD_PRICE"), QStringLiteral("Цена"), 100, Display::Money, {}, kRight},
      {QStringLiteral("RES_GOOD_SUM_PRICES"), QStringLiteral("Сумма"), 120, Display::Money, {}, kRight},
      {QStringLiteral("RES_GOOD_SERIE_ID"), QStringLiteral("№ серии"), 70, Display::Number, {}, kRight},
      {QStringLiteral("RES_GOOD_SERIE_NAME"), QStringLiteral("Название серии"), 350},
  };
}

QPair<QString, QString> ReservesReport::rowColorFields() const {
  return {QStringLiteral("RES_GOOD_SERIE_FONT_COLOR"), QStringLiteral("RES_GOOD_SERIE_BACKGROUND_COLOR")};
}

void ReservesReport::prepareQuery(ListDataSet& query) {
  // Example: condition 1, quantity 4 and sortBy 2 end the text with "(R.RES_STORE_ID = :STORE) and
  // (S.SERIE_REPORT_TYPE = 0) and (R.RES_QTY > 0)) order by R.RES_QTY".
  query.setSql(kSql + pick(kConditions, condition) + pick(kQuantities, quantity) + QStringLiteral(")") +
               pick(kOrders, sortBy, " order by R.RES_ARTICLE"));
  // select() does not call checkCategory, so with no category chosen the parameter is bound as 0.
  query.setParam(QStringLiteral("PC"), categoryIndex_ < 0 ? 0 : categories_[categoryIndex_].first);
  query.setParam(QStringLiteral("STORE"), storeId_);
}

QString ReservesReport::variable(const QString& name) {
  if (name == QLatin1String("StoreID")) return storeId_;
  if (name == QLatin1String("StoreName")) return storeName_;
  // ShowPC gives the form the chosen category's name.
  if (name == QLatin1String("ShowPC")) return categoryName();
  return QString();
}

sheet::ReportExport ReservesReport::exportLayout() {
  sheet::ReportExport e;
  e.title = caption();
  e.titleStyle = sheet::TitleStyle::Title;  // the plain title, then size 14
  // These codes go through this class's cell() below, not through the query's column order, so
  // "Сумма" appears twice with two different codes.
  e.columns = {{QStringLiteral("Артикул"), 1},
               {QStringLiteral("Наименование"), 2},
               {QStringLiteral("Кол-во"), 3},
               {QStringLiteral("Баллы"), 4},
               {QStringLiteral("Сумма"), 5},
               {QStringLiteral("Цена"), 6},
               {QStringLiteral("Сумма"), 7}};
  e.totalsLabelColumn = 3;
  e.totals = {{5, 4, 5}, {7, 6, 7}};
  const QString pcLine = QStringLiteral("Категория цен: ") + categoryName();
  // The category line is merged across the seven export columns, two rows below the totals row.
  e.extraLines = [pcLine](sheet::Workbook& wb, int totalsRow) { wb.merge(totalsRow + 2, 1, totalsRow + 2, 7, pcLine); };
  e.printTitleRow = 2;
  return e;
}

sheet::CellValue ReservesReport::cell(int record, int code) {
  // A code outside 1 to 7 gives an empty cell.
  if (code < 1 || code > 7) return {};
  return valueCell(record, kReservesFields[code - 1]);
}

// ---- consolidated balance of all stores

ConsolidatedReservesReport::ConsolidatedReservesReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink,
                                                       QVector<QPair<int, QString>> categories, int supplyCategory,
                                                       int saleCategory)
    : ReportModel(core, catalogue, sink),
      supplyCategory(supplyCategory),
      saleCategory(saleCategory),
      categories_(std::move(categories)) {}

// An unknown category id gives an empty name, so the export line then ends after its label.
QString ConsolidatedReservesReport::categoryName(int pcId) const {
  for (const auto& [id, name] : categories_)
    if (id == pcId) return name;
  return QString();
}

QVector<ColumnDef> ConsolidatedReservesReport::columns() const {
  return {
      {QStringLiteral("ARTICLE"), QStringLiteral("Артикул"), 70, Display::Number, {}, kCentre},
      {QStringLiteral("GOOD_NAME"), QStringLiteral("Наименование"), 350},
      {QStringLiteral("QTY"), QStringLiteral("Кол-во"), 60, Display::Number, {}, kRight},
      {QStringLiteral("GOOD_SCORE"), QStringLiteral("Баллы"), 90, Display::Money, {}, kRight},
      {QStringLiteral("SUM_SCORE"), QStringLiteral("Всего"), 100, Display::Money, {}, kRight},
      {QStringLiteral("GOOD_SUPLLY_PRICE"), QStringLiteral("Цена п."), 90, Display::Money, {}, kRight},
      {QStringLiteral("SUM_SUPLLY_PRICE"), QStringLiteral("Всего"), 100, Display::Money, {}, kRight},
      {QStringLiteral("GOOD_PRICE"), QStringLiteral("Цена"), 90, Display::Money, {}, kRight},
      {QStringLiteral("SUM_PRICE"), QStringLiteral("Всего"), 100, Display::Money, {}, kRight},
  };
}

void ConsolidatedReservesReport::prepareQuery(ListDataSet& query) {
  // One pass over the current balances of the stores that hold stock, summed per article: a
  // supplier's balance is what it delivered, below zero, and counts for no stock. Articles whose
  // balances add up to 0 are left out.
  query.setSql(QStringLiteral(
      "select G.GOOD_ARTICLE as ARTICLE, G.GOOD_NAME, T.QTY, G.GOOD_SCORE, G.GOOD_SCORE * T.QTY as SUM_SCORE, "
      "PS.PR_PRICE as GOOD_SUPLLY_PRICE, PS.PR_PRICE * T.QTY as SUM_SUPLLY_PRICE, PP.PR_PRICE as GOOD_PRICE, "
      "PP.PR_PRICE * T.QTY as SUM_PRICE "
      "from (select R.RES_ARTICLE, sum(R.RES_QTY) as QTY from RESERVES R where (R.RES_PERIOD_ID = 0) and "
      "not exists (select 1 from CUSTOMERS C where (C.CUST_ID = R.RES_STORE_ID) and (C.CUST_TYPE in (1, 2))) "
      "group by R.RES_ARTICLE) T join GOODS G on G.GOOD_ARTICLE = T.RES_ARTICLE "
      "left join PRICES PS on (PS.PR_ARTICLE = G.GOOD_ARTICLE) and (PS.PR_CATEGORY = :SUPPLY_PC) "
      "left join PRICES PP on (PP.PR_ARTICLE = G.GOOD_ARTICLE) and (PP.PR_CATEGORY = :SALE_PC) "
      "where T.QTY <> 0 order by G.GOOD_ARTICLE"));
  // The left joins keep an article that has no price in a category; its price and sum are then
  // null and export as empty cells.
  query.setParam(QStringLiteral("SUPPLY_PC"), supplyCategory);
  query.setParam(QStringLiteral("SALE_PC"), saleCategory);
}

sheet::ReportExport ConsolidatedReservesReport::exportLayout() {
  sheet::ReportExport e;
  e.title = caption();
  e.titleStyle = sheet::TitleStyle::Title;
  const QVector<ColumnDef> defs = columns();
  // Code n is the nth grid column. The default cell() reads the query's nth field, and the select
  // list names the fields in the same order as columns().
  for (int i = 0; i < defs.size(); ++i) e.columns.append({defs[i].title, i + 1});
  e.totalsLabelColumn = 4;
  e.totals = {{5, 0, 0}, {7, 0, 0}, {9, 0, 0}};
  // the categories the prices come from, below the totals
  const QStringList lines = {QStringLiteral("Категория цен \"Цена п.\": ") + categoryName(supplyCategory),
                             QStringLiteral("Категория цен \"Цена\": ") + categoryName(saleCategory)};
  // The two category lines go two and three rows below the totals row, each merged across all nine
  // columns.
  e.extraLines = [lines](sheet::Workbook& wb, int totalsRow) {
    for (int i = 0; i < lines.size(); ++i) wb.merge(totalsRow + 2 + i, 1, totalsRow + 2 + i, 9, lines[i]);
  };
  e.printTitleRow = 2;
  return e;
}

}  // namespace tvx
