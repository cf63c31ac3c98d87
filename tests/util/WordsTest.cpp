/*
 * Tests the text helpers for printed forms: Russian number words with their group agreement,
 * amounts in words in three output kinds, dates in words, fields of a line, zero padding,
 * locale-free SQL numbers, a bounded list lookup and exact decimals from spreadsheet cells. Fixed
 * tables pin the edge cases, while readBack parses numberInWords output on its own to check every
 * number below 100000 and random ones up to twelve digits. CommaLocale switches the default locale
 * to one with a comma separator around tests whose output must not depend on the workstation.
 */
#include "util/Words.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

// Readable failures: texts print as text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using tvx::Decimal;
using tvx::DecimalError;
using namespace tvx::words;

namespace {

// A typo in a table literal throws instead of quietly becoming a wrong amount.
Decimal dec(const char* text) {
  const auto d = Decimal::parse(QString::fromUtf8(text));
  if (!d) throw std::invalid_argument(std::string("bad decimal in test: ") + text);
  return *d;
}

// The table literals are UTF-8 source text, so Cyrillic must go through fromUtf8.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Sets a default locale with a comma separator for the lifetime of a test, so that nothing
// that must be locale-free can pick the workstation's separator up unnoticed.
class CommaLocale {
 public:
  // The previous default is saved before the switch and restored by the destructor, so each test
  // leaves the process locale as it found it.
  CommaLocale() : saved_(QLocale()) { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  ~CommaLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// ---------------------------------------------------------------------------
// Numbers in words: every group's teens (eleven above all), the agreement of the group words,
// zeros inside and around groups.

struct NumberCase {
  const char* digits;
  const char* words;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.digits << '"'; }

class NumberWords : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberWords, ReadsTheDigits) { EXPECT_EQ(numberInWords(u8(GetParam().digits)), u8(GetParam().words)); }

// Empty or all-zero input reads as "ноль" with no trailing blank, while each non-zero reading here
// ends in one blank; leading zeros are ignored.
INSTANTIATE_TEST_SUITE_P(
    ZeroAndUnits, NumberWords,
    ::testing::Values(NumberCase{"", "ноль"}, NumberCase{"0", "ноль"}, NumberCase{"000", "ноль"},
                      NumberCase{"1", "один "}, NumberCase{"2", "два "}, NumberCase{"3", "три "},
                      NumberCase{"4", "четыре "}, NumberCase{"5", "пять "}, NumberCase{"6", "шесть "},
                      NumberCase{"7", "семь "}, NumberCase{"8", "восемь "}, NumberCase{"9", "девять "},
                      NumberCase{"007", "семь "}, NumberCase{"0011", "одиннадцать "}));

INSTANTIATE_TEST_SUITE_P(
    TeensTensHundreds, NumberWords,
    ::testing::Values(NumberCase{"10", "десять "}, NumberCase{"11", "одиннадцать "}, NumberCase{"12", "двенадцать "},
                      NumberCase{"13", "тринадцать "}, NumberCase{"14", "четырнадцать "},
                      NumberCase{"15", "пятнадцать "}, NumberCase{"16", "шестнадцать "},
                      NumberCase{"17", "семнадцать "}, NumberCase{"18", "восемнадцать "},
                      NumberCase{"19", "девятнадцать "}, NumberCase{"20", "двадцать "}, NumberCase{"30", "тридцать "},
                      NumberCase{"40", "сорок "}, NumberCase{"50", "пятьдесят "}, NumberCase{"60", "шестьдесят "},
                      NumberCase{"70", "семьдесят "}, NumberCase{"80", "восемьдесят "},
                      NumberCase{"90", "девяносто "}, NumberCase{"99", "девяносто девять "},
                      NumberCase{"100", "сто "}, NumberCase{"200", "двести "}, NumberCase{"300", "триста "},
                      NumberCase{"400", "четыреста "}, NumberCase{"500", "пятьсот "}, NumberCase{"600", "шестьсот "},
                      NumberCase{"700", "семьсот "}, NumberCase{"800", "восемьсот "}, NumberCase{"900", "девятьсот "},
                      NumberCase{"101", "сто один "}, NumberCase{"110", "сто десять "}));

// Eleven is tried in each group because a teen takes the many form of the group word, not the one
// form that its last digit 1 would suggest: одиннадцать тысяч, not тысяча.
INSTANTIATE_TEST_SUITE_P(
    ElevenInEveryGroup, NumberWords,
    ::testing::Values(NumberCase{"111", "сто одиннадцать "}, NumberCase{"1011", "одна тысяча одиннадцать "},
                      NumberCase{"11000", "одиннадцать тысяч "}, NumberCase{"211000", "двести одиннадцать тысяч "},
                      NumberCase{"11000000", "одиннадцать миллионов "},
                      NumberCase{"11000000000", "одиннадцать миллиардов "},
                      NumberCase{"11011011011",
                                 "одиннадцать миллиардов одиннадцать миллионов одиннадцать тысяч одиннадцать "}));

INSTANTIATE_TEST_SUITE_P(
    TeensOfGroups, NumberWords,
    ::testing::Values(NumberCase{"10000", "десять тысяч "}, NumberCase{"12000", "двенадцать тысяч "},
                      NumberCase{"15000", "пятнадцать тысяч "}, NumberCase{"19000", "девятнадцать тысяч "},
                      NumberCase{"10000000", "десять миллионов "}, NumberCase{"13000000", "тринадцать миллионов "},
                      NumberCase{"10000000000", "десять миллиардов "},
                      NumberCase{"14000000000", "четырнадцать миллиардов "},
                      NumberCase{"17012", "семнадцать тысяч двенадцать "}));

// Thousands take the feminine одна and две while millions and billions keep один and два; the
// group word follows the count's last digit: 1 the one form, 2 to 4 the few form, else the many
// form.
INSTANTIATE_TEST_SUITE_P(
    GroupAgreement, NumberWords,
    ::testing::Values(NumberCase{"1000", "одна тысяча "}, NumberCase{"2000", "две тысячи "},
                      NumberCase{"3000", "три тысячи "}, NumberCase{"4000", "четыре тысячи "},
                      NumberCase{"5000", "пять тысяч "}, NumberCase{"21000", "двадцать одна тысяча "},
                      NumberCase{"22000", "двадцать две тысячи "}, NumberCase{"25000", "двадцать пять тысяч "},
                      NumberCase{"20000", "двадцать тысяч "}, NumberCase{"100000", "сто тысяч "},
                      NumberCase{"1000000", "один миллион "}, NumberCase{"2000000", "два миллиона "},
                      NumberCase{"3000000", "три миллиона "}, NumberCase{"5000000", "пять миллионов "},
                      NumberCase{"21000000", "двадцать один миллион "},
                      NumberCase{"22000000", "двадцать два миллиона "},
                      NumberCase{"25000000", "двадцать пять миллионов "},
                      NumberCase{"100000000", "сто миллионов "}, NumberCase{"1000000000", "один миллиард "},
                      NumberCase{"2000000000", "два миллиарда "}, NumberCase{"3000000000", "три миллиарда "},
                      NumberCase{"5000000000", "пять миллиардов "},
                      NumberCase{"21000000000", "двадцать один миллиард "},
                      NumberCase{"22000000000", "двадцать два миллиарда "},
                      NumberCase{"25000000000", "двадцать пять миллиардов "},
                      NumberCase{"100000000000", "сто миллиардов "}));

// A group that is all zeros, like the thousands in 1000001, adds no words at all.
INSTANTIATE_TEST_SUITE_P(
    ZerosBetweenGroups, NumberWords,
    ::testing::Values(NumberCase{"1000001", "один миллион один "},
                      NumberCase{"2001000000", "два миллиарда один миллион "},
                      NumberCase{"5000000005", "пять миллиардов пять "},
                      NumberCase{"120000", "сто двадцать тысяч "},
                      NumberCase{"123456789012", "сто двадцать три миллиарда четыреста пятьдесят шесть миллионов "
                                                 "семьсот восемьдесят девять тысяч двенадцать "},
                      NumberCase{"999999999999", "девятьсот девяносто девять миллиардов девятьсот девяносто девять "
                                                 "миллионов девятьсот девяносто девять тысяч девятьсот девяносто "
                                                 "девять "}));

// The expected text shows the last twelve digits are kept: 1000000000005 leaves 000000000005, read
// as five. Any non-digit, a sign or a blank gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    BeyondTwelveDigitsAndNonDigits, NumberWords,
    ::testing::Values(NumberCase{"1000000000005", "пять "},  // only twelve digits are read
                      NumberCase{"12a", ""}, NumberCase{"-5", ""}, NumberCase{"1 000", ""}));

// An independent reading of Russian number words back into a value, checking on the way that
// each group word agrees with its count and that thousands take the feminine одна/две.
// Returns -1 for any text it cannot read.
long long readBack(const QString& text) {
  // A number word carries value; a group word carries group and form; feminine marks the units
  // words allowed only before thousands.
  struct Word {
    int value = 0;           // a number word: its value
    long long group = 0;     // a group word: its multiplier
    int form = 0;            // a group word: 1 one, 2 two to four, 5 five and more
    bool feminine = false;   // одна, две
  };
  // QStringView keys own no text, so the spellings they view live in this static list beside the
  // hash.
  static QStringList spellings;  // the keys below look into these
  static const QHash<QStringView, Word> vocabulary = [] {
    QHash<QStringView, Word> v;
    auto add = [&v](const char* spelling, Word w) {
      spellings.append(u8(spelling));
      v.insert(spellings.last(), w);
    };
    const char* units[] = {"один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"};
    const char* teens[] = {"десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать",
                           "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
    const char* tens[] = {"двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
                          "восемьдесят", "девяносто"};
    const char* hundreds[] = {"сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот",
                              "восемьсот", "девятьсот"};
    // 60 leaves room for all 47 spellings added below: 9 units, 10 teens, 8 tens, 9 hundreds, 2
    // feminine forms and 3 forms of 3 group words.
    spellings.reserve(60);  // no reallocation: the views must stay valid
    for (int i = 0; i < 9; ++i) add(units[i], {i + 1});
    for (int i = 0; i < 10; ++i) add(teens[i], {10 + i});
    for (int i = 0; i < 8; ++i) add(tens[i], {20 + 10 * i});
    for (int i = 0; i < 9; ++i) add(hundreds[i], {100 * (i + 1)});
    add("одна", {1, 0, 0, true});
    add("две", {2, 0, 0, true});
    const struct {
      long long multiplier;
      const char *one, *few, *many;
    } groups[] = {{1000, "тысяча", "тысячи", "тысяч"},
                  {1000000, "миллион", "миллиона", "миллионов"},
                  {1000000000, "миллиард", "миллиарда", "миллиардов"}};
    for (const auto& g : groups) {
      add(g.one, {0, g.multiplier, 1});
      add(g.few, {0, g.multiplier, 2});
      add(g.many, {0, g.multiplier, 5});
    }
    return v;
  }();
  // Chooses the form a count requires: 11 to 19 in the last two digits take the many form 5,
  // otherwise last digit 1 takes 1, 2 to 4 take 2 and the rest 5; e.g. 21 gives 1, 112 gives 5, 23
  // gives 2.
  auto formOf = [](long long count) {
    const long long lastTwo = count % 100, last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 19) return 5;
    return last == 1 ? 1 : last >= 2 && last <= 4 ? 2 : 5;
  };

  // Any reading accepted here ends in one blank and has no double blank, so "ноль" alone returns
  // -1, which is why the callers start at 1.
  if (!text.endsWith(u' ') || text.contains(QStringLiteral("  "))) return -1;
  long long total = 0, count = 0;
  bool feminine = false;  // the last units word of the group was одна or две
  for (const QStringView word : QStringView(text).split(u' ', Qt::SkipEmptyParts)) {
    const auto it = vocabulary.constFind(word);
    if (it == vocabulary.cend()) return -1;
    // Number words add up within a group: сто двадцать три gives 100 + 20 + 3.
    if (it->group == 0) {
      count += it->value;
      feminine = it->feminine;
      continue;
    }
    // A group word needs a non-zero count and the form that count requires: двадцать две тысячи
    // has count 22, form 2, which matches тысячи.
    if (count == 0 || it->form != formOf(count)) return -1;
    // Only thousands whose count ends in 1 or 2 outside 11 to 19 want одна or две: 21 gives form 1
    // and 21 % 10 = 1, so feminine is wanted; 3 ends in 3 and 12 takes form 5, so neither is.
    const bool wantsFeminine = it->group == 1000 && formOf(count) != 5 && count % 10 <= 2;
    if (feminine != wantsFeminine) return -1;
    total += count * it->group;
    count = 0;
    feminine = false;
  }
  if (feminine) return -1;  // одна and две belong to thousands only
  // Units after the last group word are still in count and are added last.
  return total + count;
}

TEST(NumberWordsReadBack, EveryFiveDigitNumberAndRandomLongerOnes) {
  auto readsBack = [](long long n) {
    const QString words = numberInWords(QString::number(n));
    if (readBack(words) == n) return true;
    ADD_FAILURE() << n << " reads \"" << words.toStdString() << '"';
    return false;
  };
  // Every number from 1 to 99999; the first failure ends the test so one fault does not flood the
  // output.
  for (long long n = 1; n < 100000; ++n)
    if (!readsBack(n)) return;
  // Random numbers of every length from 6 to 12 digits.
  std::mt19937_64 random(20270305);
  for (int i = 0; i < 140000; ++i) {
    long long limit = 100000;
    // limit runs through 10^6 to 10^12 as i % 7 goes from 0 to 6, so the lengths come in turn;
    // adding 1 keeps each value at 1 or above.
    for (int d = 0; d <= i % 7; ++d) limit *= 10;
    if (!readsBack(static_cast<long long>(random() % static_cast<unsigned long long>(limit)) + 1)) return;
  }
}

// ---------------------------------------------------------------------------
// Amounts: roubles and kopecks (kind 0), whole numbers (kind 1), payment figures (kind 2).
// Rounding is half away from zero on the exact value; negative amounts and amounts beyond
// twelve rouble digits stay readable.

struct AmountCase {
  const char* amount;
  int kind;
  const char* text;
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.amount << " kind " << c.kind; }

class AmountWords : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountWords, WritesTheAmount) {
  const CommaLocale comma;
  EXPECT_EQ(amountInWords(dec(GetParam().amount), GetParam().kind), u8(GetParam().text));
}

