/*
 * Builds the main window's buttons and gives any control its hint. withLineBreaks turns CR LF and
 * lone CR into LF, and setHint and makeBigButton both pass text through it. setHint splits the
 * hint between tooltip, accessible name and description. makeToolButton relies on setHint for
 * that, while makeBigButton names itself from its caption instead.
 */
#include "ui/Buttons.h"

#include <QPushButton>
#include <QToolButton>

namespace tvx {

QString withLineBreaks(const QString& text) {
  QString s = text;
  // CR LF must go first: replacing lone CRs first would turn each CR LF into two LFs and double
  // every break.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// A null widget is ignored. For "Print\nSends the list" the name is "Print" and the description
// "Sends the list"; a one-line hint gets an empty description.
void setHint(QWidget* widget, const QString& hint) {
  if (!widget) return;
  const QString text = withLineBreaks(hint);
  widget->setToolTip(text);
  const qsizetype nl = text.indexOf(QLatin1Char('\n'));
  widget->setAccessibleName(nl < 0 ? text : text.left(nl));
  widget->setAccessibleDescription(nl < 0 ? QString() : text.mid(nl + 1));
}

QToolButton* makeToolButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  b->setIcon(glyphIcon(glyph));
  b->setIconSize(QSize(24, 24));
  setHint(b, hint);
  return b;
}

QPushButton* makeBigButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  const QString text = withLineBreaks(caption);
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  b->setMinimumSize(160, 64);
  b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  // The caption names the button; the hint, when there is one, describes what it does.
  b->setToolTip(withLineBreaks(hint));
  // The caption's lines are joined with spaces, so "Monthly\nreport" is read as "Monthly report".
  b->setAccessibleName(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  b->setAccessibleDescription(withLineBreaks(hint));
  return b;
}

}  // namespace tvx
