// The workbook reader on the files real tools write (the corpus of support/make_producers.py):
// every producer's sheet gives the cells a spreadsheet program shows, kind by kind: shared and
// inline strings, part names absolute (openpyxl, pandas) or relative, numbers, formulas by their
// computed result, booleans, dates, error cells, merges; .xlsx, .xls and .ods. And the reading
// program: a program of its own, which ends with the program that started it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

#include "spreadsheet/SheetReader.h"
#include "support/Producers.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The grid as lines "kind:text | kind:text | kind:text", "-" for an empty cell.
QStringList rendered(const sheet::CellGrid& g) {
  QStringList lines;
  for (int r = 1; r <= g.rows; ++r) {
    QStringList cells;
    for (int c = 1; c <= g.columns; ++c) {
      const sheet::Cell& cell = g.at(r, c);
      static const char* const kinds = "-NTBDE";
      cells << (cell.kind == sheet::Cell::Kind::Empty ? QStringLiteral("-")
                                                      : QChar::fromLatin1(kinds[int(cell.kind)]) + QLatin1Char(':') + cell.text());
    }
    lines << cells.join(QStringLiteral(" | "));
  }
  return lines;
}

// The sheet of make_producers.py as every producer that can write it all shows it.
const QStringList kFullSheet = {
    "T:Номер | T:ФИО | T:Бонус",
    "N:100 | T:IVANOVA M | N:1000.5",
    "T:0000101 | T:PETROV P | N:-150",
    "N:102 | T:SIDOROV S | N:1000",       // =500*2
    "N:103 | T:NEWCOMER N | T:1 234,56",
    "N:104 | T:DATE D | D:01.12.2026",
    "N:105 | T:BOOL B | B:True",
    "N:106 | T:ERROR E | E:#DIV/0!",      // =1/0
    "N:107 | T:EMPTY E | -",
    "N:108 | T:MERGED M | N:300",         // merged with the cell below
    "N:109 | T:UNDER MERGE U | -",
    "T:итого | - | N:2385.06",
    "N:110 | T:Кириллица К | N:42",
};

QStringList withRow(QStringList sheet, int row, const QString& line) {
  sheet[row - 1] = line;
  return sheet;
}

struct Producer {
  const char* file;
  QStringList expected;
};

class Producers : public ::testing::TestWithParam<Producer> {};

}  // namespace

