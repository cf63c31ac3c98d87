// Finding stores, distributors and customers against a real database: the store selection.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class SearchTest : public ::testing::Test, public OfficeFixture {};

using StoreSelection = ScriptedParticipantDialogs::StoreSelection;

TEST_F(SearchTest, StoreSelectOffersEveryStoreAndGivesBackTheChoice) {
  Office& d = sampleOffice();
  participantDialogs.storeSelections.push_back([](const StoreSelection&) { return QString(sample::kSupplier); });
  EXPECT_EQ(d.participants.storeSelect(sample::kLeninStore), sample::kSupplier);
  ASSERT_EQ(participantDialogs.storeSelectionsShown.size(), 1u);
  const StoreSelection& shown = participantDialogs.storeSelectionsShown[0];
  EXPECT_EQ(shown.caption, "Выбор склада");
  EXPECT_EQ(shown.number, sample::kLeninStore);
  const QVector<QPair<QString, QString>> stores{{sample::kMainStore, "Главный склад"},
                                                {sample::kLeninStore, "Склад на Ленина"},
                                                {sample::kSupplier, "Поставщик продукции"}};
  EXPECT_EQ(shown.stores, stores);
  // read in the editing transaction, which this call started and ended before the dialog opened
  EXPECT_FALSE(shown.transactionActive);
  EXPECT_FALSE(d.core.editTransaction().isActive());

  // without a number none is chosen at first; cancelling gives none
  participantDialogs.storeSelections.push_back([](const StoreSelection&) { return std::nullopt; });
  EXPECT_EQ(d.participants.storeSelect(), "");
  EXPECT_EQ(participantDialogs.storeSelectionsShown.at(1).number, "");
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(SearchTest, StoreSelectLeavesATransactionItJoinedToItsOwner) {
  Office& d = sampleOffice();
  // an operation of the caller's is under way: what it wrote stays, and so does its transaction
  d.core.editTransaction().start();
  fb::Statement(d.core.editTransaction(), "update STORES set STORE_NAME = 'Склад на Гагарина' where STORE_ID = '0000002'")
      .execute();
  participantDialogs.storeSelections.push_back([](const StoreSelection&) { return QString(sample::kLeninStore); });
  EXPECT_EQ(d.participants.storeSelect(), sample::kLeninStore);
  EXPECT_EQ(participantDialogs.storeSelectionsShown.at(0).stores.at(1).second, "Склад на Гагарина");
  ASSERT_TRUE(d.core.editTransaction().isActive());
  d.core.editTransaction().commit();
  EXPECT_EQ(scalarText("select STORE_NAME from STORES where STORE_ID = '0000002'"), "Склад на Гагарина");
}

}  // namespace
