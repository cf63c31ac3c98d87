// src/bonuses, the bonuses subsystem: the bonus list, the bonus operations (editing, distribution,
// import, export), their dialogs and seam. It includes src/data, src/util, src/ui, src/printing,
// src/spreadsheet and the public headers of participants.
//
// This file: the bonus list in its modes, following the current customer when it shows one
// customer's; editing a bonus; the distribution and the import.
#include "bonuses/Bonuses.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSet>
#include <QStringEncoder>
#include <QTime>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "spreadsheet/SheetReader.h"
#include "util/Words.h"

namespace tvx {

namespace {

// %1 and %2 are replaced by the period-name and store-name expressions, and openBonuses appends
// each mode's where and order by tail.
const QString kBonusSelect = QStringLiteral(
    "select BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, BNS_TYPE_CB, BNS_AMOUNT_CB, "
    "BNS_BONUS_ON_HAND, BNS_STORE_ID, BNS_REMARK, BNS_CR_DATE, BNS_CR_TIME, BNS_LE_DATE, BNS_LE_TIME, BNS_CR_OC, "
    "BNS_OC, %1 as BNS_PERIOD_NAME, %2 as BNS_STORE_NAME from BONUSES");
const QString kEditCaption = QStringLiteral("Редактирование бонуса");
const QString kDistributeCaption = QStringLiteral("Распределение бонусов");
const QString kImportCaption = QStringLiteral("Импортирование бонусов");
// Also shown after a successful import when the user declined the correction choice, meaning that
// the distribution was not done.
const QString kCancelled = QStringLiteral("Действие отменено пользователем.");

// The purchases of the customers per paying store, the smallest sum first and among equal sums the
// smaller store number first, so that a customer's last row is its largest purchase: of every
// customer in the period :P, and over all periods of the customers listed (the placeholder %1 is
// their list of parameters).
const QString kPurchasesInPeriod = QStringLiteral(
    "select O.ORDER_CUST_ID, O.ORDER_SENDER_ID, sum(O.ORDER_SUM_SCORES) as SUM_SCORES from ORDERS O "
    "where O.ORDER_PERIOD = :P group by O.ORDER_CUST_ID, O.ORDER_SENDER_ID order by O.ORDER_CUST_ID, 3, O.ORDER_SENDER_ID");
// %1 becomes one positional "?" per number, separated by commas, and each mark is bound in order.
// Only orders with a period above 0 count.
const QString kPurchasesAnyPeriod = QStringLiteral(
    "select O.ORDER_CUST_ID, O.ORDER_SENDER_ID, sum(O.ORDER_SUM_SCORES) as SUM_SCORES from ORDERS O "
    "where O.ORDER_PERIOD > 0 and O.ORDER_CUST_ID in (%1) "
    "group by O.ORDER_CUST_ID, O.ORDER_SENDER_ID order by O.ORDER_CUST_ID, 3, O.ORDER_SENDER_ID");
// The cap on numbers per "in" list: 450 distributors without purchases in the period take three
// statements of 200, 200 and 50.
constexpr int kNumbersPerQuery = 200;

// A null field becomes a default Decimal instead of being converted.
Decimal decimalOf(const fb::Value& v) { return v.isNull() ? Decimal() : v.toDecimal(2); }

// A number as the general format shows it: 250, 100.5, with the locale's decimal separator.
QString generalNumber(const Decimal& d) {
  // sqlNumber writes a dot as the separator; the dot is swapped for the locale's separator, so the
  // message reads as the user's format.
  QString s = words::sqlNumber(d);
  s.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return s;
}

// What a cell holds that is no number, for the log.
QString cellKindName(const sheet::Cell& c) {
  // Text for the log naming what a non-number cell holds; a date or boolean shows its value.
  switch (c.kind) {
    case sheet::Cell::Kind::Date: return QStringLiteral("дата %1").arg(c.text());
    case sheet::Cell::Kind::Bool: return QStringLiteral("логическое значение %1").arg(c.value.toBool() ? "ИСТИНА" : "ЛОЖЬ");
    case sheet::Cell::Kind::Error:
      // An error cell without text is a formula whose result was never computed.
      return c.text().isEmpty() ? QStringLiteral("формула без вычисленного значения")
                                : QStringLiteral("ошибка %1").arg(c.text());
    default: return c.text();
  }
}

// The workbook's row a log line is about ("Строка 12: ...").
int logRow(const QString& line) {
  // Log lines start with "Строка " (seven characters) and a number ending at the colon. "Строка
  // 12: ..." has its colon at index 9, so mid(7, 2) gives 12. A line without such a colon counts
  // as row 0.
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  return colon > 7 ? line.mid(7, colon - 7).toInt() : 0;
}

// The whole number above 0 in a cell's text ("123", " 0123 "), else -1: a header line, an empty
// line, a total or a note is no bonus.
qint64 distributorNumber(const QString& text) {
  // Only digits, at most ten of them, are accepted after trimming, so a sign, a decimal point or a
  // thousands separator rejects the cell. " 0123 " gives 123, while "0" and 3000000000 (above the
  // int range) give -1.
  const QString t = text.trimmed();
  if (t.isEmpty() || t.size() > 10) return -1;
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  const qint64 n = t.toLongLong();
  return n > 0 && n <= std::numeric_limits<int>::max() ? n : -1;
}

// Writes bonuses through SP_I_U_BONUS many to a statement: an EXECUTE BLOCK calls the procedure
// once for each of its rows, so that a period of tens of thousands of bonuses costs a few hundred
// round trips instead of one per bonus. Rows wait until flush() (or a full block); a failure
// throws, and the caller's transaction is rolled back.
class BonusWriter {
 public:
  // The date and time are taken once, so every bonus this writer stores carries the same
  // timestamp.
  BonusWriter(fb::Transaction& tr, int period, const QString& oc)
      : tr_(tr), period_(period), oc_(oc), date_(QDate::currentDate()), time_(QTime::currentTime()) {}

