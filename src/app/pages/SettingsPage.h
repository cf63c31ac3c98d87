#pragma once
// The "Настройки" page: large buttons for the program's settings and the service operations.
#include <QWidget>

namespace tvx {

class PageServices;

class TSettingsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TSettingsPage(PageServices& services, QWidget* parent = nullptr);
};

}  // namespace tvx
