// src/money, the money subsystem: finance movements between stores and payups, with their
// lists, operations, dialogs and seam. It includes src/data, src/util, src/ui, src/printing and
// the public headers of catalogue and participants.
//
// This file: the finance and payup lists, which follow the current store and customer, and the
// finance movements' operations with their receipt.
#include "money/Money.h"

#include <QLocale>
#include <QTime>

#include "printing/Report.h"
#include "printing/ReportData.h"
#include "util/Words.h"

namespace tvx {

namespace {

// Captions of the finance movement operations' messages; kNoRecord is shown when the record to
// work on cannot be located.
const QString kNewFin = QStringLiteral("Добавление новой записи движения финансов");
const QString kEditFin = QStringLiteral("Редактирование информации о записи движения финансов");
const QString kDeleteFin = QStringLiteral("Удаление записи движения финансов");
const QString kPrintFin = QStringLiteral("Печать квитанции");
const QString kNoRecord = QStringLiteral("Запись не выбрана!");

// Sets every input that SP_INSERT_FIN and SP_EDIT_FIN share. An invalid date goes as null, the sum
// is rescaled to two decimals, and the current date and time are stamped at the moment of the
// call.
void setFinInputs(fb::ProcedureCaller& sp, const FinValues& v, const QString& oc) {
  sp.set(QStringLiteral("IP_FIN_STORE_ID"), v.storeId);
  sp.set(QStringLiteral("IP_FIN_GRANTEE_ID"), v.granteeId);
  sp.set(QStringLiteral("IP_FIN_DATE"), v.date.isValid() ? fb::Value(v.date) : fb::Value());
  sp.set(QStringLiteral("IP_FIN_PERIOD"), v.period);
  sp.set(QStringLiteral("IP_FIN_TYPE"), v.type);
  sp.set(QStringLiteral("IP_FIN_CURRENCY"), v.currency);
  sp.set(QStringLiteral("IP_FIN_SUM"), v.sum.rescaled(2));
  sp.set(QStringLiteral("IP_FIN_PAYDESK"), v.paydesk);
  sp.set(QStringLiteral("IP_FIN_REMARK"), v.remark);
  sp.set(QStringLiteral("IP_FIN_CUR_DATE"), QDate::currentDate());
  sp.set(QStringLiteral("IP_FIN_CUR_TIME"), QTime::currentTime());
  sp.set(QStringLiteral("IP_FIN_OC"), oc);
}

// How the receipt shows the columns of a finance record.
QVector<ColumnDef> finRules() {
  // Only the columns listed here get a display rule for the receipt.
  return {displayRule("FIN_DATE", Display::Date),         displayRule("FIN_TYPE", Display::Code, CodeList::FinTypes),
          displayRule("FIN_CURRENCY", Display::Currency), displayRule("FIN_SUM", Display::Money),
          displayRule("FIN_PAYDESK", Display::Code, CodeList::PaydeskTypes),
          displayRule("FIN_CR_DATE", Display::Date),      displayRule("FIN_CR_TIME", Display::Time),
          displayRule("FIN_ED_DATE", Display::Date),      displayRule("FIN_ED_TIME", Display::Time)};
}

}  // namespace

// The sum is rescaled to two decimals and its absolute value is spelled out, so -15.5 prints in
// words as 15.50.
QString receiptSumInWords(const Decimal& sum) { return words::amountInWords(sum.rescaled(2).abs(), 0); }

// Both lists read through the core's view transaction; the finance list takes keyset SQL, and the
// payup list takes plain SQL with PU_ID as its key.
Money::Money(Core& core, Participants& participants, Catalogue& catalogue, MoneyDialogs& dialogs,
             printing::DocumentSink& documents, QObject* parent)
    : QObject(parent),
      core_(core),
      participants_(participants),
      catalogue_(catalogue),
      dialogs_(dialogs),
      sink_(documents),
      finances_(QStringLiteral("finances"), core.viewTransaction()),
      payups_(QStringLiteral("payups"), core.viewTransaction()) {
  // Names joined in the same pass over the store's records; the list is read by its key, so that
  // opening it on its last row reads the last rows only, and the rest as the grid scrolls up.
  finances_.setKeysetSql(
      QStringLiteral(
          "select F.FIN_ID, F.FIN_STORE_ID, F.FIN_GRANTEE_ID, F.FIN_DATE, F.FIN_PERIOD, F.FIN_TYPE, F.FIN_CURRENCY, "
          "F.FIN_SUM, F.FIN_PAYDESK, F.FIN_REMARK, F.FIN_CR_DATE, F.FIN_CR_TIME, F.FIN_ED_DATE, F.FIN_ED_TIME, "
          "F.FIN_CR_OC, F.FIN_OC, %1 as FIN_STORE_NAME, %2 as FIN_GRANTEE_NAME, P.PER_NAME as FIN_PERIOD_NAME "
          "from FINANCES F %3 %4 left join PERIODS P on P.PER_ID = F.FIN_PERIOD")
          .arg(sqlJoinedCustName("S1", "D1"), sqlJoinedCustName("S2", "D2"), sqlCustNameJoins("F.FIN_STORE_ID", "S1", "D1"),
               sqlCustNameJoins("F.FIN_GRANTEE_ID", "S2", "D2")),
      QStringLiteral("F.FIN_STORE_ID = :StoreID"), QStringLiteral("F.FIN_ID"), QStringLiteral("FIN_ID"));
  // Payups are ordered by date, time and id, so the last row is the newest; payupRefresh falls
  // back to that row.
  payups_.setSql(QStringLiteral(
      "select PU_ID, PU_CUST_ID, PU_SUM, PU_SUM_ON_HAND, PU_DATE, PU_TIME, PU_INITIAL_DATE, PU_FINAL_DATE, "
      "PU_PAYDESK, PU_TYPE, PU_CR_DATE, PU_CR_TIME, PU_LE_DATE, PU_LE_TIME, PU_CR_OC, PU_OC from PAYUPS "
      "where (PU_CUST_ID = :PayupCustID) order by PU_DATE, PU_TIME, PU_ID"));
  payups_.setKeyFields({QStringLiteral("PU_ID")});

  // the finances follow the current store, the payups the current customer, while their pages
  // are shown
  QObject::connect(&participants_, &Participants::currentStoreChanged, this, [this] {
    // A list refreshes only while its page is shown; one that is not shown keeps its old contents
    // until it is refreshed.
    if (core_.curPage == page::kFinances) finRefresh();
  });
  QObject::connect(&participants_, &Participants::currentCustomerChanged, this, [this] {
    if (core_.curPage == page::kPayups) payupRefresh();
  });
  // Registered with the core here and unregistered in the destructor, after the lists have been
  // released.
  core_.addListOwner(this);
}

Money::~Money() {
  closeLists();
  core_.removeListOwner(this);
}

void Money::openLists() {
  finRefresh();
  payupRefresh();
}

void Money::closeLists() {
  // Releases the payup list first, then the finance list.
  for (ListDataSet* l : {&payups_, &finances_}) l->release();
}

// Every finance and payup call shares this one caller from the core, so each prepare, set,
// execute, out and close sequence must finish before another begins.
fb::ProcedureCaller& Money::proc() { return *core_.procedure(); }

// A finId of 0 means the list's current record. The list is reopened for the current store on that
// id, and if the record is no longer there it lands on the last row. Errors are swallowed by
// ignoringErrors.
void Money::finRefresh(int finId) {
  ignoringErrors([&] {
    // The current id is read before the reopen, because the reopen replaces the rows.
    if (finId == 0 && finances_.current() >= 0) finId = int(finances_.field(QStringLiteral("FIN_ID")).toInt());
    finances_.setParam(QStringLiteral("StoreID"), participants_.currentStoreId());
    finances_.reopenOn(finId == 0 ? fb::Value() : fb::Value(finId), ListDataSet::Otherwise::Last);
  });
}

void Money::payupRefresh(int puId) {
  ignoringErrors([&] {
    payups_.setParam(QStringLiteral("PayupCustID"), participants_.currentCustId());
    reopenAt(payups_, [&] {
      // With puId 0, or an id that is no longer there, the list lands on its last row, the newest
      // payup.
      if (puId == 0 || !payups_.locate(QStringLiteral("PU_ID"), puId)) payups_.last();
    });
  });
}

// ------------------------------------------------------------------ finance movements

int Money::currentFinId() const {
  // Returns 0 when the list is closed or has no current row; 0 stands for "no record" in every
  // method that follows.
  return finances_.isOpen() && finances_.current() >= 0 ? int(finances_.field(QStringLiteral("FIN_ID")).toInt()) : 0;
}

// The lookups are lambdas, so the dialog reads the stores, periods and currencies when it loads,
// not when the lookups are built. The number lookups are copied into the NumberLookups base part.
FinLookups Money::finLookups() {
  FinLookups l;
  static_cast<NumberLookups&>(l) = participants_.numberLookups();
  l.stores = [this] { return participants_.storesWithNames(); };
  l.periods = [this] { return core_.readPeriods(); };
  l.currencies = [this] { return core_.readPairs(QStringLiteral("select CUR_ID, CUR_NAME from CURRENCIES order by CUR_ID")); };
  return l;
}

QPair<QString, QString> Money::finGetStoreGrantee(int finId) {
  return core_.reading<QPair<QString, QString>>({}, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_FIN_STORE_GRANTEE"));
    sp.set(QStringLiteral("IP_FIN_ID"), finId);
    sp.execute();
    // Both outputs are read before close.
    QPair<QString, QString> r{sp.out(QStringLiteral("OP_STORE_ID")).toString(),
                              sp.out(QStringLiteral("OP_GRANTEE_ID")).toString()};
    sp.close();
    return r;
  });
}

