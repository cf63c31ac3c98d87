#pragma once
// Where a written workbook goes and how the user gets to see it: every export is saved as a new
// file in the export folder, never over an existing one, and then opened with the desktop's
// spreadsheet program. The user's texts for the two failures are kSheetErrorText (the workbook
// could not be written) and kStartErrorText (no program could be started), in SheetError.h.
#include <QDateTime>
#include <QString>

#include "spreadsheet/SheetError.h"

namespace tvx::sheet {

// The folder exports are saved in: the user's documents folder (QStandardPaths::
// DocumentsLocation, usually ~/Documents) when it exists, else the home folder.
QString exportFolder();

// A path in `folder` for a new workbook named after the document's short name and the time:
// "<name> <yyyy-MM-dd hh-mm-ss>.xlsx", e.g. "Заказ 731 2027-03-05 14-07-09.xlsx". While a file
// (or anything else) of that name exists, " (2)", " (3)", ... is added before ".xlsx". Characters
// a file name cannot hold (/ \ : * ? " < > | and control characters) become '_'; an empty name
// becomes "Экспорт".
QString uniqueWorkbookPath(const QString& folder, const QString& name,
                           const QDateTime& time = QDateTime::currentDateTime());

// Opens the file with the desktop's program for it (QDesktopServices::openUrl). False when the
// file does not exist or no program could be started; the caller then shows kStartErrorText.
bool openWithSpreadsheetProgram(const QString& path);

}  // namespace tvx::sheet
