// The series dialog offscreen: the Save checks in their order, edit mode, the colour fields
// (hexadecimal, the 0x00BBGGRR round trip through the colour choice, the preview) and limits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "catalogue/SerieDialog.h"
#include "support/DialogTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The captions for new and edit mode; each is the window title and the caption the save messages
// are expected under.
const QString kNewCaption = QStringLiteral("Добавление новой серии");
const QString kEditCaption = QStringLiteral("Редактирование информации о серии");

class SerieDialogTest : public ::testing::Test {
 protected:
  // Each dialog gets fresh lookups built from the taken numbers in series and the list
  // existsLookups, which the edit-mode test hands to expectKeyKept.
  CatalogueLookups lookups() {
    CatalogueLookups l;
    l.serieExists = recordingExists(series, existsLookups);
    return l;
  }

  ScriptedSeam seam;
  // Numbers already taken: 5 draws the taken message in the save checks, while 6 passes.
  QSet<int> series{1, 5};
  QList<int> existsLookups;
};

}  // namespace

// Each step names the message expected on Save, its kind and the field that must get focus, then
// the change that clears that check. The checks come in this order: number zero, number taken,
// report type, series type, equal colours.
TEST_F(SerieDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  SerieValues v;
  v.reportType = 2;  // codes outside both lists
  v.type = 9;
  v.backgroundColor = 0;  // the same as the text colour
  SerieDialog dlg(0, kNewCaption, v, lookups(), seam);
  showActive(dlg);

  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, kNewCaption,
      {
          {"Номер серии не может быть равен 0!", kMsgInfo, "rseID", [&] { spin(dlg, "rseID")->setValue(5); }},
          {"Номер 5 занят!\rВведите другой номер.", kMsgInfo, "rseID", [&] { spin(dlg, "rseID")->setValue(6); }},
          {"Не выбран тип отчетности!", kMsgInfo, "cbxReportType",
           [&] { list(dlg, "cbxReportType")->setCurrentIndex(1); }},
          {"Не выбран тип серии!", kMsgInfo, "cbxType", [&] { list(dlg, "cbxType")->setCurrentIndex(2); }},
          {"Цвет шрифта и цвет фона не могут совпадать", kMsgInfo, "rseFontColor",
           [&] {
             // The last change sets a background unlike the font colour 0 and fills the name and a
             // two-line remark, after which Save accepts.
             spin(dlg, "rseBackgroundColor")->setValue(0xFFFF00);
             edit(dlg, "edtName")->setText("Витамины");
             child<QPlainTextEdit>(dlg, "memRemark")->setPlainText("строка 1\nстрока 2");
           }},
      }));
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  // The list indices 1 and 2 chosen above come back as codes 1 and 2, the colours as stored
  // numbers and the remark with its line break.
  EXPECT_EQ(dlg.values(), (SerieValues{6, "Витамины", 1, 2, 0, 0xFFFF00, "строка 1\nстрока 2"}));
}

// Number 5 is taken in series, so a new series could not save it; in edit mode (first argument 1),
// expectKeyKept gets the values and existsLookups.
TEST_F(SerieDialogTest, EditModeKeepsTheNumberAndDoesNotCheckIt) {
  const SerieValues v{5, "Литература", 1, 2, 0x0000FF, 0xC0FFC0, "примечание"};
  SerieDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  // Codes 1 and 2 preset the two lists to these entries.
  EXPECT_EQ(list(dlg, "cbxReportType")->currentText(), "Не сетевой");
  EXPECT_EQ(list(dlg, "cbxType")->currentText(), "Литература");
  ASSERT_NO_FATAL_FAILURE(expectKeyKept(dlg, seam, v, "rseID", existsLookups));
}

// Stored colours are 0x00BBGGRR: red in the low byte.
struct ColorCase {
  // What the colour choice returns for this case.
  QColor color;
  // The same colour as stored: QColor(0, 0, 255) is 0xFF0000, which is 16711680.
  qint64 stored;
  // The field's text: uppercase hexadecimal with no prefix or leading zeros, so 255 shows as FF.
  const char* hex;
};

// Runs the colour test once for each ColorCase listed below.
class SerieColor : public SerieDialogTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(SerieColor, ChoiceIsPresetFromAndWrittenAsBgr) {
  const ColorCase c = GetParam();
  // The font colour is the case's stored value and the background is 16777215, white.
  SerieValues v{1, "Серия", 0, 0, c.stored, 16777215, ""};
  SerieDialog dlg(1, kEditCaption, v, lookups(), seam);
  EXPECT_EQ(spin(dlg, "rseFontColor")->text(), c.hex);

  QList<QColor> offered;
  // The colour choice is replaced: it records the colour offered and returns the case's colour.
  dlg.chooseColor = [&](const QColor& initial) {
    offered << initial;
    return c.color;
  };
  child<QToolButton>(dlg, "btnFontColor")->click();
  ASSERT_EQ(offered.size(), 1);
  EXPECT_EQ(offered[0], c.color);  // preset to the field's value

