/*
 * Fills a newly created database with one fixed demo office inside a single transaction. It writes
 * settings, three monthly periods ending with the current one, two price categories, three stores,
 * three series and eleven goods, a sponsor tree of forty distributors, monthly supplies and
 * purchases, the branch's payments, and some bonuses. Filler sends plain statements through run
 * and stored procedures through one reused ProcedureCaller; its order method follows the order
 * dialogs' call sequence so that the stock moves. Sequence provides a fixed pseudo-random stream,
 * so the purchases repeat from run to run and only the dates follow the current day. The commit is
 * reached only after every write.
 */
#include "app/DemoOffice.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

#include "util/PeriodCodes.h"

namespace tvx {

namespace {

// Store and operator ids are seven-character texts. This matches the ID_Length and ID_Lead_Char
// settings written at the start, as well as the zero-padded ids that number() gives the
// distributors.
const QString kOwnStore = QStringLiteral("0000001");
const QString kKazanStore = QStringLiteral("0000002");
const QString kSupplier = QStringLiteral("0000009");
const QString kOperator = QStringLiteral("DEMO");
// the time of day the demo's records are stamped with
const QTime kStampTime(10, 0);

// One catalogue row. Score and prices are kept as decimal text and parsed with Decimal::parse
// wherever they are written.
struct Good {
  int article;
  const char* name;
  int serie;
  const char* score;
  const char* supply;  // category 1
  const char* sale;    // category 2
};

// The serie values refer to the three SERIES rows inserted by fillDemoOffice. Every money text
// must stay a valid decimal, because the parse results are dereferenced when used.
const Good kGoods[] = {
    {1001, "Крем для рук питательный", 1, "4.50", "180.00", "250.00"},
    {1002, "Крем для лица дневной", 1, "7.00", "290.00", "390.00"},
    {1003, "Шампунь травяной", 1, "5.00", "210.00", "280.00"},
    {1004, "Бальзам для волос", 1, "5.50", "220.00", "300.00"},
    {1005, "Гель для душа", 1, "3.50", "150.00", "199.00"},
    {2001, "Витамин C, 60 таблеток", 2, "8.00", "320.00", "450.00"},
    {2002, "Омега-3, 90 капсул", 2, "12.50", "540.00", "720.00"},
    {2003, "Комплекс для суставов", 2, "15.00", "610.00", "850.00"},
    {2004, "Кальций с витамином D", 2, "6.00", "260.00", "350.00"},
    {3001, "Каталог продукции", 3, "0.00", "20.00", "30.00"},
    {3002, "Книга \"Здоровье семьи\"", 3, "0.00", "180.00", "240.00"},
};

// addDistributor indexes these arrays with n % 20 and n % 8. Their sizes must stay 20 and 8, or
// the indexes run past the end.
const char* const kSurnames[] = {"Иванова", "Петров", "Смирнова", "Кузнецов", "Попова", "Васильев", "Соколова",
                                 "Михайлов", "Новикова", "Фёдоров", "Морозова", "Волков", "Алексеева", "Лебедев",
                                 "Семёнова", "Егоров", "Павлова", "Козлов", "Степанова", "Николаев"};
const char* const kGivenNames[] = {"Анна Сергеевна", "Игорь Петрович", "Мария Ивановна", "Олег Николаевич",
                                   "Елена Викторовна", "Дмитрий Алексеевич", "Ольга Павловна", "Сергей Юрьевич"};
// addDistributor indexes this array with n % 4, so it needs exactly four entries.
const char* const kCities[] = {"Казань", "Набережные Челны", "Зеленодольск", "Альметьевск"};

// Pads with zeros on the left to seven characters, so 100 gives "0000100". A longer number is not
// cut.
QString number(int n) { return QString::number(n).rightJustified(7, QLatin1Char('0')); }

// A tiny repeatable sequence, so that every demo office is the same.
class Sequence {
 public:
  // The unsigned update wraps around by the language's rules. The value returned is the state's
  // upper bits reduced into [0, bound), and bound must be positive. Every call advances the state,
  // so adding, removing or reordering a draw changes every purchase after it.
  int next(int bound) {
    state_ = state_ * 1103515245u + 12345u;
    return int((state_ >> 16) % unsigned(bound));
  }

 private:
  // Every Sequence starts from this same state, which makes the demo's purchases repeat from run
  // to run.
  unsigned state_ = 20240601u;
};

// Holds the transaction by reference, so a Filler must not outlive it. Every write made through it
// goes into that one transaction.
class Filler {
 public:
  explicit Filler(fb::Transaction& tr) : tr_(tr), sp_(tr) {}

