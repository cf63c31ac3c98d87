// The "Заказы", "Выплаты" and "Бонусы" pages on a small office: their controls and hints, what
// they register with the window, their grids, the working buttons and the stretching rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLocale>
#include <QSignalSpy>
#include <QToolButton>

#include "app/pages/BonusesPage.h"
#include "app/pages/OrdersPage.h"
#include "app/pages/PayupsPage.h"
#include "ui/DataGrid.h"
#include "support/PageTestUtil.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Amounts are formatted through the default locale, so SetUp makes it C, where decimals use a dot
// as in "288.00", and TearDown puts the previous one back.
class OrdersPagesTest : public PageTest {
 protected:
  // Amounts are compared as the C locale writes them.
  void SetUp() override {
    // QLocale() is the current default, saved before it is replaced.
    previousLocale_ = QLocale();
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override { QLocale::setDefault(previousLocale_); }

 private:
  QLocale previousLocale_;
};

// The three pages share one services object, so the registrations checked below come from all of
// them in construction order.
TEST_F(OrdersPagesTest, ControlsCarryTheirHintsAndOnlyWorkingButtonsAreEnabled) {
  Office& d = connectedSample();
  TestPageServices services(d);
  OrdersPage orders(services);
  PayupsPage payups(services);
  BonusesPage bonuses(services);

  struct Control {
    const QWidget* page;
    const char* name;
    const char* hint;
    bool enabled;
  };
  // Each entry gives a page, a control's name, its tooltip and whether it should be enabled; every
  // entry here expects it enabled.
  const Control controls[] = {
      {&orders, "CUST_ID", "Номер текущего покупателя", true},
      {&orders, "CUST_NAME", "ФИО/Название текущего покупателя", true},
      {&orders, "oedCustID",
       "Номер покупателя для поиска\nF2 - Добавить новый заказ\nF3 - Редактировать информацию о текущем заказе\n"
       "F4 - Редактировать детализацию текущего заказа",
       true},
      {&orders, "oedSenderID", "Номер поставщика для поиска", true},
      {&orders, "ocbxPeriods", "Текущий период", true},
      {&orders, "ocbxSenderName", "Текущий поставщик", true},
      {&orders, "orsbCustFirst", "Перейти к первому покупателю", true},
      {&orders, "orsbCustPrior", "Перейти к предыдущему покупателю", true},
      {&orders, "orsbCustNext", "Перейти к следующему покупателю", true},
      {&orders, "orsbCustLast", "Перейти к последнему покупателю", true},
      {&orders, "orsbCustFind", "Найти покупателя по номеру", true},
      {&orders, "orsbCustRichFind", "Расширенный поиск покупателя", true},
      {&orders, "orsbSenderFind", "Найти поставщика по номеру", true},
      {&orders, "orsbOrderUpdate", "Обновить список заказов", true},
      {&orders, "orsbOrderNew", "Добавить новый заказ", true},
      {&orders, "orsbOrderEdit", "Редактировать информацию о текущем заказе", true},
      {&orders, "orsbOrderDelete", "Удалить текущий заказ", true},
      {&orders, "orsbOrderPrint", "Печатать текущий заказ", true},
      {&orders, "orsbOrderExport", "Экспортировать текущий заказ в MS Excel", true},
      {&orders, "orsbOrderConsolPrint", "Печатать сводный заказ за текущий период", true},
      {&orders, "orsbOrderConsolExport", "Экспортировать сводный заказ за текущий период в MS Excel", true},
      {&orders, "orsbOrderEditSession", "Обнулить сессию текущего заказа", true},
      {&orders, "orsbItemsUpdate", "Обновить детализацию текущего заказа", true},
      {&orders, "orsbItemsEdit", "Редактировать детализацию текущего заказа", true},
      {&payups, "CUST_ID", "Номер текущего покупателя", true},
      {&payups, "CUST_NAME", "ФИО/Название текущего покупателя", true},
      {&payups, "uedCustID", "Номер покупателя для поиска", true},
      {&payups, "ursbCustFirst", "Перейти к первому покупателю", true},
      {&payups, "ursbCustLast", "Перейти к последнему покупателю", true},
      {&payups, "ursbCustFind", "Найти покупателя по номеру", true},
      {&payups, "ursbCustRichFind", "Расширенный поиск покупателя", true},
      {&payups, "ursbPayupUpdate", "Обновить список выплат", true},
      {&payups, "ursbPayupCalc", "Рассчитать выплату текущему покупателю", true},
      {&payups, "ursbPayupDelete", "Удалить текущую выплату", true},
      {&payups, "ursbPayupPrint", "Печатать текущую выплату", true},
      {&bonuses, "CUST_ID", "Номер текущего покупателя", true},
      {&bonuses, "CUST_NAME", "ФИО/Название текущего покупателя", true},
      {&bonuses, "bedCustID", "Номер покупателя для поиска", true},
      {&bonuses, "bcbxPeriods", "Текущий период", true},
      {&bonuses, "brsbCustPrior", "Перейти к предыдущему покупателю", true},
      {&bonuses, "brsbCustNext", "Перейти к следующему покупателю", true},
      {&bonuses, "brsbCustFind", "Найти покупателя по номеру", true},
      {&bonuses, "brsbCustRichFind", "Расширенный поиск покупателя", true},
      {&bonuses, "brsbBonusShowAll", "Показывать все бонусы за период или бонусы текущего покупателя", true},
      {&bonuses, "brsbBonusUpdate", "Обновить список бонусов", true},
      {&bonuses, "brsbBonusEdit", "Редактировать текущую запись", true},
      {&bonuses, "brsbBonusImport", "Импортировать бонусы", true},
      {&bonuses, "brsbBonusCalc", "Распределить бонусы", true},
      {&bonuses, "brsbBonusExport", "Экспортировать бонусы в MS Excel", true},
  };
  // The trace names the control in any failure, since one loop checks all of them.
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    const QWidget* w = child<QWidget>(*c.page, c.name);
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.hint));
    EXPECT_EQ(w->isEnabled(), c.enabled);
  }
  EXPECT_EQ(captionTexts(orders), QStringList({"Покупатель", "Поставщик", "Заказы", "Детализация текущего заказа"}));
  EXPECT_EQ(captionTexts(payups), QStringList({"Выплаты"}));
  EXPECT_EQ(captionTexts(bonuses), QStringList({"Бонусы"}));
  // The caption texts match the CaptionBar children one to one, so no bar is missed or counted
  // twice.
  EXPECT_EQ(captionTexts(orders).size(), orders.findChildren<CaptionBar*>().size());

  // number fields: their tags, registered with the window; the order keys only on the customer field
  QVector<NumberEdit*> fields = {child<NumberEdit>(orders, "oedCustID"), child<NumberEdit>(orders, "oedSenderID"),
                                  child<NumberEdit>(payups, "uedCustID"), child<NumberEdit>(bonuses, "bedCustID")};
  // Fields are registered in construction order: the two order fields, then payups, then bonuses.
  EXPECT_EQ(services.numberFields, fields);
  // Tags for the four fields, in order; only the order page's customer field (i == 0) has function
  // keys, which matches the F2–F4 lines in its tooltip.
  const int tags[] = {3, 4, 7, 8};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fields[i]->tag(), tags[i]);
    EXPECT_EQ(fields[i]->functionKeysEnabled(), i == 0) << fields[i]->objectName().toStdString();
  }
  // selectors
  EXPECT_EQ(services.periodSelectors,
            QVector<QComboBox*>({child<QComboBox>(orders, "ocbxPeriods"), child<QComboBox>(bonuses, "bcbxPeriods")}));
  EXPECT_EQ(services.supplierSelectors, QVector<QComboBox*>({child<QComboBox>(orders, "ocbxSenderName")}));
  EXPECT_TRUE(services.granteeSelectors.isEmpty());
  // No registered period or supplier box accepts typed text.
  for (const QComboBox* box : services.periodSelectors + services.supplierSelectors) EXPECT_FALSE(box->isEditable());
  // customer navigation of the three pages, in first-prior-next-last order
  ASSERT_EQ(services.custNavs.size(), 3);
  // The prefix letter plus "rsbCust" gives each page's button stem, for example 'u' + "rsbCust" =
  // "ursbCust".
  const std::pair<const QWidget*, char> navPages[] = {{&orders, 'o'}, {&payups, 'u'}, {&bonuses, 'b'}};
  for (int i = 0; i < 3; ++i) {
    const auto& [page, p] = navPages[i];
    expectNav(services.custNavs[i], *page, p + std::string("rsbCust"));
  }
  // These pages register no store or distributor navigation.
  EXPECT_TRUE(services.storeNavs.isEmpty());
  EXPECT_TRUE(services.distrNavs.isEmpty());
}

