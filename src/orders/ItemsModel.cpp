/*
 * Holds the order lines being edited as rows with an optional article, quantity, score and price,
 * and derives the name, balance, sums and corrected price from them each time data() is asked. The
 * constructor indexes the goods look-up by article once. setData() parses the typed text as an
 * integer and hands it to setArticle() or setQty(). Both keep each article in at most one row,
 * drop the cached stock of the article they touch and announce the whole row as changed. Available
 * stock is cached per article in a mutable hash that available() fills lazily and
 * refreshBalances() empties.
 */
#include "orders/ItemsModel.h"

#include <QColor>
#include <QLocale>

#include "data/ListModel.h"

namespace tvx {

namespace {

// Colours of the balance cell, 0x00BBGGRR.
constexpr qint64 kSilver = 12632256;
constexpr qint64 kRed = 255;
constexpr qint64 kBlue = 16711680;
constexpr qint64 kBlack = 0;
constexpr qint64 kWhite = 16777215;

// Look-up values come with at most four decimals.
Decimal fromLookup(const Decimal& d) { return d.scale() > 4 ? d.rescaled(4) : d; }

QString money(const Decimal& d) { return d.toString(2, QLocale()); }

}  // namespace

ItemsModel::ItemsModel(const ItemsContext& ctx, const QVector<ItemLine>& lines, QObject* parent)
    : QAbstractTableModel(parent), m_ctx(ctx), m_k(effectiveCoefficient(ctx.k)) {
  // When the look-up lists an article twice, contains() skips the later positions, so good()
  // returns the first entry.
  for (int i = 0; i < m_ctx.goods.size(); ++i)
    if (!m_goodIndex.contains(m_ctx.goods[i].article)) m_goodIndex.insert(m_ctx.goods[i].article, i);
  m_rows.reserve(lines.size());
  // Each incoming line sets the optional article, so every row built here holds one; rows without
  // an article only come from appendRow().
  for (const ItemLine& l : lines) m_rows.push_back({l.article, l.qty, l.score, l.price});
}

int ItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ItemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

const GoodChoice* ItemsModel::good(int article) const {
  const auto it = m_goodIndex.constFind(article);
  return it == m_goodIndex.cend() ? nullptr : &m_ctx.goods[*it];
}

bool ItemsModel::hasArticle(int row) const {
  return row >= 0 && row < m_rows.size() && m_rows[row].article.has_value();
}

ItemLine ItemsModel::line(int row) const {
  const Row& r = m_rows.at(row);
  // A row without an article gives article 0; lines() calls this only for rows that have one.
  return {r.article.value_or(0), r.qty, r.score, r.price};
}

QVector<ItemLine> ItemsModel::lines() const {
  QVector<ItemLine> out;
  for (int i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].article) out.push_back(line(i));
  return out;
}

int ItemsModel::rowOfArticle(int article) const {
  for (int i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].article == article) return i;
  return -1;
}

int ItemsModel::available(int article) const {
  const auto it = m_available.constFind(article);
  if (it != m_available.cend()) return *it;
  // Without a balance call every article counts as 0 available, and the result is cached like any
  // other.
  const int qty = m_ctx.balance ? m_ctx.balance(article) : 0;
  m_available.insert(article, qty);
  return qty;
}

std::optional<int> ItemsModel::balance(int row) const {
  const Row& r = m_rows.at(row);
  if (!r.article) return std::nullopt;
  // Example: 10 available and quantity 12 give −2, painted red; quantity 10 gives 0, painted blue.
  return available(*r.article) - r.qty;
}

void ItemsModel::refreshBalances() {
  m_available.clear();
  // Only the balance column is announced; views then call data(), which reads each article's stock
  // again through available().
  if (!m_rows.isEmpty()) emit dataChanged(index(0, ColBalance), index(int(m_rows.size()) - 1, ColBalance));
}

ItemTotals ItemsModel::totals() const { return itemTotals(lines(), m_k); }

