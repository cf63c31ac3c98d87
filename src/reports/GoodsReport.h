#pragma once
// The purchases reports: the order lines of a selection of orders summed per product (or per
// product name) and valued in a chosen price category, with a line stating the conditions; and
// the write-off of the current period, the score and price of what distributors bought summed
// per supplying store (printed only).
#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>

#include "reports/ReportModel.h"

namespace tvx {

class GoodsReport : public ReportModel {
 public:
  enum PeriodMode { IgnorePeriod = 0, DatesAndPeriod = 1, PeriodOnly = 2 };
  enum Grouping { ByArticle = 0, ByName = 1 };

  // The choices of the window's lists, read when the report is made: price categories
  // (PC_ID, PC_NAME), periods (PER_ID, PER_NAME), stores (STORE_ID, STORE_NAME) and the sessions
  // of the orders.
  struct Lists {
    QVector<QPair<int, QString>> categories;
    QVector<QPair<int, QString>> periods;
    QVector<QPair<QString, QString>> stores;
    QVector<int> sessions;
  };

  GoodsReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, Lists lists);

  // The selection, with the window's defaults.
  QDate firstDate = QDate::currentDate();
  QDate lastDate = QDate::currentDate();
  int periodMode = IgnorePeriod;
  int periodId = 0;
  int condition = 1;             // 0 all goods, 1 network goods, 2 other goods
  bool sessionOnly = false;
  int session = 0;
  int buyers = 1;                // "Кем закупленно:" 0..6
  bool storeOnly = true;
  QString storeId;
  int categoryId = -1;           // none chosen
  int grouping = ByArticle;

  const Lists& lists() const { return lists_; }
  QString categoryName() const;
  // False, after the message "Выберите категорию цен!" under the caption, when no known category
  // is chosen.
  bool checkCategory();
  // "Выбрать": without a category the message "Выберите категорию цен!" and false; else the query
  // runs with the selection (a database error is thrown).
  bool choose();
  // The conditions of the last selection ("Параметры выборки"), ending with the category.
  const QString& conditions() const { return conditions_; }

  QString caption() const override { return QStringLiteral("Отчет по закупкам продукции"); }
  QVector<ColumnDef> columns() const override;
  QPair<QString, QString> rowColorFields() const override;

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override;
  QString dataSetName() const override { return QStringLiteral("ibqrRepGoods"); }
  QString variable(const QString& name) override;
  sheet::ReportExport exportLayout() override;
  sheet::CellValue cell(int record, int code) override;

 private:
  Lists lists_;
  QString conditions_;
  int selectedGrouping_ = ByArticle;  // of the query as it was last run
};

class WriteOffReport : public ReportModel {
 public:
  WriteOffReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, int period);

  QString caption() const override { return QStringLiteral("Списание продукции за период"); }
  QVector<ColumnDef> columns() const override;

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override { return QStringLiteral("rep-stores-a4"); }
  QString dataSetName() const override { return QStringLiteral("ibqrRepStores"); }
  QString variable(const QString& name) override;
  bool titleIsCaption() const override { return true; }
  // a period without purchases previews its empty form
  bool printsEmpty() const override { return true; }
  sheet::ReportExport exportLayout() override { return {}; }  // printed only

 private:
  int period_;
};

}  // namespace tvx