// Each find button must emit searchRequested once on its own field, carrying that field's tag, the
// same tags as in the registration test.
TEST_F(OrdersPagesTest, QuickFindButtonsRunTheSearchOfTheirField) {
  Office& d = connectedSample();
  TestPageServices services(d);
  OrdersPage orders(services);
  PayupsPage payups(services);
  BonusesPage bonuses(services);
  struct Case {
    const QWidget* page;
    const char* button;
    const char* field;
    int tag;
  };
  for (const Case& c :
       {Case{&orders, "orsbCustFind", "oedCustID", 3}, Case{&orders, "orsbSenderFind", "oedSenderID", 4},
        Case{&payups, "ursbCustFind", "uedCustID", 7}, Case{&bonuses, "brsbCustFind", "bedCustID", 8}}) {
    SCOPED_TRACE(c.button);
    // The spy is attached before the click so it catches the emission.
    QSignalSpy searched(child<NumberEdit>(*c.page, c.field), &NumberEdit::searchRequested);
    click(*c.page, c.button);
    ASSERT_EQ(searched.count(), 1);
    // First argument of the first emission.
    EXPECT_EQ(searched.at(0).at(0).toInt(), c.tag);
  }
}

TEST_F(OrdersPagesTest, GridsShowTheirColumnsInOrderAndHighlightWholeRows) {
  Office& d = connectedSample();
  TestPageServices services(d);
  OrdersPage orders(services);
  PayupsPage payups(services);
  BonusesPage bonuses(services);
  struct Grid {
    const QWidget* page;
    const char* name;
    QStringList titles;
    QVector<int> widths;
  };
  const Grid grids[] = {
      {&orders,
       "odgeOrders",
       {"№ заказа",      "Номер >",        "Поставщик", "Дата",       "Период", "Сумма баллов", "Сумма",
        "Категория цен", "Тип корр. цены", "Величина",  "Касса",      "Статус", "Примечание",   "Номер сессии",
        "Дата созд.",    "Время созд.",    "Дата ред.", "Время ред.", "КОС",    "КОР"},
       {70, 70, 200, 70, 105, 120, 120, 200, 150, 120, 200, 200, 500, 100, 75, 75, 75, 75, 50, 50}},
      {&orders,
       "odgeItems",
       {"Артикул", "Наименование", "Кол-во", "Баллы", "Сумма баллов", "Цена", "Сумма"},
       {70, 450, 70, 100, 100, 100, 100}},
      {&payups,
       "udgePayups",
       {" № записи ", " Сумма ", " Сумма к выплате ", " Дата ", " Время ", " Начальная дата ", " Конечная дата ",
        " Касса ", " Тип выплаты ", "Дата созд.", "Время созд.", "Дата ред.", "Время ред.", "КОС", "КОР"},
       {70, 120, 120, 70, 70, 120, 120, 200, 200, 75, 75, 75, 75, 50, 50}},
      {&bonuses,
       "bdgeBonuses",
       {" Период ", " Номер > ", " Исходное имя ", " ФИО дистрибьютора ", " Бонус ", " Тип корр. бонуса ", " Величина ",
        " Сумма к выплате ", " Номер > ", " Склад ", " Примечание ", " Дата созд. ", " Время созд. ", " Дата ред. ",
        " Время ред. ", " КОС ", " КОР "},
       {105, 70, 350, 350, 120, 150, 120, 120, 70, 400, 500, 75, 75, 75, 75, 50, 50}},
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.name);
    const auto* grid = child<DataGrid>(*g.page, g.name);
    EXPECT_EQ(titles(grid->model()), g.titles);
    // The expected widths pass through widened before they are compared with the grid's.
    EXPECT_EQ(widths(grid), widened(grid, g.widths));
    EXPECT_TRUE(grid->wholeRowSelect());
    // All four grids are read-only.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  }
  // every column is bound to a field the list really has
  d.core.curPage = 20;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  d.money.payupRefresh();
  d.bonuses.bonusRefresh();
  for (const auto& [grid, list] : {std::pair{orders.ordersGrid(), &d.orders.orderList()},
                                   {orders.itemsGrid(), &d.orders.itemList()},
                                   {payups.payupsGrid(), &d.money.payupList()},
                                   {bonuses.bonusesGrid(), &d.bonuses.bonusList()}}) {
    ASSERT_TRUE(list->isOpen());
    // fieldIndex is negative for a name the list lacks.
    for (const ColumnDef& c : static_cast<const ListModel*>(grid->model())->columns())
      EXPECT_GE(list->fieldIndex(c.field), 0) << c.field.toStdString();
  }
}

