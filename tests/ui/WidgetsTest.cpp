// The main window's building blocks offscreen: number fields, grids and their search,
// caption bars, buttons and glyphs.
#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <set>

#include "ui/Binding.h"
#include "data/ListModel.h"
#include "ui/Buttons.h"
#include "ui/CaptionBar.h"
#include "ui/DataGrid.h"
#include "ui/Glyphs.h"
#include "ui/GridSearch.h"
#include "ui/NumberEdit.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using tvx::test::click;
using tvx::test::showActive;

namespace {

// Left-pads to seven characters with "0"; an empty text would become "0000000", which shows
// whether the field normalised a text it should have left alone.
QString pad7(const QString& s) {
  QString r = s;
  while (r.size() < 7) r.prepend(QLatin1Char('0'));
  return r;
}

// Equal up to the slight tint some styles give the focused cell.
bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
}

// Collects the first argument of each recorded signal as an int, in the order they came; the
// signals used here carry a row, a field number or a function key number.
QList<int> ints(const QSignalSpy& spy) {
  QList<int> out;
  for (const auto& args : spy) out << args.at(0).toInt();
  return out;
}

}  // namespace

// ---------------------------------------------------------------- number fields

TEST(WidgetsNumberEdit, OnlyDigitsGetInTypedOrPasted) {
  // The constructor argument is the field's number, which searchRequested hands back (see the
  // Enter test, where a field made with 3 reports 3).
  NumberEdit e(1);
  // Letters, a minus and a space are dropped key by key. The Cyrillic letter is sent with no key
  // code, only its text, and is dropped as well.
  QTest::keyClicks(&e, "1a2-Z 3");
  QTest::sendKeyEvent(QTest::Click, &e, Qt::Key_unknown, QStringLiteral("б"), Qt::NoModifier);
  EXPECT_EQ(e.text(), QStringLiteral("123"));

  QApplication::clipboard()->setText(QStringLiteral("12a3"));
  e.paste();
  EXPECT_EQ(e.text(), QStringLiteral("123"));  // the whole paste is refused
  // A paste of digits only goes in at the cursor, which is at the end after typing, so 123 plus 45
  // gives 12345.
  QApplication::clipboard()->setText(QStringLiteral("45"));
  e.paste();
  EXPECT_EQ(e.text(), QStringLiteral("12345"));

  QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_EQ(e.text(), QStringLiteral("1234"));
}

TEST(WidgetsNumberEdit, MaxLengthLimitsAndZeroLeavesItUnlimited) {
  NumberEdit e(1);
  // Keys past the limit are dropped: of 123456 only the first four digits stay.
  e.setMaxIdLength(4);
  QTest::keyClicks(&e, QStringLiteral("123456"));
  EXPECT_EQ(e.text(), QStringLiteral("1234"));

  e.clear();
  // Zero lifts the limit, so all twelve digits go in. The refused paste of x shows that the digit
  // filter still holds without a length limit.
  e.setMaxIdLength(0);
  QTest::keyClicks(&e, QStringLiteral("123456789012"));
  EXPECT_EQ(e.text(), QStringLiteral("123456789012"));
  QApplication::clipboard()->setText(QStringLiteral("x"));
  e.paste();
  EXPECT_EQ(e.text(), QStringLiteral("123456789012"));
}

