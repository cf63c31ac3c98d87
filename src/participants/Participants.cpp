// Stores, distributors and customers: their lists and navigation, look-ups, creating, editing and
// deleting.
#include "participants/Participants.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "participants/RichFind.h"
#include "util/NumberList.h"
#include "util/SystemError.h"

namespace tvx {

namespace {

// What keeps a customer (a store or a distributor) from being deleted.
const QVector<Core::RecordUse>& customerUses() {
  // Each entry pairs a label with a count query on :ID and is passed to deleteWith. The sponsor,
  // power-of-attorney and responsible queries exclude the record itself, so a customer that points
  // at itself does not block its own deletion.
  static const QVector<Core::RecordUse> uses{
      {QStringLiteral("заказы покупателя"), QStringLiteral("select count(*) from ORDERS where ORDER_CUST_ID = :ID")},
      {QStringLiteral("заказы, отпущенные со склада"),
       QStringLiteral("select count(*) from ORDERS where ORDER_SENDER_ID = :ID")},
      {QStringLiteral("движения финансов"),
       QStringLiteral("select count(*) from FINANCES where FIN_STORE_ID = :ID or FIN_GRANTEE_ID = :ID")},
      {QStringLiteral("выплаты"), QStringLiteral("select count(*) from PAYUPS where PU_CUST_ID = :ID")},
      {QStringLiteral("бонусы"), QStringLiteral("select count(*) from BONUSES where BNS_DISTR_ID = :ID or BNS_STORE_ID = :ID")},
      {QStringLiteral("остатки товаров"), QStringLiteral("select count(*) from RESERVES where RES_STORE_ID = :ID")},
      {QStringLiteral("покупатели, у которых он спонсор"),
       QStringLiteral("select count(*) from CUSTOMERS where CUST_IS = :ID and CUST_ID <> :ID")},
      {QStringLiteral("покупатели с доверенностью на него"),
       QStringLiteral("select count(*) from CUSTOMERS where CUST_STORE_ID = :ID and CUST_ID <> :ID")},
      {QStringLiteral("склады, за которые он отвечает"),
       QStringLiteral("select count(*) from STORES where STORE_RESP_ID = :ID and STORE_ID <> :ID")},
  };
  // The list is static, so it is built on the first call and shared by every later one.
  return uses;
}

const QString kNewStore = QStringLiteral("Добавление нового склада");
const QString kEditStore = QStringLiteral("Редактирование информации о складе");
const QString kDeleteStore = QStringLiteral("Удаление склада");
const QString kNewDistr = QStringLiteral("Добавление нового дистрибьютора");
const QString kEditDistr = QStringLiteral("Редактирование информации о дистрибьюторе");
const QString kDeleteDistr = QStringLiteral("Удаление дистрибьютора");
const QString kNoStore = QStringLiteral("Склад не выбран!");
const QString kNoDistr = QStringLiteral("Дистрибьютор не выбран!");
const QString kNoStoreFound = QStringLiteral("Склад не найден!");
const QString kEditCustId = QStringLiteral("Редактирование номера/спонсора покупателя");

// A null or invalid QDate becomes a null parameter, so an empty date field is stored as NULL
// rather than as a date.
fb::Value dateOrNull(const QDate& d) { return d.isValid() ? fb::Value(d) : fb::Value(); }

// The aliases give the one-row and all-rows queries the same field names (STORE_IS,
// STORE_STORE_ID, STORE_TYPE), which storeEdit reads in either mode; the trailing space keeps the
// appended where clause separate.
const QString kStoresSelect = QStringLiteral(
    "select STORE_ID, CUST_IS as STORE_IS, STORE_NAME, STORE_RESP_ID, STORE_RESP_NAME, STORE_ADDRESS, "
    "STORE_TELEPHONES, STORE_EMAILS, STORE_SUPLLY_PC, STORE_SALE_PC, STORE_TYPE_CP, STORE_AMOUNT_CP, STORE_REG_DATE, "
    "STORE_REMARK, CUST_STORE_ID as STORE_STORE_ID, CUST_TYPE as STORE_TYPE, STORE_OC from STORES S, CUSTOMERS C ");
const QString kStoresAll = kStoresSelect + QStringLiteral("where (S.STORE_ID = C.CUST_ID) order by STORE_ID");
const QString kStoresOne =
    kStoresSelect + QStringLiteral("where ((S.STORE_ID = C.CUST_ID) and (STORE_ID = :StoreID)) order by STORE_ID");

// Gives the new current key after the step, or an empty string when the list is closed, the step
// reports false, or reading throws.
QString move(ListDataSet& ds, const char* field, bool (ListDataSet::*step)()) {
  try {
    if (!ds.isOpen() || !(ds.*step)()) return QString();
    return currentKey(ds, field);
  } catch (const std::exception&) {
    return QString();
  }
}


}  // namespace

// ------------------------------------------------------------------ lists

Participants::Participants(Core& core, Catalogue& catalogue, ParticipantDialogs& dialogs, QObject* parent)
    : QObject(parent),
      core_(core),
      catalogue_(catalogue),
      dialogs_(dialogs),
      storeNumbers_(QStringLiteral("store numbers"), core.viewTransaction()),
      distrNumbers_(QStringLiteral("distributor numbers"), core.viewTransaction()),
      custNumbers_(QStringLiteral("customer numbers"), core.viewTransaction()),
      stores_(QStringLiteral("stores"), core.viewTransaction()),
      distrs_(QStringLiteral("distributors"), core.viewTransaction()) {
  // The number lists are read by their keys: finding a number or going to the last one costs the
  // same anywhere in the list.
  storeNumbers_.setKeysetSql(QStringLiteral("select STORE_ID from STORES"), QString(), QStringLiteral("STORE_ID"),
                             QStringLiteral("STORE_ID"));
  // custNumbers_ below joins stores and distributors so each customer gets a name in the same
  // read; an empty or missing name becomes the fixed placeholder text.
  distrNumbers_.setKeysetSql(QStringLiteral("select DISTR_ID from DISTRIBUTORS"), QString(), QStringLiteral("DISTR_ID"),
                             QStringLiteral("DISTR_ID"));
  // the name as the look-up gives it, joined in one pass over the customers
  custNumbers_.setKeysetSql(QStringLiteral(
      "select C.CUST_ID, C.CUST_IS, coalesce(nullif(case when S.STORE_ID is not null then S.STORE_NAME "
      "else D.DISTR_NAME end, ''), 'Данные отсутствуют') as CUST_NAME from CUSTOMERS C "
      "left join STORES S on S.STORE_ID = C.CUST_ID left join DISTRIBUTORS D on D.DISTR_ID = C.CUST_ID"),
      QString(), QStringLiteral("C.CUST_ID"), QStringLiteral("CUST_ID"));
  // The stores set starts in one-row mode, filtered by :StoreID, which followStore sets from the
  // current store number.
  stores_.setSql(kStoresOne);
  stores_.setKeyFields({QStringLiteral("STORE_ID")});
  // The distributor details are always one row, read for the current distributor number.
  distrs_.setSql(QStringLiteral(
      "select DISTR_ID, CUST_IS as DISTR_IS, DISTR_NAME, DISTR_BIRTHDAY, DISTR_SEX, DISTR_PASSPORT_SN, "
      "DISTR_PASSPORT_ISSUE, DISTR_PASSPORT_DATE, DISTR_COUNTRY, DISTR_POSTCODE, DISTR_PROVINCE, DISTR_REGION, "
      "DISTR_CITY, DISTR_ADDRESS, DISTR_TELEPHONES, DISTR_EMAILS, DISTR_REMARK, DISTR_REG_DATE, "
      "CUST_STORE_ID as DISTR_STORE_ID, CUST_TYPE as DISTR_TYPE from DISTRIBUTORS D, CUSTOMERS C "
      "where ((D.DISTR_ID = C.CUST_ID) and (D.DISTR_ID = :DistrID)) order by DISTR_ID"));
  distrs_.setKeyFields({QStringLiteral("DISTR_ID")});

  // Following: a new current store or distributor re-opens its details; the subsystems that
  // follow the current store or customer listen to the signals.
  QObject::connect(&storeNumbers_, &ListDataSet::currentChanged, this, [this] { followStore(); });
  // This handler only acts in all-rows mode, where the user can move inside the stores grid
  // itself.
  QObject::connect(&stores_, &ListDataSet::currentChanged, this, [this] { followStoreDetails(); });
  // Each new current distributor number reopens the details on that number; errors are caught here
  // so a failed read does not escape from the signal.
  QObject::connect(&distrNumbers_, &ListDataSet::currentChanged, this, [this] {
    ignoringErrors([&] {
      distrs_.setParam(QStringLiteral("DistrID"), currentDistrId());
      distrs_.open();
    });
  });
  QObject::connect(&custNumbers_, &ListDataSet::currentChanged, this, [this] { emit currentCustomerChanged(); });

  // The settings get customer name and existence checks through this object; the destructor clears
  // them again so the core holds no functions that capture this object after it is gone.
  SettingsLookups settingsLookups;
  settingsLookups.custName = [this](const QString& id) { return custGetName(id); };
  settingsLookups.custExists = [this](const QString& id) { return custExists(id); };
  core_.setSettingsLookups(settingsLookups);
  // Paired with removeListOwner in the destructor.
  core_.addListOwner(this);
}

Participants::~Participants() {
  // The lists are released before this object leaves the core's owners and before the settings
  // look-ups are cleared.
  closeLists();
  core_.removeListOwner(this);
  core_.setSettingsLookups({});
}

void Participants::openLists() {
  // Opening always returns to one-row mode, and the SQL is reset to match so the mode flag and the
  // stores query agree.
  oneStoreMode_ = true;
  oneDistrMode_ = true;
  stores_.setSql(kStoresOne);
  storeNumbers_.open();
  distrNumbers_.open();
  custNumbers_.open();
  // the details and the pages' lists follow the current rows
  storeRefresh();
  distrRefresh();
  custRefresh();
}

void Participants::closeLists() {
  for (ListDataSet* l : {&distrs_, &distrNumbers_, &stores_, &storeNumbers_, &custNumbers_}) l->release();
}

// Dereferences the procedure caller without a check, so the caller checks core_.procedure() first.
fb::ProcedureCaller& Participants::proc() { return *core_.procedure(); }

// ------------------------------------------------------------------ look-ups

QString Participants::custGetName(const QString& id) {
  // Without a procedure caller there is nothing to read, so the name is empty.
  if (!core_.procedure()) return QString();
  return core_.reading<QString>(QString(), [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_CUST_NAME"));
    sp.set(QStringLiteral("IP_CUST_ID"), id);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_CUST_NAME"));
    sp.close();
    const QString name = v.toString();
    // A procedure that answers with an empty name yields kNoData instead, so callers can tell "no
    // name" from "no read".
    return name.isEmpty() ? kNoData : name;
  });
}

bool Participants::custExists(const QString& id) {
  // The answer counts only when the procedure returns the very number asked for: "12" returning
  // "12" is true, while a null or another number is false.
  if (!core_.procedure() || id.isEmpty()) return false;  // an empty number never exists
  return core_.reading<bool>(false, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_EXISTS_CUSTOMER"));
    sp.set(QStringLiteral("IP_CUST_ID"), id);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_EXISTS"));
    sp.close();
    return !v.isNull() && v.toString() == id;
  });
}

