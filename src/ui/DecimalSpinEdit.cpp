/*
 * Edits an exact two-decimal value held as a Decimal in m_value, clamped to m_min..m_max. While
 * the user types, validate decides which keystrokes are allowed and takeText updates m_value
 * whenever the text parses to an in-range value. When editing finishes, setValue rewrites the text
 * in the field's own form. setValue is the single path that clamps and emits valueChanged on
 * programmatic changes. stepBy and setRange both go through it.
 */
#include "ui/DecimalSpinEdit.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>

namespace tvx {

namespace {

// NUMERIC(18,2): sixteen digits before the point.
constexpr int64_t kMaxUnits = 999'999'999'999'999'999;

// The typed text with the locale's decimal separator read as '.'.
QString plainNumber(const QString& text, const QLocale& locale) {
  // A locale separator other than '.' or ',' becomes '.'; text holding '.' or ',' passes on
  // unchanged, since validate accepts either.
  QString s = text.trimmed();
  const QString point = locale.decimalPoint();
  if (point != QLatin1String(".") && point != QLatin1String(",")) s.replace(point, QLatin1String("."));
  return s;
}

}  // namespace

DecimalSpinEdit::DecimalSpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent),
      m_value(Decimal::fromUnits(0, kScale)),
      m_min(Decimal::fromUnits(-kMaxUnits, kScale)),
      m_max(Decimal::fromUnits(kMaxUnits, kScale)) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Connected before the first setText; "0.00" parses to the value already held, so construction
  // emits nothing.
  connect(lineEdit(), &QLineEdit::textChanged, this, &DecimalSpinEdit::takeText);
  // the text typed is shown in the field's own form when the user leaves it
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { setValue(m_value); });
  lineEdit()->setText(textOf(m_value));
}

QString DecimalSpinEdit::textOf(const Decimal& v) const { return v.toString(kScale, locale()); }

// m_value is assigned before setText, so the textChanged that follows reaches takeText with equal
// units and returns; valueChanged fires once, and only when the units differ.
void DecimalSpinEdit::setValue(const Decimal& v) {
  Decimal d = v.rescaled(kScale);
  d = std::clamp(d, m_min, m_max);
  const bool changed = d.units() != m_value.units();
  m_value = d;
  const QString text = textOf(d);
  if (lineEdit()->text() != text) lineEdit()->setText(text);
  if (changed) emit valueChanged(m_value);
}

void DecimalSpinEdit::setRange(const Decimal& min, const Decimal& max) {
  m_min = min.rescaled(kScale);
  // A max below min is raised to min, and the current value is clamped again to the new range.
  m_max = std::max(m_min, max.rescaled(kScale));
  setValue(m_value);
}

// Caps digits after the point at kScale: "12,345" is Invalid. A '-' is refused outright when the
// minimum is not negative.
QValidator::State DecimalSpinEdit::validate(QString& input, int& /*pos*/) const {
  const QString s = plainNumber(input, locale());
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
    if (s[i] == u'-' && m_min.units() >= 0) return QValidator::Invalid;
    ++i;
  }
  bool point = false;
  int digits = 0;
  int decimals = 0;
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
      if (point && ++decimals > kScale) return QValidator::Invalid;
    } else if ((c == u'.' || c == u',') && !point) {
      point = true;
    } else {
      return QValidator::Invalid;
    }
  }
  if (digits == 0) return QValidator::Intermediate;  // empty, a sign or a lone separator
  const auto d = Decimal::parse(s, kScale);
  if (!d) return QValidator::Invalid;
  if (*d > m_max) return QValidator::Invalid;
  // A positive value below the minimum may still grow into range, for example "1" on the way to
  // "15" with a minimum of 10, so it stays Intermediate. A negative one cannot, and is refused.
  if (*d < m_min) return d->isNegative() ? QValidator::Invalid : QValidator::Intermediate;
  return QValidator::Acceptable;
}

// Text left unacceptable is replaced by the current value's text.
void DecimalSpinEdit::fixup(QString& input) const { input = textOf(m_value); }

void DecimalSpinEdit::takeText(const QString& text) {
  const auto d = Decimal::parse(plainNumber(text, locale()), kScale);
  // Text that does not parse or lies out of range leaves m_value as it was, so the value is the
  // last acceptable one typed.
  if (!d || *d < m_min || *d > m_max || d->units() == m_value.units()) return;
  m_value = *d;
  emit valueChanged(m_value);
}

void DecimalSpinEdit::stepBy(int steps) {
  // |units| stays far below the 64-bit limit, so the sum cannot overflow
  setValue(Decimal::fromUnits(m_value.units() + int64_t(steps) * 100, kScale));
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled DecimalSpinEdit::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  StepEnabled e = StepNone;
  // At a bound the arrow in that direction is disabled; a read-only field allows no steps at all.
  if (m_value < m_max) e |= StepUpEnabled;
  if (m_value > m_min) e |= StepDownEnabled;
  return e;
}

QSize DecimalSpinEdit::sizeHint() const {
  // room for a ten-digit amount besides the arrows
  const QSize base = QAbstractSpinBox::sizeHint();
  return {base.width() + fontMetrics().horizontalAdvance(textOf(Decimal::fromUnits(-999'999'999'999, kScale))),
          base.height()};
}

}  // namespace tvx
