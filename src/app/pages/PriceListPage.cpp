/*
 * Builds the price list page as a vertical splitter of three sections (series, goods and price
 * categories), each a toolbar over a grid bound to one of the catalogue's lists. The buttons only
 * forward to catalogue, price list, participant and import operations. The goods grid's columns
 * are not fixed: rebuildPriceColumns inserts one money column per price category after the leading
 * goods columns. The constructor connects it to priceCategoriesChanged and then calls it once, so
 * the columns exist from the start and follow every later change. The goods section must already
 * be built by then, since rebuildPriceColumns writes into goods_.
 */
#include "app/pages/PriceListPage.h"

#include <QBoxLayout>
#include <QSplitter>
#include <QToolButton>

#include "app/pages/PageParts.h"
#include "app/pages/PageServices.h"
#include "ui/DataGrid.h"
#include "app/Office.h"

namespace tvx {

namespace {

// Price columns come after the three leading goods columns (Артикул, Наименование, Баллы).
constexpr int kFirstPriceColumn = 3;
// The width of every price column that rebuildPriceColumns inserts.
constexpr int kPriceColumnWidth = 120;

// The font and background colour fields are listed here because setRowColorFields names them to
// colour each series row.
QVector<ColumnDef> seriesColumns() {
  return {
      gridColumn("SERIE_ID", "№ серии", 70, Display::Number),
      gridColumn("SERIE_NAME", "Название", 450),
      gridColumn("SERIE_REPORT_TYPE", "Тип отчетности", 200, Display::Code, CodeList::SerieReportTypes),
      gridColumn("SERIE_TYPE", "Статус", 200, Display::Code, CodeList::SerieTypes),
      gridColumn("SERIE_FONT_COLOR", "Цвет шрифта", 100, Display::Colour),
      gridColumn("SERIE_BACKGROUND_COLOR", "Цвет фона", 100, Display::Colour),
      gridColumn("SERIE_REMARK", "Примечание", 500),
  };
}

// The goods columns without prices.
QVector<ColumnDef> fixedGoodsColumns() {
  // Order matters: kFirstPriceColumn counts the first three entries, so adding or moving a column
  // ahead of "Баллы" shifts where the price columns land.
  return {
      gridColumn("GOOD_ARTICLE", "Артикул", 70, Display::Number),
      gridColumn("GOOD_NAME", "Наименование", 450),
      gridColumn("GOOD_SCORE", "Баллы", 100, Display::Money),
      gridColumn("GOOD_SERIE_ID", "№ серии", 70, Display::Number),
      gridColumn("GOOD_SERIE_NAME", "Название серии", 450),
      gridColumn("GOOD_TYPE", "Тип", 150, Display::Code, CodeList::GoodTypes),
      gridColumn("SERIE_FONT_COLOR", "Цвет шрифта", 100, Display::Colour),
      gridColumn("SERIE_BACKGROUND_COLOR", "Цвет фона", 100, Display::Colour),
      gridColumn("SERIE_REPORT_TYPE", "Отчетность", 150, Display::Code, CodeList::SerieReportTypes),
  };
}

QVector<ColumnDef> categoryColumns() {
  return {
      gridColumn("PC_ID", "№ категории", 120, Display::Number),
      gridColumn("PC_NAME", "Название", 500),
      gridColumn("PC_CURRENCY", "Валюта", 200, Display::Currency),
      gridColumn("PC_TYPE", "Статус", 200, Display::Code, CodeList::PCTypes),
  };
}

}  // namespace

// Only the office reference is kept; the services are used just to reach it here.
PriceListPage::PriceListPage(PageServices& services, QWidget* parent) : QWidget(parent), office_(services.office()) {
  QVBoxLayout* page = makePageLayout(this, 4);

  // Non-collapsible children keep any of the three sections from being dragged shut.
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("psplPriceList"));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(buildSeriesSection(splitter));
  splitter->addWidget(buildGoodsSection(splitter));
  splitter->addWidget(buildCategoriesSection(splitter));
  // Extra height is shared among the sections in the ratio 2:3:2, so the goods grid grows the
  // most.
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  splitter->setStretchFactor(2, 2);
  page->addWidget(splitter);

  // The connection comes after buildGoodsSection has set goods_, which rebuildPriceColumns needs.
  // The first call puts the price columns in before any signal arrives.
  connect(&office_.catalogue, &Catalogue::priceCategoriesChanged, this, &PriceListPage::rebuildPriceColumns);
  rebuildPriceColumns();
}

QWidget* PriceListPage::buildSeriesSection(QWidget* parent) {
  // makeSection returns the panel and its parts; the toolbar and grid are attached to them later
  // by addToolbarAndGrid.
  const PageSection section = makeSection(parent, "ppnlSeries", office_, "pcbSeries", QStringLiteral("Серии"));
  QWidget* panel = section.panel;

  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  bar->addWidget(makeRefreshButton(panel, "prsbSerieUpdate", QStringLiteral("Обновить список серий"),
                                   [this] { office_.catalogue.serieRefresh(); }));
  bar->addWidget(makeOperationButton(panel, "prsbSerieNew", QStringLiteral("Добавить новую серию"), Glyph::New,
                                     [this] { office_.catalogue.serieNew(); }));
  bar->addWidget(makeOperationButton(panel, "prsbSerieEdit", QStringLiteral("Редактировать информацию о текущей серии"),
                                     Glyph::Edit, [this] { office_.catalogue.serieEdit(); }));
  bar->addWidget(makeOperationButton(panel, "prsbSerieDelete", QStringLiteral("Удалить текущую серию"), Glyph::Delete,
                                     [this] { office_.catalogue.serieDelete(); }));

  const ListGrid list =
      addToolbarAndGrid(section, bar, "pdgeSeries", office_, office_.catalogue.serieList(), seriesColumns(), GridRows::CurrentCell);
  pdgeSeries_ = list.grid;
  series_ = list.model;
  // Each series row takes its colours from its own SERIE_FONT_COLOR and SERIE_BACKGROUND_COLOR
  // fields.
  series_->setRowColorFields(QStringLiteral("SERIE_FONT_COLOR"), QStringLiteral("SERIE_BACKGROUND_COLOR"));
  return panel;
}