  void add(const QString& distrId, const QString& basicName, const QString& distrName, const Decimal& bonus, int type,
           const Decimal& value, const Decimal& onHand, const QString& store) {
    // Sums are brought to two decimals, matching the numeric(18,2) parameters of the block.
    pending_.push_back({distrId, basicName, distrName, bonus.rescaled(2), type, value.rescaled(2), onHand.rescaled(2), store});
    // A full block is written at once; rows left after the last add are written only by an
    // explicit flush().
    if (int(pending_.size()) == kRowsPerBlock) flush();
  }

  void flush() {
    if (pending_.empty()) return;
    // The statement matches the exact number of pending rows, so a final partial block of, say, 37
    // rows gets a 37-row statement of its own.
    fb::Statement& st = statementFor(int(pending_.size()));
    st.setParam(0, period_);
    st.setParam(1, date_);
    st.setParam(2, time_);
    st.setParam(3, oc_);
    // The parameters are the four shared ones (period, date, time, OC) followed by eight per row,
    // so row k starts at 4 + 8k; row 2, for example, starts at 20.
    int i = kHeadParams;
    for (const Item& r : pending_) {
      st.setParam(i++, r.distrId);
      st.setParam(i++, r.basicName);
      st.setParam(i++, r.distrName);
      st.setParam(i++, r.bonus);
      st.setParam(i++, r.type);
      st.setParam(i++, r.value);
      st.setParam(i++, r.onHand);
      st.setParam(i++, r.store);
    }
    // The pending rows are cleared before the statement runs, so a throwing execute leaves nothing
    // queued for a later flush.
    pending_.clear();
    st.execute();
  }

 private:
  static constexpr int kRowsPerBlock = 100;
  static constexpr int kHeadParams = 4;
  struct Item {
    QString distrId, basicName, distrName;
    Decimal bonus;
    int type;
    Decimal value, onHand;
    QString store;
  };

  fb::Statement& statementFor(int rows) {
    // Statements are kept per row count: map access creates an empty pointer the first time, and
    // the text is built only then. A run usually needs at most two shapes, 100 rows and the
    // remainder.
    std::unique_ptr<fb::Statement>& st = statements_[rows];
    if (!st) {
      QString params = QStringLiteral("P integer = ?, CD date = ?, CT time = ?, OC varchar(6) = ?");
      QString calls;
      for (int r = 0; r < rows; ++r) {
        params += QStringLiteral(", D%1 varchar(10) = ?, B%1 varchar(150) = ?, N%1 varchar(150) = ?, X%1 numeric(18,2) = ?, "
                                 "T%1 integer = ?, A%1 numeric(18,2) = ?, H%1 numeric(18,2) = ?, S%1 varchar(10) = ?")
                      .arg(r);
        // Row r's parameters are named with suffix r, and each call passes them in the procedure's
        // order with the shared CD, CT and OC last.
        calls += QStringLiteral("execute procedure SP_I_U_BONUS(P, D%1, B%1, N%1, X%1, T%1, A%1, H%1, S%1, CD, CT, OC); ").arg(r);
      }
      st = std::make_unique<fb::Statement>(tr_, QStringLiteral("execute block (") + params + QStringLiteral(") as begin ") +
                                                    calls + QStringLiteral("end"));
    }
    return *st;
  }

