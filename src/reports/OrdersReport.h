#pragma once
// The orders report: orders chosen by dates or reporting period, supplying store, customer,
// status, distributors only and cash desk, each with its names, its period's name and its sum
// after the price correction; printed with a line stating the conditions (form "rep-orders") and
// exported. The sales analysis is the same selection printed on its own form ("rep-sales").
#include <QDate>

#include "reports/ReportModel.h"

namespace tvx {

struct OrdersSelection {
  QDate first, last;         // "Начальная дата:", "Конечная дата:"
  int periodMode = 0;        // 0 dates only, 1 dates and period, 2 period only
  int period = 0;
  QString periodName;
  bool byStore = true;       // "Со склада:"
  QString storeId;
  QString storeText;         // as the list shows it: "(0000001) Главный склад"
  bool distributorsOnly = false;
  bool paydeskOnly = true;   // "Только поступившие в кассу"
  bool byStatus = false;     // "Только со статусом:"
  int status = 0;
  QString statusText;
  bool byCustomer = false;   // "Покупатель:"
  QString customerId;        // in its stored form; empty finds nothing
  QString customerName;
};

class OrdersReport : public ReportModel {
 public:
  OrdersReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink);

  QString caption() const override { return QStringLiteral("Отчет по заказам"); }
  QVector<ColumnDef> columns() const override;

  // The selection of the next select().
  OrdersSelection selection;
  // The conditions of the last select() as the print and the export state them.
  const QString& conditions() const { return conditions_; }

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override { return QStringLiteral("rep-orders"); }
  QString dataSetName() const override { return QStringLiteral("ibqrRepOrders"); }
  QString variable(const QString& name) override;
  sheet::ReportExport exportLayout() override;
  sheet::CellValue cell(int record, int code) override;
  QString exportName() const override { return QStringLiteral("Заказы"); }

 private:
  QString conditions_;
};

// The sales analysis window's report: the orders report's selection on form 13.
class SalesAnalysisReport : public OrdersReport {
 public:
  using OrdersReport::OrdersReport;
  QString caption() const override { return QStringLiteral("Отчет по заказам за период"); }

 protected:
  QString form() const override { return QStringLiteral("rep-sales"); }
  QString exportName() const override { return QStringLiteral("Анализ товарооборота"); }
};

}  // namespace tvx
