#include "app/pages/PriceListPage.h"

#include <QBoxLayout>
#include <QSplitter>
#include <QToolButton>

#include "app/Binding.h"
#include "app/pages/PageServices.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/CaptionBar.h"
#include "app/widgets/DataGrid.h"
#include "app/pages/PageParts.h"
#include "data/DataDM.h"

namespace tvx {

namespace {

// Price columns come after the three leading goods columns (Артикул, Наименование, Баллы).
constexpr int kFirstPriceColumn = 3;
constexpr int kPriceColumnWidth = 120;

QHBoxLayout* toolbarRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(1);
  return row;
}

void addToolbarGap(QHBoxLayout* row) { row->addSpacing(10); }

QToolButton* laterButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph) {
  QToolButton* b = makeToolButton(parent, name, hint, glyph);
  b->setEnabled(false);
  return b;
}

TCaptionBar* captionBar(QWidget* parent, const char* name, const QString& text, const TDataDM& dm) {
  auto* bar = new TCaptionBar(text, parent);
  bar->setObjectName(QLatin1String(name));
  bar->setColors(dm.CaptionColor, dm.CaptionFontColor, dm.CaptionShadowColor);
  return bar;
}

ColumnDef col(const QString& field, const QString& title, int width, Display display = Display::Text,
              CodeList list = CodeList::StoreTypes) {
  ColumnDef c;
  c.field = field;
  c.title = title;
  c.width = width;
  c.display = display;
  c.list = list;
  if (display == Display::Money || display == Display::Number) c.align = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

ColumnDef col(const char* field, const char* title, int width, Display display = Display::Text,
              CodeList list = CodeList::StoreTypes) {
  return col(QLatin1String(field), QString::fromUtf8(title), width, display, list);
}

QVector<ColumnDef> seriesColumns() {
  return {
      col("SERIE_ID", "№ серии", 70, Display::Number),
      col("SERIE_NAME", "Название", 450),
      col("SERIE_REPORT_TYPE", "Тип отчетности", 200, Display::Code, CodeList::SerieReportTypes),
      col("SERIE_TYPE", "Статус", 200, Display::Code, CodeList::SerieTypes),
      col("SERIE_FONT_COLOR", "Цвет шрифта", 100, Display::Number),
      col("SERIE_BACKGROUND_COLOR", "Цвет фона", 100, Display::Number),
      col("SERIE_REMARK", "Примечание", 500),
  };
}

// The goods columns without prices.
QVector<ColumnDef> fixedGoodsColumns() {
  return {
      col("GOOD_ARTICLE", "Артикул", 70, Display::Number),
      col("GOOD_NAME", "Наименование", 450),
      col("GOOD_SCORE", "Баллы", 100, Display::Money),
      col("GOOD_SERIE_ID", "№ серии", 70, Display::Number),
      col("GOOD_SERIE_NAME", "Название серии", 450),
      col("GOOD_TYPE", "Тип", 150, Display::Code, CodeList::GoodTypes),
      col("SERIE_FONT_COLOR", "Цвет шрифта", 100, Display::Number),
      col("SERIE_BACKGROUND_COLOR", "Цвет фона", 100, Display::Number),
      col("SERIE_REPORT_TYPE", "Отчетность", 150, Display::Code, CodeList::SerieReportTypes),
  };
}

QVector<ColumnDef> categoryColumns() {
  return {
      col("PC_ID", "№ категории", 120, Display::Number),
      col("PC_NAME", "Название", 500),
      col("PC_CURRENCY", "Валюта", 200, Display::Currency),
      col("PC_TYPE", "Статус", 200, Display::Code, CodeList::PCTypes),
  };
}

QWidget* section(QWidget* parent, const char* name, QVBoxLayout** box) {
  auto* w = new QWidget(parent);
  w->setObjectName(QLatin1String(name));
  *box = new QVBoxLayout(w);
  (*box)->setContentsMargins(0, 0, 0, 0);
  (*box)->setSpacing(2);
  return w;
}

}  // namespace

TPriceListPage::TPriceListPage(PageServices& services, QWidget* parent)
    : QWidget(parent), dm_(services.dm()) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(4);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("psplPriceList"));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(buildSeriesSection(splitter));
  splitter->addWidget(buildGoodsSection(splitter));
  splitter->addWidget(buildCategoriesSection(splitter));
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  splitter->setStretchFactor(2, 2);
  page->addWidget(splitter);

  connect(&dm_, &TDataDM::priceCategoriesChanged, this, &TPriceListPage::rebuildPriceColumns);
  rebuildPriceColumns();

  // the operations on price categories; the price columns follow through priceCategoriesChanged
  enableOperation(this, "prsbPCNew", [this] { dm_.PriceCategoryNew(); });
  enableOperation(this, "prsbPCEdit", [this] { dm_.PriceCategoryEdit(); });
  enableOperation(this, "prsbPCDelete", [this] { dm_.PriceCategoryDelete(); });
}

