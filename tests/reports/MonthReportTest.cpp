// The month report against a real database: the two text files byte by byte for each selection
// of distributors, the levels of the sponsor tree they are ordered by (cycles and self-sponsors
// included), marking the period's orders as sent, files replaced whole or not at all, the two
// workbooks with a distributor at two stores and one whose score is 0, the window's questions,
// and an order saved at another workstation while the report runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include "reports/MonthReport.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"
#include "util/Cp1251.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kDone = QStringLiteral("Отчет успешно сформирован!");
const QString kMarkedText = QStringLiteral("Данные отчета  отмечены как отправленные!");
const QString kMarkedBook = QStringLiteral("Данные отчета отмечены как отправленные!");
const QString kNotMarked = QStringLiteral("Произошла ошибка! Данные отчета не отмечены как отправленные!");

class MonthReportTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The sample office and, in the current period: Petrov (a newcomer under Ivanova) buying 3 of
  // 1002 and a catalogue that is not counted, an order of nothing but catalogues, and Sidorova, a
  // newcomer under Petrov registered today, whose name holds a tab and a line end, and whose lower
  // number puts her first unless the tree's levels order the list.
  Office& office() {
    Office& o = sampleOffice();
    const QString period = QString::number(o.core.curPeriod);
    execSql(db.path(),
            {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000099', '0000101', "
             "'0000002', 1000)",
             "insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME, DISTR_REG_DATE) values ('0000099', "
             "'Сидорова\tАнна\r\nВикторовна', current_date)",
             "insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
             "ORDER_TYPE, ORDER_SESSION_ID) values (10, '0000101', '0000001', current_date, " + period + ", 2, 0, 0)",
             "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (10, 1002, 3, 5, 50)",
             "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (10, 2001, 1, 0, 10)",
             "insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, "
             "ORDER_TYPE, ORDER_SESSION_ID) values (11, '0000101', '0000001', current_date, " + period + ", 2, 0, 0)",
             "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (11, 2001, 5, 0, 10)"});
    return o;
  }
  MonthReportValues values(int kind = MonthReportValues::TextFiles) {
    MonthReportValues v;
    v.period = office_->core.curPeriod;
    v.directory = out.path();
    v.kind = kind;
    return v;
  }
  QByteArray file(const char* name) {
    QFile f(out.filePath(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  static QByteArray lines(const QStringList& l) { return cp1251::encode(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }
  // A period of its own, a year after the current one, in which nobody bought anything.
  int emptyPeriod() {
    const int p = office_->core.curPeriod + 12;
    execSql(db.path(), {QStringLiteral("update or insert into PERIODS (PER_ID, PER_SHOT_NAME, PER_NAME, PER_FIRST_DATE, "
                                       "PER_LAST_DATE) values (%1, 'x', 'x', '2099-01-01', '2099-01-31') matching (PER_ID)")
                            .arg(p)});
    return p;
  }
  qint64 session(int order) { return scalar(QStringLiteral("select ORDER_SESSION_ID from ORDERS where ORDER_ID = %1").arg(order)); }

  void SetUp() override { office_ = &office(); }
  Office* office_ = nullptr;
  QTemporaryDir out;
};

const QStringList kTransfer = {"0000001\t0000100\t1001\t4\t1\t0000001", "0000001\t0000100\t1002\t2\t1\t0000001",
                               "0000001\t0000101\t1002\t3\t2\t0000001"};
const QString kIvanova = QStringLiteral("0000100\t\tИванова Мария Петровна");
const QString kPetrov = QStringLiteral("0000101\t0000100\tПетров Петр Петрович");
const QString kSidorova = QStringLiteral("0000099\t0000101\tСидорова Анна  Викторовна");

TEST_F(MonthReportTest, TextFilesForEachSelectionByteForByte) {
  struct Case {
    const char* name;
    int selection;
    QStringList distributors;
  };
  const Case cases[] = {{"All", MonthReportValues::AllDistributors, {kIvanova, kPetrov, kSidorova}},
                        {"Newcomers", MonthReportValues::NewDistributors, {kPetrov, kSidorova}},
                        {"RegisteredInThePeriod", MonthReportValues::RegisteredInPeriod, {kSidorova}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonthReportValues v = values();
    v.selection = c.selection;
    ASSERT_TRUE(office_->monthReport.make(v)) << seam.texts().join(" | ").toStdString();
    EXPECT_EQ(file(MonthReport::kDistributorsFile), lines(c.distributors));
    EXPECT_EQ(file(MonthReport::kTransferFile), lines(kTransfer));
    EXPECT_EQ(seam.texts().last(), kDone);
  }
  // nothing else in the folder: no temporary files left
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"DISTRS.txt", "TRANSFER.txt"}));
  EXPECT_EQ(session(sample::kOrderK115), 0);  // nothing marked unless asked
}

TEST_F(MonthReportTest, NothingBoughtGivesEmptyFiles) {
  MonthReportValues v = values();
  v.period = emptyPeriod();
  ASSERT_TRUE(office_->monthReport.make(v)) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(file(MonthReport::kTransferFile), QByteArray());
  EXPECT_EQ(file(MonthReport::kDistributorsFile), lines({kPetrov, kSidorova}));
}

TEST_F(MonthReportTest, SponsorLevelsSurviveCyclesAndSelfSponsors) {
  struct Member {
    const char* id;
    const char* sponsor;
    int level;
  };
  const Member members[] = {{"0000200", "0000200", 0},   // its own sponsor
                            {"0000201", "0000000", 0},   // the marker of no number
                            {"0000202", "0000201", 1},
                            {"0000203", "9999999", 0},   // a sponsor that is no customer
                            {"0000204", "0000202", 2},
                            {"0000210", "0000211", 5},   // a cycle: after the deepest level
                            {"0000211", "0000210", 5},
                            {"0000212", "0000211", 5}};  // below the cycle
  QStringList sql;
  for (const Member& m : members)
    sql << QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('%1', '%2', "
                          "'0000001', 1001)").arg(QLatin1String(m.id), QLatin1String(m.sponsor));
  // the deepest level of the rest: a chain of four under Ivanova
  sql << "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000300', '0000099', '0000001', 1000)"
      << "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000301', '0000300', '0000001', 1000)";
  execSql(db.path(), sql);
  ASSERT_TRUE(office_->monthReport.make(values()));
  for (const Member& m : members)
    EXPECT_EQ(scalar(QStringLiteral("select CUST_LEVEL from CUSTOMERS where CUST_ID = '%1'").arg(QLatin1String(m.id))),
              m.level)
        << m.id;
  EXPECT_EQ(scalar("select CUST_LEVEL from CUSTOMERS where CUST_ID = '0000301'"), 4);
  EXPECT_EQ(scalar("select CUST_LEVEL from CUSTOMERS where CUST_ID = '0000001'"), 0);  // a store is its own sponsor
}

TEST_F(MonthReportTest, MarkingGivesThePeriodsReportedOrdersOneNewSession) {
  execSql(db.path(), {"insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_PERIOD, ORDER_PC, ORDER_TYPE, "
                      "ORDER_SESSION_ID) values (12, '0000101', '0000001', 1, 2, 0, 0)"});
  MonthReportValues v = values();
  v.markSent = true;
  ASSERT_TRUE(office_->monthReport.make(v));
  EXPECT_EQ(seam.texts(), (QStringList{kMarkedText, kDone}));
  const qint64 s = session(sample::kOrderK115);
  EXPECT_GT(s, 0);
  EXPECT_EQ(session(sample::kOrderPlain), s);
  EXPECT_EQ(session(10), s);
  EXPECT_EQ(session(11), 0);  // nothing counted in it
  EXPECT_EQ(session(sample::kOrderOldPeriod), 0);
  EXPECT_EQ(session(12), 0);

  // reported once: the next report has no purchases left, unless the sessions are ignored
  v.markSent = false;
  ASSERT_TRUE(office_->monthReport.make(v));
  EXPECT_EQ(file(MonthReport::kTransferFile), QByteArray());
  v.ignoreSessions = true;
  ASSERT_TRUE(office_->monthReport.make(v));
  EXPECT_EQ(file(MonthReport::kTransferFile), lines(kTransfer));
  v.markSent = true;  // a second marking finds nothing left to mark and takes another session
  ASSERT_TRUE(office_->monthReport.make(v));
  EXPECT_EQ(session(sample::kOrderK115), s);
}

TEST_F(MonthReportTest, AFolderThatCannotBeWrittenStopsTheReportBeforeMarking) {
  // the old pair stays as it was
  QFile old(out.filePath("DISTRS.txt"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  MonthReportValues v = values();
  v.markSent = true;
  v.directory = out.filePath("no-such-folder");
  EXPECT_FALSE(office_->monthReport.make(v));
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.contains("no-such-folder/DISTRS.txt")) << seam.messages[0].text.toStdString();
  EXPECT_EQ(seam.messages[0].caption, MonthReport::caption());
  EXPECT_EQ(session(sample::kOrderK115), 0);
  EXPECT_EQ(file(MonthReport::kDistributorsFile), QByteArray("old"));

  // a file in the way of the second name: the first is not replaced either
  ASSERT_TRUE(QDir(out.path()).mkdir("TRANSFER.txt"));
  v.directory = out.path() + "/";
  EXPECT_FALSE(office_->monthReport.make(v));
  EXPECT_EQ(file(MonthReport::kDistributorsFile), QByteArray("old"));
  EXPECT_EQ(session(sample::kOrderK115), 0);
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DISTRS.txt"});
}

TEST_F(MonthReportTest, WorkbooksWithABlockPerDistributorAndStore) {
  // Ivanova also buys at the second store; Petrov buys only a sample whose score is 0
  const QString period = QString::number(office_->core.curPeriod);
  execSql(db.path(),
          {"insert into GOODS (GOOD_ARTICLE, GOOD_NAME, GOOD_SCORE, GOOD_SUPLLY_PRICE, GOOD_PRICE, GOOD_SERIE_ID, "
           "GOOD_TYPE) values (1003, 'Пробник', 0, 0, 0, 1, 1)",
           "delete from ITEMS where ITEM_ORDER_ID = 10",
           "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (10, 1003, 1, 0, 0)",
           "insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, ORDER_PC, ORDER_TYPE, "
           "ORDER_SESSION_ID) values (13, '0000100', '0000002', current_date, " + period + ", 2, 0, 0)",
           "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (13, 1001, 1, 10.5, 99.99)"});
  MonthReportValues v = values(MonthReportValues::Workbooks);
  v.selection = MonthReportValues::AllDistributors;
  v.mainStore = true;
  v.markSent = true;
  ASSERT_TRUE(office_->monthReport.make(v)) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.texts(), (QStringList{kMarkedBook, kDone}));
  ASSERT_EQ(documents.openedWorkbooks.size(), 2u);
  const QString name = office_->core.periodName(office_->core.curPeriod);

  const WorkbookDump list = readWorkbook(documents.openedWorkbooks[0]);
  EXPECT_EQ(list.text(1, 1), "Список новых дистрибьюторов за " + name);
  EXPECT_EQ(list.text(3, 1), "Номер");
  EXPECT_EQ(list.text(3, 20), "Примечание");
  const QStringList ivanova = {"0000100", "", "Иванова Мария Петровна", "08.03.1980", "Женщина", "", "", "",
                               "Российская Федерация", "", "", "", "Казань", "", "", "", "Дистрибьютор", "0000001",
                               "01.05.2019", ""};
  for (int c = 1; c <= 20; ++c) EXPECT_EQ(list.text(4, c), ivanova[c - 1]) << "column " << c;
  EXPECT_EQ(list.text(5, 1), "0000101");
  EXPECT_EQ(list.text(5, 5), "Мужчина");
  EXPECT_EQ(list.text(5, 17), "Новый");
  EXPECT_EQ(list.text(5, 18), "0000001");  // the main store instead of 0000002
  EXPECT_EQ(list.text(6, 5), "Не указан");
  EXPECT_EQ(list.cell(4, 1)["t"].toString(), "s");
  EXPECT_EQ(list.root["print_title_rows"].toString(), "$3:$3");

  const WorkbookDump book = readWorkbook(documents.openedWorkbooks[1]);
  EXPECT_EQ(book.text(1, 1), "Отчет за " + name);
  EXPECT_EQ(book.text(3, 1), "Отчет склада (0000001) Главный склад");
  EXPECT_EQ(book.text(5, 7), "Сумма баллов");
  EXPECT_EQ(book.text(6, 1), "0000100");
  EXPECT_EQ(book.text(6, 2), "Иванова Мария Петровна");
  EXPECT_EQ(book.number(6, 3), 1001);
  EXPECT_EQ(book.text(6, 4), "Крем для рук");
  EXPECT_EQ(book.number(6, 5), 4);
  EXPECT_EQ(book.number(6, 6), 10.5);
  EXPECT_EQ(book.number(6, 7), 42);
  EXPECT_EQ(book.number(7, 3), 1002);
  EXPECT_EQ(book.text(8, 1), "Итого:");
  EXPECT_EQ(book.number(8, 7), 52);
  // a score of 0 still closes its block
  EXPECT_EQ(book.text(10, 1), "0000101");
  EXPECT_EQ(book.number(10, 3), 1003);
  EXPECT_EQ(book.text(11, 1), "Итого:");
  EXPECT_EQ(book.number(11, 7), 0);
  // the same distributor at the next store starts a block of its own
  EXPECT_EQ(book.text(14, 1), "Отчет склада (0000002) Склад на Ленина");
  EXPECT_EQ(book.text(16, 1), "Номер");
  EXPECT_EQ(book.text(17, 1), "0000100");
  EXPECT_EQ(book.text(18, 1), "Итого:");
  EXPECT_EQ(book.number(18, 7), 10.5);
  QStringList merges;
  for (const QJsonValue& m : book.root["merges"].toArray()) merges << m.toString();
  merges.sort();
  EXPECT_EQ(merges, (QStringList{"A11:F11", "A14:G14", "A18:F18", "A1:G1", "A3:G3", "A6:A7", "A8:F8", "B6:B7"}));
  EXPECT_EQ(book.cell(6, 1)["v_align"].toString(), "top");
  EXPECT_GT(session(13), 0);
}

TEST_F(MonthReportTest, NoWorkbookWithoutPurchases) {
  MonthReportValues v = values(MonthReportValues::Workbooks);
  v.period = emptyPeriod();
  ASSERT_TRUE(office_->monthReport.make(v));
  EXPECT_TRUE(documents.openedWorkbooks.empty());
  EXPECT_EQ(seam.texts(), QStringList{kDone});
}

TEST_F(MonthReportTest, TheWindowsQuestionsAndItsReturn) {
  // opened with the current period and the home folder; the questions are asked with the window
  // open: the marking declined leaves it open with its check box focused, ignoring the sessions
  // declined leaves it open as it was, the last question answered Yes makes the report
  for (int i = 0; i < 3; ++i)
    reportDialogs.monthReportDialogs.push_back([this](MonthReportValues& v) {
      v.directory = out.path();
      v.markSent = true;
      v.ignoreSessions = true;
    });
  seam.answers = {mrNo, mrYes, mrNo, mrYes, mrYes, mrYes};
  EXPECT_TRUE(office_->monthReport.monthReport());
  ASSERT_EQ(reportDialogs.monthReportsShown.size(), 1u);  // one window, never closed meanwhile
  EXPECT_EQ(reportDialogs.monthReportsShown[0].period, office_->core.curPeriod);
  EXPECT_EQ(reportDialogs.monthReportsShown[0].directory, QDir::homePath());
  EXPECT_EQ(reportDialogs.monthReportsShown[0].kind, MonthReportValues::TextFiles);
  EXPECT_EQ(reportDialogs.monthReportsShown[0].selection, MonthReportValues::NewDistributors);
  ASSERT_EQ(reportDialogs.monthReportSaves.size(), 3u);
  EXPECT_TRUE(reportDialogs.monthReportSaves[0].focusMarkSent);
  EXPECT_FALSE(reportDialogs.monthReportSaves[1].focusMarkSent);
  EXPECT_FALSE(reportDialogs.monthReportSaves[2].focusMarkSent);
  EXPECT_EQ(reportDialogs.monthReportPeriods[0].size(), office_->core.readPeriods().size());
  const QString mark =
      "Вы уверены, что хотите пометить данные отчета как отправленные? Откат изменений не возможен!";
  const QString ignore = "Вы уверены, что хотите включить в отчет данные, помеченные как отправленные?";
  const QString goOn = "Формирование отчета может занять\rнесколько минут. Продолжить?";
  EXPECT_EQ(seam.texts(), (QStringList{mark, mark, ignore, mark, ignore, goOn, kMarkedText, kDone}));
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
  EXPECT_GT(session(sample::kOrderK115), 0);

  // cancelled: nothing happens
  seam.messages.clear();
  EXPECT_FALSE(office_->monthReport.monthReport());
  EXPECT_TRUE(seam.messages.empty());
}

// Another workstation saves a new order and changes an unsent one while the report is being
// written: what is marked is exactly what was written.
TEST_F(MonthReportTest, AnOrderSavedMeanwhileIsNeitherReportedNorMarked) {
  const QString period = QString::number(office_->core.curPeriod);
  fb::Attachment other;
  other.attach(db.params());
  documents.onOpenWorkbook = [&](const QString&) {
    if (documents.openedWorkbooks.size() != 1) return;
    fb::Transaction tr(other);
    tr.start();
    fb::Statement(tr, "insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, "
                      "ORDER_PC, ORDER_TYPE, ORDER_SESSION_ID) values (20, '0000101', '0000001', current_date, " +
                          period + ", 2, 0, 0)").execute();
    fb::Statement(tr, "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) "
                      "values (20, 1001, 7, 10.5, 99.99)").execute();
    tr.commit();
  };
  MonthReportValues v = values(MonthReportValues::Workbooks);
  v.markSent = true;
  ASSERT_TRUE(office_->monthReport.make(v));
  EXPECT_EQ(seam.texts(), (QStringList{kMarkedBook, kDone}));
  const WorkbookDump book = readWorkbook(documents.openedWorkbooks[1]);
  EXPECT_EQ(book.text(10, 1), "0000101");
  EXPECT_EQ(book.number(10, 3), 1002);  // Petrov's 7 of 1001 are not in it
  EXPECT_EQ(book.text(11, 1), "Итого:");
  EXPECT_EQ(session(20), 0);
  EXPECT_GT(session(10), 0);

  // an unsent order being changed elsewhere while the report marks: nothing is marked
  execSql(db.path(), {"update ORDERS set ORDER_SESSION_ID = 0"});
  documents.onOpenWorkbook = nullptr;
  seam.messages.clear();
  fb::Transaction pending(other);
  pending.start();
  fb::Statement(pending, "update ORDERS set ORDER_REMARK = 'changed' where ORDER_ID = 20").execute();
  ASSERT_TRUE(office_->monthReport.make(v));
  EXPECT_EQ(seam.texts(), (QStringList{kNotMarked, kDone}));
  pending.rollback();
  EXPECT_EQ(scalar("select count(*) from ORDERS where ORDER_SESSION_ID <> 0"), 0);
  other.detach();
}

}  // namespace
