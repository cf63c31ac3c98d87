// The renumbering dialog offscreen: what it shows, the Save checks in their order with each
// change confirmed, an unchanged save, and the new number that is empty or the no-store marker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <deque>

#include "participants/CustIdDialog.h"
#include "support/DialogTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Every message in these tests is expected to carry this caption.
const QString kCaption = QStringLiteral("Редактирование номера/спонсора покупателя");

class CustIdDialogTest : public ParticipantDialogTest {
 protected:
  static CustIdValues stored() { return {QStringLiteral("0000012"), QStringLiteral("0000005"), QStringLiteral("Иванов Иван Иванович")}; }
};

TEST_F(CustIdDialogTest, ShowsTheNumbersAndNamesAndSavesUnchangedWithoutQuestions) {
  CustIdDialog dlg(kCaption, stored(), lookups(), seam);
  showActive(dlg);
  EXPECT_EQ(dlg.windowTitle(), kCaption);
  EXPECT_EQ(edit(dlg, "edtSponsorName")->text(), "Склад на Ленина");
  EXPECT_EQ(edit(dlg, "edtName")->text(), "Иванов Иван Иванович");
  EXPECT_TRUE(edit(dlg, "edtSponsorName")->isReadOnly());
  EXPECT_TRUE(edit(dlg, "edtName")->isReadOnly());
  // Seven is the width of a padded number such as 0000012.
  EXPECT_EQ(edit(dlg, "edtID")->maxLength(), 7);
  ASSERT_NO_FATAL_FAILURE(expectSavesAsOpened(dlg, seam, stored()));
}

TEST_F(CustIdDialogTest, SaveChecksRunInOrderAndEachChangeIsConfirmed) {
  CustIdDialog dlg(kCaption, stored(), lookups(), seam);
  showActive(dlg);
  // An empty number fails the first check. Sponsor 77 exists nowhere, so it leads to the
  // sponsor-missing question quoting 0000077.
  edit(dlg, "edtID")->setText("");
  edit(dlg, "edtIS")->setText("77");
  struct Step {
    const char* typedId;
    std::deque<int> answers;
    QString message;
    int buttons;
    const char* focus;
  };
  const QString sponsorMissing =
      QStringLiteral("Спонсор отсутствует.\rПокупатель с номером \"0000077\" не найден.\rВнести не смотря на это?");
  const QString numberChange =
      QStringLiteral("Внимание! Вы действительно хотите изменить номер покупателя?\rОткат изменений невозможен!");
  const QString sponsorChange =
      QStringLiteral("Внимание! Вы действительно хотите изменить номер спонсора/доверенности?\rОткат изменений невозможен!");
  // Each step answers Yes to every earlier question and No to its own, so the answer queue grows
  // by one per step. Example: the number-change step gets {Yes, No}, with Yes for the
  // sponsor-missing question. The focus lands on the field the stopping check concerns. A typed
  // "0" is refused like an empty number.
  const Step steps[] = {
      {"", {}, QStringLiteral("Номер не заполнен!"), kMsgInfo, "edtID"},
      {"0", {}, QStringLiteral("Номер не заполнен!"), kMsgInfo, "edtID"},  // the marker
      {"13", {mrNo}, sponsorMissing, kMsgQuestion, "edtIS"},
      {"13", {mrYes, mrNo}, numberChange, kMsgQuestion, "edtID"},
      {"13", {mrYes, mrYes, mrNo}, sponsorChange, kMsgQuestion, "edtIS"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.message.toStdString());
    // "13" is padded to 0000013 when saved, which differs from the stored 0000012 and so triggers
    // the number-change question.
    edit(dlg, "edtID")->setText(QLatin1String(s.typedId));
    seam.messages.clear();
    seam.answers = s.answers;
    dlg.save();
    ASSERT_FALSE(seam.messages.empty());
    EXPECT_EQ(seam.messages.back().text, s.message);
    EXPECT_EQ(seam.messages.back().caption, kCaption);
    EXPECT_EQ(seam.messages.back().buttons, s.buttons);
    EXPECT_EQ(QApplication::focusWidget(), edit(dlg, s.focus));
    // A save stopped by any check never accepts the dialog.
    EXPECT_NE(dlg.result(), QDialog::Accepted);
  }
  seam.messages.clear();
  seam.answers = {mrYes, mrYes, mrYes};
  dlg.save();
  // With all three answered Yes, every question is asked once, in order, and the values come back
  // padded.
  EXPECT_EQ(seam.texts(), (QStringList{sponsorMissing, numberChange, sponsorChange}));
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values(), (CustIdValues{"0000013", "0000077", "Иванов Иван Иванович"}));
}

TEST_F(CustIdDialogTest, LeavingTheSponsorPadsItAndNamesOnlyAnExistingCustomer) {
  CustIdDialog dlg(kCaption, stored(), lookups(), seam);
  showActive(dlg);
  edit(dlg, "edtIS")->setFocus();
  // The padding and the name lookup happen when the field loses focus, so the test moves the focus
  // away before checking.
  edit(dlg, "edtIS")->setText("1");
  edit(dlg, "edtID")->setFocus();
  EXPECT_EQ(edit(dlg, "edtIS")->text(), "0000001");
  EXPECT_EQ(edit(dlg, "edtSponsorName")->text(), "Главный склад");
  edit(dlg, "edtIS")->setFocus();
  edit(dlg, "edtIS")->setText("44");
  edit(dlg, "edtID")->setFocus();
  EXPECT_EQ(edit(dlg, "edtSponsorName")->text(), "Главный склад");  // unknown: the name stays
  // the customer may be given itself as sponsor
  edit(dlg, "edtIS")->setText("12");
  seam.answers = {mrYes};
  dlg.save();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().is, "0000012");
}

// A distributor without a sponsor, saved as it is, keeps its empty second number without a
// question; a sponsor field emptied by the user stands for the padded empty number, which its
// questions quote.
TEST_F(CustIdDialogTest, AnEmptySponsorKeptAsStoredAsksNothingAndEmptyingOneQuotesThePaddedNumber) {
  // This is a customer with no sponsor, which is stored as an empty second number.
  const CustIdValues root{QStringLiteral("0000012"), QString(), QStringLiteral("Иванов Иван Иванович")};
  {
    CustIdDialog dlg(kCaption, root, lookups(), seam);
    showActive(dlg);
    EXPECT_TRUE(edit(dlg, "edtIS")->text().isEmpty());
    ASSERT_NO_FATAL_FAILURE(expectSavesAsOpened(dlg, seam, root));
  }
  CustIdDialog dlg(kCaption, stored(), lookups(), seam);
  showActive(dlg);
  // The cleared field is padded to 0000000, so it is not found and also differs from 0000005. That
  // gives two questions.
  edit(dlg, "edtIS")->clear();
  seam.answers = {mrYes, mrYes};
  dlg.save();
  EXPECT_EQ(seam.texts(),
            (QStringList{QStringLiteral("Спонсор отсутствует.\rПокупатель с номером \"0000000\" не найден.\r"
                                        "Внести не смотря на это?"),
                         QStringLiteral("Внимание! Вы действительно хотите изменить номер спонсора/доверенности?\r"
                                        "Откат изменений невозможен!")}));
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.values().is, "0000000");
}

}  // namespace