// Makes the record current. It reads the record's store and grantee, selects that store, records
// the grantee as the current one and reopens the list on the record. It returns true only if the
// list then stands on finId, and any exception gives false.
bool Money::finLocate(int finId) {
  try {
    if (finId == 0) finId = currentFinId();
    if (finId == 0) return false;
    const auto [store, grantee] = finGetStoreGrantee(finId);
    // An empty store means the procedure found no such record, or the store could not be selected.
    if (store.isEmpty() || !participants_.storeSelected(store)) return false;
    core_.curGrantee = grantee;
    finRefresh(finId);
    return currentFinId() == finId;
  } catch (const std::exception&) {
    return false;
  }
}

// The new record starts from the current store, the last grantee and period used, and today's
// date. It returns the new id, or 0 when nothing is saved.
int Money::finNew() {
  const QString store = participants_.currentStoreId();
  if (store.isEmpty()) {
    core_.showMessageDlg(kNewFin, QStringLiteral("Склад не выбран!"), kMsgInfo);
    return 0;
  }
  FinValues v;
  v.storeId = store;
  v.granteeId = core_.curGrantee;
  v.date = QDate::currentDate();
  v.period = core_.curPeriod;
  if (!dialogs_.editFin(0, kNewFin, v, finLookups())) return 0;
  int id = 0;
  const bool saved = core_.saveWith(kNewFin, QStringLiteral("Произошла ошибка, новая запись не создана!"), [&] {
    proc().prepare(QStringLiteral("SP_INSERT_FIN"));
    setFinInputs(proc(), v, core_.curOC);
    proc().execute();
    // The new id is read before close, because finRefresh(id) needs it to land on the new row.
    id = int(proc().out(QStringLiteral("OP_FIN_ID")).toInt());
    proc().close();
  });
  if (!saved) return 0;
  // The grantee and period become the defaults for the next new record only after a successful
  // save.
  core_.curGrantee = v.granteeId;
  core_.curPeriod = v.period;
  finRefresh(id);
  return id;
}

