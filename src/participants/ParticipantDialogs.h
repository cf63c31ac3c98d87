#pragma once
// The dialogs the participants' operations ask for. The program opens the real dialogs (StoreDialog,
// DistrDialog, CustIdDialog, SelectStoreDialog, RichFindDialog); tests answer from a script. Each
// editor returns true when the user saved and then leaves the edited values in `values`.
#include <QPair>
#include <QString>
#include <QVector>

#include "participants/ParticipantValues.h"

namespace tvx {

class RichFind;

class ParticipantDialogs {
 public:
  virtual ~ParticipantDialogs() = default;
  // mode 0 new, 1 edit; `caption` is the window title.
  virtual bool editStore(int mode, const QString& caption, StoreValues& values, const ParticipantLookups& lookups) = 0;
  virtual bool editDistr(int mode, const QString& caption, DistrValues& values, const ParticipantLookups& lookups) = 0;
  // The number and second number of a store or distributor (CustIdDialog).
  virtual bool editCustIdIs(const QString& caption, CustIdValues& values, const NumberLookups& lookups) = 0;
  // The file-open dialog for a list of numbers (`filter` as "Текстовый файл (*.txt)", `fileName`
  // proposed): the chosen file, empty when cancelled.
  virtual QString chooseNumberList(const QString& title, const QString& filter, const QString& fileName) = 0;
  // The store selection dialog (SelectStoreDialog) over `stores` (number, name) in number order, the
  // entry of `number` chosen when a store has it: the number chosen, empty when cancelled.
  virtual QString selectStore(const QString& caption, const QVector<QPair<QString, QString>>& stores,
                              const QString& number) = 0;
  // The extended search window (RichFindDialog) over `finder`: true when the user chose with
  // "Выбрать" (the choice is then finder.result()), false when the window was closed otherwise.
  virtual bool richFind(RichFind& finder) = 0;
};

}  // namespace tvx
