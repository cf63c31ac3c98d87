/*
 * Builds the payups page from shared page parts: a customer number row, a toolbar whose buttons
 * forward to the office's money operations, and a grid over the office's payup list. The page
 * keeps no payup state of its own beyond the grid and its model. layOutCustomerListPage then
 * stacks the customer row, the toolbar and the grid under the page title.
 */
#include "app/pages/PayupsPage.h"

#include <QBoxLayout>
#include <QToolButton>

#include "app/pages/PageServices.h"
#include "app/Office.h"
#include "data/ListModel.h"

namespace tvx {

namespace {

// The titles keep the blanks around them that this grid has always had.
QVector<ColumnDef> payupsColumns() {
  // Columns in grid order. Each entry gives the field name, the title, the width and the display
  // kind, and the paydesk column also names the code list its values are shown through.
  return {
      gridColumn("PU_ID", " № записи ", 70, Display::Number),
      gridColumn("PU_SUM", " Сумма ", 120, Display::Money),
      gridColumn("PU_SUM_ON_HAND", " Сумма к выплате ", 120, Display::Money),
      gridColumn("PU_DATE", " Дата ", 70, Display::Date),
      gridColumn("PU_TIME", " Время ", 70, Display::Time),
      gridColumn("PU_INITIAL_DATE", " Начальная дата ", 120, Display::Date),
      gridColumn("PU_FINAL_DATE", " Конечная дата ", 120, Display::Date),
      gridColumn("PU_PAYDESK", " Касса ", 200, Display::Code, CodeList::PaydeskTypes),
      gridColumn("PU_TYPE", " Тип выплаты ", 200, Display::Number),
      gridColumn("PU_CR_DATE", "Дата созд.", 75, Display::Date),
      gridColumn("PU_CR_TIME", "Время созд.", 75, Display::Time),
      gridColumn("PU_LE_DATE", "Дата ред.", 75, Display::Date),
      gridColumn("PU_LE_TIME", "Время ред.", 75, Display::Time),
      gridColumn("PU_CR_OC", "КОС", 50),
      gridColumn("PU_OC", "КОР", 50),
  };
}

}  // namespace

// The services reference is kept, so the button lambdas reach the office through it each time they
// run.
PayupsPage::PayupsPage(PageServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  Office& office = services_.office();

  // custIdField() hands out this row's number field, so the window can reach it after
  // construction.
  customer_ = buildCustomerRow(services_, this, 'u', 7, QStringLiteral("Номер покупателя для поиска"));

  auto* update = makeRefreshButton(this, "ursbPayupUpdate", QStringLiteral("Обновить список выплат"),
                                   [this] { services_.office().money.payupRefresh(); });
  // a calculated payup is printed at once
  auto* calc = makeOperationButton(this, "ursbPayupCalc", QStringLiteral("Рассчитать выплату текущему покупателю"),
                                   Glyph::Calc, [this] {
                                     // payupCalc's result is taken as the new payup's id, and only
                                     // a positive one is printed. A calculation that returns zero
                                     // or less prints nothing.
                                     const int id = services_.office().money.payupCalc();
                                     if (id > 0) services_.office().money.payupPrint(id);
                                   });
  auto* del = makeOperationButton(this, "ursbPayupDelete", QStringLiteral("Удалить текущую выплату"), Glyph::Delete,
                                  [this] { services_.office().money.payupDelete(); });
  auto* print = makeOperationButton(this, "ursbPayupPrint", QStringLiteral("Печатать текущую выплату"), Glyph::Print,
                                    [this] { services_.office().money.payupPrint(); });
  // The buttons stand in this order, and the stretch after them keeps them packed to the left.
  QHBoxLayout* tools = makeToolbarRow(RowPacking::Page, {update, calc, del, print});
  tools->addStretch(1);

  // The grid and its model come back together: the model is kept in payups_ and the grid is handed
  // out by payupsGrid().
  const ListGrid payups = makeListGrid(this, "udgePayups", office, office.money.payupList(), payupsColumns(), GridRows::WholeRow);
  udgePayups_ = payups.grid;
  payups_ = payups.model;

  layOutCustomerListPage(this, office, QStringLiteral("Выплаты"), customer_, tools, udgePayups_);
}

}  // namespace tvx
