#pragma once
// A store and a distributor created through the operations of one workstation and then found,
// chosen and ordered for on another (or the same) one at once, without re-reading anything by
// hand: by number, through the extended search, with the last-record arrow, and in an order of
// each. Both offices have read their number lists to the end before the two are created. The
// sample office (SampleData.h) is in the database.
#include <gtest/gtest.h>

#include "participants/RichFind.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"

namespace tvx::test {

struct NewCustomerNumbers {
  QString store;        // above every sample store
  QString distributor;  // above every sample customer: the last one of the customer list
};

// `creator` and `finder` are fixtures with connected offices on the same database (they may be
// the same fixture).
inline void expectNewCustomersFoundAtOnce(OfficeFixture& creator, OfficeFixture& finder, const NewCustomerNumbers& n) {
  Office& mine = *finder.office;
  Office& theirs = *creator.office;
  // the finder's lists have been read to their ends
  for (Office* o : {&mine, &theirs}) {
    o->participants.custLast();
    o->participants.storeLast();
    o->participants.distrLast();
    ASSERT_TRUE(o->participants.custSelected(sample::kIvanova));
  }
  ASSERT_FALSE(mine.participants.custLocate(n.store));

  creator.participantDialogs.storeDialogs.push_back([&](StoreValues& v) {
    v.id = n.store;
    v.name = QStringLiteral("Склад на Садовой");
  });
  ASSERT_EQ(theirs.participants.storeNew(), n.store) << creator.seam.texts().join(" | ").toStdString();
  creator.participantDialogs.distrDialogs.push_back([&](DistrValues& v) {
    v.id = n.distributor;
    v.sponsorId = sample::kIvanova;
    v.name = QStringLiteral("Новикова Ольга");
    v.storeId = n.store;
  });
  ASSERT_EQ(theirs.participants.distrNew(), n.distributor) << creator.seam.texts().join(" | ").toStdString();
  ASSERT_TRUE(creator.seam.messages.empty()) << creator.seam.texts().join(" | ").toStdString();

  // by number, as the number fields of the pages search
  EXPECT_TRUE(mine.participants.custLocate(n.store));
  EXPECT_EQ(mine.participants.currentCustId(), n.store);
  EXPECT_EQ(mine.participants.custNumberList().field("CUST_NAME").toString(), "Склад на Садовой");
  EXPECT_TRUE(mine.participants.custLocate(n.distributor));
  EXPECT_TRUE(mine.participants.storeLocate(n.store));
  EXPECT_TRUE(mine.participants.distrLocate(n.distributor));
  EXPECT_EQ(mine.participants.distrList().field("DISTR_NAME").toString(), "Новикова Ольга");

  // the last-record arrows, from the first rows and from the old last rows
  EXPECT_FALSE(mine.participants.custFirst().isEmpty());
  EXPECT_EQ(mine.participants.custLast(), n.distributor);
  EXPECT_EQ(mine.participants.distrLast(), n.distributor);
  EXPECT_EQ(mine.participants.storeLast(), n.store);
  ASSERT_TRUE(mine.participants.custLocate(sample::kPetrov));
  EXPECT_EQ(mine.participants.custNext(), n.distributor);

  // the extended search: the user finds the number and presses "Выбрать"
  for (const QString& id : {n.store, n.distributor}) {
    SCOPED_TRACE(id.toStdString());
    finder.participantDialogs.richFinds.push_back([id, store = id == n.store](RichFind& f) {
      if (store) f.showKind(RichFind::Kind::Stores);
      f.findById(id);
      f.choose();
      return true;
    });
    ASSERT_TRUE(mine.participants.custSelected(sample::kIvanova));
    EXPECT_EQ(mine.participants.custRichFind(), id) << finder.seam.texts().join(" | ").toStdString();
    EXPECT_EQ(mine.participants.currentCustId(), id);
  }

  // an order of each: the new store's supply from the supplier, the new distributor's from it
  mine.core.curPage = page::kOrders;
  const struct {
    QString customer, sender;
  } orders[] = {{n.store, sample::kSupplier}, {n.distributor, n.store}};
  for (const auto& o : orders) {
    SCOPED_TRACE(o.customer.toStdString());
    ASSERT_TRUE(mine.participants.custLocate(o.customer));
    mine.core.curSupplier = o.sender;
    finder.orderDialogs.orderDialogs.push_back([](OrderValues&) {});
    finder.orderDialogs.itemsDialogs.push_back([](const ItemsContext&, QVector<ItemLine>& lines) {
      lines = {{1001, 2, Decimal(), Decimal()}};
    });
    const int id = mine.orders.orderNew();
    ASSERT_GT(id, 0) << finder.seam.texts().join(" | ").toStdString();
    EXPECT_EQ(finder.orderDialogs.ordersShown.back().custId, o.customer);
    EXPECT_EQ(mine.orders.currentOrderId(), id);
    EXPECT_EQ(mine.orders.orderList().field("ORDER_CUST_ID").toString(), o.customer);
    EXPECT_EQ(mine.orders.itemList().recordCount(), 1);
  }
  EXPECT_TRUE(finder.seam.messages.empty()) << finder.seam.texts().join(" | ").toStdString();
}

}  // namespace tvx::test
