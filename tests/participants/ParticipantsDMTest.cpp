// Operations on stores and distributors against a real database: main paths, the server's
// refusals rolled back with the operation's message, and the look-ups.
#include <gtest/gtest.h>

#include "support/DmFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The tests use the DmFixture members directly: seam takes queued dialog results and answers and
// records editor calls, shown values and messages, while scalar, scalarText and execSql read and
// write the database without going through the data module.
class ParticipantsTest : public ::testing::Test, public DmFixture {
 protected:
  // officeDm("OPX") gives a connected module over the sample office, and "OPX" is the code that a
  // store created through it must carry as STORE_OC.
  TDataDM& office() { return officeDm("OPX"); }
};

TEST_F(ParticipantsTest, NewStoreIsSavedWithItsDefaultsAndBecomesCurrent) {
  TDataDM& d = office();
  // Each lambda queued in storeDialogs edits the values of the next store dialog, and storesShown
  // keeps those values as they were before it ran, which is why the edit test below still finds
  // the old name there.
  seam.storeDialogs.push_back([](StoreValues& v) {
    v.id = "0000005";
    v.name = "Склад в Казани";
    v.respId = "0000100";
    // fromUnits(1005, 2) is 10.05 at two decimals: LookUps shows an SQL value of 1.15 reading back
    // as fromUnits(115, 2).
    v.amountCp = Decimal::fromUnits(1005, 2);
    v.typeCp = 2;
  });
  // StoreNew returns the number left in the dialog.
  EXPECT_EQ(d.StoreNew(), "0000005");
  ASSERT_EQ(seam.editorCalls.size(), 1u);
  EXPECT_EQ(seam.editorCalls[0].mode, 0);
  EXPECT_EQ(seam.editorCalls[0].caption, "Добавление нового склада");
  const StoreValues& shown = seam.storesShown[0];
  // The lambda sets none of these fields, so the main store, supply 1, sale 2, type 3 and today's
  // date are the defaults StoreNew puts into the dialog.
  EXPECT_EQ(shown.storeId, sample::kMainStore);
  EXPECT_EQ(shown.supplyPc, 1);
  EXPECT_EQ(shown.salePc, 2);
  EXPECT_EQ(shown.type, 3);
  EXPECT_EQ(shown.regDate, QDate::currentDate());
  EXPECT_TRUE(seam.messages.empty());

  EXPECT_EQ(d.CurrentStoreId(), "0000005");
  EXPECT_EQ(d.ibqrStores.field("STORE_NAME").toString(), "Склад в Казани");
  EXPECT_EQ(d.ibqrStores.field("STORE_AMOUNT_CP").toDecimal(), Decimal::fromUnits(1005, 2));
  // STORE_OC is not among the dialog's edits, so it takes the office code the module was opened
  // with.
  EXPECT_EQ(d.ibqrStores.field("STORE_OC").toString(), "OPX");
  // Creating a store also creates its CUSTOMERS row, and its CUST_IS is expected to be the main
  // store rather than the store's own number.
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000005'"), sample::kMainStore);
  // After a successful save the edit transaction must not be left open.
  EXPECT_FALSE(d.ibtrForEdit.isActive());
}

// The dialog reuses the number of an existing store, so the server refuses the insert and StoreNew
// shows its own message followed by the standard tail.
TEST_F(ParticipantsTest, RefusedNewStoreLeavesNothingAndSaysSo) {
  TDataDM& d = office();
  const int before = scalar("select count(*) from CUSTOMERS");
  seam.storeDialogs.push_back([](StoreValues& v) {
    v.id = sample::kLeninStore;  // taken
    v.name = "Дубликат";
  });
  d.StoreNew();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Добавление нового склада");
  EXPECT_EQ(seam.messages[0].text, "Произошла ошибка, новый склад не создан!" + kStandardTail);
  // An unchanged CUSTOMERS count shows that the customer row was rolled back together with the
  // store.
  EXPECT_EQ(scalar("select count(*) from CUSTOMERS"), before);
  EXPECT_EQ(scalarText("select STORE_NAME from STORES where STORE_ID = '0000002'"), "Склад на Ленина");
  EXPECT_FALSE(d.ibtrForEdit.isActive());
  // the lists were re-opened all the same
  EXPECT_EQ(d.CurrentStoreId(), sample::kLeninStore);

  // std::nullopt makes the dialog come back cancelled, so StoreNew returns an empty string, saves
  // nothing and adds no message beyond the one from the refusal.
  seam.storeDialogs.push_back(std::nullopt);  // cancelled: nothing at all
  EXPECT_EQ(d.StoreNew(), "");
  EXPECT_EQ(seam.messages.size(), 1u);
}