TEST(WidgetsNumberEdit, EnterSearchesWithTheNormalisedNumberAndNothingWhenEmpty) {
  NumberEdit e(3);
  e.normalizer = pad7;
  QSignalSpy spy(&e, &NumberEdit::searchRequested);

  // Enter on an empty field neither searches nor normalises; pad7 would have turned it into
  // 0000000.
  QTest::keyClick(&e, Qt::Key_Return);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(e.text(), QString());

  QTest::keyClicks(&e, QStringLiteral("42"));
  // The keypad Enter also searches: 42 is padded to 0000042 and the signal carries 3, the field's
  // number.
  QTest::keyClick(&e, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(ints(spy), QList<int>{3});
  EXPECT_EQ(e.text(), QStringLiteral("0000042"));
}

TEST(WidgetsNumberEdit, LeavingTheFieldNormalisesANonEmptyNumber) {
  QWidget form;
  auto* first = new NumberEdit(1, &form);
  auto* second = new NumberEdit(2, &form);
  auto* lay = new QVBoxLayout(&form);
  lay->addWidget(first);
  lay->addWidget(second);
  first->normalizer = pad7;
  second->normalizer = pad7;
  // Shown and active, so that setFocus below really moves focus and the first field gets its
  // focus-out event.
  showActive(form);

  first->setFocus();
  QTest::keyClicks(first, QStringLiteral("42"));
  second->setFocus();  // real focus move; the empty second field is then left as well
  QApplication::processEvents();
  ASSERT_TRUE(second->hasFocus());
  EXPECT_EQ(first->text(), QStringLiteral("0000042"));
  first->setFocus();
  QApplication::processEvents();
  // The second field lost focus while empty and is still empty, so an empty field is left alone
  // when focus leaves it.
  EXPECT_EQ(second->text(), QString());

  // Opening a context menu is not leaving the field; without a normaliser nothing changes.
  struct Case {
    Qt::FocusReason reason;
    bool withNormalizer;
    const char* expected;
  };
  for (const Case& c : {Case{Qt::PopupFocusReason, true, "15"}, Case{Qt::MouseFocusReason, false, "15"},
                        Case{Qt::BacktabFocusReason, true, "0000015"}}) {
    NumberEdit e(5);
    if (c.withNormalizer) e.normalizer = pad7;
    e.setText(QStringLiteral("15"));
    // A focus-out event sent straight to the field tests each reason without moving real focus:
    // only the backtab case with a normaliser pads 15 to 0000015.
    QFocusEvent out(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(&e, &out);
    EXPECT_EQ(e.text(), QLatin1String(c.expected)) << "reason " << c.reason;
  }
}

TEST(WidgetsNumberEdit, FunctionKeysOnlyWhenEnabled) {
  NumberEdit e(3);
  QSignalSpy spy(&e, &NumberEdit::functionKey);
  QTest::keyClick(&e, Qt::Key_F2);
  EXPECT_EQ(spy.count(), 0);

  e.setFunctionKeysEnabled(true);
  // Only F2, F3 and F4 are emitted, each as its key number; F5 and F1 emit nothing, so the spy
  // holds 2, 3, 4.
  for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F1}) QTest::keyClick(&e, k);
  EXPECT_EQ(ints(spy), (QList<int>{2, 3, 4}));
}

TEST(WidgetsNumberEdit, HintLinesShowAsLineBreaks) {
  NumberEdit e(3);
  // The \r\n breaks become \n in the tooltip. The first line becomes the accessible name and the
  // rest, still broken with \n, becomes the description.
  e.setHint(QStringLiteral("Номер покупателя для поиска\r\nF2 - Добавить новый заказ\r\nF4 - Редактировать"));
  EXPECT_EQ(e.toolTip(), QStringLiteral("Номер покупателя для поиска\nF2 - Добавить новый заказ\nF4 - Редактировать"));
  EXPECT_EQ(e.accessibleName(), QStringLiteral("Номер покупателя для поиска"));
  EXPECT_EQ(e.accessibleDescription(), QStringLiteral("F2 - Добавить новый заказ\nF4 - Редактировать"));
}

// ---------------------------------------------------------------- grid search

namespace {

// 300 rows: a number, a name and a hidden column. Rows 7, 57, 107, ... are "Иванов",
// except 107 which is written in lower case.
class WidgetsGridSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    model.setHorizontalHeaderLabels({QStringLiteral(" Номер "), QStringLiteral("Название"), QStringLiteral("Скрытый")});
    for (int r = 0; r < 300; ++r) {
      QString name = QStringLiteral("Товар %1").arg(r);
      // r % 50 == 7 picks rows 7, 57, 107, 157, 207 and 257, and row 107 gets the lower-case
      // spelling.
      if (r % 50 == 7) name = r == 107 ? QStringLiteral("иванов") : QStringLiteral("Иванов");
      // The number column holds the row padded to four digits: row 5 shows 0005, and row 123 shows
      // 0123.
      model.appendRow({new QStandardItem(QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'))),
                       new QStandardItem(name), new QStandardItem(QStringLiteral("скрыто"))});
    }
    grid.setModel(&model);
    // The hidden third column holds скрыто in every row, so a match found there would be a search
    // of an unshown column.
    grid.setColumnHidden(2, true);
    search = std::make_unique<GridSearch>(&grid);
    // Messages are collected as caption|text instead of shown, so no message box blocks the test
    // and a test can count them.
    search->showMessage = [this](const QString& caption, const QString& text) { messages << caption + "|" + text; };
  }

