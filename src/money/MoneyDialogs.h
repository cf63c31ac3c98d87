#pragma once
// The dialogs the money operations ask for. The program opens the real dialogs (FinDialog);
// tests answer from a script. Each returns true when the user saved and then leaves the edited
// values in `values`.
#include <QString>

#include "money/MoneyValues.h"

namespace tvx {

class MoneyDialogs {
 public:
  virtual ~MoneyDialogs() = default;
  // mode 0 new, 1 edit; `caption` is the window title.
  virtual bool editFin(int mode, const QString& caption, FinValues& values, const FinLookups& lookups) = 0;
  // The reconciliation window, modal; its lines are gone when it returns.
  virtual void showRevise(const ReviseInputs& inputs) = 0;
};

}  // namespace tvx
