#pragma once
// The "Заказы" page: the current customer with its navigation, the supplier and period
// selectors, the customer's orders in the period and the lines of the current order.
#include <QWidget>

#include "app/pages/PageParts.h"

class QComboBox;

namespace tvx {

class PageServices;
class DataGrid;
class NumberEdit;

class OrdersPage : public QWidget {
  Q_OBJECT
 public:
  explicit OrdersPage(PageServices& services, QWidget* parent = nullptr);

  NumberEdit* custIdField() const { return customer_.number; }
  NumberEdit* senderIdField() const { return oedSenderID_; }
  QComboBox* periodSelector() const { return ocbxPeriods_; }
  QComboBox* senderSelector() const { return ocbxSenderName_; }
  DataGrid* ordersGrid() const { return odgeOrders_; }
  DataGrid* itemsGrid() const { return odgeItems_; }

 private:
  PageServices& services_;
  CustomerRow customer_;
  NumberEdit* oedSenderID_ = nullptr;
  QComboBox* ocbxPeriods_ = nullptr;
  QComboBox* ocbxSenderName_ = nullptr;
  DataGrid* odgeOrders_ = nullptr;
  DataGrid* odgeItems_ = nullptr;
  ListModel* orders_ = nullptr;
  ListModel* items_ = nullptr;
};

}  // namespace tvx
