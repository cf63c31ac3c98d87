// The distributor dialog offscreen: the Save checks in their order, new and edit mode, the
// country list and stored countries outside it, lists without a selection, empty dates and
// the number fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "ui/DateEdit.h"
#include "participants/Countries.h"
#include "participants/DistrDialog.h"
#include "support/DialogTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kNewCaption = QStringLiteral("Добавление нового дистрибьютора");
const QString kEditCaption = QStringLiteral("Редактирование информации о дистрибьюторе");
const QString kPalestine = QStringLiteral("Государство Палестина\t");

class DistrDialogTest : public ParticipantDialogTest {
 protected:
  // 0000021 is registered as a taken distributor number with a name. The taken-number check and
  // the edit-mode tests rely on it.
  DistrDialogTest() {
    distrs << QStringLiteral("0000021");
    names.insert(QStringLiteral("0000021"), QStringLiteral("Петрова Анна Сергеевна"));
  }

  // What DistrNew opens the dialog with.
  static DistrValues fresh() {
    DistrValues v;
    v.storeId = QStringLiteral("0000001");
    v.regDate = QDate(2024, 3, 15);
    return v;
  }

  static DistrValues stored() {
    DistrValues v;
    v.id = QStringLiteral("0000021");
    v.sponsorId = QStringLiteral("0000012");
    v.name = QStringLiteral("Петрова Анна Сергеевна");
    v.birthday = QDate(1980, 2, 29);
    v.sex = 1;
    v.type = 1002;
    v.regDate = QDate(2015, 6, 1);
    v.storeId = QStringLiteral("0000005");
    v.passportSn = QStringLiteral("4510 123456");
    v.passportIssue = QStringLiteral("ОВД Тверского района");
    v.passportDate = QDate(2005, 7, 14);
    v.country = kPalestine;
    v.postcode = QStringLiteral("125009");
    v.province = QStringLiteral("Москва");
    v.region = QStringLiteral("ЦАО");
    v.city = QStringLiteral("Москва");
    v.address = QStringLiteral("Тверская, 1, кв. 2");
    v.telephones = QStringLiteral("+7 495 000-00-00");
    v.emails = QStringLiteral("anna@example.ru");
    v.remark = QStringLiteral("Петрова А.");
    return v;
  }
};

}  // namespace

TEST_F(DistrDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  DistrValues v = fresh();
  // "99" is padded to 0000099 and quoted in the last step's store question.
  v.storeId = QStringLiteral("99");
  DistrDialog dlg(0, kNewCaption, v, lookups(), seam);
  showActive(dlg);

  // Each step gives the expected message, buttons and focused field, plus the action that clears
  // that check before the next save. The steps advance through the dialog's checks in order: empty
  // number, taken number, self-sponsor, unknown sponsor, unknown store.
  ASSERT_NO_FATAL_FAILURE(expectSaveSteps(
      dlg, seam, kNewCaption,
      {
          {"Номер не заполнен!", kMsgInfo, "edtID", [&] { edit(dlg, "edtID")->setText("21"); }},
          {"Номер \"0000021\" занят! Введите другой номер.", kMsgInfo, "edtID",
           [&] {
             edit(dlg, "edtID")->setText("22");
             // "22" and "0000022" only compare equal once both are padded, which is why the
             // self-sponsor check fires.
             edit(dlg, "edtIS")->setText("0000022");  // the same number once both are padded
           }},
          {"Дистрибьютор не может выступать спонсором себя!\r Введите другой номер.", kMsgInfo, "edtIS",
           [&] { edit(dlg, "edtIS")->setText("5"); }},
          {"Спонсор отсутствует в таблице дистрибьюторов.\rДистрибьютор с номером \"0000005\" не найден.\r"
           "Внести не смотря на это?",
           kMsgQuestion, "edtIS", [&] { edit(dlg, "edtIS")->setText("12"); }},
          {"Склад с номером \"0000099\" отсутствует.\rВнести не смотря на это?", kMsgQuestion, "edtStoreID",
           [&] { edit(dlg, "edtStoreID")->setText("1"); }},
      }));
  // Once every earlier check has been cleared and the last question answered, Save accepts and all
  // three numbers come out padded.
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  const DistrValues out = dlg.values();
  EXPECT_EQ(out.id, "0000022");
  EXPECT_EQ(out.sponsorId, "0000012");
  EXPECT_EQ(out.storeId, "0000001");
}

