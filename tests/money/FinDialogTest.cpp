// The finance movement dialog offscreen: the Save checks in their order, the paying store that
// must be a store, new and edit mode, and the empty tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "money/FinDialog.h"
#include "support/DialogTestUtil.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kNewCaption = QStringLiteral("Добавление новой записи движения финансов");
const QString kEditCaption = QStringLiteral("Редактирование информации о записи движения финансов");
// Period codes for February and March 2024, matching the periodRows entries.
const int kFebruary = periods::codeOf(2024, 2);
const int kMarch = periods::codeOf(2024, 3);

class FinDialogTest : public ParticipantDialogTest {
 protected:
  // Copies the base number lookups, then adds lambdas that read the fixture's row vectors when the
  // dialog calls them, so a test can change the rows after calling lookups().
  FinLookups lookups() {
    FinLookups l;
    static_cast<NumberLookups&>(l) = ParticipantDialogTest::lookups();
    l.stores = [this] { return storeRows; };
    l.periods = [this] { return periodRows; };
    l.currencies = [this] { return currencyRows; };
    return l;
  }

  // A stored record whose store and grantee are both in storeRows, whose March period matches the
  // payment date and whose currency 840 is in currencyRows.
  static FinValues stored() {
    FinValues v;
    v.id = 17;
    v.storeId = QStringLiteral("0000005");
    v.granteeId = QStringLiteral("0000001");
    v.date = QDate(2024, 3, 15);
    v.period = kMarch;
    v.type = 1;
    v.currency = 840;
    v.sum = money(150050);
    v.paydesk = 2;
    v.remark = QStringLiteral("за март");
    return v;
  }

  QVector<QPair<QString, QString>> storeRows{{"0000001", "Главный склад"}, {"0000005", "Склад на Ленина"}};
  QVector<QPair<int, QString>> periodRows{{kFebruary, "Февраль 2024 г."}, {kMarch, "Март 2024 г."}};
  QVector<QPair<int, QString>> currencyRows{{643, "Российский рубль"}, {840, "Доллар США"}};
};

}  // namespace

TEST_F(FinDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  FinValues v = stored();
  // Every field below starts invalid, so each Save check fires in turn; each step gives the
  // message, its kind, the field that must get focus, and the change that clears it.
  v.storeId = QStringLiteral("12");  // a distributor: not a store
  v.granteeId = QStringLiteral("0000099");
  v.period = 0;
  v.type = 5;
  v.currency = 1;
  v.paydesk = 7;
  // Store "12" appears in the message zero-padded to "0000012"; setting store "1" later becomes
  // 0000001, which equals grantee index 0 and so triggers the same-party check.
  FinDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  ASSERT_TRUE(seam.messages.empty());
  child<QDoubleSpinBox>(dlg, "rseSum")->setValue(-0.01);
  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, kEditCaption,
      {
          {"Склад с номером \"0000012\" отсутствует! Введите другой номер.", kMsgInfo, "edtStoreID",
           [&] { edit(dlg, "edtStoreID")->setText("1"); }},
          {"Получатель платежа не выбран. Выберите получателя из списка.", kMsgInfo, "cbxGrantee",
           [&] { list(dlg, "cbxGrantee")->setCurrentIndex(0); }},
          {"Склад и получатель платежа не могут совпадать!", kMsgInfo, "edtStoreID",
           [&] { edit(dlg, "edtStoreID")->setText("5"); }},
          {"Период не выбран. Выберите период из списка.", kMsgInfo, "cbxPeriod",
           [&] { list(dlg, "cbxPeriod")->setCurrentIndex(0); }},  // February for a date in March
          {"Внимание! Период не соответствует дате платежа.\rСохранить не смотря на это?", kMsgQuestion, "cbxPeriod",
           [&] { list(dlg, "cbxPeriod")->setCurrentIndex(1); }},
          {"Не указан тип платежа!", kMsgInfo, "cbxType", [&] { list(dlg, "cbxType")->setCurrentIndex(0); }},
          {"Не выбрана валюта!", kMsgInfo, "cbxCurrency", [&] { list(dlg, "cbxCurrency")->setCurrentIndex(1); }},
          {"Сумма не может быть меньше 0!", kMsgInfo, "rseSum", [&] { child<QDoubleSpinBox>(dlg, "rseSum")->setValue(0); }},
          {"Не указано поступление в кассу!", kMsgInfo, "cbxPaydesk",
           [&] { list(dlg, "cbxPaydesk")->setCurrentIndex(1); }},
      }));
  // Once the paydesk is set, nothing stops the save and the dialog is accepted.
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const FinValues out = dlg.values();
  EXPECT_EQ(out.storeId, "0000005");
  EXPECT_EQ(out.granteeId, "0000001");
  EXPECT_EQ(out.period, kMarch);
  EXPECT_EQ(out.currency, 840);
  EXPECT_EQ(out.sum, Decimal());  // a sum of 0 is accepted
  // Paydesk index 1 gives paydesk value 1.
  EXPECT_EQ(out.paydesk, 1);
}

