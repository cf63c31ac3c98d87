#pragma once
// The "Прайс-лист" page: the series, the goods with one price column per price category, and
// the price categories, each under its own toolbar.
#include <QWidget>

namespace tvx {

class ListModel;
class PageServices;
class TDataDM;
class TDataGrid;

class TPriceListPage : public QWidget {
  Q_OBJECT
 public:
  explicit TPriceListPage(PageServices& services, QWidget* parent = nullptr);

  TDataGrid* seriesGrid() const { return pdgeSeries_; }
  TDataGrid* goodsGrid() const { return pdgeGoods_; }
  TDataGrid* categoriesGrid() const { return pdgePC_; }
  ListModel* goodsModel() const { return goods_; }

  // Puts one price column per price category, in category order, after "Баллы"; the data
  // module's signal that the categories changed calls it as well.
  void rebuildPriceColumns();

 private:
  QWidget* buildSeriesSection(QWidget* parent);
  QWidget* buildGoodsSection(QWidget* parent);
  QWidget* buildCategoriesSection(QWidget* parent);

  TDataDM& dm_;
  TDataGrid* pdgeSeries_ = nullptr;
  TDataGrid* pdgeGoods_ = nullptr;
  TDataGrid* pdgePC_ = nullptr;
  ListModel* series_ = nullptr;
  ListModel* goods_ = nullptr;
  ListModel* categories_ = nullptr;
};

}  // namespace tvx
