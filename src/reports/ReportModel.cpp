// src/reports, the reports subsystem: the report window every report of the program shares and
// the report model behind it (query, printed form, export), and, as they come, the reports
// themselves. It includes src/data, src/util, src/ui, src/printing, src/spreadsheet and the public
// headers of the subsystems below it.
//
// This file: the report model.
#include "reports/ReportModel.h"

#include <stdexcept>

namespace tvx {

ReportModel::ReportModel(Core& core, Catalogue& catalogue, printing::DocumentSink& sink)
    : core_(core), catalogue_(catalogue), sink_(sink), query_(QStringLiteral("report"), core.editTransaction()) {}

// The destructor releases the query first, then rolls back only a transaction this report started
// itself. Rollback errors are swallowed, so destruction never throws.
ReportModel::~ReportModel() {
  query_.release();
  if (startedTransaction_) ignoringErrors([&] { core_.editTransaction().rollback(); });
}

// If a transaction is already active on the editing connection, the report joins it and leaves the
// flag as it was. Otherwise it starts one and records that it owns it, so later rollbacks here
// touch only the report's own transaction.
void ReportModel::beginWork() {
  if (!core_.editTransaction().isActive()) {
    core_.editTransaction().start();
    startedTransaction_ = true;
  }
}

void ReportModel::abandonWork() {
  query_.close();
  if (startedTransaction_) ignoringErrors([&] { core_.editTransaction().rollback(); });
  startedTransaction_ = false;
}

void ReportModel::select() {
  query_.close();
  beginWork();
  prepareQuery(query_);
  // If opening or reading fails, the query is closed before the error is rethrown, so isEmpty then
  // reports the report as empty. A transaction started by beginWork stays open until abandonWork
  // or destruction.
  try {
    query_.open();
    query_.recordCount();  // every row, before the transaction ends
  } catch (...) {
    query_.close();
    throw;
  }
  // The rollback comes only after recordCount has read every row, so the grid keeps its rows while
  // no transaction stays open. A caller's transaction is left untouched.
  if (startedTransaction_) {
    ignoringErrors([&] { core_.editTransaction().rollback(); });
    startedTransaction_ = false;
  }
  afterSelect();
}

bool ReportModel::isEmpty() {
  if (!query_.isOpen() || query_.isEmpty()) return true;
  // With a pick list set, an empty pick list makes the report empty even though the query has
  // rows.
  return picked_ && picked_->isEmpty();
}

bool ReportModel::print() {
  // An empty report still prints when the report prints empty forms and the query is open; a
  // closed query never prints.
  if (isEmpty() && !(printsEmpty() && query_.isOpen())) return false;
  printing::ListReportData data(query_, columns(), displayContext());
  std::optional<printing::PickedRows> picked;
  // The picked view wraps the full data in the pick order, and the form then gets that view as its
  // data set.
  if (picked_) picked.emplace(data, *picked_);
  printing::Report report = makeReport();
  if (picked)
    report.setDataSet(dataSetName(), *picked);
  else
    report.setDataSet(dataSetName(), data);
  report.setVariables([this](const QString& name) { return variable(name); });
  if (titleIsCaption()) report.setTitle(caption());
  sink_.showReport(report);
  afterPrint();
  return true;
}

bool ReportModel::exportToExcel() {
  if (isEmpty()) return false;
  sheet::ReportExport layout = exportLayout();
  if (layout.columns.isEmpty()) return false;
  if (picked_) {
    layout.rowCount = int(picked_->size());
    // The export's record n is the query record stored at picked position n. For example, picks
    // {4, 1} export record 4 first.
    layout.cell = [this](int record, int code) { return cell(picked_->at(record), code); };
  } else {
    layout.rowCount = query_.recordCount();
    layout.cell = [this](int record, int code) { return cell(record, code); };
  }
  const QString path = sink_.workbookPath(exportName());
  if (!sheet::exportToExcel(path, layout)) return false;
  afterExport();
  // The workbook has already been written and afterExport has already run when opening it fails.
  if (!sink_.openWorkbook(path)) throw std::runtime_error(sheet::kStartErrorText);
  return true;
}

sheet::CellValue ReportModel::cell(int record, int code) {
  const QStringList& fields = query_.fieldNames();
  // Codes are 1-based: code 3 reads fields[2], and code 0 or a code past the last field gives an
  // empty cell.
  if (code < 1 || code > fields.size()) return {};
  return valueCell(record, fields[code - 1]);
}

sheet::CellValue ReportModel::valueCell(int record, const QString& column) {
  const fb::Value v = query_.value(record, column);
  if (v.isNull()) return {};
  const auto& data = v.data();
  // The stored types are tried in this order; any other type falls back to its text form.
  if (const auto* i = std::get_if<qint64>(&data)) return sheet::CellValue(static_cast<long long>(*i));
  if (const auto* d = std::get_if<Decimal>(&data)) return sheet::CellValue(*d);
  if (const auto* f = std::get_if<double>(&data)) return sheet::CellValue(*f);
  if (const auto* date = std::get_if<QDate>(&data)) return sheet::CellValue(*date);
  return sheet::CellValue(v.toString());
}

}  // namespace tvx
