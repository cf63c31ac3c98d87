#pragma once
// The "Финансы" page: the current store with its navigation, the grantee and period that a new
// movement starts with, and the finance movements of the current store.
#include <QWidget>

class QComboBox;

namespace tvx {

class ListModel;
class PageServices;
class TDataDM;
class TDataGrid;
class TNumberEdit;

class TFinancesPage : public QWidget {
  Q_OBJECT
 public:
  explicit TFinancesPage(PageServices& services, QWidget* parent = nullptr);

  TNumberEdit* storeIdField() const { return fedStoreID_; }
  TNumberEdit* granteeIdField() const { return fedGranteeID_; }
  QComboBox* periodSelector() const { return fcbxPeriods_; }
  QComboBox* granteeSelector() const { return fedGranteeName_; }
  TDataGrid* financesGrid() const { return fdgeFinances_; }
  ListModel* financesModel() const { return finances_; }

 private:
  QWidget* buildStoreSection();
  QWidget* buildGranteeSection();
  QWidget* buildFinancesSection();

  PageServices& services_;
  TDataDM& dm_;
  TNumberEdit* fedStoreID_ = nullptr;
  TNumberEdit* fedGranteeID_ = nullptr;
  QComboBox* fcbxPeriods_ = nullptr;
  QComboBox* fedGranteeName_ = nullptr;
  TDataGrid* fdgeFinances_ = nullptr;
  ListModel* finances_ = nullptr;
};

}  // namespace tvx