// Locates the record, then copies the current row into the dialog's values.
bool Money::finEdit(int finId) {
  if (!finLocate(finId)) {
    core_.showMessageDlg(kEditFin, kNoRecord, kMsgInfo);
    return false;
  }
  const ListDataSet& f = finances_;
  const auto intOf = [&](const char* column, int def) {
    const fb::Value x = f.field(QLatin1String(column));
    return x.isNull() ? def : int(x.toInt());
  };
  FinValues v;
  v.id = currentFinId();
  v.storeId = f.field(QStringLiteral("FIN_STORE_ID")).toString();
  v.granteeId = f.field(QStringLiteral("FIN_GRANTEE_ID")).toString();
  v.date = f.field(QStringLiteral("FIN_DATE")).toDate();
  v.period = intOf("FIN_PERIOD", 0);
  // A null column comes in as the default given: 0 for period and currency, -1 for the two code
  // columns type and paydesk.
  v.type = intOf("FIN_TYPE", -1);
  v.currency = intOf("FIN_CURRENCY", 0);
  const fb::Value sum = f.field(QStringLiteral("FIN_SUM"));
  v.sum = sum.isNull() ? Decimal() : sum.toDecimal(2);
  v.paydesk = intOf("FIN_PAYDESK", -1);
  v.remark = f.field(QStringLiteral("FIN_REMARK")).toString();
  const int id = v.id;
  if (!dialogs_.editFin(1, kEditFin, v, finLookups())) return false;
  const bool saved = core_.saveWith(kEditFin, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
    proc().prepare(QStringLiteral("SP_EDIT_FIN"));
    proc().set(QStringLiteral("IP_FIN_ID"), id);
    setFinInputs(proc(), v, core_.curOC);
    proc().execute();
    proc().close();
  });
  if (saved) {
    // the record may have moved to another store
    participants_.storeSelected(v.storeId);
    core_.curGrantee = v.granteeId;
    core_.curPeriod = v.period;
  }
  // The list is refreshed on the record even when the save fails, so it shows what the database
  // now holds.
  finRefresh(id);
  return saved;
}

