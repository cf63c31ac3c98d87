#pragma once
// The "Отчеты" page: large buttons that open the report windows and the direct prints.
#include <QWidget>

namespace tvx {

class PageServices;

class TReportsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TReportsPage(PageServices& services, QWidget* parent = nullptr);
};

}  // namespace tvx