  // The background choice starts from white and writes the returned colour back in stored form,
  // e.g. QColor(0x12, 0x34, 0x56) as 0x563412.
  child<QToolButton>(dlg, "btnBackgroundColor")->click();
  ASSERT_EQ(offered.size(), 2);
  EXPECT_EQ(offered[1], QColor(255, 255, 255));
  EXPECT_EQ(dlg.values().backgroundColor, c.stored);
  EXPECT_EQ(spin(dlg, "rseBackgroundColor")->text(), c.hex);

  // Cancelling the colour choice leaves the field alone.
  dlg.chooseColor = [](const QColor&) { return QColor(); };
  child<QToolButton>(dlg, "btnBackgroundColor")->click();
  EXPECT_EQ(dlg.values().backgroundColor, c.stored);
}

INSTANTIATE_TEST_SUITE_P(Colors, SerieColor,
                         ::testing::Values(ColorCase{QColor(255, 0, 0), 255, "FF"},
                                           ColorCase{QColor(0, 0, 255), 16711680, "FF0000"},
                                           ColorCase{QColor(0, 255, 0), 65280, "FF00"},
                                           ColorCase{QColor(0x12, 0x34, 0x56), 0x563412, "563412"}));

TEST_F(SerieDialogTest, ColourFieldsPreviewTextOnBackground) {
  SerieValues v;  // black on white, as a new series gets it
  SerieDialog dlg(0, kNewCaption, v, lookups(), seam);
  showActive(dlg);
  QSpinBox* font = spin(dlg, "rseFontColor");
  QSpinBox* back = spin(dlg, "rseBackgroundColor");
  const auto base = [](QSpinBox* s) { return s->palette().color(QPalette::Base); };
  const auto text = [](QSpinBox* s) { return s->palette().color(QPalette::Text); };
  // Each colour field previews text on background. The background field uses its own colour as
  // base and the font colour as text; the font field uses its own colour as base and the
  // background colour as text.
  EXPECT_EQ(base(back), QColor(Qt::white));
  EXPECT_EQ(text(back), QColor(Qt::black));
  EXPECT_EQ(base(font), QColor(Qt::black));
  EXPECT_EQ(text(font), QColor(Qt::white));

  // Typed in hexadecimal.
  font->setFocus();
  font->selectAll();
  // "ff" typed over the selection reads as hexadecimal 255, which is red because red is the low
  // byte; the background field's text turns red too.
  QTest::keyClicks(font, "ff");
  EXPECT_EQ(font->value(), 255);
  EXPECT_EQ(base(font), QColor(255, 0, 0));
  EXPECT_EQ(text(back), QColor(255, 0, 0));
  back->setValue(0x800000);  // dark blue
  // 0x800000 puts 128 in the blue byte, so both previews use QColor(0, 0, 128).
  EXPECT_EQ(base(back), QColor(0, 0, 128));
  EXPECT_EQ(text(font), QColor(0, 0, 128));
  EXPECT_EQ(text(back), QColor(255, 0, 0));
}

TEST_F(SerieDialogTest, FieldsKeysAndLimits) {
  SerieDialog dlg(0, kNewCaption, SerieValues{}, lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kNewCaption);
  // the given size is the smallest; the dialog grows when its labels need more in the font in use
  EXPECT_GE(dlg.width(), 632);
  EXPECT_GE(dlg.height(), 248);
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Сохранить сделанные изменения (F5)");
  EXPECT_FALSE(spin(dlg, "rseID")->isReadOnly());
  // Out-of-range input is clamped: −1 becomes 0 for the number, and 16777216 becomes 16777215 for
  // the colours.
  spin(dlg, "rseID")->setValue(-1);
  EXPECT_EQ(spin(dlg, "rseID")->value(), 0);
  EXPECT_EQ(edit(dlg, "edtName")->maxLength(), 150);
  // Two report types and five series types, with the first of each preselected for a new series.
  EXPECT_EQ(list(dlg, "cbxReportType")->count(), 2);
  EXPECT_EQ(list(dlg, "cbxType")->count(), 5);
  EXPECT_EQ(list(dlg, "cbxReportType")->currentText(), "Сетевой");
  EXPECT_EQ(list(dlg, "cbxType")->currentText(), "Продукция");
  for (const char* name : {"rseFontColor", "rseBackgroundColor"}) {
    spin(dlg, name)->setValue(16777216);
    EXPECT_EQ(spin(dlg, name)->value(), 16777215);
    EXPECT_EQ(spin(dlg, name)->text(), "FFFFFF");
  }
  for (const char* name : {"btnFontColor", "btnBackgroundColor"})
    EXPECT_EQ(child<QToolButton>(dlg, name)->toolTip(), "Открыть диалог выбора цвета");

  // SERIE_REMARK holds 500 characters; Enter in the remark moves on, as in every other field.
  ASSERT_NO_FATAL_FAILURE(expectRemark(dlg, "memRemark", EnterInRemark::MovesOn));

  // Enter moves on.
  spin(dlg, "rseID")->setFocus();
  spin(dlg, "rseID")->selectAll();
  // The typed 7 replaces the selected 0 before Return is pressed.
  QTest::keyClicks(spin(dlg, "rseID"), "7");
  QTest::keyClick(spin(dlg, "rseID"), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtName"));

  // Cancel rejects the dialog without showing any message.
  child<QPushButton>(dlg, "rsbCancel")->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(seam.messages.empty());
}
