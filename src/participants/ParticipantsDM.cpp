// Operations on stores, distributors and customers: look-ups, creating, editing and deleting.
#include "data/DataDM.h"

namespace tvx {

namespace {

// Titles of the message boxes and editing dialogs for the store and distributor operations; the
// last two are the texts shown when nothing is selected.
const QString kNewStore = QStringLiteral("Добавление нового склада");
const QString kEditStore = QStringLiteral("Редактирование информации о складе");
const QString kDeleteStore = QStringLiteral("Удаление склада");
const QString kNewDistr = QStringLiteral("Добавление нового дистрибьютора");
const QString kEditDistr = QStringLiteral("Редактирование информации о дистрибьюторе");
const QString kDeleteDistr = QStringLiteral("Удаление дистрибьютора");
const QString kNoStore = QStringLiteral("Склад не выбран!");
const QString kNoDistr = QStringLiteral("Дистрибьютор не выбран!");

// A date that is not valid, such as a default-constructed QDate left empty in the dialog, goes to
// the procedure as a null value rather than as a date.
fb::Value dateOrNull(const QDate& d) { return d.isValid() ? fb::Value(d) : fb::Value(); }

}  // namespace

// ------------------------------------------------------------------ look-ups

bool TDataDM::existsCall(const QString& procedure, const QString& input, const QString& id) {
  // Calls the existence procedure with the number and counts it as found only when OP_EXISTS comes
  // back non-null and equal to that number; e.g. id 0000123 gives true only if the procedure
  // returns 0000123. Without a work procedure the answer is false.
  if (!ibspWork || id.isEmpty()) return false;  // an empty number never exists
  return reading<bool>(false, [&] {
    ibspWork->prepare(procedure);
    ibspWork->set(input, id);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_EXISTS"));
    ibspWork->close();
    return !v.isNull() && v.toString() == id;
  });
}

// Both existence checks share existsCall and differ only in the procedure name and the input
// parameter name.
bool TDataDM::StoreExists(const QString& id) {
  return existsCall(QStringLiteral("SP_EXISTS_STORE"), QStringLiteral("IP_STORE_ID"), id);
}

bool TDataDM::DistrExists(const QString& id) {
  return existsCall(QStringLiteral("SP_EXISTS_DISTRIBUTOR"), QStringLiteral("IP_DISTR_ID"), id);
}

// Gives the responsible person as "(id) name", e.g. id 12 and name Main give "(12) Main"; the
// result is empty when there is no work procedure or when either output is empty.
QString TDataDM::CustGetResponsible(const QString& id) {
  if (!ibspWork) return QString();
  return reading<QString>(QString(), [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_CUST_RESPONSIBLE"));
    ibspWork->set(QStringLiteral("IP_CUST_ID"), id);
    ibspWork->execute();
    const QString rid = ibspWork->out(QStringLiteral("OP_RESP_ID")).toString();
    const QString rname = ibspWork->out(QStringLiteral("OP_RESP_NAME")).toString();
    ibspWork->close();
    if (rid.isEmpty() || rname.isEmpty()) return QString();
    return QStringLiteral("(") + rid + QStringLiteral(") ") + rname;
  });
}

// Reads the customer's type and amount as a pair. A null amount becomes an empty Decimal and other
// amounts are taken with two decimal places; {0, empty} is returned when there is no work
// procedure.
QPair<int, Decimal> TDataDM::CustGetTypeAmountCP(const QString& id) {
  const QPair<int, Decimal> none{0, Decimal()};
  if (!ibspWork) return none;
  return reading<QPair<int, Decimal>>(none, [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_CUST_TYPE_AMOUNT_CP"));
    ibspWork->set(QStringLiteral("IP_CUST_ID"), id);
    ibspWork->execute();
    const fb::Value t = ibspWork->out(QStringLiteral("OP_TYPE_CP"));
    const fb::Value a = ibspWork->out(QStringLiteral("OP_AMOUNT_CP"));
    ibspWork->close();
    return QPair<int, Decimal>{int(t.toInt()), a.isNull() ? Decimal() : a.toDecimal(2)};
  });
}

// Shared by the two price-category getters: reads one integer output for the store and gives -1
// when there is no work procedure or the output is null.
int TDataDM::storePcCall(const QString& procedure, const QString& output, const QString& id) {
  if (!ibspWork) return -1;
  return reading<int>(-1, [&] {
    ibspWork->prepare(procedure);
    ibspWork->set(QStringLiteral("IP_STORE_ID"), id);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(output);
    ibspWork->close();
    return v.isNull() ? -1 : int(v.toInt());
  });
}

int TDataDM::StoreGetSupllyPC(const QString& id) {
  return storePcCall(QStringLiteral("SP_GET_STORE_SUPLLY_PC"), QStringLiteral("OP_STORE_SUPLLY_PC"), id);
}

int TDataDM::StoreGetSalePC(const QString& id) {
  return storePcCall(QStringLiteral("SP_GET_STORE_SALE_PC"), QStringLiteral("OP_STORE_SALE_PC"), id);
}

// The number that stands for no store is idLength copies of the lead character, e.g. length 7 with
// lead '0' gives "0000000". It is empty when the lead character is null or the length is not
// positive.
QString TDataDM::NoStoreMarker() const {
  if (Settings.idLeadChar.isNull() || Settings.idLength <= 0) return QString();
  return QString(Settings.idLength, Settings.idLeadChar);
}

// Builds the callbacks the editing dialogs use. The lambdas capture this, so the result must not
// be used after this data module is gone. idLength and noStoreMarker are copied at this point and
// don't follow later changes to the settings.
ParticipantLookups TDataDM::participantLookups() {
  ParticipantLookups l;
  l.normalizeId = [this](const QString& s) { return NormalizeID(s); };
  l.idLength = Settings.idLength;
  l.custName = [this](const QString& s) { return CustGetName(s); };
  l.custExists = [this](const QString& s) { return CustExists(s); };
  l.storeExists = [this](const QString& s) { return StoreExists(s); };
  l.distrExists = [this](const QString& s) { return DistrExists(s); };
  l.noStoreMarker = NoStoreMarker();
  l.priceCategories = [this] { return readPairs(QStringLiteral("select PC_ID, PC_NAME from PRICES_CATEGORIES order by PC_ID")); };
  l.currencies = [this] { return readPairs(QStringLiteral("select CUR_ID, CUR_NAME from CURRENCIES order by CUR_ID")); };
  l.priceCategoryExists = [this](int id) { return PriceCategoryExists(id); };
  return l;
}

QVector<QPair<int, QString>> TDataDM::readPairs(const QString& sql) {
  // read on the editing connection in a transaction of its own that is rolled back afterwards
  QVector<QPair<int, QString>> out;
  try {
    JoinedTransaction tr(*this);  // never committed: only what it started is rolled back
    fb::Statement q(ibtrForEdit, sql);
    q.open();
    while (q.next()) out.append({int(q.field(0).toInt()), q.field(1).toString()});
    q.close();
  } catch (const std::exception&) {
    // Any failure, even after some rows were read, gives an empty list rather than a partial one.
    out.clear();
  }
  return out;
}

// Saves a customer's type and store in a joined transaction of its own. On failure the work
// procedure is closed, and the exception is rethrown when raise is set; otherwise false is
// returned.
bool TDataDM::CustEdit(const QString& id, int type, const QString& storeId, bool raise) {
  if (!ibspWork) return false;
  try {
    JoinedTransaction tr(*this);
    callProc(QStringLiteral("SP_EDIT_CUST"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_CUST_ID"), id);
      sp.set(QStringLiteral("IP_CUST_TYPE"), type);
      sp.set(QStringLiteral("IP_CUST_STORE_ID"), storeId);
    });
    tr.commit();
    return true;
  } catch (const std::exception&) {
    // A failing execute leaves the work procedure open because callProc never reaches its close,
    // so it is closed here before leaving.
    if (ibspWork) ibspWork->close();
    if (raise) throw;
    return false;
  }
}

// ------------------------------------------------------------------ stores

namespace {
// Fills the inputs shared by SP_INSERT_STORE and SP_EDIT_STORE; the amount is rescaled to two
// decimals and an invalid registration date is sent as null.
void setStoreInputs(fb::ProcedureCaller& sp, const StoreValues& v, const QString& oc) {
  sp.set(QStringLiteral("IP_STORE_ID"), v.id);
  sp.set(QStringLiteral("IP_STORE_TYPE"), v.type);
  sp.set(QStringLiteral("IP_STORE_STORE_ID"), v.storeId);
  sp.set(QStringLiteral("IP_STORE_NAME"), v.name);
  sp.set(QStringLiteral("IP_STORE_RESP_ID"), v.respId);
  sp.set(QStringLiteral("IP_STORE_RESP_NAME"), v.respName);
  sp.set(QStringLiteral("IP_STORE_ADDRESS"), v.address);
  sp.set(QStringLiteral("IP_STORE_TELEPHONES"), v.telephones);
  sp.set(QStringLiteral("IP_STORE_EMAILS"), v.emails);
  sp.set(QStringLiteral("IP_STORE_SUPLLY_PC"), v.supplyPc);
  sp.set(QStringLiteral("IP_STORE_SALE_PC"), v.salePc);
  sp.set(QStringLiteral("IP_STORE_TYPE_CP"), v.typeCp);
  sp.set(QStringLiteral("IP_STORE_AMOUNT_CP"), v.amountCp.rescaled(2));
  sp.set(QStringLiteral("IP_STORE_REG_DATE"), dateOrNull(v.regDate));
  sp.set(QStringLiteral("IP_STORE_REMARK"), v.remark);
  sp.set(QStringLiteral("IP_STORE_OC"), oc);
}

// Fills the inputs shared by SP_INSERT_DISTR and SP_EDIT_DISTR; each of the three dates goes
// through dateOrNull.
void setDistrInputs(fb::ProcedureCaller& sp, const DistrValues& v) {
  sp.set(QStringLiteral("IP_DISTR_ID"), v.id);
  sp.set(QStringLiteral("IP_DISTR_TYPE"), v.type);
  sp.set(QStringLiteral("IP_DISTR_STORE_ID"), v.storeId);
  sp.set(QStringLiteral("IP_DISTR_NAME"), v.name);
  sp.set(QStringLiteral("IP_DISTR_BIRTHDAY"), dateOrNull(v.birthday));
  sp.set(QStringLiteral("IP_DISTR_SEX"), v.sex);
  sp.set(QStringLiteral("IP_DISTR_PASSPORT_SN"), v.passportSn);
  sp.set(QStringLiteral("IP_DISTR_PASSPORT_ISSUE"), v.passportIssue);
  sp.set(QStringLiteral("IP_DISTR_PASSPORT_DATE"), dateOrNull(v.passportDate));
  sp.set(QStringLiteral("IP_DISTR_COUNTRY"), v.country);
  sp.set(QStringLiteral("IP_DISTR_POSTCODE"), v.postcode);
  sp.set(QStringLiteral("IP_DISTR_PROVINCE"), v.province);
  sp.set(QStringLiteral("IP_DISTR_REGION"), v.region);
  sp.set(QStringLiteral("IP_DISTR_CITY"), v.city);
  sp.set(QStringLiteral("IP_DISTR_ADDRESS"), v.address);
  sp.set(QStringLiteral("IP_DISTR_TELEPHONES"), v.telephones);
  sp.set(QStringLiteral("IP_DISTR_EMAILS"), v.emails);
  sp.set(QStringLiteral("IP_DISTR_REG_DATE"), dateOrNull(v.regDate));
  sp.set(QStringLiteral("IP_DISTR_REMARK"), v.remark);
}
}  // namespace

// Prepares the procedure, lets the caller set its inputs, executes and closes. ibspWork is used
// without a check, and if execute throws, close is not reached, so callers close it in their
// catch.
void TDataDM::callProc(const QString& name, const std::function<void(fb::ProcedureCaller&)>& inputs) {
  ibspWork->prepare(name);
  if (inputs) inputs(*ibspWork);
  ibspWork->execute();
  ibspWork->close();
}

// Runs the calls in one edit transaction that is committed only when all of them succeed. Any
// std::exception is caught here and reported with the caption and the failure text plus the
// standard tail, then turned into false, so callers never see the exception.
bool TDataDM::saveWith(const QString& caption, const QString& failure, const std::function<void()>& calls) {
  try {
    EditTransaction tr(*this);
    calls();
    tr.commit();
    return true;
  } catch (const std::exception&) {
    if (ibspWork) ibspWork->close();
    ShowMessageDlg(caption, failure + standardTail(), kMsgInfo);
    return false;
  }
}

// Opens the dialog in mode 0 with defaults for a new store: the main store as its store, supply
// price category 1, sale category 2, type 3 and today's registration date. A cancelled dialog
// gives an empty number and nothing is saved.
QString TDataDM::StoreNew() {
  StoreValues v;
  v.storeId = Settings.mainStoreId;
  v.supplyPc = 1;
  v.salePc = 2;
  v.typeCp = 0;
  v.amountCp = Decimal();
  v.type = 3;
  v.regDate = QDate::currentDate();
  if (!seam_.editStore(0, kNewStore, v, participantLookups())) return QString();
  saveWith(kNewStore, QStringLiteral("Произошла ошибка, новый склад не создан!"), [&] {
    callProc(QStringLiteral("SP_INSERT_STORE"), [&](fb::ProcedureCaller& sp) {
      setStoreInputs(sp, v, CurOC);
      // Only the insert also gets IP_STORE_IS, set to the same store number as IP_STORE_STORE_ID.
      sp.set(QStringLiteral("IP_STORE_IS"), v.storeId);
    });
  });
  StoreRefresh(v.id);
  return v.id;
}

bool TDataDM::StoreEdit(const QString& id) {
  if (!StoreSelected(id)) {
    ShowMessageDlg(kEditStore, kNoStore, kMsgInfo);
    return false;
  }
  // Copies the current row of the store list into the dialog's values; a null type or typeCp
  // becomes -1 and a null amount becomes an empty Decimal.
  const ListDataSet& s = ibqrStores;
  StoreValues v;
  v.id = s.field(QStringLiteral("STORE_ID")).toString();
  v.name = s.field(QStringLiteral("STORE_NAME")).toString();
  v.respId = s.field(QStringLiteral("STORE_RESP_ID")).toString();
  v.respName = s.field(QStringLiteral("STORE_RESP_NAME")).toString();
  v.storeId = s.field(QStringLiteral("STORE_STORE_ID")).toString();
  v.address = s.field(QStringLiteral("STORE_ADDRESS")).toString();
  v.telephones = s.field(QStringLiteral("STORE_TELEPHONES")).toString();
  v.emails = s.field(QStringLiteral("STORE_EMAILS")).toString();
  v.supplyPc = int(s.field(QStringLiteral("STORE_SUPLLY_PC")).toInt());
  v.salePc = int(s.field(QStringLiteral("STORE_SALE_PC")).toInt());
  const fb::Value typeCp = s.field(QStringLiteral("STORE_TYPE_CP"));
  v.typeCp = typeCp.isNull() ? -1 : int(typeCp.toInt());
  const fb::Value amount = s.field(QStringLiteral("STORE_AMOUNT_CP"));
  v.amountCp = amount.isNull() ? Decimal() : amount.toDecimal(2);
  const fb::Value type = s.field(QStringLiteral("STORE_TYPE"));
  v.type = type.isNull() ? -1 : int(type.toInt());
  v.regDate = s.field(QStringLiteral("STORE_REG_DATE")).toDate();
  v.remark = s.field(QStringLiteral("STORE_REMARK")).toString();
  // Kept before the dialog gets v, so the list is refreshed on the number the row had when editing
  // began, whether the user saved or cancelled.
  const QString number = v.id;
  bool saved = false;
  if (seam_.editStore(1, kEditStore, v, participantLookups())) {
    saved = saveWith(kEditStore, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      callProc(QStringLiteral("SP_EDIT_STORE"), [&](fb::ProcedureCaller& sp) { setStoreInputs(sp, v, CurOC); });
    });
  }
  StoreRefresh(number);
  return saved;
}

