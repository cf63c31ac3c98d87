#pragma once
// The two texts a user sees when a workbook cannot be made or shown, and the error every failure
// of the workbook writer becomes.
#include <QString>

#include <stdexcept>
#include <string>

namespace tvx::sheet {

// A workbook could not be written (or a write broke the writer's rules).
inline const char* const kSheetErrorText = "Ошибка при работе с Excel!";
// No spreadsheet program could be started to show a written workbook.
inline const char* const kStartErrorText = "Не удалось запустить Excel!";

// Every failure of the workbook writer. what() is always kSheetErrorText, the text the user is
// shown; detail() says what went wrong, for the log and for the developer.
class SheetError : public std::runtime_error {
 public:
  explicit SheetError(const QString& detail, int systemError = 0)
      : std::runtime_error(kSheetErrorText), detail_(detail), systemError_(systemError) {}
  const QString& detail() const { return detail_; }
  // The errno of a failed write of the file (a full disk, no rights), or 0.
  int systemError() const { return systemError_; }
  // What the user is told: the text above, and the system's reason when there is one.
  QString userText() const;

 private:
  QString detail_;
  int systemError_ = 0;
};

}  // namespace tvx::sheet
