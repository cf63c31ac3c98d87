#pragma once
// Buttons of the main window's toolbars and of its report and settings pages, and the way
// every control shows its hint (tooltip for the eye, accessible name for screen readers).
#include <QString>

#include "ui/Glyphs.h"

class QPushButton;
class QToolButton;
class QWidget;

namespace tvx {

// Hints and captions are written with CR LF line breaks; Qt wants a plain LF.
QString withLineBreaks(const QString& text);

// Shows `hint` as the control's tooltip (line breaks kept) and gives screen readers its first
// line as the name and the remaining lines, if any, as the description.
void setHint(QWidget* widget, const QString& hint);

// A flat icon button with a 24 x 24 picture; the hint is its tooltip and accessible name.
QToolButton* makeToolButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph);

// A large captioned button (at least 160 x 64) for the reports and settings pages.
QPushButton* makeBigButton(QWidget* parent, const char* name, const QString& caption, const QString& hint);

}  // namespace tvx
