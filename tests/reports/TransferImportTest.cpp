// The import of a transfer file against a real database: the round trip from one office's month
// report into a second database (orders, lines and stock), and every way a file is refused or
// taken with its problems listed: lines that cannot be read, unknown stores, distributors and
// articles, missing stock, the questions, a failure while the orders are saved, empty, cancelled,
// UTF-8 and LF-only files, and a file of 50 MB.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "reports/MonthReport.h"
#include "reports/TransferImport.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kHeader = QStringLiteral("При импортировании отчета выявлены следующие ошибки:");
const QString kImported = QStringLiteral("Отчет успешно импортирован!");
const QString kSerious =
    QStringLiteral("Отчет содержит серьезные ошибки!\rИсправьте их и попробуйте импортировать отчет снова.");
const QString kAskImport =
    QStringLiteral("Отчет содержит ошибки.\rИмпортировать не смотря на это?\rВнимание! Откат изменений невозможен!");
const QString kAskSure = QStringLiteral("Вы уверены?");
const QString kFailed = QStringLiteral("Произошла ошибка вставки записи в базу данных.\rОтчет не был импортирован!");

class TransferImportTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The sample office with 10 of each counted article in stock at the main store.
  void SetUp() override {
    office_ = &sampleOffice();
    execSql(db.path(), {"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, 10)",
                        "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1002, 10)"});
    ordersBefore = scalar("select count(*) from ORDERS");
  }
  QString write(const QByteArray& bytes, const QString& name = QStringLiteral("transfer.txt")) {
    QFile f(files.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  bool import(const QByteArray& bytes) { return office_->transferImport.importFile(write(bytes)); }
  qint64 newOrders() { return scalar("select count(*) from ORDERS") - ordersBefore; }
  qint64 stock(int article) {
    return scalar(QStringLiteral("select RES_QTY from RESERVES where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' "
                                 "and RES_ARTICLE = %1").arg(article));
  }
  qint64 workRows() { return scalar("select count(*) from TEMP_TRANSFER"); }

  Office* office_ = nullptr;
  qint64 ordersBefore = 0;
  QTemporaryDir files;
};

TEST_F(TransferImportTest, AStoresMonthReportBecomesOrdersOfTheOffice) {
  // the store: a second database with the sample, whose month report is imported here
  TestDatabase storeDb;
  fillSampleOffice(storeDb.path());
  QTemporaryDir storeData, out;
  {
    QFile ini(storeData.filePath("Settings.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("DataBaseName=" + storeDb.path().toUtf8() + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=STORE\r\n");
  }
  ScriptedSeam storeSeam;
  Office store(storeSeam, participantDialogs, catalogueDialogs, orderDialogs, moneyDialogs, bonusDialogs, stockReportDialogs,
               reportDialogs, documents, QCoreApplication::applicationDirPath(), storeData.path());
  ASSERT_TRUE(store.core.connect());
  MonthReportValues v;
  v.period = store.core.curPeriod;
  v.directory = out.path();
  v.markSent = true;
  ASSERT_TRUE(store.monthReport.make(v));
  const QString transfer = out.filePath(MonthReport::kTransferFile);

  ASSERT_TRUE(office_->transferImport.importFile(transfer)) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.texts(), QStringList{kImported});
  EXPECT_TRUE(office_->transferImport.log().isEmpty());
  // one order from the store to Ivanova with the lines of the file, priced in the store's sale
  // category, in the current period, with the remark of the import
  EXPECT_EQ(newOrders(), 1);
  const qint64 order = scalar("select max(ORDER_ID) from ORDERS");
  const auto field = [&](const char* f) {
    return scalarText(QStringLiteral("select %1 from ORDERS where ORDER_ID = %2").arg(QLatin1String(f)).arg(order));
  };
  EXPECT_EQ(field("ORDER_CUST_ID"), sample::kIvanova);
  EXPECT_EQ(field("ORDER_SENDER_ID"), sample::kMainStore);
  EXPECT_EQ(field("ORDER_PC"), "2");
  EXPECT_EQ(field("ORDER_PERIOD"), QString::number(office_->core.curPeriod));
  EXPECT_EQ(field("ORDER_SESSION_ID"), "0");
  EXPECT_EQ(field("ORDER_CR_OC"), "TST01");
  EXPECT_TRUE(field("ORDER_REMARK").startsWith(
      "Заказ создан автоматически при импортировании из отчета. Дата импортирования: " +
      QDate::currentDate().toString("dd.MM.yyyy") + " г. "));
  EXPECT_EQ(field("ORDER_SUM_SCORES"), "52.00");
  EXPECT_EQ(field("ORDER_SUM_PRICES"), "499.96");
  EXPECT_EQ(scalar(QStringLiteral("select ITEM_QTY from ITEMS where ITEM_ORDER_ID = %1 and ITEM_ARTICLE = 1001").arg(order)), 4);
  EXPECT_EQ(scalar(QStringLiteral("select ITEM_QTY from ITEMS where ITEM_ORDER_ID = %1 and ITEM_ARTICLE = 1002").arg(order)), 2);
  EXPECT_EQ(stock(1001), 6);
  EXPECT_EQ(stock(1002), 8);
  EXPECT_EQ(workRows(), 0);
}

TEST_F(TransferImportTest, LinesOfAStoreAndDistributorAreSummedIntoOneOrder) {
  // with LF line ends, a UTF-8 byte-order mark and only four fields; two distributors
  ASSERT_TRUE(import("\xEF\xBB\xBF" "0000001\t0000100\t1001\t1\n0000001\t0000101\t1001\t2\n0000001\t0000100\t1001\t3\n"
                     "0000001\t0000100\t1002\t0\n"));
  EXPECT_EQ(office_->transferImport.ordersCreated(), 2);
  EXPECT_EQ(newOrders(), 2);
  EXPECT_EQ(scalar("select sum(I.ITEM_QTY) from ITEMS I join ORDERS O on O.ORDER_ID = I.ITEM_ORDER_ID "
                   "where O.ORDER_ID > 3 and O.ORDER_CUST_ID = '0000100' and I.ITEM_ARTICLE = 1001"), 4);
  EXPECT_EQ(scalar("select count(*) from ITEMS I join ORDERS O on O.ORDER_ID = I.ITEM_ORDER_ID "
                   "where O.ORDER_ID > 3 and O.ORDER_CUST_ID = '0000100' and I.ITEM_ARTICLE = 1002 and I.ITEM_QTY = 0"), 1);
  EXPECT_EQ(stock(1001), 4);
}

struct Refused {
  const char* name;
  QByteArray file;
  QStringList log;         // after the header; empty: no log window
  std::deque<int> answers;  // to the questions
  QStringList messages;
};

class TransferImportRefusal : public TransferImportTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(TransferImportRefusal, NothingIsImported) {
  const Refused& c = GetParam();
  seam.answers = c.answers;
  EXPECT_FALSE(import(c.file));
  if (c.log.isEmpty()) {
    EXPECT_TRUE(seam.logs.empty());
  } else {
    ASSERT_EQ(seam.logs.size(), 1u);
    EXPECT_EQ(seam.logs[0], QStringList{kHeader} + c.log);
  }
  EXPECT_EQ(seam.texts(), c.messages);
  for (const RecordedMessage& m : seam.messages) EXPECT_EQ(m.caption, TransferImport::caption());
  EXPECT_EQ(newOrders(), 0);
  EXPECT_EQ(stock(1001), 10);
  EXPECT_EQ(workRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferImportRefusal,
    ::testing::Values(
        Refused{"UnknownReferences",
                "0000007\t0000100\t1001\t1\r\n0000001\t0000555\t1001\t1\r\n0000001\t0000100\t4242\t1\r\n"
                "0000001\t0000001\t1001\t1\r\n",
                {"Склад с номером \"0000007\" отсутствует в базе данных.",
                 "Дистрибьютор с номером \"0000001\" отсутствует в базе данных.",
                 "Дистрибьютор с номером \"0000555\" отсутствует в базе данных.",
                 "Продукт с артикулом \"4242\" отсутствует в базе данных.",
                 "Пересписание продукта с артикулом \"4242\". Пересписано 1 штук.",
                 "Пересписание продукта с артикулом \"1001\". Пересписано 1 штук."},
                {},
                {kSerious}},
        Refused{"BadLinesDeclined",
                "0000001\t0000100\t1001\t1\r\n\r\n0000001\t0000100\r\n0000001\t0000100\tx\t1\r\n"
                "0000001\t0000100\t1001\t99999999999\r\n",
                {"Строка № 2 содержит некорректные данные: ",
                 "Строка № 3 содержит некорректные данные: 0000001\t0000100",
                 "Строка № 4 содержит некорректные данные: 0000001\t0000100\tx\t1",
                 "Строка № 5 содержит некорректные данные: 0000001\t0000100\t1001\t99999999999"},
                {mrNo},
                {kAskImport}},
        Refused{"MissingStockNotConfirmedTwice",
                "0000001\t0000100\t1001\t11\r\n0000001\t0000101\t1002\t-1\r\n",
                {"Пересписание продукта с артикулом \"1001\". Пересписано 1 штук."},
                {mrYes, mrNo},
                {kAskImport, kAskSure}},
        Refused{"SavingFails",  // the summed quantity does not fit a line
                "0000001\t0000100\t1001\t2000000000\r\n0000001\t0000100\t1001\t2000000000\r\n",
                {"Пересписание продукта с артикулом \"1001\". Пересписано 3999999990 штук."},
                {mrYes, mrYes},
                {kAskImport, kAskSure, kFailed}},
        Refused{"NulInALine",  // (a file in UTF-16, say): shown as a sign, the line not cut there
                QByteArray("0\0" "1\0\r\0\n\0", 8),
                {QStringLiteral("Строка № 1 содержит некорректные данные: 0\u24001\u2400"),
                 QStringLiteral("Строка № 2 содержит некорректные данные: \u2400"),
                 QStringLiteral("Строка № 3 содержит некорректные данные: \u2400")},
                {mrNo},
                {kAskImport}},
        Refused{"EveryLineBadAndAccepted", "a\r\nb\r\n",
                {"Строка № 1 содержит некорректные данные: a", "Строка № 2 содержит некорректные данные: b"},
                {mrYes, mrYes},
                {kAskImport, kAskSure}}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST_F(TransferImportTest, ProblemsAcceptedTwiceImportTheRest) {
  seam.answers = {mrYes, mrYes};
  ASSERT_TRUE(import("0000001\t0000100\t1001\t12\r\nnot a line\r\n"));
  EXPECT_EQ(seam.logs[0], (QStringList{kHeader, "Строка № 2 содержит некорректные данные: not a line",
                                       "Пересписание продукта с артикулом \"1001\". Пересписано 2 штук."}));
  EXPECT_EQ(seam.texts(), (QStringList{kAskImport, kAskSure, kImported}));
  EXPECT_EQ(stock(1001), -2);
}

TEST_F(TransferImportTest, EmptyCancelledUnreadableAndHugeFiles) {
  const QString empty = write("");
  EXPECT_FALSE(office_->transferImport.importFile(empty));
  EXPECT_EQ(seam.texts(), QStringList{"Файл \"" + empty + "\" пустой!"});

  seam.messages.clear();
  EXPECT_FALSE(office_->transferImport.importTransfer());
  ASSERT_EQ(reportDialogs.transferFileDialogs.size(), 1u);
  EXPECT_EQ(reportDialogs.transferFileDialogs[0][0], "Импортировать отчет склада из текстового файла");
  EXPECT_EQ(reportDialogs.transferFileDialogs[0][2], "transfer.txt");
  EXPECT_EQ(seam.texts(), QStringList{"Действие отменено! Для импортирования отчета необходимо указать файл, который его "
                                      "содержит (по умолчанию transfer.txt)."});

  seam.messages.clear();
  EXPECT_FALSE(office_->transferImport.importFile(files.filePath("none.txt")));
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, files.filePath("none.txt") + ": файл или папка не существует");

  // 50 MB without a line end: one line that cannot be read, quoted shortened
  seam.messages.clear();
  QByteArray huge(50 * 1024 * 1024, '7');
  huge[3] = '\t';
  EXPECT_FALSE(import(huge));
  ASSERT_EQ(seam.logs.size(), 1u);
  ASSERT_EQ(seam.logs[0].size(), 2);
  EXPECT_EQ(seam.logs[0][1], "Строка № 1 содержит некорректные данные: 777\t" + QString(246, '7') + "…");
  EXPECT_EQ(newOrders(), 0);

  // chosen in the dialog, the file is imported
  seam.messages.clear();
  reportDialogs.transferFiles.push_back(write("0000001\t0000100\t1001\t1\r\n", "TRANSFER.txt"));
  seam.periodChoices.push_back(office_->core.curPeriod);
  seam.answers = {mrYes};
  EXPECT_TRUE(office_->transferImport.importTransfer());
  EXPECT_EQ(newOrders(), 1);
}

// The launcher asks the period the orders go into, the current one proposed, and says how many
// orders go into which period before it writes them.
TEST_F(TransferImportTest, TheLauncherAsksThePeriodAndSaysWhereTheOrdersGo) {
  const int current = office_->core.curPeriod;
  const int other = periods::monthOf(current) == 12 ? current - 1 : current + 1;  // this year's periods exist
  const QString file = write("0000001\t0000100\t1001\t1\r\n0000001\t0000101\t1002\t1\r\n");
  const QString question = QStringLiteral("Будет создано заказов: 2 (отчет склада 0000001).\rЗаказы войдут в отчетный "
                                          "период \"%1\".\rИмпортировать отчет?")
                               .arg(office_->core.periodName(other));
  struct Case {
    const char* name;
    int period;  // chosen; 0: the choice cancelled
    std::deque<int> answers;
    QStringList messages;
    int orders;
  };
  const Case cases[] = {
      {"cancelled", 0, {}, {}, 0},
      {"declined", other, {mrNo}, {question}, 0},
      {"confirmed", other, {mrYes}, {question, kImported}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam.messages.clear();
    seam.periodsPreselected.clear();
    reportDialogs.transferFiles.push_back(file);
    seam.periodChoices = {c.period};
    seam.answers = c.answers;
    EXPECT_EQ(office_->transferImport.importTransfer(), c.orders > 0);
    EXPECT_EQ(seam.periodsPreselected, std::vector<int>{current});
    ASSERT_FALSE(seam.periodListsShown.empty());
    EXPECT_EQ(seam.periodListsShown.back().size(), 12);
    EXPECT_EQ(seam.texts(), c.messages);
    EXPECT_EQ(newOrders(), c.orders);
    EXPECT_EQ(workRows(), 0);
  }
  EXPECT_EQ(scalar(QString("select count(*) from ORDERS where ORDER_ID > 3 and ORDER_PERIOD = %1").arg(other)), 2);
  EXPECT_EQ(office_->core.curPeriod, current);  // the period chosen for the import steers nothing else
}

// A report imported before is recognised by its sales in any copy of it: the user is asked (the
// window), it is refused (the batch mode) or imported again when that is allowed; each import
// made is recorded in the same unit of work as its orders.
TEST_F(TransferImportTest, AReportImportedBeforeIsRecognisedByItsSales) {
  using Repeat = TransferImport::Repeat;
  ASSERT_TRUE(import("0000001\t0000100\t1001\t1\r\n0000001\t0000101\t1002\t2\r\n"));
  EXPECT_EQ(newOrders(), 2);
  // another copy: other line order and ends, one quantity split over two lines
  const QString copy = write("0000001\t0000101\t1002\t1\n0000001\t0000100\t1001\t1\n0000001\t0000101\t1002\t1\n", "copy.txt");
  const QString before = QStringLiteral("Отчет склада 0000001 с теми же продажами уже импортирован ");
  const QString where = QStringLiteral(" в отчетный период \"%1\" (заказов: 2).").arg(office_->core.periodName(office_->core.curPeriod));
  struct Case {
    const char* name;
    Repeat repeat;
    std::deque<int> answers;
    bool imported;
    QString tail;  // of the one message before the success message
  };
  const Case cases[] = {
      {"asked, declined", Repeat::Ask, {mrNo}, false, "\rИмпортировать его еще раз? Все его заказы будут созданы повторно."},
      {"refused", Repeat::Refuse, {}, false, "\rОтчет не импортирован повторно."},
      {"allowed", Repeat::Allow, {}, true, ""},
      {"asked, confirmed", Repeat::Ask, {mrYes}, true, "\rИмпортировать его еще раз? Все его заказы будут созданы повторно."},
  };
  int orders = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam.messages.clear();
    seam.answers = c.answers;
    TransferImport::Options o;
    o.repeat = c.repeat;
    EXPECT_EQ(office_->transferImport.importFile(copy, o), c.imported);
    if (c.imported) orders += 2;
    EXPECT_EQ(newOrders(), orders);
    EXPECT_EQ(workRows(), 0);
    if (c.tail.isEmpty()) {
      EXPECT_EQ(seam.texts(), QStringList{kImported});
      continue;
    }
    ASSERT_FALSE(seam.messages.empty());
    const QString& m = seam.messages[0].text;
    EXPECT_TRUE(m.startsWith(before)) << m.toStdString();
    EXPECT_TRUE(m.contains(where)) << m.toStdString();
    EXPECT_TRUE(m.endsWith(c.tail)) << m.toStdString();
    EXPECT_EQ(m.contains("Всего импортирован раз: 2."), QString(c.name) == "asked, confirmed") << m.toStdString();
    EXPECT_EQ(seam.messages.size(), c.imported ? 2u : 1u);
  }
  EXPECT_EQ(scalar("select count(*) from TRANSFER_IMPORTS"), 3);
  EXPECT_EQ(scalar("select count(distinct TI_HASH) from TRANSFER_IMPORTS"), 1);
  EXPECT_EQ(scalarText("select max(TI_FILE_NAME) from TRANSFER_IMPORTS"), "transfer.txt");
  EXPECT_EQ(scalarText("select min(TI_STORE_ID) from TRANSFER_IMPORTS"), "0000001");

  // other sales are another report; an import that fails records nothing
  seam.messages.clear();
  EXPECT_TRUE(import("0000001\t0000100\t1001\t2\r\n0000001\t0000101\t1002\t2\r\n"));
  EXPECT_EQ(seam.texts(), QStringList{kImported});
  seam.answers = {mrYes, mrYes};
  EXPECT_FALSE(import("0000001\t0000100\t1001\t2000000000\r\n0000001\t0000100\t1001\t2000000000\r\n"));
  EXPECT_EQ(scalar("select count(*) from TRANSFER_IMPORTS"), 4);
}

TEST_F(TransferImportTest, WorkRowsLeftBehindOrOfAnotherWorkstationAreNotImported) {
  // a committed row of this operator from an earlier run, and the rows another workstation with
  // the same operator code is loading right now
  execSql(db.path(), {"insert into TEMP_TRANSFER values ('TST01', '0000007', '0000100', 1001, 1)"});
  fb::Attachment other;
  other.attach(db.params());
  fb::Transaction tr(other);
  tr.start();
  fb::Statement(tr, "execute procedure SP_INSERT_TEMP_TRANSFER('TST01', '0000001', '0000101', 1002, 5)").execute();
  ASSERT_TRUE(import("0000001\t0000100\t1001\t1\r\n"));
  EXPECT_EQ(newOrders(), 1);
  EXPECT_EQ(scalar("select count(*) from ORDERS where ORDER_CUST_ID = '0000101'"), 0);
  tr.rollback();
  other.detach();
  EXPECT_EQ(workRows(), 0);
}

// ------------------------------------------------------------------ the orders written at once

// The same transfer rows turned into orders on two copies of one office: by the walk that saves
// each order through SP_INSERT_ORDER, SP_INSERT_TEMP_ITEMS and SP_SAVE_ORDER, and by the
// statements over all rows that the import uses. Every column of the orders, lines and balances
// must come out the same, and so must the order numbers drawn.
class TransferSaveTest : public ::testing::Test {
 protected:
  // The sample office, with a balance row whose quantity is unknown, one of another period, and
  // transfer rows: summed lines, a line of 0, a return (negative), a store buying from another
  // store (its stock grows), sales that cancel out on one balance, and another operator's row.
  TransferSaveTest() {
    for (TestDatabase* d : {&walk, &statements}) {
      fillSampleOffice(d->path());
      QStringList sql{"insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1001, 10)",
                      "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000001', 1002, null)",
                      "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (1, '0000002', 2001, 7)"};
      for (const char* row : {"'TST01', '0000001', '0000100', 1001, 3", "'TST01', '0000001', '0000100', 1001, 2",
                              "'TST01', '0000001', '0000100', 1002, 0", "'TST01', '0000001', '0000101', 1002, 4",
                              "'TST01', '0000001', '0000101', 2001, -2", "'TST01', '0000002', '0000001', 1001, 5",
                              "'TST01', '0000002', '0000001', 2001, 1", "'TST01', '0000001', '0000002', 2001, 1",
                              "'TST01', '0000001', '0000002', 2001, -1", "'TST01', '0000002', '0000100', 1002, 6",
                              "'TST01', '0000002', '0000101', 2001, 2", "'TST01', '0000002', '0000100', 2001, -3",
                              "'OTHER', '0000001', '0000100', 1001, 100"})
        sql << QStringLiteral("insert into TEMP_TRANSFER (TT_OC, TT_STORE_ID, TT_CUST_ID, TT_ARTICLE, TT_QTY) values (%1)")
                   .arg(QLatin1String(row));
      execSql(d->path(), sql);
    }
  }

  // Runs the procedure over the operator's rows with fixed stamps; false when the server refused.
  static bool save(const TestDatabase& d, const char* procedure) {
    fb::Attachment att;
    att.attach(d.params());
    fb::Transaction tr(att);
    tr.start();
    try {
      fb::Statement st(tr, QStringLiteral("execute procedure %1('TST01', 24310, 'Импорт', '2026-12-13', '10:20:30')")
                               .arg(QLatin1String(procedure)));
      st.execute();
    } catch (const fb::Error&) {
      tr.rollback();
      return false;
    }
    tr.commit();
    return true;
  }

  // Every row of the orders, lines and balances, and the order generator.
  static QStringList dump(const TestDatabase& d) {
    fb::Attachment att;
    att.attach(d.params());
    fb::Transaction tr(att, true);
    tr.start();
    QStringList rows;
    for (const char* sql : {"select * from ORDERS order by ORDER_ID", "select * from ITEMS order by 1, 2",
                            "select * from RESERVES order by 1, 2, 3", "select gen_id(GEN_ORDERS_ID, 0) from RDB$DATABASE",
                            "select count(*) from TEMP_TRANSFER"}) {
      fb::Statement q(tr, QLatin1String(sql));
      q.open();
      while (q.next()) {
        QStringList fields;
        for (const fb::Value& v : q.row()) fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        rows << fields.join(QLatin1Char('|'));
      }
    }
    tr.rollback();
    return rows;
  }

  TestDatabase walk, statements;
};

TEST_F(TransferSaveTest, WritesWhatSavingEachOrderWrites) {
  const QStringList before = dump(statements);
  ASSERT_TRUE(save(walk, "SP_IMPORT_TEMP_TRANSFER"));
  ASSERT_TRUE(save(statements, "SP_SAVE_TEMP_TRANSFER"));
  const QStringList expected = dump(walk), got = dump(statements);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.size() - before.size(), 6 + 10 + 4);  // six orders, ten lines, four new balances
  // the unknown quantity becomes a number, a store's purchase adds to its stock, and a balance
  // whose moves cancel out is still made (store 2, article 2001: 1 and 2 sold, 3 given back)
  EXPECT_TRUE(got.contains("0|0000001|1002|-4"));
  EXPECT_TRUE(got.contains("0|0000001|2001|3"));
  EXPECT_TRUE(got.contains("0|0000002|2001|0"));
}

TEST_F(TransferSaveTest, RefusesWhatSavingEachOrderRefuses) {
  // an article not in the catalogue, a buyer who is no customer, a summed quantity that does not
  // fit a line: both ways refuse, and nothing is written
  for (const char* row : {"'TST01', '0000002', '0000100', 4242, 1", "'TST01', '0000002', '0000555', 1001, 1",
                          "'TST01', '0000002', '0000100', 1001, 2000000000"}) {
    SCOPED_TRACE(row);
    TestDatabase a, b;
    for (TestDatabase* d : {&a, &b}) {
      fillSampleOffice(d->path());
      execSql(d->path(), {QStringLiteral("insert into TEMP_TRANSFER (TT_OC, TT_STORE_ID, TT_CUST_ID, TT_ARTICLE, TT_QTY) "
                                         "values ('TST01', '0000002', '0000100', 1001, 2000000000)"),
                          QStringLiteral("insert into TEMP_TRANSFER (TT_OC, TT_STORE_ID, TT_CUST_ID, TT_ARTICLE, TT_QTY) "
                                         "values (%1)").arg(QLatin1String(row))});
    }
    const QStringList before = dump(b);
    EXPECT_FALSE(save(a, "SP_IMPORT_TEMP_TRANSFER"));
    EXPECT_FALSE(save(b, "SP_SAVE_TEMP_TRANSFER"));
    EXPECT_EQ(dump(b), before);
  }
}

}  // namespace
