// Operations on stores and distributors against a real database: main paths, the server's
// refusals rolled back with the operation's message, and the look-ups.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The tests reach the office through OfficeFixture: participantDialogs queues dialog results and
// records editor calls and shown values, seam holds answers and messages, and scalar, scalarText
// and execSql query the database directly.
class ParticipantsTest : public ::testing::Test, public OfficeFixture {
 protected:
  // sampleOffice("OPX") yields an Office connected to the sample database, and "OPX" is the office
  // code that a store created through it gets as STORE_OC.
  Office& connectedSample() { return sampleOffice("OPX"); }
};

TEST_F(ParticipantsTest, NewStoreIsSavedWithItsDefaultsAndBecomesCurrent) {
  Office& d = connectedSample();
  // The queued lambda edits the values of the next store dialog, and storesShown records those
  // values from before that edit.
  participantDialogs.storeDialogs.push_back([](StoreValues& v) {
    v.id = "0000005";
    v.name = "Склад в Казани";
    v.respId = "0000100";
    // 1005 units at scale 2 is 10.05, just as LookUps reads an SQL value of 1.15 back as
    // fromUnits(115, 2).
    v.amountCp = Decimal::fromUnits(1005, 2);
    v.typeCp = 2;
  });
  // storeNew answers with the number left in the dialog.
  EXPECT_EQ(d.participants.storeNew(), "0000005");
  ASSERT_EQ(participantDialogs.editorCalls.size(), 1u);
  EXPECT_EQ(participantDialogs.editorCalls[0].mode, 0);
  EXPECT_EQ(participantDialogs.editorCalls[0].caption, "Добавление нового склада");
  const StoreValues& shown = participantDialogs.storesShown[0];
  // The lambda touches none of these, so the main store, supply 1, sale 2, type 3 and today's date
  // are storeNew's own defaults.
  EXPECT_EQ(shown.storeId, sample::kMainStore);
  EXPECT_EQ(shown.supplyPc, 1);
  EXPECT_EQ(shown.salePc, 2);
  EXPECT_EQ(shown.type, 3);
  EXPECT_EQ(shown.regDate, QDate::currentDate());
  EXPECT_TRUE(seam.messages.empty());

  // After the save the store list is reopened on the new store.
  EXPECT_EQ(d.participants.currentStoreId(), "0000005");
  EXPECT_EQ(d.participants.storeList().field("STORE_NAME").toString(), "Склад в Казани");
  EXPECT_EQ(d.participants.storeList().field("STORE_AMOUNT_CP").toDecimal(), Decimal::fromUnits(1005, 2));
  // STORE_OC comes from the office the module was opened with, not from the dialog.
  EXPECT_EQ(d.participants.storeList().field("STORE_OC").toString(), "OPX");
  // The store's customer row is written as well, with the main store as CUST_IS.
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000005'"), sample::kMainStore);
  // The edit transaction is closed once storeNew returns.
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(ParticipantsTest, RefusedNewStoreLeavesNothingAndSaysSo) {
  Office& d = connectedSample();
  const int before = scalar("select count(*) from CUSTOMERS");
  participantDialogs.storeDialogs.push_back([](StoreValues& v) {
    // A number already held by a store makes the server refuse the whole save.
    v.id = sample::kLeninStore;  // taken
    v.name = "Дубликат";
  });
  d.participants.storeNew();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Добавление нового склада");
  EXPECT_EQ(seam.messages[0].text, "Произошла ошибка, новый склад не создан!" + kStandardTail);
  // The CUSTOMERS count is unchanged, so the customer row went back with the store row.
  EXPECT_EQ(scalar("select count(*) from CUSTOMERS"), before);
  EXPECT_EQ(scalarText("select STORE_NAME from STORES where STORE_ID = '0000002'"), "Склад на Ленина");
  EXPECT_FALSE(d.core.editTransaction().isActive());
  // the lists were re-opened all the same
  EXPECT_EQ(d.participants.currentStoreId(), sample::kLeninStore);

  // Queuing std::nullopt cancels the dialog: nothing is saved, the result is an empty string and
  // no message is added.
  participantDialogs.storeDialogs.push_back(std::nullopt);  // cancelled: nothing at all
  EXPECT_EQ(d.participants.storeNew(), "");
  EXPECT_EQ(seam.messages.size(), 1u);
}

TEST_F(ParticipantsTest, EditStoreStartsFromTheCurrentRowAndSaves) {
  Office& d = connectedSample();
  // storeEdit starts from the current row, so the selection must come first.
  d.participants.storeSelected(sample::kLeninStore);
  participantDialogs.storeDialogs.push_back([](StoreValues& v) {
    v.name = "Склад на Баумана";
    v.type = 4;
  });
  EXPECT_TRUE(d.participants.storeEdit());
  const StoreValues& shown = participantDialogs.storesShown.at(0);
  EXPECT_EQ(shown.id, sample::kLeninStore);
  EXPECT_EQ(shown.name, "Склад на Ленина");
  EXPECT_EQ(shown.respName, "Иванова Мария Петровна");
  EXPECT_EQ(shown.regDate, QDate(2020, 1, 15));
  // The editor is opened in mode 1 here, while a new store uses mode 0.
  EXPECT_EQ(participantDialogs.editorCalls[0].mode, 1);
  EXPECT_EQ(d.participants.storeList().field("STORE_NAME").toString(), "Склад на Баумана");
  EXPECT_EQ(d.participants.storeList().field("STORE_TYPE").toInt(), 4);
  // Editing the store does not touch CUST_IS of its customer row.
  EXPECT_EQ(scalarText("select CUST_IS from CUSTOMERS where CUST_ID = '0000002'"), sample::kLeninStore);  // unchanged
}

TEST_F(ParticipantsTest, AnExistingStoreIsSavedUnderTheNumberItWasOpenedWith) {
  // A number stored before the length setting grew; the dialog gives it back padded.
  Office& d = connectedSample();
  // addStore writes a store under the short number "42" straight into the database.
  addStore("42", "Старый склад");
  ASSERT_TRUE(d.participants.storeSelected("42"));
  participantDialogs.storeDialogs.push_back([](StoreValues& v) {
    // The dialog hands the number back padded to seven digits, as "0000042". The save must still
    // update the row opened as "42", with no message and no new customer under the padded number.
    v.id = "0000042";
    v.name = "Старый склад на Мира";
  });
  EXPECT_TRUE(d.participants.storeEdit());
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(scalarText("select STORE_NAME from STORES where STORE_ID = '42'"), "Старый склад на Мира");
  // A zero count here shows that the padded number did not become a new customer.
  EXPECT_EQ(scalar("select count(*) from CUSTOMERS where CUST_ID = '0000042'"), 0);
}

TEST_F(ParticipantsTest, NothingSelectedIsReported) {
  writeSettingsIni();
  storeOfficeSettings();
  // The office is only connected, not opened as the sample office, so no store or distributor is
  // current.
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect());
  EXPECT_FALSE(d.participants.storeEdit());
  EXPECT_FALSE(d.participants.storeDelete());
  EXPECT_FALSE(d.participants.distrEdit());
  EXPECT_FALSE(d.participants.distrDelete());
  // Each of the four operations reports once under its own caption and returns false without
  // opening an editor.
  ASSERT_EQ(seam.messages.size(), 4u);
  EXPECT_EQ(seam.messages[0].caption, "Редактирование информации о складе");
  EXPECT_EQ(seam.messages[0].text, "Склад не выбран!");
  EXPECT_EQ(seam.messages[1].caption, "Удаление склада");
  EXPECT_EQ(seam.messages[2].caption, "Редактирование информации о дистрибьюторе");
  EXPECT_EQ(seam.messages[2].text, "Дистрибьютор не выбран!");
  EXPECT_EQ(seam.messages[3].caption, "Удаление дистрибьютора");
  EXPECT_TRUE(participantDialogs.editorCalls.empty());
}