  void setCurrent(int row) { grid.setCurrentIndex(model.index(row, 0)); }
  // columnEntry is the combo index: 0 searches all columns, then the visible columns follow in
  // order (1 is the number, 2 the name).
  void prepare(const QString& text, int columnEntry = 0, bool matchCase = false) {
    tvx::test::edit(*search, "edtText")->setText(text);
    tvx::test::child<QComboBox>(*search, "cbxColumn")->setCurrentIndex(columnEntry);
    tvx::test::child<QCheckBox>(*search, "chbCase")->setChecked(matchCase);
  }
  // Clicks the dialog's button as a user would and returns the grid's current row afterwards; a
  // failed search leaves the row unchanged.
  int next() {
    click(*search, "btnFindNext");
    return grid.currentRow();
  }
  int prior() {
    click(*search, "btnFindPrior");
    return grid.currentRow();
  }

  QStandardItemModel model;
  DataGrid grid;
  std::unique_ptr<GridSearch> search;
  QStringList messages;
};

}  // namespace

TEST_F(WidgetsGridSearch, DialogListsTheVisibleColumns) {
  EXPECT_EQ(search->windowTitle(), QStringLiteral("Поиск"));
  EXPECT_TRUE(search->isModal());
  auto* combo = tvx::test::child<QComboBox>(*search, "cbxColumn");
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  // The first title appears trimmed of its spaces, and the hidden column is not offered.
  EXPECT_EQ(items, (QStringList{QStringLiteral("Во всех столбцах"), QStringLiteral("Номер"), QStringLiteral("Название")}));
  EXPECT_FALSE(tvx::test::child<QPushButton>(*search, "btnFindNext")->isEnabled());  // nothing to find yet
}

TEST_F(WidgetsGridSearch, FindsOnwardsAndBackwardsAndWrapsRound) {
  setCurrent(10);
  prepare(QStringLiteral("ИВАНОВ"));
  // Starting from row 10 with case ignored, ИВАНОВ first matches row 57; row 107 matches next
  // despite its lower case.
  EXPECT_EQ(next(), 57);
  EXPECT_EQ(grid.currentIndex().column(), 1);  // the matching cell becomes current
  EXPECT_EQ(next(), 107);
  setCurrent(257);
  EXPECT_EQ(next(), 7);  // round from the top
  EXPECT_EQ(prior(), 257);  // round from the bottom
  EXPECT_EQ(prior(), 207);

  // A text only the current row holds is found again after a whole round.
  setCurrent(123);
  // 0123 appears only in row 123's number, so both directions go all the way round back to the
  // starting row, and no message is shown.
  prepare(QStringLiteral("0123"));
  EXPECT_EQ(next(), 123);
  EXPECT_EQ(prior(), 123);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WidgetsGridSearch, ColumnAndCaseRestrictTheMatch) {
  setCurrent(0);
  // Case is matched now: from row 0 the hits are 7 and 57, and then 157, because 107 is skipped.
  prepare(QStringLiteral("Иванов"), 0, true);
  EXPECT_EQ(next(), 7);
  EXPECT_EQ(next(), 57);
  EXPECT_EQ(next(), 157);  // "иванов" at 107 differs in case

  // Entry 2 is the name column, which never holds 0250, so the row stays at 157 and one "not
  // found" message appears.
  prepare(QStringLiteral("0250"), 2);  // only in "Номер", searched in "Название"
  EXPECT_EQ(next(), 157);
  ASSERT_EQ(messages, QStringList{QStringLiteral("Поиск|Текст не найден!")});
  // Entry 1, the number column, finds 0250 in row 250.
  prepare(QStringLiteral("0250"), 1);
  EXPECT_EQ(next(), 250);
  // With the scope back to all columns, скрыто is only in the hidden column, so the row stays at
  // 250 and a second message comes.
  prepare(QStringLiteral("скрыто"));  // a hidden column is not shown, so not searched
  EXPECT_EQ(prior(), 250);
  EXPECT_EQ(messages.size(), 2);
}

namespace {

// Serves its rows in batches of 50, as a list read from the database does.
class BatchModel : public QAbstractTableModel {
 public:
  // kTotal rows exist in all; loaded is how many the view has been given so far, one batch at the
  // start.
  static constexpr int kTotal = 300;
  int loaded = 50;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : loaded; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QStringLiteral("строка %1").arg(index.row());
  }
  bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && loaded < kTotal; }
  // Adds at most 50 rows at the end, announced through begin/endInsertRows so the view takes them
  // in. From 250 it adds 50 and canFetchMore turns false; from 300 it would add none.
  void fetchMore(const QModelIndex& parent) override {
    if (parent.isValid()) return;
    const int n = qMin(50, kTotal - loaded);
    beginInsertRows({}, loaded, loaded + n - 1);
    loaded += n;
    endInsertRows();
  }
};

}  // namespace

