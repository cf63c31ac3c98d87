#pragma once
// The "Прайс-лист" page: the series, the goods with one price column per price category, and
// the price categories, each under its own toolbar.
#include <QWidget>

namespace tvx {

class ListModel;
class PageServices;
class Office;
class DataGrid;

class PriceListPage : public QWidget {
  Q_OBJECT
 public:
  explicit PriceListPage(PageServices& services, QWidget* parent = nullptr);

  DataGrid* seriesGrid() const { return pdgeSeries_; }
  DataGrid* goodsGrid() const { return pdgeGoods_; }
  DataGrid* categoriesGrid() const { return pdgePC_; }
  ListModel* goodsModel() const { return goods_; }

  // Puts one price column per price category, in category order, after "Баллы"; the data
  // module's signal that the categories changed calls it as well.
  void rebuildPriceColumns();

 private:
  QWidget* buildSeriesSection(QWidget* parent);
  QWidget* buildGoodsSection(QWidget* parent);
  QWidget* buildCategoriesSection(QWidget* parent);

  Office& office_;
  DataGrid* pdgeSeries_ = nullptr;
  DataGrid* pdgeGoods_ = nullptr;
  DataGrid* pdgePC_ = nullptr;
  ListModel* series_ = nullptr;
  ListModel* goods_ = nullptr;
  ListModel* categories_ = nullptr;
};

}  // namespace tvx
