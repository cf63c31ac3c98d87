#pragma once
// The data module: the one owner of the database connections, transactions, work objects, lists,
// code tables, settings and the running program's state. Every user action is one of its
// operations; messages and dialogs reach the user only through the seam.
#include <QColor>
#include <QObject>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "data/CodeTables.h"
#include "data/ListDataSet.h"
#include "data/ListModel.h"
#include "data/Seam.h"
#include "data/fb/Fb.h"

namespace tvx {

// The standard tail of an operation's failure message.
QString standardTail();

class TDataDM : public QObject {
  Q_OBJECT
 public:
  // `programDir` is the folder of the program file; `dataDirOverride`, when not empty, is used as
  // the Data folder instead of ProgramDir/Data (or the user's data folder).
  TDataDM(Seam& seam, const QString& programDir, const QString& dataDirOverride = QString(),
          QObject* parent = nullptr);
  ~TDataDM() override;

  Seam& seam() const { return seam_; }
  int ShowMessageDlg(const QString& caption, const QString& text, int buttons) const;

  // ---- start-up and connections
  bool Connect();
  void Disconnect();
  bool EditMainSettings(int mode);
  bool EditSettings(int mode);
  bool isConnected() const { return ibdbForView.isAttached() && ibdbForEdit.isAttached(); }
  QString settingsFilePath() const;
  QString databasePath() const;  // the database name Connect uses (portable resolved)

  // ---- settings kept in the database; readers return their default on failure
  qint64 GetSettingInt(const QString& name);
  Decimal GetSettingFloat(const QString& name);  // fixed point, 4 decimals
  QChar GetSettingChar(const QString& name);     // code 0 unless exactly one character
  QString GetSettingStr(const QString& name);
  // Writes the seven settings in one transaction; false (and nothing written) on failure.
  bool WriteSettings(const DbSettingsValues& v);

  // ---- customers (reading calls)
  QString CustGetName(const QString& id);  // "Данные отсутствуют" when unknown, empty on failure
  bool CustExists(const QString& id);
  QString NormalizeID(const QString& id) const;

  // ---- display of codes kept in open lists
  QString CurrencyName(const fb::Value& curId);  // CUR_NAME from the currency list; empty when none
  QString PriceCategoryName(const fb::Value& pcId) const;  // "Данные отсутствуют" when absent, empty for null
  DisplayContext displayContext();

  // ---- participants: look-ups and operations
  bool StoreExists(const QString& id);
  bool DistrExists(const QString& id);
  QString CustGetResponsible(const QString& id);          // "(id) name", or empty
  QPair<int, Decimal> CustGetTypeAmountCP(const QString& id);  // 0 and 0 on failure
  int StoreGetSupllyPC(const QString& id);                 // -1 on failure
  int StoreGetSalePC(const QString& id);                   // -1 on failure
  QString NoStoreMarker() const;                           // ID_Length copies of ID_Lead_Char
  // Sets a customer's type and store (an empty store keeps the stored one). Errors are swallowed
  // (false) unless `raise` asks for them to propagate to the caller's transaction.
  bool CustEdit(const QString& id, int type, const QString& storeId, bool raise = false);
  QString StoreNew();                     // the new number, empty when cancelled
  bool StoreEdit(const QString& id = QString());
  bool StoreDelete(const QString& id = QString());
  QString DistrNew();
  bool DistrEdit(const QString& id = QString());
  bool DistrDelete(const QString& id = QString());
  bool DistrGoToSponsor(const QString& id = QString());
  ParticipantLookups participantLookups();

  // ---- price categories and prices
  bool PriceCategoryExists(int id);
  bool PriceCategoryLocate(int id);
  int PriceCategoryNew();                 // the dialog's number, 0 when cancelled
  bool PriceCategoryEdit(int id = 0);
  bool PriceCategoryDelete(int id = 0);
  std::optional<Decimal> PriceGet(int article, int category);  // nullopt when the read failed
  bool PriceSet(int article, int category, const Decimal& price, bool raise = false);

