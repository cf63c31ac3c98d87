#include "app/Application.h"

#include "data/Seam.h"
#include "data/fb/Fb.h"
#include "ui/MessageDialog.h"

namespace tvx {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const fb::Error& e) {
    // a lost server is the core's to tell (it offers to connect again), not a stray error
    if (!e.isConnectionLost()) showError(e.text());
  } catch (const std::exception& e) {
    showError(QString::fromUtf8(e.what()));
  } catch (...) {
    showError(QStringLiteral("Неизвестная ошибка."));
  }
  return false;
}

void Application::showError(const QString& text) {
  if (display_) {
    display_(text);
    return;
  }
  showMessageDlg(applicationDisplayName(), text, kMsgInfo);
}

}  // namespace tvx