TEST_F(OrdersPagesTest, OrdersOfTheCurrentCustomerAndTheLinesOfTheCurrentOrder) {
  Office& d = connectedSample();
  TestPageServices services(d);
  OrdersPage page(services);
  // Page 20 is set before the customer is chosen, as in the binding check above.
  d.core.curPage = 20;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  // Lets queued updates reach the page before its edits are read.
  QApplication::processEvents();

  EXPECT_EQ(edit(page, "CUST_ID")->text(), sample::kIvanova);
  EXPECT_EQ(edit(page, "CUST_NAME")->text(), "Иванова Мария Петровна");

  DataGrid* orders = page.ordersGrid();
  DataGrid* items = page.itemsGrid();
  ASSERT_EQ(orders->model()->rowCount(), 2);
  // by date: the coefficient order of yesterday, then today's plain one, which is current
  EXPECT_EQ(cell(orders, 0, "ORDER_ID"), QString::number(sample::kOrderK115));
  EXPECT_EQ(cell(orders, 0, "ORDER_SENDER_ID"), sample::kMainStore);
  EXPECT_EQ(cell(orders, 0, "ORDER_SENDER_NAME"), "Главный склад");
  EXPECT_EQ(cell(orders, 0, "ORDER_DATE"), QDate::currentDate().addDays(-1).toString("dd.MM.yyyy"));
  EXPECT_EQ(cell(orders, 0, "ORDER_PERIOD_NAME"), periods::longName(d.core.curPeriod));
  EXPECT_EQ(cell(orders, 0, "ORDER_SUM_SCORES"), "26.00");
  EXPECT_EQ(cell(orders, 0, "ORDER_CALC_PRICES"), "288.00");  // 2 x 115 + 58 after the coefficient 1.15
  EXPECT_EQ(cell(orders, 0, "ORDER_PC"), "Продажная");
  EXPECT_EQ(cell(orders, 0, "ORDER_TYPE_CP"), "Коэффициент");
  EXPECT_EQ(cell(orders, 0, "ORDER_AMOUNT_CP"), "1.15");
  EXPECT_EQ(cell(orders, 0, "ORDER_PAYDESK"), "Поступление/выплата из кассы");
  EXPECT_EQ(cell(orders, 0, "ORDER_TYPE"), "Обычный");
  EXPECT_EQ(cell(orders, 0, "ORDER_CR_OC"), "SJ9878");
  EXPECT_EQ(cell(orders, 1, "ORDER_CALC_PRICES"), "249.98");
  EXPECT_EQ(cell(orders, 1, "ORDER_TYPE_CP"), "Отсутствует");
  // The second row, today's order, is current.
  EXPECT_EQ(orders->currentRow(), 1);

  // lines of the plain order, to the kopeck
  ASSERT_EQ(items->model()->rowCount(), 2);
  // Plain order, first line: 2 x 10.50 = 21.00 points and 2 x 99.99 = 199.98.
  EXPECT_EQ(cell(items, 0, "ITEM_ARTICLE"), "1001");
  EXPECT_EQ(cell(items, 0, "GOOD_NAME"), "Крем для рук");
  EXPECT_EQ(cell(items, 0, "ITEM_QTY"), "2");
  EXPECT_EQ(cell(items, 0, "ITEM_SCORE"), "10.50");
  EXPECT_EQ(cell(items, 0, "ITEM_SCORE_SUM"), "21.00");
  EXPECT_EQ(cell(items, 0, "ITEM_PRICE"), "99.99");
  EXPECT_EQ(cell(items, 0, "ITEM_PRICE_SUM"), "199.98");

  // choosing the other order in the grid shows its corrected lines
  orders->setCurrentIndex(orders->model()->index(0, 2));
  EXPECT_EQ(d.orders.orderList().field("ORDER_ID").toInt(), sample::kOrderK115);
  ASSERT_EQ(items->model()->rowCount(), 2);
  // Two at 115.00 make 230.00, which together with the 58.00 line gives the order's 288.00.
  EXPECT_EQ(cell(items, 0, "ITEM_PRICE"), "115.00");
  EXPECT_EQ(cell(items, 0, "ITEM_PRICE_SUM"), "230.00");
  EXPECT_EQ(cell(items, 1, "ITEM_PRICE"), "58.00");

  // the refresh buttons re-read the database
  execSql(db.path(), {"insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) "
                      "values (1, 2001, 3, 0, 10.00)"});
  EXPECT_EQ(items->model()->rowCount(), 2);
  click(page, "orsbItemsUpdate");
  ASSERT_EQ(items->model()->rowCount(), 3);
  EXPECT_EQ(cell(items, 2, "GOOD_NAME"), "Каталог");
  EXPECT_EQ(cell(items, 2, "ITEM_PRICE_SUM"), "36.00");  // 10.00 x 1.15 = 11.50 -> 12, three of them

  // The new order is dated tomorrow in the current period, so after the refresh it sorts last.
  execSql(db.path(), {QString("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, "
                              "ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, "
                              "ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) values (50, '0000100', '0000002', "
                              "current_date + 1, %1, 2, 0, 0, 1, 0, 0, 0, 0)")
                          .arg(d.core.curPeriod)});
  click(page, "orsbOrderUpdate");
  QApplication::processEvents();
  ASSERT_EQ(orders->model()->rowCount(), 3);
  EXPECT_EQ(orders->currentRow(), 2);  // the newest order becomes current
  EXPECT_EQ(cell(orders, 2, "ORDER_SENDER_NAME"), "Склад на Ленина");
  // Order 50 was inserted with no lines, so the lines grid is empty.
  EXPECT_EQ(items->model()->rowCount(), 0);
}

