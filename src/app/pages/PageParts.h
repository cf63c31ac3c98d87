#pragma once
// Pieces shared by the main window's pages.
#include <functional>

class QWidget;

namespace tvx {

// Enables the page's button of that object name and makes it run `operation`.
void enableOperation(QWidget* page, const char* buttonName, std::function<void()> operation);

}  // namespace tvx
