#pragma once
// Money between stores: the finance movements of the current store and the payups of the current
// customer, with their lists and operations. Dialogs are asked for through MoneyDialogs, printed
// documents go to the document sink.
#include <QObject>

#include "catalogue/Catalogue.h"
#include "data/Core.h"
#include "money/MoneyDialogs.h"
#include "participants/Participants.h"
#include "printing/DocumentSink.h"

namespace tvx {

class Money : public QObject, public ListOwner {
  Q_OBJECT
 public:
  Money(Core& core, Participants& participants, Catalogue& catalogue, MoneyDialogs& dialogs,
        printing::DocumentSink& documents, QObject* parent = nullptr);
  ~Money() override;

  // ---- finance movements; a record number of 0 means the current row
  // Store and grantee of a record (both empty when there is none or it cannot be read).
  QPair<QString, QString> finGetStoreGrantee(int finId);
  // Makes the record's store and the record current; false when it is not there.
  bool finLocate(int finId = 0);
  int finNew();  // the new record's number, 0 when none
  bool finEdit(int finId = 0);
  bool finDelete(int finId = 0);
  // The cash receipt with its counterfoil over the record.
  bool finPrint(int finId = 0);
  int currentFinId() const;
  FinLookups finLookups();

  // ---- payups; a document number of 0 means the current row
  QString payupGetCust(int puId);  // empty when there is none or it cannot be read
  bool payupLocate(int puId = 0);
  // Calculates, confirms and records a payup for the current customer; the new number or 0.
  int payupCalc();
  bool payupDelete(int puId = 0);
  bool payupPrint(int puId = 0);
  int currentPayupId() const;

  // ---- reconciliation
  // Of a store (empty: the current one) with the current grantee; false when it is not a store
  // of the list.
  bool storeRevise(const QString& storeId = QString());
  // Of every store of a type with the current grantee.
  void allStoresRevise();

  // Re-read the lists, keeping (or moving to) the given row; the last row when it is not there.
  void finRefresh(int finId = 0);
  void payupRefresh(int puId = 0);
  ListDataSet& financeList() { return finances_; }
  ListDataSet& payupList() { return payups_; }
  // Where the documents of the money operations and their reports go.
  printing::DocumentSink& documents() { return sink_; }

  // ListOwner
  void openLists() override;
  void closeLists() override;

 private:
  fb::ProcedureCaller& proc();
  // Removes the operator's reconciliation lines (and those of several stores) once the window
  // has closed.
  void clearRevise(bool allStores);

  Core& core_;
  Participants& participants_;
  Catalogue& catalogue_;
  MoneyDialogs& dialogs_;
  printing::DocumentSink& sink_;
  ListDataSet finances_;
  ListDataSet payups_;
};

// What is handed out of a payup: the sum less the withholding share (a fraction with four
// decimals), rounded half up to kopecks.
Decimal payupOnHand(const Decimal& sum, const Decimal& deductInterest);

// The sum of a receipt in words: roubles in words and kopecks in figures, of the absolute value.
QString receiptSumInWords(const Decimal& sum);

}  // namespace tvx
