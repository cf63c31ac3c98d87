#pragma once
// The "Покупатели" page of the main window: the store toolbar with the current store's details
// (or all stores in a grid), and the distributor toolbar with the current distributor's details.
#include <QWidget>
#include <functional>

class QAbstractButton;
class QFrame;

namespace tvx {

class ListModel;
class PageServices;
class CaptionBar;
class Office;
class DataGrid;
class NumberEdit;

class CustomersPage : public QWidget {
  Q_OBJECT
 public:
  explicit CustomersPage(PageServices& services, QWidget* parent = nullptr);

  NumberEdit* storeIdField() const { return cedStoreID_; }
  NumberEdit* distrIdField() const { return cedDistrID_; }
  DataGrid* storesGrid() const { return cdgeStores_; }
  ListModel* storesModel() const { return storesModel_; }
  // True while the stores grid stands in place of the current store's details.
  bool storesGridShown() const { return storesGridShown_; }

 private:
  QWidget* buildStoreSection();
  QWidget* buildStoreDetails(QWidget* parent);
  QWidget* buildDistrSection();
  QWidget* buildDistrDetails(QWidget* parent);
  // Shows all stores in the grid (on) or the current store's details (off).
  void showStoresGrid(bool on);
  std::function<void()> thenStoresChanged(std::function<void()> op);
  std::function<void()> thenDistrNavigation(std::function<void()> op);

  PageServices& services_;
  Office& office_;
  NumberEdit* cedStoreID_ = nullptr;
  NumberEdit* cedDistrID_ = nullptr;
  QWidget* storeDetails_ = nullptr;
  DataGrid* cdgeStores_ = nullptr;
  ListModel* storesModel_ = nullptr;
  QFrame* separator_ = nullptr;
  bool storesGridShown_ = false;
};

}  // namespace tvx
