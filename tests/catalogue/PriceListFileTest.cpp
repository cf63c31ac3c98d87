// The dBASE price-list reader: the fields it takes and how, code page 866, deleted records, and
// every kind of broken file refused as a whole with its own message; the fuzz seeds run once.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "catalogue/PriceListFile.h"
#include "util/Cp1251.h"
#include "support/DbfBuilder.h"

using namespace tvx;
using namespace tvx::test;

namespace {

TEST(PriceListFileTest, ReadsArticleNameScoreAndPriceOfTheLiveRecords) {
  DbfBuilder b;
  // Leading blanks of the article and blanks around the name are trimmed away.
  b.add("    750000", QStringLiteral("  Набор \"Ёлка\" №1  "), "12.50", "99.95");
  // A fractional article keeps only its whole part, and "10.250" compares equal to 10.25.
  b.add("123456.90", QStringLiteral("крем для рук"), "0", "10.250");
  b.add("900001", QStringLiteral("Удалённый"), "1", "1");
  b.add("42", QStringLiteral("ЭЮЯ эюя ё"), "-1.5", "0.5");
  // Index 2 marks the third record as deleted. The numbers of the kept records count it, so the
  // last one read is record 4.
  b.deleted = {2};
  b.codePageMark = 0x57;  // a mark for code page 1251: the names are still read as 866
  const PriceListFile list = readPriceList(b.bytes());
  EXPECT_EQ(list.deletedRecords, 1);
  ASSERT_EQ(list.records.size(), 3);
  EXPECT_EQ(list.records[0].recordNo, 1);
  EXPECT_EQ(list.records[0].article, 750000);
  EXPECT_EQ(list.records[0].name, QStringLiteral("Набор \"Ёлка\" №1"));
  EXPECT_EQ(list.records[0].score, *Decimal::parse(u"12.5"));
  // The price keeps its two decimals as written in the file.
  EXPECT_EQ(list.records[0].basePrice.toString(), "99.95");
  EXPECT_EQ(list.records[1].article, 123456);  // the whole part
  EXPECT_EQ(list.records[1].name, QStringLiteral("крем для рук"));
  EXPECT_TRUE(list.records[1].score.isZero());
  EXPECT_EQ(list.codePage, PriceListCodePage::Cp866);
  EXPECT_EQ(list.records[1].basePrice, *Decimal::parse(u"10.25"));
  EXPECT_EQ(list.records[2].recordNo, 4);
  EXPECT_EQ(list.records[2].name, QStringLiteral("ЭЮЯ эюя ё"));
  // A negative score is read as it stands.
  EXPECT_EQ(list.records[2].score.toString(), "-1.5");
}

TEST(PriceListFileTest, Cp866UpperHalfMatchesTheCodePage) {
  const struct {
    unsigned char byte;
    char16_t expected;
  } cases[] = {{0x80, u'А'}, {0x9F, u'Я'}, {0xA0, u'а'}, {0xAF, u'п'}, {0xE0, u'р'}, {0xEF, u'я'},
               {0xF0, u'Ё'}, {0xF1, u'ё'}, {0xFC, u'№'}, {0xB3, u'│'}, {0xFF, u'\u00A0'}};
  for (const auto& c : cases) {
    const char b = char(c.byte);
    // Each byte is decoded alone, and the byte value is printed when a case fails.
    EXPECT_EQ(decodeCp866(&b, 1), QString(QChar(c.expected))) << int(c.byte);
  }
  // Decoding stops at the first NUL: of the five bytes only "ab" is returned.
  EXPECT_EQ(decodeCp866("ab\0cd", 5), QStringLiteral("ab"));
}

// Each broken file is refused as a whole, with a message that says what is wrong.
TEST(PriceListFileTest, BrokenFilesAreRefusedWithTheirOwnMessage) {
  // Builds a fresh two-record file for each case to break in one way.
  auto valid = [] {
    DbfBuilder b;
    b.add("750000", QStringLiteral("Набор"), "1", "10");
    b.add("123456", QStringLiteral("Крем"), "2", "20");
    return b;
  };
  struct Case {
    const char* what;
    std::function<QByteArray()> bytes;
    const char* message;  // a part of the message
  };
  // Each message is matched as a substring. The header is 32 bytes and each field descriptor 32
  // more, so cutting at 32 + 3 * 32 leaves three descriptors with no terminator. The byte at 32 +
  // 6 * 32 is the terminator after six fields, so the one after it is record 1's first byte.
  const Case cases[] = {
      {"empty file", [] { return QByteArray(); }, "Файл пуст."},
      {"not dBASE", [] { return QByteArray("%PDF-1.4\n%%EOF\n").repeated(8); }, "не является таблицей dBASE"},
      {"header only", [&] { return valid().bytes().left(20); }, "не является таблицей dBASE"},
      {"count too large", [&] { auto b = valid(); b.recordCount = 3; return b.bytes(); }, "Файл короче"},
      {"count too small", [&] { auto b = valid(); b.recordCount = 1; return b.bytes(); }, "Файл длиннее"},
      {"count huge", [&] { auto b = valid(); b.recordCount = 0xFFFFFFFF; return b.bytes(); }, "Файл короче"},
      {"record size lies", [&] { auto b = valid(); b.recordSize = 90; return b.bytes(); }, "Размер записи"},
      {"header size lies", [&] { auto b = valid(); b.headerSize = 200; return b.bytes(); }, "Размер заголовка"},
      {"truncated record", [&] { return valid().bytes().chopped(10); }, "Файл короче"},
      {"no field terminator", [&] { return valid().bytes().left(32 + 32 * 3); }, "оборван"},
      {"five fields", [&] { auto b = valid(); b.fields.resize(5); return b.bytes(); }, "а нужно не меньше шести"},
      {"article is text",
       [&] { auto b = valid(); b.fields[0].type = 'C'; return b.bytes(); }, "Поле 1 (артикул) должно быть числовым"},
      {"name is numeric",
       [&] { auto b = valid(); b.fields[2] = {"NAME", 'N', 20}; b.records = {}; return b.bytes(); },
       "Поле 3 (наименование) должно быть символьным"},
      {"price is a date", [&] { auto b = valid(); b.fields[5] = {"PRICE", 'D', 8}; b.records = {}; return b.bytes(); },
       "Поле 6 (цена) должно быть числовым"},
      {"numeric too wide", [&] { auto b = valid(); b.fields[4].width = 30; b.records = {}; return b.bytes(); },
       "недопустимую длину 30.2"},
      {"zero width", [&] { auto b = valid(); b.fields[3].width = 0; b.records = {}; return b.bytes(); }, "нулевую длину"},
      {"damaged record", [&] { QByteArray x = valid().bytes(); x[32 + 6 * 32 + 1] = 'Z'; return x; }, "Запись 1 повреждена"},
      {"article not a number", [&] { auto b = valid(); b.records[1][0] = "12a"; return b.bytes(); },
       "Запись 2: в поле 1 (артикул) не число: \"12a\""},
      {"article empty", [&] { auto b = valid(); b.records[0][0] = ""; return b.bytes(); },
       "Запись 1: поле 1 (артикул) не заполнено."},
      {"article zero", [&] { auto b = valid(); b.records[0][0] = "0.9"; return b.bytes(); }, "Запись 1: артикул"},
      {"article too large", [&] { auto b = valid(); b.records[0][0] = "3000000000"; return b.bytes(); }, "Запись 1: артикул"},
      {"price with comma", [&] { auto b = valid(); b.records[0][5] = "1,5"; return b.bytes(); }, "в поле 6 (цена) не число"},
      {"score empty", [&] { auto b = valid(); b.records[1][4] = "   "; return b.bytes(); },
       "Запись 2: поле 5 (баллы) не заполнено."},
      {"price empty", [&] { auto b = valid(); b.records[0][5] = ""; return b.bytes(); },
       "Запись 1: поле 6 (цена) не заполнено."},
      {"a character the database cannot hold",
       [&] {
         auto b = valid();
         // The first name is ASCII-free UTF-8, which lets the file be read as UTF-8; the second
         // then holds a character the check reports on its own.
         b.records[0][2] = QStringLiteral("Набор").toUtf8();
         b.records[1][2] = QStringLiteral("Крем ☺ 50 мл").toUtf8();
         return b.bytes();
       },
       "Запись 2: в наименовании \"Крем ☺ 50 мл\" есть символы, которых не может хранить база данных: ☺"},
      {"a name too long",
       [&] {
         auto b = valid();
         // The name field is widened to 200 so that 151 characters fit in the file but go over the
         // 150-character limit.
         b.fields[2].width = 200;
         b.records[0][2] = QByteArray(151, 'x');
         return b.bytes();
       },
       "Запись 1: наименование длиннее 150 символов (151)"},
      {"names in no code page", [&] { auto b = valid(); b.records[0][2] = "\xC0\x80\x81"; return b.bytes(); },
       "Кодировка наименований не распознана"},
  };
  // Any read that returns is a failure; a different exception type would escape the catch and fail
  // the test as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      readPriceList(c.bytes());
      ADD_FAILURE() << "read without an error";
    } catch (const PriceListFileError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
    }
  }
}