TEST_F(ParticipantsTest, EditStoreStartsFromTheCurrentRowAndSaves) {
  TDataDM& d = office();
  // StoreSelected positions the list, and StoreEdit fills the dialog from that current row,
  // including the name of the responsible distributor 0000100.
  d.StoreSelected(sample::kLeninStore);
  seam.storeDialogs.push_back([](StoreValues& v) {
    v.name = "Склад на Баумана";
    v.type = 4;
  });
  EXPECT_TRUE(d.StoreEdit());
  const StoreValues& shown = seam.storesShown.at(0);
  EXPECT_EQ(shown.id, sample::kLeninStore);
  EXPECT_EQ(shown.name, "Склад на Ленина");
  EXPECT_EQ(shown.respName, "Иванова Мария Петровна");
  EXPECT_EQ(shown.regDate, QDate(2020, 1, 15));
  // Editing opens the editor in mode 1, where a new store uses mode 0.
  EXPECT_EQ(seam.editorCalls[0].mode, 1);
  EXPECT_EQ(d.ibqrStores.field("STORE_NAME").toString(), "Склад на Баумана");
  EXPECT_EQ(d.ibqrStores.field("STORE_TYPE").toInt(), 4);
  // Saving the store leaves CUST_IS of its customer row as it was.
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000002'"), sample::kLeninStore);  // unchanged
}

TEST_F(ParticipantsTest, NothingSelectedIsReported) {
  // The office is only connected here and not opened through officeDm, and the test expects
  // neither a current store nor a current distributor.
  writeSettingsIni();
  storeOfficeSettings();
  TDataDM& d = makeDm();
  ASSERT_TRUE(d.Connect());
  EXPECT_FALSE(d.StoreEdit());
  EXPECT_FALSE(d.StoreDelete());
  EXPECT_FALSE(d.DistrEdit());
  EXPECT_FALSE(d.DistrDelete());
  // Each refused operation returns false, shows exactly one message under its own caption and
  // opens no editor.
  ASSERT_EQ(seam.messages.size(), 4u);
  EXPECT_EQ(seam.messages[0].caption, "Редактирование информации о складе");
  EXPECT_EQ(seam.messages[0].text, "Склад не выбран!");
  EXPECT_EQ(seam.messages[1].caption, "Удаление склада");
  EXPECT_EQ(seam.messages[2].caption, "Редактирование информации о дистрибьюторе");
  EXPECT_EQ(seam.messages[2].text, "Дистрибьютор не выбран!");
  EXPECT_EQ(seam.messages[3].caption, "Удаление дистрибьютора");
  EXPECT_TRUE(seam.editorCalls.empty());
}