TEST_F(DistrDialogTest, SponsorThatIsNoDistributorMayBeAccepted) {
  DistrDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  edit(dlg, "edtID")->setText("30");
  // 5 is a store but not a distributor, so the dialog asks one question instead of refusing, and
  // Yes accepts it.
  edit(dlg, "edtIS")->setText("5");  // a store
  seam.answers = {mrYes};
  dlg.save();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().id, "0000030");
  EXPECT_EQ(dlg.values().sponsorId, "0000005");
}

TEST_F(DistrDialogTest, NewNumberThatIsEmptyOrTheMarkerIsRefusedBeforeTheTakenCheck) {
  // Making 0000000 a taken number shows that the empty and marker forms never reach the taken
  // check. Had they reached it, its "занят" message would appear instead.
  distrs << "0000000";
  for (const QString typed : {"", "0", "0000000"}) {
    seam.messages.clear();
    DistrDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
    edit(dlg, "edtID")->setText(typed);
    edit(dlg, "edtIS")->setText("12");
    dlg.save();
    EXPECT_EQ(seam.texts(), QStringList{"Номер не заполнен!"}) << typed.toStdString();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
  }
}

TEST_F(DistrDialogTest, NoDistributorIsItsOwnSponsorEvenInEditMode) {
  DistrValues v = stored();
  v.sponsorId = v.id;
  // Mode 1 is edit mode. The self-sponsor check still runs there, even though the number fields
  // are read-only.
  DistrDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  dlg.save();
  EXPECT_EQ(seam.texts(), QStringList{"Дистрибьютор не может выступать спонсором себя!\r Введите другой номер."});
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtIS"));
  EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(DistrDialogTest, EditModeShowsTheDistributorAndGivesItBackUnchanged) {
  const DistrValues v = stored();
  DistrDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  EXPECT_TRUE(edit(dlg, "edtID")->isReadOnly());
  EXPECT_TRUE(edit(dlg, "edtIS")->isReadOnly());
  EXPECT_FALSE(edit(dlg, "edtStoreID")->isReadOnly());
  EXPECT_EQ(edit(dlg, "edtSponsorName")->text(), "Иванов Иван Иванович");
  EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Склад на Ленина");
  EXPECT_EQ(list(dlg, "cbxSex")->currentText(), "Женщина");
  EXPECT_EQ(list(dlg, "cbxState")->currentText(), "Терминирован");
  EXPECT_EQ(list(dlg, "cbxCountry")->currentText(), kPalestine);
  // The stored country is in the list, so no extra entry is added and the count stays 197.
  EXPECT_EQ(list(dlg, "cbxCountry")->count(), 197);
  EXPECT_EQ(edit(dlg, "rdeBirthday")->text(), "29.02.1980");
  EXPECT_EQ(dlg.values(), v);

  // The existence of the number and the sponsor is not asked again in edit mode.
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values(), v);
  // The empty lookup records show that edit mode checks neither the existence of the number nor of
  // the sponsor.
  EXPECT_TRUE(custLookups.isEmpty());
  EXPECT_TRUE(distrLookups.isEmpty());
}

TEST_F(DistrDialogTest, EditModeLooksAnEmptySponsorUpAsItIsAndPadsItOnSave) {
  DistrValues v = stored();
  v.sponsorId.clear();  // the first level of the tree
  DistrDialog dlg(1, kEditCaption, v, lookups(), seam);
  showActive(dlg);
  // The name lookup is made with the empty number itself, not a padded one, and "Данные
  // отсутствуют" is shown.
  EXPECT_TRUE(nameLookups.contains(QString()));
  EXPECT_EQ(edit(dlg, "edtSponsorName")->text(), "Данные отсутствуют");
  // Leaving the read-only sponsor pads nothing.
  edit(dlg, "edtIS")->setFocus();
  edit(dlg, "edtName")->setFocus();
  EXPECT_TRUE(edit(dlg, "edtIS")->text().isEmpty());
  // Save puts every number into its stored form, in edit mode too.
  dlg.save();
  EXPECT_TRUE(seam.messages.empty());
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  // Save pads the empty sponsor to 0000000 even in edit mode.
  EXPECT_EQ(dlg.values().sponsorId, "0000000");
}

