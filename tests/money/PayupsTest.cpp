// Payups on the sample office: the price difference of the distributor's client orders with the
// withholding kept in exact kopecks, the questions and the cash desk, nothing to pay, deleting
// that gives back exactly the covered orders, an order entered while the cashier confirms, and
// the statement.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kCaption = QStringLiteral("Расчет выплаты");

class PayupsTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The two orders of this month become client orders whose difference is not paid yet: the
  // one at coefficient 1.15 comes to 288.00 for prices of 249.98, the plain one to its prices.
  // With 13 % withheld 38.02 gives 33.0774, handed out as 33.08.
  Office& office() {
    Office& d = sampleOffice("PAY01");
    execSql(db.path(), {QStringLiteral("update ORDERS set ORDER_TYPE = 3 where ORDER_ID in (%1, %2)")
                            .arg(sample::kOrderK115)
                            .arg(sample::kOrderPlain)});
    d.core.settings.deductInterest = Decimal::fromUnits(1300, 4);
    d.core.curPage = page::kPayups;
    EXPECT_TRUE(d.participants.custSelected(sample::kIvanova));
    return d;
  }
  qint64 orderType(int id) { return scalar(QStringLiteral("select ORDER_TYPE from ORDERS where ORDER_ID = %1").arg(id)); }
  static QString amount(const char* text) {
    QString t = QString::fromLatin1(text);
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
  }
};

}  // namespace

TEST(PayupOnHand, TheWithholdingIsRoundedHalfUpToKopecksExactly) {
  const struct {
    qint64 sum, interest, onHand;
  } cases[] = {
      {100000, 1300, 87000},  // 1000.00 at 13 %: 870.00
      {3850, 1300, 3350},     // 33.495: an exact half goes up
      {123457, 1300, 107408}, // 1074.0759
      {3802, 0, 3802},
      {3802, 10000, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(payupOnHand(Decimal::fromUnits(c.sum, 2), Decimal::fromUnits(c.interest, 4)), Decimal::fromUnits(c.onHand, 2))
        << c.sum << " " << c.interest;
}

TEST_F(PayupsTest, APayupWithholdsAndMarksItsOrdersPaid) {
  Office& d = office();
  seam.answers = {mrYes, mrYes, mrNo};  // not from the cash desk
  const int id = d.money.payupCalc();
  ASSERT_GT(id, 1);
  EXPECT_EQ(seam.texts(), (QStringList{QStringLiteral("Сумма ") + amount("33.08") + QStringLiteral(" руб.\rОформить выплату?"),
                                       "Откат изменений невозможен!\rВы уверены, что хотите оформить выплату?",
                                       "Выдать сумму из кассы?"}));
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(scalarText(QStringLiteral("select PU_CUST_ID || '/' || PU_SUM || '/' || PU_SUM_ON_HAND || '/' || PU_PAYDESK || "
                                      "'/' || PU_TYPE || '/' || PU_OC from PAYUPS where PU_ID = %1")
                           .arg(id)),
            "0000100/38.02/33.08/1/1/PAY01");
  // the document spans the dates of the orders it covers
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from PAYUPS P where P.PU_ID = %1 and P.PU_INITIAL_DATE = current_date - 1 "
                                  "and P.PU_FINAL_DATE = current_date")
                       .arg(id)),
            1);
  EXPECT_EQ(orderType(sample::kOrderK115), 4);
  EXPECT_EQ(orderType(sample::kOrderPlain), 4);
  EXPECT_EQ(d.money.currentPayupId(), id);

  // nothing left to pay
  seam.messages.clear();
  EXPECT_EQ(d.money.payupCalc(), 0);
  EXPECT_EQ(seam.texts(), QStringList{"Выплаты отсутствуют!"});
  EXPECT_EQ(d.money.payupList().current(), d.money.payupList().recordCount() - 1);  // on its last document
}

TEST_F(PayupsTest, ANoRecordsNothing) {
  Office& d = office();
  for (const std::deque<int>& answers : {std::deque<int>{mrNo}, std::deque<int>{mrYes, mrNo}}) {
    seam.answers = answers;
    EXPECT_EQ(d.money.payupCalc(), 0);
  }
  EXPECT_EQ(scalar("select count(*) from PAYUPS"), 1);  // the sample's
  EXPECT_EQ(orderType(sample::kOrderK115), 3);
}

