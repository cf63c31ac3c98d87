// RTF output: readable back by an RTF reader, Cyrillic intact, control characters escaped.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cctype>
#include <QString>

#include "util/RtfWriter.h"

using tvx::toRtf;

namespace {

// A minimal RTF reader: text, the escapes \\ \{ \}, \par, \tab and \uN with one skipped
// fallback character; the font table is skipped; other control words are ignored.
QString readRtf(const QByteArray& rtf, QString* error = nullptr) {
  QString out;
  int depth = 0;
  // Depth of the group that opened \fonttbl, or -1 while not skipping; text inside that group
  // never reaches the output.
  int skipDepth = -1;
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return QString();
  };
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    const bool skipping = skipDepth >= 0;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      // Compared before the decrement, because skipDepth holds the depth inside the font table
      // group.
      if (depth == skipDepth) skipDepth = -1;
      if (--depth < 0) return fail("unbalanced }");
    } else if (c == '\r' || c == '\n') {
      continue;
    } else if (c == '\\') {
      if (i + 1 >= rtf.size()) return fail("dangling backslash");
      const char next = rtf[i + 1];
      if (next == '\\' || next == '{' || next == '}') {
        if (!skipping) out += QLatin1Char(next);
        ++i;
        continue;
      }
      qsizetype j = i + 1;
      QByteArray word;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) word += rtf[j++];
      // A backslash before any other non-letter, such as \~, is reported as an error rather than
      // read.
      if (word.isEmpty()) return fail("control symbol \\" + QString(QLatin1Char(next)));
      QByteArray param;
      if (j < rtf.size() && rtf[j] == '-') param += rtf[j++];
      while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) param += rtf[j++];
      // "\par 1" thus yields a line break and then "1", with no blank.
      if (j < rtf.size() && rtf[j] == ' ') ++j;  // the delimiting blank belongs to the word
      // One short, because the loop's ++i moves past the last consumed byte.
      i = j - 1;
      if (word == "fonttbl") skipDepth = depth;
      // skipping was read before \fonttbl set skipDepth, so both are tested; words inside the
      // table are consumed without effect.
      if (skipping || skipDepth >= 0) continue;
      if (word == "par") {
        out += QLatin1Char('\n');
      } else if (word == "tab") {
        out += QLatin1Char('\t');
      } else if (word == "u") {
        bool ok = false;
        const int n = param.toInt(&ok);
        if (!ok || n < -32768 || n > 32767) return fail("bad \\u parameter " + QString::fromLatin1(param));
        out += QChar(char16_t(n < 0 ? n + 65536 : n));
        if (j >= rtf.size() || rtf[j] != '?') return fail("no fallback after \\u");
        // i lands on the '?' so the loop's increment passes over it.
        i = j;  // \uc1: one fallback character
      }
    } else {
      // Rejecting any byte of 0x80 or above makes each read-back also prove that the writer
      // emitted pure ASCII.
      if (static_cast<unsigned char>(c) >= 0x80) return fail("byte outside ASCII");
      if (!skipping) out += QLatin1Char(c);
    }
  }
  if (depth != 0) return fail("unbalanced {");
  return out;
}

TEST(RtfWriter, ShortTextGivesExactDocument) {
  const QByteArray expected =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n"
      "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset204 Courier New;}}\r\n"
      "\\pard\\plain\\f0\\fs20 \\u1044?\\u1072? \\{x\\}\\\\\r\n\\par 1\r\n\\par \r\n}\r\n";
  EXPECT_EQ(toRtf(QStringLiteral("Да {x}\\\n1")), expected);
}

TEST(RtfWriter, CyrillicAndSpecialCharactersReadBack) {
  const QString text = QStringLiteral(
      "Строка 1: склад 0000123 не найден!\r\n"
      "  отступ {в скобках} и C:\\путь\\файл.txt\r"
      "Ёжик\tтабуляция; знак € и 가 и 😀\n"
      "\n"
      "последняя");
  QString error;
  const QString back = readRtf(toRtf(text), &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  QString expected = text;
  // CRLF is folded before a lone CR so that each of \r\n, \r and \n counts as one break, which the
  // reader returns as \n.
  expected.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The extra \n is the paragraph mark that closes the last line.
  EXPECT_EQ(back, expected + QLatin1Char('\n'));
}

TEST(RtfWriter, DocumentIsAsciiWithCyrillicFontAndBalancedGroups) {
  const QByteArray rtf = toRtf(QStringLiteral("Отчет\n}{"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  EXPECT_TRUE(rtf.contains("\\fcharset204"));
  for (const char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  QString error;
  // The braces are escaped, so a text ending in "}{" still leaves the groups balanced.
  EXPECT_EQ(readRtf(rtf, &error), QStringLiteral("Отчет\n}{\n")) << error.toStdString();
}

TEST(RtfWriter, TrailingLineBreakAddsNoEmptyParagraph) {
  // A trailing CRLF adds no second closing paragraph, and even empty text yields one paragraph.
  EXPECT_EQ(readRtf(toRtf(QStringLiteral("а\r\nб\r\n"))), QStringLiteral("а\nб\n"));
  EXPECT_EQ(readRtf(toRtf(QString())), QStringLiteral("\n"));
}

}  // namespace
