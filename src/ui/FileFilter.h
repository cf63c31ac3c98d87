#pragma once
// File-dialog filters whose shown text is the program's own and whose patterns match the
// extensions in any case of their letters (PRICE.DBF, Bonus.XLSX), whichever dialog the desktop
// provides.
#include <QString>
#include <QStringList>

class QFileDialog;

namespace tvx {

// "*.[xX][lL][sS]" of "xls": the extension in any case.
QString anyCasePattern(const QString& extension);

// The dialog shows `shown` as its only filter (e.g. "Файлы MS Excel (*.xls, *.xlsx)") and lists
// the files with one of the extensions, whatever their case.
void setAnyCaseFilter(QFileDialog& dialog, const QString& shown, const QStringList& extensions);

}  // namespace tvx
