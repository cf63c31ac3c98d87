#pragma once
// The "Выплаты" page: the current customer with its navigation and the customer's payups.
#include <QWidget>

#include "app/pages/PageParts.h"

namespace tvx {

class TPayupsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TPayupsPage(PageServices& services, QWidget* parent = nullptr);

  TNumberEdit* custIdField() const { return customer_.number; }
  TDataGrid* payupsGrid() const { return udgePayups_; }

 private:
  PageServices& services_;
  CustomerRow customer_;
  TDataGrid* udgePayups_ = nullptr;
  ListModel* payups_ = nullptr;
};

}  // namespace tvx
