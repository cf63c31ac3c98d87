// The extended search against a real database: names in any case and anywhere, a text that can
// never change the statement, numbers, a distributor's sponsor and first level, and the callers
// that locate the choice and leave a transaction they did not start alone.
#include <gtest/gtest.h>

#include "participants/RichFind.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class RichFindTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The numbers of the shown list's rows, in their order.
  static QStringList ids(RichFind& f) {
    QStringList out;
    ListDataSet& list = f.shownList();
    if (!list.isOpen()) return out;
    const int n = list.recordCount();
    for (int r = 0; r < n; ++r) out << list.value(r, QStringLiteral("CUST_ID")).toString();
    return out;
  }
};

using Kind = RichFind::Kind;

TEST_F(RichFindTest, NamesAreFoundInAnyCaseAnywhereInTheName) {
  Office& d = sampleOffice();
  struct Case {
    Kind kind;
    QString text;
    QStringList found;  // in name order
    QString state;
  };
  const Case cases[] = {
      {Kind::Stores, "склад", {sample::kMainStore, sample::kLeninStore},
       "Условие выборки: название склада содержит \"СКЛАД\""},
      {Kind::Stores, "ЛеНиН", {sample::kLeninStore}, "Условие выборки: название склада содержит \"ЛЕНИН\""},
      {Kind::Stores, "", {sample::kMainStore, sample::kSupplier, sample::kLeninStore},
       "Условие выборки: название склада содержит \"\""},
      {Kind::Distrs, "петр", {sample::kIvanova, sample::kPetrov},
       "Условие выборки: фамилия, имя или отчество содержит \"ПЕТР\""},
      {Kind::Distrs, "ович", {sample::kPetrov}, "Условие выборки: фамилия, имя или отчество содержит \"ОВИЧ\""},
      {Kind::Distrs, "сидор", {}, "Условие выборки: фамилия, имя или отчество содержит \"СИДОР\""},
  };
  for (const Case& c : cases) {
    RichFind f(d.core, 2);
    f.showKind(c.kind);
    f.findByName(c.text);
    EXPECT_EQ(f.kind(), c.kind);
    EXPECT_EQ(ids(f), c.found) << c.text.toStdString();
    EXPECT_EQ(f.stateLine(), c.state);
  }
}

TEST_F(RichFindTest, TheTextNeverBecomesAPartOfTheStatement) {
  Office& d = sampleOffice();
  RichFind f(d.core, 2);
  // apostrophes (pasted, say) are searched for like any other character, and find nothing here
  for (const QString& text : {QStringLiteral("'"), QStringLiteral("ов' or '1' = '1"), QStringLiteral("') or 1=1 --")}) {
    f.findByName(text);
    EXPECT_TRUE(f.distrList().isOpen()) << text.toStdString();
    EXPECT_EQ(ids(f), QStringList()) << text.toStdString();
  }
  f.findById(QStringLiteral("1' or 1=1"));  // as long as a number may be
  EXPECT_TRUE(f.distrList().isOpen());
  EXPECT_EQ(ids(f), QStringList());
  // the wildcards of LIKE keep their meaning
  f.findByName(QStringLiteral("%"));
  EXPECT_EQ(ids(f), QStringList({sample::kIvanova, sample::kPetrov}));
  f.findByName(QStringLiteral("петров_ч"));
  EXPECT_EQ(ids(f), QStringList({sample::kPetrov}));
}

TEST_F(RichFindTest, NumbersSponsorsAndFirstLevels) {
  Office& d = sampleOffice();
  RichFind f(d.core, 1);
  EXPECT_EQ(f.stateLine(), "Условие выборки: все дистрибьюторы");
  EXPECT_FALSE(f.distrList().isOpen());  // nothing until the first search

  f.findById(QStringLiteral("101"));
  EXPECT_EQ(ids(f), QStringList({sample::kPetrov}));
  EXPECT_EQ(f.stateLine(), "Условие выборки: дистрибьютор с номером \"101\"");

  f.goToSponsor();
  EXPECT_EQ(ids(f), QStringList({sample::kIvanova}));
  EXPECT_EQ(f.stateLine(), "Условие выборки: спонсор дистрибьютора (0000101) Петров Петр Петрович");

  f.firstLevel();
  EXPECT_EQ(ids(f), QStringList({sample::kPetrov}));
  EXPECT_EQ(f.stateLine(), "Условие выборки: 1-й уровень дистрибьютора (0000100) Иванова Мария Петровна");

  // a distributor without recruits: an empty list under the first-level line
  f.firstLevel();
  EXPECT_TRUE(f.distrList().isOpen());
  EXPECT_EQ(ids(f), QStringList());
  EXPECT_EQ(f.stateLine(), "Условие выборки: 1-й уровень дистрибьютора (0000101) Петров Петр Петрович");

  // a distributor without a sponsor has none to show
  f.findById(sample::kIvanova);
  f.goToSponsor();
  EXPECT_EQ(ids(f), QStringList());

  f.showAll();
  EXPECT_EQ(ids(f), QStringList({sample::kIvanova, sample::kPetrov}));
  EXPECT_EQ(f.stateLine(), "Условие выборки: все дистрибьюторы");

  // stores: by number and all of them; a store has no sponsor or first level to walk
  f.showKind(Kind::Stores);
  EXPECT_EQ(f.stateLine(), "Условие выборки: все склады");
  EXPECT_EQ(ids(f).size(), 3);
  f.findById(QStringLiteral("2"));
  EXPECT_EQ(ids(f), QStringList({sample::kLeninStore}));
  EXPECT_EQ(f.stateLine(), "Условие выборки: склад с номером \"2\"");
  f.goToSponsor();
  f.firstLevel();
  EXPECT_EQ(ids(f), QStringList({sample::kLeninStore}));
  EXPECT_EQ(f.stateLine(), "Условие выборки: склад с номером \"2\"");
}

