// The order lines dialog offscreen: entering lines through the look-up, the balance and its
// colours, exact totals, deleting, the questions on Save, Cancel, Enter and the layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "orders/ItemsDialog.h"
#include "support/ScriptedSeam.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kCaption = QStringLiteral("Редактирование детализации заказа № 731");
// The overselling question: the fixed words, then one line for each oversold article.
QString oversold(const QStringList& lines) {
  return QStringLiteral("Внимание! Пересписание продукции!\r") + lines.join(QLatin1Char('\r')) +
         QStringLiteral("\rСохранить не смотря на это?");
}
const QString kShampooShort = QStringLiteral("Артикул 1002 \"Шампунь\": заказано 1, на складе 0, не хватает 1.");
const QString kWrongQty =
    QStringLiteral("Внимание! Указано неправильное количество продукции!\rСохранить не смотря на это?");

Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }
// A figure as the screen shows it, with the locale's decimal separator.
QString shown(const char* text) { return QString::fromLatin1(text).replace(QLatin1Char('.'), QLocale().decimalPoint()); }

using C = ItemsModel;

class ItemsDialogTest : public ::testing::Test {
 protected:
  ItemsContext context() {
    ItemsContext ctx;
    ctx.orderId = 731;
    ctx.customerLabel = QStringLiteral("(0000012) Иванов Иван Иванович");
    ctx.senderLabel = QStringLiteral("(0000001) Главный склад");
    ctx.k = k;
    ctx.goods = {{1001, "Крем для рук", dec("2.35"), dec("50.00"), 0x008000, 0xCCFFFF},
                 {1002, "Шампунь", dec("1.00"), dec("99.99"), std::nullopt, std::nullopt},
                 {1003, "Мыло", dec("0.50"), dec("12.34"), std::nullopt, std::nullopt}};
    ctx.balance = [this](int article) {
      balanceCalls << article;
      return available.value(article, 0);
    };
    ctx.articleExists = [this](int article) {
      existsCalls << article;
      return catalogue.contains(article);
    };
    return ctx;
  }

  static QString text(const ItemsModel* m, int row, int column) {
    return m->data(m->index(row, column), Qt::DisplayRole).toString();
  }
  static QColor colour(const ItemsModel* m, int row, int column, int role) {
    return m->data(m->index(row, column), role).value<QColor>();
  }
  static QModelIndex current(const ItemsDialog& dlg) { return dlg.grid()->currentIndex(); }

  ScriptedSeam seam;
  Decimal k = dec("1.15");
  QMap<int, int> available{{1001, 5}, {1002, 0}, {1003, 10}, {2000, 3}};
  QList<int> balanceCalls;
  QSet<int> catalogue{100, 1001, 1002, 1003, 2000};  // every article of the goods catalogue
  QList<int> existsCalls;
};

}  // namespace

TEST_F(ItemsDialogTest, TypingAnArticleFillsNameScoreAndPriceFromTheLookup) {
  ItemsDialog dlg(kCaption, context(), {}, seam);
  ItemsModel* m = dlg.model();
  ASSERT_EQ(m->rowCount(), 1) << "an empty order opens on one row to enter";
  EXPECT_EQ(text(m, 0, C::ColArticle), "");
  EXPECT_EQ(text(m, 0, C::ColQty), "0");

  ASSERT_TRUE(m->setData(m->index(0, C::ColArticle), QStringLiteral("1001")));
  EXPECT_EQ(text(m, 0, C::ColName), "Крем для рук");
  EXPECT_EQ(text(m, 0, C::ColScore), shown("2.35"));
  EXPECT_EQ(text(m, 0, C::ColPrice), shown("58.00"));  // 50.00 × 1.15 = 57.50 exactly
  EXPECT_EQ(text(m, 0, C::ColScoreSum), shown("0.00"));
  m->setData(m->index(0, C::ColQty), 3);
  EXPECT_EQ(text(m, 0, C::ColScoreSum), shown("7.05"));
  EXPECT_EQ(text(m, 0, C::ColPriceSum), shown("174.00"));
  EXPECT_EQ(dlg.lines(), (QVector<ItemLine>{{1001, 3, dec("2.35"), dec("50.00")}}));

  // Another article brings its own score and price; the quantity stays.
  m->setData(m->index(0, C::ColArticle), 1003);
  EXPECT_EQ(text(m, 0, C::ColName), "Мыло");
  EXPECT_EQ(text(m, 0, C::ColPrice), shown("14.00"));  // 14.191
  EXPECT_EQ(dlg.lines(), (QVector<ItemLine>{{1003, 3, dec("0.50"), dec("12.34")}}));

  // An empty or non-numeric text changes nothing.
  EXPECT_FALSE(m->setData(m->index(0, C::ColArticle), QString()));
  EXPECT_FALSE(m->setData(m->index(0, C::ColArticle), QStringLiteral("12a")));
  EXPECT_EQ(dlg.lines().at(0).article, 1003);
}

