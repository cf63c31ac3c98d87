#pragma once
// The distributor information: a distributor's personal volume in a period, the number of active
// members of its first level, and its whole downline in sponsor-tree order with levels, built
// into the operator's lines of REP_TREE and shown from there; printed (form "tree") and exported
// with the depth and personal-volume filters.
//
// The lines are prepared in the report's editing transaction and never committed: they vanish
// when the report ends, so two workstations with one operator code never see each other's tree.
#include <QPair>
#include <functional>
#include <optional>

#include "reports/ReportModel.h"

namespace tvx {

struct DistrInfoInputs {
  QString id;         // DISTR_ID
  QString sponsorId;  // DISTR_IS
  QString name;       // DISTR_NAME
  int period = 0;     // the current period
};

class DistrInfoReport : public ReportModel {
 public:
  static constexpr int kAllLevels = 999;

  DistrInfoReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, DistrInfoInputs inputs);

  QString caption() const override { return QStringLiteral("Информация о текущем дистрибьюторе"); }
  QVector<ColumnDef> columns() const override;
  const DistrInfoInputs& inputs() const { return inputs_; }

  // Personal volume in the period: scores and purchase sum; nullopt when it cannot be read.
  std::optional<QPair<Decimal, Decimal>> personalVolume();
  // The members of the first level with scores, or else purchases, in the period; nullopt when
  // it cannot be read.
  std::optional<int> activeFirstLevel();

  // Builds the downline into REP_TREE and shows it: one read of every customer's sponsor, the
  // walk in tree order, one line per member. `progress` is told how many lines are done of how
  // many (every 20 lines and at each new percent). A database error is thrown after the lines
  // are undone and the query closed. Returns the number of lines.
  int buildTree(const std::function<void(int done, int total)>& progress = {});
  bool treeBuilt() const { return built_; }

  // The filters of the print and the export: levels up to `maxLevel` (kAllLevels: every level),
  // personal volume from `minVolume` on.
  void setFilter(int maxLevel, const Decimal& minVolume);
  // "Печать" and "Экспорт": the filtered lines (picked from the lines the grid holds); afterwards
  // the grid is back on its first line. False when there is nothing to print or export.
  bool printTree();
  bool exportTree();

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override { return QStringLiteral("tree"); }
  QString dataSetName() const override { return QStringLiteral("ibqrTree"); }
  QString variable(const QString& name) override;
  sheet::ReportExport exportLayout() override;
  sheet::CellValue cell(int record, int code) override;
  QString exportName() const override { return QStringLiteral("Структура ") + inputs_.id; }
  void afterPrint() override { query().first(); }

 private:
  template <class F>
  bool filtered(F&& run);

  DistrInfoInputs inputs_;
  bool built_ = false;
  int maxLevel_ = kAllLevels;
  Decimal minVolume_;
};

}  // namespace tvx
