// The additional-settings dialog offscreen: normalising the store number, the Save checks in
// their order, the lead character of code 0 and exact decimals.
#include <gtest/gtest.h>

#include <QLabel>

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSet>
#include <QSpinBox>
#include <functional>
#include <stdexcept>

#include "app/SettingsDialog.h"
#include "support/ScriptedSeam.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using tvx::test::ScriptedSeam;
using namespace tvx::test;

namespace {

const QString kCaption = QStringLiteral("Изменение дополнительных настроек программы");

// Markups and the deduction are shown in QDoubleSpinBox fields, so the tests read and set them as
// doubles.
QDoubleSpinBox* decimalField(const QWidget& w, const char* name) { return child<QDoubleSpinBox>(w, name); }

// Builds a Decimal at scale 4: 10000 units is 1.0 and 15000 is 1.5, the scale the dialog is
// expected to return.
Decimal d4(int64_t units) { return Decimal::fromUnits(units, 4); }

// Returns the defaults a new DbSettingsValues carries, with only the store number replaced. An
// empty number lets a test reach the "not filled" check.
DbSettingsValues valid(const QString& store = QStringLiteral("0000001")) {
  DbSettingsValues v;  // the first-run defaults
  v.mainStoreId = store;
  return v;
}

// Lookups and recorders shared by the tests, so a test can check whether the dialog asked about a
// store and with which number.
class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsLookups lookups() {
    SettingsLookups l;
    // A known number yields "Склад " plus the number, and anything else yields the placeholder
    // text. The dialog shows this result in edtName.
    l.custName = [this](const QString& n) {
      nameLookups << n;
      return stores.contains(n) ? QStringLiteral("Склад ") + n : QStringLiteral("Данные отсутствуют");
    };
    // Reads `stores` when it is called, not when the lookup is built, so a test can make a number
    // known in the middle of a run.
    l.custExists = [this](const QString& n) {
      existsLookups << n;
      return stores.contains(n);
    };
    return l;
  }

  ScriptedSeam seam;
  // Only 0000001 is known at the start. Tests add numbers before, or between, clicks.
  QSet<QString> stores{QStringLiteral("0000001")};
  QStringList nameLookups, existsLookups;
};

}  // namespace

TEST_F(SettingsDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  // Starts with four faults at once: an empty number, a deduction of 1.5 outside 0..1, and an
  // empty lead character, plus an unknown number once the first is fixed.
  DbSettingsValues v = valid("");
  v.deductInterest = d4(15000);  // 1.5 stored by hand: shown as it is, not clamped
  v.idLeadChar = QChar();
  // The first argument 1 opens the dialog for a change. In this mode Save checks that the store
  // exists. Mode 0, the first run, skips that check.
  SettingsDialog dlg(1, v, lookups(), seam);
  showActive(dlg);
  EXPECT_DOUBLE_EQ(decimalField(dlg, "jseDeductInterest")->value(), 1.5);

  // Each step names the message a Save must raise and the field that must get focus, then fixes
  // that one fault. The array order is therefore the order of the checks. The second fix adds the
  // number to `stores` instead of editing the field.
  struct Step {
    QString message;
    const char* focus;
    std::function<void()> fix;
  } steps[] = {
      {"Номер склада не заполнен!", "edtID", [&] { edit(dlg, "edtID")->setText("1234567"); }},
      {"Склад с номером \"1234567\" не найден! Введите другой номер.", "edtID", [&] { stores << "1234567"; }},
      {"Значение поля \"Удерживать\" должно быть в диапозоне от 0 до 1 (включительно)!", "jseDeductInterest",
       [&] { decimalField(dlg, "jseDeductInterest")->setValue(1.0); }},
      {"Лидирующий символ не указан!", "edtIDLeadChar", [&] { edit(dlg, "edtIDLeadChar")->setText("0"); }},
  };
  // Each Save must report only the first fault still present, in an info message with the shared
  // caption. It must move focus to that field and leave the dialog open.
  for (const Step& s : steps) {
    seam.messages.clear();
    click(dlg, "jsbSave");
    ASSERT_EQ(seam.texts(), QStringList{s.message});
    EXPECT_EQ(seam.messages[0].caption, kCaption);
    EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
    EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QWidget*>(s.focus)) << s.focus;
    EXPECT_TRUE(dlg.isVisible());
    s.fix();
  }
  // Once all four faults are fixed, Save accepts without any message.
  seam.messages.clear();
  click(dlg, "jsbSave");
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const DbSettingsValues out = dlg.values();
  EXPECT_EQ(out.mainStoreId, "1234567");
  // The spin box value 1.0 must come back as exactly 10000 units at scale 4.
  EXPECT_EQ(out.deductInterest, d4(10000));
  EXPECT_EQ(out.idLeadChar, QLatin1Char('0'));
}

