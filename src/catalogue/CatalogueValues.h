#pragma once
// The values the price-category, series and goods dialogs edit, and what they may look up while
// open.
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "util/Decimal.h"

namespace tvx {

struct PriceCategoryValues {
  int id = 0;
  QString name;
  int currency = 643;
  int type = 0;             // PC_TYPE, 0..2
  bool operator==(const PriceCategoryValues&) const = default;
};

struct PriceCategoryLookups {
  // Currencies (id, name) in id order; the category dialog fills its list from them.
  std::function<QVector<QPair<int, QString>>()> currencies;
  std::function<bool(int)> priceCategoryExists;
};

struct SerieValues {
  int id = 0;
  QString name;
  int reportType = 0;             // SERIE_REPORT_TYPE
  int type = 0;                   // SERIE_TYPE
  qint64 fontColor = 0;           // 0x00BBGGRR
  qint64 backgroundColor = 16777215;
  QString remark;
  bool operator==(const SerieValues&) const = default;
};

// One price of a product in one category, as the goods dialog shows and returns it.
struct CategoryPrice {
  int category = 0;
  QString name;   // PC_NAME, shown as the field's label
  Decimal price;
  bool operator==(const CategoryPrice&) const = default;
};

struct GoodValues {
  int article = 0;
  QString name;
  Decimal score;
  int serieId = 0;
  int type = 0;                   // GOOD_TYPE
  QVector<CategoryPrice> prices;  // one per category, in PC_ID order
  bool operator==(const GoodValues&) const = default;
};

// The goods import's settings: the three series by article range, the new products' status and,
// per price category, how its price follows from the base price of the file.
struct ImportPriceRule {
  int category = 0;   // PC_ID
  QString name;       // PC_NAME
  int correction = 0; // 0 leave, 1 add, 2 reduce, 3 multiply, 4 divide; -1 none chosen
  Decimal value;      // the correction's value
  int rounding = 0;   // 0 "0.01", 1 "0.10", 2 "1.00"; -1 none chosen
  bool operator==(const ImportPriceRule&) const = default;
};

struct GoodsImportValues {
  int setsSerie = 0;  // SERIE_ID; 0 none chosen
  int firstSets = 700000;
  int lastSets = 799999;
  int networkSerie = 0;
  int firstNetwork = 0;
  int lastNetwork = 899999;
  int otherSerie = 0;
  int status = 0;                 // GOOD_TYPE; -1 none chosen
  QVector<ImportPriceRule> prices;  // one per category, in PC_ID order
  bool operator==(const GoodsImportValues&) const = default;
};

// What the goods-import window offers: the series and the categories as the database has them,
// and the products' status texts.
struct GoodsImportChoices {
  QVector<QPair<int, QString>> series;      // (SERIE_ID, SERIE_NAME) in id order
  QVector<QPair<int, QString>> categories;  // (PC_ID, PC_NAME) in id order
  QStringList statuses;                     // GOOD_TYPE texts by code
};

struct CatalogueLookups {
  std::function<QVector<QPair<int, QString>>()> series;  // (SERIE_ID, SERIE_NAME) in id order
  std::function<bool(int)> serieExists;
  std::function<bool(int)> goodExists;
};

}  // namespace tvx