TEST_F(ParticipantsTest, DeletingAsksAndTheServerRefusesWhileDocumentsReferToTheCustomer) {
  TDataDM& d = office();
  d.StoreSelected(sample::kMainStore);
  // With mrNo queued, the question is asked with kMsgQuestion buttons and the store shown as
  // "(number) name", and nothing is deleted.
  seam.answers = {mrNo};
  EXPECT_FALSE(d.StoreDelete());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Удаление склада");
  EXPECT_EQ(seam.messages[0].text, "Удалить склад \"(0000001) Главный склад\"?");
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);

  // the main store is the sender of orders: refused, rolled back, said
  seam.answers = {mrYes};
  // With mrYes the server refuses the delete, so the row stays and the list stays on the main
  // store.
  EXPECT_FALSE(d.StoreDelete());
  EXPECT_EQ(seam.messages.back().text, "Произошла ошибка, склад не был удален!" + kStandardTail);
  EXPECT_EQ(scalar("select count(*) from STORES where STORE_ID = '0000001'"), 1);
  EXPECT_EQ(d.CurrentStoreId(), sample::kMainStore);

  // a store nothing refers to goes, and the list moves to the first store
  execSql(db.path(), {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000007', '0000007', '0000007', 3)",
                      "insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
                      "values ('0000007', 'Пустой', '0000007', 1, 2)"});
  // StoreRefresh re-reads the list and positions it on 0000007, the store inserted just above, so
  // that StoreDelete acts on it.
  d.StoreRefresh("0000007");
  seam.answers = {mrYes};
  EXPECT_TRUE(d.StoreDelete());
  // The delete removes the store's CUSTOMERS row as well, and the list then lands on the first
  // store, which is the main one.
  EXPECT_EQ(scalar("select count(*) from CUSTOMERS where CUST_ID = '0000007'"), 0);
  EXPECT_EQ(d.CurrentStoreId(), sample::kMainStore);
  EXPECT_FALSE(d.ibtrForEdit.isActive());
}

TEST_F(ParticipantsTest, NewDistributorKeepsEmptyDatesEmpty) {
  TDataDM& d = office();
  seam.distrDialogs.push_back([](DistrValues& v) {
    v.id = "0000102";
    v.sponsorId = sample::kIvanova;
    v.name = "Сидорова Анна";
  });
  // A new distributor starts with sex 1, type 1000, the country text and the main store, and its
  // birthday is an invalid QDate rather than a made-up date.
  EXPECT_EQ(d.DistrNew(), "0000102");
  const DistrValues& shown = seam.distrsShown.at(0);
  EXPECT_EQ(shown.sex, 1);
  EXPECT_EQ(shown.type, 1000);
  EXPECT_EQ(shown.country, "Российская Федерация");
  EXPECT_EQ(shown.storeId, sample::kMainStore);
  EXPECT_EQ(shown.regDate, QDate::currentDate());
  EXPECT_FALSE(shown.birthday.isValid());
  EXPECT_EQ(seam.editorCalls[0].caption, "Добавление нового дистрибьютора");
  EXPECT_EQ(d.CurrentDistrId(), "0000102");
  EXPECT_EQ(d.ibqrDistrs.field("DISTR_IS").toString(), sample::kIvanova);
  // An invalid date in the dialog is stored as NULL in both date columns.
  EXPECT_TRUE(d.ibqrDistrs.field("DISTR_BIRTHDAY").isNull());
  EXPECT_TRUE(d.ibqrDistrs.field("DISTR_PASSPORT_DATE").isNull());
  EXPECT_EQ(d.ibqrDistrs.field("DISTR_TYPE").toInt(), 1000);

  // edit: the dialog opens with the stored values, the sponsor is never changed here
  seam.distrDialogs.push_back([](DistrValues& v) {
    v.city = "Казань";
    // The lambda tries to set the sponsor to 0000009, yet DISTR_IS stays Ivanova, because
    // DistrEdit does not save the sponsor.
    v.sponsorId = "0000009";
  });
  EXPECT_TRUE(d.DistrEdit());
  // The second dialog shows the name saved by the first, so it is filled from the stored row.
  EXPECT_EQ(seam.distrsShown.at(1).name, "Сидорова Анна");
  EXPECT_EQ(d.ibqrDistrs.field("DISTR_CITY").toString(), "Казань");
  EXPECT_EQ(d.ibqrDistrs.field("DISTR_IS").toString(), sample::kIvanova);

  // a distributor with documents cannot be deleted
  d.DistrSelected(sample::kIvanova);
  seam.answers = {mrYes};
  EXPECT_FALSE(d.DistrDelete());
  // The confirming question is the first message and the server's refusal is the last.
  EXPECT_EQ(seam.messages.back().text, "Произошла ошибка, дистрибьютор не был удален!" + kStandardTail);
  EXPECT_EQ(seam.messages.front().text, "Удалить дистрибьютора \"(0000100) Иванова Мария Петровна\"?");
}