// Kind 0 capitalises the first word and ends with a full stop; kopecks are written as two digits
// and agree with their own last digit: 01 копейка, 02 копейки, 05 копеек, 11 копеек.
INSTANTIATE_TEST_SUITE_P(
    RoublesAndKopecks, AmountWords,
    ::testing::Values(AmountCase{"1234.56", 0, "Одна тысяча двести тридцать четыре рубля 56 копеек."},
                      AmountCase{"11.01", 0, "Одиннадцать рублей 01 копейка."},
                      AmountCase{"0.00", 0, "Ноль рублей 00 копеек."},
                      AmountCase{"1.02", 0, "Один рубль 02 копейки."},
                      AmountCase{"2.05", 0, "Два рубля 05 копеек."},
                      AmountCase{"5.11", 0, "Пять рублей 11 копеек."},
                      AmountCase{"12.21", 0, "Двенадцать рублей 21 копейка."},
                      AmountCase{"21.22", 0, "Двадцать один рубль 22 копейки."},
                      AmountCase{"111.14", 0, "Сто одиннадцать рублей 14 копеек."},
                      AmountCase{"3.10", 0, "Три рубля 10 копеек."},
                      AmountCase{"1000000.00", 0, "Один миллион рублей 00 копеек."},
                      AmountCase{"2000000000.99", 0, "Два миллиарда рублей 99 копеек."},
                      AmountCase{"100", 0, "Сто рублей 00 копеек."},
                      AmountCase{"7.5", 0, "Семь рублей 50 копеек."},
                      AmountCase{"999999999999.99", 0,
                                 "Девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
                                 "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек."}));

