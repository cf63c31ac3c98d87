// The period-choice dialog offscreen: filling, preselection, choosing by name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <stdexcept>

#include "app/PeriodDialog.h"
#include "support/ScriptedSeam.h"

using namespace tvx;
using tvx::test::ScriptedSeam;

// gtest uses this overload to print QString operands of a failed EXPECT_EQ as quoted text, so a
// mismatch on the Cyrillic captions stays readable.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Every test expects this caption both as the window title and on each message the dialog raises
// through the seam.
const QString kCaption = QStringLiteral("Выбор отчетного периода");

// The combo must list these entries in this order. The tests preselect by one of these ids, or by
// 24400, which is not among them.
const QVector<PeriodChoice> kPeriods{
    {24325, QStringLiteral("Январь 2027 г.")},
    {24326, QStringLiteral("Февраль 2027 г.")},
    {24327, QStringLiteral("Март 2027 г.")},
};

// Throws instead of returning null, so a renamed widget fails the test with its name rather than
// crashing on a null pointer.
QComboBox* periods(const QWidget& w) {
  auto* c = w.findChild<QComboBox*>(QStringLiteral("cbxPeriods"));
  if (!c) throw std::runtime_error("no cbxPeriods");
  return c;
}
// QAbstractButton::click() emits its signals synchronously, so the dialog's handler and any
// message it raises have run by the time this returns.
void click(const QWidget& w, const char* name) {
  auto* b = w.findChild<QAbstractButton*>(QLatin1String(name));
  if (!b) throw std::runtime_error(name);
  b->click();
}

}  // namespace

TEST(SelectPeriod, FillsInOrderAndPreselectsById) {
  ScriptedSeam seam;
  // 24326 is the second entry of kPeriods, so the combo must open on index 1 with that name as its
  // text.
  PeriodDialog dlg(kPeriods, 24326, seam);
  EXPECT_EQ(dlg.windowTitle(), kCaption);
  dlg.show();
  EXPECT_EQ(dlg.size(), QSize(312, 104));
  QComboBox* c = periods(dlg);
  ASSERT_EQ(c->count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c->itemText(i), kPeriods[i].name);
  EXPECT_EQ(c->currentIndex(), 1);

  dlg.show();
  click(dlg, "jsbSelect");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.selectedId(), 24326);
  EXPECT_TRUE(seam.messages.empty());
}

TEST(SelectPeriod, NothingSelectedIsRefusedUntilAChoice) {
  ScriptedSeam seam;
  // No entry carries this id, so the combo opens with no current item, and selectedId stays 0
  // until a choice is accepted.
  PeriodDialog dlg(kPeriods, 24400, seam);  // no such period
  dlg.show();
  EXPECT_EQ(periods(dlg)->currentIndex(), -1);
  click(dlg, "jsbSelect");
  ASSERT_EQ(seam.texts(), QStringList{"Период не выбран!"});
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.selectedId(), 0);

  // After a real choice, the same button accepts the dialog and selectedId becomes the id of the
  // third entry.
  periods(dlg)->setCurrentIndex(2);
  click(dlg, "jsbSelect");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.selectedId(), 24327);
}

TEST(SelectPeriod, ATypedNameMustMatchAPeriod) {
  ScriptedSeam seam;
  PeriodDialog dlg(kPeriods, 24325, seam);
  dlg.show();
  // Typed text that matches no period name is refused with a "not found" message, and the editable
  // combo must not add that text as a new item.
  periods(dlg)->setEditText(QStringLiteral("Март 2026 г."));
  click(dlg, "jsbSelect");
  EXPECT_EQ(seam.texts(), QStringList{"Период не найден!"});
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.selectedId(), 0);
  EXPECT_EQ(periods(dlg)->count(), 3);  // nothing was added to the list

  // Text that exactly matches an existing name selects that period's id, even though it was typed
  // rather than picked.
  periods(dlg)->setEditText(QStringLiteral("Март 2027 г."));
  click(dlg, "jsbSelect");
  EXPECT_EQ(dlg.selectedId(), 24327);
}

TEST(SelectPeriod, CancelGivesNoPeriod) {
  ScriptedSeam seam;
  PeriodDialog dlg(kPeriods, 24325, seam);
  dlg.show();
  click(dlg, "jsbCancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.selectedId(), 0);
  EXPECT_TRUE(seam.messages.empty());
}
