#pragma once
// The core of the data layer: the two database connections and their transactions, the rule by
// which reading calls join or start the editing transaction, stored-procedure calls, Settings.ini
// and the office settings kept in the database, the periods and currencies, the code tables,
// the running program's state and the seam through which messages reach the user.
//
// The subsystems (participants, catalogue, orders, money, bonuses, ...) each own their lists and
// operations and reach the database only through this object.
#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "data/CodeTables.h"
#include "data/ListDataSet.h"
#include "data/Seam.h"
#include "data/fb/Fb.h"

namespace tvx {

// The standard tail of an operation's failure message.
QString standardTail();
// The tail in its place when another workstation held the same rows (fb::Error::isLockConflict):
// nothing is wrong, the user only has to try again.
QString lockConflictTail();
// The tail for a failure caught as `e`: the lock-conflict tail or the standard one.
QString failureTail(const std::exception& e);

// The codes of the main window's pages, as the running state keeps the current one.
namespace page {
constexpr int kCustomers = 10;
constexpr int kOrders = 20;
constexpr int kFinances = 30;
constexpr int kPayups = 40;
constexpr int kBonuses = 50;
constexpr int kPriceList = 60;
constexpr int kReports = 70;
constexpr int kSettings = 80;
}  // namespace page

// A subsystem whose lists live on the viewing connection: the core opens them, in the order the
// owners were added, once it is connected, and closes them before it disconnects. openLists()
// may throw; connecting then fails.
class ListOwner {
 public:
  virtual ~ListOwner() = default;
  virtual void openLists() = 0;
  virtual void closeLists() = 0;
};

// SQL of a customer's name as the look-up gives it ("Данные отсутствуют" when there is none) and
// of a period's name, for the customer number or period code in `column` of a list's select.
QString sqlCustName(const char* column);
// The same name from two left joins made by sqlCustNameJoins (a store's name, else a
// distributor's, "Данные отсутствуют" when neither has one): one pass over a list's rows in
// place of a function call per row.
QString sqlJoinedCustName(const char* storeAlias, const char* distrAlias);
QString sqlCustNameJoins(const char* column, const char* storeAlias, const char* distrAlias);
QString sqlPeriodName(const char* column);

// Runs `f`, ignoring a database or other error: for list refreshes whose failure leaves the list
// as it was.
template <class F>
void ignoringErrors(F&& f) noexcept {
  try {
    f();
  } catch (const std::exception&) {
  }
}

class Core : public QObject {
  Q_OBJECT
 public:
  // `programDir` is the folder of the program file; `dataDirOverride`, when not empty, is used as
  // the Data folder instead of ProgramDir/Data (or the user's data folder).
  Core(Seam& seam, const QString& programDir, const QString& dataDirOverride = QString(), QObject* parent = nullptr);
  ~Core() override;

  Seam& seam() const { return seam_; }
  // The message window. While the connection is lost, an information an operation shows (its
  // failure, or a "not selected" that only an unreadable list caused) gives way to the message
  // that the connection is lost, once; questions are shown as they are.
  int showMessageDlg(const QString& caption, const QString& text, int buttons) const;

  // ---- start-up and connections
  // Subsystems add themselves when they are created (see ListOwner).
  void addListOwner(ListOwner* owner);
  void removeListOwner(ListOwner* owner);
  // What the additional-settings dialog looks up while open (the customers' names).
  void setSettingsLookups(const SettingsLookups& lookups) { settingsLookups_ = lookups; }
  // Reads Settings.ini (asking for it on the first run), attaches both connections, reads the
  // office settings (asking for them on the first run) and opens every list. QObject::connect
  // and QObject::disconnect are hidden by these two; the core's own code names them in full.
  bool connect();
  void disconnect();
  bool editMainSettings(int mode);
  bool editSettings(int mode);
  bool isConnected() const { return viewConnection_.isAttached() && editConnection_.isAttached(); }
  QString settingsFilePath() const;
  QString databasePath() const;  // the database name connect() uses (portable resolved)
  // The database Settings.ini names, with its login, read without connecting; nothing when the
  // file is missing or cannot be read.
  std::optional<fb::ConnectParams> configuredDatabase();
  // "Резервная копия…": a copy of the connected database into a file the user chooses, with a
  // progress window; true when it was made.
  bool backupDatabaseShow();
  // "Восстановить из копии…": the connected database replaced by a copy the user chooses, after
  // two questions. The copy is restored beside the database and must open, be brought up to date
  // and pass `check` before it takes the database's place; the program then connects again.
  // True when restored.
  bool restoreDatabaseShow(const std::function<void(fb::Attachment&)>& check);
  // The embedded default ("portable"): the database file in the Data folder.
  bool isPortable() const;
  // Where the portable database's daily copies go (Data/Backups).
  QString backupsDir() const;

