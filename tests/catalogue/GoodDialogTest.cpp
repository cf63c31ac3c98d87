// The goods dialog offscreen: the Save checks in their order (every price field checked), edit
// mode, one price field per category with exact decimal values, empty look-up tables, the
// computed height and the keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>

#include "ui/DecimalSpinEdit.h"
#include "catalogue/GoodDialog.h"
#include "support/DialogTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Every message a dialog shows carries the caption it was opened with, so tests compare against
// these two.
const QString kNewCaption = QStringLiteral("Добавление новой продукции");
const QString kEditCaption = QStringLiteral("Редактирование информации о продукции");

// Both helpers find the dialog's widgets by object name, the same names the Save steps give for
// the field that gets focus.
QSpinBox* article(const QWidget& w) { return child<QSpinBox>(w, "rseArticle"); }
DecimalSpinEdit* decimal(const QWidget& w, const char* name) { return child<DecimalSpinEdit>(w, name); }

// The look-ups read the fixture's own fields, so a test can change series or goods before it
// builds a dialog.
class GoodDialogTest : public ::testing::Test {
 protected:
  CatalogueLookups lookups() {
    CatalogueLookups l;
    // Captures this, so series is read at each call. Clearing or reassigning it before a dialog is
    // built changes what that dialog sees.
    l.series = [this] { return series; };
    // goods holds the articles already taken (100 and 200). existsLookups receives the articles
    // looked up, which expectKeyKept inspects in edit mode.
    l.goodExists = recordingExists(goods, existsLookups);
    return l;
  }

  // What GoodNew opens with: article 0, score 0, series 1, status 0, every category at 0.
  GoodValues fresh() const {
    GoodValues v;
    v.serieId = 1;
    // One price per category in the order of categories, each at Decimal(). So prices[1] is
    // category 3 and prices[2] is category 5.
    for (const auto& [id, name] : categories) v.prices << CategoryPrice{id, name, Decimal()};
    return v;
  }

  ScriptedSeam seam;
  // Ids are not positions: combo index 1 must come back as SERIE_ID 4, and price fields are named
  // by category id (rsePC3, rsePC5).
  QVector<QPair<int, QString>> series{{1, "Основная"}, {4, "Наборы"}, {7, "Литература"}};
  QVector<QPair<int, QString>> categories{{1, "Закупочная"}, {3, "Розничная"}, {5, "Оптовая"}};
  QSet<int> goods{100, 200};
  QList<int> existsLookups;
};

}  // namespace

TEST_F(GoodDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  GoodValues v = fresh();
  // Together with article 0 from fresh(), every check fails at once, so each Save can report only
  // the first failing one.
  v.score = money(-1);
  v.serieId = 9;  // not in the series table
  v.type = 3;     // not a GOOD_TYPE code
  // The first category's price stays 0, so the later negatives are reached only if every price
  // field is checked.
  v.prices[1].price = money(-100);
  v.prices[2].price = money(-5);
  // 0 opens the dialog in new mode; 1 opens it in edit mode, as in the tests below.
  GoodDialog dlg(0, kNewCaption, v, lookups(), seam);
  showActive(dlg);
  // With both look-up tables filled, showing the dialog gives no message.
  ASSERT_TRUE(seam.messages.empty());

  // Each step is one Save: the expected message, the field that gets focus, then the action that
  // fixes that field so the next Save reaches the next check. 100 is in goods and 101 is not.
  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, kNewCaption,
      {
          {"Артикул не может быть равен 0!", kMsgInfo, "rseArticle", [&] { article(dlg)->setValue(100); }},
          {"Артикул 100 занят!\rВведите другой артикул.", kMsgInfo, "rseArticle",
           [&] { article(dlg)->setValue(101); }},
          {"Баллы не могут быть отрицательными!", kMsgInfo, "rseScore",
           [&] { decimal(dlg, "rseScore")->setValue(money(1250)); }},
          {"Не выбрана серия!", kMsgInfo, "cbxSerie", [&] { list(dlg, "cbxSerie")->setCurrentIndex(1); }},
          {"Не выбран тип продукции!", kMsgInfo, "cbxType", [&] { list(dlg, "cbxType")->setCurrentIndex(1); }},
          // every price is checked, not only the first category's
          {"Цена не может быть отрицательной!", kMsgInfo, "rsePC3",
           [&] { decimal(dlg, "rsePC3")->setValue(money(0)); }},
          {"Цена не может быть отрицательной!", kMsgInfo, "rsePC5",
           [&] {
             decimal(dlg, "rsePC5")->setValue(money(9999));
             edit(dlg, "edtName")->setText("Чай травяной");
           }},
      }));
  // After the last fix, the next Save passes every check and accepts.
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  // The fields are article, name, score, serieId, type, prices. Combo index 1 gives series id 4
  // and status code 1.
  EXPECT_EQ(dlg.values(), (GoodValues{101, "Чай травяной", money(1250), 4, 1,
                                      {{1, "Закупочная", money(0)}, {3, "Розничная", money(0)},
                                       {5, "Оптовая", money(9999)}}}));
}

