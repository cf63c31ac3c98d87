// The month report window offscreen: its controls as they open (the launcher's values, the
// period list, the hint of the folder), the two Save checks, the values it gives back, and the
// report run from the open window, which stays as it was (the marking check box focused when its
// question was not answered Yes) until the report is made.
#include <gtest/gtest.h>

#include <QPushButton>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <deque>

#include "reports/MonthReportDialog.h"
#include "support/DialogTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Two period entries in list order, so index 0 of the period box is 24327 and index 1 is 24328.
const QVector<QPair<int, QString>> kPeriods = {{24327, "Март 2027 г."}, {24328, "Апрель 2027 г."}};

TEST(MonthReportDialog, OpensWithTheValuesAndChecksPeriodAndKind) {
  ScriptedSeam seam;
  MonthReportValues v;
  // The preselected period is the second entry; with NoKind and no period chosen, Save must stop
  // twice before it accepts.
  v.period = 24328;
  v.directory = "/home/office";
  v.kind = MonthReportValues::NoKind;
  MonthReportDialog dlg(v, kPeriods, seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Ежемесячный отчет");
  EXPECT_EQ(dlg.size(), QSize(632, 336));
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Сохранить сделанные изменения (F5)");
  EXPECT_EQ(dlg.periodBox()->currentText(), "Апрель 2027 г.");
  EXPECT_EQ(dlg.periodBox()->count(), 2);
  // The tooltip is the fixed hint, a carriage return and the folder; it follows every edit of the
  // field, as the next two lines show.
  EXPECT_EQ(dlg.directoryEdit()->toolTip(), "Директория для сохранения файлов отчета:\r/home/office");
  dlg.directoryEdit()->setText("/tmp");
  EXPECT_EQ(dlg.directoryEdit()->toolTip(), "Директория для сохранения файлов отчета:\r/tmp");
  EXPECT_EQ(dlg.kindBox()->itemText(0), "Основной отчет (для отправки на сайте компании)");
  EXPECT_EQ(dlg.kindBox()->itemText(1), "Экспортировать ежемесячный отчет (формат MS Excel)");
  // The launcher's values leave the selection at its default, which the group opens checked.
  EXPECT_EQ(dlg.selectionGroup()->checkedId(), MonthReportValues::NewDistributors);
  EXPECT_EQ(dlg.selectionGroup()->button(1)->text(), "Только дистрибьюторы со статусом \"Новый\"");
  EXPECT_FALSE(dlg.markSentBox()->isChecked());
  EXPECT_TRUE(dlg.currentDateBox()->isChecked());

  // With no period, Save's first check fails; each step answers one message, which must focus the
  // named control, then fixes that control before Save runs again. Once both checks pass, the
  // dialog is accepted.
  dlg.periodBox()->setCurrentIndex(-1);
  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, "Ежемесячный отчет",
      {{"Внимание! Не выбран отчетный период!", kMsgInfo, "cbxPeriods", [&] { dlg.periodBox()->setCurrentIndex(0); }},
       {"Внимание! Не выбран тип отчета!", kMsgInfo, "cbxReportType", [&] { dlg.kindBox()->setCurrentIndex(1); }}}));
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  dlg.selectionGroup()->button(2)->setChecked(true);
  dlg.markSentBox()->setChecked(true);
  dlg.mainStoreBox()->setChecked(true);
  // Changed after acceptance, the selection and both checks still appear here, so values() reads
  // the controls when it is called.
  const MonthReportValues got = dlg.values();
  EXPECT_EQ(got.period, 24327);
  EXPECT_EQ(got.directory, "/tmp");
  EXPECT_EQ(got.kind, MonthReportValues::Workbooks);
  EXPECT_EQ(got.selection, MonthReportValues::RegisteredInPeriod);
  EXPECT_TRUE(got.markSent && got.mainStore && !got.ignoreSessions);
}

// setRun replaces plain acceptance: each Save hands the current values to the callback and accepts
// only when it returns true.
TEST(MonthReportDialog, StaysOpenAsItWasUntilTheReportIsMade) {
  ScriptedSeam seam;
  MonthReportValues v;
  v.period = 24327;
  v.markSent = true;
  MonthReportDialog dlg(v, kPeriods, seam);
  std::vector<MonthReportValues> runs;
  std::deque<int> outcomes = {0, 1, 2};  // the marking declined, a write that failed, made
  dlg.setRun([&](MonthReportValues& got) {
    // The copy is kept before focusMarkSent is set, which is why every kept run has it false.
    runs.push_back(got);
    const int outcome = outcomes.front();
    outcomes.pop_front();
    // Only the first outcome asks for focus on the marking check box.
    got.focusMarkSent = outcome == 0;
    return outcome == 2;
  });
  showActive(dlg);
  dlg.directoryEdit()->setText("/tmp/report");
  // Focus starts elsewhere, so the check on the focus widget shows the dialog moved it.
  dlg.periodBox()->setFocus();
  dlg.save();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(QApplication::focusWidget(), dlg.markSentBox());
  dlg.save();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.directoryEdit()->text(), "/tmp/report");
  EXPECT_TRUE(dlg.markSentBox()->isChecked());
  dlg.save();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(runs.size(), 3u);
  for (const MonthReportValues& r : runs) {
    EXPECT_EQ(r.period, 24327);
    EXPECT_EQ(r.directory, "/tmp/report");
    EXPECT_TRUE(r.markSent);
    EXPECT_FALSE(r.focusMarkSent);
  }
  // None of the three runs raised a message through the seam.
  EXPECT_TRUE(seam.messages.empty());
}

}  // namespace
