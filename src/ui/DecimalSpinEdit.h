#pragma once
// A spin field for money and scores. It holds an exact decimal with two decimals (never a
// double), shows it with the locale's decimal separator and reads '.' as well as ','.
// Up and down change it by 1.00 within its range.
#include <QAbstractSpinBox>

#include "util/Decimal.h"

namespace tvx {

class DecimalSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  static constexpr int kScale = 2;

  explicit DecimalSpinEdit(QWidget* parent = nullptr);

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

}  // namespace tvx