INSTANTIATE_TEST_SUITE_P(
    RoundingOnExactDecimals, AmountWords,
    ::testing::Values(AmountCase{"0.005", 0, "Ноль рублей 01 копейка."},
                      AmountCase{"0.004", 0, "Ноль рублей 00 копеек."},
                      AmountCase{"1.005", 0, "Один рубль 01 копейка."},  // below the tie as a double
                      AmountCase{"2.675", 0, "Два рубля 68 копеек."},    // likewise
                      AmountCase{"1.995", 0, "Два рубля 00 копеек."},
                      AmountCase{"1234.56", 1, "одна тысяча двести тридцать пять "},
                      AmountCase{"2.5", 1, "три "}, AmountCase{"3.5", 1, "четыре "},
                      AmountCase{"2.49", 1, "два "}, AmountCase{"11", 1, "одиннадцать "},
                      AmountCase{"0.49", 1, "ноль"}, AmountCase{"1500.00", 2, "1500="},
                      AmountCase{"1500.05", 2, "1500-05"}, AmountCase{"1500", 2, "1500="},
                      AmountCase{"0", 2, "0="}, AmountCase{"0.5", 2, "0-50"}, AmountCase{"1500.004", 2, "1500="},
                      AmountCase{"1500.995", 2, "1501="}));