TEST_F(DistrDialogTest, TabAndEnterPassTheFieldsThatOnlyShowNames) {
  DistrDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  for (const char* shown : {"edtSponsorName", "edtStoreName"}) {
    // Click-only focus takes the name fields out of the Tab chain.
    EXPECT_EQ(edit(dlg, shown)->focusPolicy(), Qt::ClickFocus) << shown;
  }
  edit(dlg, "edtIS")->setFocus();
  // Tab from the sponsor number must land on an editable field, skipping the sponsor name that
  // follows it.
  QTest::keyClick(edit(dlg, "edtIS"), Qt::Key_Tab);
  auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->isReadOnly()) << next->objectName().toStdString();
  EXPECT_NE(next, edit(dlg, "edtSponsorName"));
}

TEST_F(DistrDialogTest, NewDistributorDefaults) {
  DistrValues v = fresh();
  // The name and birthday passed to a new dialog are not shown, so values() returns them empty and
  // null.
  v.name = QStringLiteral("не показывается");
  v.birthday = QDate(1990, 1, 1);
  DistrDialog dlg(0, kNewCaption, v, lookups(), seam);
  EXPECT_EQ(list(dlg, "cbxSex")->currentText(), "Женщина");
  EXPECT_EQ(list(dlg, "cbxState")->currentText(), "Новый");
  EXPECT_EQ(list(dlg, "cbxCountry")->currentText(), "Российская Федерация");
  EXPECT_EQ(edit(dlg, "edtStoreID")->text(), "0000001");
  EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Главный склад");
  EXPECT_EQ(edit(dlg, "rdeRegDate")->text(), "15.03.2024");
  const DistrValues out = dlg.values();
  EXPECT_TRUE(out.name.isEmpty());
  EXPECT_TRUE(out.birthday.isNull());
  EXPECT_TRUE(out.passportDate.isNull());
  EXPECT_EQ(out.regDate, QDate(2024, 3, 15));
  EXPECT_EQ(out.sex, 1);
  // A new distributor starts as type 1000, shown as "Новый", and as sex 1, shown as "Женщина".
  EXPECT_EQ(out.type, 1000);
  EXPECT_EQ(out.country, "Российская Федерация");
}

TEST_F(DistrDialogTest, CountryListHoldsTheEntriesExactly) {
  const QStringList& c = countryNames();
  ASSERT_EQ(c.size(), 197);
  EXPECT_EQ(c.first(), "Абхазия");
  EXPECT_EQ(c.last(), "Япония");
  // Building a set shows that all 197 names are distinct.
  EXPECT_EQ(QSet<QString>(c.begin(), c.end()).size(), 197);
  // The tabbed Palestine entry sits right after Палау, and the Russian Federation entry right
  // after Португалия, both by their full names.
  EXPECT_EQ(c.indexOf(kPalestine), c.indexOf("Палау") + 1);
  EXPECT_FALSE(c.contains("Государство Палестина"));
  // The tabbed Palestine entry is the only one with surrounding whitespace.
  for (const QString& name : c)
    if (name != kPalestine) EXPECT_EQ(name, name.trimmed());
  EXPECT_EQ(c.indexOf("Российская Федерация"), c.indexOf("Португалия") + 1);
}

TEST_F(DistrDialogTest, StoredCountryOutsideTheListIsKept) {
  struct Case {
    QString stored;
    int count;  // entries offered
  } cases[] = {{"Атлантида", 198}, {"Государство Палестина", 198}, {"", 197}};
  for (const Case& c : cases) {
    DistrValues v = stored();
    v.country = c.stored;
    DistrDialog dlg(1, kEditCaption, v, lookups(), seam);
    QComboBox* country = list(dlg, "cbxCountry");
    EXPECT_EQ(country->count(), c.count);
    dlg.save();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.values().country, c.stored);
    // Choosing a list entry replaces the stored country.
    country->setCurrentIndex(country->findText("Чили"));
    EXPECT_EQ(dlg.values().country, "Чили");
  }
}

