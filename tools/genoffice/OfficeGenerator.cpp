// tools/: programs built with the project beside the program itself (the office-scale data
// generator); they may include src/util and src/data, never the widgets or the subsystems.
#include "genoffice/OfficeGenerator.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include <firebird/Interface.h>

#include "data/DbSchema.h"
#include "util/PeriodCodes.h"

namespace tvx::gen {

namespace {

// The operator code stamped on every generated record.
const QString kOc = QStringLiteral("GENOFF");
// The bonus list's marker of "paid by no store".
const QString kNoStore = QStringLiteral("0000000");

// Store and distributor types as the code tables number them.
constexpr int kSupplierType = 1;  // supplier at supply prices
constexpr int kStoreType = 3;     // store
constexpr int kNewDistr = 1000;
constexpr int kDistr = 1001;
constexpr int kTerminated = 1002;

// Order types.
constexpr int kOrdinary = 0;
constexpr int kReturn = 1;
constexpr int kClientUnpaid = 3;
constexpr int kClientPaid = 4;

// A small, fast generator whose sequence is the same on every platform (the standard
// distributions are not).
class Random {
 public:
  // A zero seed is replaced by a fixed nonzero constant, because the xorshift step below would
  // otherwise stay at zero forever. The same seed always reproduces the same office, draw for
  // draw.
  explicit Random(quint32 seed) : s_(seed ? seed : 0x9E3779B9u) {}
  // A 32-bit xorshift step with shifts 13, 17 and 5. A nonzero state never becomes zero.
  quint32 next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Scales a 32-bit draw into [0, n) by multiplying and keeping the high word, with no modulo; for
  // example next() = 2^31 and n = 10 give 5. For n of 1 or less it returns 0 without advancing the
  // state, so such calls do not shift later draws.
  int below(int n) { return n <= 1 ? 0 : int((quint64(next()) * quint64(n)) >> 32); }
  // Both ends are included: between(1, 12) draws below(12) and adds 1.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // chance(70) is true when below(100) falls in 0..69.
  bool chance(int percent) { return below(100) < percent; }
  // Lies in [0, 1) and never reaches 1, since the largest draw is 2^32 - 1.
  double unit() { return double(next()) / 4294967296.0; }

 private:
  quint32 s_;
};

// Many rows of one table per round trip: the rows of a batch travel as the inputs of one EXECUTE
// BLOCK that inserts them in order. A table whose rows refer to another's (items to orders) names
// it as its parent, whose queued rows are then written first.
class RowInserter {
 public:
  // `columns` and `types` are parallel lists. The transaction and any parent are held by reference
  // and pointer, so both must outlive this inserter. The reserve sizes the flat queue for one full
  // batch.
  RowInserter(fb::Transaction& tr, const QString& table, const QStringList& columns, const QStringList& types,
              int rowsPerBatch, RowInserter* parent = nullptr)
      : tr_(tr), table_(table), columns_(columns), types_(types), rowsPerBatch_(rowsPerBatch), parent_(parent) {
    pending_.reserve(size_t(rowsPerBatch) * size_t(columns.size()));
  }

  // Values must come in column order. A count mismatch throws before anything is queued, so the
  // queue stays aligned to whole rows.
  void add(std::initializer_list<fb::Value> row) {
    if (int(row.size()) != columns_.size())
      throw std::logic_error(QStringLiteral("%1: %2 values for %3 columns").arg(table_).arg(row.size())
                                 .arg(columns_.size()).toStdString());
    // The queue is flat: value c of queued row r sits at r * columns + c. That is the same order
    // in which blockSql declares its inputs P<r>_<c>.
    for (const fb::Value& v : row) pending_.push_back(v);
    ++rows_;
    // A batch is sent as soon as it is full. Rows left over wait for an explicit flush().
    if (++queued_ == rowsPerBatch_) flush();
  }

  // Does nothing when the queue is empty. Otherwise it flushes the parent first, so every parent
  // row queued before these child rows is in the database before the children refer to it.
  void flush() {
    if (!queued_) return;
    if (parent_) parent_->flush();
    std::unique_ptr<fb::Statement> partial;
    fb::Statement* st;
    // A full batch always has the same SQL, so its statement is prepared once and reused. A
    // shorter, final batch gets a statement that is prepared for it and dropped at the end of this
    // call.
    if (queued_ == rowsPerBatch_) {
      if (!full_) full_ = std::make_unique<fb::Statement>(tr_, blockSql(queued_));
      st = full_.get();
    } else {
      partial = std::make_unique<fb::Statement>(tr_, blockSql(queued_));
      st = partial.get();
    }
    // Parameters are bound by position, in queue order, which matches the order of the block's
    // declared inputs.
    for (int i = 0; i < int(pending_.size()); ++i) st->setParam(i, pending_[size_t(i)]);
    st->execute();
    // The queue is cleared only after execute() returns. If execute() throws, the queued rows are
    // still there.
    pending_.clear();
    queued_ = 0;
  }

  // Counts every row ever added, including rows still waiting in the queue.
  qint64 rows() const { return rows_; }
  const QString& table() const { return table_; }

 private:
  // For 2 rows of columns A and B, the result is "EXECUTE BLOCK (P0_0 t=?,P0_1 t=?,P1_0 t=?,P1_1
  // t=?) AS BEGIN", then one INSERT per row reading ": P0_0" and so on, then END. There are rows ×
  // columns inputs in total.
  QString blockSql(int rows) const {
    QString decl, body;
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(table_, columns_.join(QLatin1Char(',')));
    for (int r = 0; r < rows; ++r) {
      QString values;
      for (int c = 0; c < columns_.size(); ++c) {
        // Each row and column pair gets its own input name, so rows cannot overwrite each other's
        // values.
        const QString name = QStringLiteral("P%1_%2").arg(r).arg(c);
        if (!decl.isEmpty()) decl += QLatin1Char(',');
        decl += name + QLatin1Char(' ') + types_[c] + QStringLiteral("=?");
        if (c) values += QLatin1Char(',');
        // ": NAME", so that the statement class leaves the block's own variables alone
        values += QStringLiteral(": ") + name;
      }
      // One INSERT per queued row, in queue order, so the rows reach the table in the order they
      // were added.
      body += insert + values + QStringLiteral(");\n");
    }
    return QStringLiteral("EXECUTE BLOCK (") + decl + QStringLiteral(") AS BEGIN\n") + body + QStringLiteral("END");
  }

