// The transfer file as text: which lines the import can read, line ends and code pages, the
// writing of fields (cp1251, no tab or line end inside a field), and every seed of the reader's
// fuzz corpus read without a crash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "reports/TransferFile.h"
#include "util/Cp1251.h"

using namespace tvx;
using namespace tvx::transfer;

namespace {

struct LineCase {
  const char* name;
  QString line;
  std::optional<Line> parsed;
};

// Each case pairs a line with the Line that parseLine must give, or with nullopt when it must
// refuse it. Only the first four fields are read, two text numbers of at most ten characters and
// two whole numbers in the 32-bit range with no blanks.
TEST(TransferFile, WhichLinesCanBeRead) {
  const LineCase cases[] = {
      {"SixFields", "0000001\t0000100\t1001\t4\t1\t0000001", Line{"0000001", "0000100", 1001, 4}},
      {"FourFieldsAreEnough", "0000001\t0000100\t1001\t4", Line{"0000001", "0000100", 1001, 4}},
      {"FieldsFiveAndSixAreNotRead", "0000001\t0000100\t1001\t4\tx\ty\tz", Line{"0000001", "0000100", 1001, 4}},
      {"NegativeAndZeroQuantities", "1\t2\t-1001\t-3", Line{"1", "2", -1001, -3}},
      {"EmptyNumbersAreText", "\t\t1\t0", Line{"", "", 1, 0}},
      {"LimitsOfAnInteger", "1\t2\t-2147483648\t2147483647", Line{"1", "2", -2147483648, 2147483647}},
      {"TenCharacterNumbers", "0123456789\tабвгдеёжзи\t1\t1", Line{"0123456789", "абвгдеёжзи", 1, 1}},
      {"ThreeFields", "0000001\t0000100\t1001", std::nullopt},
      {"OneField", "0000001", std::nullopt},
      {"BlankLine", "", std::nullopt},
      {"TextQuantity", "1\t2\t1001\tдва", std::nullopt},
      {"DecimalQuantity", "1\t2\t1001\t1.5", std::nullopt},
      {"BlanksAroundANumber", "1\t2\t 1001\t1", std::nullopt},
      {"SignOnly", "1\t2\t-\t1", std::nullopt},
      {"ArticleTooLarge", "1\t2\t2147483648\t1", std::nullopt},
      {"QuantityFarTooLarge", "1\t2\t1\t99999999999999999999999", std::nullopt},
      {"StoreNumberTooLong", "00000000001\t2\t1\t1", std::nullopt},
      {"CharacterOutsideCp1251", QStringLiteral("1\t2\u4E2D\t1\t1"), std::nullopt},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = parseLine(c.line);
    // Asserting first stops the case before dereferencing an empty expected value when only one
    // side parsed.
    ASSERT_EQ(got.has_value(), c.parsed.has_value());
    if (got) EXPECT_EQ(*got, *c.parsed);
  }
}

TEST(TransferFile, LinesEndInCrLfLfOrCrAndTheLastEndMakesNoEmptyLine) {
  EXPECT_EQ(fileLines(""), QStringList());
  // A single CR LF yields one empty line, because the last line end never opens another line.
  EXPECT_EQ(fileLines("\r\n"), QStringList{""});
  EXPECT_EQ(fileLines("a\r\nb\r\n"), (QStringList{"a", "b"}));
  EXPECT_EQ(fileLines("a\nb"), (QStringList{"a", "b"}));
  EXPECT_EQ(fileLines("a\rb\r\n\r\nc"), (QStringList{"a", "b", "", "c"}));
  // cp1251, or UTF-8 after a byte-order mark
  EXPECT_EQ(fileLines("\xCF\xE5\xF2\xF0\xEE\xE2\r\n"), QStringList{QStringLiteral("Петров")});
  EXPECT_EQ(fileLines("\xEF\xBB\xBF\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\n"), QStringList{QStringLiteral("Петров")});
  // the same three bytes before text that is no UTF-8: cp1251 throughout
  EXPECT_EQ(fileLines("\xEF\xBB\xBF\xD2\t78"), QStringList{QStringLiteral("п»їТ\t78")});

  // Four lines: the first and last parse, the empty second and "bad" third do not, and the last
  // has no line end but still counts.
  const ParsedFile f = parseFile("0000001\t0000100\t1001\t2\r\n\r\nbad\n0000001\t0000101\t1002\t1");
  EXPECT_EQ(f.lineCount, 4);
  EXPECT_EQ(f.lines, (QVector<Line>{{"0000001", "0000100", 1001, 2}, {"0000001", "0000101", 1002, 1}}));
  // Bad line numbers count from 1 over every line, and badTexts keeps each refused line's text
  // unchanged.
  EXPECT_EQ(f.badNumbers, (QVector<int>{2, 3}));
  EXPECT_EQ(f.badTexts, (QStringList{"", "bad"}));
}

TEST(TransferFile, FieldsAreWrittenInCp1251WithoutControlCharacters) {
  QByteArray out;
  appendLine(out, {QStringLiteral("0000100"), QStringLiteral("Ёлкин\tИван\r\nИванович"), QStringLiteral("№ 5 Ω")});
  appendLine(out, {QString()});
  // Fields are joined by tabs and each line ends in CR LF, so the empty field gives a bare line
  // end. Inside a field a tab becomes one space and CR LF two, and a character cp1251 lacks is
  // written as "?".
  EXPECT_EQ(out, QByteArray("0000100\t\xA8\xEB\xEA\xE8\xED \xC8\xE2\xE0\xED  \xC8\xE2\xE0\xED\xEE\xE2\xE8\xF7\t\xB9 5 ?\r\n\r\n"));
  // the code page both ways, over every byte it assigns
  for (int b = 0; b < 256; ++b) {
    // The loop checks every byte except this one for a round trip through decode and encode.
    if (b == 0x98) continue;
    const QByteArray one(1, char(b));
    EXPECT_EQ(cp1251::encode(cp1251::decode(one)), one) << b;
  }
  EXPECT_EQ(cp1251::decode("\xC0\xFF\xA8\xB8"), QStringLiteral("АяЁё"));
}

TEST(TransferFile, EverySeedOfTheFuzzCorpusIsRead) {
  const QDir dir(QStringLiteral(TOVARIX_FUZZ_CORPUS "/transfer"));
  const QStringList seeds = dir.entryList(QDir::Files);
  // Without this check an empty corpus directory would let the test pass without reading anything.
  ASSERT_FALSE(seeds.isEmpty());
  for (const QString& seed : seeds) {
    SCOPED_TRACE(seed.toStdString());
    QFile f(dir.filePath(seed));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const ParsedFile parsed = parseFile(f.readAll());
    // Each line counts either as parsed or as bad, so the two lists together add up to the line
    // count.
    EXPECT_EQ(parsed.lineCount, parsed.lines.size() + parsed.badNumbers.size());
  }
}

}  // namespace