QWidget* PriceListPage::buildGoodsSection(QWidget* parent) {
  const PageSection section = makeSection(parent, "ppnlGoods", office_, "pcbGoods", QStringLiteral("Прайс-лист"));
  QWidget* panel = section.panel;

  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  // re-reading the categories announces the new price fields, which rebuilds the columns
  bar->addWidget(makeRefreshButton(panel, "prsbGoodUpdate", QStringLiteral("Обновить прайс-лист"),
                                   [this] { office_.catalogue.priceCategoryRefresh(); }));
  bar->addWidget(makeOperationButton(panel, "prsbGoodNew", QStringLiteral("Добавить новую прозицию в прайс-лист"),
                                     Glyph::New, [this] { office_.catalogue.goodNew(); }));
  bar->addWidget(makeOperationButton(panel, "prsbGoodEdit",
                                     QStringLiteral("Редактировать информацию о текущей позиции прайс-листа"),
                                     Glyph::Edit, [this] { office_.catalogue.goodEdit(); }));
  bar->addWidget(makeOperationButton(panel, "prsbGoodDelete", QStringLiteral("Удалить текущую позицию прайс-листа"),
                                     Glyph::Delete, [this] { office_.catalogue.goodDelete(); }));
  // The gap sets the print and import buttons apart from the editing buttons.
  addToolbarGap(bar);
  // The printed list uses the sale price category of the current supplier's store. The result of
  // storeGetSalePC is passed straight to priceListShow.
  bar->addWidget(makeOperationButton(panel, "prsbGoodPrint", QStringLiteral("Печатать прайс-лист"), Glyph::Print, [this] {
    office_.priceLists.priceListShow(office_.participants.storeGetSalePC(office_.core.curSupplier));
  }));
  bar->addWidget(makeOperationButton(panel, "prsbGoodImport", QStringLiteral("Импортировать прайс-лист"), Glyph::Import,
                                     [this] { office_.goodsImport.goodsImport(); }));

  const ListGrid list =
      addToolbarAndGrid(section, bar, "pdgeGoods", office_, office_.catalogue.goodList(), fixedGoodsColumns(), GridRows::CurrentCell);
  pdgeGoods_ = list.grid;
  goods_ = list.model;
  // Goods rows take their series' colours. The colour fields stay among the fixed columns that
  // rebuildPriceColumns keeps.
  goods_->setRowColorFields(QStringLiteral("SERIE_FONT_COLOR"), QStringLiteral("SERIE_BACKGROUND_COLOR"));
  return panel;
}

QWidget* PriceListPage::buildCategoriesSection(QWidget* parent) {
  const PageSection section = makeSection(parent, "ppnlPC", office_, "pcbPC", QStringLiteral("Категории цен"));
  QWidget* panel = section.panel;

  // the price columns follow category changes through priceCategoriesChanged
  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  // This is the same category refresh as the goods section's update button, so either one rebuilds
  // the price columns.
  bar->addWidget(makeRefreshButton(panel, "prsbPCUpdate", QStringLiteral("Обновить список категорий цен"),
                                   [this] { office_.catalogue.priceCategoryRefresh(); }));
  bar->addWidget(makeOperationButton(panel, "prsbPCNew", QStringLiteral("Добавить новую категорию цен"), Glyph::New,
                                     [this] { office_.catalogue.priceCategoryNew(); }));
  bar->addWidget(makeOperationButton(panel, "prsbPCEdit",
                                     QStringLiteral("Редактировать информацию о текущей категоию цен"), Glyph::Edit,
                                     [this] { office_.catalogue.priceCategoryEdit(); }));
  bar->addWidget(makeOperationButton(panel, "prsbPCDelete", QStringLiteral("Удалить текущую категорию цен"),
                                     Glyph::Delete, [this] { office_.catalogue.priceCategoryDelete(); }));

  const ListGrid list =
      addToolbarAndGrid(section, bar, "pdgePC", office_, office_.catalogue.priceCategoryList(), categoryColumns(), GridRows::CurrentCell);
  pdgePC_ = list.grid;
  categories_ = list.model;
  return panel;
}

// Example: with categories (5, "Опт") and (7, "Розница"), the fields "PC5" and "PC7" go in at
// positions 3 and 4. The grid then reads Артикул, Наименование, Баллы, Опт, Розница, № серии and
// so on, and each inserted column carries its category id in tag.
void PriceListPage::rebuildPriceColumns() {
  // Reading the categories' names does not move the category list, so its current row stays.
  QVector<ColumnDef> columns = fixedGoodsColumns();
  // at moves on by one with each insertion, so the columns keep the order priceCategories()
  // yields. With no categories, the grid gets only the fixed columns.
  int at = kFirstPriceColumn;
  for (const auto& [id, name] : office_.catalogue.priceCategories()) {
    ColumnDef c = gridColumn(QStringLiteral("PC%1").arg(id), name, kPriceColumnWidth, Display::Money);
    c.tag = id;
    columns.insert(at++, c);
  }
  // The whole column set is replaced each time, so repeated calls never pile up price columns.
  goods_->setColumns(std::move(columns));
}

}  // namespace tvx