TEST_F(ItemsDialogTest, TheEditorsTypeAnArticleAndPickANameThatSetsTheArticle) {
  ItemsDialog dlg(kCaption, context(), {}, seam);
  showActive(dlg);
  QTableView* grid = dlg.grid();
  ItemsModel* m = dlg.model();

  // Typing on the article cell opens its editor with the first digit; Enter posts and moves on.
  grid->setFocus();
  grid->setCurrentIndex(m->index(0, C::ColArticle));
  QTest::keyClick(grid, Qt::Key_1);
  QTest::keyClicks(QApplication::focusWidget(), "003");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(text(m, 0, C::ColArticle), "1003");
  EXPECT_EQ(text(m, 0, C::ColName), "Мыло");
  EXPECT_EQ(current(dlg), m->index(0, C::ColName));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes

  // The article: every article of the look-up offered, a typed one taken as typed.
  grid->setCurrentIndex(m->index(0, C::ColArticle));
  grid->edit(m->index(0, C::ColArticle));
  auto* article = child<QComboBox>(*grid, "edtArticle");
  ASSERT_EQ(article->count(), 3);
  EXPECT_EQ(article->itemText(2), "1003");
  article->setEditText("100");
  QTest::keyClick(article->lineEdit(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(text(m, 0, C::ColArticle), "100") << "never completed to a longer article";
  EXPECT_EQ(current(dlg), m->index(0, C::ColName)) << "Enter moves to the name";

  // The name: choosing one sets the article and with it score and price.
  grid->edit(m->index(0, C::ColName));
  auto* name = child<QComboBox>(*grid, "cbxName");
  ASSERT_EQ(name->count(), 3);
  EXPECT_EQ(name->itemText(1), "Шампунь");
  name->setCurrentIndex(1);
  emit name->activated(1);
  EXPECT_EQ(text(m, 0, C::ColArticle), "1002");
  EXPECT_EQ(text(m, 0, C::ColPrice), shown("115.00"));  // 99.99 × 1.15 = 114.9885

  // The quantity through its spin field, posted by F5 while still open.
  grid->setCurrentIndex(m->index(0, C::ColQty));
  grid->edit(m->index(0, C::ColQty));
  auto* qty = child<QSpinBox>(*grid, "rseQty");
  qty->setValue(-2);
  seam.defaultAnswer = mrNo;
  QTest::keyClick(qty, Qt::Key_F5);
  ASSERT_EQ(seam.texts(), QStringList{kWrongQty}) << "the typed -2 was posted before the scan";
  EXPECT_EQ(text(m, 0, C::ColQty), "-2");
}

TEST_F(ItemsDialogTest, AnArticleOutsideTheLookupHasNoNameScoreOrPriceAndIsKept) {
  ItemsDialog dlg(kCaption, context(), {}, seam);
  ItemsModel* m = dlg.model();
  m->setData(m->index(0, C::ColArticle), 2000);
  m->setData(m->index(0, C::ColQty), 2);
  EXPECT_EQ(text(m, 0, C::ColName), "");
  EXPECT_EQ(text(m, 0, C::ColScore), shown("0.00"));
  EXPECT_EQ(text(m, 0, C::ColPrice), shown("0.00"));
  EXPECT_EQ(text(m, 0, C::ColPriceSum), shown("0.00"));
  EXPECT_EQ(text(m, 0, C::ColBalance), "1");
  EXPECT_EQ(existsCalls, QList<int>{2000}) << "the catalogue was asked and said yes";
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.lines(), (QVector<ItemLine>{{2000, 2, Decimal(), Decimal()}}));

  // A line already stored with its own price keeps it until its article changes.
  ItemsDialog stored(kCaption, context(), {{2000, 1, dec("3.00"), dec("40.00")}}, seam);
  EXPECT_EQ(text(stored.model(), 0, C::ColPrice), shown("46.00"));
}

TEST_F(ItemsDialogTest, BalanceIsAvailableLessQuantityOnSilverInRedBlueOrBlack) {
  ItemsDialog dlg(kCaption, context(),
                    {{1001, 5, dec("2.35"), dec("50.00")},
                     {1002, 1, dec("1.00"), dec("99.99")},
                     {1003, 4, dec("0.50"), dec("12.34")}},
                    seam);
  showActive(dlg);
  const ItemsModel* m = dlg.model();
  EXPECT_EQ(text(m, 0, C::ColBalance), "0");
  EXPECT_EQ(text(m, 1, C::ColBalance), "-1");
  EXPECT_EQ(text(m, 2, C::ColBalance), "6");
  const QColor silver(192, 192, 192);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(colour(m, row, C::ColBalance, Qt::BackgroundRole), silver) << row;
  EXPECT_EQ(colour(m, 0, C::ColBalance, Qt::ForegroundRole), QColor(0, 0, 255));
  EXPECT_EQ(colour(m, 1, C::ColBalance, Qt::ForegroundRole), QColor(255, 0, 0));
  EXPECT_EQ(colour(m, 2, C::ColBalance, Qt::ForegroundRole), QColor(0, 0, 0));

  // The other cells in the colours of the article's series; black on white without them.
  EXPECT_EQ(colour(m, 0, C::ColName, Qt::ForegroundRole), QColor(0, 128, 0));
  EXPECT_EQ(colour(m, 0, C::ColPriceSum, Qt::BackgroundRole), QColor(255, 255, 204));
  EXPECT_EQ(colour(m, 1, C::ColName, Qt::ForegroundRole), QColor(0, 0, 0));
  EXPECT_EQ(colour(m, 1, C::ColName, Qt::BackgroundRole), QColor(255, 255, 255));

  // Painting asks for each article's stock once.
  dlg.grid()->viewport()->repaint();
  dlg.grid()->viewport()->repaint();
  EXPECT_EQ(balanceCalls, (QList<int>{1001, 1002, 1003}));

  // Changing a line's quantity or article reads its stock again: a sale made at another
  // workstation meanwhile is seen at once.
  available[1003] = 8;
  dlg.model()->setData(dlg.model()->index(2, C::ColQty), 11);
  EXPECT_EQ(text(m, 2, C::ColBalance), "-3");
  EXPECT_EQ(balanceCalls, (QList<int>{1001, 1002, 1003, 1003}));
  available[1003] = 12;
  dlg.model()->setData(dlg.model()->index(2, C::ColArticle), 2000);
  dlg.model()->setData(dlg.model()->index(2, C::ColArticle), 1003);
  EXPECT_EQ(text(m, 2, C::ColBalance), "1");
  available[1003] = 10;
  dlg.model()->setData(dlg.model()->index(2, C::ColQty), 4);
  EXPECT_EQ(text(m, 2, C::ColBalance), "6");
  dlg.model()->setData(dlg.model()->index(2, C::ColQty), 11);
  EXPECT_EQ(text(m, 2, C::ColBalance), "-1");

  // Save reads the stock again, once per line, and asks about the first oversold line.
  available[1002] = 5;
  balanceCalls.clear();
  seam.defaultAnswer = mrNo;
  dlg.save();
  std::sort(balanceCalls.begin(), balanceCalls.end());
  EXPECT_EQ(balanceCalls, (QList<int>{1001, 1002, 1003}));
  EXPECT_EQ(text(m, 1, C::ColBalance), "4");
  EXPECT_EQ(seam.texts(),
            QStringList{oversold({"Артикул 1003 \"Мыло\": заказано 11, на складе 10, не хватает 1."})});
  EXPECT_EQ(current(dlg), m->index(2, C::ColArticle));
}

TEST_F(ItemsDialogTest, TotalsAreExactAndFollowEveryChange) {
  ItemsDialog dlg(kCaption, context(),
                    {{1001, 3, dec("2.35"), dec("50.00")},
                     {1002, 2, dec("1.00"), dec("99.99")},
                     {1003, 1, dec("0.50"), dec("12.34")}},
                    seam);
  const auto label = [&](const char* name) { return child<QLabel>(dlg, name)->text(); };
  // 3 × 58 + 2 × 115 + 1 × 14; a double would make 57.50 into 57.
  EXPECT_EQ(label("rxlSum"), "Сумма: " + shown("418.00"));
  EXPECT_EQ(label("rxlScores"), "Всего баллов: " + shown("9.55"));
  EXPECT_EQ(label("rxlCount"), "Количество записей: 3");

  dlg.model()->setData(dlg.model()->index(0, C::ColQty), 1);
  EXPECT_EQ(label("rxlSum"), "Сумма: " + shown("302.00"));
  EXPECT_EQ(label("rxlScores"), "Всего баллов: " + shown("4.85"));

  // A row being entered counts only once it has an article.
  dlg.grid()->setCurrentIndex(dlg.model()->index(2, C::ColQty));
  dlg.moveOnEnter();
  EXPECT_EQ(dlg.model()->rowCount(), 4);
  EXPECT_EQ(label("rxlCount"), "Количество записей: 3");

  seam.answers = {mrYes, mrYes, mrYes};
  for (int i = 0; i < 3; ++i) {
    dlg.grid()->setCurrentIndex(dlg.model()->index(0, C::ColArticle));
    dlg.deleteLine();
  }
  EXPECT_EQ(label("rxlSum"), "Сумма: " + shown("0.00"));
  EXPECT_EQ(label("rxlScores"), "Всего баллов: " + shown("0.00"));
  EXPECT_EQ(label("rxlCount"), "Количество записей: 0");
}

TEST_F(ItemsDialogTest, CoefficientBelowOneLeavesThePricesAsStored) {
  k = dec("0.9");
  ItemsDialog dlg(kCaption, context(), {{1002, 3, dec("1.00"), dec("99.99")}}, seam);
  EXPECT_EQ(text(dlg.model(), 0, C::ColPrice), shown("99.99"));
  EXPECT_EQ(child<QLabel>(dlg, "rxlSum")->text(), "Сумма: " + shown("299.97"));
}

TEST_F(ItemsDialogTest, DeletingAsksFirstAndOnlyForALineWithAnArticle) {
  const QVector<ItemLine> lines{{1001, 1, dec("2.35"), dec("50.00")}, {1003, 2, dec("0.50"), dec("12.34")}};
  ItemsDialog dlg(kCaption, context(), lines, seam);
  ItemsModel* m = dlg.model();
  dlg.grid()->setCurrentIndex(m->index(1, C::ColQty));
  seam.answers = {mrNo};
  dlg.deleteLine();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(seam.messages[0].text, "Удалить текущую запись?");
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
  EXPECT_EQ(dlg.lines(), lines);

  seam.answers = {mrYes};
  click(dlg, "rsbDelete");
  EXPECT_EQ(dlg.lines(), QVector<ItemLine>{lines[0]});
  EXPECT_EQ(current(dlg).row(), 0);

  // The row being entered has nothing to delete: no question.
  dlg.grid()->setCurrentIndex(m->index(0, C::ColQty));
  dlg.moveOnEnter();
  ASSERT_EQ(current(dlg).row(), 1);
  seam.messages.clear();
  dlg.deleteLine();
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(m->rowCount(), 2);

  // Deleting the last line leaves a row to enter the next one.
  dlg.grid()->setCurrentIndex(m->index(0, C::ColArticle));
  seam.answers = {mrYes};
  dlg.deleteLine();
  EXPECT_TRUE(dlg.lines().isEmpty());
  EXPECT_GE(m->rowCount(), 1);
}

TEST_F(ItemsDialogTest, DeleteOrCtrlDeleteInTheGridRemovesTheLineAfterTheQuestion) {
  const QVector<ItemLine> lines{{1001, 1, dec("2.35"), dec("50.00")}, {1003, 2, dec("0.50"), dec("12.34")}};
  ItemsDialog dlg(kCaption, context(), lines, seam);
  showActive(dlg);
  QTableView* grid = dlg.grid();
  grid->setFocus();
  grid->setCurrentIndex(dlg.model()->index(1, C::ColName));
  seam.answers = {mrNo};
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(seam.texts(), QStringList{"Удалить текущую запись?"});
  EXPECT_EQ(dlg.lines(), lines);

  seam.answers = {mrYes};
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(dlg.lines(), QVector<ItemLine>{lines[0]});

  // Delete inside an editor stays the editor's: the line is kept.
  grid->setCurrentIndex(dlg.model()->index(0, C::ColQty));
  grid->edit(grid->currentIndex());
  ASSERT_NE(grid->indexWidget(grid->currentIndex()), nullptr);  // the editor is open
  seam.messages.clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(dlg.lines().size(), 1);
}

// Save: the first line that is oversold or has a quantity of 0 or less is asked about.
struct SaveCase {
  const char* name;
  QVector<ItemLine> lines;
  int answer;
  QString question;  // empty: none
  bool saved;
  int row, column;   // where the dialog stays after No
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class ItemsSave : public ItemsDialogTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(ItemsSave, AsksAboutTheFirstOffendingLine) {
  const SaveCase& c = GetParam();
  ItemsDialog dlg(kCaption, context(), c.lines, seam);
  dlg.grid()->setCurrentIndex(dlg.model()->index(0, C::ColName));
  seam.answers = {c.answer};
  dlg.save();
  if (c.question.isEmpty()) {
    EXPECT_TRUE(seam.messages.empty());
  } else {
    ASSERT_EQ(seam.texts(), QStringList{c.question});
    EXPECT_EQ(seam.messages[0].caption, kCaption);
    EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
  }
  EXPECT_EQ(dlg.result() == QDialog::Accepted, c.saved);
  if (!c.saved) EXPECT_EQ(current(dlg), dlg.model()->index(c.row, c.column));
  EXPECT_EQ(dlg.lines(), c.lines);
}

const Decimal p1 = dec("50.00"), s1 = dec("2.35");
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsSave,
    ::testing::Values(
        SaveCase{"allFine", {{1001, 5, s1, p1}, {1003, 1, s1, p1}}, mrNo, "", true, 0, 0},
        SaveCase{"oversoldNo", {{1001, 5, s1, p1}, {1002, 1, s1, p1}}, mrNo, oversold({kShampooShort}), false, 1,
                 C::ColArticle},
        SaveCase{"oversoldYes", {{1001, 5, s1, p1}, {1002, 1, s1, p1}}, mrYes, oversold({kShampooShort}), true, 0, 0},
        SaveCase{"zeroQtyNo", {{1001, 1, s1, p1}, {1003, 0, s1, p1}}, mrNo, kWrongQty, false, 1, C::ColQty},
        SaveCase{"negativeQtyYes", {{1003, -1, s1, p1}}, mrYes, kWrongQty, true, 0, 0},
        // Nothing in stock and nothing taken: a balance of 0 is no overselling.
        SaveCase{"noStockZeroQtyAsksQuantity", {{1002, 0, s1, p1}}, mrCancel, kWrongQty, false, 0, C::ColQty},
        SaveCase{"firstLineDecides", {{1001, 6, s1, p1}, {1003, 0, s1, p1}}, mrNo,
                 oversold({"Артикул 1001 \"Крем для рук\": заказано 6, на складе 5, не хватает 1."}), false, 0,
                 C::ColArticle},
        // every oversold article is named, an article outside the look-up by its number only
        SaveCase{"everyOversoldLineNamed",
                 {{1001, 7, s1, p1}, {1003, 2, s1, p1}, {1002, 1, s1, p1}, {100, 4, s1, p1}}, mrNo,
                 oversold({"Артикул 1001 \"Крем для рук\": заказано 7, на складе 5, не хватает 2.", kShampooShort,
                           "Артикул 100: заказано 4, на складе 0, не хватает 4."}),
                 false, 0, C::ColArticle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsDialogTest, OversoldLineWithZeroQuantityGetsOnlyTheStockQuestion) {
  available[1002] = -3;
  ItemsDialog dlg(kCaption, context(), {{1002, 0, dec("1.00"), dec("99.99")}}, seam);
  seam.answers = {mrNo};
  dlg.save();
  EXPECT_EQ(seam.texts(),
            QStringList{oversold({"Артикул 1002 \"Шампунь\": заказано 0, на складе -3, не хватает 3."})});
  EXPECT_EQ(current(dlg), dlg.model()->index(0, C::ColArticle));
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(ItemsDialogTest, SaveDropsTheRowBeingEnteredWithoutAnArticle) {
  ItemsDialog dlg(kCaption, context(), {{1003, 2, dec("0.50"), dec("12.34")}}, seam);
  ItemsModel* m = dlg.model();
  dlg.grid()->setCurrentIndex(m->index(0, C::ColQty));
  dlg.moveOnEnter();
  m->setData(m->index(1, C::ColQty), 4);  // a quantity but no article yet
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.lines(), (QVector<ItemLine>{{1003, 2, dec("0.50"), dec("12.34")}}));
}

TEST_F(ItemsDialogTest, TheSameArticleTwiceIsRefusedAndTheLineKeepsItsArticle) {
  ItemsDialog dlg(kCaption, context(),
                    {{1001, 1, dec("2.35"), dec("50.00")}, {1003, 2, dec("0.50"), dec("12.34")}}, seam);
  ItemsModel* m = dlg.model();
  EXPECT_FALSE(m->setData(m->index(1, C::ColArticle), 1001));
  EXPECT_FALSE(m->setData(m->index(1, C::ColName), 1001));
  QApplication::processEvents();
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Сохранение изменений. Номер ошибки: ")) << seam.messages[0].text.toStdString();
  EXPECT_TRUE(seam.messages[0].text.contains("1001"));
  EXPECT_EQ(dlg.lines().at(1).article, 1003);
  // Setting a line's own article again is no change at all.
  seam.messages.clear();
  EXPECT_TRUE(m->setData(m->index(1, C::ColArticle), 1003));
  QApplication::processEvents();
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(ItemsDialogTest, AnArticleMissingFromTheCatalogueIsRefusedWhenPosted) {
  const QString refused = QStringLiteral(
      "Сохранение изменений. Номер ошибки: 335544466, Сообщение: \"Продукция с артикулом 4242 отсутствует в "
      "прайс-листе\"");
  ItemsDialog dlg(kCaption, context(), {{1003, 2, dec("0.50"), dec("12.34")}}, seam);
  showActive(dlg);
  QTableView* grid = dlg.grid();
  ItemsModel* m = dlg.model();

  // Typed over a stored line: the line keeps its article, score and price.
  grid->setFocus();
  grid->edit(m->index(0, C::ColArticle));
  auto* article = child<QComboBox>(*grid, "edtArticle");
  article->setEditText("4242");
  QTest::keyClick(article->lineEdit(), Qt::Key_Return);
  // The editor commits through a posted call, and the message is posted after that in turn.
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(seam.messages[0].text, refused);
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  EXPECT_EQ(text(m, 0, C::ColArticle), "1003");
  EXPECT_EQ(text(m, 0, C::ColName), "Мыло");

  // On a new row: the row stays empty and Save goes through with the other lines.
  const int row = m->appendRow();
  EXPECT_FALSE(m->setData(m->index(row, C::ColArticle), 4242));
  QApplication::processEvents();
  EXPECT_EQ(seam.messages.size(), 2u);
  EXPECT_FALSE(m->hasArticle(row));
  EXPECT_EQ(existsCalls, (QList<int>{4242, 4242}));
  seam.messages.clear();
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.lines(), (QVector<ItemLine>{{1003, 2, dec("0.50"), dec("12.34")}}));

  // Without a catalogue to ask, any article is taken.
  ItemsContext open = context();
  open.articleExists = nullptr;
  ItemsModel unchecked(open, {});
  unchecked.appendRow();
  EXPECT_TRUE(unchecked.setArticle(0, 4242));
  EXPECT_EQ(unchecked.lines(), (QVector<ItemLine>{{4242, 0, Decimal(), Decimal()}}));
}

TEST_F(ItemsDialogTest, CancelAfterChangesAsksBeforeGivingBackTheLinesAsOpened) {
  const QVector<ItemLine> lines{{1001, 1, dec("2.35"), dec("50.00")}, {1003, 2, dec("0.50"), dec("12.34")}};
  {
    // nothing changed: closes at once
    ItemsDialog dlg(kCaption, context(), lines, seam);
    showActive(dlg);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(seam.messages.empty());
  }
  ItemsDialog dlg(kCaption, context(), lines, seam);
  showActive(dlg);
  ItemsModel* m = dlg.model();
  m->setData(m->index(0, C::ColQty), 9);
  m->setData(m->index(1, C::ColArticle), 1002);
  seam.answers = {mrYes};
  dlg.grid()->setCurrentIndex(m->index(0, C::ColArticle));
  dlg.deleteLine();
  ASSERT_NE(dlg.lines(), lines);
  // the changes are not thrown away without asking: No keeps the dialog and its lines
  seam.answers = {mrNo};
  click(dlg, "rsbCancel");
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[1].text, "Детализация заказа изменена.\rЗакрыть без сохранения изменений?");
  EXPECT_EQ(seam.messages[1].buttons, kMsgQuestion);
  EXPECT_NE(dlg.lines(), lines);
  // Escape asks the same; Yes gives back the lines as opened
  seam.answers = {mrYes};
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.lines(), lines);
  EXPECT_EQ(seam.messages.size(), 3u);
}

TEST_F(ItemsDialogTest, AnArticleTheSenderDoesNotOfferIsSaidWithTheStore) {
  ItemsDialog dlg(kCaption, context(), {}, seam);
  showActive(dlg);
  ItemsModel* m = dlg.model();
  m->setData(m->index(0, C::ColArticle), 2000);  // in the catalogue, not in the sender's look-up
  QCoreApplication::processEvents();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(seam.messages[0].text,
            "Продукции с артикулом 2000 нет на складе (0000001) Главный склад.\rПродукция поступает на склад с "
            "заказом от поставщика (склада типа \"Поставщик\").");
  EXPECT_EQ(dlg.lines().at(0).article, 2000);  // the line keeps it all the same

  // a supplier offers every priced article: what is missing is the price
  ItemsContext supplier = context();
  supplier.senderIsSupplier = true;
  ItemsDialog fromSupplier(kCaption, supplier, {}, seam);
  fromSupplier.model()->setData(fromSupplier.model()->index(0, C::ColArticle), 2000);
  QCoreApplication::processEvents();
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[1].text, "Для продукции с артикулом 2000 не задана цена в категории цен заказа.");
}