  // ---- a lost server
  // Set as soon as any call on either connection finds the server gone (a network error, the
  // server stopped or restarted, the database shut down), whoever caught that error; the core then
  // emits connectionLost(). Cleared when both connections are attached again.
  bool isConnectionLost() const { return lost_; }
  // "Связь с сервером базы данных потеряна." and, on the next line, the server's reason.
  QString connectionLostText() const;
  // What the program does once no operation is running: asks "Повторить попытку?" (after the
  // message that the connection is lost, unless an operation has just shown it) and, on Yes,
  // re-attaches both connections and re-opens every list on its current rows; asks again while the
  // server cannot be reached. True when connected again (or never lost); false when the user
  // said No: the connection stays lost and the next operation says so again.
  bool recoverConnection();
  // Re-attaches both connections with the parameters of the last connect() and re-opens the lists,
  // each on the row it was on; throws when the server cannot be reached.
  void reattach();

  // ---- settings kept in the database; readers return their default on failure
  qint64 getSettingInt(const QString& name);
  Decimal getSettingFloat(const QString& name);  // fixed point, 4 decimals
  QChar getSettingChar(const QString& name);     // code 0 unless exactly one character
  QString getSettingStr(const QString& name);
  // Writes the seven settings in one transaction; false (and nothing written) on failure, with
  // the tail of its message in `tail` when given (another workstation's lock, or the standard one).
  bool writeSettings(const DbSettingsValues& v, QString* tail = nullptr);

  // A customer number in its stored form: padded on the left with ID_Lead_Char to ID_Length.
  QString normalizeID(const QString& id) const;

  // ---- periods and currencies
  void periodsRefresh(int code);
  QString periodName(int code, bool shortName = false) const;
  int getLastPeriod();
  bool periodAddYear();
  // The period chosen in the period dialog, `preselected` (today's when 0) offered first; 0 when
  // none was chosen.
  int selectPeriod(int preselected = 0);
  // Periods (PER_ID, PER_NAME) in code order, read afresh on the editing connection.
  QVector<QPair<int, QString>> readPeriods();
  QString currencyName(const fb::Value& curId);  // CUR_NAME from the currency list; empty when none
  ListDataSet& periodList() { return periods_; }
  ListDataSet& currencyList() { return currencies_; }

  // ---- database access for the subsystems
  fb::Transaction& viewTransaction() { return viewTransaction_; }
  fb::Transaction& editTransaction() { return editTransaction_; }
  // The stored-procedure caller on the editing transaction; null while not connected.
  fb::ProcedureCaller* procedure() const { return procedure_.get(); }

  // Runs `f` under the reading rule: joins an active editing transaction, otherwise starts one and
  // commits it; on an error (or while not connected) rolls back only what it started and returns
  // `def`.
  template <class T, class F>
  T reading(T def, F&& f);
  // Calls a stored procedure on the editing transaction; `inputs` sets its inputs (the others
  // stay null).
  void callProc(const QString& name, const std::function<void(fb::ProcedureCaller&)>& inputs = {});
  // Runs `calls` in one editing transaction; on an error rolls back and shows `failure` with the
  // standard tail (the lock-conflict tail for a conflict) under `caption`.
  bool saveWith(const QString& caption, const QString& failure, const std::function<void()>& calls);
  // After bulk work on these tables: their index statistics computed anew, so that the server
  // plans its queries from the tables' present contents. Quietly does nothing when it cannot.
  void recomputeStatistics(const QStringList& tables);
  // What may still use a record: what it is (plural, "заказы") and the count of the rows that
  // use it, a select with the one parameter :ID.
  struct RecordUse {
    QString what;
    QString countSql;
  };
  // A deletion run as saveWith; when the server refuses it, the message names what still uses
  // the record ("<failure>\r<usedBy> заказы (3), выплаты (1).") in place of the standard tail,
  // which stays for any other failure.
  bool deleteWith(const QString& caption, const QString& failure, const std::function<void()>& calls,
                  const QString& usedBy, const QVector<RecordUse>& uses, const fb::Value& id);
  // Rows (integer, text) of a select, read on the editing connection under the reading rule and
  // never committed; empty when the read fails.
  QVector<QPair<int, QString>> readPairs(const QString& sql);

