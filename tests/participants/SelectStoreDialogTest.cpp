// The store selection dialog offscreen: its entries, the store chosen at first, "Выбрать" without
// a choice refused, a choice given back, and "Отмена".
#include <gtest/gtest.h>

#include <QComboBox>

#include "participants/SelectStoreDialog.h"
#include "support/ScriptedSeam.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Serves both as the dialog's title and as the caption of the message it shows.
const QString kCaption = QStringLiteral("Выбор склада");
// Each pair is a number and a name; the box lists them in this order as "(number) name".
const QVector<QPair<QString, QString>> kStores{
    {"0000001", "Главный склад"}, {"0000002", "Склад на Ленина"}, {"0000009", "Поставщик продукции"}};

TEST(SelectStoreDialogTest, ListsEveryStoreAndChoosesTheGivenNumberAtFirst) {
  struct Case {
    QString number;
    int index;
  };
  // A number matching an entry selects that entry's index ("0000009" is the third pair, index 2);
  // an empty number or one matching no entry leaves the box with no selection (-1).
  for (const Case& c : {Case{"0000002", 1}, Case{"0000009", 2}, Case{"", -1}, Case{"0000077", -1}}) {
    // Each case gets its own seam and dialog, so nothing from one case reaches the next.
    ScriptedSeam seam;
    SelectStoreDialog dlg(kCaption, kStores, c.number, seam);
    auto* box = child<QComboBox>(dlg, "cbxStores");
    EXPECT_EQ(dlg.windowTitle(), kCaption);
    EXPECT_EQ(box->toolTip(), "Выбрать склад");
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), "(0000001) Главный склад");
    EXPECT_EQ(box->itemText(2), "(0000009) Поставщик продукции");
    EXPECT_EQ(box->currentIndex(), c.index) << c.number.toStdString();
    EXPECT_EQ(child<QAbstractButton>(dlg, "rsbSelect")->text(), "Выбрать");
    EXPECT_EQ(child<QAbstractButton>(dlg, "rsbCancel")->text(), "Отмена");
  }
}

TEST(SelectStoreDialogTest, SelectWithoutAChoiceIsRefusedAndAChoiceIsGivenBack) {
  ScriptedSeam seam;
  SelectStoreDialog dlg(kCaption, kStores, QString(), seam);
  showActive(dlg);
  // Opened with no number, nothing is selected, so Select only shows the info message and the
  // dialog stays open with no number.
  click(dlg, "rsbSelect");
  ASSERT_EQ(seam.texts(), QStringList{"Склад не выбран!"});
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.selectedNumber(), "");

  // Index 2 is "0000009"; the message count staying 1 shows an accepted choice adds no message.
  child<QComboBox>(dlg, "cbxStores")->setCurrentIndex(2);
  click(dlg, "rsbSelect");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.selectedNumber(), "0000009");
  EXPECT_EQ(seam.messages.size(), 1u);
}

TEST(SelectStoreDialogTest, CancelGivesNoStore) {
  ScriptedSeam seam;
  SelectStoreDialog dlg(kCaption, kStores, "0000001", seam);
  showActive(dlg);
  // Cancel gives no number even though "0000001" was selected at first.
  click(dlg, "rsbCancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(dlg.selectedNumber(), "");
  EXPECT_TRUE(seam.messages.empty());
}

}  // namespace
