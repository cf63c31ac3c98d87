#pragma once
// The part of a report that is not a window: its query on the editing connection, rebuilt from
// the report's inputs at every selection; its columns as the grid and the printed form show
// them; its printed form with the form's variables; and its export (columns, codes, totals). The
// report window drives it from its buttons, the command line drives it directly, so a report of
// the program is one subclass: its query, its codes and its template (and, in the window, its
// selection controls).
//
// The query runs in the editing transaction. A selection reads every row of the query and then
// rolls back the transaction it started, so an open report window holds no transaction while the
// operator reads it: work rows a report prepares with stored procedures are read in the same
// transaction and never committed. Inside a transaction of the caller's, the report leaves it as
// it is.
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

#include "catalogue/Catalogue.h"
#include "data/Core.h"
#include "data/ListModel.h"
#include "printing/DocumentSink.h"
#include "printing/Report.h"
#include "printing/ReportData.h"
#include "spreadsheet/ExportSheet.h"

namespace tvx {

class ReportModel {
 public:
  ReportModel(Core& core, Catalogue& catalogue, printing::DocumentSink& sink);
  virtual ~ReportModel();
  ReportModel(const ReportModel&) = delete;
  ReportModel& operator=(const ReportModel&) = delete;

  // The window's caption, and the title of the print when the report says so.
  virtual QString caption() const = 0;
  // How the grid shows the query's columns; the printed form and the export show coded columns
  // the same way.
  virtual QVector<ColumnDef> columns() const = 0;
  // The fields whose colours (0x00BBGGRR) paint each row's text and background; none by default.
  virtual QPair<QString, QString> rowColorFields() const { return {}; }

  ListDataSet& query() { return query_; }
  Core& core() const { return core_; }
  // The display look-ups: code tables, price categories' and currencies' names.
  DisplayContext displayContext() { return catalogue_.displayContext(); }

  // Runs the query with the report's inputs ("Выбрать"). A database error is thrown to the
  // caller, the query then being closed.
  void select();
  // True when the query is closed or has no rows (or none of the picked ones, below): "Печать"
  // and "Экспорт" then do nothing.
  bool isEmpty();

  // "Печать": the printed form over the query, handed to the sink; the query then stands where
  // the report says (afterPrint). False (nothing done) when the report is empty, unless the
  // report prints an empty form too.
  bool print();
  // "Экспорт": the query as a new workbook, handed to the sink, the query then standing where the
  // report says (afterExport); false when the report is empty.
  // A workbook that cannot be written throws the spreadsheet layer's error; a workbook that no
  // program can open throws "Не удалось запустить Excel!".
  bool exportToExcel();

 protected:
  // Sets the query's text and parameters from the report's inputs (values always as parameters).
  virtual void prepareQuery(ListDataSet& query) = 0;

  // For reports that prepare work rows: joins the editing transaction, or starts it to be rolled
  // back with the report (as select() does). abandonWork() closes the query and rolls back a
  // transaction the report started, so that none of the rows it prepared remain.
  void beginWork();
  void abandonWork();

  // Limits what "Печать" and "Экспорт" take to these records of the query, in this order, until
  // pickAll(); the grid keeps showing every record.
  void pickRecords(QVector<int> records) { picked_ = std::move(records); }
  void pickAll() { picked_.reset(); }

  // The printed form: by default the program's form of that name; tests and special reports
  // may build their own.
  virtual QString form() const = 0;
  virtual printing::Report makeReport() const { return printing::Report(form()); }
  // The name the form gives the query's data set ("ibqrReserves").
  virtual QString dataSetName() const = 0;
  // A variable of the form ("StoreName"); empty when the report has none of that name.
  virtual QString variable(const QString& name) {
    (void)name;
    return QString();
  }
  // Whether the print carries the window's caption as its title.
  virtual bool titleIsCaption() const { return false; }
  // Whether the form is printed (previewed) when the query has no rows.
  virtual bool printsEmpty() const { return false; }
  // Where the query stands after a selection, a print and an export: a selection and a print leave
  // it where it is (a selection on its first row), an export returns it to its first row.
  virtual void afterSelect() {}
  virtual void afterPrint() {}
  virtual void afterExport() { query_.first(); }

  // The export: its title, columns with their codes, totals and extra lines; rowCount and the
  // cell function are filled in by exportToExcel. The value of a record's column by its code:
  // the default gives the column of the query that the code numbers (1-based) as its value.
  virtual sheet::ReportExport exportLayout() = 0;
  virtual sheet::CellValue cell(int record, int code);
  // The short name the exported file is named after; the caption by default.
  virtual QString exportName() const { return caption(); }

  // The value of the query's `column` in `record` as a workbook cell: integers as integers, texts
  // as texts, decimals exactly, dates as dates; null as an empty cell.
  sheet::CellValue valueCell(int record, const QString& column);

 private:
  Core& core_;
  Catalogue& catalogue_;
  printing::DocumentSink& sink_;
  ListDataSet query_;
  bool startedTransaction_ = false;
  std::optional<QVector<int>> picked_;
};

}  // namespace tvx
