#include "ui/FileFilter.h"

#include <QFileDialog>

namespace tvx {

QString anyCasePattern(const QString& extension) {
  QString pattern = QStringLiteral("*.");
  for (const QChar c : extension) {
    if (c.toLower() == c.toUpper())
      pattern += c;
    else
      pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
  }
  return pattern;
}

void setAnyCaseFilter(QFileDialog& dialog, const QString& shown, const QStringList& extensions) {
  QStringList patterns;
  for (const QString& e : extensions) patterns << anyCasePattern(e);
  // the patterns go in a last pair of parentheses, which the dialog keeps out of sight
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setNameFilter(shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
}

}  // namespace tvx