  // Held by reference: the transaction must outlive the writer and every flush.
  fb::Transaction& tr_;
  int period_;
  QString oc_;
  QDate date_;
  QTime time_;
  std::vector<Item> pending_;
  std::map<int, std::unique_ptr<fb::Statement>> statements_;
};

}  // namespace

// Gives the on-hand sum of one bonus under a correction type and value.
Decimal bonusOnHand(const Decimal& bonus, int type, const Decimal& value) {
  switch (type) {
    // The product is rounded to a whole number, half to even, and then shown with two decimals:
    // 10.25 × 75.50 = 773.875 gives 774.00, and 124.50 × 1 gives 124.00.
    case bonus::kMultiplier: return bonus.mul(value, 0, Rounding::HalfEven).rescaled(2);
    case bonus::kWithhold: return (bonus - value).rescaled(2);
    case bonus::kAdd: return (bonus + value).rescaled(2);
    // An unknown type, such as the -1 of a null type, leaves the bonus unchanged.
    default: return bonus;
  }
}

// The list runs on the view transaction, and the constructor registers this object as a list
// owner; the destructor releases the list and then unregisters it.
Bonuses::Bonuses(Core& core, Participants& participants, BonusDialogs& dialogs, printing::DocumentSink& documents,
                 QObject* parent)
    : QObject(parent),
      core_(core),
      participants_(participants),
      dialogs_(dialogs),
      sink_(documents),
      bonuses_(QStringLiteral("bonuses"), core.viewTransaction()) {
  // A record is identified by its period and distributor number, the same pair SP_EDIT_BONUS gets
  // as its old key.
  bonuses_.setKeyFields({QStringLiteral("BNS_PERIOD_ID"), QStringLiteral("BNS_DISTR_ID")});
  // one customer's bonuses follow the current customer while their page is shown
  QObject::connect(&participants_, &Participants::currentCustomerChanged, this, [this] {
    // Only the one-customer mode follows the customer, and only while the bonuses page is shown.
    if (core_.curPage == page::kBonuses && !bonusShowAll) bonusRefresh();
  });
  core_.addListOwner(this);
}

Bonuses::~Bonuses() {
  closeLists();
  core_.removeListOwner(this);
}

// openLists sets bonusFilter and then refreshes.
void Bonuses::openLists() {
  bonusFilter = true;
  bonusRefresh();
}

void Bonuses::closeLists() { bonuses_.release(); }

fb::ProcedureCaller& Bonuses::proc() { return *core_.procedure(); }

// Modes: 1 is a period by imported name; 2 is a period by store, then name; 3 is one store in a
// period; 4 is one distributor over all periods; any other value is everything. Both parameters
// are set each time, whether or not the tail uses them.
void Bonuses::openBonuses(int mode, int period, const QString& id, At at) {
  QString tail;
  switch (mode) {
    case 1: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) order by BNS_BASIC_NAME"); break;
    case 2: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) order by BNS_STORE_ID, BNS_DISTR_NAME"); break;
    case 3: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) and (BNS_STORE_ID = :S) order by BNS_DISTR_NAME"); break;
    case 4: tail = QStringLiteral(" where (BNS_DISTR_ID = :S) order by BNS_PERIOD_ID"); break;
    default: tail = QStringLiteral(" order by BNS_PERIOD_ID, BNS_DISTR_NAME"); break;
  }
  const QString sql = kBonusSelect.arg(sqlPeriodName("BNS_PERIOD_ID"), sqlCustName("BNS_STORE_ID")) + tail;
  // The SQL text is replaced only when the mode's text differs; otherwise only the parameters
  // change before the reopen.
  if (bonuses_.sql() != sql) bonuses_.setSql(sql);
  bonuses_.setParam(QStringLiteral("P"), period);
  bonuses_.setParam(QStringLiteral("S"), id);
  // Only period-bound modes record their period; 0 keeps bonusFollowPeriod from reopening the
  // all-period lists.
  listedPeriod_ = mode >= 1 && mode <= 3 ? period : 0;
  reopenAt(bonuses_, [&] {
    if (at == At::First) bonuses_.first();
    else bonuses_.last();
  });
}

// Errors while reopening are passed to ignoringErrors and not thrown to the caller.
void Bonuses::bonusRefresh() {
  ignoringErrors([&] {
    if (!bonusShowAll) {
      const QString cust = participants_.currentCustId();
      // A customer type of 1000 or above is listed as a distributor over all periods; any other
      // customer is listed as a paying store in the current period.
      if (participants_.custGetType(cust) >= 1000) openBonuses(4, core_.curPeriod, cust);
      else openBonuses(3, core_.curPeriod, cust);
    } else {
      openBonuses(2, core_.curPeriod, QString());
    }
  });
}

void Bonuses::bonusFollowPeriod() {
  // Refreshes only when a period-bound list shows a period other than the current one.
  if (listedPeriod_ != 0 && listedPeriod_ != core_.curPeriod) bonusRefresh();
}

