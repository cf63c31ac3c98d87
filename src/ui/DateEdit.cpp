#include "ui/DateEdit.h"

#include <QFocusEvent>
#include <QTimer>

namespace tvx {

namespace {
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("00.00.0000;_"));
}

QDate DateEdit::date() const {
  const QString t = text();
  if (QString(t).remove(QLatin1Char('.')).trimmed().isEmpty()) return QDate();
  const QDate d = QDate::fromString(t, kDateFormat);
  return d.isValid() ? d : m_last;
}

bool DateEdit::isImpossible() const {
  const QString t = text();
  if (QString(t).remove(QLatin1Char('.')).trimmed().isEmpty()) return false;
  return !QDate::fromString(t, kDateFormat).isValid();
}

void DateEdit::setDate(const QDate& date) {
  m_last = date.isValid() ? date : QDate();
  setText(m_last.isValid() ? m_last.toString(kDateFormat) : QString());
}

void DateEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // After a click has placed the cursor: the whole date is selected with the cursor at its start,
  // so that the digits typed next fill the field from its first position.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) setSelection(int(text().size()), -int(text().size()));
  });
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
  // a real date is kept as the field's date; anything else stays as typed
  if (!isImpossible()) setDate(date());
  QLineEdit::focusOutEvent(event);
}

}  // namespace tvx
