#pragma once
// The stock reports: the balance of one store ("Остатки склада") with its conditions, valued in a
// chosen price category, and the consolidated balance of all stores ("Сводные остатки складов"),
// valued in two chosen categories. Both read the current balances (the rows of period 0) of
// RESERVES.
#include <QPair>
#include <QString>
#include <QVector>

#include "reports/ReportModel.h"

namespace tvx {

class ReservesReport : public ReportModel {
 public:
  // Conditions, by their position in the window's lists.
  enum Condition { AllGoods = 0, NetworkGoods = 1, OtherGoods = 2 };
  enum Quantity { AnyQty = 0, BelowZero = 1, Zero = 2, ZeroOrMore = 3, AboveZero = 4, NotZero = 5 };
  enum SortBy { BySerieArticle = 0, ByArticle = 1, ByQty = 2, ByName = 3 };

  // `categories` are the price categories (PC_ID, PC_NAME) to choose from; the chosen one starts
  // as `defaultCategory` when it is among them, else none is chosen.
  ReservesReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, const QString& storeId,
                 const QString& storeName, int defaultCategory, QVector<QPair<int, QString>> categories);

  int condition = NetworkGoods;
  int quantity = NotZero;
  int sortBy = BySerieArticle;

  const QString& storeId() const { return storeId_; }
  const QString& storeName() const { return storeName_; }
  const QVector<QPair<int, QString>>& categories() const { return categories_; }
  // The chosen category's position in categories(), -1 for none.
  int categoryIndex() const { return categoryIndex_; }
  void setCategoryIndex(int index) { categoryIndex_ = (index >= 0 && index < categories_.size()) ? index : -1; }
  // Chooses the category of that number; none when it is not among categories().
  void setCategory(int pcId);
  QString categoryName() const { return categoryIndex_ < 0 ? QString() : categories_[categoryIndex_].second; }

  // False, after the message "Выберите категорию цен!" under the caption, when no category is
  // chosen.
  bool checkCategory();
  // "Выбрать": the check above, then the query (a database error is thrown).
  bool choose();

  QString caption() const override;
  QVector<ColumnDef> columns() const override;
  QPair<QString, QString> rowColorFields() const override;

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override { return QStringLiteral("reserves-a4"); }
  QString dataSetName() const override { return QStringLiteral("ibqrReserves"); }
  QString variable(const QString& name) override;
  bool titleIsCaption() const override { return true; }
  void afterPrint() override { query().first(); }
  sheet::ReportExport exportLayout() override;
  sheet::CellValue cell(int record, int code) override;

 private:
  QString storeId_;
  QString storeName_;
  QVector<QPair<int, QString>> categories_;
  int categoryIndex_ = -1;
};

// The stock the stores hold, summed per article over every store but the suppliers (whose
// balances run below zero by what they delivered); the prices "Цена п." and "Цена" of the price
// categories chosen for them, empty for an article without a price there.
class ConsolidatedReservesReport : public ReportModel {
 public:
  // `categories` (PC_ID, PC_NAME) to choose from; the two chosen start as given.
  ConsolidatedReservesReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink,
                             QVector<QPair<int, QString>> categories, int supplyCategory, int saleCategory);

  const QVector<QPair<int, QString>>& categories() const { return categories_; }
  int supplyCategory;  // of "Цена п."
  int saleCategory;    // of "Цена"
  // The name of a category of categories(); empty for none.
  QString categoryName(int pcId) const;

  QString caption() const override { return QStringLiteral("Сводные остатки складов"); }
  QVector<ColumnDef> columns() const override;

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override { return QStringLiteral("consol-reserves-a4"); }
  QString dataSetName() const override { return QStringLiteral("ibqrConsolBalance"); }
  sheet::ReportExport exportLayout() override;

 private:
  QVector<QPair<int, QString>> categories_;
};

}  // namespace tvx
