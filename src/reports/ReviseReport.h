#pragma once
// The reconciliation of a store with a counterpart store (the grantee): the orders, expenses and
// payments between the two in one currency, one line each, with the balance of the listed lines
// and the balance over all periods; or, for every store of a chosen type, both balances against
// the grantee and the value of the store's stock. The lines are made on the server into the work
// tables of the operator's code and read in the report's own transaction, which is never
// committed: two workstations see each their own lines, whatever their codes.
#include <optional>

#include "money/MoneyValues.h"
#include "participants/Participants.h"
#include "reports/ReportModel.h"

namespace tvx {

class ReviseReport : public ReportModel {
 public:
  ReviseReport(Core& core, Catalogue& catalogue, Participants& participants, printing::DocumentSink& sink,
               const ReviseInputs& inputs);

  // Store types of the several-stores mode, by the index of their list.
  static QStringList storeTypeNames();
  static QStringList productTypeNames();

  // ---- the selection (the window's controls, or the command line)
  bool allStores() const { return inputs_.allStores; }
  const ReviseInputs& inputs() const { return inputs_; }
  QString granteeId;
  int currency = kDefaultCurrency;
  bool allPeriods = true;  // "Сверка за все периоды": dates and period ignored
  int periodMode = 0;      // 0 dates only, 1 dates and period, 2 period only
  QDate firstDate, lastDate;
  int period = 0;          // the period of the period list
  QString periodName;      // its name as the list shows it
  int pc = 0;              // price category of the stock value (the printed form shows its name)
  int storeType = 0;       // index of storeTypeNames()
  int productType = 0;     // index of productTypeNames()

  // ---- the result of the last selection; empty balances when there is none (refused or failed)
  std::optional<Decimal> curBalance, balance;
  Decimal orderSum, expenseSum, paymentSum;  // of the listed lines (single store)
  // The last selection was refused because the grantee is the store itself.
  bool refusedSameStore = false;

  QString caption() const override;
  QVector<ColumnDef> columns() const override;
  // The text of the "Period" variable.
  QString periodText() const;

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override;
  QString dataSetName() const override;
  QString variable(const QString& name) override;
  sheet::ReportExport exportLayout() override;
  sheet::CellValue cell(int record, int code) override;
  QString exportName() const override;

 private:
  // The operator's lines of one store; the all-periods balance and those of the listed lines.
  struct StoreBalances {
    Decimal orders, expenses, payments, balance;
    Decimal current() const { return payments - orders - expenses; }
  };
  StoreBalances buildStore(const QString& storeId);
  void fillAllStores();
  QString lineFilter() const;  // " and ..." over REP_REVISE for the chosen dates and period
  void setFilterParams(fb::Statement& st) const;
  QString storeTypeCondition() const;
  fb::Statement statement(const QString& sql);

  Participants& participants_;
  ReviseInputs inputs_;
  Decimal totalCur_, totalBalance_, totalReserves_;
};

}  // namespace tvx