// The company's files are in code page 866 whatever their header says; names plainly written in
// UTF-8 (as LibreOffice saves a dBASE table) or in Windows-1251 are read in that code page.
TEST(PriceListFileTest, NamesAreReadInTheCodePageTheyAreWrittenIn) {
  // The names use letters whose bytes differ between CP866, UTF-8 and Windows-1251, including Ё
  // and №.
  const QStringList names = {QStringLiteral("Набор \"Утро\" №1"), QStringLiteral("крем для рук"), QStringLiteral("Шампунь Ёлка")};
  const struct {
    const char* what;
    std::function<QByteArray(const QString&)> encode;
    PriceListCodePage codePage;
    quint8 mark;
  } cases[] = {
      {"cp866 marked 1251", [](const QString& n) { return encodeCp866(n); }, PriceListCodePage::Cp866, 0x57},
      {"utf-8", [](const QString& n) { return n.toUtf8(); }, PriceListCodePage::Utf8, 0x00},
      {"windows-1251", [](const QString& n) { return cp1251::encode(n); }, PriceListCodePage::Cp1251, 0x00},
  };
  // Each case writes the same names in one encoding. The 0x57 mark on the CP866 case shows that
  // the detection looks at the names rather than at the header byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DbfBuilder b;
    b.codePageMark = c.mark;
    for (int i = 0; i < names.size(); ++i)
      b.records.append({QByteArray::number(100 + i), "X", c.encode(names[i]), "pc", "1", "2"});
    // The detected code page is reported, and the names decode back to the originals in order.
    const PriceListFile list = readPriceList(b.bytes());
    EXPECT_EQ(list.codePage, c.codePage);
    QStringList read;
    for (const PriceListRecord& r : list.records) read << r.name;
    EXPECT_EQ(read, names);
  }
}