// The sign is decided after rounding: -0.005 rounds to -0.01 and keeps Минус, -0.004 rounds to
// zero and drops it; kind 2 uses a plain minus.
INSTANTIATE_TEST_SUITE_P(
    Negative, AmountWords,
    ::testing::Values(AmountCase{"-1234.56", 0, "Минус одна тысяча двести тридцать четыре рубля 56 копеек."},
                      AmountCase{"-0.50", 0, "Минус ноль рублей 50 копеек."},
                      AmountCase{"-0.005", 0, "Минус ноль рублей 01 копейка."},
                      AmountCase{"-0.004", 0, "Ноль рублей 00 копеек."},  // rounds to zero: no sign
                      AmountCase{"-2.5", 1, "минус три "}, AmountCase{"-0.4", 1, "ноль"},
                      AmountCase{"-1500.05", 2, "-1500-05"}, AmountCase{"-1500", 2, "-1500="}));

// Past twelve rouble digits the roubles are written in digits, still agreeing with their last
// digit: ...0001 рубль, ...1234 рубля. 999999999999.995 rounds up into thirteen digits and so
// switches to digits.
INSTANTIATE_TEST_SUITE_P(
    BeyondTwelveDigits, AmountWords,
    ::testing::Values(AmountCase{"999999999999.995", 0, "1000000000000 рублей 00 копеек."},
                      AmountCase{"1000000000001.21", 0, "1000000000001 рубль 21 копейка."},
                      AmountCase{"-12345678901234.50", 0, "Минус 12345678901234 рубля 50 копеек."},
                      AmountCase{"92233720368547758.07", 0, "92233720368547758 рублей 07 копеек."},
                      // the largest whole Decimal: nothing is rescaled upwards, so nothing overflows
                      AmountCase{"9223372036854775807", 0, "9223372036854775807 рублей 00 копеек."},
                      AmountCase{"999999999999.5", 1, "1000000000000 "},
                      AmountCase{"-1000000000000", 1, "минус 1000000000000 "},
                      AmountCase{"1000000000000.10", 2, "1000000000000-10"}));

