/*
 * Builds the finance page as three stacked sections: the current store with its navigation and
 * search, the payment grantee with its search and selector, and a toolbar and grid of the store's
 * finance movements. Each section is a captioned panel made by the shared page helpers. The
 * navigation buttons, selectors and number fields are handed to PageServices, which operates them
 * from outside the page. Toolbar buttons call Office's money operations and then ask the services
 * to reselect the current period and grantee.
 */
#include "app/pages/FinancesPage.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ui/Binding.h"
#include "app/pages/PageParts.h"
#include "app/pages/PageServices.h"
#include "ui/Buttons.h"
#include "ui/CaptionBar.h"
#include "ui/DataGrid.h"
#include "ui/NumberEdit.h"
#include "app/Office.h"

namespace tvx {

namespace {

// Each call builds a new column list, which is moved into the grid's model. Money and Number
// columns come out right-aligned, and the payment type and paydesk columns are shown through their
// code lists.
QVector<ColumnDef> financeColumns() {
  return {
      gridColumn("FIN_ID", "№ записи", 70, Display::Number),
      gridColumn("FIN_GRANTEE_ID", "Номер >", 70),
      gridColumn("FIN_GRANTEE_NAME", "Получатель платежа", 200),
      gridColumn("FIN_DATE", "Дата", 70, Display::Date),
      gridColumn("FIN_PERIOD_NAME", "Период", 105),
      gridColumn("FIN_TYPE", "Тип платежа", 200, Display::Code, CodeList::FinTypes),
      gridColumn("FIN_CURRENCY", "Валюта", 200, Display::Currency),
      gridColumn("FIN_SUM", "Сумма", 120, Display::Money),
      gridColumn("FIN_PAYDESK", "Касса", 200, Display::Code, CodeList::PaydeskTypes),
      gridColumn("FIN_REMARK", "Примечание", 500),
      gridColumn("FIN_CR_DATE", "Дата созд.", 75, Display::Date),
      gridColumn("FIN_CR_TIME", "Время созд.", 75, Display::Time),
      gridColumn("FIN_ED_DATE", "Дата ред.", 75, Display::Date),
      gridColumn("FIN_ED_TIME", "Время ред.", 75, Display::Time),
      gridColumn("FIN_CR_OC", "КОС", 50),
      gridColumn("FIN_OC", "КОР", 50),
  };
}

}  // namespace

FinancesPage::FinancesPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), office_(services.office()) {
  // Sections sit 4 pixels apart. Only the finances section gets stretch 1, so all spare height
  // goes to its grid while the store and grantee bars keep their natural height.
  QVBoxLayout* page = makePageLayout(this, 4);
  page->addWidget(buildStoreSection());
  page->addWidget(buildGranteeSection());
  page->addWidget(buildFinancesSection(), 1);
}

QWidget* FinancesPage::buildStoreSection() {
  const PageSection section = makeSection(this, "fpnlStore", office_, "fcbStore", QStringLiteral("Склад"));
  QWidget* panel = section.panel;

  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  const DisplayContext ctx = office_.displayContext();
  // Both line edits read the store list's current row through the binding, so they change whenever
  // that row moves. The display context is fetched once and shared by both edits.
  QLineEdit* id = boundLineEdit(panel, office_.participants.storeList(), QStringLiteral("STORE_ID"), Display::Text, ctx);
  setHint(id, QStringLiteral("Номер текущего склада"));
  id->setFixedWidth(100);
  bar->addWidget(id);
  QLineEdit* name = boundLineEdit(panel, office_.participants.storeList(), QStringLiteral("STORE_NAME"), Display::Text, ctx);
  setHint(name, QStringLiteral("Название текущего склада"));
  name->setMinimumWidth(40);
  bar->addWidget(name, 1);
  addToolbarGap(bar);

  const NavButtons nav = makeNavButtons(panel, "frsbStore", QStringLiteral("складу"));
  addNavButtons(bar, nav);
  addToolbarGap(bar);

  // This is search action 5 with a fixed 100-pixel field. makeSearchField registers the field with
  // the services and makes the find button raise the same search as the field.
  const SearchField search =
      makeSearchField(services_, panel, 5, "fedStoreID", QStringLiteral("Номер склада для поиска"), 100,
                      "frsbStoreFind", QStringLiteral("Найти склад по номеру"));
  fedStoreID_ = search.number;
  bar->addWidget(fedStoreID_);
  bar->addWidget(search.find);
  bar->addWidget(makeOperationButton(panel, "frsbStoreRichFind", QStringLiteral("Расширенный поиск покупателя"),
                                     Glyph::RichFind, [this] { office_.participants.storeRichFind(); }));
  section.box->addLayout(bar);

  // Registering the buttons lets the services drive store navigation; this page connects none of
  // them itself.
  services_.registerStoreNav(nav);
  return panel;
}