QWidget* TPriceListPage::buildSeriesSection(QWidget* parent) {
  QVBoxLayout* box = nullptr;
  QWidget* w = section(parent, "ppnlSeries", &box);
  box->addWidget(captionBar(w, "pcbSeries", QStringLiteral("Серии"), dm_));

  auto* bar = toolbarRow();
  QToolButton* update = makeToolButton(w, "prsbSerieUpdate", QStringLiteral("Обновить список серий"), Glyph::Refresh);
  bar->addWidget(update);
  bar->addWidget(laterButton(w, "prsbSerieNew", QStringLiteral("Добавить новую серию"), Glyph::New));
  bar->addWidget(
      laterButton(w, "prsbSerieEdit", QStringLiteral("Редактировать информацию о текущей серии"), Glyph::Edit));
  bar->addWidget(laterButton(w, "prsbSerieDelete", QStringLiteral("Удалить текущую серию"), Glyph::Delete));
  bar->addStretch();
  box->addLayout(bar);

  pdgeSeries_ = new TDataGrid(w);
  pdgeSeries_->setObjectName(QStringLiteral("pdgeSeries"));
  series_ = new ListModel(dm_.ibqrSeries, seriesColumns(), dm_.displayContext(), pdgeSeries_);
  series_->setRowColorFields(QStringLiteral("SERIE_FONT_COLOR"), QStringLiteral("SERIE_BACKGROUND_COLOR"));
  bindGrid(pdgeSeries_, series_);
  box->addWidget(pdgeSeries_, 1);

  connect(update, &QAbstractButton::clicked, this, [this] { dm_.SerieRefresh(); });
  return w;
}

QWidget* TPriceListPage::buildGoodsSection(QWidget* parent) {
  QVBoxLayout* box = nullptr;
  QWidget* w = section(parent, "ppnlGoods", &box);
  box->addWidget(captionBar(w, "pcbGoods", QStringLiteral("Прайс-лист"), dm_));

  auto* bar = toolbarRow();
  QToolButton* update = makeToolButton(w, "prsbGoodUpdate", QStringLiteral("Обновить прайс-лист"), Glyph::Refresh);
  bar->addWidget(update);
  bar->addWidget(laterButton(w, "prsbGoodNew", QStringLiteral("Добавить новую прозицию в прайс-лист"), Glyph::New));
  bar->addWidget(laterButton(w, "prsbGoodEdit",
                             QStringLiteral("Редактировать информацию о текущей позиции прайс-листа"), Glyph::Edit));
  bar->addWidget(
      laterButton(w, "prsbGoodDelete", QStringLiteral("Удалить текущую позицию прайс-листа"), Glyph::Delete));
  addToolbarGap(bar);
  bar->addWidget(laterButton(w, "prsbGoodPrint", QStringLiteral("Печатать прайс-лист"), Glyph::Print));
  bar->addWidget(laterButton(w, "prsbGoodImport", QStringLiteral("Импортировать прайс-лист"), Glyph::Import));
  bar->addStretch();
  box->addLayout(bar);

  pdgeGoods_ = new TDataGrid(w);
  pdgeGoods_->setObjectName(QStringLiteral("pdgeGoods"));
  goods_ = new ListModel(dm_.ibqrGoods, fixedGoodsColumns(), dm_.displayContext(), pdgeGoods_);
  goods_->setRowColorFields(QStringLiteral("SERIE_FONT_COLOR"), QStringLiteral("SERIE_BACKGROUND_COLOR"));
  bindGrid(pdgeGoods_, goods_);
  box->addWidget(pdgeGoods_, 1);

  // re-reading the categories announces the new price fields, which rebuilds the columns
  connect(update, &QAbstractButton::clicked, this, [this] { dm_.PriceCategoryRefresh(); });
  return w;
}

QWidget* TPriceListPage::buildCategoriesSection(QWidget* parent) {
  QVBoxLayout* box = nullptr;
  QWidget* w = section(parent, "ppnlPC", &box);
  box->addWidget(captionBar(w, "pcbPC", QStringLiteral("Категории цен"), dm_));

  auto* bar = toolbarRow();
  QToolButton* update =
      makeToolButton(w, "prsbPCUpdate", QStringLiteral("Обновить список категорий цен"), Glyph::Refresh);
  bar->addWidget(update);
  bar->addWidget(laterButton(w, "prsbPCNew", QStringLiteral("Добавить новую категорию цен"), Glyph::New));
  bar->addWidget(
      laterButton(w, "prsbPCEdit", QStringLiteral("Редактировать информацию о текущей категоию цен"), Glyph::Edit));
  bar->addWidget(laterButton(w, "prsbPCDelete", QStringLiteral("Удалить текущую категорию цен"), Glyph::Delete));
  bar->addStretch();
  box->addLayout(bar);

  pdgePC_ = new TDataGrid(w);
  pdgePC_->setObjectName(QStringLiteral("pdgePC"));
  categories_ = new ListModel(dm_.ibqrPC, categoryColumns(), dm_.displayContext(), pdgePC_);
  bindGrid(pdgePC_, categories_);
  box->addWidget(pdgePC_, 1);

  connect(update, &QAbstractButton::clicked, this, [this] { dm_.PriceCategoryRefresh(); });
  return w;
}

void TPriceListPage::rebuildPriceColumns() {
  // Reading the categories' names does not move the category list, so its current row stays.
  QVector<ColumnDef> columns = fixedGoodsColumns();
  int at = kFirstPriceColumn;
  for (const auto& [id, name] : dm_.PriceCategories()) {
    ColumnDef c = col(QStringLiteral("PC%1").arg(id), name, kPriceColumnWidth, Display::Money);
    c.tag = id;
    columns.insert(at++, c);
  }
  goods_->setColumns(std::move(columns));
}

}  // namespace tvx