// Any kind other than 0, 1 or 2 gives an empty string.
INSTANTIATE_TEST_SUITE_P(Unknown, AmountWords,
                         ::testing::Values(AmountCase{"12.34", 3, ""}, AmountCase{"12.34", -1, ""}));

// Every receipt text is one sentence: a capital or "Минус" first, single blanks, a full stop.
TEST(AmountWordsShape, EveryKopeckAndRoubleFormReadsAsOneSentence) {
  // Rouble counts cover each agreement form, the teens, a thousand with одна and a twelve-digit
  // value.
  for (int64_t whole : {0LL, 1LL, 2LL, 5LL, 11LL, 14LL, 21LL, 101LL, 1000LL, 1011LL, 2000000LL, 100000000001LL}) {
    for (int64_t kopecks = 0; kopecks < 100; ++kopecks) {
      // The amount is built exactly from whole kopecks at scale 2, e.g. 1 * 100 + 5 gives 1.05.
      const QString text = amountInWords(Decimal::fromUnits(whole * 100 + kopecks, 2), 0);
      SCOPED_TRACE(text.toStdString());
      ASSERT_TRUE(text.front().isUpper());
      ASSERT_TRUE(text.endsWith(u'.'));
      ASSERT_FALSE(text.contains(QStringLiteral("  ")));
      // The kopecks stand as two digits between blanks, e.g. " 05 ".
      ASSERT_TRUE(text.contains(QStringLiteral(" %1 ").arg(kopecks, 2, 10, QLatin1Char('0'))));
      // the words of the roubles, as numberInWords gives them, stand at the front
      const QString roubles = numberInWords(QString::number(whole));
      // The lower-cased start must equal numberInWords' own reading, so amount words and number
      // words cannot drift apart; for 0 that is "ноль" before рублей.
      ASSERT_EQ(text.left(roubles.size()).toLower(), roubles);
    }
  }
}

