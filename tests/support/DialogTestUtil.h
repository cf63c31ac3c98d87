#pragma once
// Driving the record-editing dialogs (store, distributor, price category) in widget tests:
// their Save checks step by step, a dialog that opens refusing, number fields, and a fixture
// with the customers the participant dialogs look up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScriptedSeam.h"
#include "support/WidgetTestUtil.h"

namespace tvx::test {

inline QComboBox* list(const QWidget& w, const char* name) { return child<QComboBox>(w, name); }

// The label whose buddy is the named control.
inline QLabel* labelOf(const QWidget& w, const char* name) {
  const QWidget* control = child<QWidget>(w, name);
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->buddy() == control) return l;
  throw std::runtime_error(std::string("no label for ") + name);
}

// Pads to 7 characters with '0', as the office's settings say.
inline QString pad7(const QString& n) {
  QString s = n;
  while (s.size() < 7) s.prepend(QLatin1Char('0'));
  return s;
}

// One refusal or question of Save: its text and buttons, the control that gets the focus, and
// what the user changes before pressing Save again.
struct SaveStep {
  QString message;
  int buttons;
  const char* focus;
  std::function<void()> fix;
};

// Presses Save once a step: each time exactly the step's message comes under `caption`, the
// focus goes to the step's control and the dialog stays open. Then Save once more passes
// without a message. Wrap the call in ASSERT_NO_FATAL_FAILURE.
template <class Dialog>
void expectSaveSteps(Dialog& dlg, ScriptedSeam& seam, const QString& caption, const std::vector<SaveStep>& steps) {
  for (const SaveStep& s : steps) {
    seam.messages.clear();
    dlg.save();
    ASSERT_EQ(seam.texts(), QStringList{s.message});
    EXPECT_EQ(seam.messages[0].caption, caption);
    EXPECT_EQ(seam.messages[0].buttons, s.buttons);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(dlg, s.focus)) << s.focus;
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    s.fix();
  }
  seam.messages.clear();
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
}

// A dialog that cannot save what it was opened with: the message comes once the window first
// appears, under `caption`, and Save stays disabled. Neither save() nor F5 pressed in the
// named field saves, and showing the window again does not repeat the message. Wrap the call
// in ASSERT_NO_FATAL_FAILURE.
template <class Dialog>
void expectOpensRefusing(Dialog& dlg, ScriptedSeam& seam, const QString& caption, const QString& message,
                         const char* f5Field) {
  EXPECT_TRUE(seam.messages.empty());  // the message comes with the window
  showActive(dlg);
  ASSERT_EQ(seam.texts(), QStringList{message});
  EXPECT_EQ(seam.messages[0].caption, caption);
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  EXPECT_FALSE(child<QPushButton>(dlg, "rsbSave")->isEnabled());
  dlg.save();
  QTest::keyClick(child<QWidget>(dlg, f5Field), Qt::Key_F5);
  dlg.hide();
  showActive(dlg);
  EXPECT_EQ(seam.messages.size(), 1u);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

// With the number length 0 the named number fields take a number of any length.
inline void expectUnlimitedNumbers(const QWidget& dlg, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    QLineEdit* e = edit(dlg, name);
    e->clear();
    e->insert("123456789012");
    EXPECT_EQ(e->text(), "123456789012") << name;
  }
}

// The lookups of the store and distributor dialogs over two stores and a distributor, padding
// numbers to 7 digits; the number and name lookups are recorded.
class ParticipantDialogTest : public ::testing::Test {
 protected:
  ParticipantLookups lookups() {
    ParticipantLookups l;
    l.normalizeId = pad7;
    l.idLength = 7;
    l.noStoreMarker = QStringLiteral("0000000");
    l.custName = [this](const QString& n) {
      nameLookups << n;
      return names.value(n, QStringLiteral("Данные отсутствуют"));
    };
    l.custExists = [this](const QString& n) {
      custLookups << n;
      return stores.contains(n) || distrs.contains(n);
    };
    l.storeExists = [this](const QString& n) { return stores.contains(n); };
    l.distrExists = [this](const QString& n) {
      distrLookups << n;
      return distrs.contains(n);
    };
    return l;
  }

  ScriptedSeam seam;
  QSet<QString> stores{"0000001", "0000005"};
  QSet<QString> distrs{"0000012"};
  QMap<QString, QString> names{{"0000001", "Главный склад"},
                               {"0000005", "Склад на Ленина"},
                               {"0000012", "Иванов Иван Иванович"}};
  QStringList nameLookups, custLookups, distrLookups;
};

}  // namespace tvx::test