int Participants::custGetType(const QString& id) {
  if (!core_.procedure()) return -1;
  return core_.reading<int>(-1, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_CUST_TYPE"));
    sp.set(QStringLiteral("IP_CUST_ID"), id);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_CUST_TYPE"));
    sp.close();
    // A null, non-integer or negative type is reported as -1, the same value as when no procedure
    // caller exists.
    if (v.isNull() || !std::holds_alternative<qint64>(v.data()) || v.toInt() < 0) return -1;
    return int(v.toInt());
  });
}

QVector<QPair<QString, QString>> Participants::storesWithNames() {
  QVector<QPair<QString, QString>> out;
  ignoringErrors([&] {
    // Errors are ignored, so a read that fails partway returns the rows read so far.
    fb::Statement q(core_.viewTransaction(), QStringLiteral("select STORE_ID, %1 from STORES order by STORE_ID").arg(sqlCustName("STORE_ID")));
    q.open();
    while (q.next()) out.append({q.field(0).toString(), q.field(1).toString()});
    q.close();
  });
  return out;
}


// Shared by storeExists and distrExists; only the procedure and input names differ, and the answer
// is judged the same way as in custExists.
bool Participants::existsCall(const QString& procedure, const QString& input, const QString& id) {
  if (!core_.procedure() || id.isEmpty()) return false;  // an empty number never exists
  return core_.reading<bool>(false, [&](fb::ProcedureCaller& sp) {
    sp.prepare(procedure);
    sp.set(input, id);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_EXISTS"));
    sp.close();
    return !v.isNull() && v.toString() == id;
  });
}