// ---------------------------------------------------------------------------
// Dates in words.

struct DateCase {
  QDate date;
  const char* text;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.date.toString(Qt::ISODate).toStdString(); }

class DateWords : public ::testing::TestWithParam<DateCase> {};

// The day has no leading zero, the month is capitalised in the genitive and the year follows with
// г.
TEST_P(DateWords, DayMonthInTheGenitiveAndYear) { EXPECT_EQ(dateInWords(GetParam().date), u8(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(
    EveryMonth, DateWords,
    ::testing::Values(DateCase{QDate(2027, 1, 15), "15 Января 2027 г."},
                      DateCase{QDate(2027, 2, 28), "28 Февраля 2027 г."},
                      DateCase{QDate(2027, 3, 5), "5 Марта 2027 г."}, DateCase{QDate(2027, 4, 30), "30 Апреля 2027 г."},
                      DateCase{QDate(2027, 5, 1), "1 Мая 2027 г."}, DateCase{QDate(2027, 6, 9), "9 Июня 2027 г."},
                      DateCase{QDate(2027, 7, 10), "10 Июля 2027 г."},
                      DateCase{QDate(2027, 8, 31), "31 Августа 2027 г."},
                      DateCase{QDate(2027, 9, 1), "1 Сентября 2027 г."},
                      DateCase{QDate(2027, 10, 2), "2 Октября 2027 г."},
                      DateCase{QDate(2027, 11, 11), "11 Ноября 2027 г."},
                      DateCase{QDate(2027, 12, 31), "31 Декабря 2027 г."}));

// A year below 1000 is padded to four digits; an invalid date gives an empty string.
INSTANTIATE_TEST_SUITE_P(Edges, DateWords,
                         ::testing::Values(DateCase{QDate(2028, 2, 29), "29 Февраля 2028 г."},
                                           DateCase{QDate(987, 3, 5), "5 Марта 0987 г."},
                                           DateCase{QDate(), ""}));

// ---------------------------------------------------------------------------
// Text and number helpers.

struct FieldCase {
  const char* text;
  char separator;
  int n;
  const char* field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.text << "\" field " << c.n; }

class FieldOf : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldOf, TakesTheNthField) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(fieldOf(u8(c.text), QLatin1Char(c.separator), c.n), u8(c.field));
}

// Fields count from 1; n below 1, n past the last field and empty fields between or after
// separators all give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldOf,
    ::testing::Values(FieldCase{"a;b;c", ';', 1, "a"}, FieldCase{"a;b;c", ';', 2, "b"}, FieldCase{"a;b;c", ';', 3, "c"},
                      FieldCase{"a;b;c", ';', 4, ""}, FieldCase{"a;b;c", ';', 0, ""}, FieldCase{"a;b;c", ';', -1, ""},
                      FieldCase{"a;;c", ';', 2, ""}, FieldCase{"a;;c", ';', 3, "c"}, FieldCase{";b", ';', 1, ""},
                      FieldCase{";b", ';', 2, "b"}, FieldCase{"a;b;", ';', 3, ""}, FieldCase{"", ';', 1, ""},
                      FieldCase{"abc", ';', 1, "abc"}, FieldCase{"abc", ';', 2, ""},
                      FieldCase{"0001\tИванов\t12.5", '\t', 2, "Иванов"}));

TEST(ZeroPad, PadsToAtLeastTheWidthWithTheSignCounted) {
  const struct {
    qint64 value;
    int width;
    const char* text;
  } cases[] = {{7, 3, "007"},   {0, 3, "000"},     {1234, 2, "1234"},   {42, 2, "42"}, {5, 0, "5"},
               {-5, 4, "-005"}, {-1234, 2, "-1234"}, {std::numeric_limits<qint64>::min(), 1, "-9223372036854775808"}};
  // The width counts the minus sign, so -5 at width 4 is -005; a longer value is not cut, and the
  // lowest qint64, which has no positive counterpart, still prints in full.
  for (const auto& c : cases) EXPECT_EQ(zeroPad(c.value, c.width), u8(c.text)) << c.value << " width " << c.width;
}