TEST_F(PayupsTest, AnOrderEnteredWhileTheCashierConfirmsFailsThePayup) {
  Office& d = office();
  // another workstation records a client order meanwhile
  seam.onMessage = [&](const QString& text) {
    if (text == "Выдать сумму из кассы?")
      execSql(db.path(), {"insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, "
                          "ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, "
                          "ORDER_TYPE, ORDER_SESSION_ID) values (90, '0000100', '0000001', current_date, 1, 2, 3, 10.00, "
                          "0, 0, 100.00, 3, 0)"});
  };
  seam.answers = {mrYes, mrYes, mrYes};
  EXPECT_EQ(d.money.payupCalc(), 0);
  EXPECT_EQ(seam.texts().last(), QStringLiteral("Произошла ошибка, выплата не оформлена!") + kStandardTail);
  EXPECT_EQ(scalar("select count(*) from PAYUPS"), 1);
  for (int order : {sample::kOrderK115, sample::kOrderPlain, 90}) EXPECT_EQ(orderType(order), 3) << order;

  // calculated again, the payup covers the new order too
  seam.onMessage = nullptr;
  seam.messages.clear();
  seam.answers = {mrYes, mrYes, mrYes};
  const int id = d.money.payupCalc();
  ASSERT_GT(id, 0);
  EXPECT_EQ(seam.texts().first(), QStringLiteral("Сумма ") + amount("41.78") + QStringLiteral(" руб.\rОформить выплату?"));
  EXPECT_EQ(scalarText(QStringLiteral("select PU_SUM || '/' || PU_PAYDESK from PAYUPS where PU_ID = %1").arg(id)), "48.02/0");
}

TEST_F(PayupsTest, DeletingGivesBackExactlyTheCoveredOrders) {
  Office& d = office();
  seam.answers = {mrYes, mrYes, mrYes};
  const int id = d.money.payupCalc();
  ASSERT_GT(id, 0);
  // an order paid by an earlier document stays paid
  execSql(db.path(), {QStringLiteral("update ORDERS set ORDER_TYPE = 4 where ORDER_ID = %1").arg(sample::kOrderOldPeriod)});

  seam.messages.clear();
  seam.answers = {mrYes, mrNo};
  EXPECT_FALSE(d.money.payupDelete(id));
  const QString n = QString::number(id);
  EXPECT_EQ(seam.texts(), (QStringList{"Удалить расчетно-платежный документ №" + n + "?",
                                       "Вы уверены, что хотите удалить расчетно-платежный документ №" + n +
                                           "?\rОткат изменений невозможен!"}));
  EXPECT_EQ(orderType(sample::kOrderK115), 4);

  seam.answers = {mrYes, mrYes};
  ASSERT_TRUE(d.money.payupDelete(id));
  EXPECT_EQ(orderType(sample::kOrderK115), 3);
  EXPECT_EQ(orderType(sample::kOrderPlain), 3);
  EXPECT_EQ(orderType(sample::kOrderOldPeriod), 4);
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from PAYUPS where PU_ID = %1").arg(id)), 0);
  EXPECT_EQ(d.money.payupList().recordCount(), 1);  // the list no longer shows it

  seam.messages.clear();
  EXPECT_FALSE(d.money.payupDelete(id));
  EXPECT_FALSE(d.money.payupPrint(id));
  EXPECT_EQ(seam.texts(), QStringList(2, "Расчетно-платежный документ не выбран!"));
  EXPECT_EQ(seam.messages[1].caption, "Печать расчетно-платежного документа");
}

