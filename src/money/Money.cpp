// src/money, the money subsystem: finance movements between stores and payups, with their
// lists, operations, dialogs and seam. It includes src/data, src/util, src/ui, src/printing and
// the public headers of catalogue and participants.
//
// This file: the finance and payup lists, which follow the current store and customer, and the
// finance movements' operations with their receipt.
#include "money/Money.h"

#include <QTime>

#include "printing/Report.h"
#include "printing/ReportData.h"
#include "util/Words.h"

namespace tvx {

namespace {

const QString kNewFin = QStringLiteral("Добавление новой записи движения финансов");
const QString kEditFin = QStringLiteral("Редактирование информации о записи движения финансов");
const QString kDeleteFin = QStringLiteral("Удаление записи движения финансов");
const QString kPrintFin = QStringLiteral("Печать квитанции");
const QString kNoRecord = QStringLiteral("Запись не выбрана!");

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

ColumnDef rule(const char* field, Display display, CodeList list = CodeList::StoreTypes) {
  ColumnDef c;
  c.field = QLatin1String(field);
  c.display = display;
  c.list = list;
  return c;
}

// How the receipt shows the columns of a finance record.
QVector<ColumnDef> finRules() {
  return {rule("FIN_DATE", Display::Date),         rule("FIN_TYPE", Display::Code, CodeList::FinTypes),
          rule("FIN_CURRENCY", Display::Currency), rule("FIN_SUM", Display::Money),
          rule("FIN_PAYDESK", Display::Code, CodeList::PaydeskTypes),
          rule("FIN_CR_DATE", Display::Date),      rule("FIN_CR_TIME", Display::Time),
          rule("FIN_ED_DATE", Display::Date),      rule("FIN_ED_TIME", Display::Time)};
}

// One row of a list as a data set of one row: a document over the current record.
class OneRow : public printing::ReportDataSet {
 public:
  OneRow(printing::ReportDataSet& rows, int row) : rows_(rows), row_(row) {}
  int rowCount() override { return 1; }
  bool hasColumn(const QString& column) const override { return rows_.hasColumn(column); }
  QString text(int, const QString& column) override { return rows_.text(row_, column); }
  std::optional<Decimal> number(int, const QString& column) override { return rows_.number(row_, column); }

 private:
  printing::ReportDataSet& rows_;
  int row_;
};

}  // namespace

QString receiptSumInWords(const Decimal& sum) { return words::amountInWords(sum.rescaled(2).abs(), 0); }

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
  finances_.setSql(QStringLiteral(
      "select FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, FIN_SUM, "
      "FIN_PAYDESK, FIN_REMARK, FIN_CR_DATE, FIN_CR_TIME, FIN_ED_DATE, FIN_ED_TIME, FIN_CR_OC, FIN_OC, "
      "%1 as FIN_STORE_NAME, %2 as FIN_GRANTEE_NAME, %3 as FIN_PERIOD_NAME "
      "from FINANCES where (FIN_STORE_ID = :StoreID) order by FIN_ID")
                       .arg(sqlCustName("FIN_STORE_ID"), sqlCustName("FIN_GRANTEE_ID"), sqlPeriodName("FIN_PERIOD")));
  finances_.setKeyFields({QStringLiteral("FIN_ID")});
  payups_.setSql(QStringLiteral(
      "select PU_ID, PU_CUST_ID, PU_SUM, PU_SUM_ON_HAND, PU_DATE, PU_TIME, PU_INITIAL_DATE, PU_FINAL_DATE, "
      "PU_PAYDESK, PU_TYPE, PU_CR_DATE, PU_CR_TIME, PU_LE_DATE, PU_LE_TIME, PU_CR_OC, PU_OC from PAYUPS "
      "where (PU_CUST_ID = :PayupCustID) order by PU_DATE, PU_TIME, PU_ID"));
  payups_.setKeyFields({QStringLiteral("PU_ID")});

