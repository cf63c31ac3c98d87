// Lists read by their keys: on a customer list with gaps in the numbers, repeated names and the
// no-store marker, every way of moving gives the same rows in the same order as reading the list
// from its start, without reading the rows before the one it goes to. Also the names joined into
// the orders and finance lists, and index statistics after bulk work.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "data/ListModel.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Customer numbers 5000000.. with every third number left out; the names repeat every 7.
constexpr int kExtra = 900;
QString extraId(int i) { return QString::number(5000000 + i * 3); }

class KeysetListTest : public ::testing::Test, public OfficeFixture {
 protected:
  Office& bigOffice() {
    fillSampleOffice(db.path());
    QStringList sql;
    sql << "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000000', '', '', 1000)";
    for (int i = 0; i < kExtra; ++i) {
      sql << QString("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('%1', '', '', 1000)")
                 .arg(extraId(i));
      if (i % 5 != 0)  // every fifth has no details: the look-up's text stands for its name
        sql << QString("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values ('%1', 'Однофамилец %2')")
                   .arg(extraId(i))
                   .arg(i % 7);
    }
    execSql(db.path(), sql);
    writeSettingsIni();
    Office& d = makeOffice();
    EXPECT_TRUE(d.core.connect());
    return d;
  }

  // The customer list as reading it from its start gives it: every row's values.
  QVector<QStringList> plainRows(Office& d) {
    ListDataSet plain(QStringLiteral("plain"), d.core.viewTransaction());
    plain.setSql(d.participants.custNumberList().sql());
    plain.open();
    return rowsOf(plain);
  }

  static QVector<QStringList> rowsOf(ListDataSet& ds) {
    QVector<QStringList> rows;
    const int n = ds.recordCount();
    for (int r = 0; r < n; ++r) {
      QStringList row;
      for (int c = 0; c < ds.fieldNames().size(); ++c) row << ds.value(r, c).toString();
      rows << row;
    }
    return rows;
  }
};

TEST_F(KeysetListTest, MovingByKeyGivesTheRowsInTheirOrder) {
  Office& d = bigOffice();
  const QVector<QStringList> expected = plainRows(d);
  ASSERT_EQ(expected.size(), 5 + 1 + kExtra);
  ASSERT_EQ(expected.front().front(), "0000000");  // the no-store marker comes first
  QStringList ids;
  for (const auto& r : expected) ids << r.front();

  ListDataSet& ds = d.participants.custNumberList();
  struct Case {
    QString id;
    bool found;
  };
  const Case cases[] = {
      {extraId(kExtra - 1), true},   // the last row
      {extraId(450), true},          // the middle, far past the first rows read
      {"0000000", true},             // the marker, at the top
      {sample::kPetrov, true},       // among the first rows read
      {QString::number(5000000 + 451 * 3 + 1), false},  // a gap between two numbers
      {"9999999", false},            // past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.toStdString());
    ds.open();
    ASSERT_TRUE(d.participants.custLocate(extraId(300)));  // start from a row away from both ends
    const int before = ds.current();
    EXPECT_EQ(d.participants.custLocate(c.id), c.found);
    if (!c.found) {
      EXPECT_EQ(ds.current(), before);  // not found: the position is kept
      EXPECT_EQ(d.participants.currentCustId(), extraId(300));
      continue;
    }
    EXPECT_EQ(d.participants.currentCustId(), c.id);
    // Only a window around the row has been read ...
    EXPECT_LE(ds.fetchedCount(), 400);
    const int at = int(ids.indexOf(c.id));
    // ... the neighbours are those of the whole list, also across the window's edges ...
    if (at > 0) {
      ASSERT_TRUE(ds.prior());
      EXPECT_EQ(d.participants.currentCustId(), ids[at - 1]);
      ASSERT_TRUE(ds.next());
    } else {
      EXPECT_TRUE(ds.bof());
      EXPECT_FALSE(ds.prior());
    }
    if (at + 1 < ids.size()) {
      ASSERT_TRUE(ds.next());
      EXPECT_EQ(d.participants.currentCustId(), ids[at + 1]);
      ASSERT_TRUE(ds.prior());
    } else {
      EXPECT_TRUE(ds.eof());
    }
    // ... and reading the rest before and after it gives the list row for row, name for name
    const QString current = d.participants.currentCustId();
    EXPECT_EQ(rowsOf(ds), expected);
    EXPECT_EQ(d.participants.currentCustId(), current);
    EXPECT_EQ(ds.current(), at);
  }
}

