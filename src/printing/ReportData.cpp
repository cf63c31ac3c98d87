/*
 * Adapts a program list and an in-memory table of texts to the text and number reads of a report
 * data set. ListReportData reads values by row and column, formatting through the column's display
 * rule when one exists and by the value's type otherwise; number() keeps decimals and integers
 * exact. TableReportData stores rows of strings and finds columns through an upper-case index
 * rebuilt by setColumns.
 */
#include "printing/ReportData.h"

namespace tvx::printing {

// ------------------------------------------------------------------ list

ListReportData::ListReportData(ListDataSet& list, QVector<ColumnDef> rules, DisplayContext ctx)
    : list_(list), rules_(std::move(rules)), ctx_(std::move(ctx)) {}

// A closed list reads as empty rather than being queried.
int ListReportData::rowCount() { return list_.isOpen() ? list_.recordCount() : 0; }

bool ListReportData::hasColumn(const QString& column) const { return list_.fieldIndex(column) >= 0; }

const ColumnDef* ListReportData::rule(const QString& column) const {
  // Matching is case-insensitive; when two rules name the same field, the first one wins.
  for (const ColumnDef& c : rules_)
    if (c.field.compare(column, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QString ListReportData::text(int row, const QString& column) {
  const fb::Value v = list_.value(row, column);
  // A display rule takes precedence over the type-based formatting below.
  if (const ColumnDef* c = rule(column)) return displayText(v, *c, ctx_, locale_);
  return std::visit(
      [this, &v](const auto& x) -> QString {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return QString();
        else if constexpr (std::is_same_v<T, Decimal>) return x.toString(x.scale(), locale_);
        else if constexpr (std::is_same_v<T, double>) return locale_.toString(x, 'g', 15);
        else if constexpr (std::is_same_v<T, QDate>) return x.toString(QStringLiteral("dd.MM.yyyy"));
        else if constexpr (std::is_same_v<T, QTime>) return x.toString(QStringLiteral("HH:mm:ss"));
        else if constexpr (std::is_same_v<T, QDateTime>) return x.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        else return v.toString();
      },
      v.data());
}

std::optional<Decimal> ListReportData::number(int row, const QString& column) {
  const fb::Value v = list_.value(row, column);
  if (const auto* d = std::get_if<Decimal>(&v.data())) return *d;
  if (const auto* i = std::get_if<qint64>(&v.data())) return Decimal::fromInt(*i, 0);
  // Integers and booleans become decimals of scale 0, true as 1 and false as 0.
  if (const auto* b = std::get_if<bool>(&v.data())) return Decimal::fromInt(*b ? 1 : 0, 0);
  if (const auto* x = std::get_if<double>(&v.data())) {
    try {
      return Decimal::fromDouble(*x, 6);
    } catch (const DecimalError&) {
      // A double that Decimal cannot represent reads as null instead of failing the report.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// ------------------------------------------------------------------ table

TableReportData::TableReportData(QStringList columns) { setColumns(columns); }

void TableReportData::setColumns(const QStringList& columns) {
  columns_ = columns;
  index_.clear();
  // With duplicate names in different case, the later one wins: ["Qty", "qty"] maps "QTY" to 1.
  for (int i = 0; i < columns_.size(); ++i) index_.insert(columns_[i].toUpper(), i);
}

void TableReportData::addRow(const QStringList& cells) { rows_ << cells; }

QString TableReportData::text(int row, const QString& column) {
  if (row < 0 || row >= rows_.size()) return QString();
  int i = index_.value(column, -1);  // the templates' column names are upper case already
  // The exact name is tried first; the upper-cased one is the fallback.
  if (i < 0) i = index_.value(column.toUpper(), -1);
  // QStringList::value gives an empty text for index -1 or beyond a short row, so an unknown
  // column and a missing trailing cell both read as empty.
  return rows_[row].value(i);
}

std::optional<Decimal> TableReportData::number(int row, const QString& column) {
  const QString t = text(row, column);
  // An empty cell is null and is not handed to Decimal::parse.
  if (t.isEmpty()) return std::nullopt;
  return Decimal::parse(t);
}

}  // namespace tvx::printing
