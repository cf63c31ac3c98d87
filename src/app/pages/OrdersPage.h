#pragma once
// The "Заказы" page: the current customer with its navigation, the supplier and period
// selectors, the customer's orders in the period and the lines of the current order.
#include <QWidget>

#include "app/pages/PageParts.h"

class QComboBox;

namespace tvx {

class PageServices;
class TDataGrid;
class TNumberEdit;

class TOrdersPage : public QWidget {
  Q_OBJECT
 public:
  explicit TOrdersPage(PageServices& services, QWidget* parent = nullptr);

  TNumberEdit* custIdField() const { return customer_.number; }
  TNumberEdit* senderIdField() const { return oedSenderID_; }
  QComboBox* periodSelector() const { return ocbxPeriods_; }
  QComboBox* senderSelector() const { return ocbxSenderName_; }
  TDataGrid* ordersGrid() const { return odgeOrders_; }
  TDataGrid* itemsGrid() const { return odgeItems_; }

 private:
  PageServices& services_;
  CustomerRow customer_;
  TNumberEdit* oedSenderID_ = nullptr;
  QComboBox* ocbxPeriods_ = nullptr;
  QComboBox* ocbxSenderName_ = nullptr;
  TDataGrid* odgeOrders_ = nullptr;
  TDataGrid* odgeItems_ = nullptr;
  ListModel* orders_ = nullptr;
  ListModel* items_ = nullptr;
};

}  // namespace tvx