TEST_F(KeysetListTest, FirstLastAndRefreshKeepTheListsOrder) {
  Office& d = bigOffice();
  const QVector<QStringList> expected = plainRows(d);
  ListDataSet& ds = d.participants.custNumberList();

  EXPECT_EQ(d.participants.custLast(), expected.back().front());
  EXPECT_TRUE(ds.eof());
  EXPECT_LE(ds.fetchedCount(), 400);
  // walking back from the end meets every row, in reverse order
  for (int r = int(expected.size()) - 2; r >= 0; --r) {
    ASSERT_TRUE(ds.prior()) << r;
    ASSERT_EQ(d.participants.currentCustId(), expected[r].front()) << r;
  }
  EXPECT_TRUE(ds.bof());

  ASSERT_TRUE(d.participants.custLocate(extraId(700)));
  EXPECT_EQ(d.participants.custFirst(), "0000000");
  EXPECT_TRUE(ds.bof());

  // a re-read keeps the current row, also far down the list
  ASSERT_TRUE(d.participants.custLocate(extraId(800)));
  QSignalSpy moved(&ds, &ListDataSet::currentChanged);
  d.participants.custRefresh();
  EXPECT_EQ(d.participants.currentCustId(), extraId(800));
  EXPECT_EQ(moved.count(), 1);  // announced once
  EXPECT_LE(ds.fetchedCount(), 600);
}

TEST_F(KeysetListTest, AGridReadsTheRowsAboveAsItNeedsThem) {
  Office& d = bigOffice();
  ListDataSet& ds = d.participants.custNumberList();
  ListModel model(ds, {{"CUST_ID", "Номер"}, {"CUST_NAME", "Имя"}}, d.displayContext());
  ASSERT_TRUE(d.participants.custLocate(extraId(600)));
  const int rowsBefore = model.rowCount();
  ASSERT_TRUE(model.canFetchBefore());
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  const int added = model.fetchBefore();
  ASSERT_GT(added, 0);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 0);  // in front
  EXPECT_EQ(inserted[0][2].toInt(), added - 1);
  EXPECT_EQ(model.rowCount(), rowsBefore + added);
  // the current record is the same, its row moved down by as many
  EXPECT_EQ(d.participants.currentCustId(), extraId(600));
  EXPECT_EQ(model.index(ds.current(), 0).data().toString(), extraId(600));
  while (model.canFetchBefore()) model.fetchBefore();
  EXPECT_EQ(model.index(0, 0).data().toString(), "0000000");
  EXPECT_EQ(ds.current(), 5 + 1 + 600);
}

TEST_F(KeysetListTest, CancelledDialogsReReadNothing) {
  Office& d = sampleOffice();
  ASSERT_TRUE(d.participants.distrSelected(sample::kIvanova));
  ASSERT_TRUE(d.participants.storeSelected(sample::kLeninStore));
  QSignalSpy distrs(&d.participants.distrNumberList(), &ListDataSet::reopened);
  QSignalSpy stores(&d.participants.storeNumberList(), &ListDataSet::reopened);
  EXPECT_FALSE(d.participants.distrEdit());  // the script is empty: the dialog is cancelled
  EXPECT_FALSE(d.participants.storeEdit());
  ASSERT_EQ(participantDialogs.editorCalls.size(), 2u);
  EXPECT_EQ(distrs.count(), 0);
  EXPECT_EQ(stores.count(), 0);
  EXPECT_EQ(d.participants.currentDistrId(), sample::kIvanova);
  EXPECT_EQ(d.participants.currentStoreId(), sample::kLeninStore);
}