  // ---- series and goods
  bool SerieExists(int id);
  bool GoodExists(int article);
  int SerieNew();
  bool SerieEdit(int id = 0);
  bool SerieDelete(int id = 0);
  int GoodNew();
  bool GoodEdit(int article = 0);
  bool GoodDelete(int article = 0);
  CatalogueLookups catalogueLookups();

  // ---- orders and their lines
  bool OrderGetCustSenderPeriod(int order, QString& cust, QString& sender, int& period);
  Decimal OrderCalcSumCP(int order);
  int GetNewSessionID();              // -1 on failure
  int GetCurBalance(const QString& store, int period, int order, int article);  // 0 on failure
  bool MarkOrdersSent(int period);
  bool OrderSelected(int order = 0);
  int OrderNew();                     // the new order's number, 0 when none
  bool OrderEdit(int order = 0);
  bool OrderDelete(int order = 0);
  bool OrderEditSession(int order = 0);
  bool ItemsEdit(int order = 0);
  int currentOrderId() const;
  OrderLookups orderLookups();

  // ---- participants: lists, navigation and the following of current rows
  int CustGetType(const QString& id);  // -1 when it cannot be read
  void StoreRefresh(const QString& id = QString());
  bool StoreLocate(const QString& id);
  bool StoreSelected(const QString& id);
  QString StoreFirst();
  QString StorePrior();
  QString StoreNext();
  QString StoreLast();
  void SetOneStoreMode(bool on);
  QString CurrentStoreId() const;
  void DistrRefresh(const QString& id = QString());
  bool DistrLocate(const QString& id);
  bool DistrSelected(const QString& id);
  QString DistrFirst();
  QString DistrPrior();
  QString DistrNext();
  QString DistrLast();
  QString CurrentDistrId() const;
  void CustRefresh(const QString& id = QString());
  bool CustLocate(const QString& id);
  bool CustSelected(const QString& id);
  QString CustFirst();
  QString CustPrior();
  QString CustNext();
  QString CustLast();
  QString CurrentCustId() const;
  // Every store with its name, in number order (one statement).
  QVector<QPair<QString, QString>> StoresWithNames();

  // ---- the lists of the other pages
  void OrdersRefresh(int orderId = 0);
  void ItemsRefresh();
  void FinRefresh(int finId = 0);
  void PayupRefresh(int puId = 0);
  void BonusRefresh();
  bool BonusShowAll = true;  // all bonuses of the period (true) or the current customer's
  void PriceCategoryRefresh(int pcId = 0);
  void PricesRefresh();
  Decimal PriceLookup(int article, int category) const;
  void SerieRefresh(int serieId = 0);
  void GoodRefresh(int article = 0);
  QVector<QPair<int, QString>> PriceCategories() const;  // id and name, in id order

  // ---- periods
  void PeriodsRefresh(int code);
  QString PeriodName(int code, bool shortName = false) const;
  int GetLastPeriod();
  bool PeriodAddYear();
  int SelectPeriod();

  // ---- state
  QString ProgramDir;
  QString DataDir;
  QString DataBaseName, DBLogin, DBPassword, CurOC;
  bool InitError = false;
  int CurPeriod = 0;
  int CurPage = 10;
  QString CurSupplier, CurGrantee;
  bool OneStoreMode = false, OneDistrMode = false, BonusFilter = false;
  DbSettingsValues Settings;  // Main_Store_ID, the markups, Deduct_Interest, ID_Length, ID_Lead_Char
  CodeTables Codes;
  QColor CaptionColor, CaptionFontColor, CaptionShadowColor;

  // ---- database objects
  fb::Attachment ibdbForView;
  fb::Attachment ibdbForEdit;
  fb::Transaction ibtrForView{ibdbForView, true};
  fb::Transaction ibtrForEdit{ibdbForEdit, false};
  std::unique_ptr<fb::ProcedureCaller> ibspWork;