bool Participants::storeExists(const QString& id) {
  return existsCall(QStringLiteral("SP_EXISTS_STORE"), QStringLiteral("IP_STORE_ID"), id);
}

bool Participants::distrExists(const QString& id) {
  return existsCall(QStringLiteral("SP_EXISTS_DISTRIBUTOR"), QStringLiteral("IP_DISTR_ID"), id);
}

QString Participants::custGetResponsible(const QString& id) {
  if (!core_.procedure()) return QString();
  return core_.reading<QString>(QString(), [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_CUST_RESPONSIBLE"));
    sp.set(QStringLiteral("IP_CUST_ID"), id);
    sp.execute();
    const QString rid = sp.out(QStringLiteral("OP_RESP_ID")).toString();
    const QString rname = sp.out(QStringLiteral("OP_RESP_NAME")).toString();
    sp.close();
    // Both parts are needed; otherwise the text is empty. For example, "0012" and "Main" give
    // "(0012) Main".
    if (rid.isEmpty() || rname.isEmpty()) return QString();
    return QStringLiteral("(") + rid + QStringLiteral(") ") + rname;
  });
}

QPair<int, Decimal> Participants::custGetTypeAmountCP(const QString& id) {
  // {0, empty Decimal} is the answer when no procedure caller exists; a null amount from the
  // procedure also becomes an empty Decimal.
  const QPair<int, Decimal> none{0, Decimal()};
  if (!core_.procedure()) return none;
  return core_.reading<QPair<int, Decimal>>(none, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_CUST_TYPE_AMOUNT_CP"));
    sp.set(QStringLiteral("IP_CUST_ID"), id);
    sp.execute();
    const fb::Value t = sp.out(QStringLiteral("OP_TYPE_CP"));
    const fb::Value a = sp.out(QStringLiteral("OP_AMOUNT_CP"));
    sp.close();
    return QPair<int, Decimal>{int(t.toInt()), a.isNull() ? Decimal() : a.toDecimal(2)};
  });
}

