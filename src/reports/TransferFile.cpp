/*
 * Reads and writes the tab-separated transfer format. fileLines decodes the bytes and splits them
 * into lines. field and parseInt pick out and check the values. parseLine and parseFile turn lines
 * into Line records and keep the number and text of each unreadable line. appendLine writes one
 * line back out, and salesKey reduces a set of sales to a hash that does not depend on line order.
 */
#include "reports/TransferFile.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <map>
#include <tuple>

#include "util/Cp1251.h"

namespace tvx::transfer {

QStringList fileLines(const QByteArray& bytes) {
  static const QByteArray kBom("\xEF\xBB\xBF");
  QString text;
  if (bytes.startsWith(kBom)) {
    // UTF-8 only when the rest is: cp1251 text may begin with these three bytes too ("п»ї")
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(QByteArrayView(bytes).sliced(kBom.size()));
    // If the rest is not valid UTF-8, the whole file is decoded as cp1251 instead, including the
    // three mark bytes.
    if (utf8.hasError()) text = cp1251::decode(bytes);
  } else {
    text = cp1251::decode(bytes);
  }
  QStringList lines;
  const qsizetype n = text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << text.mid(start, i - start);
    // CR LF counts as one line end, and a lone CR or LF counts as one each. For example, "a\r\nb"
    // gives a and b, while "a\n\rb" gives a, an empty line and b.
    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // Text after the last line end is a line too, but "a\n" gives only a.
  if (start < n) lines << text.mid(start);
  return lines;
}

QStringView field(QStringView line, int n) {
  qsizetype start = 0;
  // Skips n-1 tabs. In "S\tC\t5", field 3 is "5" and field 4 is empty, because the line has only
  // two tabs.
  for (int k = 1; k < n; ++k) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
    if (tab < 0) return {};
    start = tab + 1;
  }
  const qsizetype end = line.indexOf(QLatin1Char('\t'), start);
  return line.mid(start, end < 0 ? line.size() - start : end - start);
}

std::optional<int> parseInt(QStringView text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  qint64 v = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c - u'0');
    // The value is checked at each digit, so a long digit string stops before qint64 can overflow.
    // 2147483648 is let through here so that "-2147483648" can pass; the range test below refuses
    // it when positive.
    if (v > qint64(2147483648LL)) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < -2147483648LL || v > 2147483647LL) return std::nullopt;
  return int(v);
}

std::optional<Line> parseLine(QStringView line) {
  const QStringView store = field(line, 1), cust = field(line, 2);
  if (store.size() > kMaxIdLength || cust.size() > kMaxIdLength) return std::nullopt;
  if (!cp1251::canEncode(store) || !cp1251::canEncode(cust)) return std::nullopt;
  const auto article = parseInt(field(line, 3));
  const auto qty = parseInt(field(line, 4));
  if (!article || !qty) return std::nullopt;
  return Line{store.toString(), cust.toString(), *article, *qty};
}

ParsedFile parseFile(const QByteArray& bytes) {
  ParsedFile f;
  const QStringList lines = fileLines(bytes);
  f.lineCount = int(lines.size());
  f.lines.reserve(lines.size());
  for (int i = 0; i < lines.size(); ++i) {
    if (auto l = parseLine(lines[i])) {
      f.lines.push_back(std::move(*l));
    } else {
      // Numbers are 1-based and ascending, and badTexts holds each line at the same index;
      // loadLines relies on both.
      f.badNumbers.push_back(i + 1);
      f.badTexts << lines[i];
    }
  }
  return f;
}

QString cleanField(QStringView text) {
  QString s = text.toString();
  for (QChar& c : s)
    if (c.unicode() < 0x20) c = QLatin1Char(' ');
  return s;
}

void appendLine(QByteArray& out, const QStringList& fields) {
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i) out.append('\t');
    const QString& f = fields[i];
    bool clean = true;
    // A copy is made through cleanField only for a field that contains a control character.
    for (const QChar c : f)
      if (c.unicode() < 0x20) {
        clean = false;
        break;
      }
    cp1251::append(out, clean ? QStringView(f) : QStringView(cleanField(f)));
  }
  out.append("\r\n", 2);
}

QString salesKey(const QVector<Sale>& sales) {
  std::map<std::tuple<QString, QString, int>, qint64> sold;
  // The map adds up split quantities (lines of 3 and 2 for one key give 5) and iterates in key
  // order, so the hash does not depend on line order.
  for (const Sale& s : sales) sold[{s.storeId, s.custId, s.article}] += s.qty;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const auto& [key, qty] : sold) {
    const auto& [store, cust, article] = key;
    hash.addData(QStringLiteral("%1\t%2\t%3\t%4\n").arg(store, cust).arg(article).arg(qty).toUtf8());
  }
  return QString::fromLatin1(hash.result().toHex());
}

}  // namespace tvx::transfer
