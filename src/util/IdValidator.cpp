#include "util/IdValidator.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tvx {

IdValidator::IdValidator(int maxLength, QObject* parent)
    : QValidator(parent), m_maxLength(maxLength > 0 ? maxLength : 0) {}

QValidator::State IdValidator::validate(QString& input, int& /*pos*/) const {
  if (!isDigitsOnly(input)) return Invalid;
  if (m_maxLength > 0 && input.size() > m_maxLength) return Invalid;
  return Acceptable;
}

bool isDigitsOnly(const QString& text) {
  for (const QChar c : text) {
    // QChar::isDigit would also let in other scripts' digits; the keys are ASCII.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

void installIdFilter(QLineEdit* edit, int maxLength) {
  if (!edit) return;
  // QLineEdit's own default is its "unlimited" value; 0 there would refuse every character.
  static const int kUnlimited = QLineEdit().maxLength();
  edit->setMaxLength(maxLength > 0 ? maxLength : kUnlimited);
  edit->setValidator(new IdValidator(maxLength, edit));
}

bool isPlainEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier);
}

namespace {

// Turns Enter into Tab for the widgets it watches.
class EnterMovesFocusFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!isPlainEnter(event)) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // An open drop-down list takes Enter as its choice.
    for (QWidget* p = w; p; p = p->parentWidget()) {
      if (auto* combo = qobject_cast<QComboBox*>(p); combo && combo->view() && combo->view()->isVisible())
        return false;
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
    return true;
  }
};

}  // namespace

void installEnterMovesFocus(QWidget* dialog) {
  if (!dialog) return;
  auto* filter = new EnterMovesFocusFilter(dialog);
  // Line edits inside spin fields and drop-downs are covered too, whichever of the pair
  // receives the key.
  const auto widgets = dialog->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w))
      w->installEventFilter(filter);
  }
}

}  // namespace tvx
