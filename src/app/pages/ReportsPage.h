#pragma once
// The "Отчеты" page: large buttons that open the report windows and the direct prints.
#include <QWidget>

namespace tvx {

class PageServices;

class ReportsPage : public QWidget {
  Q_OBJECT
 public:
  explicit ReportsPage(PageServices& services, QWidget* parent = nullptr);
};

}  // namespace tvx
