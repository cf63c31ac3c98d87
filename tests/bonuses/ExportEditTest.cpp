// The pay-out sheets of the sample office's bonuses read back cell by cell (every store's, one
// store's, one distributor's), the empty list refused; editing a bonus through its dialog, and a
// refused key change.
#include <gtest/gtest.h>

#include "bonuses/Bonuses.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"
#include "support/WorkbookReader.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Column titles of each block's header row on the pay-out sheet.
const QStringList kHeader = {"Номер", "ФИО", "Бонус", "Курс", "На руки", "Дата", "Роспись"};

class BonusSheetTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The sample's bonuses of this month: Ivanova's 1000.00 paid at the main store, Petrov's 300.00
  // less 50 still without a store.
  Office& office() {
    // The office is created under the code "EXP01", which the edit test later expects to find
    // stored in BNS_OC.
    Office& d = sampleOffice("EXP01");
    d.core.curPage = page::kBonuses;
    return d;
  }
  // Runs the export and reads back the last workbook it opened. A refused export, or one that
  // opened nothing, yields an empty dump, so later cell checks fail instead of reading a stale
  // file.
  WorkbookDump exported(Office& d) {
    if (!d.bonuses.bonusExport() || documents.openedWorkbooks.empty()) return {};
    return readWorkbook(documents.openedWorkbooks.back());
  }
  // Texts of columns 1 to columns of one row, using the 1-based cell addressing of WorkbookDump.
  static QStringList rowTexts(const WorkbookDump& w, int row, int columns) {
    QStringList out;
    for (int c = 1; c <= columns; ++c) out << w.text(row, c);
    return out;
  }
};

}  // namespace

// With every store shown: the period title on row 1, then one block per store (title, header,
// rows, total). The marker of no store comes first.
TEST_F(BonusSheetTest, AllStoresOneBlockPerStoreTheMarkersFirst) {
  Office& d = office();
  d.bonuses.bonusShowAll = true;
  d.bonuses.bonusRefresh();
  const WorkbookDump w = exported(d);
  const QString period = d.core.periodName(d.core.curPeriod);
  EXPECT_EQ(w.text(1, 1), "Бонусы за период: " + period);
  // the marker of no store sorts before the stores
  EXPECT_EQ(w.text(3, 1), "(0000000) Данные отсутствуют");
  EXPECT_EQ(rowTexts(w, 4, 7), kHeader);
  EXPECT_EQ(rowTexts(w, 5, 2), QStringList({"0000101", "Петров Петр Петрович"}));
  // Petrov: bonus 300, 50 in the "Курс" column, and 300 − 50 = 250 on hand.
  EXPECT_EQ(w.number(5, 3), 300.0);
  EXPECT_EQ(w.number(5, 4), 50.0);
  EXPECT_EQ(w.number(5, 5), 250.0);
  EXPECT_EQ(w.text(6, 2), "Итого:");
  // The total row sums the bonus and on-hand columns of its block. A block of one bonus repeats
  // that bonus's figures.
  EXPECT_EQ(w.number(6, 3), 300.0);
  EXPECT_EQ(w.number(6, 5), 250.0);
  // a block of one bonus: the next title 3 + 1 + 5 rows down
  EXPECT_EQ(w.text(9, 1), "(0000001) Главный склад");
  EXPECT_EQ(rowTexts(w, 10, 7), kHeader);
  EXPECT_EQ(w.text(11, 1), "0000100");
  EXPECT_EQ(w.number(11, 5), 1000.0);
  EXPECT_EQ(w.number(12, 3), 1000.0);
  // The "Дата" and "Роспись" columns (6 and 7) are given equal widths.
  EXPECT_EQ(w.root["cols"].toObject()["6"].toDouble(), w.root["cols"].toObject()["7"].toDouble());
}

