#pragma once
// The goods import from the company's dBASE price list: the products not yet in the catalogue
// go in, each into a series by its article's range, with the chosen status and a price in every
// category derived from the file's base price; the products already there are left alone. One
// file goes in whole in one transaction, or not at all.
#include <QString>
#include <functional>

#include "catalogue/CatalogueDialogs.h"
#include "catalogue/CatalogueValues.h"
#include "data/Core.h"

namespace tvx {

class Catalogue;

// A refused setting of the import window: the control at fault and the message.
struct GoodsImportRefusal {
  enum Field { None, SetsSerie, NetworkSerie, OtherSerie, Status, Correction, Value, Rounding };
  Field field = None;
  int row = -1;  // the category's row for Correction, Value and Rounding
  QString message;
  explicit operator bool() const { return field != None; }
};

// The window's checks on "Импорт", in their order; the first that fails.
GoodsImportRefusal checkGoodsImport(const GoodsImportValues& values);

// A category's price from the base price: the correction on exact decimals, then the rounding
// to 0.01, 0.10 or 1.00, ties to the even neighbour. Throws DecimalError when the price does not
// fit (or for a division by 0, which the checks refuse).
Decimal importPrice(const Decimal& base, const ImportPriceRule& rule);

// The series an article goes into.
int importSerie(const GoodsImportValues& values, int article);

class GoodsImport {
 public:
  static const QString kCaption;  // "Импортирование прайс-листа"

  GoodsImport(Core& core, Catalogue& catalogue, CatalogueDialogs& dialogs);

  // The import window; true when a file was imported (the goods list is then re-read).
  bool goodsImport();

  // The series, categories and statuses the window offers, read on the editing connection and
  // never committed.
  GoodsImportChoices readChoices();
  // The window's defaults for these choices: no series, status "Новый", every category left as
  // it is, rounded to 0.01.
  static GoodsImportValues defaults(const GoodsImportChoices& choices);
  // The messages of a window that cannot import (no categories, no series); empty when it can.
  static QStringList emptyChoices(const GoodsImportChoices& choices);

  // Imports the file at `path` with checked settings and says how it went under the caption.
  // An empty path is a cancelled choice of the file. `progress` gets the window's progress texts.
  bool importFile(const GoodsImportValues& values, const QString& path,
                  const std::function<void(const QString&)>& progress = {});

 private:
  Core& core_;
  Catalogue& catalogue_;
  CatalogueDialogs& dialogs_;
};

}  // namespace tvx