  fb::Transaction& tr_;
  QString table_;
  QStringList columns_, types_;
  int rowsPerBatch_;
  RowInserter* parent_;
  std::vector<fb::Value> pending_;
  // `queued_` counts the rows in the current batch and goes back to 0 on each flush. `rows_` never
  // goes back.
  int queued_ = 0;
  qint64 rows_ = 0;
  // The cached statement for a full batch. It is made on the first full flush.
  std::unique_ptr<fb::Statement> full_;
};

// Names people have in the office.
const char* const kMaleSurnames[] = {"Иванов", "Смирнов", "Кузнецов", "Попов", "Васильев", "Петров", "Соколов",
                                      "Михайлов", "Новиков", "Федоров", "Морозов", "Волков", "Алексеев", "Лебедев",
                                      "Семенов", "Егоров", "Павлов", "Козлов", "Степанов", "Николаев", "Орлов",
                                      "Андреев", "Макаров", "Никитин", "Захаров", "Зайцев", "Соловьев", "Борисов",
                                      "Яковлев", "Григорьев", "Романов", "Воробьев", "Сергеев", "Кузьмин", "Фролов",
                                      "Александров", "Дмитриев", "Королев", "Гусев", "Киселев", "Ильин", "Максимов",
                                      "Поляков", "Сорокин", "Виноградов", "Ковалев", "Белов", "Медведев", "Антонов",
                                      "Тарасов", "Жуков", "Баранов", "Филиппов", "Комаров", "Давыдов", "Беляев"};
// Every list is drawn from uniformly by pick().
const char* const kMaleNames[] = {"Александр", "Сергей", "Дмитрий", "Андрей", "Алексей", "Максим", "Евгений",
                                   "Иван", "Михаил", "Артем", "Николай", "Владимир", "Павел", "Олег", "Виктор",
                                   "Юрий", "Игорь", "Роман", "Денис", "Константин"};
const char* const kFemaleNames[] = {"Елена", "Ольга", "Наталья", "Татьяна", "Ирина", "Светлана", "Анна", "Мария",
                                     "Екатерина", "Юлия", "Марина", "Галина", "Людмила", "Надежда", "Валентина",
                                     "Оксана", "Любовь", "Людмила", "Анастасия", "Вера"};
const char* const kPatronymicStems[] = {"Александров", "Сергеев", "Иванов", "Петров", "Николаев", "Викторов",
                                         "Владимиров", "Михайлов", "Юрьев", "Андреев", "Павлов", "Олегов"};
// The store names take kCities[s % 16], which relies on this list having exactly 16 entries.
const char* const kCities[] = {"Москва", "Казань", "Самара", "Уфа", "Пермь", "Екатеринбург", "Новосибирск",
                                "Нижний Новгород", "Челябинск", "Омск", "Ростов-на-Дону", "Воронеж",
                                "Набережные Челны", "Ижевск", "Тольятти", "Ульяновск"};
const char* const kStreets[] = {"Ленина", "Мира", "Гагарина", "Советская", "Пушкина", "Кирова", "Садовая",
                                 "Молодежная", "Школьная", "Победы", "Заводская", "Чехова"};
// Position matters here. The last two series get report type 1 and series type 2, and their goods
// score nothing. The third from last gets series type 1.
const char* const kSeries[] = {"Витамины", "Косметика для лица", "Уход за телом", "Уход за волосами",
                                "Гигиена полости рта", "Биодобавки", "Напитки", "Чай и травы", "Парфюмерия",
                                "Декоративная косметика", "Товары для дома", "Детская серия", "Спортивное питание",
                                "Наборы продукции", "Литература", "Рекламные материалы"};
const char* const kProducts[] = {"Крем", "Бальзам", "Гель", "Шампунь", "Капсулы", "Таблетки", "Сироп", "Чай",
                                  "Лосьон", "Маска", "Масло", "Скраб", "Тоник", "Эликсир", "Порошок", "Спрей"};
const char* const kQualities[] = {"питательный", "увлажняющий", "укрепляющий", "очищающий", "тонизирующий",
                                   "восстанавливающий", "защитный", "освежающий", "мягкий", "активный"};

// N comes from the array's own size, so any entry can be drawn.
template <size_t N>
QString pick(Random& rnd, const char* const (&list)[N]) {
  return QString::fromUtf8(list[rnd.below(int(N))]);
}

// The surname in Latin letters, as the bonus files spell it.
QString latin(const QString& s) {
  // The map is built once, on the first call.
  static const QHash<QChar, QString> map = [] {
    QHash<QChar, QString> m;
    // The letters pair up by position: 33 Cyrillic letters against 33 Latin strings. The hard sign
    // and the soft sign map to empty strings, so they drop out.
    const QString ru = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    const QStringList la = {"a", "b", "v", "g", "d", "e", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
                            "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya"};
    for (int i = 0; i < ru.size(); ++i) m.insert(ru[i], la[i]);
    return m;
  }();
  QString out;
  // Lowercases first so that capital letters hit the map. Characters not in the map, such as
  // spaces, hyphens and Latin letters, pass through unchanged. For example "Иванов" gives "ivanov"
  // and then "IVANOV".
  for (const QChar c : s.toLower()) out += map.value(c, QString(c));
  return out.toUpper();
}

// Pads to two digits: 7 gives "07". Longer numbers are not cut, but every caller passes a value
// below 100.
QString twoDigits(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// Produces "+7 9XX NNN-XX-XX": two random digits after the 9, then a three-digit block, then two
// two-digit blocks.
QString phone(Random& rnd) {
  return QStringLiteral("+7 9%1 %2-%3-%4")
      .arg(twoDigits(rnd.below(100)))
      .arg(rnd.between(100, 999))
      .arg(twoDigits(rnd.below(100)))
      .arg(twoDigits(rnd.below(100)));
}

// The generator keeps every amount as an integer count of hundredths. This turns that count into a
// Decimal with two places.
Decimal money(qint64 cents) { return Decimal::fromUnits(cents, 2); }

// A day of the period, not after today.
QDate dayIn(Random& rnd, int period, const QDate& today) {
  // Draws a uniform day from the period's first day to the earlier of its last day and today. If
  // today falls before the first day, below() gets a count of 1 or less and the first day is
  // returned.
  const QDate first = periods::firstDate(period);
  QDate last = periods::lastDate(period);
  if (last > today) last = today;
  return first.addDays(rnd.below(int(first.daysTo(last)) + 1));
}

// Prices of a category by its rule: 1 purchase, 2 sale (purchase plus 25 %), 3 retail (plus 50 %),
// further categories regional (plus 30 % and 5 % more each).
qint64 categoryPrice(qint64 supplyCents, int category) {
  // Adds the markup in percent, rounded half up. For supply 1000 cents: category 2 gives 1000 +
  // 25050/100 = 1250, category 3 gives 1500, category 4 gives 1300, and a category 5 would add 35
  // %.
  int markup = 0;
  switch (category) {
    case 1: markup = 0; break;
    case 2: markup = 25; break;
    case 3: markup = 50; break;
    default: markup = 30 + 5 * (category - 4); break;
  }
  return supplyCents + (supplyCents * markup + 50) / 100;
}

// Categories are numbered 1..4. The price arrays are therefore sized kCategories + 1, and index 0
// is left unused.
constexpr int kCategories = 4;
const char* const kCategoryNames[kCategories] = {"Закупочная", "Продажная", "Розничная", "Региональная"};

// Lines of one order: distinct articles drawn with the popular ones more often.
class ArticlePicker {
 public:
  // stamp_[a] holds the round in which article a was last drawn, so a new order needs no cleared
  // set. all_ stays a permutation of 0..goods-1 across calls.
  explicit ArticlePicker(int goods) : goods_(goods), stamp_(size_t(goods), 0), all_(size_t(goods)) {
    for (int i = 0; i < goods; ++i) all_[size_t(i)] = i;
  }
  std::vector<int> pick(Random& rnd, int count) {
    // A new round number makes every old stamp stale at once.
    ++round_;
    std::vector<int> out;
    out.reserve(size_t(count));
    // When an order takes more than a third of the catalogue, rejecting repeats would waste many
    // draws. A partial Fisher–Yates shuffle gives count distinct indices directly; for example
    // goods 10 and count 4 take this path, since 12 > 10.
    if (count * 3 > goods_) {  // most of the catalogue: a partial shuffle
      for (int i = 0; i < count; ++i) {
        std::swap(all_[size_t(i)], all_[size_t(i + rnd.below(goods_ - i))]);
        out.push_back(all_[size_t(i)]);
      }
      std::sort(out.begin(), out.end());
      return out;
    }
    // Squaring u skews draws toward low indices: half of all draws land in the first quarter of
    // the catalogue, because u < 0.5 exactly when u² < 0.25. A repeat within the order is rejected
    // by its stamp and drawn again.
    while (int(out.size()) < count) {
      const double u = rnd.unit();
      // u is below 1, so u * u * goods stays below goods. The min only guards that bound.
      const int a = std::min(goods_ - 1, int(u * u * goods_));  // low indices are the best sellers
      if (stamp_[size_t(a)] == round_) continue;
      stamp_[size_t(a)] = round_;
      out.push_back(a);
    }
    // The lines come out in ascending article order in both branches.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  int goods_;
  std::vector<quint32> stamp_;
  std::vector<int> all_;
  quint32 round_ = 0;
};

// Turns the database's forced writes off for the load and on again afterwards (as a new database
// has them): with them on, every page the engine writes back during the load waits for the disk.
void setForcedWrites(const fb::ConnectParams& params, bool on) {
  using namespace Firebird;
  // Opens a dedicated attachment whose parameter block carries the forced-write flag and the
  // credentials, then detaches at once. Attaching with that flag is what changes the database's
  // setting.
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper status(master->getStatus());
  IXpbBuilder* dpb = nullptr;
  IProvider* provider = nullptr;
  try {
    dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
    dpb->insertInt(&status, isc_dpb_force_write, on ? 1 : 0);
    provider = master->getDispatcher();
    // The database path is passed in the local 8-bit encoding.
    const QByteArray name = params.database.toLocal8Bit();
    IAttachment* att = provider->attachDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                dpb->getBuffer(&status));
    att->detach(&status);
  } catch (const FbException& e) {
    // The formatted status message is cut to fit this buffer. The builder and provider are
    // released before the error is rethrown as fb::Error.
    char text[512];
    master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    if (provider) provider->release();
    if (dpb) dpb->dispose();
    status.dispose();
    throw fb::Error(QString::fromLocal8Bit(text));
  }
  // Normal path: releases what the try block took.
  provider->release();
  dpb->dispose();
  status.dispose();
}

}  // namespace

// Index 0 gives "0000001". checkOptions caps stores at 999999, so the ids stay seven digits and
// begin with 0.
QString storeId(int index) { return QString::number(index + 1).rightJustified(7, QLatin1Char('0')); }
// The supplier is the last store: with 5 stores it is index 4, "0000005".
QString supplierId(const GenOptions& o) { return storeId(o.stores - 1); }
// Index 0 gives "1000001", and the largest allowed index, 8999998, gives "9999999". These ids
// never begin with 0, so they cannot clash with store ids.
QString distributorId(int index) { return QString::number(1000001 + index); }
// Articles are numbered from 1001.
int article(int index) { return 1001 + index; }
int lastPeriod() { return periods::codeOf(QDate::currentDate()); }
// With periods = 12 this is the current period's code minus 11. All loops here step period codes
// by 1, treating them as consecutive integers.
int firstPeriod(const GenOptions& o) { return lastPeriod() - o.periods + 1; }

// Throws std::invalid_argument naming the first rule broken, checked in the order below.
void checkOptions(const GenOptions& o) {
  auto refuse = [](const char* why) { throw std::invalid_argument(why); };
  if (o.stores < 2) refuse("an office needs at least 2 stores: the main store and the supplier");
  if (o.stores > 999999) refuse("at most 999999 stores");
  if (o.distributors < 1 || o.distributors > 8999999) refuse("distributors must be 1..8999999");
  if (o.goods < 1 || o.goods > 1000000) refuse("goods must be 1..1000000");
  if (o.periods < 1 || o.periods > 1200) refuse("periods must be 1..1200");
  // Each period always plans two supplies, and the rest of the orders must leave room for sales.
  if (o.orders < 2 * o.periods) refuse("at least two orders a period are needed (a supply and a sale)");
  if (o.lines < o.orders) refuse("every order has at least one line: lines must be at least orders");
  // Multiplied in 64 bits, since orders × goods can exceed an int.
  if (qint64(o.lines) > qint64(o.orders) * qint64(o.goods))
    refuse("more lines than the orders can hold: an order has each article at most once");
}

// Validates, creates the database, turns forced writes off, fills the office, then turns them back
// on.
GenStats generateOffice(const fb::ConnectParams& params, const GenOptions& options) {
  checkOptions(options);
  createDatabase(params);
  setForcedWrites(params, false);
  GenStats stats;
  {
    // The attachment lives only in this block, so it is closed before forced writes are switched
    // back on.
    fb::Attachment att;
    att.attach(params);
    stats = fillOffice(att, options);
  }
  setForcedWrites(params, true);
  return stats;
}

// Checks the options again, since this can also be called directly with an attachment the caller
// opened.
GenStats fillOffice(fb::Attachment& att, const GenOptions& o) {
  checkOptions(o);
  QElapsedTimer timer;
  timer.start();
  const std::clock_t cpuStart = std::clock();
  // Every value drawn below comes from this one stream in a fixed order. Adding or moving a draw
  // changes all the data after it.
  Random rnd(o.seed);
  const QDate today = QDate::currentDate();
  const int p0 = firstPeriod(o);
  const int pN = lastPeriod();
  // Finance, payup and bonus records are all stamped at noon.
  const QTime noon(12, 0);

  fb::Transaction tr(att);
  // Everything is written in this single transaction and committed once at the end.
  tr.start(fb::Isolation::ReadCommitted, fb::Work::Bulk);
  auto run = [&](const QString& sql) { fb::Statement(tr, sql).execute(); };

  // ---- code tables: the periods, the price categories --------------------------------------
  RowInserter periodRows(tr, "PERIODS", {"PER_ID", "PER_SHOT_NAME", "PER_NAME", "PER_FIRST_DATE", "PER_LAST_DATE"},
                         {"INTEGER", "VARCHAR(7)", "VARCHAR(16)", "DATE", "DATE"}, 12);
  {
    // Periods already in the table are skipped, so a database that already holds some periods gets
    // no duplicate keys.
    QSet<int> known;
    fb::Statement st(tr, "select PER_ID from PERIODS");
    st.open();
    while (st.next()) known.insert(int(st.field(0).toInt()));
    for (int p = p0; p <= pN; ++p)
      if (!known.contains(p))
        periodRows.add({p, periods::shortName(p), periods::longName(p), periods::firstDate(p), periods::lastDate(p)});
    periodRows.flush();
  }
  RowInserter categories(tr, "PRICES_CATEGORIES", {"PC_ID", "PC_NAME", "PC_CURRENCY", "PC_TYPE"},
                         {"INTEGER", "VARCHAR(150)", "INTEGER", "INTEGER"}, kCategories);
  // Writes four categories with the names from kCategoryNames and PC_TYPE 1.
  for (int c = 1; c <= kCategories; ++c) categories.add({c, QString::fromUtf8(kCategoryNames[c - 1]), 643, 1});
  categories.flush();

  // ---- customers: stores, then distributors -------------------------------------------------
  RowInserter customers(tr, "CUSTOMERS", {"CUST_ID", "CUST_IS", "CUST_STORE_ID", "CUST_TYPE"},
                        {"VARCHAR(10)", "VARCHAR(10)", "VARCHAR(10)", "INTEGER"}, 100);
  // Each store row refers to its customer row, so customers is its parent.
  RowInserter stores(tr, "STORES",
                     {"STORE_ID", "STORE_NAME", "STORE_RESP_ID", "STORE_RESP_NAME", "STORE_ADDRESS", "STORE_TELEPHONES",
                      "STORE_SUPLLY_PC", "STORE_SALE_PC", "STORE_TYPE_CP", "STORE_AMOUNT_CP", "STORE_REG_DATE",
                      "STORE_OC"},
                     {"VARCHAR(10)", "VARCHAR(150)", "VARCHAR(10)", "VARCHAR(150)", "VARCHAR(150)", "VARCHAR(100)",
                      "INTEGER", "INTEGER", "INTEGER", "NUMERIC(18,2)", "DATE", "VARCHAR(6)"},
                     20, &customers);
  // Distributors refer to their customer rows the same way.
  RowInserter distributors(
      tr, "DISTRIBUTORS",
      {"DISTR_ID", "DISTR_NAME", "DISTR_BIRTHDAY", "DISTR_SEX", "DISTR_COUNTRY", "DISTR_CITY", "DISTR_ADDRESS",
       "DISTR_TELEPHONES", "DISTR_REG_DATE"},
      {"VARCHAR(10)", "VARCHAR(150)", "DATE", "INTEGER", "VARCHAR(150)", "VARCHAR(150)", "VARCHAR(150)",
       "VARCHAR(100)", "DATE"},
      40, &customers);

  const int nStores = o.stores;
  // The supplier is always the last store. It only sends goods and never buys.
  const int supplier = nStores - 1;
  // The office opens three years before the first generated period. Registration dates spread from
  // then to today.
  const QDate officeOpened = periods::firstDate(p0).addYears(-3);
  QVector<QString> storeIds(nStores);
  for (int s = 0; s < nStores; ++s) storeIds[s] = storeId(s);
  // stores serving distributors: all but the supplier
  const int servingStores = nStores - 1;

  // The sponsor tree. A few roots; each later member is sponsored by someone who came before:
  // most often one of the last few to join (a new member brings in the next), often a member of
  // one of a few big legs, otherwise anyone. This gives the deep, uneven trees real offices have.
  const int n = o.distributors;
  // One root per 50000 distributors, and at least one; 120000 distributors give 2 roots. Roots
  // keep sponsor -1.
  const int roots = std::max(1, n / 50000);
  // kRecent is the window of latest members to draw from, and kLegs is the number of big legs.
  constexpr int kRecent = 16, kLegs = 6;
  // sponsor -1 marks a root. legOf -1 marks a member outside the big legs.
  std::vector<int> sponsor(size_t(n), -1), legOf(size_t(n), -1), homeStore(size_t(n), 0);
  std::vector<std::vector<int>> legMembers(kLegs);
  QVector<QString> names(n);
  // Every sponsor index is below i, so a sponsor's customer row is always queued before the
  // member's.
  for (int i = 0; i < n; ++i) {
    if (i >= roots) {
      const int r = rnd.below(100);
      int s;
      if (r < 55) {
        // With 55 % chance the sponsor is one of the up to 16 members just before i. For i = 3
        // that is 0, 1 or 2.
        s = i - 1 - rnd.below(std::min(kRecent, i));
      } else if (r < 85 && i > roots + 2 * kLegs) {
        // the first legs are the biggest
        int leg = std::min(kLegs - 1, int(-std::log(1.0 - rnd.unit()) * kLegs / 3.0));
        // The leg index above is floor(2·E) for an exponential E, capped at 5, so leg 0 is chosen
        // about 39 % of the time. The sponsor is one of that leg's latest 16 members, or anyone
        // earlier if the leg is still empty.
        const auto& m = legMembers[size_t(leg)];
        s = m.empty() ? rnd.below(i) : m[m.size() - 1 - size_t(rnd.below(std::min<int>(kRecent, int(m.size()))))];
      } else {
        // The remaining draws pick any earlier member uniformly.
        s = rnd.below(i);
      }
      sponsor[size_t(i)] = s;
      // The first six non-roots start legs 0..5. Later members take their sponsor's leg, so
      // members under a root outside the legs stay at -1.
      legOf[size_t(i)] = i < roots + kLegs ? i - roots : legOf[size_t(s)];
      if (legOf[size_t(i)] >= 0) legMembers[size_t(legOf[size_t(i)])].push_back(i);
    }
    // a third of the distributors buy at the main store, the rest at the others
    homeStore[size_t(i)] = servingStores == 1 || rnd.chance(33) ? 0 : 1 + rnd.below(servingStores - 1);
  }
  // The leg lists only served to draw sponsors and are freed here.
  legMembers.clear();

  for (int s = 0; s < nStores; ++s) {
    const bool isSupplier = s == supplier;
    // The responsible person is distributor s, wrapping with % n when there are more stores than
    // distributors.
    const QString resp = distributorId(s % n);
    // A store's customer row names the store itself as CUST_IS and CUST_STORE_ID. Only the
    // supplier gets kSupplierType.
    customers.add({storeIds[s], storeIds[s], storeIds[s], isSupplier ? kSupplierType : kStoreType});
    const QString name = s == 0          ? QStringLiteral("Главный склад")
                         : isSupplier    ? QStringLiteral("Поставщик продукции")
                                         : QStringLiteral("Склад г. %1").arg(QString::fromUtf8(kCities[s % 16]));
    // The responsible name is left empty, the supply category is 1 and the sale category is 2.
    // Registrations are 30 days apart by store index.
    stores.add({storeIds[s], name, resp, QString(), QStringLiteral("ул. %1, %2").arg(pick(rnd, kStreets)).arg(s + 1),
                phone(rnd), 1, 2, 0, money(0), officeOpened.addDays(s * 30), kOc});
  }
  // Flushing stores first flushes the queued customer rows, which are the parent.
  stores.flush();

  for (int i = 0; i < n; ++i) {
    // 70 % are female. A female gets the male surname plus "а" and a patronymic in "на"; a male
    // gets a patronymic in "ич".
    const bool female = rnd.chance(70);
    const QString surname = pick(rnd, kMaleSurnames);
    names[i] = female ? surname + QStringLiteral("а ") + pick(rnd, kFemaleNames) + QLatin1Char(' ') +
                            pick(rnd, kPatronymicStems) + QStringLiteral("на")
                      : surname + QLatin1Char(' ') + pick(rnd, kMaleNames) + QLatin1Char(' ') +
                            pick(rnd, kPatronymicStems) + QStringLiteral("ич");
    // The last n/20 indices are new distributors; with n = 100 that is 95..99, and with fewer than
    // 20 there are none. Of the others, about 3 % are terminated.
    const int type = i >= n - n / 20 ? kNewDistr : rnd.chance(3) ? kTerminated : kDistr;
    // Registration grows linearly with the index: 0 registers on the opening day and n/2 halfway
    // to today. The product is taken in 64 bits so it cannot overflow.
    const QDate registered = officeOpened.addDays(qint64(officeOpened.daysTo(today)) * i / n);
    customers.add({distributorId(i), sponsor[size_t(i)] < 0 ? QString() : distributorId(sponsor[size_t(i)]),
                   storeIds[homeStore[size_t(i)]], type});
    // Birthdays stop at the 28th, so every month gives a valid date.
    distributors.add({distributorId(i), names[i], QDate(rnd.between(1950, 2003), rnd.between(1, 12), rnd.between(1, 28)),
                      female ? 1 : 0, QStringLiteral("Российская Федерация"), pick(rnd, kCities),
                      QStringLiteral("ул. %1, д. %2, кв. %3").arg(pick(rnd, kStreets)).arg(rnd.between(1, 120))
                          .arg(rnd.between(1, 300)),
                      phone(rnd), registered});
  }
  // Flushing distributors first writes their pending customer rows. The customer flush then sends
  // whatever remains.
  distributors.flush();
  customers.flush();

  // ---- catalogue ----------------------------------------------------------------------------
  RowInserter series(tr, "SERIES", {"SERIE_ID", "SERIE_NAME", "SERIE_REPORT_TYPE", "SERIE_TYPE"},
                     {"INTEGER", "VARCHAR(150)", "INTEGER", "INTEGER"}, 16);
  // Counted from the array, so this is 16.
  constexpr int nSeries = int(sizeof kSeries / sizeof kSeries[0]);
  for (int s = 0; s < nSeries; ++s) {
    const bool literature = s >= nSeries - 2;
    // The last two series get report type 1 and series type 2. The third from last gets series
    // type 1, and all others get 0.
    series.add({s + 1, QString::fromUtf8(kSeries[s]), literature ? 1 : 0, literature ? 2 : s == nSeries - 3 ? 1 : 0});
  }
  series.flush();
  RowInserter goods(tr, "GOODS",
                    {"GOOD_ARTICLE", "GOOD_NAME", "GOOD_SCORE", "GOOD_SUPLLY_PRICE", "GOOD_PRICE", "GOOD_SERIE_ID",
                     "GOOD_TYPE"},
                    {"INTEGER", "VARCHAR(150)", "NUMERIC(18,2)", "NUMERIC(18,2)", "NUMERIC(18,2)", "INTEGER", "INTEGER"},
                    50);
  RowInserter prices(tr, "PRICES", {"PR_ARTICLE", "PR_CATEGORY", "PR_PRICE"}, {"INTEGER", "INTEGER", "NUMERIC(18,2)"},
                     100, &goods);
  // per article: score (cents), price (cents) in each category
  std::vector<qint64> score(size_t(o.goods));
  // Price per article and category, in cents. Index 0 is unused.
  std::vector<std::array<qint64, kCategories + 1>> price(size_t(o.goods));
  for (int g = 0; g < o.goods; ++g) {
    const int serie = rnd.below(nSeries);
    // Whole ten-cent steps from 5.00 to 500.00.
    const qint64 supply = qint64(rnd.between(50, 5000)) * 10;  // 5.00 .. 500.00
    for (int c = 1; c <= kCategories; ++c) price[size_t(g)][size_t(c)] = categoryPrice(supply, c);
    // The score is k % of the supply price, with k from 5 to 15: supply 1000 and k = 10 give 100 /
    // 1 · 10 ... that is 1000/10 · 10 / 10 = 100 cents. Literature series score 0.
    score[size_t(g)] = serie >= nSeries - 2 ? 0 : supply / 10 * rnd.between(5, 15) / 10;
    // GOOD_PRICE is the category-2 price. The last goods/50 articles get GOOD_TYPE 0.
    goods.add({article(g),
               QStringLiteral("%1 %2 №%3").arg(pick(rnd, kProducts), pick(rnd, kQualities)).arg(g + 1),
               money(score[size_t(g)]), money(supply), money(price[size_t(g)][2]), serie + 1,
               g >= o.goods - o.goods / 50 ? 0 : 1});
    // Writes one price row per category, four per article.
    for (int c = 1; c <= kCategories; ++c) prices.add({article(g), c, money(price[size_t(g)][size_t(c)])});
  }
  // Flushes the goods queue first, then the prices.
  prices.flush();

  // ---- orders and their lines -------------------------------------------------------------
  RowInserter orders(tr, "ORDERS",
                     {"ORDER_ID", "ORDER_CUST_ID", "ORDER_SENDER_ID", "ORDER_DATE", "ORDER_PERIOD", "ORDER_PC",
                      "ORDER_TYPE_CP", "ORDER_AMOUNT_CP", "ORDER_PAYDESK", "ORDER_SUM_SCORES", "ORDER_SUM_PRICES",
                      "ORDER_TYPE", "ORDER_SESSION_ID", "ORDER_CR_DATE", "ORDER_CR_TIME", "ORDER_CR_OC",
                      "ORDER_ED_DATE", "ORDER_ED_TIME", "ORDER_OC"},
                     {"INTEGER", "VARCHAR(10)", "VARCHAR(10)", "DATE", "INTEGER", "INTEGER", "INTEGER",
                      "NUMERIC(18,2)", "INTEGER", "NUMERIC(18,2)", "NUMERIC(18,2)", "INTEGER", "INTEGER", "DATE",
                      "TIME", "VARCHAR(6)", "DATE", "TIME", "VARCHAR(6)"},
                     20, &customers);
  // Items name orders as their parent, and orders name customers, so flushing items writes the
  // whole chain in order.
  RowInserter items(tr, "ITEMS", {"ITEM_ORDER_ID", "ITEM_ARTICLE", "ITEM_QTY", "ITEM_SCORE", "ITEM_PRICE"},
                    {"INTEGER", "INTEGER", "INTEGER", "NUMERIC(18,2)", "NUMERIC(18,2)"}, 80, &orders);

  // How the orders divide: each period two supplies from the supplier to the main store and, when
  // the orders allow it, one transfer from the main store to each other store; the rest are sales
  // to distributors. Supplies take about 8 % of the lines and transfers 4 %, sales the rest.
  const int otherStores = nStores - 2;
  const int supplies = 2 * o.periods;
  int transfers = otherStores * o.periods;
  // Transfers are dropped when, together with supplies, they would take more than half the orders.
  // For 12 periods, 10 stores and 200 orders: 24 + 96 = 120 > 100, so there are no transfers.
  if (supplies + transfers > o.orders / 2) transfers = 0;
  const int sales = o.orders - supplies - transfers;
  // An order holds each article at most once, so its line count lies in 1..goods.
  auto clampLines = [&](qint64 v) { return int(std::clamp<qint64>(v, 1, o.goods)); };
  // For 100000 lines and 24 supplies: 8000 / 24 = 333 lines per supply.
  int supplyLines = clampLines(qint64(o.lines) * 8 / 100 / supplies);
  int transferLines = transfers ? clampLines(qint64(o.lines) * 4 / 100 / transfers) : 0;
  qint64 saleLines = qint64(o.lines) - qint64(supplyLines) * supplies - qint64(transferLines) * transfers;
  // If the sales cannot get one line each, supplies and transfers shrink to a single line.
  if (saleLines < sales) {
    supplyLines = transferLines = 1;
    saleLines = qint64(o.lines) - supplies - transfers;
  }
  // If the sales cannot hold the remaining lines, supplies and transfers take the whole catalogue.
  // If the split still does not fit, it throws, which checkOptions cannot foresee.
  if (saleLines > qint64(sales) * o.goods) {  // the sales cannot hold the rest: bigger supplies
    supplyLines = o.goods;
    transferLines = transfers ? o.goods : 0;
    saleLines = qint64(o.lines) - qint64(supplyLines) * supplies - qint64(transferLines) * transfers;
    if (saleLines < sales || saleLines > qint64(sales) * o.goods)
      throw std::invalid_argument("the lines cannot be spread over the orders");
  }
  // lines of each sale: around the mean, then evened out to the exact total
  std::vector<int> saleLineCount(static_cast<size_t>(sales));
  {
    // Draws counts in 1..2·mean−1, whose average is the mean. For mean 5, spread is 8 and counts
    // run 1..9.
    const double mean = double(saleLines) / sales;
    const int spread = std::max(0, int(2 * mean) - 2);
    qint64 sum = 0;
    for (auto& k : saleLineCount) {
      k = std::min(o.goods, 1 + rnd.below(spread + 1));
      sum += k;
    }
    // Walks the orders round-robin, adding or removing one line at a time until the total is
    // exact. The bounds checked above guarantee the walk ends.
    for (size_t i = 0; sum != saleLines; i = (i + 1) % saleLineCount.size()) {
      int& k = saleLineCount[i];
      if (sum < saleLines && k < o.goods) ++k, ++sum;
      else if (sum > saleLines && k > 1) --k, --sum;
    }
  }

  // stock balances, per store and article, as the order procedures keep them
  QHash<qint64, qint64> balance;
  // The key is store × 10^7 + article. Articles stay below 10^7, so the reserves loop can split
  // the key back. A zero quantity creates no entry.
  auto move = [&](int store, int art, qint64 qty) {
    if (qty) balance[qint64(store) * 10000000 + art] += qty;
  };
  // client orders per customer, for the payups
  struct ClientOrder {
    int id;
    QDate date;
    // The corrected total minus the ordinary total.
    qint64 difference;  // cents
  };
  // Keyed by distributor index.
  QHash<int, QVector<ClientOrder>> clientOrders;

  ArticlePicker picker(o.goods);
  // Order ids run from 1 in plan order. The final value seeds the order generator.
  int orderId = 0;
  // Sales consume saleLineCount in plan order across all periods.
  size_t nextSale = 0;
  int salesLeft = sales;
  struct Planned {
    QDate date;
    int kind;  // 0 supply, 1 transfer (to store `to`), 2 sale
    int to;
  };
  for (int p = p0; p <= pN; ++p) {
    const int index = p - p0;
    QVector<Planned> plan;
    plan.append({dayIn(rnd, p, today), 0, 0});
    plan.append({dayIn(rnd, p, today), 0, 0});
    if (transfers)
      for (int s = 1; s <= otherStores; ++s) plan.append({dayIn(rnd, p, today), 1, s});
    // Each period gets sales / periods sales, and the last takes the remainder. For 1000 sales
    // over 12 periods that is 83 each and 87 in the last.
    const int periodSales = p == pN ? salesLeft : sales / o.periods;
    salesLeft -= periodSales;
    for (int k = 0; k < periodSales; ++k) plan.append({dayIn(rnd, p, today), 2, 0});
    // The sort is stable, so orders on the same day keep their planned order: supplies, then
    // transfers, then sales. Order ids therefore rise with the date.
    std::stable_sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) { return a.date < b.date; });
    // every period but the current one has been sent in a month report
    const int session = p == pN ? 0 : index + 1;
    // The number of distributors registered by the period's first day, using the same linear rule
    // as the registration dates, so buyers are only people already registered.
    const int registeredAtStart = int(qint64(n) * officeOpened.daysTo(periods::firstDate(p)) /
                                      std::max<qint64>(1, officeOpened.daysTo(today)));