bool TDataDM::StoreDelete(const QString& id) {
  if (!StoreSelected(id)) {
    ShowMessageDlg(kDeleteStore, kNoStore, kMsgInfo);
    return false;
  }
  // The number is read from the current row of the store list rather than taken from the argument.
  const QString number = CurrentStoreId();
  const QString question = QStringLiteral("Удалить склад \"(") + number + QStringLiteral(") ") + CustGetName(number) +
                           QStringLiteral("\"?");
  // Only an explicit Yes goes on; any other answer returns false with no refresh.
  if (ShowMessageDlg(kDeleteStore, question, kMsgQuestion) != mrYes) return false;
  const bool done = saveWith(kDeleteStore, QStringLiteral("Произошла ошибка, склад не был удален!"), [&] {
    callProc(QStringLiteral("SP_DELETE_CUST"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_CUST_ID"), number); });
  });
  // An empty number is passed after a delete, and the store's own number after a failure.
  StoreRefresh(done ? QString() : number);
  return done;
}

// ------------------------------------------------------------------ distributors

QString TDataDM::DistrNew() {
  // Defaults for a new distributor: sex 1, type 1000, today's registration date, the main store
  // and the preset country. The dialog runs in mode 0 and may change any of them.
  DistrValues v;
  v.sex = 1;
  v.type = 1000;
  v.regDate = QDate::currentDate();
  v.storeId = Settings.mainStoreId;
  v.country = QStringLiteral("Российская Федерация");
  if (!seam_.editDistr(0, kNewDistr, v, participantLookups())) return QString();
  saveWith(kNewDistr, QStringLiteral("Произошла ошибка, новый дистрибьютор не создан!"), [&] {
    callProc(QStringLiteral("SP_INSERT_DISTR"), [&](fb::ProcedureCaller& sp) {
      setDistrInputs(sp, v);
      // The sponsor number chosen in the dialog goes only to the insert; SP_EDIT_DISTR gets no
      // sponsor input.
      sp.set(QStringLiteral("IP_DISTR_IS"), v.sponsorId);
    });
  });
  DistrRefresh(v.id);
  return v.id;
}

bool TDataDM::DistrEdit(const QString& id) {
  if (!DistrSelected(id)) {
    ShowMessageDlg(kEditDistr, kNoDistr, kMsgInfo);
    return false;
  }
  const ListDataSet& d = ibqrDistrs;
  // A shortcut for the text fields of the current distributor row; dates, sex and type are read
  // separately, and a null sex or type becomes -1.
  auto str = [&](const char* f) { return d.field(QLatin1String(f)).toString(); };
  DistrValues v;
  v.id = str("DISTR_ID");
  v.sponsorId = str("DISTR_IS");
  v.name = str("DISTR_NAME");
  v.birthday = d.field(QStringLiteral("DISTR_BIRTHDAY")).toDate();
  const fb::Value sex = d.field(QStringLiteral("DISTR_SEX"));
  v.sex = sex.isNull() ? -1 : int(sex.toInt());
  const fb::Value type = d.field(QStringLiteral("DISTR_TYPE"));
  v.type = type.isNull() ? -1 : int(type.toInt());
  v.regDate = d.field(QStringLiteral("DISTR_REG_DATE")).toDate();
  v.storeId = str("DISTR_STORE_ID");
  v.passportSn = str("DISTR_PASSPORT_SN");
  v.passportIssue = str("DISTR_PASSPORT_ISSUE");
  v.passportDate = d.field(QStringLiteral("DISTR_PASSPORT_DATE")).toDate();
  v.country = str("DISTR_COUNTRY");
  v.postcode = str("DISTR_POSTCODE");
  v.province = str("DISTR_PROVINCE");
  v.region = str("DISTR_REGION");
  v.city = str("DISTR_CITY");
  v.address = str("DISTR_ADDRESS");
  v.telephones = str("DISTR_TELEPHONES");
  v.emails = str("DISTR_EMAILS");
  v.remark = str("DISTR_REMARK");
  // Kept before the dialog so the refresh goes back to the number the row had when editing began.
  const QString number = v.id;
  bool saved = false;
  if (seam_.editDistr(1, kEditDistr, v, participantLookups())) {
    saved = saveWith(kEditDistr, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      callProc(QStringLiteral("SP_EDIT_DISTR"), [&](fb::ProcedureCaller& sp) { setDistrInputs(sp, v); });
    });
  }
  DistrRefresh(number);
  return saved;
}

bool TDataDM::DistrDelete(const QString& id) {
  if (!DistrSelected(id)) {
    ShowMessageDlg(kDeleteDistr, kNoDistr, kMsgInfo);
    return false;
  }
  // As with stores, the number comes from the current row, and the delete goes through the same
  // SP_DELETE_CUST procedure with IP_CUST_ID.
  const QString number = CurrentDistrId();
  const QString question = QStringLiteral("Удалить дистрибьютора \"(") + number + QStringLiteral(") ") +
                           CustGetName(number) + QStringLiteral("\"?");
  if (ShowMessageDlg(kDeleteDistr, question, kMsgQuestion) != mrYes) return false;
  const bool done = saveWith(kDeleteDistr, QStringLiteral("Произошла ошибка, дистрибьютор не был удален!"), [&] {
    callProc(QStringLiteral("SP_DELETE_CUST"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_CUST_ID"), number); });
  });
  // An empty number is passed after a delete, and the distributor's own number after a failure.
  DistrRefresh(done ? QString() : number);
  return done;
}

// Moves the distributor list to the current row's sponsor and returns what DistrLocate gives; it
// returns false when nothing is selected.
bool TDataDM::DistrGoToSponsor(const QString& id) {
  if (!DistrSelected(id)) return false;
  // the stored sponsor is looked up as it is: an empty one is not found
  const QString sponsor = ibqrDistrs.field(QStringLiteral("DISTR_IS")).toString();
  if (sponsor.isEmpty()) return false;
  return DistrLocate(sponsor);
}

}  // namespace tvx
