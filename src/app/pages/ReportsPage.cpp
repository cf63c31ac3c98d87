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
};

// In the order they stand on the page, two to a row. A button whose report is not part of the
// program yet stays disabled.
const ReportButton kButtons[] = {
    {"rrsbRepOrders", "Отчет по\r\nзаказам", "Сформировать отчет по заказам", false},
    {"rrsbRepStores", "Списание продукции",
     "Сформировать суммарный отчет о\r\nсписанной продукции за текущий\r\nпериод (группировка по складам)", false},
    {"rrsbPrintCustCard", "Карточка потребителя", "Напечатать карточку потребителя", false},
    {"rrsbRepGoods", "Отчет по продукции", "Сформировать отчет по закупленной продукции", false},
    {"rrsbRepMonth", "Ежемесячный отчет", "Сформировать ежемесячный отчет\r\nдля отправки на сервер компании", false},
    {"rrsbImportRepMonth", "Импортировать отчет", "Импортировать отчет другого склада", true},
    {"rrsbRepAllRevise", "Общая сверка", "Финансовая сверка с несколькими складами", false},
    {"rrsbBirthdays", "Отчет о датах рождения", "Сформировать отчет о датах\r\nрождения дистрибьюторов", false},
    {"rrsbSalesAnalysis", "Анализ товарооборота",
     "Сформировать отчет о товарообороте\r\nскладов/дистрибьюторских структур", true},
};

}  // namespace

ReportsPage::ReportsPage(PageServices& services, QWidget* parent) : QWidget(parent) {
  Office& office = services.office();
  const QHash<QString, std::function<void()>> operations = {
      {QStringLiteral("rrsbPrintCustCard"), [&office] { office.distributorReports.printCustCard(); }},
      {QStringLiteral("rrsbBirthdays"), [&office] { office.distributorReports.birthdays(); }},
      {QStringLiteral("rrsbRepOrders"), [&office] { office.distributorReports.ordersReport(); }},
      {QStringLiteral("rrsbSalesAnalysis"), [&office] { office.distributorReports.salesAnalysis(); }},
  };
  QGridLayout* grid = makeButtonGrid(this);
  int index = 0;
  for (const ReportButton& r : kButtons) {
    QPushButton* b = makeGridButton(this, r.name, QString::fromUtf8(r.caption), QString::fromUtf8(r.hint));
    const auto op = operations.constFind(QLatin1String(r.name));
    b->setEnabled(op != operations.constEnd());
    if (op != operations.constEnd()) connect(b, &QAbstractButton::clicked, this, *op);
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
