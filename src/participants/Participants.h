#pragma once
// The participants: stores, distributors and the customers they both are. Holds the number lists
// (stores, distributors, customers) with their navigation, the stores' and distributors' detail
// lists that follow them, the look-ups of a customer's name, type and categories, and the
// operations on stores and distributors; the dialogs are asked for through ParticipantDialogs.
#include <QObject>
#include <QPair>

#include "catalogue/Catalogue.h"
#include "data/Core.h"
#include "participants/ParticipantDialogs.h"

namespace tvx {

class Participants : public QObject, public ListOwner {
  Q_OBJECT
 public:
  Participants(Core& core, Catalogue& catalogue, ParticipantDialogs& dialogs, QObject* parent = nullptr);
  ~Participants() override;

  // ---- look-ups (reading calls)
  QString custGetName(const QString& id);  // "Данные отсутствуют" when unknown, empty on failure
  bool custExists(const QString& id);
  bool storeExists(const QString& id);
  bool distrExists(const QString& id);
  int custGetType(const QString& id);                      // -1 when it cannot be read
  QString custGetResponsible(const QString& id);          // "(id) name", or empty
  QPair<int, Decimal> custGetTypeAmountCP(const QString& id);  // 0 and 0 on failure
  int storeGetSupllyPC(const QString& id);                 // -1 on failure
  int storeGetSalePC(const QString& id);                   // -1 on failure
  QString noStoreMarker() const;                           // ID_Length copies of ID_Lead_Char
  // Every store with its name, in number order (one statement).
  QVector<QPair<QString, QString>> storesWithNames();
  // The look-ups of the number fields of an editing dialog, and of the participant dialogs.
  NumberLookups numberLookups();
  ParticipantLookups participantLookups();

  // ---- operations
  // Sets a customer's type and store (an empty store keeps the stored one). Errors are swallowed
  // (false) unless `raise` asks for them to propagate to the caller's transaction.
  bool custEdit(const QString& id, int type, const QString& storeId, bool raise = false);
  QString storeNew();  // the new number, empty when cancelled
  bool storeEdit(const QString& id = QString());
  bool storeDelete(const QString& id = QString());
  QString distrNew();
  bool distrEdit(const QString& id = QString());
  bool distrDelete(const QString& id = QString());
  bool distrGoToSponsor(const QString& id = QString());
  // A store chosen in the store selection dialog, `number` chosen at first when a store has it:
  // the number chosen, empty when cancelled. The stores are read in the editing transaction,
  // which is rolled back afterwards only when this call started it.
  QString storeSelect(const QString& number = QString());
  // The extended search for a store, a distributor or a customer: the number the user chose,
  // located in its number list; empty when cancelled, nothing chosen or not found (then said so).
  // Only what the search window started in the editing transaction is rolled back.
  QString storeRichFind();
  QString distrRichFind();
  QString custRichFind();
  // Renumbering: the customer's number and second number through the renumbering dialog, saved
  // in one unit of work; the new number, or empty when it is unchanged, cancelled or refused.
  QString custEditID_IS(const QString& id = QString());
  // The same for the current (or named) store or distributor, whose list then follows.
  void storeEditID_IS(const QString& id = QString());
  void distrEditID_IS(const QString& id = QString());
  // Gives every customer listed in a number list file (asked for when `path` is empty) whose type
  // is `from` the type `to`, all or nothing. The number of customers changed; -1 when cancelled
  // or failed (then nothing changed and the failure was shown).
  int markNewCust(int from, int to, const QString& path = QString());

  // ---- the number lists: refreshing, locating, selecting and moving
  void storeRefresh(const QString& id = QString());
  bool storeLocate(const QString& id);
  bool storeSelected(const QString& id);
  QString storeFirst();
  QString storePrior();
  QString storeNext();
  QString storeLast();
  QString currentStoreId() const;
  // One store's details (on) or every store's in the stores grid (off).
  void setOneStoreMode(bool on);
  bool oneStoreMode() const { return oneStoreMode_; }
  bool oneDistrMode() const { return oneDistrMode_; }
  void distrRefresh(const QString& id = QString());
  bool distrLocate(const QString& id);
  bool distrSelected(const QString& id);
  QString distrFirst();
  QString distrPrior();
  QString distrNext();
  QString distrLast();
  QString currentDistrId() const;
  void custRefresh(const QString& id = QString());
  bool custLocate(const QString& id);
  bool custSelected(const QString& id);
  QString custFirst();
  QString custPrior();
  QString custNext();
  QString custLast();
  QString currentCustId() const;

  ListDataSet& storeNumberList() { return storeNumbers_; }
  ListDataSet& distrNumberList() { return distrNumbers_; }
  ListDataSet& custNumberList() { return custNumbers_; }
  ListDataSet& storeList() { return stores_; }
  ListDataSet& distrList() { return distrs_; }

  // ListOwner
  void openLists() override;
  void closeLists() override;

 signals:
  // The current row of the store or customer number list changed (after the details followed).
  void currentStoreChanged();
  void currentCustomerChanged();

 private:
  fb::ProcedureCaller& proc();
  bool existsCall(const QString& procedure, const QString& input, const QString& id);
  QString richFindCall(int mode, const QString& caption, const QString& notFound,
                       bool (Participants::*locate)(const QString&));
  int storePcCall(const QString& procedure, const QString& output, const QString& id);
  void followStore();
  void followStoreDetails();

  Core& core_;
  Catalogue& catalogue_;
  ParticipantDialogs& dialogs_;
  ListDataSet storeNumbers_;
  ListDataSet distrNumbers_;
  ListDataSet custNumbers_;
  ListDataSet stores_;
  ListDataSet distrs_;
  bool oneStoreMode_ = false;
  bool oneDistrMode_ = false;
  bool suppressStoreFollow_ = false;
};

}  // namespace tvx