TEST(WidgetsGridSearchFetch, ReadsFurtherRowsUntilAHitOrTheEnd) {
  BatchModel model;
  DataGrid grid;
  grid.setModel(&model);
  GridSearch search(&grid);
  QStringList messages;
  search.showMessage = [&](const QString&, const QString& text) { messages << text; };
  grid.setCurrentIndex(model.index(0, 0));

  search.setText(QStringLiteral("строка 180"));
  // Row 180 lies beyond the first batch, so the search must ask for further batches until the row
  // is loaded, and it stops before all 300 are read.
  EXPECT_TRUE(search.find(true));
  EXPECT_EQ(grid.currentRow(), 180);
  EXPECT_LT(model.loaded, BatchModel::kTotal);  // stopped reading at the hit

  search.setText(QStringLiteral("строка 299"));
  grid.setCurrentIndex(model.index(0, 0));
  // Backwards from row 0 the search wraps to the last row, which is reached only by reading every
  // remaining batch.
  EXPECT_TRUE(search.find(false));  // backwards from the top wraps to the very end
  EXPECT_EQ(grid.currentRow(), 299);

  // A fresh model with one batch loaded: a text found nowhere makes the search read all 300 rows
  // before it gives up.
  BatchModel fresh;
  grid.setModel(&fresh);
  GridSearch again(&grid);
  // The same collector is shared, so messages gathers from both searches; only this last failed
  // search adds one.
  again.showMessage = search.showMessage;
  again.setText(QStringLiteral("нет такой"));
  EXPECT_FALSE(again.find(true));
  EXPECT_EQ(fresh.loaded, BatchModel::kTotal);
  EXPECT_EQ(messages, QStringList{QStringLiteral("Текст не найден!")});
}

// ---------------------------------------------------------------- grid

TEST(WidgetsDataGrid, CtrlFOpensTheSearchAndRemembersTheText) {
  QStandardItemModel model(3, 2);
  DataGrid grid;
  grid.setModel(&model);
  QString title;
  // Ctrl+F runs the search dialog modally, so this timer fires inside the dialog's event loop,
  // types a text and cancels. The grid still keeps the text.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<GridSearch*>(QApplication::activeModalWidget());
    // If the active modal widget is no GridSearch, nothing is done and title stays empty, which
    // fails the check below.
    if (!dlg) return;
    title = dlg->windowTitle();
    dlg->setText(QStringLiteral("abc"));
    dlg->reject();
  });
  QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(title, QStringLiteral("Поиск"));
  EXPECT_EQ(grid.lastSearchText(), QStringLiteral("abc"));
}

TEST(WidgetsDataGrid, TabAndShiftTabLeaveTheGrid) {
  QStandardItemModel model(3, 3);
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* grid = new DataGrid(&window);
  auto* after = new QLineEdit(&window);
  auto* column = new QVBoxLayout(&window);
  column->addWidget(before);
  column->addWidget(grid);
  column->addWidget(after);
  grid->setModel(&model);
  window.show();
  window.activateWindow();
  // Focus moves by Tab need the window to be active; the wait makes sure of it before any key is
  // sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  grid->setFocus();
  grid->setCurrentIndex(model.index(0, 0));
  // Tab leaves the grid for the next widget instead of moving to the next cell.
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after);
  EXPECT_EQ(grid->currentIndex(), model.index(0, 0)) << "the current cell stays";
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST(WidgetsDataGrid, ColumnsAreWideEnoughForWhatTheyShow) {
  // design widths made for another platform's fonts are minimums
  const QFontMetrics metrics(QApplication::font());
  using Widest = std::pair<tvx::Display, QString>;
  // Each kind is given a design width of 10, far too narrow, so the minimum must come from the
  // widest text that kind shows in the current font.
  for (const auto& [display, widest] : {Widest{tvx::Display::Date, QStringLiteral("31.12.2026")},
                                        Widest{tvx::Display::Time, QStringLiteral("23:59:59")},
                                        Widest{tvx::Display::Number, QStringLiteral("999999")}}) {
    ColumnDef c;
    c.display = display;
    c.width = 10;
    EXPECT_GT(minimumColumnWidth(c, metrics), metrics.horizontalAdvance(widest)) << widest.toStdString();
  }
  ColumnDef money;
  money.display = tvx::Display::Money;
  EXPECT_GT(minimumColumnWidth(money, metrics), metrics.horizontalAdvance(Decimal::fromUnits(99999999999999, 2)
                                                                             .toString(2, QLocale())));
  ColumnDef text;
  // A default ColumnDef gets no minimum at all: 0.
  EXPECT_EQ(minimumColumnWidth(text, metrics), 0);
}