    for (const Planned& pl : plan) {
      ++orderId;
      // The defaults describe a sale: category 2, ordinary type, one to three of each article.
      int sender, lineCount, pc = 2, type = kOrdinary, typeCp = 0, paydesk = 0, qtyLo = 1, qtyHi = 3;
      QString cust;
      int custStore = -1;  // the buyer's store index when the buyer is a store
      int buyer = -1;      // the buyer's distributor index
      Decimal amountCp = money(0);
      if (pl.kind == 0) {
        // A supply goes from the supplier to the main store at category 1, with 40..400 of each
        // article.
        sender = supplier, custStore = 0, lineCount = supplyLines, pc = 1, paydesk = 2, qtyLo = 40, qtyHi = 400;
      } else if (pl.kind == 1) {
        // A transfer goes from the main store to store pl.to, with 5..60 of each article.
        sender = 0, custStore = pl.to, lineCount = transferLines, pc = 1, paydesk = 1, qtyLo = 5, qtyHi = 60;
      } else {
        lineCount = saleLineCount[nextSale++];
        // The clamp keeps at least one candidate when no one was registered yet.
        buyer = rnd.below(std::clamp(registeredAtStart, 1, n));
        // 80 % of sales go through the buyer's home store, the rest through the main store.
        sender = rnd.chance(80) ? homeStore[size_t(buyer)] : 0;
        const int r = rnd.below(100);
        // Roughly 1 % of sales are returns and 3 % are client orders. Client orders in the current
        // period stay unpaid, and earlier ones are paid, with CP amount 1.15.
        if (r < 1) type = kReturn;
        else if (r < 4) type = p == pN ? kClientUnpaid : kClientPaid, typeCp = 1, amountCp = Decimal::fromUnits(115, 2);
      }
      if (custStore >= 0) cust = storeIds[custStore];
      else cust = distributorId(buyer);

      const std::vector<int> arts = picker.pick(rnd, lineCount);
      qint64 sumScores = 0, sumPrices = 0, sumCp = 0;
      struct Line {
        int art;
        int qty;
      };
      QVector<Line> lines;
      lines.reserve(int(arts.size()));
      for (int a : arts) {
        // a distributor mostly takes one of a kind, a store a carton or a pallet
        const int qty = qtyHi <= 3 ? (rnd.chance(70) ? 1 : rnd.chance(65) ? 2 : 3) : rnd.between(qtyLo, qtyHi);
        lines.append({a, qty});
        const qint64 pr = price[size_t(a)][size_t(pc)];
        sumScores += score[size_t(a)] * qty;
        // For a client order the next line rounds price × 1.15 to whole roubles. 1250 cents gives
        // (143750 + 5000) / 10000 = 14, so 1400 cents a unit.
        sumPrices += pr * qty;
        // the corrected price is the price times 1.15 rounded to whole roubles
        if (typeCp == 1) sumCp += (pr * 115 + 5000) / 10000 * 100 * qty;
        // a line takes its quantity from the sender and gives it to a buying store; a return the other way
        const qint64 q = type == kReturn ? -qty : qty;
        // The sender loses the quantity, and only a buying store gains it, since distributors hold
        // no stock. A return's negative quantity puts goods back at the sender.
        move(sender, article(a), -q);
        if (custStore >= 0) move(custStore, article(a), q);
      }
      // Records only the difference, which a payup later adds up.
      if (typeCp == 1) clientOrders[buyer].append({orderId, pl.date, sumCp - sumPrices});
      // A random second from 9:00:00 to 17:59:59.
      const QTime at = QTime(9, 0).addSecs(rnd.below(9 * 3600));
      // The creation and edit stamps are identical.
      orders.add({orderId, cust, storeIds[sender], pl.date, p, pc, typeCp, amountCp, paydesk, money(sumScores),
                  money(sumPrices), type, session, pl.date, at, kOc, pl.date, at, kOc});
      for (const Line& l : lines)
        items.add({orderId, article(l.art), l.qty, money(score[size_t(l.art)]), money(price[size_t(l.art)][size_t(pc)])});
    }
  }
  // Flushes the pending orders first, then the last items.
  items.flush();