  // ---- lists on the viewing connection
  ListDataSet ibqrPeriods{QStringLiteral("periods"), ibtrForView};
  ListDataSet ibqrCurrencies{QStringLiteral("currencies"), ibtrForView};
  ListDataSet ibqrStoresID{QStringLiteral("store numbers"), ibtrForView};
  ListDataSet ibqrDistrsID{QStringLiteral("distributor numbers"), ibtrForView};
  ListDataSet ibqrCustsID{QStringLiteral("customer numbers"), ibtrForView};
  ListDataSet ibqrStores{QStringLiteral("stores"), ibtrForView};
  ListDataSet ibqrDistrs{QStringLiteral("distributors"), ibtrForView};
  ListDataSet ibqrOrders{QStringLiteral("orders"), ibtrForView};
  ListDataSet ibqrItems{QStringLiteral("order lines"), ibtrForView};
  ListDataSet ibqrFinances{QStringLiteral("finances"), ibtrForView};
  ListDataSet ibqrPayups{QStringLiteral("payups"), ibtrForView};
  ListDataSet ibqrBonuses{QStringLiteral("bonuses"), ibtrForView};
  ListDataSet ibqrPC{QStringLiteral("price categories"), ibtrForView};
  ListDataSet ibqrPrices{QStringLiteral("prices"), ibtrForView};
  ListDataSet ibqrSeries{QStringLiteral("series"), ibtrForView};
  ListDataSet ibqrGoods{QStringLiteral("goods"), ibtrForView};

  // Runs `f` under the reading rule: joins an active editing transaction, otherwise starts one and
  // commits it; on an error rolls back only what it started and returns `def`.
  template <class T, class F>
  T reading(T def, F&& f);

 signals:
  void periodsChanged();
  void priceCategoriesChanged();  // the goods list's price columns changed

 private:
  // Reads one setting's outputs; throws on a database error.
  void readSetting(const QString& name);
  bool readSettingsFile();
  QString writeSettingsFile(const MainSettingsValues& v) const;
  bool loadSettings();  // the seven database settings into Settings; throws on a database error
  void openLists();
  void rebuildPeriodNames();

  void setUpLists();
  bool existsCall(const QString& procedure, const QString& input, const QString& id);
  int storePcCall(const QString& procedure, const QString& output, const QString& id);
  QVector<QPair<int, QString>> readPairs(const QString& sql);
  int currentPcId() const;
  bool intExistsCall(const QString& procedure, const QString& input, int id);
  void writePrices(const GoodValues& v);
  // Runs `calls` in one editing transaction; on an error rolls back and shows `failure` with the
  // standard tail under `caption`.
  bool saveWith(const QString& caption, const QString& failure, const std::function<void()>& calls);
  // Calls a stored procedure through ibspWork; `inputs` sets its inputs (the others stay null).
  void callProc(const QString& name, const std::function<void(fb::ProcedureCaller&)>& inputs = {});
  void followStore();
  void followStoreDetails();
  void followCustomer();
  void openBonuses(int mode, int period, const QString& id);
  template <class F>
  void swallow(F&& f) noexcept;

  Seam& seam_;
  QHash<int, QPair<QString, QString>> periodNames_;  // code -> short and long name
  QHash<qint64, Decimal> priceCache_;                // (article << 32 | category) -> price
  QHash<qint64, QString> pcNames_;                   // category -> name
  bool suppressStoreFollow_ = false;
};

// Joins the active editing transaction, or starts it when none is active. `commit()` commits only
// a transaction it started; the destructor rolls back only what it started and did not commit.
class JoinedTransaction {
 public:
  explicit JoinedTransaction(TDataDM& dm);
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
T TDataDM::reading(T def, F&& f) {
  try {
    JoinedTransaction tr(*this);
    T r = f();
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
  explicit EditTransaction(TDataDM& dm);
  ~EditTransaction();
  EditTransaction(const EditTransaction&) = delete;
  EditTransaction& operator=(const EditTransaction&) = delete;
  void commit();

 private:
  fb::Transaction& tr_;
  bool done_ = false;
};

// Where the Data folder is: the override, else ProgramDir/Data when it can be written, else the
// user's data folder.
QString chooseDataDir(const QString& programDir, const QString& override);

}  // namespace tvx