TEST(WidgetsDataGrid, WholeRowStaysHighlightedOverRowColoursAndDoubleClickActivates) {
  QStandardItemModel model(3, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      auto* item = new QStandardItem(QStringLiteral("x%1%2").arg(r).arg(c));
      item->setBackground(QColor(Qt::yellow));
      model.setItem(r, c, item);
    }
  DataGrid grid;
  grid.setModel(&model);
  grid.setWholeRowSelect(true);
  // The list has one more width than the model has columns; column 2 still gets its 80.
  grid.applyColumnWidths({60, 70, 80, 999});
  EXPECT_EQ(grid.columnWidth(2), 80);
  grid.resize(400, 200);
  showActive(grid);
  // The spies are made after the setup, so only the changes below are recorded.
  QSignalSpy rows(&grid, &DataGrid::currentRowChanged);
  QSignalSpy activated(&grid, &DataGrid::rowActivated);

  grid.setCurrentIndex(model.index(1, 1));
  EXPECT_EQ(ints(rows), QList<int>{1});
  // Whole-row selection: choosing cell (1,1) selects all three cells of row 1.
  EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 3);

  const QImage img = grid.grab().toImage();
  const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
  // Beside the short texts, half-way down each cell of the current row and of the one above.
  for (int c = 0; c < 3; ++c) {
    // Eight pixels in from each cell's right edge, half-way down the row.
    const int x = grid.columnViewportPosition(c) + grid.columnWidth(c) - 8;
    const QPoint inRow1 = grid.viewport()->mapTo(&grid, QPoint(x, grid.rowViewportPosition(1) + grid.rowHeight(1) / 2));
    const QPoint inRow0 = grid.viewport()->mapTo(&grid, QPoint(x, grid.rowViewportPosition(0) + grid.rowHeight(0) / 2));
    // The logical point is scaled by devicePixelRatio to reach the right pixel of the grabbed
    // image on a high-density screen.
    EXPECT_TRUE(near(img.pixelColor(inRow1 * img.devicePixelRatio()), highlight)) << "column " << c;
    // Row 0 keeps the items' yellow exactly, while every cell of row 1 shows the highlight over
    // the same yellow, not only the current cell.
    EXPECT_EQ(img.pixelColor(inRow0 * img.devicePixelRatio()), QColor(Qt::yellow)) << "column " << c;
  }

  const QRect cell = grid.visualRect(model.index(2, 0));
  // What a mouse sends: press, release, double-click, release.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  // Only the double-click activates, once, with row 2.
  EXPECT_EQ(ints(activated), QList<int>{2});
  EXPECT_TRUE(grid.findChildren<QLineEdit*>().isEmpty());  // read-only: no editor opens
}

TEST(WidgetsDataGrid, DoubleClickOnATitleBorderFitsTheLeftColumn) {
  const QString longText = QStringLiteral("Очень длинное наименование продукции в ячейке");
  QStandardItemModel model(2, 3);
  model.setHorizontalHeaderLabels({QStringLiteral("А"), QStringLiteral("Наименование"), QStringLiteral("В")});
  model.setItem(0, 0, new QStandardItem(longText));
  model.setItem(1, 1, new QStandardItem(longText));
  DataGrid grid;
  grid.setModel(&model);
  grid.applyColumnWidths({40, 40, 40});
  grid.resize(700, 200);
  showActive(grid);

  QHeaderView* header = grid.horizontalHeader();
  // The left edge of the second title is the right border of the first.
  const int border = header->sectionViewportPosition(1);  // between the first and second titles
  // A double-click on that border widens the first column to its longest text (row 0's). The other
  // two stay at 40, even the second, whose cell in row 1 holds the same long text.
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(border, header->height() / 2));
  EXPECT_GE(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(longText));
  EXPECT_EQ(grid.columnWidth(1), 40);
  EXPECT_EQ(grid.columnWidth(2), 40);
}