bool Bonuses::bonusExists(int period, const QString& distrId) {
  // An empty number is answered false without a query.
  if (distrId.isEmpty()) return false;
  return core_.reading<bool>(false, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_EXISTS_BONUS"));
    sp.set(QStringLiteral("IP_PERIOD_ID"), period);
    sp.set(QStringLiteral("IP_DISTR_ID"), distrId);
    sp.execute();
    const fb::Value v = sp.out(QStringLiteral("OP_EXISTS"));
    sp.close();
    // True only when the procedure returns the very number asked for; a null, another number, or a
    // failed read (default false) counts as no bonus.
    return !v.isNull() && v.toString() == distrId;
  });
}

// ------------------------------------------------------------------ editing

bool Bonuses::bonusEdit() {
  // A record must be selected and have both key fields; otherwise the user is told and nothing
  // opens.
  const ListDataSet& b = bonuses_;
  if (!b.isOpen() || b.current() < 0 || b.field(QStringLiteral("BNS_PERIOD_ID")).isNull() ||
      b.field(QStringLiteral("BNS_DISTR_ID")).isNull()) {
    core_.showMessageDlg(kEditCaption, QStringLiteral("Запись не выбрана!"), kMsgInfo);
    return false;
  }
  BonusValues v;
  v.period = int(b.field(QStringLiteral("BNS_PERIOD_ID")).toInt());
  v.distrId = b.field(QStringLiteral("BNS_DISTR_ID")).toString();
  v.distrName = b.field(QStringLiteral("BNS_DISTR_NAME")).toString();
  v.basicName = b.field(QStringLiteral("BNS_BASIC_NAME")).toString();
  v.storeId = b.field(QStringLiteral("BNS_STORE_ID")).toString();
  v.bonus = decimalOf(b.field(QStringLiteral("BNS_BONUS")));
  const fb::Value type = b.field(QStringLiteral("BNS_TYPE_CB"));
  // A null type becomes -1, which is none of the correction types.
  v.typeCb = type.isNull() ? -1 : int(type.toInt());
  v.amountCb = decimalOf(b.field(QStringLiteral("BNS_AMOUNT_CB")));
  v.onHand = decimalOf(b.field(QStringLiteral("BNS_BONUS_ON_HAND")));
  v.remark = b.field(QStringLiteral("BNS_REMARK")).toString();
  // The dialog may change the period and the number, so the old key is kept to find the stored
  // row.
  const int oldPeriod = v.period;
  const QString oldId = v.distrId;

  BonusLookups l;
  // The number look-ups are copied from the participants' look-ups; the other look-ups capture
  // `this` and run only while the dialog is open.
  static_cast<NumberLookups&>(l) = participants_.numberLookups();
  l.stores = [this] { return participants_.storesWithNames(); };
  l.periods = [this] { return core_.readPeriods(); };
  l.bonusExists = [this](int period, const QString& id) { return bonusExists(period, id); };
  if (!dialogs_.editBonus(kEditCaption, v, l)) return false;

  // The list is refreshed whether or not the save worked, and the save's result is returned.
  const bool saved = core_.saveWith(kEditCaption, QStringLiteral("Произошла ошибка, изменения не сохранены!"), [&] {
    core_.callProc(QStringLiteral("SP_EDIT_BONUS"), [&](fb::ProcedureCaller& sp) {
      sp.set(QStringLiteral("IP_BNS_PERIOD_ID"), oldPeriod);
      sp.set(QStringLiteral("IP_BNS_PERIOD_ID_NEW"), v.period);
      sp.set(QStringLiteral("IP_BNS_DISTR_ID"), oldId);
      sp.set(QStringLiteral("IP_BNS_DISTR_ID_NEW"), v.distrId);
      sp.set(QStringLiteral("IP_BNS_BASIC_NAME"), v.basicName);
      sp.set(QStringLiteral("IP_BNS_DISTR_NAME"), v.distrName);
      sp.set(QStringLiteral("IP_BNS_BONUS"), v.bonus.rescaled(2));
      sp.set(QStringLiteral("IP_BNS_TYPE_CB"), v.typeCb);
      sp.set(QStringLiteral("IP_BNS_AMOUNT_CB"), v.amountCb.rescaled(2));
      sp.set(QStringLiteral("IP_BNS_BONUS_ON_HAND"), v.onHand.rescaled(2));
      sp.set(QStringLiteral("IP_BNS_STORE_ID"), v.storeId);
      sp.set(QStringLiteral("IP_BNS_REMARK"), v.remark);
      sp.set(QStringLiteral("IP_BNS_CUR_DATE"), QDate::currentDate());
      sp.set(QStringLiteral("IP_BNS_CUR_TIME"), QTime::currentTime());
      sp.set(QStringLiteral("IP_BNS_OC"), core_.curOC);
    });
  });
  bonusRefresh();
  return saved;
}

bool Bonuses::bonusCorrectionSelect(BonusCorrection& correction) { return dialogs_.selectCorrection(correction); }