TEST_F(SettingsDialogTest, FirstRunDoesNotLookTheStoreUp) {
  // "42" is padded to the default length with '0', giving 0000042. In first-run mode Save accepts
  // it without calling custExists, and edtName stays empty.
  SettingsDialog dlg(0, valid("42"), lookups(), seam);
  dlg.show();
  click(dlg, "jsbSave");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(dlg.values().mainStoreId, "0000042");
  EXPECT_TRUE(existsLookups.isEmpty());
  EXPECT_TRUE(edit(dlg, "edtName")->text().isEmpty());
}

TEST_F(SettingsDialogTest, FirstRunSaysWhoseNumberItIs) {
  SettingsDialog first(0, valid("42"), lookups(), seam);
  // The hint label exists only in first-run mode, as the change-mode dialog below shows.
  auto* hint = first.findChild<QLabel*>("lblIDHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->text().startsWith(QStringLiteral("Номер собственного склада офиса.")));
  // shown whole, every field below it too
  showActive(first);
  // The label must get at least its size hint, so its text is not cut off.
  EXPECT_GE(hint->width(), hint->sizeHint().width());
  EXPECT_GE(hint->height(), hint->sizeHint().height());
  // Each visible direct child must lie inside the dialog and be at least as tall as the smaller of
  // its two size hints.
  for (const QWidget* w : first.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->parentWidget() != &first) continue;
    EXPECT_TRUE(first.rect().contains(w->geometry())) << w->objectName().toStdString();
    EXPECT_GE(w->height(), std::min(w->sizeHint().height(), w->minimumSizeHint().height()))
        << w->objectName().toStdString();
  }
  SettingsDialog change(1, valid("0000001"), lookups(), seam);
  EXPECT_EQ(change.findChild<QLabel*>("lblIDHint"), nullptr);
}

TEST_F(SettingsDialogTest, ChangeShowsTheStoreNameOfTheNormalisedNumber) {
  stores << "0000077";
  // "1" is already normalised to 0000001 when the dialog is built, and the name shown is looked up
  // with that padded number.
  SettingsDialog dlg(1, valid("1"), lookups(), seam);
  EXPECT_EQ(edit(dlg, "edtID")->text(), "0000001");
  EXPECT_EQ(edit(dlg, "edtName")->text(), "Склад 0000001");

  // Leaving the number field normalises it with the length shown at that moment.
  showActive(dlg);
  // Moving focus to another widget makes edtID lose focus, and that is where normalisation and the
  // name lookup run. showActive is needed so focus changes take effect offscreen.
  edit(dlg, "edtID")->setFocus();
  edit(dlg, "edtID")->setText("77");
  child<QSpinBox>(dlg, "jseIDLength")->setFocus();
  EXPECT_EQ(edit(dlg, "edtID")->text(), "0000077");
  EXPECT_EQ(edit(dlg, "edtName")->text(), "Склад 0000077");

  // The length is raised to 9 before the field is left, so "5" is padded to 000000005. That number
  // is unknown, so the placeholder is shown, and the lookup received the padded form.
  child<QSpinBox>(dlg, "jseIDLength")->setValue(9);
  edit(dlg, "edtID")->setFocus();
  edit(dlg, "edtID")->setText("5");
  decimalField(dlg, "jseMarkupSale")->setFocus();
  EXPECT_EQ(edit(dlg, "edtID")->text(), "000000005");
  EXPECT_EQ(edit(dlg, "edtName")->text(), "Данные отсутствуют");
  EXPECT_EQ(nameLookups.last(), "000000005");
}

struct NormaliseCase {
  int length;
  QChar lead;
  QString number, expected;
};

class SettingsNormalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(SettingsNormalise, PadsWithTheLeadCharacterOnOpeningAndSave) {
  const NormaliseCase& c = GetParam();
  DbSettingsValues v = valid(c.number);
  v.idLength = c.length;
  v.idLeadChar = c.lead;
  ScriptedSeam seam;
  // Mode 0 with empty lookup callbacks, which these cases rely on during opening and Save.
  SettingsDialog dlg(0, v, SettingsLookups{}, seam);
  EXPECT_EQ(dlg.values().mainStoreId, c.expected);
  // Typed after opening: normalised again before the checks.
  edit(dlg, "edtID")->setText(c.number);
  click(dlg, "jsbSave");
  EXPECT_EQ(dlg.values().mainStoreId, c.expected);
}

// A shorter number is padded on the left to the length. An equal or longer one is kept whole
// (123456789 is not cut to 7). Lead '9' turns "42" into 9999999942. An empty number stays empty,
// and a null lead character leaves the number unpadded.
INSTANTIATE_TEST_SUITE_P(Numbers, SettingsNormalise,
                         ::testing::Values(NormaliseCase{7, QLatin1Char('0'), "123", "0000123"},
                                           NormaliseCase{7, QLatin1Char('0'), "1234567", "1234567"},
                                           NormaliseCase{7, QLatin1Char('0'), "123456789", "123456789"},
                                           NormaliseCase{10, QLatin1Char('9'), "42", "9999999942"},
                                           NormaliseCase{1, QLatin1Char('0'), "5", "5"},
                                           NormaliseCase{7, QLatin1Char('0'), "", ""},
                                           NormaliseCase{7, QChar(), "123", "123"}));

