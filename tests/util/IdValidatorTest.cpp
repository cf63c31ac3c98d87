// The digits-only input of number fields: typed keys, pasted text, length limits, and Enter
// moving on to the next control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "util/IdValidator.h"

using tvx::IdValidator;

namespace {

// Sends one KeyPress per character, with key code 0 and the character as the event text, so the
// edit sees typed text rather than a particular key; no KeyRelease follows.
void typeText(QLineEdit* edit, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

// Sends a bare key press with no text, for Backspace, Return and Enter.
void pressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

}  // namespace

TEST(IdValidator, ValidatesDigitsOnlyWithinTheLimit) {
  // Three digits at most against no length limit, so the row "0071" splits the two validators;
  // empty text is acceptable to both, and only ASCII 0 to 9 count, not other Unicode digits.
  const IdValidator limited(3);
  const IdValidator unlimited(0);
  int pos = 0;
  struct Case {
    QString text;
    QValidator::State limited, unlimited;
  } cases[] = {
      {"", QValidator::Acceptable, QValidator::Acceptable},
      {"007", QValidator::Acceptable, QValidator::Acceptable},
      {"0071", QValidator::Invalid, QValidator::Acceptable},
      {"12a", QValidator::Invalid, QValidator::Invalid},
      {"1'2", QValidator::Invalid, QValidator::Invalid},
      {" 12", QValidator::Invalid, QValidator::Invalid},
      {QStringLiteral("١٢"), QValidator::Invalid, QValidator::Invalid},    // Arabic-Indic digits
      {QStringLiteral("１２"), QValidator::Invalid, QValidator::Invalid},  // full-width digits
  };
  for (auto& c : cases) {
    // validate takes the text by non-const reference, so each call gets a fresh copy of the case
    // text.
    QString t = c.text;
    EXPECT_EQ(limited.validate(t, pos), c.limited) << c.text.toStdString();
    t = c.text;
    EXPECT_EQ(unlimited.validate(t, pos), c.unlimited) << c.text.toStdString();
  }
}

TEST(IdValidator, TypedKeysOtherThanDigitsAreDropped) {
  QLineEdit edit;
  tvx::installIdFilter(&edit, 7);
  // Letters, dash, blank and apostrophe are dropped key by key, leaving the four digits.
  typeText(&edit, "12a-3 '4");
  EXPECT_EQ(edit.text(), "1234");
  pressKey(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "123");
  // After Backspace "123" is left, so only 4567 of the six typed digits fit the limit of seven.
  typeText(&edit, "456789");
  EXPECT_EQ(edit.text(), "1234567");  // the limit holds
}

TEST(IdValidator, PastedTextWithANonDigitIsRefusedWhole) {
  QLineEdit edit;
  tvx::installIdFilter(&edit, 10);
  edit.setText("12");
  edit.setCursorPosition(2);
  // A paste holding any non-digit is refused as a whole rather than stripped down to its digits,
  // so the text stays "12".
  QApplication::clipboard()->setText("3' or '1'='1");
  edit.paste();
  EXPECT_EQ(edit.text(), "12");
  QApplication::clipboard()->setText("345");
  edit.paste();
  EXPECT_EQ(edit.text(), "12345");
  edit.insert("6 7");  // the same path as a drop or an input method
  EXPECT_EQ(edit.text(), "12345");
}

TEST(IdValidator, ZeroOrNegativeLengthMeansUnlimited) {
  for (int limit : {0, -1}) {
    QLineEdit edit;
    tvx::installIdFilter(&edit, limit);
    typeText(&edit, "123456789012345");
    EXPECT_EQ(edit.text(), "123456789012345") << limit;
    typeText(&edit, "x");
    EXPECT_EQ(edit.text(), "123456789012345") << limit;
  }
}

TEST(EnterMovesFocus, EnterGoesToTheNextControlLikeTab) {
  QDialog dlg;
  auto* first = new QLineEdit(&dlg);
  auto* spin = new QSpinBox(&dlg);
  auto* last = new QLineEdit(&dlg);
  auto* layout = new QVBoxLayout(&dlg);
  layout->addWidget(first);
  layout->addWidget(spin);
  layout->addWidget(last);
  // The filter is installed once on the dialog; the presses below go to whichever child holds
  // focus.
  tvx::installEnterMovesFocus(&dlg);
  // Showing, activating and processing events gives a visible, active window, which focus and
  // hasFocus rely on.
  dlg.show();
  dlg.activateWindow();
  QApplication::processEvents();

  first->setFocus();
  typeText(first, "ab");
  // Sending to QApplication::focusWidget() makes each press land where a real keyboard would send
  // it.
  pressKey(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(spin->hasFocus());
  EXPECT_EQ(first->text(), "ab");
  pressKey(QApplication::focusWidget(), Qt::Key_Enter);
  EXPECT_TRUE(last->hasFocus());
  EXPECT_TRUE(dlg.isVisible());  // Enter did not close the dialog
}