TEST_F(DistrDialogTest, ListsWithoutASelectionGiveBackTheOpenedCodes) {
  struct Case {
    int sex, type;
  } cases[] = {{2, 999}, {-1, 1004}, {0, 0}};
  for (const Case& c : cases) {
    DistrValues v = stored();
    v.sex = c.sex;
    v.type = c.type;
    DistrDialog dlg(1, kEditCaption, v, lookups(), seam);
    EXPECT_EQ(list(dlg, "cbxState")->currentIndex(), -1);
    dlg.save();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.values().sex, c.sex);
    EXPECT_EQ(dlg.values().type, c.type);
  }
  DistrValues v = stored();
  v.type = 5;
  DistrDialog dlg(1, kEditCaption, v, lookups(), seam);
  // Once an entry is picked, the value comes from the list: state index 1 gives 1001 and sex index
  // 0 gives 0.
  list(dlg, "cbxState")->setCurrentIndex(1);
  list(dlg, "cbxSex")->setCurrentIndex(0);
  EXPECT_EQ(dlg.values().type, 1001);
  EXPECT_EQ(dlg.values().sex, 0);
}

TEST_F(DistrDialogTest, EmptyDatesReadAsNull) {
  DistrDialog dlg(1, kEditCaption, stored(), lookups(), seam);
  showActive(dlg);
  auto* birthday = child<DateEdit>(dlg, "rdeBirthday");
  QLineEdit* passport = edit(dlg, "rdePassportDate");

  // Typed text, left behind: a real date is taken, an emptied field is a null date.
  struct Case {
    QString typed;
    QDate expected;
  } cases[] = {{"01.04.1981", QDate(1981, 4, 1)}, {"", QDate()}, {"07.11.2001", QDate(2001, 11, 7)}};
  for (const Case& c : cases) {
    birthday->setFocus();
    birthday->setText(c.typed);
    edit(dlg, "edtName")->setFocus();
    EXPECT_EQ(birthday->date(), c.expected) << c.typed.toStdString();
    EXPECT_EQ(dlg.values().birthday, c.expected) << c.typed.toStdString();
  }
  EXPECT_TRUE(seam.messages.empty());

  // An impossible or half-typed date is refused on leaving: it stays as typed, to be put right,
  // and the focus comes back to it.
  for (const QString typed : {QStringLiteral("32.13.1980"), QStringLiteral("31.02.1981"), QStringLiteral("1204")}) {
    seam.messages.clear();
    birthday->setFocus();
    birthday->setText(typed);
    edit(dlg, "edtName")->setFocus();
    ASSERT_EQ(seam.messages.size(), 1u) << typed.toStdString();
    EXPECT_EQ(seam.messages[0].caption, kEditCaption);
    // The message quotes the text as displayed.
    EXPECT_EQ(seam.messages[0].text, QStringLiteral("Введена несуществующая дата \"") + birthday->displayText() +
                                         QStringLiteral("\"!\rВведите дату в виде ДД.ММ.ГГГГ или оставьте поле пустым."));
    EXPECT_EQ(QApplication::focusWidget(), birthday);
    EXPECT_TRUE(birthday->isImpossible());
  }
  // Save refuses it too: it is never saved as empty or as the date it had
  seam.messages.clear();
  dlg.save();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.startsWith(QStringLiteral("Введена несуществующая дата")));
  // The valid date is typed back so the earlier refusal does not affect the passport check that
  // follows.
  birthday->setText("07.11.2001");
  seam.messages.clear();
  passport->clear();
  EXPECT_TRUE(dlg.values().passportDate.isNull());

  // A NULL date stays NULL through an edit; it never becomes 30.12.1899.
  DistrValues v = stored();
  v.birthday = QDate();
  v.passportDate = QDate();
  DistrDialog nulls(1, kEditCaption, v, lookups(), seam);
  nulls.save();
  ASSERT_EQ(nulls.result(), QDialog::Accepted);
  EXPECT_TRUE(nulls.values().birthday.isNull());
  EXPECT_TRUE(nulls.values().passportDate.isNull());
  EXPECT_EQ(nulls.values(), v);
}

