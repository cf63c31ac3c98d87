#pragma once
// What a report reads: data sets of rows with named columns (a list of the program, or a table
// held in memory) and the variables the calling operation supplies by name.
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "data/ListDataSet.h"
#include "data/ListModel.h"
#include "util/Decimal.h"

namespace tvx::printing {

// One data set a template reads: rows with named columns.
class ReportDataSet {
 public:
  virtual ~ReportDataSet() = default;
  virtual int rowCount() = 0;
  virtual bool hasColumn(const QString& column) const = 0;
  // The text a form shows: code tables, names and number/date formats applied; empty for null.
  virtual QString text(int row, const QString& column) = 0;
  // The exact value for sums, counts and arithmetic; nullopt for null or a non-numeric value.
  virtual std::optional<Decimal> number(int row, const QString& column) = 0;
  // A detail data set is re-read for each row of its master; the default does nothing.
  virtual void followMaster(ReportDataSet& master, int masterRow) {
    (void)master;
    (void)masterRow;
  }
};

// A list of the program (src/data/ListDataSet.h) as a data set. `rules` (src/data/ListModel.h:
// ColumnDef with Display::Code/Money/Date/PriceCategory/...) give the display text of coded and
// formatted columns through displayText(); a column without a rule shows its value: decimals with
// their scale's decimals and the locale's separator, dates dd.mm.yyyy, times hh:mm:ss. Reading rows
// never moves the list's current row.
class ListReportData : public ReportDataSet {
 public:
  explicit ListReportData(ListDataSet& list, QVector<ColumnDef> rules = {}, DisplayContext ctx = {});

  // The locale of decimal separators (the user's by default).
  void setLocale(const QLocale& locale) { locale_ = locale; }
  ListDataSet& list() const { return list_; }

  // Every row of the list (the rest is fetched on the first call).
  int rowCount() override;
  bool hasColumn(const QString& column) const override;
  QString text(int row, const QString& column) override;
  // Integers and decimals exactly, a coded column its code; texts, dates and nulls give nullopt.
  std::optional<Decimal> number(int row, const QString& column) override;

 private:
  const ColumnDef* rule(const QString& column) const;

  ListDataSet& list_;
  QVector<ColumnDef> rules_;
  DisplayContext ctx_;
  QLocale locale_;
};

// One row of another data set as a data set of one row: the header fields of a document read the
// current record of a list this way.
class OneRow : public ReportDataSet {
 public:
  OneRow(ReportDataSet& rows, int row) : rows_(rows), row_(row) {}
  int rowCount() override { return 1; }
  bool hasColumn(const QString& column) const override { return rows_.hasColumn(column); }
  QString text(int, const QString& column) override { return rows_.text(row_, column); }
  std::optional<Decimal> number(int, const QString& column) override { return rows_.number(row_, column); }

 private:
  ReportDataSet& rows_;
  int row_;
};

// Some rows of another data set, in the order given: a report printed with a filter over the rows
// it already holds.
class PickedRows : public ReportDataSet {
 public:
  PickedRows(ReportDataSet& rows, QVector<int> picked) : rows_(rows), picked_(std::move(picked)) {}
  int rowCount() override { return int(picked_.size()); }
  bool hasColumn(const QString& column) const override { return rows_.hasColumn(column); }
  QString text(int row, const QString& column) override { return rows_.text(picked_.at(row), column); }
  std::optional<Decimal> number(int row, const QString& column) override {
    return rows_.number(picked_.at(row), column);
  }

 private:
  ReportDataSet& rows_;
  QVector<int> picked_;
};

// Rows held in memory, every value given as the text the form shows. number() reads that text as
// a decimal ("12.50" or "12,50"); an empty text is null. For generated documents and tests.
class TableReportData : public ReportDataSet {
 public:
  explicit TableReportData(QStringList columns = {});

  void setColumns(const QStringList& columns);
  const QStringList& columns() const { return columns_; }
  // Appends a row; missing trailing cells are null.
  void addRow(const QStringList& cells);
  void clear() { rows_.clear(); }

  int rowCount() override { return int(rows_.size()); }
  bool hasColumn(const QString& column) const override { return index_.contains(column.toUpper()); }
  QString text(int row, const QString& column) override;
  std::optional<Decimal> number(int row, const QString& column) override;

 private:
  QStringList columns_;
  QHash<QString, int> index_;
  QVector<QStringList> rows_;
};

// Values the calling operation supplies by name while the report is built ("OnPaySum", "Period").
// An unknown name gives an empty text.
using Variables = std::function<QString(const QString& name)>;

}  // namespace tvx::printing