TEST_F(OrdersPagesTest, PayupsOfTheCurrentCustomer) {
  Office& d = connectedSample();
  TestPageServices services(d);
  PayupsPage page(services);
  d.core.curPage = 40;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  QApplication::processEvents();
  EXPECT_EQ(edit(page, "CUST_NAME")->text(), "Иванова Мария Петровна");
  DataGrid* grid = page.payupsGrid();
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(cell(grid, 0, "PU_ID"), "1");
  EXPECT_EQ(cell(grid, 0, "PU_SUM"), "100.00");
  EXPECT_EQ(cell(grid, 0, "PU_SUM_ON_HAND"), "87.00");
  EXPECT_EQ(cell(grid, 0, "PU_DATE"), QDate::currentDate().toString("dd.MM.yyyy"));
  EXPECT_EQ(cell(grid, 0, "PU_TIME"), "10:30:00");
  EXPECT_EQ(cell(grid, 0, "PU_PAYDESK"), "Поступление/выплата из кассы");
  EXPECT_EQ(cell(grid, 0, "PU_TYPE"), "1");

  // Payup 7 is added behind the page; after the update it is the second row and becomes current.
  execSql(db.path(), {"insert into PAYUPS (PU_ID, PU_CUST_ID, PU_SUM, PU_SUM_ON_HAND, PU_DATE, PU_TIME, PU_PAYDESK, "
                      "PU_TYPE) values (7, '0000100', 20.00, 17.40, current_date, '11:00:00', 1, 1)"});
  click(page, "ursbPayupUpdate");
  QApplication::processEvents();
  ASSERT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(cell(grid, 1, "PU_SUM_ON_HAND"), "17.40");

  // Petrov has no payups, so the grid empties when he is chosen.
  ASSERT_TRUE(d.participants.custSelected(sample::kPetrov));  // the list follows the customer
  EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(OrdersPagesTest, ShowAllSwitchesBetweenThePeriodAndTheCurrentCustomer) {
  Office& d = connectedSample();
  TestPageServices services(d);
  BonusesPage page(services);
  d.core.curPage = 50;
  ASSERT_TRUE(d.participants.custSelected(sample::kPetrov));
  QToolButton* showAll = page.showAllButton();
  DataGrid* grid = page.bonusesGrid();
  ASSERT_TRUE(showAll->isCheckable());
  // Checked means the whole period, and `bonusShowAll` mirrors the button.
  EXPECT_TRUE(showAll->isChecked());  // all bonuses of the period at start
  ASSERT_EQ(grid->model()->rowCount(), 2);
  // by paying store: the no-store marker first
  EXPECT_EQ(cell(grid, 0, "BNS_DISTR_ID"), sample::kPetrov);
  EXPECT_EQ(cell(grid, 0, "BNS_STORE_NAME"), "Данные отсутствуют");
  EXPECT_EQ(cell(grid, 0, "BNS_TYPE_CB"), "Удержать");
  EXPECT_EQ(cell(grid, 0, "BNS_AMOUNT_CB"), "50.00");
  EXPECT_EQ(cell(grid, 0, "BNS_BONUS_ON_HAND"), "250.00");
  EXPECT_EQ(cell(grid, 0, "BNS_PERIOD_NAME"), periods::longName(d.core.curPeriod));
  EXPECT_EQ(cell(grid, 1, "BNS_STORE_NAME"), "Главный склад");

  showAll->click();  // up: only the current customer's bonuses
  // The click clears the flag the list reads.
  EXPECT_FALSE(d.bonuses.bonusShowAll);
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(cell(grid, 0, "BNS_DISTR_NAME"), "Петров Петр Петрович");
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));  // and they follow the customer
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(cell(grid, 0, "BNS_DISTR_ID"), sample::kIvanova);

  // setShowAll(true) sets both the button and the flag.
  page.setShowAll(true);  // as after a distribution: down again, the whole period
  EXPECT_TRUE(showAll->isChecked());
  EXPECT_TRUE(d.bonuses.bonusShowAll);
  EXPECT_EQ(grid->model()->rowCount(), 2);

  // A bonus for another distributor in the current period; with show-all on, the update brings it
  // in as a third row.
  execSql(db.path(), {QString("insert into BONUSES (BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, "
                              "BNS_BONUS, BNS_TYPE_CB, BNS_AMOUNT_CB, BNS_BONUS_ON_HAND, BNS_STORE_ID) values "
                              "(%1, '0000555', 'SIDOROV', 'SIDOROV', 10.00, 0, 1, 10.00, '0000002')")
                          .arg(d.core.curPeriod)});
  click(page, "brsbBonusUpdate");
  EXPECT_EQ(grid->model()->rowCount(), 3);

  // a page built while the switch is off shows it up
  d.bonuses.bonusShowAll = false;
  BonusesPage other(services);
  EXPECT_FALSE(other.showAllButton()->isChecked());
}

