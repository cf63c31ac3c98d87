#pragma once
// The "Финансы" page: the current store with its navigation, the grantee and period that a new
// movement starts with, and the finance movements of the current store.
#include <QWidget>

class QComboBox;

namespace tvx {

class ListModel;
class PageServices;
class Office;
class DataGrid;
class NumberEdit;

class FinancesPage : public QWidget {
  Q_OBJECT
 public:
  explicit FinancesPage(PageServices& services, QWidget* parent = nullptr);

  NumberEdit* storeIdField() const { return fedStoreID_; }
  NumberEdit* granteeIdField() const { return fedGranteeID_; }
  QComboBox* periodSelector() const { return fcbxPeriods_; }
  QComboBox* granteeSelector() const { return fedGranteeName_; }
  DataGrid* financesGrid() const { return fdgeFinances_; }
  ListModel* financesModel() const { return finances_; }

 private:
  QWidget* buildStoreSection();
  QWidget* buildGranteeSection();
  QWidget* buildFinancesSection();

  PageServices& services_;
  Office& office_;
  NumberEdit* fedStoreID_ = nullptr;
  NumberEdit* fedGranteeID_ = nullptr;
  QComboBox* fcbxPeriods_ = nullptr;
  QComboBox* fedGranteeName_ = nullptr;
  DataGrid* fdgeFinances_ = nullptr;
  ListModel* finances_ = nullptr;
};

}  // namespace tvx
