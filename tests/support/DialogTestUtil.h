#pragma once
// Driving the record-editing dialogs (store, distributor, price category, series, product,
// order header) in widget tests: their Save checks step by step, a stored record saved as it
// was opened, a dialog that opens refusing, number fields, remarks, and a fixture with the
// customers the participant dialogs look up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScriptedSeam.h"
#include "support/WidgetTestUtil.h"
#include "util/Decimal.h"

namespace tvx::test {

inline QComboBox* list(const QWidget& w, const char* name) { return child<QComboBox>(w, name); }
inline QSpinBox* spin(const QWidget& w, const char* name) { return child<QSpinBox>(w, name); }
// The correction amount of the store and order dialogs.
inline QDoubleSpinBox* amount(const QWidget& w) { return child<QDoubleSpinBox>(w, "rseAmountCP"); }

// Money at scale 2, as the dialogs give it back.
inline Decimal money(int64_t units) { return Decimal::fromUnits(units, 2); }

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

// Whether a record's key is taken, over `keys`; every key asked about is added to `asked`.
// Both stay the caller's and are read at each call.
inline std::function<bool(int)> recordingExists(const QSet<int>& keys, QList<int>& asked) {
  return [&keys, &asked](int key) {
    asked << key;
    return keys.contains(key);
  };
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
// focus goes to the step's control (a text field with its text selected, so that typing replaces
// it, and never showing the marker of no store for an empty entry) and the dialog stays open.
// Then Save once more passes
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
    if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      EXPECT_EQ(line->selectedText(), line->text()) << s.focus;
      EXPECT_NE(line->text(), QStringLiteral("0000000")) << s.focus;
    }
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    s.fix();
  }
  seam.messages.clear();
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
}

// A dialog opened on a stored record gives it back as opened; Save passes without a message,
// and the values stay as they were. Wrap the call in ASSERT_NO_FATAL_FAILURE.
template <class Dialog, class Values>
void expectSavesAsOpened(Dialog& dlg, ScriptedSeam& seam, const Values& opened) {
  EXPECT_EQ(dlg.values(), opened);
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values(), opened);
}

// Edit mode keeps a record's stored key: the key field is read-only, Save never asks whether
// the key is taken (`existsLookups` stays empty) and the values come back as opened. Wrap the
// call in ASSERT_NO_FATAL_FAILURE.
template <class Dialog, class Values>
void expectKeyKept(Dialog& dlg, ScriptedSeam& seam, const Values& opened, const char* key,
                   const QList<int>& existsLookups) {
  EXPECT_TRUE(spin(dlg, key)->isReadOnly());
  ASSERT_NO_FATAL_FAILURE(expectSavesAsOpened(dlg, seam, opened));
  EXPECT_TRUE(existsLookups.isEmpty());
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

// The named remark: a vertical scroll bar, at most 500 characters (a longer text put in it is
// cut there; a character typed into a full remark pushes out the last one and the cursor stays
// behind it), and Enter either moving the focus on, the text left alone, or starting a new
// line. The dialog must be shown and active.
enum class EnterInRemark { MovesOn, NewLine };
inline void expectRemark(QWidget& dlg, const char* name, EnterInRemark enter) {
  auto* remark = child<QPlainTextEdit>(dlg, name);
  EXPECT_EQ(remark->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  const QString full(500, QLatin1Char('x'));
  remark->setPlainText(QString(600, QLatin1Char('x')));
  EXPECT_EQ(remark->toPlainText(), full);

  remark->setFocus();
  QTextCursor c = remark->textCursor();
  c.setPosition(10);
  remark->setTextCursor(c);
  QTest::keyClick(remark, 'y');
  EXPECT_EQ(remark->toPlainText(), full.left(10) + QLatin1Char('y') + full.left(489));
  EXPECT_EQ(remark->textCursor().position(), 11);

  remark->setPlainText(full);
  remark->moveCursor(QTextCursor::Start);
  QTest::keyClick(remark, Qt::Key_Return);
  if (enter == EnterInRemark::MovesOn) {
    EXPECT_NE(QApplication::focusWidget(), remark);
    EXPECT_EQ(remark->toPlainText(), full);
  } else {
    EXPECT_EQ(QApplication::focusWidget(), remark);
    EXPECT_EQ(remark->toPlainText(), QLatin1Char('\n') + full.left(499));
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
