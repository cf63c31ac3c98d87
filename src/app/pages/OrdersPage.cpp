#include "app/pages/OrdersPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/pages/PageServices.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/CaptionBar.h"
#include "app/widgets/DataGrid.h"
#include "app/widgets/NumberEdit.h"
#include "data/DataDM.h"
#include "data/ListModel.h"

namespace tvx {

namespace {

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

QByteArray prefixed(char prefix, const char* rest) { return QByteArray(1, prefix) + rest; }

// Wide enough for the longest customer number (ten characters).
int numberWidth(const QWidget* w) { return w->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0'))) + 16; }

}  // namespace

ColumnDef gridColumn(const char* field, const char* title, int width, Display display, CodeList list) {
  ColumnDef c;
  c.field = QLatin1String(field);
  c.title = QString::fromUtf8(title);
  c.width = width;
  c.display = display;
  c.list = list;
  if (display == Display::Money || display == Display::Number) c.align = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

QBoxLayout* toolRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch(1);
  return row;
}

QToolButton* makeDisabledToolButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph) {
  QToolButton* b = makeToolButton(parent, name, hint, glyph);
  b->setEnabled(false);
  return b;
}

TCaptionBar* makeCaptionBar(TDataDM& dm, const QString& text, QWidget* parent) {
  auto* bar = new TCaptionBar(text, parent);
  bar->setColors(dm.CaptionColor, dm.CaptionFontColor, dm.CaptionShadowColor);
  return bar;
}

void connectQuickFind(QToolButton* button, TNumberEdit* field) {
  QObject::connect(button, &QAbstractButton::clicked, field, [field] { Q_EMIT field->searchRequested(field->tag()); });
}

CustomerRow buildCustomerRow(PageServices& services, QWidget* page, char prefix, int tag) {
  TDataDM& dm = services.dm();
  CustomerRow r;
  r.id = boundLineEdit(page, dm.ibqrCustsID, QStringLiteral("CUST_ID"), Display::Text, dm.displayContext());
  setHint(r.id, QStringLiteral("Номер текущего покупателя"));
  r.id->setFixedWidth(numberWidth(r.id));
  r.name = boundLineEdit(page, dm.ibqrCustsID, QStringLiteral("CUST_NAME"), Display::Text, dm.displayContext());
  setHint(r.name, QStringLiteral("ФИО/Название текущего покупателя"));
  r.name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Re-opening the customer list positions it without announcing the row it ends on, so the
  // fields read the row again once the re-opening is over.
  for (QLineEdit* e : {r.id, r.name})
    if (auto* bound = e->findChild<BoundField*>())
      QObject::connect(&dm.ibqrCustsID, &ListDataSet::reopened, bound, &BoundField::refresh, Qt::QueuedConnection);

  r.nav.first = makeToolButton(page, prefixed(prefix, "rsbCustFirst").constData(),
                               QStringLiteral("Перейти к первому покупателю"), Glyph::First);
  r.nav.prior = makeToolButton(page, prefixed(prefix, "rsbCustPrior").constData(),
                               QStringLiteral("Перейти к предыдущему покупателю"), Glyph::Prior);
  r.nav.next = makeToolButton(page, prefixed(prefix, "rsbCustNext").constData(),
                              QStringLiteral("Перейти к следующему покупателю"), Glyph::Next);
  r.nav.last = makeToolButton(page, prefixed(prefix, "rsbCustLast").constData(),
                              QStringLiteral("Перейти к последнему покупателю"), Glyph::Last);
  services.registerCustNav(r.nav);

  r.number = new TNumberEdit(tag, page);
  r.number->setObjectName(QString::fromLatin1(prefixed(prefix, "edCustID")));
  r.number->setFixedWidth(numberWidth(r.number));
  services.registerNumberField(r.number);

  r.find = makeToolButton(page, prefixed(prefix, "rsbCustFind").constData(),
                          QStringLiteral("Найти покупателя по номеру"), Glyph::Find);
  connectQuickFind(r.find, r.number);
  r.richFind = makeDisabledToolButton(page, prefixed(prefix, "rsbCustRichFind").constData(),
                                      QStringLiteral("Расширенный поиск покупателя"), Glyph::RichFind);

  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  row->addWidget(r.id);
  row->addWidget(r.name, 1);
  row->addSpacing(4);
  for (QAbstractButton* b : {r.nav.first, r.nav.prior, r.nav.next, r.nav.last}) row->addWidget(b);
  row->addSpacing(4);
  row->addWidget(r.number);
  row->addWidget(r.find);
  row->addWidget(r.richFind);
  r.layout = row;
  return r;
}

TOrdersPage::TOrdersPage(PageServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  TDataDM& dm = services_.dm();

  // ---- customer
  customer_ = buildCustomerRow(services_, this, 'o', 3);
  customer_.number->setHint(
      QStringLiteral("Номер покупателя для поиска\r\nF2 - Добавить новый заказ\r\nF3 - Редактировать информацию о "
                     "текущем заказе\r\nF4 - Редактировать детализацию текущего заказа"));
  customer_.number->setFunctionKeysEnabled(true);

  // ---- supplier and period
  oedSenderID_ = new TNumberEdit(4, this);
  oedSenderID_->setObjectName(QStringLiteral("oedSenderID"));
  oedSenderID_->setHint(QStringLiteral("Номер поставщика для поиска"));
  oedSenderID_->setFixedWidth(numberWidth(oedSenderID_));
  services_.registerNumberField(oedSenderID_);
  auto* senderFind = makeToolButton(this, "orsbSenderFind", QStringLiteral("Найти поставщика по номеру"), Glyph::Find);
  connectQuickFind(senderFind, oedSenderID_);

  ocbxSenderName_ = new QComboBox(this);
  ocbxSenderName_->setObjectName(QStringLiteral("ocbxSenderName"));
  ocbxSenderName_->setEditable(false);
  setHint(ocbxSenderName_, QStringLiteral("Текущий поставщик"));
  ocbxSenderName_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  ocbxSenderName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ocbxSenderName_->setMinimumContentsLength(10);
  services_.registerSupplierSelector(ocbxSenderName_);

  ocbxPeriods_ = new QComboBox(this);
  ocbxPeriods_->setObjectName(QStringLiteral("ocbxPeriods"));
  ocbxPeriods_->setEditable(false);
  setHint(ocbxPeriods_, QStringLiteral("Текущий период"));
  ocbxPeriods_->setMinimumWidth(105);
  services_.registerPeriodSelector(ocbxPeriods_);

  auto* senderRow = new QHBoxLayout;
  senderRow->setSpacing(2);
  senderRow->addWidget(ocbxSenderName_, 1);
  senderRow->addSpacing(4);
  senderRow->addWidget(oedSenderID_);
  senderRow->addWidget(senderFind);
  senderRow->addSpacing(8);
  senderRow->addWidget(ocbxPeriods_);

  // ---- orders
  auto* orderUpdate =
      makeToolButton(this, "orsbOrderUpdate", QStringLiteral("Обновить список заказов"), Glyph::Refresh);
  connect(orderUpdate, &QAbstractButton::clicked, this, [this] { services_.dm().OrdersRefresh(); });
  auto* orderNew = makeDisabledToolButton(this, "orsbOrderNew", QStringLiteral("Добавить новый заказ"), Glyph::New);
  auto* orderEdit = makeDisabledToolButton(this, "orsbOrderEdit",
                                           QStringLiteral("Редактировать информацию о текущем заказе"), Glyph::Edit);
  auto* orderDelete =
      makeDisabledToolButton(this, "orsbOrderDelete", QStringLiteral("Удалить текущий заказ"), Glyph::Delete);
  auto* orderPrint =
      makeDisabledToolButton(this, "orsbOrderPrint", QStringLiteral("Печатать текущий заказ"), Glyph::Print);
  auto* orderExport = makeDisabledToolButton(this, "orsbOrderExport",
                                             QStringLiteral("Экспортировать текущий заказ в MS Excel"), Glyph::Export);
  auto* consolPrint = makeDisabledToolButton(
      this, "orsbOrderConsolPrint", QStringLiteral("Печатать сводный заказ за текущий период"), Glyph::ConsolPrint);
  auto* consolExport = makeDisabledToolButton(
      this, "orsbOrderConsolExport", QStringLiteral("Экспортировать сводный заказ за текущий период в MS Excel"),
      Glyph::ConsolExport);
  auto* editSession = makeDisabledToolButton(this, "orsbOrderEditSession",
                                             QStringLiteral("Обнулить сессию текущего заказа"), Glyph::ResetSession);

  odgeOrders_ = new TDataGrid(this);
  odgeOrders_->setObjectName(QStringLiteral("odgeOrders"));
  odgeOrders_->setWholeRowSelect(true);
  orders_ = new ListModel(dm.ibqrOrders, ordersColumns(), dm.displayContext(), this);
  bindGrid(odgeOrders_, orders_);

  // ---- lines of the current order
  auto* itemsUpdate =
      makeToolButton(this, "orsbItemsUpdate", QStringLiteral("Обновить детализацию текущего заказа"), Glyph::Refresh);
  connect(itemsUpdate, &QAbstractButton::clicked, this, [this] { services_.dm().ItemsRefresh(); });
  auto* itemsEdit = makeDisabledToolButton(this, "orsbItemsEdit",
                                           QStringLiteral("Редактировать детализацию текущего заказа"), Glyph::Edit);

  odgeItems_ = new TDataGrid(this);
  odgeItems_->setObjectName(QStringLiteral("odgeItems"));
  odgeItems_->setWholeRowSelect(true);
  items_ = new ListModel(dm.ibqrItems, itemsColumns(), dm.displayContext(), this);
  bindGrid(odgeItems_, items_);

  // ---- layout: the bars and rows span the page, the grids share the rest
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(3);
  page->addWidget(makeCaptionBar(dm, QStringLiteral("Покупатель"), this));
  page->addLayout(customer_.layout);
  page->addWidget(makeCaptionBar(dm, QStringLiteral("Поставщик"), this));
  page->addLayout(senderRow);
  page->addWidget(makeCaptionBar(dm, QStringLiteral("Заказы"), this));
  page->addLayout(toolRow({orderUpdate, orderNew, orderEdit, orderDelete, orderPrint, orderExport, consolPrint,
                           consolExport, editSession}));
  page->addWidget(odgeOrders_, 3);
  page->addWidget(makeCaptionBar(dm, QStringLiteral("Детализация текущего заказа"), this));
  page->addLayout(toolRow({itemsUpdate, itemsEdit}));
  page->addWidget(odgeItems_, 2);
}

}  // namespace tvx