TEST_F(ParticipantsTest, GoToSponsorLooksUpTheStoredSponsorAsItIs) {
  TDataDM& d = office();
  ASSERT_TRUE(d.DistrSelected(sample::kPetrov));
  EXPECT_TRUE(d.DistrGoToSponsor());
  EXPECT_EQ(d.CurrentDistrId(), sample::kIvanova);
  // DistrGoToSponsor moves the list only when the stored sponsor is found and otherwise returns
  // false in place.
  EXPECT_FALSE(d.DistrGoToSponsor());  // Ivanova has no sponsor: not found, not herself
  EXPECT_EQ(d.CurrentDistrId(), sample::kIvanova);
}

TEST_F(ParticipantsTest, LookUps) {
  TDataDM& d = office();
  // The checks depend on the kind of participant: a distributor's number is not a store, a store's
  // number is not a distributor, and an empty number is not a store.
  EXPECT_TRUE(d.StoreExists(sample::kMainStore));
  EXPECT_FALSE(d.StoreExists(sample::kIvanova));
  EXPECT_FALSE(d.StoreExists(""));
  EXPECT_TRUE(d.DistrExists(sample::kIvanova));
  EXPECT_FALSE(d.DistrExists(sample::kMainStore));
  EXPECT_EQ(d.CustGetType(sample::kPetrov), 1000);
  // An unknown customer gives -1, and StoreGetSalePC below does the same for an unknown store.
  EXPECT_EQ(d.CustGetType("0000555"), -1);
  EXPECT_EQ(d.CustGetResponsible(sample::kMainStore), "(0000100) Иванова Мария Петровна");
  // A distributor has no responsible person, so the answer is an empty string, and its CP type
  // below is 0.
  EXPECT_EQ(d.CustGetResponsible(sample::kIvanova), "");
  execSql(db.path(), {"update STORES set STORE_TYPE_CP = 1, STORE_AMOUNT_CP = 1.15 where STORE_ID = '0000002'"});
  const auto cp = d.CustGetTypeAmountCP(sample::kLeninStore);
  EXPECT_EQ(cp.first, 1);
  EXPECT_EQ(cp.second, Decimal::fromUnits(115, 2));
  EXPECT_EQ(d.CustGetTypeAmountCP(sample::kIvanova).first, 0);
  EXPECT_EQ(d.StoreGetSupllyPC(sample::kMainStore), 1);
  EXPECT_EQ(d.StoreGetSalePC(sample::kMainStore), 2);
  EXPECT_EQ(d.StoreGetSalePC("0000555"), -1);
  EXPECT_EQ(d.NoStoreMarker(), "0000000");
  // None of the look-ups may leave the edit transaction open.
  EXPECT_FALSE(d.ibtrForEdit.isActive());
}

TEST_F(ParticipantsTest, CustEditKeepsTheStoreOnEmptyAndCanReportItsFailure) {
  TDataDM& d = office();
  // An empty store argument leaves CUST_STORE_ID at the Lenin store while the type changes from
  // 1000 to 1001.
  EXPECT_TRUE(d.CustEdit(sample::kPetrov, 1001, ""));
  EXPECT_EQ(scalarText("select CUST_STORE_ID from CUSTOMERS where CUST_ID = '0000101'"), sample::kLeninStore);
  EXPECT_EQ(d.CustGetType(sample::kPetrov), 1001);
  // an unknown customer: swallowed by default, raised for a caller that must roll back
  EXPECT_FALSE(d.CustEdit("0000555", 1001, ""));
  // The caller opens the edit transaction. With the last argument true, CustEdit throws instead of
  // returning false and leaves the transaction active for that caller to roll back.
  EditTransaction tr(d);
  EXPECT_THROW(d.CustEdit("0000555", 1001, "", true), std::exception);
  EXPECT_TRUE(d.ibtrForEdit.isActive());
}

}  // namespace