// Shared by the two price-category getters; a null category or a missing procedure caller gives
// -1.
int Participants::storePcCall(const QString& procedure, const QString& output, const QString& id) {
  if (!core_.procedure()) return -1;
  return core_.reading<int>(-1, [&](fb::ProcedureCaller& sp) {
    sp.prepare(procedure);
    sp.set(QStringLiteral("IP_STORE_ID"), id);
    sp.execute();
    const fb::Value v = sp.out(output);
    sp.close();
    return v.isNull() ? -1 : int(v.toInt());
  });
}

int Participants::storeGetSupllyPC(const QString& id) {
  return storePcCall(QStringLiteral("SP_GET_STORE_SUPLLY_PC"), QStringLiteral("OP_STORE_SUPLLY_PC"), id);
}

int Participants::storeGetSalePC(const QString& id) {
  return storePcCall(QStringLiteral("SP_GET_STORE_SALE_PC"), QStringLiteral("OP_STORE_SALE_PC"), id);
}

QString Participants::noStoreMarker() const {
  // The marker is idLength copies of idLeadChar, for example six '0' characters for a length of 6
  // and lead '0'; it is empty when either setting is unset.
  if (core_.settings.idLeadChar.isNull() || core_.settings.idLength <= 0) return QString();
  return QString(core_.settings.idLength, core_.settings.idLeadChar);
}

// Every function captures this object, so the look-ups must not be used after it is destroyed.
NumberLookups Participants::numberLookups() {
  NumberLookups l;
  l.normalizeId = [this](const QString& s) { return core_.normalizeID(s); };
  l.idLength = core_.settings.idLength;
  l.custName = [this](const QString& s) { return custGetName(s); };
  l.custExists = [this](const QString& s) { return custExists(s); };
  l.storeExists = [this](const QString& s) { return storeExists(s); };
  l.distrExists = [this](const QString& s) { return distrExists(s); };
  l.noStoreMarker = noStoreMarker();
  return l;
}

ParticipantLookups Participants::participantLookups() {
  ParticipantLookups l;
  // Only the NumberLookups part of l is assigned, and priceCategories is added afterwards.
  static_cast<NumberLookups&>(l) = numberLookups();
  l.priceCategories = [this] { return catalogue_.readPriceCategories(); };
  return l;
}

// Runs inside a JoinedTransaction and commits on success. On failure the procedure caller is
// closed; with raise the exception goes on to the caller, otherwise false is returned.
bool Participants::custEdit(const QString& id, int type, const QString& storeId, bool raise) {
  if (!core_.procedure()) return false;
  try {
    JoinedTransaction tr(core_);
    core_.callProc(QStringLiteral("SP_EDIT_CUST"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_CUST_ID"), id);
      sp.set(QStringLiteral("IP_CUST_TYPE"), type);
      sp.set(QStringLiteral("IP_CUST_STORE_ID"), storeId);
    });
    tr.commit();
    return true;
  } catch (const std::exception&) {
    // The procedure is checked again here because this runs after a failure.
    if (core_.procedure()) proc().close();
    if (raise) throw;
    return false;
  }
}

// ------------------------------------------------------------------ stores

namespace {
// IP_STORE_ID receives v.id here, and storeEdit overrides it afterwards with the number the store
// was opened with.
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
  // The amount is passed at scale 2, matching the dialog's two decimals.
  sp.set(QStringLiteral("IP_STORE_AMOUNT_CP"), v.amountCp.rescaled(2));
  sp.set(QStringLiteral("IP_STORE_REG_DATE"), dateOrNull(v.regDate));
  sp.set(QStringLiteral("IP_STORE_REMARK"), v.remark);
  sp.set(QStringLiteral("IP_STORE_OC"), oc);
}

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

QString Participants::storeNew() {
  StoreValues v;
  // The main store from the settings is proposed as the power-of-attorney store, and the other
  // fields match the StoreValues defaults.
  v.storeId = core_.settings.mainStoreId;
  v.supplyPc = 1;
  v.salePc = 2;
  v.typeCp = 0;
  v.amountCp = Decimal();
  v.type = 3;
  v.regDate = QDate::currentDate();
  // A cancelled dialog creates nothing and returns an empty number.
  if (!dialogs_.editStore(0, kNewStore, v, participantLookups())) return QString();
  core_.saveWith(kNewStore, QStringLiteral("Произошла ошибка, новый склад не создан!"), [&] {
    core_.callProc(QStringLiteral("SP_INSERT_STORE"), [&](fb::ProcedureCaller& sp) {
      setStoreInputs(sp, v, core_.curOC);
      // Only on insert is the power-of-attorney store also passed as the second number
      // (IP_STORE_IS).
      sp.set(QStringLiteral("IP_STORE_IS"), v.storeId);
    });
  });
  storeRefresh(v.id);
  custRefresh();  // a store is a customer as well: the Orders page finds it at once
  return v.id;
}

