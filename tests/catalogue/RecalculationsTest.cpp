// The bulk recalculations against a real database: sale prices from supply prices with the sale
// coefficient, and every store's balances from the order history, each behind two questions.
#include <gtest/gtest.h>

#include <QLocale>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kSecond = QStringLiteral("Внимание! Откат изменений невозможен!\rВы уверены что хотите продолжить?");

class RecalculationsTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override { office = &sampleOffice(); }
  Office* office = nullptr;
};

struct SalePriceCase {
  const char* markup;
  const char* supply;    // of 1001; 1002 keeps a null supply price
  const char* expected;  // sale price of 1001 afterwards
};

TEST_F(RecalculationsTest, SalePriceIsTheSupplyPriceTimesTheSaleCoefficient) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // a comma as decimal separator
  const SalePriceCase cases[] = {{"1.25", "80.00", "100.00"}, {"1.3", "10.00", "13.00"}, {"2", "0.50", "1.00"},
                                 {"1.0001", "10000.00", "10001.00"}};
  for (const SalePriceCase& c : cases) {
    SCOPED_TRACE(c.markup);
    execSql(db.path(), {QStringLiteral("update GOODS set GOOD_SUPLLY_PRICE = %1, GOOD_PRICE = 7 where GOOD_ARTICLE = 1001")
                            .arg(QLatin1String(c.supply)),
                        "update GOODS set GOOD_SUPLLY_PRICE = null, GOOD_PRICE = 7 where GOOD_ARTICLE = 1002"});
    office->core.settings.markupSale = *Decimal::parse(QString::fromLatin1(c.markup), 4);
    seam.messages.clear();
    seam.answers = {mrYes, mrYes};
    EXPECT_TRUE(office->catalogue.recalcSalePrice());
    ASSERT_EQ(seam.messages.size(), 3u);
    EXPECT_EQ(seam.messages[0].caption, "Перерасчет цены продажи продукции");
    EXPECT_EQ(seam.messages[0].text,
              "Перерасчитать цену продажи продукции?\rЦену поставки умножить на кооффициент продажи.");
    EXPECT_EQ(seam.messages[1].text, kSecond);
    EXPECT_EQ(seam.messages[2].text, "Перерасчет цены продажи успешно завершен!");
    EXPECT_EQ(scalarText("select GOOD_PRICE from GOODS where GOOD_ARTICLE = 1001"), QLatin1String(c.expected));
    EXPECT_EQ(scalar("select count(*) from GOODS where GOOD_ARTICLE = 1002 and GOOD_PRICE is null"), 1);
  }
  QLocale::setDefault(before);
}

TEST_F(RecalculationsTest, SalePricesStayWhenTheAnswerIsNoOrTheCoefficientIsNotPositive) {
  execSql(db.path(), {"update GOODS set GOOD_SUPLLY_PRICE = 80, GOOD_PRICE = 7"});
  office->core.settings.markupSale = *Decimal::parse(u"1.25", 4);
  seam.answers = {mrYes, mrNo};
  EXPECT_FALSE(office->catalogue.recalcSalePrice());
  EXPECT_EQ(seam.messages.size(), 2u);
  seam.answers = {mrNo};
  EXPECT_FALSE(office->catalogue.recalcSalePrice());
  // a coefficient that could not be read is 0: refused, nothing changed
  office->core.settings.markupSale = Decimal::fromUnits(0, 4);
  seam.messages.clear();
  seam.answers = {mrYes, mrYes};
  EXPECT_FALSE(office->catalogue.recalcSalePrice());
  ASSERT_EQ(seam.messages.size(), 3u);
  EXPECT_EQ(seam.messages[2].text, "Произошла ошибка! Изменения не сохранены!");
  EXPECT_EQ(scalar("select count(*) from GOODS where GOOD_PRICE <> 7"), 0);
  EXPECT_FALSE(office->core.editTransaction().isActive());
}