TEST_F(FinDialogTest, APeriodOtherThanTheDatesIsKeptWhenConfirmed) {
  FinValues v = stored();
  v.period = kFebruary;
  FinDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  // The queued yes answers the mismatch question, so the save goes through with February kept.
  seam.answers = {mrYes};
  dlg.save();
  EXPECT_EQ(seam.texts(), QStringList{"Внимание! Период не соответствует дате платежа.\rСохранить не смотря на это?"});
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().period, kFebruary);
}

TEST_F(FinDialogTest, EditGivesTheRecordBackAndNewKeepsTheStore) {
  {
    FinDialog dlg(1, kEditCaption, stored(), lookups(), seam);
    showActive(dlg);
    // The store id can be edited in edit mode but is read-only for a new record.
    EXPECT_FALSE(edit(dlg, "edtStoreID")->isReadOnly());
    EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Склад на Ленина");
    EXPECT_EQ(list(dlg, "cbxGrantee")->currentText(), "(0000001) Главный склад");
    EXPECT_EQ(list(dlg, "cbxCurrency")->currentText(), "Доллар США");
    // Saving the edit dialog unchanged gives back the stored values.
    ASSERT_NO_FATAL_FAILURE(expectSavesAsOpened(dlg, seam, stored()));
  }
  FinValues fresh = stored();
  fresh.id = 0;
  FinDialog dlg(0, kNewCaption, fresh, lookups(), seam);
  showActive(dlg);
  EXPECT_TRUE(edit(dlg, "edtStoreID")->isReadOnly());
  ASSERT_NO_FATAL_FAILURE(expectRemark(dlg, "mmRemark", EnterInRemark::MovesOn));
}

TEST_F(FinDialogTest, EmptyTablesRefuseToSave) {
  const QString messages[] = {"Таблица \"Склады\" пуста. Сначала заполните ее.",
                              "Таблица \"Периоды\" пуста. Сначала заполните ее.",
                              "Таблица \"Валюты\" пуста. Сначала заполните ее."};
  // Each pass empties one of the three lookups; messages is indexed by the same number.
  for (int empty = 0; empty < 3; ++empty) {
    FinLookups l = lookups();
    if (empty == 0) l.stores = [] { return QVector<QPair<QString, QString>>(); };
    if (empty == 1) l.periods = [] { return QVector<QPair<int, QString>>(); };
    if (empty == 2) l.currencies = [] { return QVector<QPair<int, QString>>(); };
    seam.messages.clear();
    FinDialog dlg(0, kNewCaption, stored(), l, seam);
    ASSERT_NO_FATAL_FAILURE(expectOpensRefusing(dlg, seam, kNewCaption, messages[empty], "rseSum"));
  }
}