TEST_F(ItemsDialogTest, AQuantityTooLargeIsRefusedNotCut) {
  ItemsDialog dlg(kCaption, context(), {{1001, 3, dec("2.35"), dec("50.00")}}, seam);
  showActive(dlg);
  QTableView* grid = dlg.grid();
  const QModelIndex qty = dlg.model()->index(0, C::ColQty);
  grid->setCurrentIndex(qty);
  grid->edit(qty);
  auto* editor = grid->findChild<QSpinBox*>("rseQty");
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "10000000");
  QTest::keyClick(editor, Qt::Key_Return);
  // the editor commits, then the message follows once it has closed
  for (int i = 0; i < 10 && seam.messages.empty(); ++i) QCoreApplication::processEvents();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text,
            "Указано слишком большое количество продукции: 10000000!\rКоличество не может быть больше 999999.");
  EXPECT_EQ(dlg.lines().at(0).qty, 3);  // kept, not cut to 1000000 or 999999
}

TEST_F(ItemsDialogTest, EnterMovesRightThenToTheNextRowAppendingAtTheEnd) {
  ItemsDialog dlg(kCaption, context(), {{1001, 1, dec("2.35"), dec("50.00")}}, seam);
  showActive(dlg);
  QTableView* grid = dlg.grid();
  ItemsModel* m = dlg.model();
  EXPECT_EQ(current(dlg), m->index(0, C::ColArticle));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(current(dlg), m->index(0, C::ColName));
  QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(current(dlg), m->index(0, C::ColQty));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(current(dlg), m->index(1, C::ColArticle));

  // From a computed column too; the row being entered is not doubled.
  grid->setCurrentIndex(m->index(1, C::ColPriceSum));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(m->rowCount(), 2);
  EXPECT_EQ(current(dlg), m->index(1, C::ColArticle));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(m->rowCount(), 2);

  // Between existing rows Enter only moves.
  grid->setCurrentIndex(m->index(0, C::ColBalance));
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(current(dlg), m->index(1, C::ColArticle));
  EXPECT_EQ(m->rowCount(), 2);

  // Down on a last row that has an article appends one.
  m->setData(m->index(1, C::ColArticle), 1003);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(current(dlg), m->index(2, C::ColArticle));
}

