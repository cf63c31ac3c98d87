// What the keyboard and the standard texts do in every window: Enter on a focused button presses
// it, date fields take typed digits from their first position, and Qt's own texts are Russian.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include "support/WidgetTestUtil.h"
#include "ui/DateEdit.h"
#include "ui/DialogParts.h"
#include "ui/ProgramWide.h"

using namespace tvx;
using tvx::test::showActive;

namespace {

// A dialog with a field, a dialog button (never a default one) and a tool button.
struct ButtonsDialog {
  QDialog dlg;
  QLineEdit* field = new QLineEdit(&dlg);
  QPushButton* save = makeDialogButton(&dlg, "rsbSave", QStringLiteral("Сохранить"));
  QToolButton* tool = new QToolButton(&dlg);
  int saves = 0, tools = 0;

  ButtonsDialog() {
    tool->setFocusPolicy(Qt::StrongFocus);
    auto* box = new QVBoxLayout(&dlg);
    box->addWidget(field);
    box->addWidget(save);
    box->addWidget(tool);
    QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
    QObject::connect(tool, &QToolButton::clicked, [this] { ++tools; });
  }
};

TEST(Keyboard, EnterOnAFocusedButtonPressesIt) {
  ButtonsDialog without;
  showActive(without.dlg);
  without.save->setFocus();
  QTest::keyClick(without.save, Qt::Key_Return);
  EXPECT_EQ(without.saves, 0);  // what Qt does by itself for a button that is no default one

  installEnterPressesButtons(*qApp);
  ButtonsDialog d;
  showActive(d.dlg);
  d.save->setFocus();
  QTest::keyClick(d.save, Qt::Key_Return);
  QTest::keyClick(d.save, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(d.saves, 2);
  d.tool->setFocus();
  QTest::keyClick(d.tool, Qt::Key_Return);
  EXPECT_EQ(d.tools, 1);
  // Enter in a field is no button's: it presses nothing
  d.field->setFocus();
  QTest::keyClick(d.field, Qt::Key_Return);
  EXPECT_EQ(d.saves, 2);
  EXPECT_TRUE(d.dlg.isVisible());
  // Ctrl+Enter is no press
  d.save->setFocus();
  QTest::keyClick(d.save, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(d.saves, 2);
}

// Typing a whole date replaces the field from its first digit, wherever it was clicked.
TEST(Keyboard, DateFieldsTakeTypedDigitsFromTheirStart) {
  QDialog dlg;
  auto* other = new QLineEdit(&dlg);
  auto* date = new DateEdit(&dlg);
  auto* box = new QVBoxLayout(&dlg);
  box->addWidget(other);
  box->addWidget(date);
  date->setDate(QDate(2026, 12, 13));
  showActive(dlg);
  other->setFocus();

  // a click at the end of the field
  QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier, QPoint(date->width() - 4, date->height() / 2));
  QApplication::processEvents();
  ASSERT_TRUE(date->hasFocus());
  QTest::keyClicks(date, "01.09.2026");
  EXPECT_EQ(date->text(), "01.09.2026");
  EXPECT_EQ(date->date(), QDate(2026, 9, 1));

  // Tab into it, digits only
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_TRUE(date->hasFocus());
  QTest::keyClicks(date, "15032024");
  EXPECT_EQ(date->date(), QDate(2024, 3, 15));
}

TEST(Keyboard, QtsOwnTextsAreRussian) {
  ASSERT_TRUE(loadQtTranslations(*qApp)) << "qt6-translations-l10n is not installed";
  QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
  const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
  const QString yes = buttons.button(QDialogButtonBox::Yes)->text();
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) QCoreApplication::removeTranslator(t);
  EXPECT_EQ(QString(cancel).remove(QLatin1Char('&')), "Отмена");
  EXPECT_EQ(QString(yes).remove(QLatin1Char('&')), "Да");
}

}  // namespace
