// The finance movements on the sample office: a new record with the dialog's defaults, moving a
// record to another store, deleting with two questions, the server's refusals and their
// messages, and the receipt with its sum in words.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The three captions are compared word for word with what the money dialogs and the message boxes
// show, so any change of wording on screen must be repeated here.
const QString kNewCaption = QStringLiteral("Добавление новой записи движения финансов");
const QString kEditCaption = QStringLiteral("Редактирование информации о записи движения финансов");
const QString kDeleteCaption = QStringLiteral("Удаление записи движения финансов");

// Each test gets its own sample office under the code FIN01, which the tests then expect to find
// in the FIN_OC and FIN_CR_OC columns of every record they write.
class FinancesTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The store is selected with EXPECT rather than ASSERT, so a failed selection is reported but
  // the office is still handed back to the test.
  Office& office() {
    Office& d = sampleOffice("FIN01");
    d.core.curPage = page::kFinances;
    EXPECT_TRUE(d.participants.storeSelected(sample::kLeninStore));
    return d;
  }
  // The column text is put into the query as it stands, so callers can pass a concatenation such
  // as "A || '/' || B" and read several fields as one string.
  QString finText(int id, const char* column) {
    return scalarText(QStringLiteral("select %1 from FINANCES where FIN_ID = %2").arg(QLatin1String(column)).arg(id));
  }
};

}  // namespace

TEST_F(FinancesTest, ANewRecordStartsFromTheCurrentStateAndBecomesCurrent) {
  Office& d = office();
  const int thisMonth = periods::codeOf(QDate::currentDate());
  // The current period is set one below this month, so the period the dialog proposes (last month)
  // can be told apart from the one it saves (this month).
  d.core.curPeriod = thisMonth - 1;
  // Each queued lambda plays one dialog and changes only what it sets; the rest of the shown
  // values are saved as proposed.
  moneyDialogs.finDialogs.push_back([&](FinValues& v) {
    v.granteeId = sample::kSupplier;
    v.period = thisMonth;
    v.sum = Decimal::fromUnits(7525, 2);
    v.remark = QStringLiteral("Оплата за товар");
  });
  const int id = d.money.finNew();
  ASSERT_GT(id, 10);
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();

  ASSERT_EQ(moneyDialogs.editorCalls.size(), 1u);
  EXPECT_EQ(moneyDialogs.editorCalls[0].mode, 0);
  EXPECT_EQ(moneyDialogs.editorCalls[0].caption, kNewCaption);
  // Only store, grantee, date and period are filled in, so the equality below also shows that the
  // new record is offered with no sum and no remark.
  FinValues proposed;
  proposed.storeId = sample::kLeninStore;
  proposed.granteeId = sample::kMainStore;  // the main store is the first grantee
  proposed.date = QDate::currentDate();
  proposed.period = thisMonth - 1;
  EXPECT_EQ(moneyDialogs.finsShown[0], proposed);
  const FinLookups& l = moneyDialogs.finLookupsShown[0];
  EXPECT_TRUE(l.storeExists(sample::kLeninStore));
  EXPECT_FALSE(l.storeExists(sample::kIvanova));
  EXPECT_EQ(l.currencies().value(0).first, 643);

  // The sum Decimal::fromUnits(7525, 2) is 75.25, which is the value read back here.
  EXPECT_EQ(finText(id, "FIN_STORE_ID || '/' || FIN_GRANTEE_ID || '/' || FIN_SUM || '/' || FIN_CR_OC || '/' || FIN_OC"),
            "0000002/0000009/75.25/FIN01/FIN01");
  EXPECT_EQ(d.money.currentFinId(), id);
  EXPECT_EQ(d.core.curGrantee, sample::kSupplier);
  EXPECT_EQ(d.core.curPeriod, thisMonth);
}

TEST_F(FinancesTest, EditingCanMoveARecordToAnotherStore) {
  Office& d = office();
  // This dialog moves record 1 from the Lenin store to the supplier and changes its sum to 123.45.
  moneyDialogs.finDialogs.push_back([](FinValues& v) {
    v.storeId = sample::kSupplier;
    v.sum = Decimal::fromUnits(12345, 2);
  });
  ASSERT_TRUE(d.money.finEdit(1));
  EXPECT_EQ(moneyDialogs.editorCalls.at(0).caption, kEditCaption);
  const FinValues& shown = moneyDialogs.finsShown.at(0);
  EXPECT_EQ(shown.id, 1);
  EXPECT_EQ(shown.storeId, sample::kLeninStore);
  EXPECT_EQ(shown.sum, Decimal::fromUnits(150050, 2));
  EXPECT_EQ(shown.remark, "Оплата");
  EXPECT_EQ(finText(1, "FIN_STORE_ID || '/' || FIN_SUM || '/' || FIN_OC"), "0000009/123.45/FIN01");
  // the list now shows the supplier's movements, on the moved record
  EXPECT_EQ(d.participants.currentStoreId(), sample::kSupplier);
  EXPECT_EQ(d.money.currentFinId(), 1);
  EXPECT_EQ(d.money.financeList().recordCount(), 1);
}

