#pragma once
// The "Выплаты" page: the current customer with its navigation and the customer's payups.
#include <QWidget>

#include "app/pages/PageParts.h"

namespace tvx {

class PayupsPage : public QWidget {
  Q_OBJECT
 public:
  explicit PayupsPage(PageServices& services, QWidget* parent = nullptr);

  NumberEdit* custIdField() const { return customer_.number; }
  DataGrid* payupsGrid() const { return udgePayups_; }

 private:
  PageServices& services_;
  CustomerRow customer_;
  DataGrid* udgePayups_ = nullptr;
  ListModel* payups_ = nullptr;
};

}  // namespace tvx