// ------------------------------------------------------------------ distribution

QVector<Bonuses::Row> Bonuses::readRows(const QString& sql, const QVector<QPair<QString, fb::Value>>& params) {
  // Fields are read by position, so each caller's select must list the period, number, imported
  // name, name, bonus, rate, on hand and store in this order. The query runs on the edit
  // transaction the caller holds.
  QVector<Row> rows;
  fb::Statement q(core_.editTransaction(), sql);
  for (const auto& [name, value] : params) q.setParam(name, value);
  q.open();
  while (q.next()) {
    Row r;
    r.period = int(q.field(0).toInt());
    r.distrId = q.field(1).toString();
    r.basicName = q.field(2).toString();
    r.distrName = q.field(3).toString();
    r.bonus = decimalOf(q.field(4));
    r.amountCb = decimalOf(q.field(5));
    r.onHand = decimalOf(q.field(6));
    r.storeId = q.field(7).toString();
    rows.append(r);
  }
  q.close();
  return rows;
}

// Finds the store that pays a distributor's bonus from that distributor's purchase sums.
QString Bonuses::payingStore(const Row& b, const QVector<QPair<QString, Decimal>>& purchases) {
  if (purchases.isEmpty()) return QString();
  // No purchases give an empty store; a single store is taken without asking.
  if (purchases.size() == 1) return purchases.front().first;
  QStringList lines;
  for (const auto& [store, sum] : purchases)
    lines << QStringLiteral("(") + store + QStringLiteral(") ") + participants_.custGetName(store) +
                 QStringLiteral(": закупка на ") + generalNumber(sum) + QStringLiteral(" балл(а,ов)");
  core_.showMessageDlg(kDistributeCaption,
                       QStringLiteral("(") + b.distrId + QStringLiteral(") ") + b.distrName +
                           QStringLiteral(" сделал(а) закупки на следующих") + QStringLiteral(" складах:") +
                           QStringLiteral("\r") + lines.join(QLatin1Char('\r')) + QStringLiteral("\r") +
                           QStringLiteral("Выберите склад, на который") +
                           QStringLiteral(" необходимо перевести бонус данного дистрибьютора."),
                       kMsgInfo);
  // preset: the largest purchase (among equal sums the greater number)
  const QString chosen = participants_.storeSelect(purchases.back().first);
  // A distributor left without a store is remembered by number and name in undecided_.
  if (chosen.isEmpty()) undecided_ << QStringLiteral("(") + b.distrId + QStringLiteral(") ") + b.distrName;
  return chosen;
}

// Writes every bonus of the period with the correction applied and a paying store; `fresh` holds
// imported rows that replace or join the stored ones.
void Bonuses::distributeIn(int period, const BonusCorrection& correction, const QVector<Row>& fresh) {
  // undecided_ holds only this run's distributors without a chosen store.
  undecided_.clear();
  QVector<Row> rows = readRows(
      QStringLiteral("select BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, BNS_AMOUNT_CB, "
                     "BNS_BONUS_ON_HAND, BNS_STORE_ID from BONUSES where BNS_PERIOD_ID = :P "
                     "order by BNS_BASIC_NAME, BNS_DISTR_ID"),
      {{QStringLiteral("P"), period}});
  if (!fresh.isEmpty()) {
    // the period's bonuses as they will stand: the imported rows (the last of a number given
    // twice) in place of the stored ones, in the order of the imported names as the database
    // orders them (the bytes of the Windows Cyrillic code page), then of the numbers
    QHash<QString, qsizetype> last;
    // The map keeps the last index of each number. For example, fresh rows B, D and B' leave B at
    // 2 and D at 1.
    for (qsizetype i = 0; i < fresh.size(); ++i) last.insert(fresh[i].distrId, i);
    // The stored rows not re-imported come first, followed by the imported rows at their last
    // index. With stored A, B and C this gives A, C, D, B'.
    QVector<Row> merged;
    merged.reserve(rows.size() + last.size());
    for (const Row& r : rows)
      if (!last.contains(r.distrId)) merged.append(r);
    for (qsizetype i = 0; i < fresh.size(); ++i)
      if (last.value(fresh[i].distrId) == i) merged.append(fresh[i]);
    // Names are compared as Windows-1251 bytes, so the order matches the one the stored query
    // produces.
    QStringEncoder cp1251("windows-1251");
    QVector<QPair<QByteArray, qsizetype>> order;
    order.reserve(merged.size());
    for (qsizetype i = 0; i < merged.size(); ++i) order.append({cp1251.encode(merged[i].basicName), i});
    // Ties on name are broken by number; a stable sort keeps the merged order for equal pairs.
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return merged[a.second].distrId < merged[b.second].distrId;
    });
    rows.clear();
    for (const auto& o : order) rows.append(merged[o.second]);
  }
  // every purchase of the period per customer and store in one statement; over all periods, for
  // the distributors who bought nothing in it, a statement per couple of hundred of them
  QHash<QString, QVector<QPair<QString, Decimal>>> purchases;
  // Each customer's stores are appended in query order, so they stay in ascending sums and the
  // largest is last, as payingStore expects.
  auto readPurchases = [&](fb::Statement& q) {
    q.open();
    while (q.next()) purchases[q.field(0).toString()].append({q.field(1).toString(), decimalOf(q.field(2))});
    q.close();
  };
  {
    fb::Statement q(core_.editTransaction(), kPurchasesInPeriod);
    q.setParam(QStringLiteral("P"), period);
    readPurchases(q);
  }
  // Only distributors with no purchase in the period are looked up over all periods.
  QStringList without;
  for (const Row& b : rows)
    if (!purchases.contains(b.distrId)) without << b.distrId;
  // One statement per slice of at most kNumbersPerQuery numbers.
  for (qsizetype first = 0; first < without.size(); first += kNumbersPerQuery) {
    const QStringList part = without.mid(first, kNumbersPerQuery);
    QStringList marks;
    for (qsizetype i = 0; i < part.size(); ++i) marks << QStringLiteral("?");
    fb::Statement q(core_.editTransaction(), kPurchasesAnyPeriod.arg(marks.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < part.size(); ++i) q.setParam(int(i), part[i]);
    readPurchases(q);
  }
  // The correction value is rounded to two decimals once and is both applied and stored at that
  // scale.
  const Decimal value = correction.value.rescaled(2);
  BonusWriter writer(core_.editTransaction(), period, core_.curOC);
  for (const Row& b : rows) {
    const Decimal onHand = bonusOnHand(b.bonus, correction.type, value);
    // The chosen store is normalized; an empty choice is normalized as well, so the bonus is still
    // written.
    const QString store = core_.normalizeID(payingStore(b, purchases.value(b.distrId)));
    writer.add(b.distrId, b.basicName, b.distrName, b.bonus, correction.type, value, onHand, store);
  }
  // Writes the remainder below a full block.
  writer.flush();
}