  // ---- the running program's state
  QString programDir;
  QString dataDir;
  QString dataBaseName, dbLogin, dbPassword, curOC;
  bool initError = false;
  int curPeriod = 0;
  int curPage = page::kCustomers;
  QString curSupplier, curGrantee;
  DbSettingsValues settings;  // Main_Store_ID, the markups, Deduct_Interest, ID_Length, ID_Lead_Char
  CodeTables codes;
  QColor captionColor, captionFontColor, captionShadowColor;

 signals:
  void periodsChanged();
  // The connection was found lost (or an operation failed on it); the receiver calls
  // recoverConnection() when no operation is running. Emitted once until recoverConnection() runs.
  void connectionLost() const;
  // Both connections are attached again and the lists re-opened.
  void connectionRestored();

 private:
  // Reads one setting's outputs; throws on a database error.
  void readSetting(const QString& name);
  bool readSettingsFile();
  QString writeSettingsFile(const MainSettingsValues& v) const;
  bool loadSettings();  // the seven database settings into `settings`; throws on a database error
  void openLists();
  void rebuildPeriodNames();
  fb::ConnectParams connectParams() const;
  // Upgrades the attached database after a copy of it; returns the copy's name, or nothing with
  // the reason in upgradeFailure_ (the database then is as it was).
  std::optional<QString> upgradeWithCopy(const fb::ConnectParams& p);
  void detachKeepingLists();
  void takeDailyCopyOf(const fb::ConnectParams& p);
  QString upgradeFailure_;
  void noteConnectionLost(const fb::Error& e);

  Seam& seam_;
  SettingsLookups settingsLookups_;
  QVector<ListOwner*> listOwners_;

  fb::Attachment viewConnection_;
  fb::Attachment editConnection_;
  fb::Transaction viewTransaction_{viewConnection_, true};
  fb::Transaction editTransaction_{editConnection_, false};
  std::unique_ptr<fb::ProcedureCaller> procedure_;

  ListDataSet periods_{QStringLiteral("periods"), viewTransaction_};
  ListDataSet currencies_{QStringLiteral("currencies"), viewTransaction_};
  QHash<int, QPair<QString, QString>> periodNames_;  // code -> short and long name

  bool lost_ = false;
  QString lostReason_;
  mutable bool lostTold_ = false;          // the loss has been shown since the last recovery question
  mutable bool recoveryPending_ = false;   // connectionLost() emitted, recoverConnection() not yet run
  bool recovering_ = false;
};

// Joins the active editing transaction, or starts it when none is active. `commit()` commits only
// a transaction it started; the destructor rolls back only what it started and did not commit.
class JoinedTransaction {
 public:
  explicit JoinedTransaction(Core& core);
  ~JoinedTransaction();
  JoinedTransaction(const JoinedTransaction&) = delete;
  JoinedTransaction& operator=(const JoinedTransaction&) = delete;
  void commit();
  bool started() const { return started_; }

 private:
  fb::Transaction& tr_;
  bool started_ = false;
  bool done_ = false;
};

template <class T, class F>
T Core::reading(T def, F&& f) {
  if (!procedure_) return def;
  try {
    JoinedTransaction tr(*this);
    T r = f(*procedure_);
    tr.commit();
    return r;
  } catch (const std::exception&) {
    return def;
  }
}

// One unit of work on the editing transaction: starts it, `commit()` ends it, and the destructor
// rolls back whatever was not committed.
class EditTransaction {
 public:
  explicit EditTransaction(Core& core, fb::Isolation isolation = fb::Isolation::ReadCommitted,
                           fb::Work work = fb::Work::Editing);
  ~EditTransaction();
  EditTransaction(const EditTransaction&) = delete;
  EditTransaction& operator=(const EditTransaction&) = delete;
  void commit();

 private:
  fb::Transaction& tr_;
  bool done_ = false;
};

// Where the Data folder is: the override, else ProgramDir/Data when it can be written and the
// program is not installed in a system folder (/usr/bin, ...), else the user's data folder.
QString chooseDataDir(const QString& programDir, const QString& override);

}  // namespace tvx
