#pragma once
// The price-category dialog: creates or changes a price category. It edits a copy of the
// values and checks them on Save; the caller writes them after an accepted Save.
#include "ui/EditDialog.h"
#include "catalogue/CatalogueValues.h"

namespace tvx {

class PriceCategoryDialog : public EditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  PriceCategoryDialog(int mode, const QString& caption, const PriceCategoryValues& v,
                         const PriceCategoryLookups& lookups, Seam& seam, QWidget* parent = nullptr);

  // The values as they stand in the controls: the currency as its CUR_ID, the status as its code.
  PriceCategoryValues values() const;

 protected:
  bool checkValues() override;

 private:
  PriceCategoryValues m_opened;  // what the dialog was opened with
  PriceCategoryLookups m_categories;

  QSpinBox* rseID = nullptr;
  QLineEdit* edtName = nullptr;
  QComboBox* cbxCurrency = nullptr;
  QComboBox* cbxType = nullptr;
};

}  // namespace tvx