TEST_F(ParticipantsTest, DeletingAsksAndTheServerRefusesWhileDocumentsReferToTheCustomer) {
  Office& d = connectedSample();
  d.participants.storeSelected(sample::kMainStore);
  // mrNo answers the confirming question, so nothing is deleted and only the question is shown.
  seam.answers = {mrNo};
  EXPECT_FALSE(d.participants.storeDelete());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Удаление склада");
  EXPECT_EQ(seam.messages[0].text, "Удалить склад \"(0000001) Главный склад\"?");
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);

  // the main store is the sender of orders: refused, rolled back, said
  seam.answers = {mrYes};
  // The refusal is turned into a message that counts each kind of row still referring to the
  // store.
  EXPECT_FALSE(d.participants.storeDelete());
  // the message names what still uses the store, in place of advice to restart
  EXPECT_EQ(seam.messages.back().text,
            "Произошла ошибка, склад не был удален!\rСклад ещё используется: заказы, отпущенные со склада (3), "
            "движения финансов (2), бонусы (1), покупатели с доверенностью на него (1).");
  // The store row is still there after the rollback.
  EXPECT_EQ(scalar("select count(*) from STORES where STORE_ID = '0000001'"), 1);
  EXPECT_EQ(d.participants.currentStoreId(), sample::kMainStore);

  // a store nothing refers to goes, and the list moves to the first store
  execSql(db.path(), {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000007', '0000007', '0000007', 3)",
                      "insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
                      "values ('0000007', 'Пустой', '0000007', 1, 2)"});
  // storeRefresh with a number re-reads the list and makes the just-inserted store current, so
  // storeDelete acts on it.
  d.participants.storeRefresh("0000007");
  {
    // a failure that is no use of the store (another workstation is changing it) says the store
    // is busy, to be tried again
    fb::Attachment other;
    // A second attachment changes customer 0000007 in its own open transaction and holds that row.
    // The delete then fails on the lock rather than on a reference, and the message ends with
    // kLockConflictTail.
    other.attach({db.path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    fb::Transaction tr(other);
    tr.start();
    fb::Statement(tr, QStringLiteral("update CUSTOMERS set CUST_TYPE = 3 where CUST_ID = '0000007'")).execute();
    seam.answers = {mrYes};
    EXPECT_FALSE(d.participants.storeDelete());
    EXPECT_EQ(seam.messages.back().text, "Произошла ошибка, склад не был удален!" + kLockConflictTail);
    // Rolling back the other transaction frees the row, so the delete below can go through.
    tr.rollback();
  }
  seam.answers = {mrYes};
  EXPECT_TRUE(d.participants.storeDelete());
  // The delete removes the customer row as well, and the list moves to the first store, the main
  // one.
  EXPECT_EQ(scalar("select count(*) from CUSTOMERS where CUST_ID = '0000007'"), 0);
  EXPECT_EQ(d.participants.currentStoreId(), sample::kMainStore);
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(ParticipantsTest, NewDistributorKeepsEmptyDatesEmpty) {
  Office& d = connectedSample();
  participantDialogs.distrDialogs.push_back([](DistrValues& v) {
    v.id = "0000102";
    v.sponsorId = sample::kIvanova;
    v.name = "Сидорова Анна";
  });
  // distrNew answers with the number set in the dialog.
  EXPECT_EQ(d.participants.distrNew(), "0000102");
  const DistrValues& shown = participantDialogs.distrsShown.at(0);
  EXPECT_EQ(shown.sex, 1);
  EXPECT_EQ(shown.type, 1000);
  EXPECT_EQ(shown.country, "Российская Федерация");
  EXPECT_EQ(shown.storeId, sample::kMainStore);
  EXPECT_EQ(shown.regDate, QDate::currentDate());
  // An untouched birthday stays an invalid QDate and is saved as NULL, as are the passport date
  // checks below.
  EXPECT_FALSE(shown.birthday.isValid());
  EXPECT_EQ(participantDialogs.editorCalls[0].caption, "Добавление нового дистрибьютора");
  EXPECT_EQ(d.participants.currentDistrId(), "0000102");
  EXPECT_EQ(d.participants.distrList().field("DISTR_IS").toString(), sample::kIvanova);
  EXPECT_TRUE(d.participants.distrList().field("DISTR_BIRTHDAY").isNull());
  EXPECT_TRUE(d.participants.distrList().field("DISTR_PASSPORT_DATE").isNull());
  EXPECT_EQ(d.participants.distrList().field("DISTR_TYPE").toInt(), 1000);

  // edit: the dialog opens with the stored values, the sponsor is never changed here
  participantDialogs.distrDialogs.push_back([](DistrValues& v) {
    v.city = "Казань";
    // The sponsor set here is ignored on save: DISTR_IS below is still Ivanova.
    v.sponsorId = "0000009";
  });
  EXPECT_TRUE(d.participants.distrEdit());
  // The edit dialog shows the name stored by distrNew, so it reads the saved row.
  EXPECT_EQ(participantDialogs.distrsShown.at(1).name, "Сидорова Анна");
  EXPECT_EQ(d.participants.distrList().field("DISTR_CITY").toString(), "Казань");
  EXPECT_EQ(d.participants.distrList().field("DISTR_IS").toString(), sample::kIvanova);

  // a distributor with documents cannot be deleted
  d.participants.distrSelected(sample::kIvanova);
  seam.answers = {mrYes};
  EXPECT_FALSE(d.participants.distrDelete());
  // The refusal names every kind of row still using the distributor, with their counts.
  EXPECT_EQ(seam.messages.back().text,
            "Произошла ошибка, дистрибьютор не был удален!\rДистрибьютор ещё используется: заказы покупателя (3), "
            "выплаты (1), бонусы (1), покупатели, у которых он спонсор (2), склады, за которые он отвечает (3).");
  // The confirming question is the first message and the refusal the last.
  EXPECT_EQ(seam.messages.front().text, "Удалить дистрибьютора \"(0000100) Иванова Мария Петровна\"?");
}

TEST_F(ParticipantsTest, GoToSponsorLooksUpTheStoredSponsorAsItIs) {
  Office& d = connectedSample();
  ASSERT_TRUE(d.participants.distrSelected(sample::kPetrov));
  EXPECT_TRUE(d.participants.distrGoToSponsor());
  EXPECT_EQ(d.participants.currentDistrId(), sample::kIvanova);
  // With no stored sponsor, distrGoToSponsor finds nothing, returns false and leaves the current
  // row unchanged.
  EXPECT_FALSE(d.participants.distrGoToSponsor());  // Ivanova has no sponsor: not found, not herself
  EXPECT_EQ(d.participants.currentDistrId(), sample::kIvanova);
}

TEST_F(ParticipantsTest, LookUps) {
  Office& d = connectedSample();
  // Each existence check depends on the kind of participant, so a distributor's number is no store
  // and the reverse, and an empty number is no store.
  EXPECT_TRUE(d.participants.storeExists(sample::kMainStore));
  EXPECT_FALSE(d.participants.storeExists(sample::kIvanova));
  EXPECT_FALSE(d.participants.storeExists(""));
  EXPECT_TRUE(d.participants.distrExists(sample::kIvanova));
  EXPECT_FALSE(d.participants.distrExists(sample::kMainStore));
  EXPECT_EQ(d.participants.custGetType(sample::kPetrov), 1000);
  // An unknown customer gives -1, and storeGetSalePC below does the same for an unknown store.
  EXPECT_EQ(d.participants.custGetType("0000555"), -1);
  EXPECT_EQ(d.participants.custGetResponsible(sample::kMainStore), "(0000100) Иванова Мария Петровна");
  // A distributor has no responsible person, so the text is empty.
  EXPECT_EQ(d.participants.custGetResponsible(sample::kIvanova), "");
  execSql(db.path(), {"update STORES set STORE_TYPE_CP = 1, STORE_AMOUNT_CP = 1.15 where STORE_ID = '0000002'"});
  const auto cp = d.participants.custGetTypeAmountCP(sample::kLeninStore);
  EXPECT_EQ(cp.first, 1);
  EXPECT_EQ(cp.second, Decimal::fromUnits(115, 2));
  // For a distributor the CP type is 0.
  EXPECT_EQ(d.participants.custGetTypeAmountCP(sample::kIvanova).first, 0);
  EXPECT_EQ(d.participants.storeGetSupllyPC(sample::kMainStore), 1);
  EXPECT_EQ(d.participants.storeGetSalePC(sample::kMainStore), 2);
  EXPECT_EQ(d.participants.storeGetSalePC("0000555"), -1);
  EXPECT_EQ(d.participants.noStoreMarker(), "0000000");
  // The look-ups open no edit transaction, or at least close any they open.
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(ParticipantsTest, CustEditKeepsTheStoreOnEmptyAndCanReportItsFailure) {
  Office& d = connectedSample();
  // An empty store argument keeps CUST_STORE_ID as it was while the type moves from 1000 to 1001.
  EXPECT_TRUE(d.participants.custEdit(sample::kPetrov, 1001, ""));
  EXPECT_EQ(scalarText("select CUST_STORE_ID from CUSTOMERS where CUST_ID = '0000101'"), sample::kLeninStore);
  EXPECT_EQ(d.participants.custGetType(sample::kPetrov), 1001);
  // an unknown customer: swallowed by default, raised for a caller that must roll back
  EXPECT_FALSE(d.participants.custEdit("0000555", 1001, ""));
  // The caller holds the edit transaction. With the flag true, custEdit throws for the unknown
  // customer and leaves that transaction active for the caller to roll back.
  EditTransaction tr(d.core);
  EXPECT_THROW(d.participants.custEdit("0000555", 1001, "", true), std::exception);
  EXPECT_TRUE(d.core.editTransaction().isActive());
}

}  // namespace