bool Money::finDelete(int finId) {
  // finLocate makes the record to be deleted the list's current row, so currentFinId below gives
  // its id.
  if (!finLocate(finId)) {
    core_.showMessageDlg(kEditFin, kNoRecord, kMsgInfo);
    return false;
  }
  const int id = currentFinId();
  const QString question = QStringLiteral("Удалить текущую запись движения финансов?");
  // Deletion needs two Yes answers in a row; any other answer returns false with nothing changed.
  if (core_.showMessageDlg(kDeleteFin, question, kMsgQuestion) != mrYes) return false;
  if (core_.showMessageDlg(kDeleteFin, QStringLiteral("Внимание! Откат изменений невозможен!\r") + question,
                           kMsgQuestion) != mrYes)
    return false;
  const bool done = core_.saveWith(kDeleteFin, QStringLiteral("Произошла ошибка, запись не была удалена!"), [&] {
    core_.callProc(QStringLiteral("SP_DELETE_FIN"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_FIN_ID"), id); });
  });
  // finRefresh(0) takes the id from the current row, which is still the deleted record; reopenOn
  // no longer finds it and lands on the last row. If the delete failed, the record is still there
  // and stays current.
  finRefresh(0);
  return done;
}

bool Money::finPrint(int finId) {
  if (!finLocate(finId)) {
    core_.showMessageDlg(kPrintFin, kNoRecord, kMsgInfo);
    return false;
  }
  const ListDataSet& f = finances_;
  const QDate date = f.field(QStringLiteral("FIN_DATE")).toDate();
  const fb::Value sum = f.field(QStringLiteral("FIN_SUM"));
  // A null sum prints as zero in words.
  const QString sumInWords = receiptSumInWords(sum.isNull() ? Decimal() : sum.toDecimal(2));
  // OneRow limits the report to the current row of the finance list.
  printing::ListReportData rows(finances_, finRules(), catalogue_.displayContext());
  printing::OneRow current(rows, finances_.current());
  printing::Report report(QStringLiteral("fin-a4"));
  report.setDataSet(QStringLiteral("ibqrFins"), current);
  // The report's variables FinDate and FinSumStr are answered here; every other name gets an empty
  // string.
  report.setVariables([&](const QString& name) -> QString {
    if (name == QLatin1String("FinDate")) return date.isValid() ? words::dateInWords(date) : QString();
    if (name == QLatin1String("FinSumStr")) return sumInWords;
    return QString();
  });
  sink_.showReport(report);
  return true;
}

// ------------------------------------------------------------------ payups

namespace {
// Captions and messages of the payup operations.
const QString kPayupCalc = QStringLiteral("Расчет выплаты");
const QString kPayupDelete = QStringLiteral("Удаление расчетно-платежного документа");
const QString kPayupPrint = QStringLiteral("Печать расчетно-платежного документа");
const QString kNoPayup = QStringLiteral("Расчетно-платежный документ не выбран!");
// Order types of client orders whose difference is not yet paid, and paid; type of the payups
// made here.
constexpr int kClientOrder = 3;
constexpr int kClientOrderPaid = 4;
constexpr int kPayupType = 1;
}  // namespace

// share is one at four decimals minus deductInterest at four decimals; the sum at two decimals is
// multiplied by it and rounded half up to two decimals. For example, sum 1000.00 with
// deductInterest 0.13 gives share 0.8700 and 870.00 on hand.
Decimal payupOnHand(const Decimal& sum, const Decimal& deductInterest) {
  const Decimal share = Decimal::fromInt(1, 4) - deductInterest.rescaled(4);
  return sum.rescaled(2).mul(share, 2, Rounding::HalfUp);
}

int Money::currentPayupId() const {
  return payups_.isOpen() && payups_.current() >= 0 ? int(payups_.field(QStringLiteral("PU_ID")).toInt()) : 0;
}

// Returns the payup's customer id, which is empty when no such payup is found.
QString Money::payupGetCust(int puId) {
  return core_.reading<QString>(QString(), [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_PAYUP_CUST"));
    sp.set(QStringLiteral("IP_PU_ID"), puId);
    sp.execute();
    const QString cust = sp.out(QStringLiteral("OP_CUST_ID")).toString();
    sp.close();
    return cust;
  });
}

// Works like finLocate: it selects the payup's customer, reopens the list on the payup and reports
// whether it landed there.
bool Money::payupLocate(int puId) {
  try {
    if (puId == 0) puId = currentPayupId();
    if (puId == 0) return false;
    const QString cust = payupGetCust(puId);
    if (cust.isEmpty() || !participants_.custSelected(cust)) return false;
    payupRefresh(puId);
    return currentPayupId() == puId;
  } catch (const std::exception&) {
    return false;
  }
}

// Returns the new payup's id, or 0 when no payup is recorded.
int Money::payupCalc() {
  const QString cust = participants_.currentCustId();
  if (cust.isEmpty()) {
    core_.showMessageDlg(kPayupCalc, QStringLiteral("Покупатель не выбран!"), kMsgInfo);
    return 0;
  }
  int id = 0;
  try {
    // The sum is read in a short transaction of its own, so that nothing is held while the
    // questions wait; the recording recomputes it and refuses a total that changed meanwhile.
    Decimal sum;
    {
      // The read transaction ends with this block, before any question is asked.
      EditTransaction read(core_);
      proc().prepare(QStringLiteral("SP_CALC_PAYUP"));
      proc().set(QStringLiteral("IP_PU_CUST_ID"), cust);
      proc().set(QStringLiteral("IP_ORDER_TYPE"), kClientOrder);
      proc().execute();
      const fb::Value out = proc().out(QStringLiteral("OP_PU_SUM"));
      proc().close();
      // A null total leaves the sum at zero, which leads to the "no payouts" message.
      if (!out.isNull()) sum = out.toDecimal(2);
    }
    if (sum > Decimal()) {
      // the amount asked about is the amount recorded
      const Decimal onHand = payupOnHand(sum, core_.settings.deductInterest);
      QString amount = words::sqlNumber(onHand);  // general form: 870, 1074.08
      // words::sqlNumber writes a period; it is replaced by the locale's decimal point for the
      // question.
      amount.replace(QLatin1Char('.'), QLocale().decimalPoint());
      if (core_.showMessageDlg(kPayupCalc, QStringLiteral("Сумма ") + amount +
                                               QStringLiteral(" руб.\rОформить выплату?"),
                               kMsgQuestion) == mrYes &&
          core_.showMessageDlg(kPayupCalc,
                               QStringLiteral("Откат изменений невозможен!\rВы уверены, что хотите оформить выплату?"),
                               kMsgQuestion) == mrYes) {
        // A Yes answer gives paydesk 0 and a No answer gives 1.
        const int paydesk =
            core_.showMessageDlg(kPayupCalc, QStringLiteral("Выдать сумму из кассы?"), kMsgQuestion) == mrYes ? 0 : 1;
        // The insert runs in a transaction of its own and is committed only after the new id has
        // been read.
        EditTransaction tr(core_);
        proc().prepare(QStringLiteral("SP_INSERT_PAYUP"));
        proc().set(QStringLiteral("IP_PU_CUST_ID"), cust);
        proc().set(QStringLiteral("IP_PU_SUM"), sum);
        proc().set(QStringLiteral("IP_PU_SUM_ON_HAND"), onHand);
        proc().set(QStringLiteral("IP_PU_DATE"), QDate::currentDate());
        proc().set(QStringLiteral("IP_PU_TIME"), QTime::currentTime());
        proc().set(QStringLiteral("IP_PU_PAYDESK"), paydesk);
        proc().set(QStringLiteral("IP_PU_TYPE"), kPayupType);
        proc().set(QStringLiteral("IP_PU_OC"), core_.curOC);
        proc().set(QStringLiteral("IP_ORDER_TYPE"), kClientOrder);
        // The procedure receives both order types: the unpaid client orders it covers, and the
        // type they take once paid.
        proc().set(QStringLiteral("IP_ORDER_NEW_TYPE"), kClientOrderPaid);
        proc().execute();
        id = int(proc().out(QStringLiteral("OP_PU_ID")).toInt());
        proc().close();
        tr.commit();
      }
    } else {
      core_.showMessageDlg(kPayupCalc, QStringLiteral("Выплаты отсутствуют!"), kMsgInfo);
    }
  } catch (const std::exception& e) {
    // Closes the shared caller after a failure, so the next prepare starts clean.
    if (core_.procedure()) proc().close();
    id = 0;
    core_.showMessageDlg(kPayupCalc, QStringLiteral("Произошла ошибка, выплата не оформлена!") + failureTail(e), kMsgInfo);
  }
  // Refreshes on the new payup, or with 0 on the current or last row.
  payupRefresh(id);
  return id;
}

bool Money::payupDelete(int puId) {
  if (!payupLocate(puId)) {
    core_.showMessageDlg(kPayupDelete, kNoPayup, kMsgInfo);
    return false;
  }
  const int id = currentPayupId();
  const QString number = QString::number(id);
  if (core_.showMessageDlg(kPayupDelete, QStringLiteral("Удалить расчетно-платежный документ №") + number + QStringLiteral("?"),
                           kMsgQuestion) != mrYes)
    return false;
  if (core_.showMessageDlg(kPayupDelete,
                           QStringLiteral("Вы уверены, что хотите удалить расчетно-платежный документ №") + number +
                               QStringLiteral("?\rОткат изменений невозможен!"),
                           kMsgQuestion) != mrYes)
    return false;
  // kClientOrder is passed with the id to SP_DELETE_PAYUP.
  const bool done = core_.saveWith(kPayupDelete, QStringLiteral("Произошла ошибка, документ не был удален!"), [&] {
    core_.callProc(QStringLiteral("SP_DELETE_PAYUP"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_PU_ID"), id);
      sp.set(QStringLiteral("IP_ORDER_TYPE"), kClientOrder);
    });
  });
  // the deleted document leaves the list at once
  payupRefresh(0);
  // Returns false when the delete fails; the two refused confirmations above also return false.
  return done;
}

bool Money::payupPrint(int puId) {
  if (!payupLocate(puId)) {
    core_.showMessageDlg(kPayupPrint, kNoPayup, kMsgInfo);
    return false;
  }
  printing::ListReportData rows(payups_, {displayRule("PU_DATE", Display::Date), displayRule("PU_INITIAL_DATE", Display::Date),
                                          displayRule("PU_FINAL_DATE", Display::Date), displayRule("PU_SUM", Display::Money),
                                          displayRule("PU_SUM_ON_HAND", Display::Money)},
                                catalogue_.displayContext());
  printing::OneRow payup(rows, payups_.current());
  // The customer data set is the current row of the participants' customer number list, the list
  // that custSelected in payupLocate worked on.
  ListDataSet& custs = participants_.custNumberList();
  printing::ListReportData custRows(custs, {}, catalogue_.displayContext());
  printing::OneRow cust(custRows, custs.current());
  printing::Report report(QStringLiteral("payup-a4"));
  report.setDataSet(QStringLiteral("ibqrPayups"), payup);
  report.setDataSet(QStringLiteral("ibqrCustsID"), cust);
  sink_.showReport(report);
  return true;
}

// ------------------------------------------------------------------ reconciliation

bool Money::storeRevise(const QString& storeId) {
  // An empty storeId means the current store; the method returns false without a dialog when there
  // is no store or it cannot be selected.
  const QString store = storeId.isEmpty() ? participants_.currentStoreId() : storeId;
  if (store.isEmpty() || !participants_.storeSelected(store)) return false;
  ReviseInputs in;
  in.storeId = store;
  in.storeName = participants_.custGetName(store);
  in.granteeId = core_.curGrantee;
  in.period = core_.curPeriod;
  dialogs_.showRevise(in);
  // Called after showRevise with false, so only SP_CLEAR_REP_REVISE runs.
  clearRevise(false);
  return true;
}

void Money::allStoresRevise() {
  ReviseInputs in;
  in.allStores = true;
  in.granteeId = core_.curGrantee;
  in.period = core_.curPeriod;
  // The all-stores reconciliation takes its percentage from storeGetSalePC for the current
  // grantee.
  in.pc = participants_.storeGetSalePC(core_.curGrantee);
  dialogs_.showRevise(in);
  clearRevise(true);
}

void Money::clearRevise(bool allStores) {
  // Both clearing procedures run in one transaction and are committed together; any error is
  // swallowed by ignoringErrors.
  ignoringErrors([&] {
    EditTransaction tr(core_);
    const auto oc = [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_OC"), core_.curOC); };
    core_.callProc(QStringLiteral("SP_CLEAR_REP_REVISE"), oc);
    if (allStores) core_.callProc(QStringLiteral("SP_CLEAR_REP_ALL_REVISE"), oc);
    tr.commit();
  });
}

}  // namespace tvx