bool Bonuses::bonusDistribute(int period) {
  // A period of 0 means asking for one and confirming; a period given by the caller skips the
  // confirmation.
  if (period == 0) {
    period = core_.selectPeriod();
    if (period > 0 && core_.showMessageDlg(kDistributeCaption,
                                           QStringLiteral("Вы действительно хотите распределить бонусы?\r"
                                                          "Откат изменений невозможен!"),
                                           kMsgQuestion) != mrYes)
      period = 0;
  }
  BonusCorrection correction;
  // A declined period, a refusal (period reset to 0) or a declined correction all end here with
  // the cancelled message.
  if (period <= 0 || !bonusCorrectionSelect(correction)) {
    core_.showMessageDlg(kDistributeCaption, kCancelled, kMsgInfo);
    return false;
  }
  bool done = false;
  // A throw from the distribution skips the commit, so nothing of the run is kept.
  try {
    EditTransaction tr(core_);
    distributeIn(period, correction);
    tr.commit();
    done = true;
  } catch (const std::exception&) {
    // An open procedure call is closed after a failure.
    if (core_.procedure()) proc().close();
  }
  // Success or not, the distributed period becomes current and the list shows it in mode 2 from
  // the first row.
  core_.curPeriod = period;
  ignoringErrors([&] { openBonuses(2, period, QString(), At::First); });
  core_.showMessageDlg(kDistributeCaption,
                       done ? QStringLiteral("Распределение бонусов успешно завершено!")
                            : QStringLiteral("Произошла ошибка при распределении - изменения не сохранены!"),
                       kMsgInfo);
  return done;
}

// ------------------------------------------------------------------ import

bool Bonuses::bonusImport() {
  // The workbook is asked for only after a period has been chosen.
  const int period = core_.selectPeriod();
  const QString path = period > 0 ? dialogs_.chooseBonusWorkbook() : QString();
  if (period <= 0 || path.isEmpty()) {
    core_.showMessageDlg(kImportCaption, kCancelled, kMsgInfo);
    return false;
  }
  return bonusImportFile(period, path);
}