QWidget* FinancesPage::buildGranteeSection() {
  const PageSection section = makeSection(this, "fpnlGrantee", office_, "fcbGrantee", QStringLiteral("Получатель платежа"));
  QWidget* panel = section.panel;
  // the bar keeps its own text as its name; the hint only explains it
  const QString hint = QStringLiteral("Склад получатель (финансовая сверка со складом)");
  section.caption->setToolTip(hint);
  section.caption->setAccessibleDescription(hint);

  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  // This is search action 6, which tells a grantee search apart from the store search (action 5)
  // in the section above.
  const SearchField search =
      makeSearchField(services_, panel, 6, "fedGranteeID", QStringLiteral("Номер получателя для поиска"), 100,
                      "frsbGranteeFind", QStringLiteral("Найти получателя по номеру"));
  fedGranteeID_ = search.number;
  bar->addWidget(fedGranteeID_);
  bar->addWidget(search.find);
  addToolbarGap(bar);

  // a drop-down list of the stores, whatever its name says
  fedGranteeName_ = makeSelector(panel, "fedGranteeName", QStringLiteral("Текущий получатель"));
  fedGranteeName_->setMinimumWidth(40);
  // With this policy the combo does not widen to its longest entry. Together with stretch 1 and
  // the 40-pixel minimum, it fills whatever width the row leaves over.
  fedGranteeName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  bar->addWidget(fedGranteeName_, 1);
  section.box->addLayout(bar);

  // The page adds no items to this selector itself; it only hands it to the services and exposes
  // it through granteeSelector().
  services_.registerGranteeSelector(fedGranteeName_);
  return panel;
}

QWidget* FinancesPage::buildFinancesSection() {
  const PageSection section =
      makeSection(this, "fpnlFinances", office_, "fcbFinances", QStringLiteral("Движение финансов"));
  QWidget* panel = section.panel;

  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  bar->addWidget(makeRefreshButton(panel, "frsbFinUpdate", QStringLiteral("Обновить список движения финансов"),
                                   [this] { office_.money.finRefresh(); }));
  // after each operation the selectors show the current period and grantee again
  bar->addWidget(makeOperationButton(panel, "frsbFinNew", QStringLiteral("Добавить новую запись движения финансов"),
                                     Glyph::New, [this] {
                                       office_.money.finNew();
                                       services_.reselectCurrent();
                                     }));
  bar->addWidget(makeOperationButton(panel, "frsbFinEdit",
                                     QStringLiteral("Редактировать информацию о текущей записи движения финансов"),
                                     Glyph::Edit, [this] {
                                       // Of the three record operations, only edit also updates
                                       // the store navigation, and it does so before the selectors
                                       // are reselected. New and delete only reselect.
                                       office_.money.finEdit();
                                       services_.updateStoreNavigation();
                                       services_.reselectCurrent();
                                     }));
  bar->addWidget(makeOperationButton(panel, "frsbFinDelete", QStringLiteral("Удалить текущую запись движения финансов"),
                                     Glyph::Delete, [this] {
                                       office_.money.finDelete();
                                       services_.reselectCurrent();
                                     }));
  addToolbarGap(bar);
  bar->addWidget(makeOperationButton(panel, "frsbFinPrint", QStringLiteral("Печатать приходный кассовый ордер"),
                                     Glyph::Print, [this] { office_.money.finPrint(); }));
  addToolbarGap(bar);

  fcbxPeriods_ = makeSelector(panel, "fcbxPeriods", QStringLiteral("Текущий период"));
  // Keeps room for at least ten characters of period name however narrow the bar gets.
  fcbxPeriods_->setMinimumContentsLength(10);
  // the list holds every period of the store; the selector gives a new record its period
  auto* periodLabel = new QLabel(QStringLiteral("Период новых записей:"), panel);
  periodLabel->setObjectName(QStringLiteral("fllbPeriods"));
  // As the label's buddy, the selector takes the focus when the label's shortcut is used.
  periodLabel->setBuddy(fcbxPeriods_);
  bar->addWidget(periodLabel);
  bar->addWidget(fcbxPeriods_);

  // addToolbarAndGrid appends a stretch so the buttons and period selector pack to the left, then
  // places the grid below with stretch 1. WholeRow makes the grid highlight the whole current
  // movement.
  const ListGrid finances =
      addToolbarAndGrid(section, bar, "fdgeFinances", office_, office_.money.financeList(), financeColumns(), GridRows::WholeRow);
  fdgeFinances_ = finances.grid;
  finances_ = finances.model;

  // The period selector is registered the same way the orders page registers its own, so the
  // services handle both.
  services_.registerPeriodSelector(fcbxPeriods_);
  return panel;
}

}  // namespace tvx
