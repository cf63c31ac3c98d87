/*
 * Installs the digit filter on construction and marks the field unapplied on each user edit. Enter
 * normalises the text and emits searchRequested, while F2 to F4 are forwarded as functionKey when
 * enabled. Leaving the field normalises its text. Clearing the unapplied mark is left to the owner
 * through markApplied.
 */
#include "ui/NumberEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/Buttons.h"
#include "util/IdValidator.h"

namespace tvx {

NumberEdit::NumberEdit(int tag, QWidget* parent) : QLineEdit(parent), tag_(tag) {
  installIdFilter(this, 0);
  connect(this, &QLineEdit::textEdited, this, [this] { unapplied_ = true; });
}

void NumberEdit::setMaxIdLength(int length) {
  const QValidator* old = validator();
  installIdFilter(this, length);
  // Deletes the previous validator only when it was replaced and this field owns it, so repeated
  // calls don't accumulate validators.
  if (old && old != validator() && old->parent() == this) delete old;
}

void NumberEdit::setHint(const QString& hint) { tvx::setHint(this, hint); }

void NumberEdit::normalize() {
  if (!normalizer || text().isEmpty()) return;
  const QString normal = normalizer(text());
  if (normal != text()) setText(normal);
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The keypad modifier is ignored, so the keypad's Enter counts as plain.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
    event->accept();
    // Enter in an empty field is consumed without a search.
    if (text().isEmpty()) return;
    normalize();
    emit searchRequested(tag_);
    return;
  }
  if (functionKeys_ && event->modifiers() == Qt::NoModifier && key >= Qt::Key_F2 && key <= Qt::Key_F4) {
    event->accept();
    // Maps F2, F3 and F4 to 2, 3 and 4; for example, F3 gives 2 + 1 = 3.
    emit functionKey(2 + (key - Qt::Key_F2));
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu or a switch to another program is no leaving of the field.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) normalize();
  QLineEdit::focusOutEvent(event);
}

}  // namespace tvx
