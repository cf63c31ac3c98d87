// The distributor information window offscreen over the sample office: the calculations in
// their labels, the tree built once with its buttons, no closing while it builds, and a failed
// build shown in the caption bar.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "reports/DistrInfoWindow.h"
#include "TreeLinesBlocker.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"
#include "ui/DataGrid.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class DistrInfoWindowTest : public ::testing::Test, public OfficeFixture {
 protected:
  DistrInfoReport& report() {
    Office& d = sampleOffice();
    report_ = std::make_unique<DistrInfoReport>(d.core, d.catalogue, documents,
                                                DistrInfoInputs{sample::kIvanova, "", "Иванова Мария Петровна",
                                                                d.core.curPeriod});
    return *report_;
  }
  static QString label(const QWidget& w, const char* name) { return child<QLabel>(w, name)->text(); }

  std::unique_ptr<DistrInfoReport> report_;
};

TEST_F(DistrInfoWindowTest, CalculatesOnRequestAndBuildsTheTreeOnce) {
  DistrInfoWindow w(report());
  w.show();
  EXPECT_EQ(w.windowTitle(), "Информация о текущем дистрибьюторе");
  EXPECT_EQ(w.treeCaption(), "\"Дерево\" дистрибьютора");
  EXPECT_EQ(label(w, "lblID"), sample::kIvanova);
  EXPECT_EQ(w.gridModel()->rowCount(), 0);  // nothing until a button is pressed
  EXPECT_FALSE(w.printButton()->isEnabled());
  EXPECT_FALSE(w.exportButton()->isEnabled());
  EXPECT_EQ(child<QLineEdit>(w, "edtLevel")->text(), "999");

  click(w, "btnCalcPV");
  EXPECT_EQ(label(w, "lblSumScores"), QLocale().toString(52.0, 'f', 2));
  EXPECT_EQ(label(w, "lblSumPrices"), QLocale().toString(499.96, 'f', 2));
  click(w, "btnCalcActive");
  EXPECT_EQ(label(w, "lblActive"), "0");  // Petrov bought nothing this period

  // closing while the tree builds is ignored
  bool openWhileBuilding = false;
  QTimer::singleShot(0, &w, [&] {
    w.close();
    openWhileBuilding = w.isVisible() && w.busy();
  });
  w.selectButton()->click();
  EXPECT_TRUE(openWhileBuilding);
  EXPECT_EQ(w.gridModel()->rowCount(), 2);
  EXPECT_EQ(w.gridModel()->data(w.gridModel()->index(1, 1), Qt::DisplayRole).toString(), " 1");
  EXPECT_EQ(w.gridModel()->data(w.gridModel()->index(1, 7), Qt::DisplayRole).toString(), "Новый");
  EXPECT_EQ(w.treeCaption(), "\"Дерево\" дистрибьютора");
  EXPECT_FALSE(w.selectButton()->isEnabled());
  EXPECT_TRUE(w.printButton()->isEnabled());

  // an empty level field prints every level
  child<QLineEdit>(w, "edtLevel")->clear();
  w.printButton()->click();
  ASSERT_EQ(documents.pdfs.size(), 1u);
  w.closeButton()->click();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(DistrInfoWindowTest, FailedBuildIsShownAndSelectStaysAvailable) {
  DistrInfoReport& r = report();
  test::TreeLinesBlocker blocker(db.path());
  DistrInfoWindow w(r);
  w.show();
  w.selectButton()->click();
  EXPECT_EQ(w.treeCaption(), "Произошла ошибка!");
  EXPECT_EQ(w.gridModel()->rowCount(), 0);
  EXPECT_TRUE(w.selectButton()->isEnabled());
  EXPECT_FALSE(w.printButton()->isEnabled());
  EXPECT_FALSE(w.exportButton()->isEnabled());
}

}  // namespace
