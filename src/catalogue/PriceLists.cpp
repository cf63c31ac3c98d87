/*
 * Builds the four price lists from two queries: the series of the kind's series type, and all
 * their goods with the distributors' and clients' prices joined in. ListQueries opens both in the
 * editing transaction and reads every row. It rolls back a transaction it started itself, then
 * indexes the goods rows by series into contiguous ranges. Printing hands the series to the report
 * as master rows and a SeriesGoods window over the goods as detail rows; the window follows each
 * master row through those ranges. Export walks the same ranges to write a merged title row per
 * series followed by its goods rows.
 */
#include "catalogue/PriceLists.h"

#include <QHash>
#include <stdexcept>

#include "printing/Report.h"
#include "printing/ReportData.h"
#include "spreadsheet/ExportSheet.h"

namespace tvx {

namespace {

// Per kind: the series type it lists, its printed form, its export title and columns (title, code).
struct KindSpec {
  // Bound to :TYPE in both queries, so the series and the goods are filtered by the same series
  // type.
  int serieType;
  const char* form;
  const char* printTitle;
  const char* exportTitle;
  // Codes are read by the value lambda in exportToExcel: 1 article, 2 name, 3 score, 4
  // distributors' price, 5 clients' price, 6 clients' minus distributors'; printing does not use
  // them.
  QVector<QPair<const char*, int>> columns;
};

// Indexed by PriceListChoice::Kind, so the table order must stay Distributors, Clients, Office,
// Literature; any other kind throws std::invalid_argument, which print and exportToExcel let
// through.
const KindSpec& spec(int kind) {
  static const KindSpec kinds[] = {
      {0, "pricelist-distributors", "Прайс-лист для дистрибьюторов", "Прайс-лист для дистрибьюторов",
       {{"Артикул", 1}, {"Наименование", 2}, {"Баллы", 3}, {"Цена", 4}}},
      {0, "pricelist-clients", "Прайс-лист для клиентов", "Прайс-лист для клиентов",
       {{"Артикул", 1}, {"Наименование", 2}, {"Цена", 5}}},
      {0, "pricelist-office", "Прайс-лист для склада", "Прайс-лист для сотрудников складов",
       {{"Артикул", 1}, {"Наименование", 2}, {"Баллы", 3}, {"Цена Д.", 4}, {"Цена К.", 5}, {"Разн.", 6}}},
      {2, "pricelist-literature", "Прайс-лист на литературу", "Прайс-лист на литературу",
       {{"Артикул", 1}, {"Наименование", 2}, {"Цена", 4}}},
  };
  if (kind < 0 || kind > 3) throw std::invalid_argument("no such price list");
  return kinds[kind];
}

// Series come in SERIE_ID order, and the export writes them in that order.
const QString kSeriesSql = QStringLiteral(
    "select SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE, SERIE_FONT_COLOR, SERIE_BACKGROUND_COLOR, "
    "SERIE_REMARK from SERIES where (SERIE_TYPE = :TYPE) order by SERIE_ID");

// The goods of every series of the kind in one query, in series order and, within a series, by
// article (literature: by name and article); prices by unique key, null where there is none.
QString goodsSql(int kind) {
  // Ordering by GOOD_SERIE_ID first keeps each series' goods in consecutive rows, which the
  // (first, count) ranges built in ListQueries rely on. The left joins keep goods that have no
  // price in a category; their price columns come back null.
  return QStringLiteral(
             "select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_SCORE, PD.PR_PRICE as GOOD_DISTR_PRICE, "
             "PC.PR_PRICE as GOOD_CLIENT_PRICE, G.GOOD_SERIE_ID, G.GOOD_TYPE "
             "from GOODS G join SERIES S on S.SERIE_ID = G.GOOD_SERIE_ID "
             "left join PRICES PD on PD.PR_ARTICLE = G.GOOD_ARTICLE and PD.PR_CATEGORY = :DPC "
             "left join PRICES PC on PC.PR_ARTICLE = G.GOOD_ARTICLE and PC.PR_CATEGORY = :CPC "
             "where S.SERIE_TYPE = :TYPE order by G.GOOD_SERIE_ID, ") +
         (kind == PriceListChoice::Literature ? QStringLiteral("G.GOOD_NAME, G.GOOD_ARTICLE")
                                              : QStringLiteral("G.GOOD_ARTICLE"));
}

// The goods of the series the master row stands on: a window on the one goods query.
class SeriesGoods : public printing::ReportDataSet {
 public:
  // Keeps a reference to the ranges, so the ListQueries owning them must outlive this object, as
  // it does in print.
  SeriesGoods(ListDataSet& goods, const QHash<qint64, QPair<int, int>>& ranges)
      : all_(goods), ranges_(ranges) {}
  // Zero until followMaster runs, and zero for a series that has no goods.
  int rowCount() override { return count_; }
  bool hasColumn(const QString& column) const override { return all_.hasColumn(column); }
  QString text(int row, const QString& column) override { return all_.text(first_ + row, column); }
  std::optional<Decimal> number(int row, const QString& column) override { return all_.number(first_ + row, column); }
  void followMaster(printing::ReportDataSet& master, int masterRow) override {
    const auto id = master.number(masterRow, QStringLiteral("SERIE_ID"));
    // The id is rescaled to zero decimals and its units are used as the key, so SERIE_ID 12 looks
    // up key 12; a null id or a series absent from the ranges gives the empty window (0, 0).
    const auto range = id ? ranges_.value(id->rescaled(0).units(), {0, 0}) : QPair<int, int>{0, 0};
    first_ = range.first;
    count_ = range.second;
  }

