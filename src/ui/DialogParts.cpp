/*
 * Small dialog helpers: a button that never makes itself the default, and a refocus that selects a
 * refused field's text in a line or spin edit so typing replaces it.
 */
#include "ui/DialogParts.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <QPushButton>

namespace tvx {

QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

void focusForRetyping(QWidget* field) {
  field->setFocus(Qt::OtherFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
}

}  // namespace tvx
