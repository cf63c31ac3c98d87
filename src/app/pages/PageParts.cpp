#include "app/pages/PageParts.h"

#include <QAbstractButton>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace tvx {

void enableOperation(QWidget* page, const char* buttonName, std::function<void()> operation) {
  auto* button = page->findChild<QAbstractButton*>(QLatin1String(buttonName));
  if (!button) throw std::logic_error(std::string("no button ") + buttonName);
  button->setEnabled(true);
  QObject::connect(button, &QAbstractButton::clicked, page, [op = std::move(operation)] { op(); });
}

}  // namespace tvx