// ---------------------------------------------------------------- caption bar, buttons, glyphs

TEST(WidgetsCaptionBar, PaintsBackgroundShadowAndTextLeftAligned) {
  CaptionBar bar(QStringLiteral("Склады"));
  // Three plain colours that differ clearly, so that counting pixels can tell background, text and
  // shadow apart.
  const QColor caption(0, 0, 160), font(255, 255, 0), shadow(255, 0, 0);
  bar.setColors(caption, font, shadow);
  bar.resize(300, bar.height());
  // The bar keeps a fixed height of 20 even though the resize passed its current height.
  EXPECT_EQ(bar.height(), 20);
  EXPECT_TRUE(bar.font().bold());

  // Converted to RGB32 so every pixel is opaque and compares exactly with the opaque colours set
  // above.
  const QImage img = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(img.pixelColor(0, 0), caption);
  EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1), caption);
  int textPixels = 0, shadowPixels = 0, leftmost = img.width();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c == font) {
        ++textPixels;
        leftmost = qMin(leftmost, x);
      }
      // Shadow pixels peek out right of and below the strokes: red without the yellow's green.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++shadowPixels;
    }
  EXPECT_GT(textPixels, 20);
  EXPECT_GT(shadowPixels, 5);
  // The leftmost text pixel lies within 8 pixels after the margin, so the text starts at the left
  // and is not centred.
  EXPECT_GE(leftmost, CaptionBar::kTextMargin);
  EXPECT_LT(leftmost, CaptionBar::kTextMargin + 8);

  QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(acc, nullptr);
  // Screen readers get the caption's text as its name.
  EXPECT_EQ(acc->text(QAccessible::Name), QStringLiteral("Склады"));
}

TEST(WidgetsButtons, ToolAndBigButtonsShowHintsAndCaptions) {
  QWidget page;
  QToolButton* tool = makeToolButton(&page, "crsbStoreNew", QStringLiteral("Добавить новый склад"), Glyph::New);
  EXPECT_EQ(tool->objectName(), QStringLiteral("crsbStoreNew"));
  EXPECT_TRUE(tool->autoRaise());
  EXPECT_EQ(tool->iconSize(), QSize(24, 24));
  EXPECT_FALSE(tool->icon().isNull());
  EXPECT_EQ(tool->toolTip(), QStringLiteral("Добавить новый склад"));
  EXPECT_EQ(tool->accessibleName(), QStringLiteral("Добавить новый склад"));

  // The \r\n breaks in the caption and the hint become \n, and the accessible name joins the
  // caption's lines with a space.
  QPushButton* big = makeBigButton(&page, "rrsbBirthdays", QStringLiteral("Отчет о датах\r\nрождения"),
                                    QStringLiteral("Сформировать отчет о датах\r\nрождения дистрибьюторов"));
  EXPECT_EQ(big->text(), QStringLiteral("Отчет о датах\nрождения"));
  EXPECT_EQ(big->toolTip(), QStringLiteral("Сформировать отчет о датах\nрождения дистрибьюторов"));
  EXPECT_EQ(big->accessibleName(), QStringLiteral("Отчет о датах рождения"));
  big->adjustSize();
  EXPECT_GE(big->width(), 160);
  EXPECT_GE(big->height(), 64);
  // autoDefault is off, so the button does not become the dialog's default when it gets focus.
  EXPECT_FALSE(big->autoDefault());
}

TEST(WidgetsGlyphs, EveryGlyphIsADistinctPicture) {
  std::set<QByteArray> seen;
  for (Glyph g : kAllGlyphs) {
    // Each glyph is painted fresh at 24x24 on a transparent image, so only its own strokes count.
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paintGlyph(p, g, QRectF(0, 0, 24, 24));
    p.end();
    int inked = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) inked += qAlpha(img.pixel(x, y)) > 128;
    EXPECT_GT(inked, 25) << "glyph " << int(g);
    // Between 26 and 431 of the 576 pixels are inked, so a glyph is neither blank nor a filled
    // block.
    EXPECT_LT(inked, 24 * 24 * 3 / 4) << "glyph " << int(g);
    // The raw bytes of the picture serve as a key, so two glyphs that paint the same image would
    // count as one in the set.
    seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    EXPECT_FALSE(glyphIcon(g).pixmap(24, 24).isNull());
  }
  // The set is as large as the list of glyphs, so no two glyphs paint the same picture.
  EXPECT_EQ(seen.size(), std::size(kAllGlyphs));
}