TEST_F(FinancesTest, DeletingAsksTwiceAndAMissingRecordIsNotChosen) {
  Office& d = office();
  // Yes to the first question and No to the second one refuses the delete, so record 2 must still
  // be there.
  seam.answers = {mrYes, mrNo};
  EXPECT_FALSE(d.money.finDelete(2));
  EXPECT_EQ(scalar("select count(*) from FINANCES where FIN_ID = 2"), 1);
  EXPECT_EQ(seam.texts(), (QStringList{"Удалить текущую запись движения финансов?",
                                       "Внимание! Откат изменений невозможен!\rУдалить текущую запись движения финансов?"}));
  EXPECT_EQ(seam.messages[1].caption, kDeleteCaption);

  seam.messages.clear();
  seam.answers = {mrYes, mrYes};
  ASSERT_TRUE(d.money.finDelete(2));
  EXPECT_EQ(scalar("select count(*) from FINANCES where FIN_ID = 2"), 0);
  EXPECT_EQ(d.money.financeList().recordCount(), 1);

  seam.messages.clear();
  // The unary plus turns each captureless lambda into a plain function pointer, so that all three
  // have one type in the list.
  for (const auto& op : {+[](Money& m) { return m.finDelete(99); }, +[](Money& m) { return m.finEdit(99); },
                         +[](Money& m) { return m.finPrint(99); }})
    EXPECT_FALSE(op(d.money));
  // All three operations refuse a missing id with the same text; only the caption differs, and the
  // third one is the caption for printing.
  EXPECT_EQ(seam.texts(), QStringList(3, "Запись не выбрана!"));
  EXPECT_EQ(seam.messages[2].caption, "Печать квитанции");
  EXPECT_TRUE(moneyDialogs.editorCalls.empty());
}

TEST_F(FinancesTest, TheServerRefusesWhatTheDialogWouldAndNothingIsWritten) {
  Office& d = office();
  // The count is taken first, so that the two refused inserts and the refused edit can be shown to
  // leave the table as it was.
  const qint64 before = scalar("select count(*) from FINANCES");
  // a record paying itself, a negative sum, and a distributor as the paying store
  moneyDialogs.finDialogs.push_back([](FinValues& v) { v.granteeId = v.storeId; });
  moneyDialogs.finDialogs.push_back([](FinValues& v) { v.sum = Decimal::fromUnits(-1, 2); });
  EXPECT_EQ(d.money.finNew(), 0);
  EXPECT_EQ(d.money.finNew(), 0);
  moneyDialogs.finDialogs.push_back([](FinValues& v) { v.storeId = sample::kIvanova; });
  EXPECT_FALSE(d.money.finEdit(1));
  EXPECT_EQ(scalar("select count(*) from FINANCES"), before);
  EXPECT_EQ(finText(1, "FIN_STORE_ID"), sample::kLeninStore);
  const QString created = QStringLiteral("Произошла ошибка, новая запись не создана!") + kStandardTail;
  const QString saved = QStringLiteral("Произошла ошибка, изменения не сохранены!") + kStandardTail;
  EXPECT_EQ(seam.texts(), (QStringList{created, created, saved}));
  EXPECT_EQ(seam.messages[0].caption, kNewCaption);
  EXPECT_EQ(seam.messages[2].caption, kEditCaption);
}

TEST_F(FinancesTest, TheReceiptWritesTheAbsoluteSumInWords) {
  Office& d = office();
  // The negative sum and the fixed date make the receipt's text predictable, and the words must
  // come from the absolute value, 1500.50.
  execSql(db.path(), {"update FINANCES set FIN_SUM = -1500.50, FIN_DATE = '2024-03-05' where FIN_ID = 1"});
  ASSERT_TRUE(d.money.finPrint(1));
  ASSERT_EQ(documents.reportForms, std::vector<QString>{"fin-a4"});
  EXPECT_EQ(documents.reportTitles[0], "Печать квитанции");
  const QString text = pdfPages(documents.pdfs[0]).join(QLatin1Char(' '));
  for (const char* expected : {"Приходный кассовый ордер", "Квитанция к приходному кассовому ордеру",
                               "(0000002) Склад на Ленина", "Российский рубль", "5 Марта 2024 г.",
                               "Одна тысяча пятьсот рублей 50 копеек."})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  // The sum in words must appear exactly twice, once on the order and once on the receipt part,
  // whose titles are both checked above.
  EXPECT_EQ(text.count(QStringLiteral("Одна тысяча пятьсот рублей 50 копеек.")), 2);
  EXPECT_FALSE(text.contains(QStringLiteral("Минус")));
}

// Units are counted with two decimals, so -2202 means -22.02: the words drop the sign, and the
// kopecks are always written as two figures.
TEST(ReceiptSumInWords, RoublesInWordsKopecksInFiguresOfTheAbsoluteValue) {
  const struct {
    qint64 units;
    const char* words;
  } cases[] = {
      {0, "Ноль рублей 00 копеек."},
      {101, "Один рубль 01 копейка."},
      {-150050, "Одна тысяча пятьсот рублей 50 копеек."},
      {-2202, "Двадцать два рубля 02 копейки."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(receiptSumInWords(Decimal::fromUnits(c.units, 2)), QString::fromUtf8(c.words)) << c.units;
}