TEST(PriceListFileTest, AFileIsReadOnlyAndLeftAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("PRICE.DBF"));
  DbfBuilder b;
  b.add("750000", QStringLiteral("Набор"), "1", "10");
  b.write(path);
  QFile::setPermissions(path, QFileDevice::ReadOwner);  // a read-only file is readable all the same
  EXPECT_EQ(readPriceListFile(path).records.size(), 1);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Reading leaves the file byte for byte as it was written.
  EXPECT_EQ(f.readAll(), b.bytes());
  // A missing file is reported as the reader's own error type.
  EXPECT_THROW(readPriceListFile(dir.filePath(QStringLiteral("missing.dbf"))), PriceListFileError);
}

// The fuzz target's seeds: each gives records or the reader's error, and nothing else happens.
TEST(PriceListFileTest, FuzzSeedsReadOrFailCleanly) {
  // The corpus directory comes from the build through the TOVARIX_FUZZ_CORPUS macro.
  const QDir dir(QStringLiteral(TOVARIX_FUZZ_CORPUS "/dbf"));
  const QStringList files = dir.entryList(QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  int read = 0;
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    try {
      readPriceListFile(dir.filePath(name));
      ++read;
    } catch (const PriceListFileError& e) {
      // A refused seed must carry a non-empty message.
      EXPECT_FALSE(e.message().isEmpty());
    }
  }
  EXPECT_GE(read, 2);  // the valid seeds
}

}  // namespace
