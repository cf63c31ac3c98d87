/*
 * Presents the rows of a ListDataSet as a Qt table model. Each ColumnDef's field is resolved once
 * to a column index of the data set, and displayText formats that field's value under the column's
 * display rule. The model forwards the data set's reset, append and prepend signals to the
 * matching begin/end calls, so the data set must announce a change before making it and signal
 * again afterwards. Rows arrive in batches of 200: the view asks for more at the end through
 * canFetchMore and fetchMore, and a caller asks for rows in front through fetchBefore.
 */
#include "data/ListModel.h"

namespace tvx {

QColor colorFromBgr(qint64 bgr) {
  // The low byte is red, the next green, the third blue, and higher bits are ignored: 0x0000FF
  // gives red 255, 0xFF0000 gives blue 255.
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString displayText(const fb::Value& v, const ColumnDef& c, const DisplayContext& ctx, const QLocale& locale) {
  switch (c.display) {
    case Display::Text:
      return v.toString();
    case Display::Number:
      return v.toString();
    case Display::Money:
      if (v.isNull()) return QString();
      // A Decimal is printed with two decimals, a double is first converted by fromDouble at scale
      // 2, and any other kind goes through toDecimal, which throws for text that is not a number.
      if (auto d = std::get_if<Decimal>(&v.data())) return d->toString(2, locale);
      if (std::holds_alternative<double>(v.data())) return Decimal::fromDouble(v.toDouble(), 2).toString(2, locale);
      return v.toDecimal(2).toString(2, locale);
    case Display::Date:
      return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case Display::Time:
      return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case Display::Code:
      // Without code tables the cell stays empty.
      if (!ctx.codes) return QString();
      if (v.isNull()) return QString();
      try {
        return ctx.codes->text(c.list, std::optional<qint64>(v.toInt()));
      } catch (const std::exception&) {
        // Any std::exception from the look-up is shown as kUndefinedType instead of leaving the
        // model.
        return kUndefinedType;
      }
    case Display::Sex:
      if (v.isNull()) return sexText(std::nullopt);
      return sexText(std::optional<qint64>(v.toInt()));
    case Display::PriceCategory:
      return ctx.priceCategoryName ? ctx.priceCategoryName(v) : QString();
    case Display::Currency:
      return ctx.currencyName ? ctx.currencyName(v) : QString();
    case Display::CustType:
      if (!ctx.codes || v.isNull()) return QString();
      try {
        const qint64 code = v.toInt();
        // Codes from 1000 on are looked up in DistrTypes and lower ones in StoreTypes: 1000 uses
        // DistrTypes, 999 uses StoreTypes.
        return ctx.codes->text(code >= 1000 ? CodeList::DistrTypes : CodeList::StoreTypes, std::optional<qint64>(code));
      } catch (const std::exception&) {
        return kUndefinedType;
      }
    case Display::Colour:
      return QString();  // the swatch is the cell's decoration
    case Display::TreeLevel: {
      if (v.isNull()) return QString();
      const qint64 level = v.toInt();
      const QString number = QString::number(level);
      // Levels up to 6 are indented by that many blanks, and negative levels get none, so level 3
      // gives "   3". Higher levels are right-justified to 7 characters, so level 12 gives five
      // blanks then "12".
      return level <= 6 ? QString(int(std::max<qint64>(level, 0)), QLatin1Char(' ')) + number : number.rightJustified(7);
    }
  }
  return QString();
}

ListModel::ListModel(ListDataSet& ds, QVector<ColumnDef> columns, DisplayContext ctx, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), columns_(std::move(columns)), ctx_(std::move(ctx)) {
  // The forwarded signals keep the views' row counts in step with fetchedCount. On reopened the
  // field indexes are resolved again before endResetModel, because the positions are looked up in
  // the reopened data set.
  resolve();
  connect(&ds_, &ListDataSet::aboutToReset, this, [this] { beginResetModel(); });
  connect(&ds_, &ListDataSet::reopened, this, [this] {
    resolve();
    endResetModel();
  });
  connect(&ds_, &ListDataSet::aboutToAppend, this, [this](int first, int last) { beginInsertRows({}, first, last); });
  connect(&ds_, &ListDataSet::appended, this, [this] { endInsertRows(); });
  // Prepended rows become rows 0 to count-1, so 200 new rows give beginInsertRows(0, 199) and push
  // the old rows down.
  connect(&ds_, &ListDataSet::aboutToPrepend, this, [this](int count) { beginInsertRows({}, 0, count - 1); });
  connect(&ds_, &ListDataSet::prepended, this, [this] { endInsertRows(); });
}

void ListModel::resolve() {
  fieldIndex_.clear();
  // One entry per column, in column order. data() indexes fieldIndex_ by column, so it must be
  // rebuilt whenever columns_ or the data set's fields change.
  for (const auto& c : columns_) fieldIndex_ << ds_.fieldIndex(c.field);
}

void ListModel::setColumns(QVector<ColumnDef> columns) {
  // The reset lets views drop their column layout while columns_ and fieldIndex_ change together.
  beginResetModel();
  columns_ = std::move(columns);
  resolve();
  endResetModel();
}

void ListModel::setRowColorFields(const QString& fontField, const QString& backgroundField) {
  // Only the names are stored and no dataChanged is emitted. An empty name turns that colour off.
  fontField_ = fontField;
  backField_ = backgroundField;
}

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ds_.fetchedCount();
}

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columns_.size()) return {};
  const ColumnDef& c = columns_[index.column()];
  switch (role) {
    case Qt::DisplayRole:
      return displayText(ds_.value(index.row(), fieldIndex_[index.column()]), c, ctx_);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(c.align);
    case Qt::DecorationRole:
      if (c.display != Display::Colour) return {};
      {
        const fb::Value v = ds_.value(index.row(), fieldIndex_[index.column()]);
        // A null colour gives no decoration, unlike the row colours below, which fall back to
        // black and white.
        return v.isNull() ? QVariant() : QVariant(colorFromBgr(v.toInt()));
      }
    case Qt::ForegroundRole:
      if (fontField_.isEmpty()) return {};
      {
        const fb::Value v = ds_.value(index.row(), fontField_);
        return v.isNull() ? QColor(Qt::black) : colorFromBgr(v.toInt());
      }
    case Qt::BackgroundRole:
      if (backField_.isEmpty()) return {};
      {
        const fb::Value v = ds_.value(index.row(), backField_);
        return v.isNull() ? QColor(Qt::white) : colorFromBgr(v.toInt());
      }
    default:
      return {};
  }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
  if (role == Qt::DisplayRole) return columns_[section].title;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

bool ListModel::canFetchMore(const QModelIndex& parent) const {
  // More rows are offered only at the top level of an open data set whose end has not been fetched
  // yet.
  return !parent.isValid() && ds_.isOpen() && !ds_.endFetched();
}

void ListModel::fetchMore(const QModelIndex& parent) {
  // The data set's aboutToAppend and appended signals insert the new batch into the model.
  if (!parent.isValid()) ds_.fetchMore(200);
}

bool ListModel::canFetchBefore() const { return ds_.canFetchBefore(); }

// Returns the data set's count of rows put in front. Its aboutToPrepend and prepended signals
// insert them.
int ListModel::fetchBefore() { return ds_.fetchBefore(200); }

}  // namespace tvx