  // Prepares a fresh statement on each call and binds the named parameters. The select at the end
  // of fillDemoOffice also passes through here, and its result is not read.
  void run(const QString& sql, const QVector<QPair<QString, fb::Value>>& params = {}) {
    fb::Statement st(tr_, sql);
    for (const auto& [name, value] : params) st.setParam(name, value);
    st.execute();
  }

  // Writes one setting through SP_I_U_SETTING. The four values are its integer, float, char and
  // string forms; each caller fills one of them and passes empty values for the rest. The caller
  // is closed at the end so the next prepare can reuse it.
  void setting(const char* name, const fb::Value& i, const fb::Value& f, const fb::Value& c, const fb::Value& s) {
    sp_.prepare(QStringLiteral("SP_I_U_SETTING"));
    sp_.set(QStringLiteral("IP_PAR_NAME"), QString::fromLatin1(name));
    sp_.set(QStringLiteral("IP_PAR_INT_VALUE"), i);
    sp_.set(QStringLiteral("IP_PAR_FLT_VALUE"), f);
    sp_.set(QStringLiteral("IP_PAR_CHAR_VALUE"), c);
    sp_.set(QStringLiteral("IP_PAR_STR_VALUE"), s);
    sp_.set(QStringLiteral("IP_PAR_TYPE"), 1);
    sp_.set(QStringLiteral("IP_IGNORE_TYPE"), 1);
    sp_.execute();
    sp_.close();
  }

  // Inserts the period only if no row with that code exists, so a period the new database already
  // holds is left as it is. Names and bounds come from periods:: for the code.
  void period(int code) {
    fb::Statement q(tr_, QStringLiteral("select count(*) from PERIODS where PER_ID = :P"));
    q.setParam(QStringLiteral("P"), code);
    q.execute();
    if (q.field(0).toInt() > 0) return;
    run(QStringLiteral("insert into PERIODS (PER_ID, PER_SHOT_NAME, PER_NAME, PER_FIRST_DATE, PER_LAST_DATE) "
                       "values (:ID, :S, :N, :F, :L)"),
        {{QStringLiteral("ID"), code},
         {QStringLiteral("S"), periods::shortName(code)},
         {QStringLiteral("N"), periods::longName(code)},
         {QStringLiteral("F"), periods::firstDate(code)},
         {QStringLiteral("L"), periods::lastDate(code)}});
  }

  // An order saved as the order dialogs save one: the header, then the lines through the work
  // table, so that the stock moves.
  void order(const QString& cust, const QString& sender, const QDate& date, int pc,
             const QVector<QPair<const Good*, int>>& lines) {
    // The period is derived from the order's date, so every order falls into the period of its own
    // month.
    const int period = periods::codeOf(date);
    sp_.prepare(QStringLiteral("SP_INSERT_ORDER"));
    sp_.set(QStringLiteral("IP_ORDER_CUST_ID"), cust);
    sp_.set(QStringLiteral("IP_ORDER_SENDER_ID"), sender);
    sp_.set(QStringLiteral("IP_ORDER_DATE"), date);
    sp_.set(QStringLiteral("IP_ORDER_PERIOD"), period);
    sp_.set(QStringLiteral("IP_ORDER_PC"), pc);
    sp_.set(QStringLiteral("IP_ORDER_TYPE_CP"), 0);
    sp_.set(QStringLiteral("IP_ORDER_AMOUNT_CP"), Decimal());
    sp_.set(QStringLiteral("IP_ORDER_PAYDESK"), 0);
    sp_.set(QStringLiteral("IP_ORDER_TYPE"), 0);
    sp_.set(QStringLiteral("IP_ORDER_SESSION_ID"), 0);
    sp_.set(QStringLiteral("IP_ORDER_CUR_DATE"), date);
    sp_.set(QStringLiteral("IP_ORDER_CUR_TIME"), kStampTime);
    sp_.set(QStringLiteral("IP_ORDER_OC"), kOperator);
    sp_.execute();
    // The new order's id comes back from the insert procedure. It is read before close because it
    // keys the item and save calls that follow.
    const int id = int(sp_.out(QStringLiteral("OP_ORDER_ID")).toInt());
    sp_.close();
    call(QStringLiteral("SP_PREPARE_ITEMS"), {{QStringLiteral("IP_ORDER_ID"), id}});
    // Each line goes into the work table with the good's score and the price of the order's
    // category: the supply price for category 1, the sale price for any other.
    for (const auto& [good, qty] : lines)
      call(QStringLiteral("SP_INSERT_TEMP_ITEMS"),
           {{QStringLiteral("IP_ITEM_ORDER_ID"), id},
            {QStringLiteral("IP_ITEM_ARTICLE"), good->article},
            {QStringLiteral("IP_ITEM_QTY"), qty},
            {QStringLiteral("IP_IS_SUPLLY"), 0},
            {QStringLiteral("IP_ITEM_SCORE"), *Decimal::parse(QString::fromLatin1(good->score))},
            {QStringLiteral("IP_ITEM_PRICE"), *Decimal::parse(QString::fromLatin1(pc == 1 ? good->supply : good->sale))}});
    // The save comes last, after every line is in the work table. Sign 1 and the same date and
    // time stamp are passed to it.
    call(QStringLiteral("SP_SAVE_ORDER"), {{QStringLiteral("IP_ORDER_ID"), id},
                                          {QStringLiteral("IP_SIGN"), 1},
                                          {QStringLiteral("IP_CUR_DATE"), date},
                                          {QStringLiteral("IP_CUR_TIME"), kStampTime},
                                          {QStringLiteral("IP_OC"), kOperator}});
  }