  // the finances follow the current store, the payups the current customer, while their pages
  // are shown
  QObject::connect(&participants_, &Participants::currentStoreChanged, this, [this] {
    if (core_.curPage == page::kFinances) finRefresh();
  });
  QObject::connect(&participants_, &Participants::currentCustomerChanged, this, [this] {
    if (core_.curPage == page::kPayups) payupRefresh();
  });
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
  for (ListDataSet* l : {&payups_, &finances_}) l->release();
}

fb::ProcedureCaller& Money::proc() { return *core_.procedure(); }

void Money::finRefresh(int finId) {
  ignoringErrors([&] {
    if (finId == 0 && finances_.current() >= 0) finId = int(finances_.field(QStringLiteral("FIN_ID")).toInt());
    finances_.setParam(QStringLiteral("StoreID"), participants_.currentStoreId());
    reopenAt(finances_, [&] {
      if (finId == 0 || !finances_.locate(QStringLiteral("FIN_ID"), finId)) finances_.last();
    });
  });
}

void Money::payupRefresh(int puId) {
  ignoringErrors([&] {
    payups_.setParam(QStringLiteral("PayupCustID"), participants_.currentCustId());
    reopenAt(payups_, [&] {
      if (puId == 0 || !payups_.locate(QStringLiteral("PU_ID"), puId)) payups_.last();
    });
  });
}

// ------------------------------------------------------------------ finance movements

int Money::currentFinId() const {
  return finances_.isOpen() && finances_.current() >= 0 ? int(finances_.field(QStringLiteral("FIN_ID")).toInt()) : 0;
}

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
    QPair<QString, QString> r{sp.out(QStringLiteral("OP_STORE_ID")).toString(),
                              sp.out(QStringLiteral("OP_GRANTEE_ID")).toString()};
    sp.close();
    return r;
  });
}

bool Money::finLocate(int finId) {
  try {
    if (finId == 0) finId = currentFinId();
    if (finId == 0) return false;
    const auto [store, grantee] = finGetStoreGrantee(finId);
    if (store.isEmpty() || !participants_.storeSelected(store)) return false;
    core_.curGrantee = grantee;
    finRefresh(finId);
    return currentFinId() == finId;
  } catch (const std::exception&) {
    return false;
  }
}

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
    id = int(proc().out(QStringLiteral("OP_FIN_ID")).toInt());
    proc().close();
  });
  if (!saved) return 0;
  core_.curGrantee = v.granteeId;
  core_.curPeriod = v.period;
  finRefresh(id);
  return id;
}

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
  finRefresh(id);
  return saved;
}

bool Money::finDelete(int finId) {
  if (!finLocate(finId)) {
    core_.showMessageDlg(kEditFin, kNoRecord, kMsgInfo);
    return false;
  }
  const int id = currentFinId();
  const QString question = QStringLiteral("Удалить текущую запись движения финансов?");
  if (core_.showMessageDlg(kDeleteFin, question, kMsgQuestion) != mrYes) return false;
  if (core_.showMessageDlg(kDeleteFin, QStringLiteral("Внимание! Откат изменений невозможен!\r") + question,
                           kMsgQuestion) != mrYes)
    return false;
  const bool done = core_.saveWith(kDeleteFin, QStringLiteral("Произошла ошибка, запись не была удалена!"), [&] {
    core_.callProc(QStringLiteral("SP_DELETE_FIN"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_FIN_ID"), id); });
  });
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
  const QString sumInWords = receiptSumInWords(sum.isNull() ? Decimal() : sum.toDecimal(2));
  printing::ListReportData rows(finances_, finRules(), catalogue_.displayContext());
  OneRow current(rows, finances_.current());
  printing::Report report(QStringLiteral("fin-a4"));
  report.setDataSet(QStringLiteral("ibqrFins"), current);
  report.setVariables([&](const QString& name) -> QString {
    if (name == QLatin1String("FinDate")) return date.isValid() ? words::dateInWords(date) : QString();
    if (name == QLatin1String("FinSumStr")) return sumInWords;
    return QString();
  });
  sink_.showReport(report);
  return true;
}

}  // namespace tvx