TEST_F(ItemsDialogTest, LabelsButtonsAndLayout) {
  ItemsDialog dlg(kCaption, context(), {}, seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kCaption);
  EXPECT_EQ(child<QLabel>(dlg, "rxlCustomer")->text(), "(0000012) Иванов Иван Иванович");
  EXPECT_EQ(child<QLabel>(dlg, "rxlSender")->text(), "(0000001) Главный склад");
  EXPECT_EQ(child<QPushButton>(dlg, "rsbDelete")->toolTip(), "Удалить текущую запись");
  EXPECT_EQ(child<QPushButton>(dlg, "rsbCancel")->toolTip(), "Не сохранять сделанные изменения");
  const QStringList titles{"Артикул", "Наименование", "Кол-во", "Остат.", "Баллы", "Сумма", "Цена", "Сумма"};
  for (int c = 0; c < titles.size(); ++c)
    EXPECT_EQ(dlg.model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
  for (int c = C::ColBalance; c < C::ColumnCount; ++c)
    EXPECT_FALSE(dlg.model()->flags(dlg.model()->index(0, c)) & Qt::ItemIsEditable) << c;
  EXPECT_EQ(dlg.minimumSize(), QSize(632, 432));

  for (const QSize size : {QSize(632, 432), QSize(900, 611)}) {
    dlg.resize(size);
    QApplication::processEvents();
    const int w = dlg.width();
    EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->x(), w - 304);
    EXPECT_EQ(child<QPushButton>(dlg, "rsbCancel")->x(), w - 152);
    EXPECT_EQ(child<QWidget>(dlg, "bvlLine")->width(), w - 15);
    // The title takes the remainder, so whole rows of 17 fill the grid.
    const int gridHeight = dlg.grid()->height();
    const int title = dlg.grid()->horizontalHeader()->height();
    EXPECT_EQ((title - 11) % 17, (gridHeight - 36) % 17) << gridHeight;
    EXPECT_EQ(dlg.grid()->rowHeight(0), 17);
  }
}