TEST_F(DistrDialogTest, LeavingTheNumberFieldsPadsThemAndShowsNames) {
  DistrDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  QLineEdit* sponsor = edit(dlg, "edtIS");
  sponsor->setFocus();
  sponsor->setText("12");
  edit(dlg, "edtName")->setFocus();
  EXPECT_EQ(sponsor->text(), "0000012");
  EXPECT_EQ(edit(dlg, "edtSponsorName")->text(), "Иванов Иван Иванович");
  // Not a distributor: the name shown before stays.
  sponsor->setFocus();
  // 0000005 is not a distributor, so the sponsor name from 12 stays.
  sponsor->setText("5");
  edit(dlg, "edtName")->setFocus();
  EXPECT_EQ(sponsor->text(), "0000005");
  EXPECT_EQ(edit(dlg, "edtSponsorName")->text(), "Иванов Иван Иванович");

  QLineEdit* store = edit(dlg, "edtStoreID");
  store->setFocus();
  store->setText("5");
  edit(dlg, "edtName")->setFocus();
  EXPECT_EQ(store->text(), "0000005");
  EXPECT_EQ(edit(dlg, "edtStoreName")->text(), "Склад на Ленина");

  // The serving store stays editable and padded in edit mode.
  DistrDialog edited(1, kEditCaption, stored(), lookups(), seam);
  edit(edited, "edtStoreID")->setText("1");
  edited.save();
  ASSERT_EQ(edited.result(), QDialog::Accepted);
  EXPECT_EQ(edited.values().storeId, "0000001");
}

TEST_F(DistrDialogTest, FieldsHintsKeysAndLimits) {
  DistrDialog dlg(0, kNewCaption, fresh(), lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kNewCaption);
  // the given size is the smallest; the dialog grows when its labels need more in the font in use
  EXPECT_GE(dlg.width(), 632);
  EXPECT_GE(dlg.height(), 488);
  EXPECT_TRUE(edit(dlg, "edtSponsorName")->isReadOnly());
  EXPECT_TRUE(edit(dlg, "edtStoreName")->isReadOnly());
  EXPECT_EQ(labelOf(dlg, "edtID")->toolTip(), "Номер дистрибьютора");
  EXPECT_EQ(labelOf(dlg, "edtIS")->toolTip(), "Номер спонсора");
  EXPECT_EQ(labelOf(dlg, "edtStoreID")->text(), "Доверенность на складе:");
  EXPECT_EQ(labelOf(dlg, "edtStoreID")->toolTip(), "Доверенность дистрибьютора на складе");
  EXPECT_EQ(edit(dlg, "edtStoreID")->toolTip(), "Номер склада");
  EXPECT_EQ(edit(dlg, "edtStoreName")->toolTip(), "Название склада");
  EXPECT_EQ(labelOf(dlg, "edtRegion")->toolTip(), "Район Субъекта Федерации");
  EXPECT_EQ(child<QPushButton>(dlg, "rsbSave")->toolTip(), "Сохранить сделанные изменения (F5)");
  const struct {
    const char* name;
    int length;
  } limits[] = {{"edtSponsorName", 150}, {"edtName", 150},       {"edtPassportSN", 16}, {"edtPassportIssue", 100},
                {"edtPostcode", 6},      {"edtProvince", 150},   {"edtRegion", 150},    {"edtCity", 150},
                {"edtAddress", 150},     {"edtTelephones", 100}, {"edtEmails", 100},    {"edtRemark", 500},
                {"edtID", 7},            {"edtIS", 7},           {"edtStoreID", 7}};
  // The three number fields are limited to 7, the padded width.
  for (const auto& l : limits) EXPECT_EQ(edit(dlg, l.name)->maxLength(), l.length) << l.name;
  QLineEdit* id = edit(dlg, "edtIS");
  // The whole insert is rejected, so even the digit in "1x" is not kept.
  id->insert("1x");
  EXPECT_TRUE(id->text().isEmpty());
  EXPECT_EQ(list(dlg, "cbxSex")->count(), 2);
  EXPECT_EQ(list(dlg, "cbxState")->count(), 4);

  // Enter moves on; F5 saves.
  edit(dlg, "edtID")->setFocus();
  // Return moves the focus to the next field instead of saving.
  QTest::keyClick(edit(dlg, "edtID"), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtIS"));
  edit(dlg, "edtID")->setText("40");
  edit(dlg, "edtIS")->setText("12");
  // F5 saves from any field. 0000040 is free and 0000012 is a distributor, so no question is
  // asked.
  QTest::keyClick(edit(dlg, "edtCity"), Qt::Key_F5);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(DistrDialogTest, NumberLengthZeroLeavesTheFieldsUnlimited) {
  ParticipantLookups l = lookups();
  // With a number length of zero the number fields get no limit.
  l.idLength = 0;
  DistrDialog dlg(0, kNewCaption, fresh(), l, seam);
  expectUnlimitedNumbers(dlg, {"edtID", "edtIS", "edtStoreID"});
}