TEST_F(SettingsDialogTest, LeadCharacterCodeZeroShowsEmptyAndIsRefused) {
  DbSettingsValues v = valid("123");
  // A lead character of code 0 is shown as an empty field. The number is not padded with it, and
  // Save refuses with "not specified".
  v.idLeadChar = QChar();
  SettingsDialog dlg(0, v, lookups(), seam);
  dlg.show();
  EXPECT_TRUE(edit(dlg, "edtIDLeadChar")->text().isEmpty());
  EXPECT_EQ(edit(dlg, "edtID")->text(), "123");  // no invisible padding
  click(dlg, "jsbSave");
  EXPECT_EQ(seam.texts(), QStringList{"Лидирующий символ не указан!"});
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// 0 and 10000 units (0 and 1.0) are accepted. -1 and 10001 units, one ten-thousandth outside
// either bound, are refused with a message.
TEST_F(SettingsDialogTest, DeductionBoundsAreInclusive) {
  struct Case {
    int64_t units;
    bool accepted;
  } cases[] = {{0, true}, {10000, true}, {-1, false}, {10001, false}};
  for (const Case& c : cases) {
    DbSettingsValues v = valid();
    v.deductInterest = d4(c.units);
    seam.messages.clear();
    SettingsDialog dlg(1, v, lookups(), seam);
    dlg.show();
    click(dlg, "jsbSave");
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.units;
    EXPECT_EQ(seam.messages.empty(), c.accepted) << c.units;
    if (c.accepted) EXPECT_EQ(dlg.values().deductInterest, d4(c.units));
  }
}

// Values passed in must come back with the same units at scale 4, up to 9999999 and 10000000 units
// (999.9999 and 1000.0).
TEST_F(SettingsDialogTest, DecimalsComeBackExactlyAtScaleFour) {
  for (int64_t units : {10500, 10001, 11300, 26750, 9999999, 10000000}) {
    DbSettingsValues v = valid();
    v.markupSale = v.markupRetail = v.markupRegion = d4(units);
    SettingsDialog dlg(1, v, lookups(), seam);
    const DbSettingsValues opened = dlg.values();
    for (const Decimal& d : {opened.markupSale, opened.markupRetail, opened.markupRegion}) {
      EXPECT_EQ(d.units(), units);
      EXPECT_EQ(d.scale(), 4);
    }
  }
  // A value entered in the field, not only one passed in.
  SettingsDialog dlg(1, valid(), lookups(), seam);
  decimalField(dlg, "jseMarkupRegion")->setValue(1.05);
  // The double is rounded to units, not truncated. Truncation would give 5699.
  decimalField(dlg, "jseDeductInterest")->setValue(0.57);  // 0.57 * 10000 is 5699.999... in binary
  EXPECT_EQ(dlg.values().markupRegion.units(), 10500);
  EXPECT_EQ(dlg.values().deductInterest.units(), 5700);
  // The whole first-run set round-trips unchanged.
  EXPECT_EQ(SettingsDialog(0, valid(), lookups(), seam).values(), valid());
}

// The window has a fixed size and edtName is read-only. The lead field refuses "a" and keeps only
// one character of "12". The number field refuses the whole "12x" insertion. Markups are clamped
// to the range 1..1000.
TEST_F(SettingsDialogTest, WindowAndFieldLimits) {
  SettingsDialog dlg(1, valid(), lookups(), seam);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), kCaption);
  EXPECT_EQ(dlg.size(), QSize(632, 152));
  EXPECT_TRUE(edit(dlg, "edtName")->isReadOnly());
  QLineEdit* lead = edit(dlg, "edtIDLeadChar");
  lead->clear();
  lead->insert("a");
  lead->insert("12");
  EXPECT_EQ(lead->text(), "1");
  QLineEdit* id = edit(dlg, "edtID");
  id->clear();
  id->insert("12x");
  EXPECT_TRUE(id->text().isEmpty());
  auto* markup = decimalField(dlg, "jseMarkupSale");
  markup->setValue(0.5);
  EXPECT_DOUBLE_EQ(markup->value(), 1.0);
  markup->setValue(5000);
  EXPECT_DOUBLE_EQ(markup->value(), 1000.0);
}

TEST_F(SettingsDialogTest, CancelKeepsNothing) {
  SettingsDialog dlg(1, valid(), lookups(), seam);
  dlg.show();
  click(dlg, "jsbCancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(seam.messages.empty());
}