TEST_F(RichFindTest, TheCallersLocateTheChoice) {
  Office& d = sampleOffice();
  participantDialogs.richFinds.push_back([](RichFind& f) {
    EXPECT_EQ(f.mode(), 0);
    EXPECT_EQ(f.kind(), Kind::Stores);
    f.findByName(QStringLiteral("ленина"));
    f.choose();
    return true;
  });
  EXPECT_EQ(d.participants.storeRichFind(), sample::kLeninStore);
  EXPECT_EQ(d.participants.currentStoreId(), sample::kLeninStore);

  participantDialogs.richFinds.push_back([](RichFind& f) {
    EXPECT_EQ(f.mode(), 1);
    f.findById(QStringLiteral("101"));
    f.choose();
    return true;
  });
  EXPECT_EQ(d.participants.distrRichFind(), sample::kPetrov);
  EXPECT_EQ(d.participants.currentDistrId(), sample::kPetrov);

  // a customer chosen among the stores
  participantDialogs.richFinds.push_back([](RichFind& f) {
    EXPECT_EQ(f.mode(), 2);
    EXPECT_EQ(f.kind(), Kind::Distrs);
    f.showKind(Kind::Stores);
    f.findById(QStringLiteral("9"));
    f.choose();
    return true;
  });
  EXPECT_EQ(d.participants.custRichFind(), sample::kSupplier);
  EXPECT_EQ(d.participants.currentCustId(), sample::kSupplier);
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(RichFindTest, NothingChosenDoesNothingAndAChoiceNotInTheListIsSaid) {
  Office& d = sampleOffice();
  d.participants.custLocate(sample::kIvanova);
  // "Выбрать" on an empty result, and a closed window
  participantDialogs.richFinds.push_back([](RichFind& f) {
    f.findByName(QStringLiteral("сидоров"));
    f.choose();
    return true;
  });
  participantDialogs.richFinds.push_back([](RichFind& f) {
    f.findById(QStringLiteral("101"));
    return false;
  });
  EXPECT_EQ(d.participants.custRichFind(), "");
  EXPECT_EQ(d.participants.custRichFind(), "");
  EXPECT_EQ(d.participants.currentCustId(), sample::kIvanova);
  EXPECT_TRUE(seam.messages.empty());

  // a distributor registered at another workstation after the list was read is found at once
  participantDialogs.richFinds.push_back([this](RichFind& f) {
    execSql(db.path(), {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) "
                        "values ('0000102', '0000100', '0000001', 1000)",
                        "insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values ('0000102', 'Сидоров Иван')"});
    f.findByName(QStringLiteral("сидоров"));
    f.choose();
    return true;
  });
  EXPECT_EQ(d.participants.custRichFind(), "0000102");
  EXPECT_EQ(d.participants.currentCustId(), "0000102");
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();

  // one deleted there while the window showed it is not
  ASSERT_TRUE(d.participants.custLocate(sample::kIvanova));
  participantDialogs.richFinds.push_back([this](RichFind& f) {
    f.findByName(QStringLiteral("сидоров"));
    execSql(db.path(), {"delete from DISTRIBUTORS where DISTR_ID = '0000102'", "delete from CUSTOMERS where CUST_ID = '0000102'"});
    f.choose();
    return true;
  });
  EXPECT_EQ(d.participants.custRichFind(), "");
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Расширенный поиск покупателя");
  EXPECT_EQ(seam.messages[0].text, "Покупатель не найден!");
  EXPECT_EQ(d.participants.currentCustId(), sample::kIvanova);
}

TEST_F(RichFindTest, TheWindowHoldsNoEditingTransactionAndLeavesACallersOneAlone) {
  Office& d = sampleOffice();
  bool activeMeanwhile = true;
  participantDialogs.richFinds.push_back([&](RichFind& f) {
    f.showAll();
    f.findByName(QStringLiteral("петров"));
    activeMeanwhile = d.core.editTransaction().isActive();
    return false;
  });
  d.participants.distrRichFind();
  EXPECT_FALSE(activeMeanwhile);
  EXPECT_FALSE(d.core.editTransaction().isActive());

  // a caller's transaction with its work stays open and keeps the work
  d.core.editTransaction().start();
  fb::Statement(d.core.editTransaction(), "update DISTRIBUTORS set DISTR_NAME = 'Петрова Анна' where DISTR_ID = '0000100'")
      .execute();
  participantDialogs.richFinds.push_back([](RichFind& f) {
    f.findByName(QStringLiteral("петр петрович"));
    f.choose();
    return true;
  });
  EXPECT_EQ(d.participants.distrRichFind(), sample::kPetrov);
  ASSERT_TRUE(d.core.editTransaction().isActive());
  d.core.editTransaction().commit();
  EXPECT_EQ(scalarText("select DISTR_NAME from DISTRIBUTORS where DISTR_ID = '0000100'"), "Петрова Анна");
}

}  // namespace