  // ---- the stock the orders leave -----------------------------------------------------------
  RowInserter reserves(tr, "RESERVES", {"RES_PERIOD_ID", "RES_STORE_ID", "RES_ARTICLE", "RES_QTY"},
                       {"INTEGER", "VARCHAR(10)", "INTEGER", "INTEGER"}, 100);
  {
    // QHash order is arbitrary, so the keys are sorted to write reserves by store and then
    // article.
    QVector<qint64> keys = QVector<qint64>(balance.keyBegin(), balance.keyEnd());
    std::sort(keys.begin(), keys.end());
    // Period 0 holds the stock the orders leave. The supplier's balances come out negative,
    // because it only ever sends.
    for (qint64 k : keys) reserves.add({0, storeIds[int(k / 10000000)], int(k % 10000000), balance.value(k)});
    reserves.flush();
  }

  // ---- money: finance records, payups, bonuses ----------------------------------------------
  RowInserter finances(tr, "FINANCES",
                       {"FIN_ID", "FIN_STORE_ID", "FIN_GRANTEE_ID", "FIN_DATE", "FIN_PERIOD", "FIN_TYPE",
                        "FIN_CURRENCY", "FIN_SUM", "FIN_PAYDESK", "FIN_REMARK", "FIN_CR_DATE", "FIN_CR_TIME",
                        "FIN_CR_OC", "FIN_ED_DATE", "FIN_ED_TIME", "FIN_OC"},
                       {"INTEGER", "VARCHAR(10)", "VARCHAR(10)", "DATE", "INTEGER", "INTEGER", "INTEGER",
                        "NUMERIC(18,2)", "INTEGER", "VARCHAR(500)", "DATE", "TIME", "VARCHAR(6)", "DATE", "TIME",
                        "VARCHAR(6)"},
                       40);
  // each store pays the main store (the main store pays the supplier) some times a period
  const int finPerPeriod = std::clamp(o.orders / std::max(1, nStores * o.periods * 8), 2, 100);
  int finId = 0;
  // For 100000 orders, 10 stores and 12 periods: 100000 / 960 = 104 payments, clamped to 100 each
  // period. Every store except the supplier pays.
  for (int p = p0; p <= pN; ++p)
    for (int s = 0; s < supplier; ++s)
      for (int k = 0; k < finPerPeriod; ++k) {
        const QDate d = dayIn(rnd, p, today);
        // About one payment in ten is type 1, with the withheld remark.
        const bool withheld = rnd.chance(10);
        // The main store pays the supplier and every other store pays the main store. Amounts run
        // from 100.00 to 200000.00, and the paydesk is 0..2.
        finances.add({++finId, storeIds[s], s == 0 ? storeIds[supplier] : storeIds[0], d, p, withheld ? 1 : 0, 643,
                      money(qint64(rnd.between(1000, 2000000)) * 10), rnd.below(3),
                      withheld ? QStringLiteral("Удержано за доставку") : QStringLiteral("Оплата за продукцию"), d,
                      noon, kOc, d, noon, kOc});
      }
  finances.flush();