QVariant ItemsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size()) return {};
  const Row& r = m_rows[index.row()];
  const GoodChoice* g = r.article ? good(*r.article) : nullptr;
  const int column = index.column();

  switch (role) {
    case Qt::DisplayRole:
      // The sum and price helpers can throw DecimalError, which the catch below turns into an
      // empty cell.
      try {
        switch (column) {
          case ColArticle: return r.article ? QVariant(*r.article) : QVariant();
          case ColName: return g ? g->name : QString();
          case ColQty: return r.qty;
          case ColBalance: {
            const auto b = balance(index.row());
            return b ? QVariant(*b) : QVariant();
          }
          case ColScore: return money(r.score);
          case ColScoreSum: return money(scoreSum(r.score, r.qty));
          case ColPrice: return money(correctedPrice(r.price, m_k));
          case ColPriceSum: return money(lineSum(r.price, m_k, r.qty));
        }
      } catch (const DecimalError&) {
        return QString();  // a product beyond the decimal range: nothing sensible to show
      }
      return {};
    case Qt::EditRole:
      switch (column) {
        case ColArticle:
        case ColName: return r.article ? QVariant(*r.article) : QVariant();
        case ColQty: return r.qty;
        // Every other column edits as its display text.
        default: return data(index, Qt::DisplayRole);
      }
    case Qt::TextAlignmentRole:
      return column == ColName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (column == ColBalance) {
        const auto b = balance(index.row());
        // Positive balances and rows without an article stay black; only 0 and negative balances
        // are coloured.
        if (!b || *b > 0) return colorFromBgr(kBlack);
        return colorFromBgr(*b < 0 ? kRed : kBlue);
      }
      return colorFromBgr(g && g->fontColor ? *g->fontColor : kBlack);
    case Qt::BackgroundRole:
      if (column == ColBalance) return colorFromBgr(kSilver);
      return colorFromBgr(g && g->backgroundColor ? *g->backgroundColor : kWhite);
    default:
      return {};
  }
}

bool ItemsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size()) return false;
  // Empty or blank text is refused before parsing, and so is anything that is not a whole number.
  if (!value.isValid() || value.toString().trimmed().isEmpty()) return false;
  bool ok = false;
  const int n = value.toString().trimmed().toInt(&ok);
  if (!ok) return false;
  switch (index.column()) {
    case ColArticle:
    // The name column also takes an article number; its EditRole value is the article for the same
    // reason.
    case ColName: return setArticle(index.row(), n);
    case ColQty: return setQty(index.row(), n);
    default: return false;
  }
}

bool ItemsModel::setArticle(int row, int article) {
  Row& r = m_rows[row];
  // Entering the row's own article again succeeds without signals and keeps the row's score and
  // price.
  if (r.article == article) return true;
  const int other = rowOfArticle(article);
  if (other >= 0) {
    emit articleRefused(row, article);
    return false;
  }
  const GoodChoice* g = good(article);
  // An article outside the look-up is accepted when there is no articleExists call or when it
  // reports the article as present.
  if (!g && m_ctx.articleExists && !m_ctx.articleExists(article)) {
    emit articleMissing(row, article);
    return false;
  }
  r.article = article;
  m_available.remove(article);  // the stock as it stands now
  // Emitted once the row already holds the new article but before its score and price are cleared
  // and before dataChanged.
  if (!g) emit articleNotOffered(row, article);
  if (g) {
    r.score = fromLookup(g->score);
    r.price = fromLookup(g->price);
  } else {
    r.score = Decimal();
    r.price = Decimal();
  }
  rowChanged(row);
  return true;
}

bool ItemsModel::setQty(int row, int qty) {
  Row& r = m_rows[row];
  // Any integer is stored, including negatives; an unchanged quantity emits nothing.
  if (r.qty == qty) return true;
  r.qty = qty;
  if (r.article) m_available.remove(*r.article);  // the stock as it stands now
  rowChanged(row);
  return true;
}

void ItemsModel::rowChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }

Qt::ItemFlags ItemsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The enum puts the article, name and quantity first, so exactly these three columns are
  // editable.
  if (index.column() <= ColQty) f |= Qt::ItemIsEditable;
  return f;
}

QVariant ItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Titles follow the Column order; the two "Сумма" entries head the score sum and the price sum.
  static const char* const titles[ColumnCount] = {"Артикул", "Наименование", "Кол-во", "Остат.",
                                                  "Баллы",   "Сумма",        "Цена",   "Сумма"};
  return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

int ItemsModel::appendRow() {
  const int row = int(m_rows.size());
  beginInsertRows(QModelIndex(), row, row);
  m_rows.push_back(Row{});
  endInsertRows();
  return row;
}

void ItemsModel::removeLine(int row) {
  if (row < 0 || row >= m_rows.size()) return;
  beginRemoveRows(QModelIndex(), row, row);
  m_rows.remove(row);
  endRemoveRows();
}

void ItemsModel::dropEmptyRows() {
  // Walking backwards keeps the indices not yet checked valid as rows are removed.
  for (int i = int(m_rows.size()) - 1; i >= 0; --i)
    if (!m_rows[i].article) removeLine(i);
}

}  // namespace tvx
