#pragma once
// Finding and driving a dialog's controls by their names in widget tests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStringList>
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

// The labels of a shown window whose one line of text does not fit their width in the font in
// use, or is broken over several lines (a text of several lines of its own is left out).
inline QStringList cutLabels(const QWidget& w) {
  QStringList cut;
  for (const QLabel* l : w.findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
    if (l->text().contains(QLatin1Char('\n')) || l->text().contains(QLatin1Char('\r'))) continue;
    const bool wrapped = l->wordWrap() && l->height() > l->fontMetrics().lineSpacing() * 3 / 2 + l->margin() * 2;
    if (wrapped || (!l->wordWrap() && l->width() < l->sizeHint().width())) cut << l->text();
  }
  return cut;
}

// Focus moves (and focus-out events) need the window to be the active one. Every label of a
// window shown this way must fit on its line.
inline void showActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(cutLabels(w), QStringList()) << w.objectName().toStdString();
}

}  // namespace tvx::test
