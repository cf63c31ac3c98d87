#pragma once
// Where a written workbook goes and how the user gets to see it: every export is saved as a new
// file in the export folder, never over an existing one, and then opened with the desktop's
// spreadsheet program; the user is told where the file is and may open its folder. The user's texts for the two failures are kSheetErrorText (the workbook
// could not be written) and kStartErrorText (no program could be started), in SheetError.h.
#include <QDateTime>
#include <QString>
#include <functional>

#include "data/Seam.h"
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

// Shows the folder in the desktop's file manager. False when it does not exist or nothing
// could be started.
bool openFolderOnDesktop(const QString& folder);

// What the desktop does with a written workbook; tests put their own in.
struct Desktop {
  std::function<bool(const QString& path)> openFile = openWithSpreadsheetProgram;
  std::function<bool(const QString& folder)> openFolder = openFolderOnDesktop;
};

// The caption of the messages about a written workbook.
inline const char* const kDeliveryCaption = "Экспорт в MS Excel";

// Hands a written workbook to the user: opens it with the spreadsheet program, then says where
// it is saved and offers to open its folder. When no program starts, that is said first, with
// the path, so that the user can open the file by hand; when the folder cannot be shown either,
// the message names it.
void deliverWorkbook(Seam& seam, const QString& path, const Desktop& desktop = {});

}  // namespace tvx::sheet