TEST_F(PayupsTest, TheStatementPrintsTwoCopies) {
  Office& d = office();
  ASSERT_TRUE(d.money.payupPrint(1));
  ASSERT_EQ(documents.reportForms, std::vector<QString>{"payup-a4"});
  EXPECT_EQ(documents.reportTitles[0], "Печать расчетно-платежного документа");
  const QString text = pdfPages(documents.pdfs[0]).join(' ');
  EXPECT_EQ(text.count(QStringLiteral("Расчетно-платежная ведомость № 1")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Иванова Мария Петровна")), 2);
  EXPECT_EQ(text.count(amount("87.00") + QStringLiteral(" руб.")), 2);
}

// Two workstations on one database: the cashier's payup (here) and, meanwhile, another
// workstation entering, changing or paying the same customer's client orders.
TEST_F(PayupsTest, RacingWorkstationsNeverPayAnOrderTwiceNorLoseOne) {
  Office& a = office();
  ScriptedSeam otherSeam;
  ScriptedParticipantDialogs pd;
  ScriptedCatalogueDialogs cd;
  ScriptedOrderDialogs od;
  ScriptedMoneyDialogs md;
  ScriptedBonusDialogs bd;
  ScriptedStockReportDialogs sd;
  ScriptedReportDialogs rd;
  Office b(otherSeam, pd, cd, od, md, bd, sd, rd, documents, QString(), dataDir.path());
  ASSERT_TRUE(b.core.connect());
  b.core.settings.deductInterest = Decimal::fromUnits(1300, 4);
  b.core.curPage = page::kPayups;
  ASSERT_TRUE(b.participants.custSelected(sample::kIvanova));
  auto covered = [&](int payup) {
    return scalarText(QStringLiteral("select list(PO_ORDER_ID) from (select PO_ORDER_ID from PAYUP_ORDERS "
                                     "where PO_PU_ID = %1 order by PO_ORDER_ID)")
                          .arg(payup));
  };
  auto clientOrder = [](int id, const char* surcharge) {
    return QStringLiteral("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, "
                          "ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, "
                          "ORDER_TYPE, ORDER_SESSION_ID) values (%1, '0000100', '0000001', current_date, 1, 2, 3, %2, "
                          "0, 0, 100.00, 3, 0)")
        .arg(id)
        .arg(QLatin1String(surcharge));
  };
  const QString confirm = QStringLiteral("Выдать сумму из кассы?");

  // an order entered at the other workstation while the cashier confirms, and saved after the
  // payup: the payup covers the two orders it totalled, the new one waits for the next payup
  seam.onMessage = [&](const QString& text) {
    if (text != confirm) return;
    b.core.editTransaction().start();
    fb::Statement(b.core.editTransaction(), clientOrder(91, "10.00")).execute();
  };
  seam.answers = {mrYes, mrYes, mrYes};
  const int first = a.money.payupCalc();
  ASSERT_GT(first, 0) << seam.texts().join(" | ").toStdString();
  b.core.editTransaction().commit();
  EXPECT_EQ(covered(first), QStringLiteral("%1,%2").arg(sample::kOrderK115).arg(sample::kOrderPlain));
  EXPECT_EQ(scalarText(QStringLiteral("select PU_SUM from PAYUPS where PU_ID = %1").arg(first)), "38.02");
  EXPECT_EQ(orderType(91), 3);

  // both workstations pay the customer at once: the other one's payup, made while the cashier
  // confirms, takes the new order; the cashier's is refused and pays nothing
  int second = 0;
  seam.onMessage = [&](const QString& text) {
    if (text != confirm) return;
    otherSeam.answers = {mrYes, mrYes, mrYes};
    second = b.money.payupCalc();
  };
  seam.messages.clear();
  seam.answers = {mrYes, mrYes, mrYes};
  EXPECT_EQ(a.money.payupCalc(), 0);
  EXPECT_EQ(seam.texts().last(), QStringLiteral("Произошла ошибка, выплата не оформлена!") + kStandardTail);
  ASSERT_GT(second, 0) << otherSeam.texts().join(" | ").toStdString();
  EXPECT_EQ(covered(second), "91");
  EXPECT_EQ(orderType(91), 4);

  // an order being changed at the other workstation when the payup locks it: the payup fails
  // whole, saying the order is busy; once the change is saved the next payup covers the order at
  // its new sum
  execSql(db.path(), {clientOrder(92, "5.00")});
  seam.onMessage = [&](const QString& text) {
    if (text != confirm) return;
    b.core.editTransaction().start();
    fb::Statement(b.core.editTransaction(), "update ORDERS set ORDER_AMOUNT_CP = 7.00 where ORDER_ID = 92").execute();
  };
  seam.messages.clear();
  seam.answers = {mrYes, mrYes, mrYes};
  EXPECT_EQ(a.money.payupCalc(), 0);
  EXPECT_EQ(seam.texts().last(), QStringLiteral("Произошла ошибка, выплата не оформлена!") + kLockConflictTail);
  EXPECT_EQ(orderType(92), 3);
  b.core.editTransaction().commit();
  seam.onMessage = nullptr;
  seam.answers = {mrYes, mrYes, mrYes};
  const int third = a.money.payupCalc();
  ASSERT_GT(third, 0);
  EXPECT_EQ(covered(third), "92");
  EXPECT_EQ(scalarText(QStringLiteral("select PU_SUM from PAYUPS where PU_ID = %1").arg(third)), "7.00");

  // every client order of the customer is paid, each by exactly one payup
  EXPECT_EQ(scalar("select count(*) from ORDERS where ORDER_CUST_ID = '0000100' and ORDER_TYPE = 3"), 0);
  EXPECT_EQ(scalar("select count(*) from (select PO_ORDER_ID from PAYUP_ORDERS group by PO_ORDER_ID having count(*) > 1)"),
            0);
}