// The current balances, "store/article=qty" in key order.
QString balances(OfficeFixture& f) {
  return f.scalarText(
      "select list(T, ' ') from (select R.RES_STORE_ID || '/' || R.RES_ARTICLE || '=' || R.RES_QTY as T "
      "from RESERVES R where R.RES_PERIOD_ID = 0 order by R.RES_STORE_ID, R.RES_ARTICLE)");
}

TEST_F(RecalculationsTest, BalancesBecomeWhatTheOrderHistoryGives) {
  // the sample's three orders: 0000001 sells 2 × 1001 and 1 × 1002 to a distributor each time
  auto order = [](int id, const char* cust, const char* sender, int type) {
    return QStringLiteral(
               "insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
               "ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_TYPE, ORDER_SESSION_ID) "
               "values (%1, '%2', '%3', current_date, 1, 1, 0, 0, 0, %4, 0)")
        .arg(id)
        .arg(QLatin1String(cust), QLatin1String(sender))
        .arg(type);
  };
  execSql(db.path(),
          {order(901, "0000001", "0000009", 0),  // the supplier delivers to the main store
           "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY) values (901, 1001, 10)",
           "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY) values (901, 1002, 4)",
           order(902, "0000002", "0000001", 1),  // a return from the main store to the second one
           "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY) values (902, 1001, 3)",
           order(903, "0000002", "0000001", 0),  // a line of nothing moves nothing
           "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY) values (903, 2001, 0)"});
  // the balances as the order procedures keep them, line by line
  QStringList moves;
  for (const int id : {sample::kOrderK115, sample::kOrderPlain, sample::kOrderOldPeriod})
    moves << QStringLiteral("execute procedure SP_MOVE_ORDER_LINES(%1, '0000001', '0000100', 0, 1)").arg(id);
  moves << "execute procedure SP_MOVE_ORDER_LINES(901, '0000009', '0000001', 0, 1)"
        << "execute procedure SP_MOVE_ORDER_LINES(902, '0000001', '0000002', 1, 1)"
        << "execute procedure SP_MOVE_ORDER_LINES(903, '0000001', '0000002', 0, 1)";
  execSql(db.path(), moves);
  const QString kept = balances(*this);
  // by hand: 0000001 gives 3 × 2 of 1001 and 3 × 1 of 1002, gets 10 and 4, and 3 back;
  // 0000002 returns 3; the supplier gives 10 and 4
  EXPECT_EQ(kept, "0000001/1001=7 0000001/1002=1 0000002/1001=-3 0000009/1001=-10 0000009/1002=-4");

  // balances gone astray, a row no order moves, and one of a past period
  execSql(db.path(), {"update RESERVES set RES_QTY = 999 where RES_ARTICLE = 1001",
                      "delete from RESERVES where RES_STORE_ID = '0000009' and RES_ARTICLE = 1002",
                      "insert into RESERVES values (0, '0000002', 2001, 50)",
                      "insert into RESERVES values (5, '0000001', 1001, 100)"});
  seam.answers = {mrYes, mrNo};
  EXPECT_FALSE(office->catalogue.recalcReserves());
  EXPECT_EQ(scalar("select RES_QTY from RESERVES where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000002' and "
                   "RES_ARTICLE = 2001"),
            50);
  seam.messages.clear();
  seam.answers = {mrYes, mrYes};
  EXPECT_TRUE(office->catalogue.recalcReserves());
  ASSERT_EQ(seam.messages.size(), 3u);
  EXPECT_EQ(seam.messages[0].caption, "Перерасчет остатков продукции");
  EXPECT_EQ(seam.messages[0].text, "Перерасчитать остатки продукции на всех складах?");
  EXPECT_EQ(seam.messages[1].text, kSecond);
  EXPECT_EQ(seam.messages[2].text, "Перерасчет остатков успешно завершен!");
  EXPECT_EQ(balances(*this), "0000001/1001=7 0000001/1002=1 0000002/1001=-3 0000002/2001=0 0000009/1001=-10 "
                             "0000009/1002=-4");
  EXPECT_EQ(scalar("select RES_QTY from RESERVES where RES_PERIOD_ID = 5"), 100);
}

}  // namespace