TEST(SqlNumber, ShortestPlainTextWithAPointWhateverTheLocale) {
  const CommaLocale comma;
  const struct {
    double value;
    const char* text;
  } doubles[] = {{1.15, "1.15"},     {0.1, "0.1"},
                 {100000, "100000"}, {1e20, "100000000000000000000"},
                 {-2.5, "-2.5"},     {0.0, "0"},
                 {-0.0, "0"},        {1e-7, "0.0000001"},
                 {1234.56, "1234.56"}, {0.1 + 0.2, "0.30000000000000004"},
                 {1.0 / 3, "0.3333333333333333"}};
  // Doubles print in the shortest text that reads back to the same double, with no exponent even
  // for 1e20 and 1e-7, a point under the comma locale and 0 for -0.0.
  for (const auto& c : doubles) EXPECT_EQ(sqlNumber(c.value), u8(c.text)) << c.text;

  const struct {
    const char* value;
    const char* text;
  } decimals[] = {{"12.50", "12.5"}, {"12.00", "12"},     {"0.00", "0"},   {"-0.50", "-0.5"},
                  {"1500", "1500"},  {"100", "100"},      {"1.0500", "1.05"}, {"-3.000000001", "-3.000000001"}};
  // Decimals drop trailing zeros and a bare point: 12.50 gives 12.5, 12.00 gives 12.
  for (const auto& c : decimals) EXPECT_EQ(sqlNumber(dec(c.value)), u8(c.text)) << c.value;

  // NaN and infinity are refused with std::invalid_argument rather than printed.
  EXPECT_THROW(sqlNumber(std::nan("")), std::invalid_argument);
  EXPECT_THROW(sqlNumber(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(InList, LooksOnlyUpToTheLastIndex) {
  const QVector<int> list{3, 5, 7};
  // The third argument is the last index searched, inclusive: index 2 reaches the 7, index 1 stops
  // before it.
  EXPECT_TRUE(inList(5, list, 2));
  EXPECT_TRUE(inList(3, list, 0));
  EXPECT_FALSE(inList(7, list, 1));   // beyond the last index
  EXPECT_FALSE(inList(3, list, -1));  // nothing to look at
  EXPECT_FALSE(inList(4, list, 2));
  EXPECT_TRUE(inList(7, list, 10));   // a last index past the end stops at the end
  EXPECT_FALSE(inList(1, {}, 0));
}

// ---------------------------------------------------------------------------
// Spreadsheet cells as exact numbers. The expected text shows the decimals kept.

struct CellCase {
  const char* name;
  QVariant cell;
  const char* number;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class CellToNumber : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellToNumber, KeepsTheValueExactly) {
  const CommaLocale comma;
  const Decimal d = cellToNumber(GetParam().cell);
  // toString shows the scale kept, so 1.50 and 1.5 count as different here.
  EXPECT_EQ(d.toString(), u8(GetParam().number));
}

// The rows expect a double's shortest text, rounded to nine decimals when longer, with zeros kept:
// 0.30000000000000004 becomes 0.300000000, the tie 0.0000000005 goes up to 0.000000001. 0.1f reads
// as 0.1, not its widened double; whole numbers and bools lose nothing.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CellToNumber,
    ::testing::Values(CellCase{"double", QVariant(1234.56), "1234.56"},
                      CellCase{"whole double", QVariant(1500.0), "1500"},
                      CellCase{"negative double", QVariant(-2.5), "-2.5"},
                      CellCase{"seventeen digits", QVariant(0.1 + 0.2), "0.300000000"},
                      CellCase{"tie at the ninth decimal", QVariant(5e-10), "0.000000001"},
                      CellCase{"below the ninth decimal", QVariant(1e-12), "0.000000000"},
                      CellCase{"float", QVariant(0.1f), "0.1"}, CellCase{"int", QVariant(42), "42"},
                      CellCase{"long long", QVariant(qlonglong(-9000000000)), "-9000000000"},
                      CellCase{"unsigned", QVariant(7u), "7"}, CellCase{"true", QVariant(true), "1"},
                      CellCase{"false", QVariant(false), "0"}));

// Texts take blank, no-break and narrow no-break space as group marks, a point or comma as decimal
// mark, a sign and an exponent, keeping the written scale. Ten decimals round to nine, and
// 12345678901.123456789 keeps only eight to stay within 19 digits. Units, both separators at once
// or a bare sign give 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, CellToNumber,
    ::testing::Values(CellCase{"point", QVariant(QStringLiteral("1234.56")), "1234.56"},
                      CellCase{"blank groups, comma", QVariant(u8("1 234,56")), "1234.56"},
                      CellCase{"no-break space groups", QVariant(u8("1\u00A0234,56")), "1234.56"},
                      CellCase{"narrow no-break space groups", QVariant(u8("1\u202F234,56")), "1234.56"},
                      CellCase{"blanks around, sign", QVariant(u8("  -12,5 ")), "-12.5"},
                      CellCase{"plus sign", QVariant(u8("+7")), "7"},
                      CellCase{"no whole digits", QVariant(u8(",5")), "0.5"},
                      CellCase{"decimals as written", QVariant(u8("1.50")), "1.50"},
                      CellCase{"exponent", QVariant(u8("1,5e3")), "1500"},
                      CellCase{"negative exponent", QVariant(u8("2.5E-2")), "0.025"},
                      CellCase{"ten decimals", QVariant(u8("0.1234567895")), "0.123456790"},
                      CellCase{"fewer decimals to fit", QVariant(u8("12345678901.123456789")), "12345678901.12345679"},
                      CellCase{"bytes", QVariant(QByteArray("3,25")), "3.25"},
                      CellCase{"letters", QVariant(u8("abc")), "0"}, CellCase{"unit", QVariant(u8("12 р.")), "0"},
                      CellCase{"two separators", QVariant(u8("1.234,56")), "0"},
                      CellCase{"exponent without digits", QVariant(u8("1e")), "0"},
                      CellCase{"sign only", QVariant(u8("-")), "0"}, CellCase{"empty", QVariant(u8("")), "0"}));

// A date becomes a day count, and a date-time adds its time as a fraction of a day: noon adds 0.5,
// eight o'clock adds 8 / 24, 0.333333333 at nine decimals. Invalid, null, list and bare time
// values give 0.
INSTANTIATE_TEST_SUITE_P(
    OtherKinds, CellToNumber,
    ::testing::Values(CellCase{"invalid", QVariant(), "0"}, CellCase{"null text", QVariant(QString()), "0"},
                      CellCase{"date", QVariant(QDate(2027, 3, 5)), "46451"},
                      CellCase{"date at noon", QVariant(QDateTime(QDate(2027, 3, 5), QTime(12, 0))), "46451.5"},
                      CellCase{"date at eight", QVariant(QDateTime(QDate(2027, 3, 5), QTime(8, 0))), "46451.333333333"},
                      CellCase{"list", QVariant(QStringList{QStringLiteral("1")}), "0"},
                      CellCase{"time", QVariant(QTime(1, 0)), "0"}));

// Out-of-range values, NaN and infinity throw DecimalError, while an unreadable text reads as 0;
// the unsigned maximum lies above the largest qint64, which still reads.
TEST(CellToNumberRange, NumbersBeyondADecimalAreRefusedNotZeroed) {
  EXPECT_THROW(cellToNumber(QVariant(1e30)), DecimalError);
  EXPECT_THROW(cellToNumber(QVariant(std::nan(""))), DecimalError);
  EXPECT_THROW(cellToNumber(QVariant(std::numeric_limits<double>::infinity())), DecimalError);
  EXPECT_THROW(cellToNumber(QVariant(u8("1e30"))), DecimalError);
  EXPECT_THROW(cellToNumber(QVariant(u8("99999999999999999999"))), DecimalError);
  EXPECT_THROW(cellToNumber(QVariant(std::numeric_limits<qulonglong>::max())), DecimalError);
  // the largest that fits still reads
  EXPECT_EQ(cellToNumber(QVariant(u8("9223372036854775807"))).toString(), u8("9223372036854775807"));
}

}  // namespace
