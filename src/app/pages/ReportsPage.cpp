#include "app/pages/ReportsPage.h"

#include <QGridLayout>
#include <QPushButton>

#include "app/pages/PageParts.h"
#include "app/pages/PageServices.h"
#include "app/Office.h"

namespace tvx {

namespace {

struct ReportButton {
  const char* name;
  const char* caption;
  const char* hint;
  bool hidden;
  void (*run)(Office&) = nullptr;  // the report it opens; a button without one stays disabled
};

// In the order they stand on the page, two to a row. A button whose report is not part of the
// program yet stays disabled.
const ReportButton kButtons[] = {
    {"rrsbRepOrders", "Отчет по\r\nзаказам", "Сформировать отчет по заказам", false,
     [](Office& o) { o.distributorReports.ordersReport(); }},
    {"rrsbRepStores", "Списание продукции",
     "Сформировать суммарный отчет о\r\nсписанной продукции за текущий\r\nпериод (группировка по складам)", false,
     [](Office& o) { o.stockReports.writeOffChoosingPeriod(); }},
    {"rrsbPrintCustCard", "Карточка потребителя", "Напечатать карточку потребителя", false,
     [](Office& o) { o.distributorReports.printCustCard(); }},
    {"rrsbRepGoods", "Отчет по продукции", "Сформировать отчет по закупленной продукции", false,
     [](Office& o) { o.stockReports.goodsReport(); }},
    {"rrsbRepMonth", "Ежемесячный отчет", "Сформировать ежемесячный отчет\r\nдля отправки на сервер компании", false,
     [](Office& o) { o.monthReport.monthReport(); }},
    // shown, so that the office can take in its stores' month reports
    {"rrsbImportRepMonth", "Импортировать отчет", "Импортировать отчет другого склада", false,
     [](Office& o) { o.transferImport.importTransfer(); }},
    {"rrsbRepAllRevise", "Общая сверка", "Финансовая сверка с несколькими складами", false,
     [](Office& o) { o.money.allStoresRevise(); }},
    {"rrsbBirthdays", "Отчет о датах рождения", "Сформировать отчет о датах\r\nрождения дистрибьюторов", false,
     [](Office& o) { o.distributorReports.birthdays(); }},
    {"rrsbSalesAnalysis", "Анализ товарооборота",
     "Сформировать отчет о товарообороте\r\nскладов/дистрибьюторских структур", true,
     [](Office& o) { o.distributorReports.salesAnalysis(); }},
    {"rrsbRepConsolReserves", "Сводные остатки", "Сформировать отчет о сводных\r\nостатках продукции всех складов",
     false, [](Office& o) { o.stockReports.consolidatedReserves(); }},
};

}  // namespace

ReportsPage::ReportsPage(PageServices& services, QWidget* parent) : QWidget(parent) {
  Office& office = services.office();
  QGridLayout* grid = makeButtonGrid(this);
  int index = 0;
  for (const ReportButton& r : kButtons) {
    QPushButton* b = makeGridButton(this, r.name, QString::fromUtf8(r.caption), QString::fromUtf8(r.hint));
    b->setEnabled(r.run != nullptr);
    if (r.run) connect(b, &QAbstractButton::clicked, this, [&office, run = r.run] { run(office); });
    if (r.hidden) {
      b->setVisible(false);
      continue;  // a hidden button leaves no gap
    }
    grid->addWidget(b, index / 2, index % 2);
    ++index;
  }
  grid->setRowStretch(index / 2 + 1, 1);
  grid->setColumnStretch(2, 1);
}

}  // namespace tvx