bool Participants::storeEdit(const QString& id) {
  if (!storeSelected(id)) {
    core_.showMessageDlg(kEditStore, kNoStore, kMsgInfo);
    return false;
  }
  // The details row is the current store because storeSelected has positioned the number list,
  // which the details follow.
  const ListDataSet& s = stores_;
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
  // A null type or correction type is passed to the dialog as -1 instead of a default.
  v.typeCp = typeCp.isNull() ? -1 : int(typeCp.toInt());
  const fb::Value amount = s.field(QStringLiteral("STORE_AMOUNT_CP"));
  v.amountCp = amount.isNull() ? Decimal() : amount.toDecimal(2);
  const fb::Value type = s.field(QStringLiteral("STORE_TYPE"));
  v.type = type.isNull() ? -1 : int(type.toInt());
  v.regDate = s.field(QStringLiteral("STORE_REG_DATE")).toDate();
  v.remark = s.field(QStringLiteral("STORE_REMARK")).toString();
  // Kept before the dialog runs, since the dialog may hand back a changed v.id.
  const QString number = v.id;
  bool saved = false;
  if (dialogs_.editStore(1, kEditStore, v, participantLookups())) {
    saved = core_.saveWith(kEditStore, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      // an existing store keeps its number: it is saved under the number it was opened with
      core_.callProc(QStringLiteral("SP_EDIT_STORE"), [&](fb::ProcedureCaller& sp) {
        setStoreInputs(sp, v, core_.curOC);
        // Set after setStoreInputs so this value replaces the id written there.
        sp.set(QStringLiteral("IP_STORE_ID"), number);
      });
    });
  }
  if (saved) storeRefresh(number);  // a cancelled dialog changed nothing: nothing to re-read
  return saved;
}

