/*
 * Sets up two application-wide behaviours: a Russian translator for Qt's own texts, owned by the
 * application, and an event filter on the application that turns Enter on a focused push or tool
 * button into a click.
 */
#include "ui/ProgramWide.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>

#include "util/IdValidator.h"

namespace tvx {

namespace {

class EnterPressesButtons : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Auto-repeat is ignored, so holding Enter clicks a button once.
    if (!isPlainEnter(event) || static_cast<QKeyEvent*>(event)->isAutoRepeat()) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))) return false;
    // a default button Qt presses itself
    if (auto* push = qobject_cast<QPushButton*>(button); push && (push->isDefault() || push->autoDefault()))
      return false;
    if (!button->hasFocus() || !button->isEnabled()) return false;
    button->click();
    // Returning true consumes the key, so the button does not also get it.
    return true;
  }
};

}  // namespace

bool loadQtTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // A translator that failed to load is deleted rather than left with the application.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

void installEnterPressesButtons(QApplication& app) { app.installEventFilter(new EnterPressesButtons(&app)); }

}  // namespace tvx
