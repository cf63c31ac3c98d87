// Distributing a period's bonuses on the sample office: the correction in exact decimals (halves
// of the multiplier to the even whole number, withholding below 0), the paying store from one
// purchase, the operator's choice among several (largest preset), the marker when there is none,
// the purchases of all periods when the period has none; cancelling; one failing row undoing all.
#include <gtest/gtest.h>

#include "bonuses/Bonuses.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kCaption = QStringLiteral("Распределение бонусов");
constexpr const char* kSidorov = "0000102";  // a distributor who bought only in the month before

Decimal money(qint64 units) { return Decimal::fromUnits(units, 2); }

class DistributionTest : public ::testing::Test, public OfficeFixture {
 protected:
  // Ivanova bought at the main store (52 scores in the two sample orders of this month) and now
  // also at the store on Lenin street (250); Petrov never bought; Sidorov bought at the store on
  // Lenin street last month only. Their bonuses: 10.55, 10.45 and 10.50.
  Office& office() {
    Office& d = sampleOffice("BNS01");
    period = d.core.curPeriod;
    const QString p = QString::number(period);
    execSql(db.path(),
            {QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('%1', '0000100', '0000001', 1001)").arg(kSidorov),
             QStringLiteral("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values ('%1', 'Сидоров Сидор')").arg(kSidorov),
             order(50, "0000100", "0000002", p, "250.00"), order(51, kSidorov, "0000002", QString::number(period - 1), "40.00"),
             QStringLiteral("update BONUSES set BNS_BONUS = 10.55 where BNS_DISTR_ID = '0000100'"),
             QStringLiteral("update BONUSES set BNS_BONUS = 10.45 where BNS_DISTR_ID = '0000101'"),
             QStringLiteral("insert into BONUSES (BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, "
                            "BNS_STORE_ID) values (%1, '%2', 'SIDOROV', 'Сидоров Сидор', 10.50, '0000000')")
                 .arg(p, kSidorov)});
    return d;
  }
  static QString order(int id, const char* cust, const char* sender, const QString& per, const char* scores) {
    return QStringLiteral("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
                          "ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, "
                          "ORDER_SESSION_ID) values (%1, '%2', '%3', current_date, %4, 2, 0, 0, 0, %5, 0, 0, 0)")
        .arg(id)
        .arg(QLatin1String(cust), QLatin1String(sender), per, QLatin1String(scores));
  }
  struct Stored {
    int type;
    Decimal amount, onHand;
    QString store;
    bool operator==(const Stored&) const = default;
  };
  Stored stored(const QString& distr) {
    const QString where = QStringLiteral(" from BONUSES where BNS_PERIOD_ID = %1 and BNS_DISTR_ID = '%2'").arg(period).arg(distr);
    return {int(scalar("select BNS_TYPE_CB" + where)), scalarValue("select BNS_AMOUNT_CB" + where).toDecimal(2),
            scalarValue("select BNS_BONUS_ON_HAND" + where).toDecimal(2), scalarText("select BNS_STORE_ID" + where)};
  }
  int period = 0;
};

}  // namespace

TEST(BonusOnHand, TheCorrectionIsExactWithHalvesOfTheMultiplierToTheEvenWholeNumber) {
  const struct {
    qint64 bonus;
    int type;
    qint64 value, onHand;
  } cases[] = {
      {1050, bonus::kMultiplier, 3000, 31500},
      {1055, bonus::kMultiplier, 3000, 31600},  // 316.5
      {1045, bonus::kMultiplier, 3000, 31400},  // 313.5
      {205, bonus::kMultiplier, 3000, 6200},    // 61.5, below it in binary floating point
      {415, bonus::kMultiplier, 3000, 12400},   // 124.5, above it in binary floating point
      {100000, bonus::kMultiplier, 1, 1000},    // a multiplier of 0.01
      {300, bonus::kWithhold, 500, -200},       // no floor at 0
      {1000, bonus::kAdd, 250, 1250},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bonusOnHand(money(c.bonus), c.type, money(c.value)), money(c.onHand)) << c.bonus << " " << c.type;
}

