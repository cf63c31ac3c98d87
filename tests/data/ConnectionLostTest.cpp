// The office when its connections are ended under it (as a server restart or a shutdown ends
// them): the loss is noticed even by the reading calls that swallow errors, operations say that
// the connection is lost instead of what an empty list would make them say, and the core attaches
// again and re-opens its lists where they stood.
#include <gtest/gtest.h>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kLost = QStringLiteral("Связь с сервером базы данных потеряна.\r");

class ConnectionLostTest : public ::testing::Test, public OfficeFixture {
 protected:
  // Ends every other attachment to the test database.
  void killAttachments() {
    fb::Attachment admin;
    admin.attach(db.params());
    fb::Transaction tr(admin);
    tr.start();
    admin.executeImmediate(tr, "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    tr.commit();
  }
};

TEST_F(ConnectionLostTest, TheLossIsToldOnceAndSurvived) {
  Office& office = sampleOffice();
  int lostSignals = 0;
  QObject::connect(&office.core, &Core::connectionLost, [&] { ++lostSignals; });
  ASSERT_TRUE(office.participants.custSelected(sample::kIvanova));
  office.orders.ordersRefresh();
  ASSERT_EQ(office.orders.orderList().recordCount(), 2);
  ASSERT_TRUE(office.orders.orderList().locate("ORDER_ID", sample::kOrderPlain));

  killAttachments();
  // a look-up still answers its default without a word, but the core has noticed
  EXPECT_EQ(office.participants.custGetType(sample::kIvanova), -1);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_TRUE(office.core.isConnectionLost());
  EXPECT_EQ(lostSignals, 1);

  // an operation says what is wrong (once), not that no order is selected, and opens no dialog
  EXPECT_FALSE(office.orders.orderEdit());
  ASSERT_EQ(seam.messages.size(), 1u) << seam.texts().join(" | ").toStdString();
  EXPECT_TRUE(seam.messages[0].text.startsWith(kLost)) << seam.messages[0].text.toStdString();
  EXPECT_GT(seam.messages[0].text.size(), kLost.size());  // and the server's reason
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  EXPECT_TRUE(orderDialogs.editorCalls.empty());
  EXPECT_EQ(lostSignals, 1);  // until the program has asked about it

  // the program asks; the server answers again: both connections come back, the lists where they were
  seam.messages.clear();
  seam.answers = {mrYes};
  ASSERT_TRUE(office.core.recoverConnection()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.texts(), QStringList({"Повторить попытку?", "Связь с сервером базы данных восстановлена."}));
  EXPECT_FALSE(office.core.isConnectionLost());
  EXPECT_EQ(office.participants.currentCustId(), sample::kIvanova);
  EXPECT_EQ(office.orders.orderList().recordCount(), 2);
  EXPECT_EQ(office.core.periodList().recordCount(), office.core.readPeriods().size());

  // and the next operation works: the order's header is saved
  seam.messages.clear();
  orderDialogs.orderDialogs.push_back([](OrderValues& v) { v.paydesk = 1; });
  EXPECT_TRUE(office.orders.orderEdit(sample::kOrderPlain)) << seam.texts().join(" | ").toStdString();
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(scalar(QStringLiteral("select ORDER_PAYDESK from ORDERS where ORDER_ID = %1").arg(sample::kOrderPlain)), 1);
}

TEST_F(ConnectionLostTest, WhileTheUserDeclinesEveryOperationSaysSo) {
  Office& office = sampleOffice();
  killAttachments();
  office.orders.ordersRefresh();  // a refresh swallows its error
  EXPECT_TRUE(office.core.isConnectionLost());

  // asked without an operation having told it: the message and the question together
  seam.answers = {mrNo};
  EXPECT_FALSE(office.core.recoverConnection());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.startsWith(kLost));
  EXPECT_TRUE(seam.messages[0].text.endsWith("\rПовторить попытку?"));
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);

  for (int attempt = 0; attempt < 2; ++attempt) {
    seam.messages.clear();
    const int before = int(scalar("select count(*) from ORDERS"));
    orderDialogs.orderDialogs.push_back([](OrderValues&) {});
    EXPECT_EQ(office.orders.orderNew(), 0);
    EXPECT_EQ(scalar("select count(*) from ORDERS"), before);
    ASSERT_FALSE(seam.messages.empty());
    EXPECT_TRUE(seam.messages[0].text.startsWith(kLost)) << seam.texts().join(" | ").toStdString();
    EXPECT_EQ(seam.messages.size(), 1u) << seam.texts().join(" | ").toStdString();
    seam.answers = {mrNo};
    EXPECT_FALSE(office.core.recoverConnection());
  }
}

}  // namespace