// For one selected store, the store title takes row 1 and the period row 2. The header on row 4 is
// repeated on every printed page. For a selected distributor, the sheet switches to a four-column
// layout with one row per period.
TEST_F(BonusSheetTest, OneStoreAndOneDistributor) {
  Office& d = office();
  d.bonuses.bonusShowAll = false;
  // Selecting a participant changes which bonuses bonusRefresh loads, so each selection is
  // followed by a refresh before exporting.
  ASSERT_TRUE(d.participants.custSelected(sample::kMainStore));
  d.bonuses.bonusRefresh();
  WorkbookDump w = exported(d);
  EXPECT_EQ(w.text(1, 1), "(0000001) Главный склад");
  EXPECT_EQ(w.text(2, 1), "Бонусы за период: " + d.core.periodName(d.core.curPeriod));
  EXPECT_EQ(rowTexts(w, 4, 7), kHeader);
  EXPECT_EQ(w.root["print_title_rows"].toString(), "$4:$4");
  EXPECT_EQ(rowTexts(w, 5, 2), QStringList({"0000100", "Иванова Мария Петровна"}));
  EXPECT_EQ(w.text(6, 2), "Итого:");
  EXPECT_EQ(w.number(6, 3), 1000.0);
  EXPECT_EQ(w.number(6, 5), 1000.0);

  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  d.bonuses.bonusRefresh();
  w = exported(d);
  EXPECT_EQ(w.text(1, 1), "(0000100) Иванова Мария Петровна");
  EXPECT_EQ(rowTexts(w, 4, 4), QStringList({"Период", "Бонус", "Курс", "На руки"}));
  EXPECT_EQ(w.text(5, 1), d.core.periodName(d.core.curPeriod));
  EXPECT_EQ(w.number(5, 2), 1000.0);
  // Ivanova's bonus has 1 in the "Курс" column, so her on-hand total equals her bonus of 1000.
  EXPECT_EQ(w.number(5, 3), 1.0);
  EXPECT_EQ(w.text(6, 1), "Итого:");
  EXPECT_EQ(w.number(6, 2), 1000.0);
  EXPECT_EQ(w.number(6, 4), 1000.0);
}

// The store on Lenin street has no bonuses in the sample, so the export is refused before any
// workbook is named.
TEST_F(BonusSheetTest, AnEmptyListIsRefused) {
  Office& d = office();
  d.bonuses.bonusShowAll = false;
  ASSERT_TRUE(d.participants.custSelected(sample::kLeninStore));
  d.bonuses.bonusRefresh();
  EXPECT_FALSE(d.bonuses.bonusExport());
  EXPECT_EQ(seam.texts(), QStringList{"Список бонусов пуст!"});
  EXPECT_TRUE(documents.workbookNames.empty());
}

// The queued dialog stub edits the values as a user would. The row is then found by its old
// distributor and period and rewritten with the store, the on-hand sum and the remark.
TEST_F(BonusSheetTest, EditingSavesTheDialogsValuesUnderTheOldKey) {
  Office& d = office();
  d.bonuses.bonusRefresh();  // the last row: Ivanova at the main store
  bonusDialogs.bonusDialogs = {[](BonusValues& v) {
    v.storeId = sample::kLeninStore;
    v.onHand = Decimal::fromUnits(95050, 2);
    v.remark = QStringLiteral("выдано частично");
  }};
  ASSERT_TRUE(d.bonuses.bonusEdit());
  ASSERT_EQ(bonusDialogs.bonusesShown.size(), 1u);
  const BonusValues& shown = bonusDialogs.bonusesShown[0];
  EXPECT_EQ(shown.distrId, sample::kIvanova);
  EXPECT_EQ(shown.distrName, "Иванова Мария Петровна");  // there from the start
  EXPECT_EQ(shown.bonus, Decimal::fromUnits(100000, 2));
  const QString where = QStringLiteral(" from BONUSES where BNS_DISTR_ID = '0000100' and BNS_PERIOD_ID = %1").arg(d.core.curPeriod);
  EXPECT_EQ(scalarText("select BNS_STORE_ID" + where), sample::kLeninStore);
  // 95050 hundredths are stored and read back as "950.50".
  EXPECT_EQ(scalarText("select BNS_BONUS_ON_HAND" + where), "950.50");
  EXPECT_EQ(scalarText("select BNS_REMARK" + where), "выдано частично");
  EXPECT_EQ(scalarText("select BNS_OC" + where), "EXP01");
}

// The stub moves the bonus onto Petrov, who already has a bonus this period. The write fails with
// the standard error text, and Ivanova still has exactly one row.
TEST_F(BonusSheetTest, AKeyTakenMeanwhileIsRefusedAndNothingChanges) {
  Office& d = office();
  d.bonuses.bonusRefresh();
  bonusDialogs.bonusDialogs = {[](BonusValues& v) { v.distrId = sample::kPetrov; }};
  EXPECT_FALSE(d.bonuses.bonusEdit());
  EXPECT_EQ(seam.texts(), QStringList{"Произошла ошибка, изменения не сохранены!" + kStandardTail});
  EXPECT_EQ(seam.messages[0].caption, "Редактирование бонуса");
  EXPECT_EQ(scalar("select count(*) from BONUSES where BNS_DISTR_ID = '0000100'"), 1);
}

// When the selected store has no bonuses there is no current row, so edit refuses without opening
// the dialog.
TEST_F(BonusSheetTest, EditingWithoutARowSaysSo) {
  Office& d = office();
  d.bonuses.bonusShowAll = false;
  ASSERT_TRUE(d.participants.custSelected(sample::kLeninStore));
  d.bonuses.bonusRefresh();
  EXPECT_FALSE(d.bonuses.bonusEdit());
  EXPECT_EQ(seam.texts(), QStringList{"Запись не выбрана!"});
  EXPECT_TRUE(bonusDialogs.bonusesShown.empty());
}
