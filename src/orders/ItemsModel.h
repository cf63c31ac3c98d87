#pragma once
// The lines of one order while the lines dialog edits them.
//
// Every row is an order line: the article, typed or chosen by name, brings its name, score and
// price from the goods look-up; the balance, the sums and the corrected price are computed from
// the line and the order's coefficient. A row without an article is a line being entered; it is
// never counted and never handed back.
//
// The stock available for an article comes from the context's balance call. It is read again
// whenever a line's article or quantity changes, so that a sale made at another workstation
// meanwhile is seen before Save, and kept for painting in between (the order's own lines do not
// change what the server counts as available for the order); refreshBalances() forgets every
// article's, so the next look at the rows asks again.
#include <QAbstractTableModel>
#include <QHash>
#include <QVector>
#include <optional>

#include "orders/ItemPricing.h"
#include "orders/OrderValues.h"

namespace tvx {

class ItemsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { ColArticle, ColName, ColQty, ColBalance, ColScore, ColScoreSum, ColPrice, ColPriceSum, ColumnCount };

  ItemsModel(const ItemsContext& ctx, const QVector<ItemLine>& lines, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The article column and the name column take an article number, the quantity column a number.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  const QVector<GoodChoice>& goods() const { return m_ctx.goods; }
  const GoodChoice* good(int article) const;  // nullptr outside the look-up
  Decimal coefficient() const { return m_k; }

  bool hasArticle(int row) const;
  ItemLine line(int row) const;
  // The lines that have an article, in row order.
  QVector<ItemLine> lines() const;
  // The row that holds the article, -1 when none does.
  int rowOfArticle(int article) const;

  // Puts the article into the row and fills score and price from the look-up (0 and 0 outside
  // it). Refused (false, the row unchanged) when another row already holds the article
  // (articleRefused) or when the article is outside the look-up and not among the goods at all
  // (articleMissing).
  bool setArticle(int row, int article);
  bool setQty(int row, int qty);

  // Appends an empty row (quantity, score and price 0) and returns its index.
  int appendRow();
  void removeLine(int row);
  // Drops the rows that have no article.
  void dropEmptyRows();

  // Stock left after the line: available − quantity; nullopt for a row without an article.
  std::optional<int> balance(int row) const;
  void refreshBalances();

  ItemTotals totals() const;

 signals:
  void articleRefused(int row, int article);
  void articleMissing(int row, int article);
  // An article of the catalogue that the sender does not offer: no stock there, or no price in
  // the order's category. The line keeps it, without a name, score or price.
  void articleNotOffered(int row, int article);

 private:
  struct Row {
    std::optional<int> article;
    int qty = 0;
    Decimal score, price;
  };
  int available(int article) const;
  void rowChanged(int row);

  ItemsContext m_ctx;
  Decimal m_k;
  QHash<int, int> m_goodIndex;  // article -> position in the look-up
  QVector<Row> m_rows;
  mutable QHash<int, int> m_available;  // article -> available quantity, as read
};

}  // namespace tvx