bool Bonuses::bonusImportFile(int period, const QString& path) {
  const QString fileName = QDir::toNativeSeparators(path);
  sheet::CellGrid grid;
  try {
    grid = sheet::readFirstSheet(path);
  } catch (const sheet::ReadError& e) {
    core_.showMessageDlg(kImportCaption, QString::fromUtf8(e.what()) + QStringLiteral("\rФайл: ") + fileName, kMsgInfo);
    return false;
  }
  // Exactly three used columns (number, name, bonus) and more than two rows are required.
  if (!(grid.rows > 2 && grid.columns == 3)) {
    core_.showMessageDlg(kImportCaption,
                         QStringLiteral("Данные не были импортированы, т.к. файл имеет неправильный формат!") +
                             QStringLiteral("\rФайл: %1\rНужны три заполненных столбца (номер, ФИО, бонус) и больше двух "
                                            "строк, а на первом листе занято строк: %2, столбцов: %3.")
                                 .arg(fileName)
                                 .arg(grid.rows)
                                 .arg(grid.columns),
                         kMsgInfo);
    return false;
  }

  // The rows to import, in the workbook's order; every row skipped or changed on its way is
  // logged with its number and why.
  QVector<Row> rows;
  QVector<int> rowNumbers;  // the workbook's row of each of `rows`
  QStringList log;
  QHash<QString, int> taken;  // number -> its place in `rows`
  // Rows are numbered from 1, as the workbook and the log show them.
  for (int i = 1; i <= grid.rows; ++i) {
    const sheet::Cell& a = grid.at(i, 1);
    const qint64 n = distributorNumber(a.text());
    // No usable number: the row is skipped with a log line saying whether it was empty, had no
    // number or held something else.
    if (n <= 0) {
      if (a.kind == sheet::Cell::Kind::Empty)
        log << (grid.at(i, 2).kind == sheet::Cell::Kind::Empty && grid.at(i, 3).kind == sheet::Cell::Kind::Empty
                    ? QStringLiteral("Строка %1: пустая строка пропущена").arg(i)
                    : QStringLiteral("Строка %1: номер дистрибьютора не заполнен, строка пропущена").arg(i));
      else
        log << QStringLiteral("Строка %1: номер дистрибьютора \"%2\" %3, строка пропущена")
                   .arg(i)
                   .arg(a.text(), a.kind == sheet::Cell::Kind::Text || a.kind == sheet::Cell::Kind::Number
                                      ? QStringLiteral("не является целым числом больше 0")
                                      : QStringLiteral("- ") + cellKindName(a) + QStringLiteral(", а не номер"));
      continue;
    }
    Row r;
    // Normalized, so "0123" and "123" name the same distributor and count as a duplicate.
    r.distrId = core_.normalizeID(QString::number(n));
    r.basicName = grid.at(i, 2).text();
    // A date, boolean or error cell skips the whole row, unlike text that is no number, which is
    // written as 0.
    const sheet::Cell& c = grid.at(i, 3);
    // a date, a boolean, an error or a formula without its result is no bonus
    if (c.kind == sheet::Cell::Kind::Date || c.kind == sheet::Cell::Kind::Bool || c.kind == sheet::Cell::Kind::Error) {
      log << QStringLiteral("Строка %1: бонус дистрибьютора %2 - %3, а не число; строка пропущена")
                 .arg(i)
                 .arg(r.distrId, cellKindName(c));
      continue;
    }
    Decimal bonus;
    bool number = true;
    try {
      // A value that cannot be converted throws DecimalError and is marked as no number.
      bonus = words::cellToNumber(c.toVariant());
    } catch (const DecimalError&) {
      number = false;
    }
    // Text that converts to zero counts as a number only if it parses after removing spaces and
    // no-break spaces and turning a comma into a dot: "0,00" stays a silent 0, while unparsable
    // text gets logged.
    if (number && c.kind == sheet::Cell::Kind::Text && bonus.isZero()) {
      QString t = c.text();
      t.remove(QChar(0x00A0));
      t.remove(QLatin1Char(' '));
      t.replace(QLatin1Char(','), QLatin1Char('.'));
      number = Decimal::parse(t).has_value();
    }
    // An empty cell is logged and written as 0.
    if (c.kind == sheet::Cell::Kind::Empty) {
      log << QStringLiteral("Строка %1: бонус дистрибьютора %2 не заполнен, записан 0").arg(i).arg(r.distrId);
    } else if (!number) {
      bonus = Decimal();
      log << QStringLiteral("Строка %1: бонус дистрибьютора %2 \"%3\" не является числом, записан 0")
                 .arg(i)
                 .arg(r.distrId, c.text());
    } else if (bonus.isNegative()) {
      log << QStringLiteral("Строка %1: бонус дистрибьютора %2 отрицательный (%3), записан по модулю: %4")
                 .arg(i)
                 .arg(r.distrId, generalNumber(bonus.rescaled(2)), generalNumber(bonus.abs().rescaled(2)));
    }
    // The bonus is stored as its absolute value with two decimals: -15.5 is logged and written as
    // 15.50.
    r.bonus = bonus.abs().rescaled(2);
    // A repeated number replaces the earlier row in its place, and the log names both rows.
    const auto seen = taken.constFind(r.distrId);
    if (seen != taken.cend()) {
      log << QStringLiteral("Строка %1: номер %2 уже был в строке %3, записана строка %1")
                 .arg(i)
                 .arg(r.distrId)
                 .arg(rowNumbers[*seen]);
      rows[*seen] = r;
      rowNumbers[*seen] = i;
    } else {
      taken.insert(r.distrId, int(rows.size()));
      rows.append(r);
      rowNumbers.append(i);
    }
  }
  // Skipped rows include duplicates, since these are counts of workbook rows against imported
  // rows.
  const QString counts = QStringLiteral("Прочитано строк: %1, импортировано: %2, пропущено: %3.")
                             .arg(grid.rows)
                             .arg(rows.size())
                             .arg(grid.rows - rows.size());
  // Nothing importable: the log explains why, and nothing is written.
  if (rows.isEmpty()) {
    core_.showMessageDlg(kImportCaption,
                         QStringLiteral("В файле нет ни одной строки с бонусом, бонусы не импортированы!\rФайл: ") +
                             fileName + QLatin1Char('\r') + counts,
                         kMsgInfo);
    core_.seam().showLog(log);
    return false;
  }

  BonusCorrection correction;
  // The correction is chosen before the transaction; declining means import without distribution,
  // not cancelling.
  const bool distribute = bonusCorrectionSelect(correction);
  bool done = false;
  QStringList unknown;  // the numbers the database does not know, with the row they came from
  try {
    // One bulk read-committed transaction covers the name read and every write, committed
    // together.
    EditTransaction tr(core_, fb::Isolation::ReadCommitted, fb::Work::Bulk);
    // the names the database has for the numbers, read at once: a store's, else a distributor's
    QHash<QString, QString> names;
    {
      fb::Statement q(core_.editTransaction(),
                      QStringLiteral("select S.STORE_ID, S.STORE_NAME from STORES S union all "
                                     "select D.DISTR_ID, D.DISTR_NAME from DISTRIBUTORS D "
                                     "where not exists (select 1 from STORES S where S.STORE_ID = D.DISTR_ID)"));
      q.open();
      while (q.next()) {
        const QString name = q.field(1).toString();
        // Empty names are skipped, so such a number takes the name from the file.
        if (!name.isEmpty()) names.insert(q.field(0).toString(), name);
      }
      q.close();
    }
    for (qsizetype k = 0; k < rows.size(); ++k) {
      Row& r = rows[k];
      const auto known = names.constFind(r.distrId);
      if (known != names.cend()) {
        r.distrName = *known;
      } else {
        // An unknown number keeps the name from the file; these lines join the log only after a
        // successful commit.
        r.distrName = r.basicName;
        unknown << QStringLiteral("Строка %1: номер %2 не найден в базе, записано имя из файла \"%3\"")
                       .arg(rowNumbers[k])
                       .arg(r.distrId, r.basicName);
      }
    }
    // With a correction, the imported rows go straight into the distribution, so each bonus is
    // written once with its store and on-hand sum.
    if (distribute) {
      // each imported bonus written once, as distributed
      distributeIn(period, correction, rows);
    } else {
      const QString marker = participants_.noStoreMarker();
      // Without distribution the bonuses are stored with the multiplier type, zero rate and on
      // hand, and the no-store marker.
      BonusWriter writer(core_.editTransaction(), period, core_.curOC);
      for (const Row& r : rows)
        writer.add(r.distrId, r.basicName, r.distrName, r.bonus, bonus::kMultiplier, Decimal(), Decimal(), marker);
      writer.flush();
    }
    tr.commit();
    done = true;
  } catch (const std::exception&) {
    if (core_.procedure()) proc().close();
  }
  // After a failure only the error is shown, with no log, and the list is refreshed.
  if (!done) {
    core_.showMessageDlg(kImportCaption, QStringLiteral("Произошла ошибка, бонусы не импортированы!") + standardTail(),
                         kMsgInfo);
    bonusRefresh();
    return false;
  }
  log << unknown;
  // A stable sort by workbook row puts the unknown-number lines next to the other lines of their
  // row, while lines of the same row keep their order.
  std::stable_sort(log.begin(), log.end(), [](const QString& x, const QString& y) { return logRow(x) < logRow(y); });
  if (!log.isEmpty()) core_.seam().showLog(log);
  // The BONUSES statistics are recomputed only after a committed import.
  core_.recomputeStatistics({QStringLiteral("BONUSES")});
  core_.curPeriod = period;
  ignoringErrors([&] { openBonuses(2, period, QString(), At::First); });
  // When no correction was chosen, the distribution message shows the cancelled text.
  core_.showMessageDlg(kDistributeCaption,
                       distribute ? QStringLiteral("Распределение бонусов успешно завершено!") : kCancelled, kMsgInfo);
  core_.showMessageDlg(kImportCaption, QStringLiteral("Импортирование бонусов успешно завершено!\r") + counts, kMsgInfo);
  return true;
}

}  // namespace tvx
