/*
 * A line edit for ids. An id filter restricts what can be typed, and its maximum length can be
 * changed later. The text is normalised on Enter and when focus leaves. A plain Enter on non-empty
 * text emits searchRequested with the field's tag. When function keys are on, unmodified F2 to F4
 * emit functionKey with 2 to 4.
 */
#include "app/widgets/NumberEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "app/widgets/Buttons.h"
#include "util/IdValidator.h"

namespace tvx {

TNumberEdit::TNumberEdit(int tag, QWidget* parent) : QLineEdit(parent), tag_(tag) { installIdFilter(this, 0); }

// installIdFilter may put in a new validator. The old one is deleted only if it was actually
// replaced and this field owns it.
void TNumberEdit::setMaxIdLength(int length) {
  const QValidator* old = validator();
  installIdFilter(this, length);
  if (old && old != validator() && old->parent() == this) delete old;
}

void TNumberEdit::setHint(const QString& hint) { tvx::setHint(this, hint); }

void TNumberEdit::normalize() {
  if (!normalizer || text().isEmpty()) return;
  const QString normal = normalizer(text());
  if (normal != text()) setText(normal);
}

void TNumberEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The keypad modifier is masked out, so the numeric keypad's Enter counts as plain.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
    event->accept();
    // Enter on an empty field is consumed without a search.
    if (text().isEmpty()) return;
    normalize();
    emit searchRequested(tag_);
    return;
  }
  if (functionKeys_ && event->modifiers() == Qt::NoModifier && key >= Qt::Key_F2 && key <= Qt::Key_F4) {
    event->accept();
    // For example, F3 gives 2 + 1 = 3.
    emit functionKey(2 + (key - Qt::Key_F2));
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu or a switch to another program is no leaving of the field.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) normalize();
  QLineEdit::focusOutEvent(event);
}

}  // namespace tvx