 private:
  printing::ListReportData all_;
  const QHash<qint64, QPair<int, int>>& ranges_;
  int first_ = 0;
  int count_ = 0;
};

// Both queries of a list, read whole in the editing transaction, which is rolled back at once
// when the list started it.
struct ListQueries {
  // Both data sets share the core's editing transaction, which is started here only if it is not
  // already active.
  ListQueries(Core& core, const PriceListChoice& c)
      : core_(core), series(QStringLiteral("pricelistSeries"), core.editTransaction()),
        goods(QStringLiteral("pricelistGoods"), core.editTransaction()) {
    if (!core.editTransaction().isActive()) {
      core.editTransaction().start();
      started_ = true;
    }
    const int type = spec(c.kind).serieType;
    series.setSql(kSeriesSql);
    series.setParam(QStringLiteral("TYPE"), type);
    goods.setSql(goodsSql(c.kind));
    goods.setParam(QStringLiteral("TYPE"), type);
    goods.setParam(QStringLiteral("DPC"), c.distrCategory.value_or(0));
    goods.setParam(QStringLiteral("CPC"), c.clientCategory.value_or(0));
    series.open();
    goods.open();
    series.recordCount();
    const int n = goods.recordCount();
    // every row is read: the preview and the export hold no transaction
    if (started_) {
      // Rollback errors are ignored; clearing started_ keeps the destructor from rolling back a
      // second time.
      ignoringErrors([&] { core.editTransaction().rollback(); });
      started_ = false;
    }
    // Records each series' first goods row and its row count. Example: goods rows of series 5, 5,
    // 7 give 5 → (0, 2) and 7 → (2, 1).
    for (int r = 0; r < n; ++r) {
      const qint64 id = goods.value(r, QStringLiteral("GOOD_SERIE_ID")).toInt();
      auto& range = ranges[id];
      if (range.second == 0) range.first = r;
      ++range.second;
    }
  }
  ~ListQueries() {
    series.release();
    goods.release();
    if (started_) ignoringErrors([&] { core_.editTransaction().rollback(); });
  }

