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
  explicit SheetError(const QString& detail) : std::runtime_error(kSheetErrorText), detail_(detail) {}
  const QString& detail() const { return detail_; }

 private:
  QString detail_;
};

}  // namespace tvx::sheet