  RowInserter payups(tr, "PAYUPS",
                     {"PU_ID", "PU_CUST_ID", "PU_SUM", "PU_SUM_ON_HAND", "PU_DATE", "PU_TIME", "PU_INITIAL_DATE",
                      "PU_FINAL_DATE", "PU_PAYDESK", "PU_TYPE", "PU_CR_DATE", "PU_CR_TIME", "PU_CR_OC", "PU_LE_DATE",
                      "PU_LE_TIME", "PU_OC"},
                     {"INTEGER", "VARCHAR(10)", "NUMERIC(18,2)", "NUMERIC(18,2)", "DATE", "TIME", "DATE", "DATE",
                      "INTEGER", "INTEGER", "DATE", "TIME", "VARCHAR(6)", "DATE", "TIME", "VARCHAR(6)"},
                     40);
  // Flushing payup orders first writes the payups they refer to.
  RowInserter payupOrders(tr, "PAYUP_ORDERS", {"PO_PU_ID", "PO_ORDER_ID"}, {"INTEGER", "INTEGER"}, 200, &payups);
  int payupId = 0;
  {
    // one payup per customer covers the client orders of the past periods (those of type 4)
    QList<int> buyers = clientOrders.keys();
    // The buyers are sorted so that payup ids do not depend on hash order.
    std::sort(buyers.begin(), buyers.end());
    for (int b : buyers) {
      QVector<ClientOrder> paid;
      // Only client orders dated before the current period start are paid, which are exactly those
      // of type kClientPaid.
      for (const ClientOrder& c : clientOrders.value(b))
        if (c.date < periods::firstDate(pN)) paid.append(c);
      if (paid.isEmpty()) continue;
      qint64 sum = 0;
      QDate first = paid.front().date, last = first;
      for (const ClientOrder& c : paid) {
        sum += c.difference;
        first = std::min(first, c.date);
        last = std::max(last, c.date);
      }
      // Dated three days after the last order, but never after today.
      const QDate on = std::min(today, last.addDays(3));
      ++payupId;
      // The sum on hand keeps the sum minus 13 %, rounded half up: 10000 cents leave 8700.
      payups.add({payupId, distributorId(b), money(sum), money(sum - (sum * 13 + 50) / 100), on, noon, first, last, 0,
                  1, on, noon, kOc, on, noon, kOc});
      for (const ClientOrder& c : paid) payupOrders.add({payupId, c.id});
    }
    payupOrders.flush();
  }

