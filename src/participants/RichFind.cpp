/*
 * Runs the searches of the extended search over two lists, one of stores and one of distributors,
 * both keyed by CUST_ID. Every search goes through run, which sets the kind and the state line,
 * closes the list of that kind, builds its statement from a fixed select, the search's where
 * clause and a fixed order, binds the search value as T, reopens the list and emits changed. The
 * searches that start from the current distributor read its row before run replaces the rows.
 * choose copies the current number into the result the caller reads afterwards.
 */
#include "participants/RichFind.h"

#include <stdexcept>

namespace tvx {

namespace {

// Each select ends in where, so each search's clause must join the list table to CUSTOMERS by
// number; both lists sort by name in the PXW_CYRL collation, then by number.
const QString kStoresSelect = QStringLiteral(
    "select S.STORE_ID as CUST_ID, C.CUST_IS as CUST_IS, S.STORE_NAME as CUST_NAME, C.CUST_STORE_ID as CUST_STORE_ID, "
    "C.CUST_TYPE as CUST_TYPE from STORES S, CUSTOMERS C where ");
const QString kStoresOrder = QStringLiteral(" order by S.STORE_NAME collate PXW_CYRL, S.STORE_ID");
const QString kDistrsSelect = QStringLiteral(
    "select D.DISTR_ID as CUST_ID, C.CUST_IS as CUST_IS, D.DISTR_NAME as CUST_NAME, C.CUST_STORE_ID as CUST_STORE_ID, "
    "C.CUST_TYPE as CUST_TYPE from DISTRIBUTORS D, CUSTOMERS C where ");
const QString kDistrsOrder = QStringLiteral(" order by D.DISTR_NAME collate PXW_CYRL, D.DISTR_ID");

const QString kState = QStringLiteral("Условие выборки: ");

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

// Mode 0 starts on the stores; every other mode starts on the distributors.
RichFind::RichFind(Core& core, int mode, QObject* parent)
    : QObject(parent),
      core_(core),
      mode_(mode),
      kind_(mode == 0 ? Kind::Stores : Kind::Distrs),
      // read in the reading transaction: an open search window holds no transaction of its own
      stores_(QStringLiteral("found stores"), core.viewTransaction()),
      distrs_(QStringLiteral("found distributors"), core.viewTransaction()),
      state_(kState + QStringLiteral("все дистрибьюторы")) {
  // CUST_ID is the key of both lists and is also the number that currentId reads.
  stores_.setKeyFields({QStringLiteral("CUST_ID")});
  distrs_.setKeyFields({QStringLiteral("CUST_ID")});
}

RichFind::~RichFind() {
  stores_.release();
  distrs_.release();
}

DisplayContext RichFind::displayContext() const {
  DisplayContext ctx;
  ctx.codes = &core_.codes;
  return ctx;
}

// kind_ is set before shownList is taken, so the list that is closed and reopened is the one the
// new kind shows.
void RichFind::run(Kind kind, const QString& where, const fb::Value& t, const QString& state) {
  kind_ = kind;
  state_ = state;
  ListDataSet& list = shownList();
  list.close();
  // the text goes to the server as a parameter, never as a piece of the statement
  list.setSql((kind == Kind::Stores ? kStoresSelect : kDistrsSelect) + where +
              (kind == Kind::Stores ? kStoresOrder : kDistrsOrder));
  list.setParam(QStringLiteral("T"), t);
  try {
    list.open();
  } catch (const std::exception&) {
    // A failed open leaves the list closed, which currentId reads as no row; changed is emitted in
    // either case.
    list.close();
  }
  emit changed();
}

void RichFind::showKind(Kind kind) {
  kind_ = kind;
  showAll();
}

void RichFind::showAll() {
  if (kind_ == Kind::Stores)
    run(Kind::Stores, QStringLiteral("(S.STORE_ID = C.CUST_ID)"), fb::Value(), kState + QStringLiteral("все склады"));
  else
    run(Kind::Distrs, QStringLiteral("(D.DISTR_ID = C.CUST_ID)"), fb::Value(),
        kState + QStringLiteral("все дистрибьюторы"));
}

void RichFind::findByName(const QString& text) {
  // The text is upper-cased and matched with % on both sides against the upper-cased name, e.g.
  // "ab" finds every name containing AB.
  const QString t = text.toUpper();
  if (kind_ == Kind::Stores)
    run(Kind::Stores,
        QStringLiteral("((S.STORE_ID = C.CUST_ID) and (upper(S.STORE_NAME collate PXW_CYRL) like '%' || :T || '%'))"), t,
        kState + QStringLiteral("название склада содержит ") + quoted(t));
  else
    run(Kind::Distrs,
        QStringLiteral("((D.DISTR_ID = C.CUST_ID) and (upper(D.DISTR_NAME collate PXW_CYRL) like '%' || :T || '%'))"), t,
        kState + QStringLiteral("фамилия, имя или отчество содержит ") + quoted(t));
}

void RichFind::findById(const QString& number) {
  // The normalized number is what gets sent, while the state line quotes the text as typed.
  const QString t = core_.normalizeID(number);
  if (kind_ == Kind::Stores)
    run(Kind::Stores, QStringLiteral("((S.STORE_ID = C.CUST_ID) and (S.STORE_ID = :T))"), t,
        kState + QStringLiteral("склад с номером ") + quoted(number));
  else
    run(Kind::Distrs, QStringLiteral("((D.DISTR_ID = C.CUST_ID) and (D.DISTR_ID = :T))"), t,
        kState + QStringLiteral("дистрибьютор с номером ") + quoted(number));
}

void RichFind::goToSponsor() {
  if (kind_ != Kind::Distrs) return;
  // This is built before run because run replaces the rows, and with them the current
  // distributor's number and name.
  const QString from = QStringLiteral("(") + currentId() + QStringLiteral(") ") +
                       distrs_.field(QStringLiteral("CUST_NAME")).toString();
  run(Kind::Distrs, QStringLiteral("((D.DISTR_ID = C.CUST_ID) and (D.DISTR_ID = :T))"),
      distrs_.field(QStringLiteral("CUST_IS")).toString(), kState + QStringLiteral("спонсор дистрибьютора ") + from);
}

void RichFind::firstLevel() {
  if (kind_ != Kind::Distrs) return;
  const QString id = currentId();
  const QString state = kState + QStringLiteral("1-й уровень дистрибьютора (") + id + QStringLiteral(") ") +
                        distrs_.field(QStringLiteral("CUST_NAME")).toString();
  run(Kind::Distrs, QStringLiteral("((D.DISTR_ID = C.CUST_ID) and (C.CUST_IS = :T))"), id, state);
}

QString RichFind::currentId() const {
  const ListDataSet& list = kind_ == Kind::Stores ? stores_ : distrs_;
  return list.isOpen() ? list.field(QStringLiteral("CUST_ID")).toString() : QString();
}

void RichFind::choose() {
  const QString id = currentId();
  if (!id.isEmpty()) result_ = id;
}

}  // namespace tvx
