#pragma once
// The "Заказы" page: the current customer with its navigation, the supplier and period
// selectors, the customer's orders in the period and the lines of the current order.
#include <QWidget>
#include <initializer_list>

#include "app/Binding.h"
#include "app/widgets/Glyphs.h"
#include "data/ListModel.h"

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace tvx {

class PageServices;
class TCaptionBar;
class TDataDM;
class TDataGrid;
class TNumberEdit;

// The current-customer row that "Заказы", "Выплаты" and "Бонусы" share: the number and name of
// the customer list's current row, the four navigation buttons, the number field for searching
// and the quick and extended find buttons. Controls are named with the page's prefix ("o",
// "u", "b"): `<p>edCustID`, `<p>rsbCustFirst`, ... The number field, the navigation and the quick
// find are registered with and wired to the window's services.
struct CustomerRow {
  QBoxLayout* layout = nullptr;
  QLineEdit* id = nullptr;
  QLineEdit* name = nullptr;
  TNumberEdit* number = nullptr;
  QToolButton* find = nullptr;
  QToolButton* richFind = nullptr;
  NavButtons nav;
};
CustomerRow buildCustomerRow(PageServices& services, QWidget* page, char prefix, int tag);

// A section's caption bar in the office's caption colours.
TCaptionBar* makeCaptionBar(TDataDM& dm, const QString& text, QWidget* parent);

// A grid column; amounts and numbers are aligned on the right.
ColumnDef gridColumn(const char* field, const char* title, int width, Display display = Display::Text,
                     CodeList list = CodeList::StoreTypes);

// A row of toolbar buttons, packed on the left.
QBoxLayout* toolRow(std::initializer_list<QWidget*> widgets);

// A toolbar button whose operation the program does not offer yet: it shows its hint and stays
// disabled.
QToolButton* makeDisabledToolButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph);

// Makes `button` run the search of `field`, exactly as Enter in the field does.
void connectQuickFind(QToolButton* button, TNumberEdit* field);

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
