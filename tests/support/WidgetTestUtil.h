#pragma once
// Finding and driving a dialog's controls by their names in widget tests.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <ostream>
#include <stdexcept>
#include <string>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tvx::test {

template <class T>
T* child(const QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QLatin1String(name));
  if (!c) throw std::runtime_error(std::string("no control ") + name);
  return c;
}

inline QLineEdit* edit(const QWidget& w, const char* name) { return child<QLineEdit>(w, name); }
inline void click(const QWidget& w, const char* name) { child<QAbstractButton>(w, name)->click(); }

// Focus moves (and focus-out events) need the window to be the active one.
inline void showActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QApplication::processEvents();
}

}  // namespace tvx::test
