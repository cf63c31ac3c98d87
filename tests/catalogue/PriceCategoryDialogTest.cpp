// The price-category dialog offscreen: the Save checks in their order, the currency list by
// CUR_ID, an empty currency table, and edit mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>

#include "catalogue/PriceCategoryDialog.h"
#include "support/DialogTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The captions the dialog shows as its title and uses for every message.
const QString kNewCaption = QStringLiteral("Добавление новой категории цен");
const QString kEditCaption = QStringLiteral("Редактирование информации о категории цен");

// The number spin is found by its object name.
QSpinBox* number(const QWidget& w) { return spin(w, "rseID"); }

class PriceCategoryDialogTest : public ::testing::Test {
 protected:
  // The lambdas read the fixture's fields when they are called, so a test can change `currencies`
  // or `categories` before building the dialog. recordingExists also appends each id it is asked
  // about to `existsLookups`.
  PriceCategoryLookups lookups() {
    PriceCategoryLookups l;
    l.currencies = [this] { return currencies; };
    l.priceCategoryExists = recordingExists(categories, existsLookups);
    return l;
  }

  ScriptedSeam seam;
  // Currencies are listed in CUR_ID order, so combo index 1 is 840 and index 0 is 643.
  QVector<QPair<int, QString>> currencies{{643, "Российский рубль"}, {840, "Доллар США"}, {978, "Евро"}};
  QSet<int> categories{1, 2, 3};
  QList<int> existsLookups;
};

}  // namespace

TEST_F(PriceCategoryDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  PriceCategoryValues v;  // what PriceCategoryNew opens with, but with codes outside both lists
  v.currency = 999;
  v.type = 5;
  PriceCategoryDialog dlg(0, kNewCaption, v, lookups(), seam);
  showActive(dlg);
  ASSERT_TRUE(seam.messages.empty());

  // Each step gives the message that Save should show, its kind, the field that should get the
  // focus, and the change that clears that check before the next Save. The first step refuses the
  // number 0, the second refuses 3 because it is in `categories`, and currency and type come
  // after.
  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, kNewCaption,
      {
          {"Номер категории цен не может быть равен 0!", kMsgInfo, "rseID", [&] { number(dlg)->setValue(3); }},
          {"Номер 3 занят!\rВведите другой номер.", kMsgInfo, "rseID", [&] { number(dlg)->setValue(4); }},
          {"Не выбрана валюта!", kMsgInfo, "cbxCurrency", [&] { list(dlg, "cbxCurrency")->setCurrentIndex(1); }},
          {"Не выбран тип категории цен!", kMsgInfo, "cbxType",
           [&] {
             list(dlg, "cbxType")->setCurrentIndex(1);
             edit(dlg, "edtName")->setText("Оптовая");
           }},
      }));
  // Once all four checks pass, the next Save accepts with number 4, currency 840 and type 1.
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values(), (PriceCategoryValues{4, "Оптовая", 840, 1}));
}

TEST_F(PriceCategoryDialogTest, EditModeKeepsTheNumberAndDoesNotCheckIt) {
  const PriceCategoryValues v{2, "Розничная", 978, 2};
  PriceCategoryDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(list(dlg, "cbxCurrency")->currentText(), "Евро");
  // Type 2 shows as "Удалена", the third of the three type entries.
  EXPECT_EQ(list(dlg, "cbxType")->currentText(), "Удалена");
  // In edit mode the number must come back unchanged, and the exists lookup must not be called for
  // it.
  ASSERT_NO_FATAL_FAILURE(expectKeyKept(dlg, seam, v, "rseID", existsLookups));

  // The currency comes back as its CUR_ID, the status as its code.
  list(dlg, "cbxCurrency")->setCurrentIndex(0);
  list(dlg, "cbxType")->setCurrentIndex(0);
  // Index 0 of each combo maps back to currency 643 and type 0.
  EXPECT_EQ(dlg.values(), (PriceCategoryValues{2, "Розничная", 643, 0}));
}

TEST_F(PriceCategoryDialogTest, EmptyCurrencyTableDisablesSave) {
  // Clearing the currencies before the dialog is built means it opens on an empty currency table.
  currencies.clear();
  PriceCategoryDialog dlg(0, kNewCaption, PriceCategoryValues{}, lookups(), seam);
  number(dlg)->setValue(9);
  // The dialog refuses as it opens, shows the message and puts the focus on the name edit.
  ASSERT_NO_FATAL_FAILURE(
      expectOpensRefusing(dlg, seam, kNewCaption, "Таблица \"Валюты\" пуста. Сначала заполните ее.", "edtName"));
}

TEST_F(PriceCategoryDialogTest, FieldsKeysAndLimits) {
  PriceCategoryDialog dlg(0, kNewCaption, PriceCategoryValues{}, lookups(), seam);
  showActive(dlg);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(dlg.windowTitle(), kNewCaption);
  EXPECT_EQ(dlg.size(), QSize(632, 152));
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Сохранить сделанные изменения (F5)");
  EXPECT_FALSE(number(dlg)->isReadOnly());
  EXPECT_TRUE(number(dlg)->alignment() & Qt::AlignRight);
  // The spin does not go below 0: a -5 is stored as 0.
  number(dlg)->setValue(-5);
  EXPECT_EQ(number(dlg)->value(), 0);
  EXPECT_EQ(edit(dlg, "edtName")->maxLength(), 150);
  EXPECT_EQ(list(dlg, "cbxCurrency")->currentText(), "Российский рубль");  // the default 643
  EXPECT_EQ(list(dlg, "cbxType")->count(), 3);
  EXPECT_EQ(list(dlg, "cbxType")->currentText(), "Новая");

  // Enter moves on; F5 saves.
  number(dlg)->setFocus();
  number(dlg)->selectAll();
  // selectAll makes the typed "12" replace the 0 rather than append to it.
  QTest::keyClicks(number(dlg), "12");
  // Return moves the focus to the name edit instead of saving; F5 saves.
  QTest::keyClick(number(dlg), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtName"));
  QTest::keyClick(edit(dlg, "edtName"), Qt::Key_F5);
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  // An empty name still passes the Save checks, and the default currency 643 and type 0 are kept.
  EXPECT_EQ(dlg.values(), (PriceCategoryValues{12, "", 643, 0}));
}
