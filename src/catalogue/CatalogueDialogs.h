#pragma once
// The dialogs the catalogue's operations ask for. The program opens the real dialogs
// (PriceCategoryDialog, SerieDialog, GoodDialog); tests answer from a script. Each returns true
// when the user saved and then leaves the edited values in `values`.
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

#include "catalogue/CatalogueValues.h"

namespace tvx {

class PriceLists;

// What the goods-import window runs on "Импорт" once its settings pass: the import of the file
// at `path` (empty when the choice of the file was cancelled), which reports its progress texts
// through `progress` and shows its own messages; true when the file went in.
using GoodsImportRun = std::function<bool(const GoodsImportValues& values, const QString& path,
                                          const std::function<void(const QString&)>& progress)>;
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
  // The goods-import window, its settings preset from `values` and its lists from `choices`
  // ("Импорт" disabled when there are no series or no categories). On "Импорт" it checks the
  // settings (checkGoodsImport), asks for the file and hands both to `run`, staying disabled and
  // impossible to close meanwhile. True when `run` imported a file; `values` then holds the
  // settings used.
  virtual bool importGoods(GoodsImportValues& values, const GoodsImportChoices& choices, const GoodsImportRun& run) = 0;
};

}  // namespace tvx
