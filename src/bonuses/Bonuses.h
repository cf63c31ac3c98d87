#pragma once
// Bonuses: the bonus list of the current period, either all of it or the current customer's; the
// editing of one bonus; the distribution of a period's bonuses to the stores that pay them out,
// after a correction (a multiplier such as an exchange rate, or a sum withheld or added); the
// import of the company's bonus workbook; and the pay-out sheets exported as workbooks. Dialogs
// are asked for through BonusDialogs, workbooks go to the document sink.
#include <QHash>
#include <QObject>
#include <QStringList>

#include "bonuses/BonusDialogs.h"
#include "data/Core.h"
#include "participants/Participants.h"
#include "printing/DocumentSink.h"

namespace tvx {

class Bonuses : public QObject, public ListOwner {
  Q_OBJECT
 public:
  Bonuses(Core& core, Participants& participants, BonusDialogs& dialogs, printing::DocumentSink& documents,
          QObject* parent = nullptr);
  ~Bonuses() override;

  // Re-opens the list in the mode that fits the show-all switch and the current customer; the
  // last row becomes current.
  void bonusRefresh();
  // Whether the distributor has a bonus in the period; no on a failed read.
  bool bonusExists(int period, const QString& distrId);
  // The current row through the bonus dialog; true when it was saved.
  bool bonusEdit();
  // The correction of the distribution through its dialog, opened with `correction`; true when
  // chosen, the choice then in `correction`.
  bool bonusCorrectionSelect(BonusCorrection& correction);
  // Chooses the paying store and the amount to hand out for every bonus of the period (0: asks
  // for the period and confirmation), all in one unit of work. True when it was saved.
  bool bonusDistribute(int period);
  // Asks for the period and the workbook, then imports it (bonusImportFile).
  bool bonusImport();
  // Reads the company's workbook into the period's bonuses and distributes them, in one unit of
  // work: either every row is imported and distributed, or nothing is. The correction question
  // comes once the workbook was found good; when it is cancelled the rows are imported
  // undistributed. True when the rows were imported.
  bool bonusImportFile(int period, const QString& path);
  // The pay-out sheet of the list as shown: a distributor's bonuses over all periods, a store's
  // in the current period, or every store's in the current period. True when it was written and
  // handed over.
  bool bonusExport();

  // The bonuses of the last distribution whose paying store was left to the operator and not
  // chosen, as "(number) name": they keep the marker of no store.
  const QStringList& undecided() const { return undecided_; }

  ListDataSet& bonusList() { return bonuses_; }
  // The period the list shows, 0 when it shows every period (a distributor's bonuses).
  int listedPeriod() const { return listedPeriod_; }
  // Re-opens the list when it shows another period than the current one (chosen meanwhile on
  // another page), so that the page's period selector and the list agree.
  void bonusFollowPeriod();

  bool bonusShowAll = true;  // all bonuses of the period (true) or the current customer's
  bool bonusFilter = false;

  // ListOwner
  void openLists() override;
  void closeLists() override;

 private:
  // One bonus as the distribution and the export read it.
  struct Row {
    int period = 0;
    QString distrId, basicName, distrName, storeId;
    Decimal bonus, amountCb, onHand;
  };
  enum class At { First, Last };
  void openBonuses(int mode, int period, const QString& id, At at = At::Last);
  fb::ProcedureCaller& proc();
  // The distribution inside the caller's editing transaction; throws on a database error.
  // `fresh` are bonuses just read from a workbook and not written yet: they take the place of
  // the stored rows of their numbers.
  void distributeIn(int period, const BonusCorrection& correction, const QVector<Row>& fresh = {});
  // The store that pays the bonus: the one the distributor bought at, the operator's choice
  // among several, or empty.
  QString payingStore(const Row& b, const QVector<QPair<QString, Decimal>>& purchases);
  // The rows of a select over BONUSES (BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME,
  // BNS_BONUS, BNS_AMOUNT_CB, BNS_BONUS_ON_HAND, BNS_STORE_ID) on the editing transaction.
  QVector<Row> readRows(const QString& sql, const QVector<QPair<QString, fb::Value>>& params);
  // The three pay-out layouts.
  void writeDistributorSheet(const QString& path, const QString& custId);
  void writeStoreSheet(const QString& path, const QString& custId, int period);
  void writeAllStoresSheet(const QString& path, int period);

  Core& core_;
  Participants& participants_;
  BonusDialogs& dialogs_;
  printing::DocumentSink& sink_;
  ListDataSet bonuses_;
  int listedPeriod_ = 0;
  QStringList undecided_;
};

// What a bonus comes to after the correction: bonus x value rounded to a whole number with exact
// halves to the even neighbour (multiplier), bonus - value (withhold; it may go below 0), or
// bonus + value (add). Exact decimals throughout; any other type leaves the bonus as it is.
Decimal bonusOnHand(const Decimal& bonus, int type, const Decimal& value);

}  // namespace tvx