 private:
  // Runs a procedure that has no outputs to read, then closes the shared caller for the next
  // prepare.
  void call(const QString& name, const QVector<QPair<QString, fb::Value>>& inputs) {
    sp_.prepare(name);
    for (const auto& [param, value] : inputs) sp_.set(param, value);
    sp_.execute();
    sp_.close();
  }

  fb::Transaction& tr_;
  fb::ProcedureCaller sp_;
};

}  // namespace

// Attaches with the same parameters the database was created with. It assumes none of these rows
// exist yet, because the stores, series, goods, distributors and payments are inserted with fixed
// keys.
void fillDemoOffice(const fb::ConnectParams& params) {
  fb::Attachment att;
  att.attach(params);
  fb::Transaction tr(att);
  tr.start();
  Filler f(tr);
  Sequence random;

  // The own store becomes the main store. The ID length of 7 and the lead character '0' match the
  // ids this file builds.
  f.setting("Main_Store_ID", {}, {}, {}, kOwnStore);
  f.setting("Markup_Sale", {}, 1.25, {}, {});
  f.setting("Markup_Retail", {}, 1.1, {}, {});
  f.setting("Markup_Region", {}, 1.05, {}, {});
  f.setting("Deduct_Interest", {}, 0.13, {}, {});
  f.setting("ID_Length", 7, {}, {}, {});
  f.setting("ID_Lead_Char", {}, {}, QStringLiteral("0"), {});

  const QDate today = QDate::currentDate();
  // The two previous months and the current one, derived from today. Each gets its period before
  // any order or payment dated in it is written.
  const QDate months[] = {today.addMonths(-2), today.addMonths(-1), today};
  for (const QDate& m : months) f.period(periods::codeOf(m));

  // Categories 1 and 2 are the ones the goods' supply and sale prices and the stores' price
  // settings refer to.
  for (const auto& [id, name] : QVector<QPair<int, QString>>{{1, QStringLiteral("Закупочная")},
                                                            {2, QStringLiteral("Продажная")}})
    f.run(QStringLiteral("insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (:ID, :N, 643, 1)"),
          {{QStringLiteral("ID"), id}, {QStringLiteral("N"), name}});

  struct Store {
    QString id;
    const char* name;
    int type;
    const char* address;
  };
  // Each store is also written as a customer whose CUST_IS and CUST_STORE_ID point at itself. Each
  // is registered three years back, buys at category 1 and sells at category 2.
  for (const Store& s : {Store{kOwnStore, "Офис на Баумана", 3, "Казань, ул. Баумана, 12"},
                         Store{kKazanStore, "Склад в Челнах", 3, "Набережные Челны, пр. Мира, 40"},
                         Store{kSupplier, "Поставщик продукции", 1, "Москва, ул. Складская, 1"}}) {
    f.run(QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (:ID, :ID, :ID, :T)"),
          {{QStringLiteral("ID"), s.id}, {QStringLiteral("T"), s.type}});
    f.run(QStringLiteral("insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_RESP_NAME, STORE_ADDRESS, "
                         "STORE_TELEPHONES, STORE_SUPLLY_PC, STORE_SALE_PC, STORE_TYPE_CP, STORE_AMOUNT_CP, "
                         "STORE_REG_DATE, STORE_OC) values (:ID, :N, '0000100', 'Иванова Анна Сергеевна', :A, "
                         "'+7 843 200-00-00', 1, 2, 0, 0, :D, :OC)"),
          {{QStringLiteral("ID"), s.id},
           {QStringLiteral("N"), QString::fromUtf8(s.name)},
           {QStringLiteral("A"), QString::fromUtf8(s.address)},
           {QStringLiteral("D"), today.addYears(-3)},
           {QStringLiteral("OC"), kOperator}});
  }

  // Series ids 1 to 3 are the values that kGoods' serie fields refer to.
  f.run(QStringLiteral("insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE, SERIE_FONT_COLOR, "
                       "SERIE_BACKGROUND_COLOR) values (1, 'Косметика', 0, 0, 8388608, 16777215)"));
  f.run(QStringLiteral("insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE, SERIE_FONT_COLOR, "
                       "SERIE_BACKGROUND_COLOR) values (2, 'Витамины', 0, 0, 32768, 15794175)"));
  f.run(QStringLiteral("insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) "
                       "values (3, 'Литература', 1, 2)"));
  // Each good gets its catalogue row and one PRICES row per category, using the same texts as its
  // supply and sale fields.
  for (const Good& g : kGoods) {
    f.run(QStringLiteral("insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, "
                         "GOOD_SERIE_ID, GOOD_TYPE) values (:A, :N, :S, :P1, :P2, :SER, 0)"),
          {{QStringLiteral("A"), g.article},
           {QStringLiteral("N"), QString::fromUtf8(g.name)},
           {QStringLiteral("S"), *Decimal::parse(QString::fromLatin1(g.score))},
           {QStringLiteral("P1"), *Decimal::parse(QString::fromLatin1(g.supply))},
           {QStringLiteral("P2"), *Decimal::parse(QString::fromLatin1(g.sale))},
           {QStringLiteral("SER"), g.serie}});
    for (int pc : {1, 2})
      f.run(QStringLiteral("insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (:A, :C, :P)"),
            {{QStringLiteral("A"), g.article},
             {QStringLiteral("C"), pc},
             {QStringLiteral("P"), *Decimal::parse(QString::fromLatin1(pc == 1 ? g.supply : g.sale))}});
  }

  // the sponsor tree: one leader, three levels of three below each member
  QStringList members;
  // Distributor ids count up from 100, and n is the number of distributors already added. For
  // example, n = 3 gives id 0000103, placed at the second store because 3 % 4 == 3. On level 1 it
  // is registered 18 + 3 = 21 months before today.
  int next = 100;
  auto addDistributor = [&](const QString& sponsor, int level) {
    const QString id = number(next);
    const int n = next - 100;
    ++next;
    const QString name = QString::fromUtf8(kSurnames[n % 20]) + QLatin1Char(' ') + QString::fromUtf8(kGivenNames[n % 8]);
    f.run(QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (:ID, :IS, :S, :T)"),
          {{QStringLiteral("ID"), id},
           {QStringLiteral("IS"), sponsor},
           {QStringLiteral("S"), n % 4 == 3 ? kKazanStore : kOwnStore},
           {QStringLiteral("T"), level < 3 ? 1001 : 1000}});
    f.run(QStringLiteral("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_BIRTHDAY, DISTR_SEX, DISTR_COUNTRY, "
                         "DISTR_CITY, DISTR_TELEPHONES, DISTR_REG_DATE) values (:ID, :N, :B, :SEX, "
                         "'Российская Федерация', :C, :T, :R)"),
          {{QStringLiteral("ID"), id},
           {QStringLiteral("N"), name},
           {QStringLiteral("B"), QDate(1960 + n % 35, 1 + n % 12, 1 + (n * 7) % 28)},
           {QStringLiteral("SEX"), n % 2 == 0 ? 1 : 0},
           {QStringLiteral("C"), QString::fromUtf8(kCities[n % 4])},
           {QStringLiteral("T"), QStringLiteral("+7 917 %1-%2").arg(100 + n).arg(10 + n % 90)},
           {QStringLiteral("R"), today.addMonths(-(24 - level * 6) - n % 5)}});
    members << id;
    return id;
  };
  // The leader has an empty sponsor and forms level 0 of the tree.
  const QString leader = addDistributor(QString(), 0);
  QStringList level = {leader};
  // The tree is built breadth-first: 1 + 3 + 9 + 27 gives 40 members, with ids 0000100 to 0000139.
  // members therefore lists the leader first, then level 1, and so on down.
  for (int depth = 1; depth <= 3; ++depth) {
    QStringList below;
    for (const QString& sponsor : level)
      for (int i = 0; i < 3; ++i) below << addDistributor(sponsor, depth);
    level = below;
  }

  // the stock comes in from the supplier at the start of each month, then the distributors buy
  for (const QDate& month : months) {
    // On day 1, both stores receive 120 and 30 of every good from the supplier at category 1. This
    // comes before the month's sales so the stock covers them.
    const QDate first(month.year(), month.month(), 1);
    QVector<QPair<const Good*, int>> supply, branch;
    for (const Good& g : kGoods) {
      supply.append({&g, 120});
      branch.append({&g, 30});
    }
    f.order(kOwnStore, kSupplier, first, 1, supply);
    f.order(kKazanStore, kSupplier, first, 1, branch);
    // Only the current month compares equal to today. Its purchases are therefore dated no later
    // than today, while earlier months use all their days.
    const int lastDay = month == today ? today.day() : month.daysInMonth();
    for (const QString& member : members) {
      // About one draw in three skips the member for this month.
      if (random.next(3) == 0) continue;  // not everybody buys every month
      QVector<QPair<const Good*, int>> lines;
      const int count = 1 + random.next(3);
      // Between one and three goods are drawn, each with quantity 1 to 3. A good already in the
      // order is not added twice, so an order can have fewer lines than drawn, but never none,
      // because the first draw is always kept.
      for (int i = 0; i < count; ++i) {
        const Good* g = &kGoods[random.next(int(std::size(kGoods)))];
        bool taken = false;
        for (const auto& l : lines) taken = taken || l.first == g;
        if (!taken) lines.append({g, 1 + random.next(3)});
      }
      // Members buy from the own store at category 2, on a day drawn from 1 to lastDay.
      f.order(member, kOwnStore, QDate(month.year(), month.month(), 1 + random.next(lastDay)), 2, lines);
    }
  }

  // payments of the branch to the office
  int fin = 1;
  for (const QDate& month : months) {
    // written on the day of the payment, as the finance procedures stamp a new record
    const QDate day(month.year(), month.month(), std::min(20, month.daysInMonth()));
    f.run(QStringLiteral("insert into FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, "
                         "FIN_CURRENCY, FIN_SUM, FIN_PAYDESK, FIN_REMARK, FIN_CR_DATE, FIN_CR_TIME, FIN_CR_OC, "
                         "FIN_ED_DATE, FIN_ED_TIME, FIN_OC) values (:ID, :S, :G, :D, :P, 0, 643, :SUM, 0, "
                         "'Оплата за продукцию', :D, :T, :OC, :D, :T, :OC)"),
          {{QStringLiteral("ID"), fin++},
           {QStringLiteral("S"), kKazanStore},
           {QStringLiteral("G"), kOwnStore},
           {QStringLiteral("D"), day},
           {QStringLiteral("T"), kStampTime},
           {QStringLiteral("P"), periods::codeOf(month)},
           {QStringLiteral("SUM"), Decimal::fromInt(60000 + 2500 * fin, 2)},
           {QStringLiteral("OC"), kOperator}});
  }
  // Advances the FINANCES generator by 10, ahead of the ids 1 to 3 written explicitly above.
  f.run(QStringLiteral("select gen_id(GEN_FINANCES_ID, 10) from RDB$DATABASE"));

  // last month's bonuses of the first members, paid out at their stores, entered on its last day
  const QDate bonusDay(months[1].year(), months[1].month(), months[1].daysInMonth());
  // The first six members are the leader, the three on level 1 and the first two on level 2. Their
  // amounts come from fromInt with 3000 down to 1000 in steps of 400. The store comes from each
  // distributor's customer row through the join, so an id without both rows inserts nothing.
  for (int i = 0; i < 6; ++i) {
    const Decimal bonus = Decimal::fromInt(3000 - 400 * i, 2);
    f.run(QStringLiteral("insert into BONUSES (BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, "
                         "BNS_TYPE_CB, BNS_AMOUNT_CB, BNS_BONUS_ON_HAND, BNS_STORE_ID, BNS_CR_DATE, BNS_CR_TIME, "
                         "BNS_CR_OC, BNS_LE_DATE, BNS_LE_TIME, BNS_OC) select :P, D.DISTR_ID, upper(D.DISTR_NAME), "
                         "D.DISTR_NAME, :B, 0, 1, :B, C.CUST_STORE_ID, :D, :T, :OC, :D, :T, :OC from DISTRIBUTORS D "
                         "join CUSTOMERS C on C.CUST_ID = D.DISTR_ID where D.DISTR_ID = :ID"),
          {{QStringLiteral("P"), periods::codeOf(months[1])},
           {QStringLiteral("B"), bonus},
           {QStringLiteral("D"), bonusDay},
           {QStringLiteral("T"), kStampTime},
           {QStringLiteral("OC"), kOperator},
           {QStringLiteral("ID"), members[i]}});
  }
  // The commit happens only here, after every write, and the attachment is released afterwards.
  tr.commit();
  att.detach();
}

}  // namespace tvx
