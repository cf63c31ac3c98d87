#include "app/Application.h"

#include <QIcon>

#include "data/Seam.h"
#include "data/fb/Fb.h"
#include "ui/MessageDialog.h"

// (resources are initialised outside any namespace)
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace tvx {

QIcon programIcon() {
  initIconResources();
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/%1/tovarix.png").arg(size), QSize(size, size));
  return icon;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setWindowIcon(programIcon());
  // the menu entry's name, so that desktops match the windows to it
  setDesktopFileName(QStringLiteral("ru.tovarix.Tovarix"));
}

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