TEST_F(GoodDialogTest, EditModeKeepsTheArticleAndDoesNotCheckIt) {
  // Series 7 and status 2, shown below as "Литература" and "Удален".
  GoodValues v{200, "Набор", money(3550), 7, 2,
               {{1, "Закупочная", money(5750)}, {3, "Розничная", money(6900)}, {5, "Оптовая", money(1)}}};
  GoodDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(list(dlg, "cbxSerie")->currentText(), "Литература");
  EXPECT_EQ(list(dlg, "cbxType")->currentText(), "Удален");
  ASSERT_NO_FATAL_FAILURE(expectKeyKept(dlg, seam, v, "rseArticle", existsLookups));

  // The series comes back as its SERIE_ID, the status as its code.
  list(dlg, "cbxSerie")->setCurrentIndex(0);
  list(dlg, "cbxType")->setCurrentIndex(0);
  EXPECT_EQ(dlg.values().serieId, 1);
  EXPECT_EQ(dlg.values().type, 0);
}

TEST_F(GoodDialogTest, OnePriceFieldPerCategoryWithExactValues) {
  GoodValues v = fresh();
  v.prices[0].price = money(5750);
  // This is 99999999999999.99, 16 significant digits. A double holds integers exactly only up to
  // 2^53, about 9.007e15, so this value proves the field never passes through a double.
  v.prices[2].price = Decimal::fromUnits(9999999999999999, 2);  // beyond what a double holds exactly
  GoodDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);

  int lastTop = -1;
  // Each category gets a label lblPC<id> and a field rsePC<id>, with the label as the field's
  // buddy.
  for (const auto& [id, name] : categories) {
    const QString key = QStringLiteral("PC") + QString::number(id);
    auto* label = child<QLabel>(dlg, ("lbl" + key).toLatin1().constData());
    auto* field = decimal(dlg, ("rse" + key).toLatin1().constData());
    EXPECT_EQ(label->text(), name + ":");
    EXPECT_EQ(label->toolTip(), name);
    EXPECT_EQ(field->toolTip(), name);
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(field->font().bold() && field->font().italic());
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    EXPECT_EQ(label->buddy(), field);
    EXPECT_GT(field->y(), lastTop);  // in category order, top to bottom
    lastTop = field->y();
  }
  // money(5750) is 57.50: units at scale 2, shown with the locale's decimal point.
  EXPECT_EQ(decimal(dlg, "rsePC1")->text(), "57" + QLocale().decimalPoint() + "50");

  // Values travel as exact decimals at scale 2, also when typed.
  DecimalSpinEdit* retail = decimal(dlg, "rsePC3");
  retail->setFocus();
  retail->selectAll();
  // The typed digits must become 1234567890123457 units at scale 2, again past what a double holds
  // exactly.
  QTest::keyClicks(retail, "12345678901234.57");
  QTest::keyClick(retail, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), decimal(dlg, "rsePC5"));  // Enter moves on

  const GoodValues got = dlg.values();
  ASSERT_EQ(got.prices.size(), 3);
  // Category 1 as given before showing, category 3 as typed, category 5 as given before showing.
  const int64_t expected[] = {5750, 1234567890123457, 9999999999999999};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(got.prices[i].category, categories[i].first);
    EXPECT_EQ(got.prices[i].name, categories[i].second);
    EXPECT_EQ(got.prices[i].price.units(), expected[i]) << i;
    EXPECT_EQ(got.prices[i].price.scale(), 2) << i;
  }
}

TEST_F(GoodDialogTest, DecimalFieldTakesOnlyNumbersWithTwoDecimals) {
  GoodDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  DecimalSpinEdit* f = decimal(dlg, "rsePC1");
  // The keys typed into a field whose text is all selected, and the units expected at scale 2.
  struct Typed {
    const char* keys;
    int64_t units;
  } cases[] = {
      {"12.345", 1234},  // the third decimal is refused
      {"7,5", 750},      // either separator
      {"-0.29", -29},
      {"4a.1b", 410},    // letters are refused
      {"0.1", 10},
  };
  for (const Typed& t : cases) {
    f->setFocus();
    f->selectAll();
    QTest::keyClicks(f, t.keys);
    // For example, in "4a.1b" both letters are refused, leaving "4.1", which is 410 units.
    EXPECT_EQ(f->value().units(), t.units) << t.keys;
  }
  // Up after "0.1" adds one whole unit: 10 units become 110.
  QTest::keyClick(f, Qt::Key_Up);
  EXPECT_EQ(f->value().units(), 110);

  // A field left empty keeps its last value and shows it on Save.
  f->selectAll();
  QTest::keyClick(f, Qt::Key_Delete);
  dlg.save();
  EXPECT_EQ(f->text(), "1" + QLocale().decimalPoint() + "10");
  EXPECT_EQ(f->value().units(), 110);
}