  RowInserter bonuses(tr, "BONUSES",
                      {"BNS_PERIOD_ID", "BNS_DISTR_ID", "BNS_BASIC_NAME", "BNS_DISTR_NAME", "BNS_BONUS", "BNS_TYPE_CB",
                       "BNS_AMOUNT_CB", "BNS_BONUS_ON_HAND", "BNS_STORE_ID", "BNS_CR_DATE", "BNS_CR_TIME", "BNS_CR_OC",
                       "BNS_LE_DATE", "BNS_LE_TIME", "BNS_OC"},
                      {"INTEGER", "VARCHAR(10)", "VARCHAR(150)", "VARCHAR(150)", "NUMERIC(18,2)", "INTEGER",
                       "NUMERIC(18,2)", "NUMERIC(18,2)", "VARCHAR(10)", "DATE", "TIME", "VARCHAR(6)", "DATE", "TIME",
                       "VARCHAR(6)"},
                      40);
  // the bonuses of every closed period: about one distributor in thirty earns one
  for (int p = p0; p < pN; ++p) {
    // The number registered by the period's last day, at least 1 and at most n.
    const int registered = std::clamp(int(qint64(n) * officeOpened.daysTo(periods::lastDate(p)) /
                                          std::max<qint64>(1, officeOpened.daysTo(today))), 1, n);
    // Paid on the tenth day of the next period.
    const QDate paidOn = periods::firstDate(p + 1).addDays(9);
    // Steps of 1..59, averaging 30, starting at 0..29: about one registered distributor in thirty.
    for (int i = rnd.below(30); i < registered; i += 1 + rnd.below(59)) {
      // 1.00 to 20000.00.
      const qint64 bonus = qint64(rnd.between(100, 2000000));
      const int typeCb = rnd.chance(10) ? 1 : 0;
      // With type 1, up to 50.00 is withheld and the rest is on hand. Otherwise 1.00 is recorded
      // and the whole bonus is on hand.
      const qint64 amountCb = typeCb == 1 ? std::min<qint64>(bonus, 5000) : 100;
      // The basic name is the first word of the full name, the surname, in Latin capitals.
      bonuses.add({p, distributorId(i), latin(names[i].section(QLatin1Char(' '), 0, 0)), names[i], money(bonus), typeCb,
                   money(amountCb), money(typeCb == 1 ? bonus - amountCb : bonus),
                   rnd.chance(5) ? kNoStore : storeIds[homeStore[size_t(i)]], paidOn, noon, kOc, paidOn, noon, kOc});
    }
  }
  bonuses.flush();

