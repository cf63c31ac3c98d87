#pragma once
// The program's application object. It is the one place where an error that no operation caught
// ends up, whatever raised it (a button, a menu item, a key, a timer): a database error while a
// list reads its rows, for example. The error's text is shown in the message window with an OK
// button under the program's title, and the program carries on. A lost connection is left to the
// core, which has noticed it and asks whether to connect again.
#include <QApplication>
#include <functional>

class QIcon;

namespace tvx {

// The program's icon in every size it ships; every window shows it.
QIcon programIcon();

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);

  // How an uncaught error is shown; by default the message window. Tests record it instead.
  using ErrorDisplay = std::function<void(const QString& text)>;
  void setErrorDisplay(ErrorDisplay display) { display_ = std::move(display); }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void showError(const QString& text);

  ErrorDisplay display_;
};

}  // namespace tvx