TEST_F(GoodDialogTest, EmptyTablesDisableSave) {
  // With the series emptied and the prices cleared, both look-up tables are empty.
  series.clear();
  GoodValues v = fresh();
  v.prices.clear();
  GoodDialog dlg(0, kNewCaption, v, lookups(), seam);
  EXPECT_TRUE(seam.messages.empty());  // the messages come with the window
  showActive(dlg);
  // The categories message comes before the series one, both in info boxes under the dialog's
  // caption.
  ASSERT_EQ(seam.texts(), (QStringList{"Таблица \"Категории цен\" пуста. Сначала заполните ее.",
                                       "Таблица \"Серии\" пуста. Сначала заполните ее."}));
  for (const auto& m : seam.messages) {
    EXPECT_EQ(m.caption, kNewCaption);
    EXPECT_EQ(m.buttons, kMsgInfo);
  }
  EXPECT_FALSE(child<QPushButton>(dlg, "rsbSave")->isEnabled());
  // With Save disabled, neither save() nor F5 adds a message or accepts, even with an article set.
  article(dlg)->setValue(300);
  dlg.save();
  QTest::keyClick(edit(dlg, "edtName"), Qt::Key_F5);
  EXPECT_EQ(seam.messages.size(), 2u);
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  // Either table alone is enough to refuse.
  ScriptedSeam other;
  // A second seam so only this dialog's messages are compared. v still has no prices, so only the
  // categories table is empty here.
  series = {{1, "Основная"}};
  GoodDialog noCategories(0, kNewCaption, v, lookups(), other);
  showActive(noCategories);
  EXPECT_EQ(other.texts(), QStringList{"Таблица \"Категории цен\" пуста. Сначала заполните ее."});
  EXPECT_FALSE(child<QPushButton>(noCategories, "rsbSave")->isEnabled());
}

TEST_F(GoodDialogTest, HeightFollowsTheCategoriesAndF5Saves) {
  GoodDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kNewCaption);
  // The 3 is the number of categories in fresh(), one 32-pixel row each; the total height is 256.
  EXPECT_EQ(dlg.size(), QSize(632, 112 + 3 * 32 + 8 + 40));
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Сохранить сделанные изменения (F5)");
  EXPECT_EQ(edit(dlg, "edtName")->maxLength(), 150);
  EXPECT_EQ(list(dlg, "cbxSerie")->currentText(), "Основная");
  EXPECT_EQ(list(dlg, "cbxType")->currentText(), "Новый");
  EXPECT_EQ(list(dlg, "cbxType")->count(), 3);
  // The article field does not go below 0.
  article(dlg)->setValue(-4);
  EXPECT_EQ(article(dlg)->value(), 0);

  // With a single category nothing overlaps the buttons.
  GoodValues one = fresh();
  // Only category 1 is left.
  one.prices.resize(1);
  ScriptedSeam other;
  GoodDialog small(0, kNewCaption, one, lookups(), other);
  showActive(small);
  EXPECT_EQ(small.width(), 632);
  EXPECT_GE(small.height(), 152);
  // Save sits below the bottom edge of the single price field.
  EXPECT_GT(child<QPushButton>(small, "rsbSave")->y(), decimal(small, "rsePC1")->geometry().bottom());

  // F5 anywhere presses Save.
  showActive(dlg);
  // 555 is not in goods, and fresh() presets series 1 and status 0, so this Save passes with no
  // message.
  article(dlg)->setValue(555);
  QTest::keyClick(decimal(dlg, "rsePC5"), Qt::Key_F5);
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().article, 555);
}

// Escape (or "Отмена") after typing asks before the typed values are thrown away; untouched, the
// dialog closes at once.
TEST_F(GoodDialogTest, EscapeAfterTypingAsksBeforeThrowingTheValuesAway) {
  const QString question = QStringLiteral("Информация о продукции изменена.\rЗакрыть без сохранения изменений?");
  GoodDialog untouched(0, kNewCaption, fresh(), lookups(), seam);
  showActive(untouched);
  // Nothing typed, so Escape closes without asking.
  QTest::keyClick(&untouched, Qt::Key_Escape);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_FALSE(untouched.isVisible());

  GoodDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  edit(dlg, "edtName")->setFocus();
  QTest::keyClicks(edit(dlg, "edtName"), "Krem");
  // Answering No keeps the dialog open with what was typed.
  seam.answers = {mrNo};
  QTest::keyClick(edit(dlg, "edtName"), Qt::Key_Escape);
  EXPECT_EQ(seam.texts(), QStringList{question});
  EXPECT_EQ(seam.messages[0].caption, kNewCaption);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(edit(dlg, "edtName")->text(), "Krem");

  // Cancel asks the same question again; Yes closes the dialog as rejected, two messages in all.
  seam.answers = {mrYes};
  click(dlg, "rsbCancel");
  EXPECT_EQ(seam.messages.size(), 2u);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}