  // ---- the generators continue after the keys taken, and the office's settings -------------
  auto setGenerator = [&](const char* name, int value) {
    // Each generator is set to the last key used, so the program's next insert continues after it.
    run(QStringLiteral("set generator %1 to %2").arg(QLatin1String(name)).arg(value));
  };
  setGenerator("GEN_ORDERS_ID", orderId);
  setGenerator("GEN_FINANCES_ID", finId);
  setGenerator("GEN_PAYUPS_ID", payupId);
  setGenerator("GEN_SERIES_ID", nSeries);
  setGenerator("GEN_PRICES_CATEGORIES_ID", kCategories);
  // Closed periods were given sessions 1..periods−1, and the current period got 0.
  setGenerator("GEN_SESSION_ID", o.periods - 1);
  fb::Statement setting(tr, "execute procedure SP_I_U_SETTING(:NAME, :I, null, null, null, :C, :S, 1, 1)");
  // Runs the settings procedure once per call with four named values; the other values stay fixed
  // in the SQL.
  auto set = [&](const QString& name, const fb::Value& i, const fb::Value& c, const fb::Value& s) {
    setting.setParam("NAME", name);
    setting.setParam("I", i);
    setting.setParam("C", c);
    setting.setParam("S", s);
    setting.execute();
  };
  set(QStringLiteral("Main_Store_ID"), nullptr, nullptr, storeIds[0]);
  set(QStringLiteral("ID_Length"), 7, nullptr, nullptr);
  set(QStringLiteral("ID_Lead_Char"), nullptr, QStringLiteral("0"), nullptr);
  // All rows and settings become visible together here.
  tr.commit();

  GenStats stats;
  for (const RowInserter* r : {&periodRows, &categories, &customers, &stores, &distributors, &series, &goods, &prices,
                               &orders, &items, &reserves, &finances, &payups, &payupOrders, &bonuses}) {
    // Reports the rows each inserter added, per table.
    stats.rows.insert(r->table(), r->rows());
    stats.totalRows += r->rows();
  }
  // Wall-clock seconds of the fill.
  stats.seconds = double(timer.nsecsElapsed()) / 1e9;
  // Processor time this process used over the same span.
  stats.cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  return stats;
}

}  // namespace tvx::gen
