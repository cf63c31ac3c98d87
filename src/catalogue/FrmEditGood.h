#pragma once
// The goods dialog: creates or changes a product with its score, series, status and one
// price per price category. It edits a copy of the values and checks them on Save; the caller
// writes the product and its prices after an accepted Save.
#include <QAbstractSpinBox>
#include <QVector>

#include "app/EditDialog.h"
#include "catalogue/CatalogueValues.h"
#include "data/Seam.h"
#include "util/Decimal.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tvx {

// A spin field for money and scores. It holds an exact decimal with two decimals (never a
// double), shows it with the locale's decimal separator and reads '.' as well as ','.
// Up and down change it by 1.00 within its range.
class TDecimalSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  static constexpr int kScale = 2;

  explicit TDecimalSpinEdit(QWidget* parent = nullptr);

  Decimal value() const { return m_value; }
  // Rounded half up to two decimals and kept within the range.
  void setValue(const Decimal& v);
  // Defaults to the whole NUMERIC(18,2) range, negative values included.
  void setRange(const Decimal& min, const Decimal& max);
  Decimal minimum() const { return m_min; }
  Decimal maximum() const { return m_max; }

  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void stepBy(int steps) override;
  QSize sizeHint() const override;

 signals:
  void valueChanged(const tvx::Decimal& value);

 protected:
  StepEnabled stepEnabled() const override;

 private:
  QString textOf(const Decimal& v) const;
  void takeText(const QString& text);  // the value follows the text while it is typed

  Decimal m_value;
  Decimal m_min;
  Decimal m_max;
};

class TEditGoodFRM : public TEditDialog {
  Q_OBJECT
 public:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  // `v.prices` holds every price category in PC_ID order; each gets a price field.
  TEditGoodFRM(int mode, const QString& caption, const GoodValues& v, const CatalogueLookups& lookups, Seam& seam,
               QWidget* parent = nullptr);

  // The values as they stand in the controls: the series as its SERIE_ID, the status as its
  // code, every category with its price.
  GoodValues values() const;

 protected:
  bool checkValues() override;
  void showEvent(QShowEvent* event) override;

 private:
  GoodValues m_opened;  // what the dialog was opened with
  CatalogueLookups m_catalogue;
  Seam& m_seam;
  QString m_secondMessage;  // shown once after the first when both look-up tables are empty
  bool m_shown = false;

  QSpinBox* rseArticle = nullptr;
  QLineEdit* edtName = nullptr;
  TDecimalSpinEdit* rseScore = nullptr;
  QComboBox* cbxSerie = nullptr;
  QComboBox* cbxType = nullptr;
  QVector<TDecimalSpinEdit*> m_priceFields;  // one per category of m_opened.prices, same order
};

}  // namespace tvx
