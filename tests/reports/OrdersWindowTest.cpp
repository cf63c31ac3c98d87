// The orders report window offscreen over the sample office: opening with the launcher's period
// and store and a first selection, the customer found by number, and the controls read into the
// selection.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "reports/OrdersWindow.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class OrdersWindowTest : public ::testing::Test, public OfficeFixture {};

TEST_F(OrdersWindowTest, OpensOnTheLaunchersChoiceAndReadsTheControls) {
  Office& d = sampleOffice();
  OrdersReport report(d.core, d.catalogue, documents);
  OrdersWindow w(report, d.core.curPeriod, sample::kMainStore,
                 [&](const QString& id) { return d.participants.custGetName(id); },
                 [&](const QString& id) { return d.core.normalizeID(id); });
  w.show();
  EXPECT_EQ(w.windowTitle(), "Отчет по заказам");
  EXPECT_EQ(child<QComboBox>(w, "cbxStore")->currentText(), "(0000001) Главный склад");
  EXPECT_EQ(child<QComboBox>(w, "cbxPeriod")->currentData().toInt(), d.core.curPeriod);
  EXPECT_EQ(child<QComboBox>(w, "cbxStatus")->currentIndex(), 0);
  // the first selection: today's orders from the main store at the cash desk
  EXPECT_EQ(w.gridModel()->rowCount(), 1);
  EXPECT_TRUE(report.conditions().startsWith("только заказы со склада \"(0000001) Главный склад\"; "));

  child<QRadioButton>(w, "rbPeriod2")->setChecked(true);
  child<QCheckBox>(w, "chbCustomer")->setChecked(true);
  edit(w, "edtCustID")->setText("100");
  click(w, "btnFindCust");
  EXPECT_EQ(edit(w, "edtCustID")->text(), sample::kIvanova);
  EXPECT_EQ(edit(w, "edtCustName")->text(), "Иванова Мария Петровна");
  w.selectButton()->click();
  EXPECT_EQ(w.gridModel()->rowCount(), 2);
  EXPECT_EQ(report.selection.periodMode, 2);
  EXPECT_TRUE(report.conditions().startsWith("только заказы покупателя (0000100) Иванова Мария Петровна; "));
}

// The launcher's look-up: a number of no customer shows an empty name, in the window and in the
// conditions, and selects nothing.
TEST_F(OrdersWindowTest, AnUnknownCustomerNumberLeavesTheNameEmpty) {
  Office& d = sampleOffice();
  d.distributorReports.ordersReport();
  ASSERT_EQ(reportDialogs.ordersLaunches.size(), 1u);
  const OrdersLaunch& launch = reportDialogs.ordersLaunches[0];
  OrdersReport report(d.core, d.catalogue, documents);
  OrdersWindow w(report, launch.period, launch.storeId, launch.customerName, launch.normalizeId);
  w.show();
  child<QCheckBox>(w, "chbCustomer")->setChecked(true);
  edit(w, "edtCustID")->setText("555");
  click(w, "btnFindCust");
  EXPECT_EQ(edit(w, "edtCustID")->text(), "0000555");
  EXPECT_EQ(edit(w, "edtCustName")->text(), "");
  w.selectButton()->click();
  EXPECT_EQ(w.gridModel()->rowCount(), 0);
  EXPECT_TRUE(report.conditions().startsWith("только заказы покупателя (0000555) ; ")) << report.conditions().toStdString();

  // a customer on file still shows its name
  edit(w, "edtCustID")->setText("100");
  click(w, "btnFindCust");
  EXPECT_EQ(edit(w, "edtCustName")->text(), "Иванова Мария Петровна");
}

}  // namespace
