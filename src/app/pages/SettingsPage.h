#pragma once
// The "Настройки" page: large buttons for the program's settings and the service operations.
#include <QWidget>

namespace tvx {

class PageServices;

class SettingsPage : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsPage(PageServices& services, QWidget* parent = nullptr);
};

}  // namespace tvx