TEST_F(KeysetListTest, FinancesOpenOnTheirLastRowsAndReadTheRestOnDemand) {
  fillSampleOffice(db.path());
  // a grantee number without details
  QStringList sql{"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000777', '', '', 1000)"};
  const int period = periods::codeOf(QDate::currentDate());
  for (int i = 0; i < 500; ++i)
    sql << QString("insert into FINANCES (FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, "
                   "FIN_SUM, FIN_PAYDESK) values ('%1', '%2', current_date, %3, 1, 643, %4, 0)")
               .arg(sample::kMainStore, i % 3 ? sample::kLeninStore : QStringLiteral("0000777"))
               .arg(period)
               .arg(i);
  execSql(db.path(), sql);
  writeSettingsIni();
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect());
  d.core.curPage = page::kFinances;
  ASSERT_TRUE(d.participants.storeLocate(sample::kMainStore));
  d.money.finRefresh();
  ListDataSet& fin = d.money.financeList();
  EXPECT_TRUE(fin.eof());
  EXPECT_LE(fin.fetchedCount(), 300);
  const qint64 lastId = scalar(QString("select max(FIN_ID) from FINANCES where FIN_STORE_ID = '%1'").arg(sample::kMainStore));
  EXPECT_EQ(fin.field("FIN_ID").toInt(), lastId);
  // every record of the store, in number order, with the names joined as the look-up gives them
  const int n = fin.recordCount();
  EXPECT_EQ(n, scalar(QString("select count(*) from FINANCES where FIN_STORE_ID = '%1'").arg(sample::kMainStore)));
  for (int r = 0; r < n; ++r) {
    if (r > 0) ASSERT_LT(fin.value(r - 1, "FIN_ID").toInt(), fin.value(r, "FIN_ID").toInt());
    const QString grantee = fin.value(r, "FIN_GRANTEE_ID").toString();
    ASSERT_EQ(fin.value(r, "FIN_GRANTEE_NAME").toString(),
              scalarText(QString("select coalesce(nullif(FN_CUST_NAME('%1'), ''), 'Данные отсутствуют') from RDB$DATABASE")
                             .arg(grantee)))
        << grantee.toStdString();
  }
  EXPECT_EQ(fin.value(0, "FIN_STORE_NAME").toString(),
            scalarText(QString("select FN_CUST_NAME('%1') from RDB$DATABASE").arg(sample::kMainStore)));
  EXPECT_EQ(fin.field("FIN_ID").toInt(), lastId);  // still on the last record
}

TEST_F(KeysetListTest, OrderNamesJoinedAsTheLookUpGivesThem) {
  Office& d = sampleOffice();
  // an order of a number without details, sent by a store without a name
  execSql(db.path(), {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000500', '', '', 1000)",
                      "update STORES set STORE_NAME = '' where STORE_ID = '" + sample::kLeninStore + "'",
                      QString("insert into ORDERS (ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
                              "ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, ORDER_SUM_PRICES, ORDER_TYPE, "
                              "ORDER_SESSION_ID) values ('0000500', '%1', current_date, %2, 1, 0, 0, 0, 0, 0, 0, 0)")
                          .arg(sample::kLeninStore)
                          .arg(d.core.curPeriod)});
  for (const QString& cust : {sample::kIvanova, sample::kPetrov, QStringLiteral("0000500")}) {
    SCOPED_TRACE(cust.toStdString());
    d.core.curPage = page::kOrders;
    d.participants.custRefresh(cust);
    ListDataSet& orders = d.orders.orderList();
    const int n = orders.recordCount();
    for (int r = 0; r < n; ++r)
      for (const char* field : {"ORDER_CUST_ID", "ORDER_SENDER_ID"}) {
        const QString id = orders.value(r, field).toString();
        const QString name = orders.value(r, QString(field).replace("_ID", "_NAME")).toString();
        EXPECT_EQ(name, scalarText(QString("select coalesce(nullif(FN_CUST_NAME('%1'), ''), 'Данные отсутствуют') "
                                           "from RDB$DATABASE").arg(id)))
            << id.toStdString();
        EXPECT_EQ(orders.value(r, "ORDER_PERIOD_NAME").toString(),
                  scalarText(QString("select PER_NAME from PERIODS where PER_ID = %1").arg(orders.value(r, "ORDER_PERIOD").toInt())));
      }
    if (cust == "0000500") {
      ASSERT_EQ(n, 1);
      EXPECT_EQ(orders.value(0, "ORDER_CUST_NAME").toString(), "Данные отсутствуют");
      EXPECT_EQ(orders.value(0, "ORDER_SENDER_NAME").toString(), "Данные отсутствуют");
    }
  }
}

TEST_F(KeysetListTest, BulkWorkLeavesFreshIndexStatistics) {
  Office& d = sampleOffice();
  auto selectivity = [&] {
    return scalarValue("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = 'PK_GOODS'").toDouble();
  };
  const qint64 goods = scalar("select count(*) from GOODS");
  ASSERT_GT(goods, 1);
  EXPECT_EQ(selectivity(), 0.0);  // as a new database has it
  d.core.recomputeStatistics({QStringLiteral("GOODS")});
  EXPECT_NEAR(selectivity(), 1.0 / double(goods), 1e-6);
  // only the named tables
  EXPECT_EQ(scalarValue("select RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME = 'PK_ITEMS'").toDouble(), 0.0);
}

}  // namespace
