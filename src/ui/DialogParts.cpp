#include "ui/DialogParts.h"

#include <QPushButton>

namespace tvx {

QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace tvx
