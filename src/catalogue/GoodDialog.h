#pragma once
// The goods dialog: creates or changes a product with its score, series, status and one
// price per price category. It edits a copy of the values and checks them on Save; the caller
// writes the product and its prices after an accepted Save.
#include <QVector>

#include "ui/EditDialog.h"
#include "catalogue/CatalogueValues.h"

namespace tvx {

class DecimalSpinEdit;

class GoodDialog : public EditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  // `v.prices` holds every price category in PC_ID order; each gets a price field.
  GoodDialog(int mode, const QString& caption, const GoodValues& v, const CatalogueLookups& lookups, Seam& seam,
               QWidget* parent = nullptr);

  // The values as they stand in the controls: the series as its SERIE_ID, the status as its
  // code, every category with its price.
  GoodValues values() const;

  // Escape, "Отмена" or the close box after values were changed asks before throwing them away.
  void reject() override;

 protected:
  bool checkValues() override;

 private:
  GoodValues m_opened;  // what the dialog was opened with
  GoodValues m_shown;   // what its controls showed when it opened
  CatalogueLookups m_catalogue;

  QSpinBox* rseArticle = nullptr;
  QLineEdit* edtName = nullptr;
  DecimalSpinEdit* rseScore = nullptr;
  QComboBox* cbxSerie = nullptr;
  QComboBox* cbxType = nullptr;
  QVector<DecimalSpinEdit*> m_priceFields;  // one per category of m_opened.prices, same order
};

}  // namespace tvx
