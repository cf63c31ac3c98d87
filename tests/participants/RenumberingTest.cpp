// Renumbering a store or distributor against a real database: every column that holds the number
// follows in one unit of work, a taken number is refused with nothing changed, and a change of the
// second number alone keeps the number.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kCaption = QStringLiteral("Редактирование номера/спонсора покупателя");

class RenumberingTest : public ::testing::Test, public OfficeFixture {
 protected:
  // Counts of the rows that hold `number` in each referencing column.
  std::vector<qint64> references(const QString& number) {
    std::vector<qint64> out;
    for (const char* sql : {
             "select count(*) from CUSTOMERS where CUST_ID = '%1'",
             "select count(*) from STORES where STORE_ID = '%1'",
             "select count(*) from DISTRIBUTORS where DISTR_ID = '%1'",
             "select count(*) from CUSTOMERS where CUST_IS = '%1'",
             "select count(*) from CUSTOMERS where CUST_STORE_ID = '%1'",
             "select count(*) from STORES where STORE_RESP_ID = '%1'",
             "select count(*) from ORDERS where ORDER_CUST_ID = '%1'",
             "select count(*) from ORDERS where ORDER_SENDER_ID = '%1'",
             "select count(*) from ITEMS I join ORDERS O on O.ORDER_ID = I.ITEM_ORDER_ID where O.ORDER_CUST_ID = '%1' "
             "or O.ORDER_SENDER_ID = '%1'",
             "select count(*) from FINANCES where FIN_STORE_ID = '%1' or FIN_GRANTEE_ID = '%1'",
             "select count(*) from PAYUPS where PU_CUST_ID = '%1'",
             "select count(*) from BONUSES where BNS_DISTR_ID = '%1' or BNS_STORE_ID = '%1'",
             "select count(*) from RESERVES where RES_STORE_ID = '%1'",
         })
      out.push_back(scalar(QString::fromLatin1(sql).arg(number)));
    return out;
  }
};

TEST_F(RenumberingTest, EveryReferenceFollowsTheNewNumber) {
  Office& d = sampleOffice();
  // the main store holds stock; a newcomer names it as power of attorney; it sponsors itself
  execSql(db.path(), {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) "
                      "values (0, '0000001', 1001, 5)"});
  for (const QString& from : {sample::kIvanova, sample::kMainStore}) {
    const QString to = from == sample::kIvanova ? QStringLiteral("0000120") : QStringLiteral("0000011");
    SCOPED_TRACE(from.toStdString());
    const std::vector<qint64> before = references(from);
    ASSERT_EQ(references(to), std::vector<qint64>(before.size(), 0));
    participantDialogs.custIdDialogs.push_back([to](CustIdValues& v) { v.id = to; });
    if (from == sample::kIvanova) {
      d.participants.distrEditID_IS(from);
      EXPECT_EQ(d.participants.currentDistrId(), to);
    } else {
      d.participants.storeEditID_IS(from);
      EXPECT_EQ(d.participants.currentStoreId(), to);
    }
    EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
    EXPECT_EQ(references(to), before);
    EXPECT_EQ(references(from), std::vector<qint64>(before.size(), 0));
    EXPECT_EQ(d.participants.currentCustId(), to);
    EXPECT_FALSE(d.core.editTransaction().isActive());
  }
  // what the dialog was shown: the number, the stored sponsor and the name
  ASSERT_EQ(participantDialogs.custIdsShown.size(), 2u);
  EXPECT_EQ(participantDialogs.custIdsShown[0], (CustIdValues{sample::kIvanova, "", "Иванова Мария Петровна"}));
  EXPECT_EQ(participantDialogs.custIdsShown[1], (CustIdValues{sample::kMainStore, sample::kMainStore, "Главный склад"}));
  EXPECT_EQ(participantDialogs.editorCalls[0].caption, kCaption);
  // a store that was its own power of attorney still is, under its new number
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000011'"), "0000011");
}

TEST_F(RenumberingTest, TakenNumberIsRefusedAndNothingChanges) {
  Office& d = sampleOffice();
  const std::vector<qint64> before = references(sample::kPetrov);
  participantDialogs.custIdDialogs.push_back([](CustIdValues& v) {
    v.id = sample::kLeninStore;  // a store has it
    v.is = sample::kMainStore;
  });
  EXPECT_EQ(d.participants.custEditID_IS(sample::kPetrov), "");
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(seam.messages[0].text, "Произошла ошибка, изменения не сохранены!" + kStandardTail);
  EXPECT_EQ(references(sample::kPetrov), before);
  // the sponsor change of the same save was rolled back with it
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000101'"), sample::kIvanova);
  EXPECT_EQ(d.participants.currentCustId(), sample::kPetrov);
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(RenumberingTest, SponsorAloneKeepsTheNumberAndCancelChangesNothing) {
  Office& d = sampleOffice();
  participantDialogs.custIdDialogs.push_back([](CustIdValues& v) { v.is = sample::kPetrov; });  // a cycle is allowed
  EXPECT_EQ(d.participants.custEditID_IS(sample::kIvanova), "");
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000100'"), sample::kPetrov);
  EXPECT_EQ(scalar("select count(*) from ORDERS where ORDER_CUST_ID = '0000100'"), 3);

  participantDialogs.custIdDialogs.push_back(std::nullopt);
  EXPECT_EQ(d.participants.custEditID_IS(sample::kIvanova), "");
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000100'"), sample::kPetrov);
  EXPECT_EQ(participantDialogs.custIdsShown.back().is, sample::kPetrov);
}

TEST_F(RenumberingTest, NothingSelectedIsReportedPerList) {
  writeSettingsIni();
  storeOfficeSettings();
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect());
  d.participants.storeEditID_IS();
  d.participants.distrEditID_IS();
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, "Редактирование номера/доверенности склада");
  EXPECT_EQ(seam.messages[0].text, "Склад не выбран!");
  EXPECT_EQ(seam.messages[1].caption, "Редактирование номера/спонсора дистрибьютора");
  EXPECT_EQ(seam.messages[1].text, "Дистрибьютор не выбран!");
  EXPECT_TRUE(participantDialogs.editorCalls.empty());
}

}  // namespace
