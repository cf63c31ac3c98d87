/*
 * Builds the orders page as one column. From top to bottom it holds the shared current-customer
 * row, a supplier row with its search field and period selector, the orders toolbar and grid, and
 * the toolbar and grid for the current order's lines. Every widget is first created as a child of
 * the page and placed in the page layout only at the end of the constructor. Buttons reach
 * Office's orders and order-document operations through services_.office() when clicked. Edit
 * operations then update customer navigation and ask the services to reselect the current
 * selections.
 */
#include "app/pages/OrdersPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/pages/PageServices.h"
#include "ui/CaptionBar.h"
#include "ui/DataGrid.h"
#include "ui/NumberEdit.h"
#include "app/Office.h"
#include "data/ListModel.h"

namespace tvx {

namespace {

// Each call returns a new column list for the orders grid. Status, paydesk and price-correction
// type are shown through code lists, and the price category uses its own display.
QVector<ColumnDef> ordersColumns() {
  return {
      gridColumn("ORDER_ID", "№ заказа", 70, Display::Number),
      gridColumn("ORDER_SENDER_ID", "Номер >", 70),
      gridColumn("ORDER_SENDER_NAME", "Поставщик", 200),
      gridColumn("ORDER_DATE", "Дата", 70, Display::Date),
      gridColumn("ORDER_PERIOD_NAME", "Период", 105),
      gridColumn("ORDER_SUM_SCORES", "Сумма баллов", 120, Display::Money),
      gridColumn("ORDER_CALC_PRICES", "Сумма", 120, Display::Money),
      gridColumn("ORDER_PC", "Категория цен", 200, Display::PriceCategory),
      gridColumn("ORDER_TYPE_CP", "Тип корр. цены", 150, Display::Code, CodeList::TypesCP),
      gridColumn("ORDER_AMOUNT_CP", "Величина", 120, Display::Money),
      gridColumn("ORDER_PAYDESK", "Касса", 200, Display::Code, CodeList::PaydeskTypes),
      gridColumn("ORDER_TYPE", "Статус", 200, Display::Code, CodeList::OrderTypes),
      gridColumn("ORDER_REMARK", "Примечание", 500),
      gridColumn("ORDER_SESSION_ID", "Номер сессии", 100, Display::Number),
      gridColumn("ORDER_CR_DATE", "Дата созд.", 75, Display::Date),
      gridColumn("ORDER_CR_TIME", "Время созд.", 75, Display::Time),
      gridColumn("ORDER_ED_DATE", "Дата ред.", 75, Display::Date),
      gridColumn("ORDER_ED_TIME", "Время ред.", 75, Display::Time),
      gridColumn("ORDER_CR_OC", "КОС", 50),
      gridColumn("ORDER_OC", "КОР", 50),
  };
}

// Columns for the current order's lines: gridColumn right-aligns the article, quantity, scores and
// prices, and the good's name gets the widest column.
QVector<ColumnDef> itemsColumns() {
  return {
      gridColumn("ITEM_ARTICLE", "Артикул", 70, Display::Number),
      gridColumn("GOOD_NAME", "Наименование", 450),
      gridColumn("ITEM_QTY", "Кол-во", 70, Display::Number),
      gridColumn("ITEM_SCORE", "Баллы", 100, Display::Money),
      gridColumn("ITEM_SCORE_SUM", "Сумма баллов", 100, Display::Money),
      gridColumn("ITEM_PRICE", "Цена", 100, Display::Money),
      gridColumn("ITEM_PRICE_SUM", "Сумма", 100, Display::Money),
  };
}

}  // namespace

// Office is fetched once here for building. The button lambdas fetch it again through services_
// each time they run.
OrdersPage::OrdersPage(PageServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  Office& office = services_.office();

  // ---- customer
  customer_ = buildCustomerRow(
      services_, this, 'o', 3,
      QStringLiteral("Номер покупателя для поиска\r\nF2 - Добавить новый заказ\r\nF3 - Редактировать информацию о "
                     "текущем заказе\r\nF4 - Редактировать детализацию текущего заказа"));
  // Function keys are enabled on this number field only. The hint passed above names F2, F3 and F4
  // as new order, edit order and edit lines.
  customer_.number->setFunctionKeysEnabled(true);

  // ---- supplier and period
  const SearchField sender =
      makeSearchField(services_, this, 4, "oedSenderID", QStringLiteral("Номер поставщика для поиска"), kTenDigitWidth,
                      "orsbSenderFind", QStringLiteral("Найти поставщика по номеру"));
  // Supplier search is action 4. Passing kTenDigitWidth gives the field the same measured
  // ten-digit width as the customer field.
  oedSenderID_ = sender.number;

  ocbxSenderName_ = makeSelector(this, "ocbxSenderName", QStringLiteral("Текущий поставщик"));
  // An expanding policy with a ten-character minimum lets the supplier selector take the row's
  // spare width, together with stretch 1 below, without growing to fit its longest name.
  ocbxSenderName_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  ocbxSenderName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ocbxSenderName_->setMinimumContentsLength(10);
  services_.registerSupplierSelector(ocbxSenderName_);

  ocbxPeriods_ = makeSelector(this, "ocbxPeriods", QStringLiteral("Текущий период"));
  ocbxPeriods_->setMinimumWidth(105);
  services_.registerPeriodSelector(ocbxPeriods_);

  // Left to right: the supplier selector, 4 pixels, the number field and find button, 8 pixels,
  // then the period selector.
  QHBoxLayout* senderRow = makeToolbarRow(RowPacking::Page);
  senderRow->addWidget(ocbxSenderName_, 1);
  senderRow->addSpacing(4);
  senderRow->addWidget(oedSenderID_);
  senderRow->addWidget(sender.find);
  senderRow->addSpacing(8);
  senderRow->addWidget(ocbxPeriods_);

  // ---- orders
  auto* orderUpdate = makeRefreshButton(this, "orsbOrderUpdate", QStringLiteral("Обновить список заказов"),
                                        [this] { services_.office().orders.ordersRefresh(); });
  // After a new order, focus moves through the supplier field and ends on the customer number
  // field. Unlike edit and delete, no customer navigation update follows.
  auto* orderNew =
      makeOperationButton(this, "orsbOrderNew", QStringLiteral("Добавить новый заказ"), Glyph::New, [this] {
        services_.office().orders.orderNew();
        oedSenderID_->setFocus();
        customer_.number->setFocus();
        services_.reselectCurrent();
      });
  // Edit, delete and line edit follow one order of steps: run the operation, put focus on the
  // customer number, update customer navigation, then reselect.
  auto* orderEdit = makeOperationButton(
      this, "orsbOrderEdit", QStringLiteral("Редактировать информацию о текущем заказе"), Glyph::Edit, [this] {
        services_.office().orders.orderEdit();
        customer_.number->setFocus();
        services_.updateCustomerNavigation();
        services_.reselectCurrent();
      });
  auto* orderDelete =
      makeOperationButton(this, "orsbOrderDelete", QStringLiteral("Удалить текущий заказ"), Glyph::Delete, [this] {
        services_.office().orders.orderDelete();
        customer_.number->setFocus();
        services_.updateCustomerNavigation();
        services_.reselectCurrent();
      });
  auto* orderPrint = makeOperationButton(this, "orsbOrderPrint", QStringLiteral("Печатать текущий заказ"),
                                        Glyph::Print, [this] { services_.office().orderDocuments.orderPrint(); });
  auto* orderExport =
      makeOperationButton(this, "orsbOrderExport", QStringLiteral("Экспортировать текущий заказ в MS Excel"),
                          Glyph::Export, [this] { services_.office().orderDocuments.orderExport(); });
  auto* consolPrint =
      makeOperationButton(this, "orsbOrderConsolPrint", QStringLiteral("Печатать сводный заказ за текущий период"),
                          Glyph::ConsolPrint, [this] { services_.office().orderDocuments.orderConsolPrint(); });
  auto* consolExport = makeOperationButton(
      this, "orsbOrderConsolExport", QStringLiteral("Экспортировать сводный заказ за текущий период в MS Excel"),
      Glyph::ConsolExport, [this] { services_.office().orderDocuments.orderConsolExport(); });
  auto* editSession =
      makeOperationButton(this, "orsbOrderEditSession", QStringLiteral("Обнулить сессию текущего заказа"),
                          Glyph::ResetSession, [this] { services_.office().orders.orderEditSession(); });
  // All nine buttons sit 2 pixels apart from the left, and the stretch keeps them packed there as
  // the page widens.
  QHBoxLayout* orderTools = makeToolbarRow(RowPacking::Page, {orderUpdate, orderNew, orderEdit, orderDelete, orderPrint,
                                                              orderExport, consolPrint, consolExport, editSession});
  orderTools->addStretch(1);

  // The model is parented to the grid and kept in orders_. Whole-row selection highlights the
  // entire current order.
  const ListGrid orders = makeListGrid(this, "odgeOrders", office, office.orders.orderList(), ordersColumns(), GridRows::WholeRow);
  odgeOrders_ = orders.grid;
  orders_ = orders.model;

  // ---- lines of the current order
  auto* itemsUpdate = makeRefreshButton(this, "orsbItemsUpdate", QStringLiteral("Обновить детализацию текущего заказа"),
                                        [this] { services_.office().orders.itemsRefresh(); });
  auto* itemsEdit = makeOperationButton(
      this, "orsbItemsEdit", QStringLiteral("Редактировать детализацию текущего заказа"), Glyph::Edit, [this] {
        services_.office().orders.itemsEdit();
        services_.updateCustomerNavigation();
        services_.reselectCurrent();
      });
  // The lines of an order offer only refresh and edit. Their grid follows
  // office.orders.itemList().
  QHBoxLayout* itemTools = makeToolbarRow(RowPacking::Page, {itemsUpdate, itemsEdit});
  itemTools->addStretch(1);

  const ListGrid items = makeListGrid(this, "odgeItems", office, office.orders.itemList(), itemsColumns(), GridRows::WholeRow);
  odgeItems_ = items.grid;
  items_ = items.model;

  // ---- layout: the bars and rows span the page, the grids share the rest
  QVBoxLayout* page = makePageLayout(this, 3);
  // These caption bars are unnamed and use the office's caption colours.
  page->addWidget(makeCaptionBar(office, QStringLiteral("Покупатель"), this));
  page->addLayout(customer_.layout);
  page->addWidget(makeCaptionBar(office, QStringLiteral("Поставщик"), this));
  page->addLayout(senderRow);
  page->addWidget(makeCaptionBar(office, QStringLiteral("Заказы"), this));
  page->addLayout(orderTools);
  page->addWidget(odgeOrders_, 3);
  page->addWidget(makeCaptionBar(office, QStringLiteral("Детализация текущего заказа"), this));
  page->addLayout(itemTools);
  page->addWidget(odgeItems_, 2);
}

}  // namespace tvx
