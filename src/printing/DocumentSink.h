#pragma once
// Where a finished document goes. The operations that print or export build the document and
// hand it here; the program's window shows the print preview and opens the written workbook with
// the desktop's spreadsheet program, while the command line (batch mode) writes both to the file
// it was given. One code path builds the document for both.
#include <QString>

namespace tvx::printing {

class Report;

class DocumentSink {
 public:
  virtual ~DocumentSink() = default;

  // A report ready to be shown: the window opens its print preview (print, PDF); the command
  // line writes it as PDF. Throws std::exception when it cannot be written.
  virtual void showReport(Report& report) = 0;

  // The file a workbook is to be written to. `name` is the document's short name ("Заказ 731"):
  // the window makes a new file from it in the export folder, never one that exists; the command
  // line gives its output file.
  virtual QString workbookPath(const QString& name) = 0;

  // A workbook has been written to `path`: the window opens it with the desktop's spreadsheet
  // program and tells the user where it is (and that no program started, when none did); the
  // command line does nothing. False when the failure to start a program is still to be told.
  virtual bool openWorkbook(const QString& path) = 0;
};

}  // namespace tvx::printing