TEST_F(OrdersPagesTest, NamesAndSupplierSelectorGrowWithTheWindow) {
  Office& d = connectedSample();
  TestPageServices services(d);
  OrdersPage orders(services);
  PayupsPage payups(services);
  BonusesPage bonuses(services);
  for (QWidget* page :
       {static_cast<QWidget*>(&orders), static_cast<QWidget*>(&payups), static_cast<QWidget*>(&bonuses)}) {
    // All three pages start at the same size.
    page->resize(768, 520);
    page->show();
  }
  // Lets the layouts apply the show and resize before widths are measured.
  QApplication::processEvents();
  auto width = [](const QWidget& page, const char* name) { return child<QWidget>(page, name)->width(); };
  const int orderName = width(orders, "CUST_NAME"), sender = width(orders, "ocbxSenderName");
  const int payupName = width(payups, "CUST_NAME"), bonusName = width(bonuses, "CUST_NAME");
  const int orderId = width(orders, "CUST_ID"), barWidth = orders.findChildren<CaptionBar*>().first()->width();
  EXPECT_GT(orderName, 200);
  // At equal page sizes the payups and bonuses name fields are equally wide.
  EXPECT_EQ(bonusName, payupName);

  for (QWidget* page :
       {static_cast<QWidget*>(&orders), static_cast<QWidget*>(&payups), static_cast<QWidget*>(&bonuses)})
    page->resize(1068, 520);
  QApplication::processEvents();
  // All 300 extra pixels go to each stretching control, while CUST_ID keeps its width.
  EXPECT_EQ(width(orders, "CUST_NAME") - orderName, 300);
  EXPECT_EQ(width(orders, "ocbxSenderName") - sender, 300);
  EXPECT_EQ(width(payups, "CUST_NAME") - payupName, 300);
  EXPECT_EQ(width(bonuses, "CUST_NAME") - bonusName, 300);
  EXPECT_EQ(width(orders, "CUST_ID"), orderId);
  // the caption bars span the page alike
  const auto bars = orders.findChildren<CaptionBar*>();
  EXPECT_EQ(bars.first()->width() - barWidth, 300);
  // Every caption bar on the orders page is as wide as the first one.
  for (const CaptionBar* b : bars) EXPECT_EQ(b->width(), bars.first()->width()) << b->text().toStdString();
}

}  // namespace
