#pragma once
// The catalogue: price categories, prices, series and goods. Holds their lists on the viewing
// connection (the goods list carries one computed price column per category) and their
// operations; the dialogs are asked for through CatalogueDialogs.
#include <QHash>
#include <QObject>
#include <optional>
#include <vector>

#include "catalogue/CatalogueDialogs.h"
#include "data/Core.h"
#include "data/ListModel.h"

namespace tvx {

// A current balance (RESERVES, period 0) that differs from the order history.
struct StockDifference {
  QString storeId;
  int article = 0;
  qint64 stored = 0;   // the balance kept; a missing row counts as 0
  qint64 history = 0;  // what the saved orders give
  bool operator==(const StockDifference&) const = default;
};

class Catalogue : public QObject, public ListOwner {
  Q_OBJECT
 public:
  Catalogue(Core& core, CatalogueDialogs& dialogs, QObject* parent = nullptr);
  ~Catalogue() override;

  // ---- price categories and prices
  bool priceCategoryExists(int id);
  bool priceCategoryLocate(int id);
  int priceCategoryNew();  // the dialog's number, 0 when cancelled
  bool priceCategoryEdit(int id = 0);
  bool priceCategoryDelete(int id = 0);
  std::optional<Decimal> priceGet(int article, int category);  // nullopt when the read failed
  // Errors are swallowed (false) unless `raise` asks for them to reach the caller's transaction.
  bool priceSet(int article, int category, const Decimal& price, bool raise = false);
  // PC_NAME of a category from the open list: "Данные отсутствуют" when absent, empty for null.
  QString priceCategoryName(const fb::Value& pcId) const;
  // How grids, fields and documents show coded columns: the code tables, the price categories'
  // and the currencies' names.
  DisplayContext displayContext();
  // Price categories (PC_ID, PC_NAME) in id order, as the open list has them.
  QVector<QPair<int, QString>> priceCategories() const;
  // The same, read afresh on the editing connection (what another workstation changed included).
  QVector<QPair<int, QString>> readPriceCategories();
  void priceCategoryRefresh(int pcId = 0);
  void pricesRefresh();
  Decimal priceLookup(int article, int category) const;  // from the prices read by pricesRefresh

  // ---- series and goods
  bool serieExists(int id);
  bool goodExists(int article);
  int serieNew();
  bool serieEdit(int id = 0);
  bool serieDelete(int id = 0);
  int goodNew();
  bool goodEdit(int article = 0);
  bool goodDelete(int article = 0);
  void serieRefresh(int serieId = 0);
  void goodRefresh(int article = 0);
  CatalogueLookups catalogueLookups();
  PriceCategoryLookups priceCategoryLookups();

  // ---- recalculations; both are irreversible and ask twice. True when done.
  // Every product's sale price becomes its supply price times the sale coefficient (Markup_Sale);
  // a coefficient of 0 or less is refused.
  bool recalcSalePrice();
  // The server sets every store's current balances to what the order history gives.
  bool recalcReserves();

  // ---- stock check
  // Every current balance that differs from what the order history gives, in the order of store
  // and article; empty when all agree. Both sides are read as of one moment (a read-only snapshot
  // on the editing connection), so other workstations' work neither waits nor skews it. Throws
  // fb::Error when the database cannot be read.
  std::vector<StockDifference> checkStock();
  // The same check of any database (a restored copy before it is used).
  static std::vector<StockDifference> checkStock(fb::Attachment& att);
  // The check for the user: "Остатки сходятся с историей заказов." when all agree, otherwise the
  // differences in the log window. The number of differences; -1 when the check failed (said).
  int checkStockShow();
  // One difference as a line of text (the log window's and the command line's).
  static QString stockDifferenceText(const StockDifference& d);

  ListDataSet& priceCategoryList() { return priceCategories_; }
  ListDataSet& priceList() { return prices_; }
  ListDataSet& serieList() { return series_; }
  ListDataSet& goodList() { return goods_; }

  // ListOwner
  void openLists() override;
  void closeLists() override;

 signals:
  void priceCategoriesChanged();  // the goods list's price columns changed

 private:
  fb::ProcedureCaller& proc();
  int currentPcId() const;
  bool intExistsCall(const QString& procedure, const QString& input, int id);
  void writePrices(const GoodValues& v);

  Core& core_;
  CatalogueDialogs& dialogs_;
  ListDataSet priceCategories_;
  ListDataSet prices_;
  ListDataSet series_;
  ListDataSet goods_;
  QHash<qint64, Decimal> priceCache_;  // (article << 32 | category) -> price
  QHash<qint64, QString> pcNames_;     // category -> name
};

}  // namespace tvx