  Core& core_;
  bool started_ = false;
  ListDataSet series;
  ListDataSet goods;
  QHash<qint64, QPair<int, int>> ranges;  // series -> (first goods row, count)
};

}  // namespace

PriceLists::PriceLists(Core& core, Catalogue& catalogue, CatalogueDialogs& dialogs, printing::DocumentSink& sink)
    : core_(core), catalogue_(catalogue), dialogs_(dialogs), sink_(sink) {}

QVector<QPair<int, QString>> PriceLists::categories() { return catalogue_.readPriceCategories(); }

// A negative saleCategory leaves both categories unset, so the user has to choose them in the
// window.
void PriceLists::priceListShow(int saleCategory) {
  PriceListChoice choice;
  if (saleCategory >= 0) choice.distrCategory = choice.clientCategory = saleCategory;
  dialogs_.showPriceList(*this, choice, categories());
  if (core_.editTransaction().isActive()) ignoringErrors([&] { core_.editTransaction().rollback(); });
}

// The distributors' category is checked first, so when both are missing the result is 1 and only
// that message appears.
int PriceLists::checkCategories(const PriceListChoice& choice) {
  if (!choice.distrCategory) {
    core_.showMessageDlg(caption(), QStringLiteral("Не выбрана категория цены для дистрибьюторов!"), kMsgInfo);
    return 1;
  }
  if (!choice.clientCategory) {
    core_.showMessageDlg(caption(), QStringLiteral("Не выбрана категория цены для клиентов!"), kMsgInfo);
    return 2;
  }
  return 0;
}

// The queries and both data sets are locals, so they exist only until print returns after
// showReport.
bool PriceLists::print(const PriceListChoice& choice) {
  if (checkCategories(choice) != 0) return false;
  const KindSpec& k = spec(choice.kind);
  ListQueries q(core_, choice);
  printing::ListReportData series(q.series);
  SeriesGoods goods(q.goods, q.ranges);
  printing::Report report(QString::fromLatin1(k.form));
  report.setDataSet(QStringLiteral("ibqrSeries"), series);
  report.setDataSet(QStringLiteral("ibqrGoods"), goods);
  report.setTitle(QString::fromUtf8(k.printTitle));
  sink_.showReport(report);
  return true;
}

bool PriceLists::exportToExcel(const PriceListChoice& choice) {
  if (checkCategories(choice) != 0) return false;
  const KindSpec& k = spec(choice.kind);
  ListQueries q(core_, choice);
  // With no series the result is false and no workbook is asked for.
  const int seriesCount = q.series.recordCount();
  if (seriesCount == 0) return false;

  const int n = int(k.columns.size());
  auto value = [&](int row, int code) -> sheet::CellValue {
    auto decimal = [&](const char* column) {
      const fb::Value v = q.goods.value(row, QLatin1String(column));
      // A missing price counts as 0.00, so with a client price of 150.00 and no distributors'
      // price the difference column shows 150.00.
      return v.isNull() ? Decimal::fromUnits(0, 2) : v.toDecimal(2);
    };
    switch (code) {
      case 1: return static_cast<long long>(q.goods.value(row, QStringLiteral("GOOD_ARTICLE")).toInt());
      case 2: return q.goods.value(row, QStringLiteral("GOOD_NAME")).toString();
      case 3: return decimal("GOOD_SCORE");
      case 4: return decimal("GOOD_DISTR_PRICE");
      case 5: return decimal("GOOD_CLIENT_PRICE");
      case 6: return decimal("GOOD_CLIENT_PRICE") - decimal("GOOD_DISTR_PRICE");
      default: return QString();
    }
  };

  const QString path = sink_.workbookPath(QString::fromUtf8(k.exportTitle));
  {
    sheet::Workbook wb(path);
    wb.setBaseStyle({.fontName = QString::fromUtf8(sheet::kExportFontName)});
    sheet::putTitleRow(wb, 1, n, QString::fromUtf8(k.exportTitle), sheet::TitleStyle::Title);
    QStringList titles;
    for (const auto& c : k.columns) titles << QString::fromUtf8(c.first);
    sheet::putHeaderRow(wb, 2, titles);
    const sheet::CellStyle body{.fontSize = 9, .border = true, .borderColor = sheet::kBlue};
    sheet::CellStyle seriesTitle = body;
    seriesTitle.bold = true;
    seriesTitle.hAlign = sheet::HAlign::Center;
    // Row 1 is the title and row 2 the column headers; the series and their goods start at row 3.
    int row = 3;
    QVector<sheet::CellValue> cells(n);
    for (int s = 0; s < seriesCount; ++s) {
      const auto range = q.ranges.value(q.series.value(s, QStringLiteral("SERIE_ID")).toInt(), {0, 0});
      if (range.second == 0) continue;  // a series without goods takes no row
      wb.merge(row, 1, row, n, q.series.value(s, QStringLiteral("SERIE_NAME")).toString(), seriesTitle);
      ++row;
      // Example: a series with two goods takes a merged title row 3 and goods rows 4 and 5; the
      // next series' title goes on row 6.
      for (int g = range.first; g < range.first + range.second; ++g, ++row) {
        for (int c = 0; c < n; ++c) cells[c] = value(g, k.columns[c].second);
        wb.writeRow(row, 1, cells, body);
      }
    }
    wb.autoFitColumns(1, n);
    // Repeats the column-header row at the top of each printed page.
    wb.setPrintTitleRows(2, 2);
    wb.setMargins(sheet::kExportMarginsPt);
    wb.close();
  }
  // Reached only after the file is written; a failure to open it throws with the start-error text.
  if (!sink_.openWorkbook(path)) throw std::runtime_error(sheet::kStartErrorText);
  return true;
}

}  // namespace tvx