TEST_F(DistributionTest, EachBonusGoesToTheStoreItsDistributorBoughtAtWithTheCorrectionApplied) {
  Office& d = office();
  seam.periodChoices = {period};
  seam.answers = {mrYes};
  bonusDialogs.corrections = {BonusCorrection{bonus::kMultiplier, money(3000)}};
  participantDialogs.storeSelections = {[](const auto&) { return sample::kMainStore; }};  // not the preset
  ASSERT_TRUE(d.bonuses.bonusDistribute(0));

  EXPECT_EQ(seam.texts(),
            QStringList({"Вы действительно хотите распределить бонусы?\rОткат изменений невозможен!",
                         "(0000100) Иванова Мария Петровна сделал(а) закупки на следующих складах:\r"
                         "(0000001) Главный склад: закупка на 52 балл(а,ов)\r"
                         "(0000002) Склад на Ленина: закупка на 250 балл(а,ов)\r"
                         "Выберите склад, на который необходимо перевести бонус данного дистрибьютора.",
                         "Распределение бонусов успешно завершено!"}));
  EXPECT_EQ(seam.messages.back().caption, kCaption);
  ASSERT_EQ(participantDialogs.storeSelectionsShown.size(), 1u);
  EXPECT_EQ(participantDialogs.storeSelectionsShown[0].number, sample::kLeninStore);  // the largest purchase
  EXPECT_EQ(participantDialogs.storeSelectionsShown[0].caption, "Выбор склада");
  EXPECT_EQ(stored(sample::kIvanova), (Stored{0, money(3000), money(31600), sample::kMainStore}));
  EXPECT_EQ(stored(sample::kPetrov), (Stored{0, money(3000), money(31400), QStringLiteral("0000000")}));
  // nothing bought this month: the purchases of every period decide
  EXPECT_EQ(stored(kSidorov), (Stored{0, money(3000), money(31500), sample::kLeninStore}));
  EXPECT_TRUE(d.bonuses.undecided().isEmpty());
  // the list shows the period's bonuses by store, from the first row
  EXPECT_EQ(d.bonuses.bonusList().recordCount(), 3);
  EXPECT_EQ(d.bonuses.bonusList().current(), 0);
}

TEST_F(DistributionTest, TwoStoresOfEqualPurchasesPresetTheGreaterNumberAndACancelledChoiceKeepsTheMarker) {
  Office& d = office();
  execSql(db.path(), {QStringLiteral("update ORDERS set ORDER_SUM_SCORES = 52 where ORDER_ID = 50")});
  bonusDialogs.corrections = {BonusCorrection{bonus::kWithhold, money(1100)}};
  ASSERT_TRUE(d.bonuses.bonusDistribute(period));  // from the import: neither period nor confirmation asked
  EXPECT_TRUE(seam.periodListsShown.empty());
  ASSERT_EQ(participantDialogs.storeSelectionsShown.size(), 1u);
  EXPECT_EQ(participantDialogs.storeSelectionsShown[0].number, sample::kLeninStore);
  EXPECT_EQ(stored(sample::kIvanova), (Stored{1, money(1100), money(-45), QStringLiteral("0000000")}));
  EXPECT_EQ(d.bonuses.undecided(), QStringList{"(0000100) Иванова Мария Петровна"});
}

TEST_F(DistributionTest, CancellingThePeriodTheQuestionOrTheCorrectionChangesNothing) {
  Office& d = office();
  const qint64 before = scalar("select count(*) from BONUSES where BNS_TYPE_CB is null");
  seam.periodChoices = {0, period, period};
  seam.answers = {mrOk, mrNo, mrOk, mrYes};
  bonusDialogs.corrections = {std::nullopt};
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(d.bonuses.bonusDistribute(0));
  EXPECT_EQ(seam.texts().filter("Действие отменено пользователем.").size(), 3);
  EXPECT_EQ(bonusDialogs.correctionsShown.size(), 1u);  // only after a Yes
  EXPECT_EQ(bonusDialogs.correctionsShown[0], BonusCorrection{});  // preset: multiplier 1
  EXPECT_EQ(scalar("select count(*) from BONUSES where BNS_TYPE_CB is null"), before);
}

TEST_F(DistributionTest, AFailingRowUndoesTheWholePeriod) {
  Office& d = office();
  bonusDialogs.corrections = {BonusCorrection{bonus::kAdd, money(100)}};
  // too long for the column: the write fails
  participantDialogs.storeSelections = {[](const auto&) { return QStringLiteral("12345678901"); }};
  EXPECT_FALSE(d.bonuses.bonusDistribute(period));
  EXPECT_EQ(seam.texts().last(), "Произошла ошибка при распределении - изменения не сохранены!");
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from BONUSES where BNS_PERIOD_ID = %1 and BNS_TYPE_CB = 2").arg(period)), 0);
  EXPECT_EQ(stored(kSidorov).store, "0000000");
}

TEST_F(DistributionTest, BonusExistsOnlyForTheDistributorAndPeriodAsked) {
  Office& d = office();
  EXPECT_TRUE(d.bonuses.bonusExists(period, sample::kIvanova));
  EXPECT_FALSE(d.bonuses.bonusExists(period - 1, sample::kIvanova));
  EXPECT_FALSE(d.bonuses.bonusExists(period, QStringLiteral("0000999")));
  EXPECT_FALSE(d.bonuses.bonusExists(period, QString()));
}