TEST_P(Producers, TheSheetReadsAsASpreadsheetProgramShowsIt) {
  const QString path = producerFile(QString::fromLatin1(GetParam().file));
  TVX_REQUIRE_PRODUCER(path, QString::fromLatin1(GetParam().file));
  const sheet::CellGrid g = sheet::readFirstSheet(path);
  EXPECT_EQ(rendered(g), GetParam().expected);
  // the reader in this process gives the same cells
  EXPECT_EQ(rendered(sheet::readFirstSheetHere(path)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    RealTools, Producers,
    ::testing::Values(
        Producer{"xlsxwriter.xlsx", kFullSheet},          // shared strings, relative part names
        Producer{"xlsxwriter-inline.xlsx", kFullSheet},   // inline strings
        // openpyxl names its parts absolutely and saves a formula without its result
        Producer{"openpyxl.xlsx", withRow(kFullSheet, 4, "N:102 | T:SIDOROV S | E:")},
        Producer{"pandas-openpyxl.xlsx", {"T:Номер | T:ФИО | T:Бонус", "N:100 | T:IVANOVA M | N:1000.5",
                                          "T:0000101 | T:PETROV P | N:-150", "N:103 | T:NEWCOMER N | T:1 234,56",
                                          "N:104 | T:DATE D | D:01.12.2026", "N:105 | T:BOOL B | B:True",
                                          "N:107 | T:EMPTY E | -", "T:итого | - | N:2385.06",
                                          "N:110 | T:Кириллица К | N:42"}},
        Producer{"pandas-xlsxwriter.xlsx", {"T:Номер | T:ФИО | T:Бонус", "N:100 | T:IVANOVA M | N:1000.5",
                                            "T:0000101 | T:PETROV P | N:-150", "N:103 | T:NEWCOMER N | T:1 234,56",
                                            "N:104 | T:DATE D | D:01.12.2026", "N:105 | T:BOOL B | B:True",
                                            "N:107 | T:EMPTY E | -", "T:итого | - | N:2385.06",
                                            "N:110 | T:Кириллица К | N:42"}},
        Producer{"libreoffice.xlsx", kFullSheet}, Producer{"libreoffice.xls", kFullSheet},
        Producer{"libreoffice.ods", kFullSheet}),
    [](const ::testing::TestParamInfo<Producer>& i) {
      std::string n = i.param.file;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// The reader is the reading program, started afresh (not a copy of this process), and holds
// nothing of this process's open files (a database, say) while it reads.
TEST(ReadingProgram, IsAProgramOfItsOwnHoldingNoneOfTheProgramsFiles) {
  const QString book = producerFile(QStringLiteral("xlsxwriter.xlsx"));
  TVX_REQUIRE_PRODUCER(book, QStringLiteral("xlsxwriter.xlsx"));
  QFile source(book);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("book.xlsx"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QFile held(dir.filePath(QStringLiteral("held.fdb")));  // a file this process holds open
  ASSERT_TRUE(held.open(QIODevice::WriteOnly));

  sheet::CellGrid grid;
  QString failure;
  QThread* reading = QThread::create([&] {
    try {
      grid = sheet::readFirstSheet(fifo);
    } catch (const sheet::ReadError& e) {
      failure = QString::fromUtf8(e.what()) + QLatin1Char(' ') + e.detail();
    }
  });
  reading->start();
  QFile writer(fifo);
  ASSERT_TRUE(writer.open(QIODevice::WriteOnly));  // lets both the check and the reader open it
  // the reader: a child of this process, waiting for the workbook's bytes
  QString child;
  for (int i = 0; i < 100 && child.isEmpty(); ++i) {
    QThread::msleep(50);
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
      QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray s = stat.readAll();
      const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
      if (fields.size() > 1 && fields[1].toLongLong() == QCoreApplication::applicationPid()) child = pid;
    }
  }
  ASSERT_FALSE(child.isEmpty()) << "no reading process";
  EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).symLinkTarget(),
            QFileInfo(QStringLiteral(TVX_SHEET_READER_TEST_PATH)).canonicalFilePath());
  // its standard input, output and error, and the workbook
  for (int i = 0; i < 100 && !QFileInfo::exists(QStringLiteral("/proc/%1/fd/3").arg(child)); ++i) QThread::msleep(50);
  QStringList fds = QDir(QStringLiteral("/proc/%1/fd").arg(child)).entryList(QDir::Files | QDir::System);
  fds.sort();
  EXPECT_EQ(fds, QStringList({"0", "1", "2", "3"}));
  EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/fd/3").arg(child)).symLinkTarget(), QFileInfo(fifo).absoluteFilePath());
  writer.write(bytes);
  writer.close();
  reading->wait();
  delete reading;
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  EXPECT_EQ(rendered(grid), kFullSheet);
}

TEST(ReadingProgram, EndsAtOnceWithTheProgramThatStartedIt) {
  // a reader kept waiting on a pipe for its file, started by a shell that is then killed
  QTemporaryDir dir;
  const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
  ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
  QProcess shell;
  shell.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" $$ & echo $!; wait"),
               QStringLiteral(TVX_SHEET_READER_TEST_PATH), QFile::decodeName(fifo)});
  ASSERT_TRUE(shell.waitForReadyRead(10000));
  const qint64 reader = shell.readAllStandardOutput().trimmed().toLongLong();
  ASSERT_GT(reader, 0);
  const QString proc = QStringLiteral("/proc/%1").arg(reader);
  QThread::msleep(200);
  ASSERT_TRUE(QDir(proc).exists()) << "the reader should wait for its file";
  ::kill(pid_t(shell.processId()), SIGKILL);
  shell.waitForFinished(5000);
  bool gone = false;
  for (int i = 0; i < 50 && !gone; ++i) {
    QThread::msleep(100);
    QFile stat(proc + QStringLiteral("/stat"));
    // gone, or a zombie its new parent has not reaped yet
    gone = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
  }
  EXPECT_TRUE(gone) << "the reader outlived the program that started it";
  if (!gone) ::kill(pid_t(reader), SIGKILL);
}

// A package is never trusted with sizes: a part inflating beyond what a sheet can hold is refused
// as too large, a part claiming gigabytes it does not have is refused as damaged.
TEST(ReadingProgram, APackageIsNotTrustedWithSizes) {
  QTemporaryDir dir;
  const QString bomb = dir.filePath(QStringLiteral("bomb.xlsx")), liar = dir.filePath(QStringLiteral("liar.xlsx"));
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import sys, zipfile, struct\n"
                          "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                          "  z.writestr('_rels/.rels', '<Relationships/>')\n"
                          "  z.writestr('xl/workbook.xml', b' ' * (300 * 1024 * 1024))\n"
                          "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                          "  z.writestr('_rels/.rels', '<Relationships/>')\n"
                          "  z.writestr('xl/workbook.xml', '<workbook/>')\n"
                          "b = bytearray(open(sys.argv[2], 'rb').read())\n"
                          "d = b.rfind(b'PK\\x01\\x02')\n"
                          "struct.pack_into('<I', b, d + 20, 0xFFFFFFF0)\n"
                          "struct.pack_into('<I', b, d + 24, 0xFFFFFFF0)\n"
                          "open(sys.argv[2], 'wb').write(b)\n"),
           bomb, liar});
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  for (const auto& [path, text] : {std::pair{bomb, sheet::kTooLargeText}, std::pair{liar, sheet::kUnreadableText}}) {
    try {
      sheet::readFirstSheet(path);
      ADD_FAILURE() << path.toStdString() << " was read";
    } catch (const sheet::ReadError& e) {
      EXPECT_STREQ(e.what(), text) << path.toStdString();
    }
  }
}
