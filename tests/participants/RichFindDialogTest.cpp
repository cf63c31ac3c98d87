// The extended search window offscreen over the sample office: what each mode offers at first,
// the name field turning a typed apostrophe into a blank, Enter in either field searching, the
// switch between stores and distributors, the walk to a sponsor and a first level, and "Выбрать".
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "participants/RichFind.h"
#include "participants/RichFindDialog.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"
#include "ui/DataGrid.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The fixture helpers read the dialog's state label and a grid's column through the grid's model,
// so the checks see what the grid shows.
class RichFindDialogTest : public ::testing::Test, public OfficeFixture {
 protected:
  static QString state(const QWidget& w) { return child<QLabel>(w, "rlState")->text(); }
  static QStringList column(const QWidget& w, const char* grid, int col) {
    QStringList out;
    const QAbstractItemModel* m = child<DataGrid>(w, grid)->model();
    // Collects the display text of column col for every row, in model order.
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, col).data().toString();
    return out;
  }
};

TEST_F(RichFindDialogTest, StoresModeShowsEveryStoreAndOffersNoDistributors) {
  Office& d = sampleOffice();
  // Mode 0 offers stores only: the distributor radio button and both distributor buttons are
  // disabled.
  RichFind finder(d.core, 0);
  RichFindDialog dlg(finder);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Поиск склада или дистрибьютора по названию/ФИО");
  EXPECT_EQ(dlg.minimumSize(), QSize(696, 432));
  EXPECT_TRUE(child<QRadioButton>(dlg, "rbnStores")->isChecked());
  EXPECT_FALSE(child<QRadioButton>(dlg, "rbnDistrs")->isEnabled());
  EXPECT_TRUE(child<DataGrid>(dlg, "edgStores")->isVisible());
  EXPECT_FALSE(child<DataGrid>(dlg, "edgDistrs")->isVisible());
  EXPECT_FALSE(child<QAbstractButton>(dlg, "rsbGoToSponsor")->isEnabled());
  EXPECT_FALSE(child<QAbstractButton>(dlg, "rsb1Level")->isEnabled());
  EXPECT_EQ(state(dlg), "Условие выборки: все склады");
  // The tooltip carries the same text as the state label.
  EXPECT_EQ(child<QLabel>(dlg, "rlState")->toolTip(), state(dlg));
  // The rows are expected in this order, which is not numeric order.
  EXPECT_EQ(column(dlg, "edgStores", 0), QStringList({"0000001", "0000009", "0000002"}));
  EXPECT_EQ(column(dlg, "edgStores", 2), QStringList({"Склад", "Поставщик (цена поставки)", "Склад"}));
  const QAbstractItemModel* m = child<DataGrid>(dlg, "edgStores")->model();
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), " Название ");
  EXPECT_TRUE(child<DataGrid>(dlg, "edgStores")->horizontalHeader()->font().italic());
  // Focus starts in the name field.
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtName"));

  // a typed apostrophe becomes a blank; Enter searches by name
  QLineEdit* name = edit(dlg, "edtName");
  name->insert("на");
  // The apostrophe key arrives as a blank, so "на", the key and "лен" make "на лен", and the state
  // then shows the condition in capitals.
  QTest::keyClick(name, '\'');
  name->insert("лен");
  EXPECT_EQ(edit(dlg, "edtName")->text(), "на лен");
  // Return in the name field runs the search and leaves the dialog open.
  QTest::keyClick(edit(dlg, "edtName"), Qt::Key_Return);
  EXPECT_EQ(column(dlg, "edgStores", 0), QStringList({"0000002"}));
  EXPECT_EQ(state(dlg), "Условие выборки: название склада содержит \"НА ЛЕН\"");
  EXPECT_TRUE(dlg.isVisible());

  // "Выбрать" accepts the dialog, and the finder returns the number of the current row.
  click(dlg, "rsbCheck");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(finder.result(), sample::kLeninStore);
}

TEST_F(RichFindDialogTest, DistributorsByNumberSponsorAndFirstLevel) {
  Office& d = sampleOffice();
  // Mode 1 offers distributors only, and their grid stays empty until the first search.
  RichFind finder(d.core, 1);
  RichFindDialog dlg(finder);
  showActive(dlg);
  EXPECT_TRUE(child<QRadioButton>(dlg, "rbnDistrs")->isChecked());
  EXPECT_FALSE(child<QRadioButton>(dlg, "rbnStores")->isEnabled());
  EXPECT_TRUE(child<DataGrid>(dlg, "edgDistrs")->isVisible());
  EXPECT_EQ(column(dlg, "edgDistrs", 0), QStringList());  // empty until the first search
  EXPECT_EQ(state(dlg), "Условие выборки: все дистрибьюторы");

  // the number field starts padded, takes digits only and is padded before the search
  QLineEdit* id = edit(dlg, "edtID");
  // The number field starts as seven zeros and takes at most seven characters.
  EXPECT_EQ(id->text(), "0000000");
  EXPECT_EQ(id->maxLength(), 7);
  id->clear();
  // The "x" is refused, leaving "101", and Return pads it to "0000101" before searching.
  QTest::keyClicks(id, "1x01");
  QTest::keyClick(id, Qt::Key_Return);
  EXPECT_EQ(id->text(), "0000101");
  EXPECT_EQ(column(dlg, "edgDistrs", 0), QStringList({"0000101"}));
  EXPECT_EQ(column(dlg, "edgDistrs", 3), QStringList({"Новый"}));
  EXPECT_EQ(state(dlg), "Условие выборки: дистрибьютор с номером \"0000101\"");

  // Going to the sponsor replaces the row with Ivanova. Her first level is Petrov alone, and
  // rsbAll brings back both distributors.
  click(dlg, "rsbGoToSponsor");
  EXPECT_EQ(column(dlg, "edgDistrs", 2), QStringList({"Иванова Мария Петровна"}));
  click(dlg, "rsb1Level");
  EXPECT_EQ(column(dlg, "edgDistrs", 0), QStringList({"0000101"}));
  EXPECT_EQ(state(dlg), "Условие выборки: 1-й уровень дистрибьютора (0000100) Иванова Мария Петровна");
  click(dlg, "rsbAll");
  EXPECT_EQ(column(dlg, "edgDistrs", 0), QStringList({"0000100", "0000101"}));
}