bool Participants::storeDelete(const QString& id) {
  if (!storeSelected(id)) {
    core_.showMessageDlg(kDeleteStore, kNoStore, kMsgInfo);
    return false;
  }
  // After storeSelected the current number is the store to delete, including when id was empty.
  const QString number = currentStoreId();
  const QString question = QStringLiteral("Удалить склад \"(") + number + QStringLiteral(") ") + custGetName(number) +
                           QStringLiteral("\"?");
  if (core_.showMessageDlg(kDeleteStore, question, kMsgQuestion) != mrYes) return false;
  // deleteWith receives the use list and the number, so a store still referenced is reported under
  // the given heading instead of being deleted.
  const bool done = core_.deleteWith(
      kDeleteStore, QStringLiteral("Произошла ошибка, склад не был удален!"),
      [&] {
        core_.callProc(QStringLiteral("SP_DELETE_CUST"),
                       [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_CUST_ID"), number); });
      },
      QStringLiteral("Склад ещё используется:"), customerUses(), number);
  // After a deletion the empty key makes the refresh stay on whatever row is now current;
  // otherwise it returns to the same store.
  storeRefresh(done ? QString() : number);
  if (done) custRefresh();
  return done;
}

// ------------------------------------------------------------------ distributors

QString Participants::distrNew() {
  DistrValues v;
  v.sex = 1;
  v.type = 1000;
  v.regDate = QDate::currentDate();
  // As for stores, the main store from the settings is proposed as the power-of-attorney store.
  v.storeId = core_.settings.mainStoreId;
  v.country = QStringLiteral("Российская Федерация");
  if (!dialogs_.editDistr(0, kNewDistr, v, participantLookups())) return QString();
  core_.saveWith(kNewDistr, QStringLiteral("Произошла ошибка, новый дистрибьютор не создан!"), [&] {
    core_.callProc(QStringLiteral("SP_INSERT_DISTR"), [&](fb::ProcedureCaller& sp) {
      setDistrInputs(sp, v);
      // The sponsor is passed only on insert; an existing distributor's sponsor changes through
      // the renumbering dialog.
      sp.set(QStringLiteral("IP_DISTR_IS"), v.sponsorId);
    });
  });
  distrRefresh(v.id);
  custRefresh();  // a distributor is a customer as well: the Orders page finds it at once
  return v.id;
}

bool Participants::distrEdit(const QString& id) {
  if (!distrSelected(id)) {
    core_.showMessageDlg(kEditDistr, kNoDistr, kMsgInfo);
    return false;
  }
  const ListDataSet& d = distrs_;
  auto str = [&](const char* f) { return d.field(QLatin1String(f)).toString(); };
  DistrValues v;
  v.id = str("DISTR_ID");
  v.sponsorId = str("DISTR_IS");
  v.name = str("DISTR_NAME");
  v.birthday = d.field(QStringLiteral("DISTR_BIRTHDAY")).toDate();
  const fb::Value sex = d.field(QStringLiteral("DISTR_SEX"));
  // A null sex or type is passed to the dialog as -1.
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
  // Kept before the dialog runs so the update uses the opened number even if v.id changes.
  const QString number = v.id;
  bool saved = false;
  if (dialogs_.editDistr(1, kEditDistr, v, participantLookups())) {
    saved = core_.saveWith(kEditDistr, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
      // an existing distributor keeps its number: it is saved under the number it was opened with
      core_.callProc(QStringLiteral("SP_EDIT_DISTR"), [&](fb::ProcedureCaller& sp) {
        setDistrInputs(sp, v);
        sp.set(QStringLiteral("IP_DISTR_ID"), number);
      });
    });
  }
  if (saved) distrRefresh(number);  // a cancelled dialog changed nothing: nothing to re-read
  return saved;
}

bool Participants::distrDelete(const QString& id) {
  if (!distrSelected(id)) {
    core_.showMessageDlg(kDeleteDistr, kNoDistr, kMsgInfo);
    return false;
  }
  const QString number = currentDistrId();
  const QString question = QStringLiteral("Удалить дистрибьютора \"(") + number + QStringLiteral(") ") +
                           custGetName(number) + QStringLiteral("\"?");
  if (core_.showMessageDlg(kDeleteDistr, question, kMsgQuestion) != mrYes) return false;
  const bool done = core_.deleteWith(
      kDeleteDistr, QStringLiteral("Произошла ошибка, дистрибьютор не был удален!"),
      [&] {
        core_.callProc(QStringLiteral("SP_DELETE_CUST"),
                       [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_CUST_ID"), number); });
      },
      QStringLiteral("Дистрибьютор ещё используется:"), customerUses(), number);
  // Same rule as for stores: stay on the current row after a deletion, otherwise return to this
  // distributor.
  distrRefresh(done ? QString() : number);
  if (done) custRefresh();
  return done;
}

bool Participants::distrGoToSponsor(const QString& id) {
  if (!distrSelected(id)) return false;
  // the stored sponsor is looked up as it is: an empty one is not found
  const QString sponsor = distrs_.field(QStringLiteral("DISTR_IS")).toString();
  if (sponsor.isEmpty()) return false;
  // The result says whether the sponsor's number was found in the distributor number list.
  return distrLocate(sponsor);
}

// ------------------------------------------------------------------ choosing a store

QString Participants::storeSelect(const QString& number) {
  QVector<QPair<QString, QString>> stores;
  // The transaction is held in an optional so it can be ended before the dialog opens.
  std::optional<JoinedTransaction> tr;
  try {
    tr.emplace(core_);
    // Read through the edit transaction; a failure leaves only the rows read so far, possibly
    // none.
    fb::Statement q(core_.editTransaction(), QStringLiteral("select STORE_ID, STORE_NAME from STORES order by STORE_ID"));
    q.open();
    while (q.next()) stores.append({q.field(0).toString(), q.field(1).toString()});
    q.close();
  } catch (const std::exception&) {
    // the dialog still opens; it then offers what could be read
  }
  tr.reset();  // the reading ends before the dialog opens: nothing is held while it is shown
  return dialogs_.selectStore(QStringLiteral("Выбор склада"), stores, number);
}

// ------------------------------------------------------------------ the extended search

QString Participants::richFindCall(int mode, const QString& caption, const QString& notFound,
                                   bool (Participants::*locate)(const QString&)) {
  QString found;
  {
    // The finder lives in its own block, so it is destroyed before any list is moved.
    RichFind finder(core_, mode);
    if (dialogs_.richFind(finder)) found = finder.result();
  }  // the window's reading ends here
  // Both a cancelled window and a chosen but empty result end here without a message.
  if (found.isEmpty()) return QString();
  // locate is storeLocate, distrLocate or custLocate, depending on which of the three search
  // entries called.
  if (!(this->*locate)(found)) {
    core_.showMessageDlg(caption, notFound, kMsgInfo);
    return QString();
  }
  return found;
}

QString Participants::storeRichFind() {
  return richFindCall(0, QStringLiteral("Расширенный поиск склада"), kNoStoreFound, &Participants::storeLocate);
}

QString Participants::distrRichFind() {
  return richFindCall(1, QStringLiteral("Расширенный поиск дистрибьютора"), QStringLiteral("Дистрибьютор не найден!"),
                      &Participants::distrLocate);
}

QString Participants::custRichFind() {
  return richFindCall(2, QStringLiteral("Расширенный поиск покупателя"), QStringLiteral("Покупатель не найден!"),
                      &Participants::custLocate);
}

// ------------------------------------------------------------------ renumbering

QString Participants::custEditID_IS(const QString& id) {
  // The customer list is positioned on id first, so the dialog opens on that customer's current
  // number, second number and name.
  custRefresh(id);
  if (!custSelected(id)) return QString();
  CustIdValues v;
  v.id = currentCustId();
  v.is = custNumbers_.field(QStringLiteral("CUST_IS")).toString();
  v.name = custNumbers_.field(QStringLiteral("CUST_NAME")).toString();
  const QString old = v.id;
  if (!dialogs_.editCustIdIs(kEditCustId, v, numberLookups())) return QString();
  // An unchanged number is sent as an empty new number, which the procedure receives in place of
  // the old one.
  const QString renumbered = v.id == old ? QString() : v.id;
  const bool saved = core_.saveWith(kEditCustId, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
    core_.callProc(QStringLiteral("SP_EDIT_CUST_ID_IS"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_CUST_ID"), old);
      sp.set(QStringLiteral("IP_CUST_IS"), v.is);
      sp.set(QStringLiteral("IP_NEW_CUST_ID"), renumbered);
    });
  });
  // After a save the list goes to the new number; after a failure it stays on the old one.
  custRefresh(saved ? v.id : old);
  // Non-empty only when the save succeeded and the number changed, so callers refresh on the new
  // number or, when empty, on the current row.
  return saved ? renumbered : QString();
}

void Participants::storeEditID_IS(const QString& id) {
  if (!storeSelected(id)) {
    core_.showMessageDlg(QStringLiteral("Редактирование номера/доверенности склада"), kNoStore, kMsgInfo);
    return;
  }
  // An empty answer makes storeRefresh keep the current store; a new number moves the list to it.
  storeRefresh(custEditID_IS(currentStoreId()));
}

void Participants::distrEditID_IS(const QString& id) {
  if (!distrSelected(id)) {
    core_.showMessageDlg(QStringLiteral("Редактирование номера/спонсора дистрибьютора"), kNoDistr, kMsgInfo);
    return;
  }
  distrRefresh(custEditID_IS(currentDistrId()));
}

// ------------------------------------------------------------------ status import

int Participants::markNewCust(int from, int to, const QString& path) {
  const QString caption = QStringLiteral("Изменение статусов дистрибьюторов");
  // A given path skips the file dialog; an empty choice ends with -1.
  const QString file = !path.isEmpty() ? path
                                       : dialogs_.chooseNumberList(
                                             QStringLiteral("Импортировать список номеров дистрибьюторов из текстового файла"),
                                             QStringLiteral("Текстовый файл (*.txt)"), QStringLiteral("IDList.txt"));
  if (file.isEmpty()) return -1;
  // a file that cannot be read is named, with the reason, before anything is started
  QByteArray bytes;
  {
    QFile f(file);
    // errno is cleared so that a nonzero value afterwards comes from this open or read.
    errno = 0;
    // The comma expression reads only after a successful open and then checks the file's error
    // state.
    if (!f.open(QIODevice::ReadOnly) || (bytes = f.readAll(), f.error() != QFileDevice::NoError)) {
      // The system error text is preferred, and Qt's own error string is used when errno stayed 0.
      const int error = errno;
      core_.showMessageDlg(caption, QStringLiteral("Статусы дистрибьюторов не изменены: файл не прочитан.\rФайл: ") +
                                        QDir::toNativeSeparators(file) + QStringLiteral("\rПричина: ") +
                                        (error ? systemErrorText(error) : f.errorString()),
                           kMsgInfo);
      return -1;
    }
  }
  int changed = 0;
  const bool done =
      core_.saveWith(caption, QStringLiteral("Произошла ошибка, статусы дистрибьюторов не изменены!"), [&] {
        // The file text is split into number lines inside the unit of work.
        const QStringList lines = numberListLines(bytes);
        // the customers of the type, read once in this unit of work; a line names one exactly as
        // stored, and one changed leaves the set, so a repeated line is not changed again
        QSet<QString> ofType;
        fb::Statement q(core_.editTransaction(), QStringLiteral("select CUST_ID from CUSTOMERS where CUST_TYPE = :T"));
        q.setParam(QStringLiteral("T"), from);
        q.open();
        while (q.next()) ofType.insert(q.field(0).toString());
        q.close();
        for (const QString& line : lines) {
          // remove is false both for a number not of type `from` and for one already changed, so
          // the lines "5", "5" change customer 5 once.
          if (!ofType.remove(line)) continue;
          // raise makes a failed change throw, which ends the whole unit of work in saveWith.
          custEdit(line, to, QString(), true);
          ++changed;
        }
      });
  // Both lists are re-read whether or not the change succeeded.
  distrRefresh();
  custRefresh();
  if (!done) return -1;
  core_.showMessageDlg(caption, QStringLiteral("Статусы дистрибьюторов успешно изменены!"), kMsgInfo);
  // The count is the number of customers changed; a failure or cancellation gives -1.
  return changed;
}

// ------------------------------------------------------------------ navigation on the number lists

QString Participants::currentStoreId() const { return currentKey(storeNumbers_, "STORE_ID"); }
QString Participants::currentDistrId() const { return currentKey(distrNumbers_, "DISTR_ID"); }
QString Participants::currentCustId() const { return currentKey(custNumbers_, "CUST_ID"); }

// In one-row mode the details are re-read for the new number. In all-rows mode the open grid is
// moved to it, with suppressStoreFollow_ set so followStoreDetails does not move the number list
// back.
void Participants::followStore() {
  ignoringErrors([&] {
    const QString id = currentStoreId();
    if (oneStoreMode_) {
      stores_.setParam(QStringLiteral("StoreID"), id);
      stores_.open();
    } else {
      if (!stores_.isOpen()) stores_.open();
      suppressStoreFollow_ = true;
      stores_.locate(QStringLiteral("STORE_ID"), id);
      suppressStoreFollow_ = false;
    }
  });
  // Cleared again here because an exception inside ignoringErrors can skip the reset above.
  suppressStoreFollow_ = false;
  // The signal is sent even when re-reading the details failed.
  emit currentStoreChanged();
}

void Participants::followStoreDetails() {
  // the user moved in the stores grid: the number list follows, without moving the grid back
  if (oneStoreMode_ || suppressStoreFollow_) return;
  const QString id = stores_.field(QStringLiteral("STORE_ID")).toString();
  // An empty row, or one already matching the number list, needs no move.
  if (id.isEmpty() || id == currentStoreId()) return;
  suppressStoreFollow_ = true;
  // Moving the number list fires followStore, which sees the flag and leaves the grid where the
  // user put it.
  ignoringErrors([&] { storeNumbers_.locate(QStringLiteral("STORE_ID"), id); });
  suppressStoreFollow_ = false;
}

void Participants::storeRefresh(const QString& id) {
  // An empty id keeps the current store, read before anything reopens.
  const QString key = id.isEmpty() ? currentStoreId() : id;
  ignoringErrors([&] {
    // Only all-rows mode re-reads the whole stores grid here; one-row mode re-reads its single row
    // through followStore.
    if (!oneStoreMode_) {
      suppressStoreFollow_ = true;
      stores_.setSql(kStoresAll);
      stores_.open();
      suppressStoreFollow_ = false;
    }
    // the details and the finances follow when the list announces its row
    storeNumbers_.reopenOn(key);
  });
  // Cleared in case an exception skipped the reset inside.
  suppressStoreFollow_ = false;
}

bool Participants::storeLocate(const QString& id) {
  try {
    // A read error counts as "not found".
    return storeNumbers_.locateKey(id);
  } catch (const std::exception&) {
    return false;
  }
}

// An empty id only asks whether any store is current. The current id answers true without reading.
// Any other id re-reads the list on that number and answers whether locating it succeeds.
bool Participants::storeSelected(const QString& id) {
  const QString cur = currentStoreId();
  if (id.isEmpty()) return !cur.isEmpty();
  if (id == cur) return true;
  storeRefresh(id);
  return storeLocate(id);
}

QString Participants::storeFirst() { return move(storeNumbers_, "STORE_ID", &ListDataSet::first); }
QString Participants::storePrior() { return move(storeNumbers_, "STORE_ID", &ListDataSet::prior); }
QString Participants::storeNext() { return move(storeNumbers_, "STORE_ID", &ListDataSet::next); }
QString Participants::storeLast() { return move(storeNumbers_, "STORE_ID", &ListDataSet::last); }

void Participants::setOneStoreMode(bool on) {
  // Switching to the mode already set does nothing, so no re-read happens.
  if (on == oneStoreMode_) return;
  oneStoreMode_ = on;
  // The SQL changes before the refresh, which then reopens the grid in all-rows mode or the single
  // row in one-row mode.
  stores_.setSql(on ? kStoresOne : kStoresAll);
  storeRefresh();
}

void Participants::distrRefresh(const QString& id) {
  // As for stores, an empty id keeps the current distributor; the details follow through the
  // number list's signal.
  const QString key = id.isEmpty() ? currentDistrId() : id;
  ignoringErrors([&] {
    distrNumbers_.reopenOn(key);
  });
}

bool Participants::distrLocate(const QString& id) {
  try {
    return distrNumbers_.locateKey(id);
  } catch (const std::exception&) {
    return false;
  }
}

// Same rules as storeSelected, applied to the distributor number list.
bool Participants::distrSelected(const QString& id) {
  const QString cur = currentDistrId();
  if (id.isEmpty()) return !cur.isEmpty();
  if (id == cur) return true;
  distrRefresh(id);
  return distrLocate(id);
}

QString Participants::distrFirst() { return move(distrNumbers_, "DISTR_ID", &ListDataSet::first); }
QString Participants::distrPrior() { return move(distrNumbers_, "DISTR_ID", &ListDataSet::prior); }
QString Participants::distrNext() { return move(distrNumbers_, "DISTR_ID", &ListDataSet::next); }
QString Participants::distrLast() { return move(distrNumbers_, "DISTR_ID", &ListDataSet::last); }

void Participants::custRefresh(const QString& id) {
  // An empty id keeps the current customer; reopening fires currentCustomerChanged through the
  // list's signal.
  const QString key = id.isEmpty() ? currentCustId() : id;
  ignoringErrors([&] {
    custNumbers_.reopenOn(key);
  });
}

bool Participants::custLocate(const QString& id) {
  try {
    return custNumbers_.locateKey(id);
  } catch (const std::exception&) {
    return false;
  }
}

// Same rules as storeSelected, applied to the customer number list.
bool Participants::custSelected(const QString& id) {
  const QString cur = currentCustId();
  if (id.isEmpty()) return !cur.isEmpty();
  if (id == cur) return true;
  custRefresh(id);
  return custLocate(id);
}

QString Participants::custFirst() { return move(custNumbers_, "CUST_ID", &ListDataSet::first); }
QString Participants::custPrior() { return move(custNumbers_, "CUST_ID", &ListDataSet::prior); }
QString Participants::custNext() { return move(custNumbers_, "CUST_ID", &ListDataSet::next); }
QString Participants::custLast() { return move(custNumbers_, "CUST_ID", &ListDataSet::last); }

}  // namespace tvx
