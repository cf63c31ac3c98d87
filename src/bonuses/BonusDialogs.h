#pragma once
// The dialogs the bonus operations ask for. The program opens the real dialogs (BonusDialog,
// CorrectionDialog) and the file-open dialog; tests answer from a script, the batch mode from the
// command line.
#include <QString>

#include "bonuses/BonusValues.h"

namespace tvx {

class BonusDialogs {
 public:
  virtual ~BonusDialogs() = default;
  // The bonus editing dialog; true when the user saved, the edited values then in `values`.
  virtual bool editBonus(const QString& caption, BonusValues& values, const BonusLookups& lookups) = 0;
  // The choice of the correction the distribution applies, opened with `correction`; true when
  // the user chose, the choice then in `correction`.
  virtual bool selectCorrection(BonusCorrection& correction) = 0;
  // The company's bonus workbook to import: its path, empty when cancelled.
  virtual QString chooseBonusWorkbook() = 0;
};

}  // namespace tvx