TEST_F(RichFindDialogTest, CustomersModeSwitchesToStoresWithAllOfThem) {
  Office& d = sampleOffice();
  // Mode 2 enables both kinds and starts on distributors.
  RichFind finder(d.core, 2);
  RichFindDialog dlg(finder);
  showActive(dlg);
  EXPECT_TRUE(child<QRadioButton>(dlg, "rbnDistrs")->isChecked());
  EXPECT_TRUE(child<QRadioButton>(dlg, "rbnStores")->isEnabled());
  child<QRadioButton>(dlg, "rbnStores")->click();
  EXPECT_TRUE(child<DataGrid>(dlg, "edgStores")->isVisible());
  // Switching to stores lists all three and disables the sponsor button, and switching back lists
  // both distributors.
  EXPECT_EQ(column(dlg, "edgStores", 0).size(), 3);
  EXPECT_FALSE(child<QAbstractButton>(dlg, "rsbGoToSponsor")->isEnabled());
  child<QRadioButton>(dlg, "rbnDistrs")->click();
  EXPECT_EQ(column(dlg, "edgDistrs", 0), QStringList({"0000100", "0000101"}));
  EXPECT_TRUE(child<QAbstractButton>(dlg, "rsbGoToSponsor")->isEnabled());

  // "Выбрать" takes the current row of the grid shown
  child<DataGrid>(dlg, "edgDistrs")->setCurrentIndex(child<DataGrid>(dlg, "edgDistrs")->model()->index(1, 0));
  // Row 1 of the distributor grid is 0000101, Petrov.
  click(dlg, "rsbCheck");
  EXPECT_EQ(finder.result(), sample::kPetrov);
}

// On a window wider than 840 pixels the grids' columns fit their titles and texts; at the
// design width they keep their design widths.
TEST_F(RichFindDialogTest, WideWindowsFitTheColumnsToTheirContent) {
  Office& d = sampleOffice();
  execSql(db.path(), {"update STORES set STORE_NAME = 'Склад с очень длинным названием на улице Героев "
                      "Отечественной войны' where STORE_ID = '0000002'"});
  RichFind finder(d.core, 0);
  RichFindDialog dlg(finder);
  showActive(dlg);
  auto* grid = child<DataGrid>(dlg, "edgStores");
  // At the design size column 1 is 330 pixels wide.
  EXPECT_EQ(grid->columnWidth(1), 330);
  dlg.resize(1200, 500);
  QApplication::processEvents();
  const int fitted = grid->columnWidth(1);
  EXPECT_GT(fitted, 330);
  // Row 2 of column 1 is store 0000002, whose name was lengthened above, so the fitted column must
  // hold its whole text.
  EXPECT_GE(fitted, grid->fontMetrics().horizontalAdvance(column(dlg, "edgStores", 1).at(2)));
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
  dlg.resize(700, 432);
  QApplication::processEvents();
  // Back at a design-like width, column 1 returns to 330.
  EXPECT_EQ(grid->columnWidth(1), 330);
}

// Enter on a row, or a double-click on it, chooses it as "Выбрать" does.
TEST_F(RichFindDialogTest, EnterOrADoubleClickOnARowChoosesIt) {
  Office& d = sampleOffice();
  // The test runs once with Enter and once with the mouse, each time on a fresh finder and dialog,
  // because choosing closes the dialog.
  for (const bool enter : {true, false}) {
    RichFind finder(d.core, 0);
    RichFindDialog dlg(finder);
    showActive(dlg);
    DataGrid* grid = child<DataGrid>(dlg, "edgStores");
    // Row 2 is store 0000002, the Lenin store the finder must return.
    const QModelIndex row = grid->model()->index(2, 1);
    grid->setCurrentIndex(row);
    if (enter) {
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Return);
    } else {
      // what a mouse sends: press, release, double-click, release
      const QPoint at = grid->visualRect(row).center();
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << enter;
    EXPECT_FALSE(dlg.isVisible()) << enter;
    EXPECT_EQ(finder.result(), sample::kLeninStore) << enter;
  }
}

}  // namespace
