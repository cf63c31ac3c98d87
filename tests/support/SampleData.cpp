/*
 * Fills a Firebird database with a small fixed office. fillSampleOffice writes everything in one
 * transaction committed at the end: price categories first, then stores with their customer rows,
 * distributors, series, goods and prices, then orders with lines, finances, payups and bonuses.
 * Each of these is dated around the current date and period. It then moves the key generators on
 * and stores three settings. addSampleStock adds, in its own transaction, the stock rows those
 * orders imply. Keys match the constants in sample, so tests can check results against them.
 */
#include "support/SampleData.h"

#include <QDate>

#include "data/fb/Fb.h"
#include "util/PeriodCodes.h"

namespace tvx::test {

void fillSampleOffice(const QString& path) {
  fb::Attachment att;
  att.attach({path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
  fb::Transaction tr(att);
  tr.start();
  // Prepares a fresh statement in the shared transaction for every call, binds each parameter by
  // its name and executes it.
  auto run = [&](const QString& sql, const QVector<QPair<QString, fb::Value>>& params = {}) {
    fb::Statement st(tr, sql);
    for (const auto& p : params) st.setParam(p.first, p.second);
    st.execute();
  };
  // Period and dates both come from the clock, so the sample always sits in the current period,
  // whatever day the tests run.
  const int period = periods::codeOf(QDate::currentDate());
  const QDate today = QDate::currentDate();

  // Inserted before the stores, whose supply and sale categories refer to keys 1 and 2.
  for (const auto& [id, name] : QVector<QPair<int, QString>>{{1, "Закупочная"}, {2, "Продажная"}, {3, "Розничная"}})
    run("insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (:ID, :NAME, 643, 1)",
        {{"ID", id}, {"NAME", name}});

  struct Store {
    QString id, name;
    int type;
  };
  // Each store also gets a CUSTOMERS row whose number serves as its own id, CUST_IS and store id.
  // The supplier differs only in its type, 1 instead of 3.
  for (const Store& s : {Store{"0000001", "Главный склад", 3}, Store{"0000002", "Склад на Ленина", 3},
                         Store{"0000009", "Поставщик продукции", 1}}) {
    run("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values (:ID, :ID, :ID, :T)",
        {{"ID", s.id}, {"T", s.type}});
    run("insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_RESP_NAME, STORE_ADDRESS, STORE_SUPLLY_PC, "
        "STORE_SALE_PC, STORE_TYPE_CP, STORE_AMOUNT_CP, STORE_REG_DATE, STORE_OC) "
        "values (:ID, :NAME, '0000100', 'Иванова Мария Петровна', 'ул. Ленина, 1', 1, 2, 0, 0, '2020-01-15', 'SJ9878')",
        {{"ID", s.id}, {"NAME", s.name}});
  }
  // The first-level distributor has an empty CUST_IS and belongs to the main store. Her
  // DISTRIBUTORS row repeats the same number.
  run("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000100', '', '0000001', 1001)");
  run("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_BIRTHDAY, DISTR_SEX, DISTR_COUNTRY, DISTR_CITY, "
      "DISTR_REG_DATE) values ('0000100', 'Иванова Мария Петровна', '1980-03-08', 1, 'Российская Федерация', "
      "'Казань', '2019-05-01')");
  // The newcomer's CUST_IS is the first distributor's number, and his store is the Lenin store.
  run("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000101', '0000100', '0000002', 1000)");
  run("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_SEX, DISTR_REG_DATE) "
      "values ('0000101', 'Петров Петр Петрович', 0, '2024-11-20')");

  // colours are kept as 0x00BBGGRR: red text on white, and no colours at all
  run("insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE, SERIE_FONT_COLOR, "
      "SERIE_BACKGROUND_COLOR) values (1, 'Косметика', 0, 0, 255, 16777215)");
  run("insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (2, 'Литература', 1, 2)");
  // Scores are kept as text and bound as strings, so the decimals reach the database exactly as
  // written.
  struct Good {
    int article;
    QString name;
    int serie;
    const char* score;
  };
  for (const Good& g : {Good{1001, "Крем для рук", 1, "10.50"}, Good{1002, "Шампунь", 1, "5.00"},
                        Good{2001, "Каталог", 2, "0.00"}})
    run("insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, GOOD_SERIE_ID, "
        "GOOD_TYPE) values (:A, :N, :S, 0, 0, :SER, 1)",
        {{"A", g.article}, {"N", g.name}, {"S", QString::fromLatin1(g.score)}, {"SER", g.serie}});
  // Category 2 prices, 99.99 and 50.00, are the prices used on every order line below. Article
  // 2001 has only a category 2 price.
  for (const auto& [a, c, p] : QVector<std::tuple<int, int, const char*>>{
           {1001, 1, "80.00"}, {1001, 2, "99.99"}, {1002, 1, "40.00"}, {1002, 2, "50.00"}, {2001, 2, "10.00"}})
    run("insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (:A, :C, :P)",
        {{"A", a}, {"C", c}, {"P", QString::fromLatin1(p)}});

  // Every order is for customer 0000100, sent from the main store, with the same two lines. Its
  // sum is 2 x 99.99 + 1 x 50.00 = 249.98 and its scores 2 x 10.50 + 1 x 5.00 = 26.00, which is
  // the fixed ORDER_SUM_SCORES.
  auto order = [&](int id, int per, int typeCp, const char* amount, const char* sum, const QDate& date) {
    run("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
        "ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, "
        "ORDER_SESSION_ID, ORDER_CR_OC) values (:ID, '0000100', '0000001', :D, :P, 2, :T, :A, 0, 26.00, :S, 0, 0, 'SJ9878')",
        {{"ID", id}, {"D", date}, {"P", per}, {"T", typeCp}, {"A", QString::fromLatin1(amount)},
         {"S", QString::fromLatin1(sum)}});
    run("insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (:ID, 1001, 2, 10.50, 99.99)",
        {{"ID", id}});
    run("insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (:ID, 1002, 1, 5.00, 50.00)",
        {{"ID", id}});
  };
  // Keys come from sample. The first order carries coefficient type 1 with amount 1.15 and is
  // dated yesterday. The second has none and is dated today. The third has a period code one below
  // the current one and a date a month back.
  order(sample::kOrderK115, period, 1, "1.15", "249.98", today.addDays(-1));
  order(sample::kOrderPlain, period, 0, "0", "249.98", today);
  order(sample::kOrderOldPeriod, period - 1, 2, "20.00", "249.98", today.addMonths(-1));

  // Two finance rows from the Lenin store to the main store in the current period, of types 0 and
  // 1. Only the first has a remark.
  run("insert into FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, "
      "FIN_SUM, FIN_PAYDESK, FIN_REMARK) values (1, '0000002', '0000001', :D, :P, 0, 643, 1500.50, 0, 'Оплата')",
      {{"D", today}, {"P", period}});
  run("insert into FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, "
      "FIN_SUM, FIN_PAYDESK) values (2, '0000002', '0000001', :D, :P, 1, 643, 200.00, 1)",
      {{"D", today}, {"P", period}});
  run("insert into PAYUPS (PU_ID, PU_CUST_ID, PU_SUM, PU_SUM_ON_HAND, PU_DATE, PU_TIME, PU_PAYDESK, PU_TYPE) "
      "values (1, '0000100', 100.00, 87.00, :D, '10:30:00', 0, 1)",
      {{"D", today}});
  // One bonus row per distributor for the current period. The newcomer's row has 250.00 on hand
  // out of a 300.00 bonus.
  run("insert into BONUSES (BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, BNS_TYPE_CB, "
      "BNS_AMOUNT_CB, BNS_BONUS_ON_HAND, BNS_STORE_ID) values (:P, '0000100', 'IVANOVA', 'Иванова Мария Петровна', "
      "1000.00, 0, 1, 1000.00, '0000001')",
      {{"P", period}});
  run("insert into BONUSES (BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, BNS_TYPE_CB, "
      "BNS_AMOUNT_CB, BNS_BONUS_ON_HAND, BNS_STORE_ID) values (:P, '0000101', 'PETROV', 'Петров Петр Петрович', "
      "300.00, 1, 50, 250.00, '0000000')",
      {{"P", period}});
  // the keys given above are taken: new records continue after them
  for (const char* gen : {"GEN_ORDERS_ID", "GEN_FINANCES_ID", "GEN_PAYUPS_ID", "GEN_SERIES_ID", "GEN_PRICES_CATEGORIES_ID"})
    run(QStringLiteral("select gen_id(%1, 10) from RDB$DATABASE").arg(QLatin1String(gen)));
  // The settings match the sample's numbers: seven characters padded with '0', as in 0000001, with
  // the main store set to 0000001.
  run("execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '0000001', 1, 1)");
  run("execute procedure SP_I_U_SETTING('ID_Length', 7, null, null, null, null, null, 1, 1)");
  run("execute procedure SP_I_U_SETTING('ID_Lead_Char', null, null, null, null, '0', null, 1, 1)");
  tr.commit();
}

// Opens its own attachment and transaction, so it can follow fillSampleOffice on the same file.
// The three orders each send 2 of article 1001 and 1 of 1002 from the main store, which gives the
// balances 3 x 2 = 6 and 3 x 1 = 3, stored negative in period 0.
void addSampleStock(const QString& path) {
  fb::Attachment att;
  att.attach({path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
  fb::Transaction tr(att);
  tr.start();
  for (const char* sql : {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, -6)",
                          "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1002, -3)"})
    fb::Statement(tr, QString::fromLatin1(sql)).execute();
  tr.commit();
}

}  // namespace tvx::test
