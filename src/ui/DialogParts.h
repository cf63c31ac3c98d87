#pragma once
// Small pieces shared by the program's dialogs.
#include <QString>

class QPushButton;
class QWidget;

namespace tvx {

// A dialog button named for its control; it never becomes the default button by itself, so
// Enter keeps moving between the fields.
QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text);

// Gives the focus back to a field whose value was refused, with its text selected so that
// typing replaces it (a field the user left padded keeps what was typed).
void focusForRetyping(QWidget* field);

}  // namespace tvx
