#pragma once
// The dialogs the catalogue's operations ask for. The program opens the real dialogs
// (PriceCategoryDialog, SerieDialog, GoodDialog); tests answer from a script. Each returns true
// when the user saved and then leaves the edited values in `values`.
#include <QPair>
#include <QString>
#include <QVector>

#include "catalogue/CatalogueValues.h"

namespace tvx {

class PriceLists;
struct PriceListChoice;

class CatalogueDialogs {
 public:
  virtual ~CatalogueDialogs() = default;
  // mode 0 new, 1 edit; `caption` is the window title.
  virtual bool editPriceCategory(int mode, const QString& caption, PriceCategoryValues& values,
                                 const PriceCategoryLookups& lookups) = 0;
  virtual bool editSerie(int mode, const QString& caption, SerieValues& values, const CatalogueLookups& lookups) = 0;
  virtual bool editGood(int mode, const QString& caption, GoodValues& values, const CatalogueLookups& lookups) = 0;
  // The price-list window: kind and categories preset from `choice`, "Печать" and "Экспорт" run
  // through `lists`, until "Закрыть".
  virtual void showPriceList(PriceLists& lists, const PriceListChoice& choice,
                             const QVector<QPair<int, QString>>& categories) = 0;
};

}  // namespace tvx
