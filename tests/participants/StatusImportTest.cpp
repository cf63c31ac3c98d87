// The status import against a real database: the newcomers of a number list become distributors,
// lines that do not name a newcomer exactly are skipped, and a failure changes nothing and says so.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/OfficeFixture.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

const QString kCaption = QStringLiteral("Изменение статусов дистрибьюторов");

class StatusImportTest : public ::testing::Test, public OfficeFixture {
 protected:
  Office& office() {
    Office& d = sampleOffice();
    // two more newcomers and a terminated distributor
    for (const auto& [id, type] : {std::pair{"0000102", 1000}, std::pair{"0000103", 1002}, std::pair{"0000104", 1000}})
      execSql(db.path(), {QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) "
                                         "values ('%1', '0000100', '0000002', %2)").arg(QLatin1String(id)).arg(type),
                          QStringLiteral("insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values ('%1', 'Н')")
                              .arg(QLatin1String(id))});
    return d;
  }
  QString file(const QByteArray& bytes) {
    const QString path = files.filePath(QStringLiteral("list%1.txt").arg(++count));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QString types() {
    QStringList out;
    for (const char* id : {"0000002", "0000100", "0000101", "0000102", "0000103", "0000104"})
      out << QString::number(scalar(QStringLiteral("select CUST_TYPE from CUSTOMERS where CUST_ID = '%1'").arg(QLatin1String(id))));
    return out.join(QLatin1Char(' '));
  }

  QTemporaryDir files;
  int count = 0;
};

TEST_F(StatusImportTest, OnlyListedNewcomersNamedExactlyChangeAndEachOnce) {
  Office& d = office();
  ASSERT_EQ(types(), "3 1001 1000 1000 1002 1000");
  participantDialogs.numberListFiles = {file("0000101\r\n0000101\r\n102\r\n0000103\r\n0000002\r\n0000555\r\n"
                                             "0000102 \r\n\r\n0000104")};
  EXPECT_EQ(d.participants.markNewCust(1000, 1001), 2);
  EXPECT_EQ(types(), "3 1001 1001 1000 1002 1001");
  EXPECT_EQ(seam.texts(), QStringList{"Статусы дистрибьюторов успешно изменены!"});
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  ASSERT_EQ(participantDialogs.numberListDialogs.size(), 1u);
  EXPECT_EQ(participantDialogs.numberListDialogs[0],
            (QStringList{"Импортировать список номеров дистрибьюторов из текстового файла",
                         "Текстовый файл (*.txt)", "IDList.txt"}));
  // the power-of-attorney store is kept
  EXPECT_EQ(scalarText("select CUST_STORE_ID from CUSTOMERS where CUST_ID = '0000101'"), sample::kLeninStore);
  EXPECT_FALSE(d.core.editTransaction().isActive());

  // UTF-8 with its byte-order mark and LF line ends; an empty file still succeeds
  EXPECT_EQ(d.participants.markNewCust(1000, 1001, file("\xEF\xBB\xBF" "0000102\n")), 1);
  EXPECT_EQ(d.participants.markNewCust(1000, 1001, file("")), 0);
  EXPECT_EQ(types(), "3 1001 1001 1001 1002 1001");
}

TEST_F(StatusImportTest, FailureInTheMiddleChangesNothing) {
  Office& d = office();
  const QString list = file("0000101\r\n0000102\r\n");
  {
    // another workstation holds 0000102: the second change fails after the lock timeout
    fb::Attachment other;
    other.attach({db.path(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
    fb::Transaction tr(other);
    tr.start();
    fb::Statement(tr, QStringLiteral("update CUSTOMERS set CUST_LEVEL = 1 where CUST_ID = '0000102'")).execute();
    EXPECT_EQ(d.participants.markNewCust(1000, 1001, list), -1);
    tr.rollback();
  }
  EXPECT_EQ(types(), "3 1001 1000 1000 1002 1000");
  EXPECT_EQ(seam.texts(), QStringList{"Произошла ошибка, статусы дистрибьюторов не изменены!" + kLockConflictTail});
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_FALSE(d.core.editTransaction().isActive());

  // a file that cannot be read is named with the reason, no restart asked for; a cancelled choice is silent
  seam.messages.clear();
  EXPECT_EQ(d.participants.markNewCust(1000, 1001, files.filePath("missing.txt")), -1);
  EXPECT_EQ(seam.texts(), QStringList{"Статусы дистрибьюторов не изменены: файл не прочитан.\rФайл: " +
                                      files.filePath("missing.txt") + "\rПричина: файл или папка не существует"});
  seam.messages.clear();
  EXPECT_EQ(d.participants.markNewCust(1000, 1001), -1);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(types(), "3 1001 1000 1000 1002 1000");
}

}  // namespace
