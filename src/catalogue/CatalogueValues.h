#pragma once
// The values the price-category, series and goods dialogs edit, and what they may look up while
// open.
#include <QString>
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

struct CatalogueLookups {
  std::function<QVector<QPair<int, QString>>()> series;  // (SERIE_ID, SERIE_NAME) in id order
  std::function<bool(int)> serieExists;
  std::function<bool(int)> goodExists;
};

}  // namespace tvx
