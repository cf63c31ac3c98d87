#pragma once
// What every window of the program shares beyond its own controls, set up once for the whole
// application: Qt's own texts (standard dialogs and buttons) in Russian, and Enter on a focused
// push button pressing it in every dialog.
class QApplication;

namespace tvx {

// Loads Qt's Russian translations (Debian's qt6-translations-l10n) from Qt's translations
// folder. False when they are not installed; the standard dialogs then stay in English.
bool loadQtTranslations(QApplication& app);

// From now on Enter (or the keypad's Enter) on a focused push button or tool button presses it,
// as Space does. The program's dialog buttons are no default buttons (Enter in a field moves to
// the next field), so without this Enter on them would do nothing.
void installEnterPressesButtons(QApplication& app);

}  // namespace tvx
