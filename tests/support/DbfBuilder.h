#pragma once
// Writes small dBASE tables for the price-list import's tests and benchmark: the six fields the
// company's price list has (article, code, name in code page 866, unit, score, price), records
// given as texts, and ways to make the header lie.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

#include "catalogue/PriceListFile.h"

namespace tvx::test {

struct DbfField {
  QByteArray name;
  char type;
  int width;
  int decimals = 0;
};

// Text to code page 866 (characters it cannot hold become '?').
inline QByteArray encodeCp866(const QString& text) {
  static const QHash<QChar, char> table = [] {
    QHash<QChar, char> t;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char c = char(b);
      t.insert(decodeCp866(&c, 1).at(0), c);
    }
    return t;
  }();
  QByteArray out;
  for (QChar ch : text) out.append(ch.unicode() < 0x80 ? char(ch.unicode()) : table.value(ch, '?'));
  return out;
}

struct DbfBuilder {
  QVector<DbfField> fields = {{"ARTICLE", 'N', 10}, {"CODE", 'C', 8}, {"NAME", 'C', 60},
                              {"UNIT", 'C', 4},     {"SCORE", 'N', 8, 2}, {"PRICE", 'N', 12, 2}};
  QVector<QVector<QByteArray>> records;  // field texts as stored (names already in code page 866)
  QSet<int> deleted;                     // 0-based records flagged deleted
  std::optional<quint32> recordCount;    // header lies
  std::optional<int> recordSize;
  std::optional<int> headerSize;
  quint8 version = 0x03;
  quint8 codePageMark = 0x00;  // byte 29
  bool endMark = true;

  // A record of the standard fields.
  void add(const QByteArray& article, const QString& name, const QByteArray& score, const QByteArray& price) {
    records.append({article, "X", encodeCp866(name), "шт", score, price});
  }

  QByteArray bytes() const {
    int size = 1;
    for (const DbfField& f : fields) size += f.width;
    const int header = 32 + 32 * int(fields.size()) + 1;
    QByteArray b(32, '\0');
    b[0] = char(version);
    b[1] = char(126);
    b[2] = 12;
    b[3] = 13;
    const quint32 n = recordCount.value_or(quint32(records.size()));
    for (int i = 0; i < 4; ++i) b[4 + i] = char((n >> (8 * i)) & 0xFF);
    const int hs = headerSize.value_or(header), rs = recordSize.value_or(size);
    b[8] = char(hs & 0xFF);
    b[9] = char(hs >> 8);
    b[10] = char(rs & 0xFF);
    b[11] = char(rs >> 8);
    b[29] = char(codePageMark);
    for (const DbfField& f : fields) {
      QByteArray d(32, '\0');
      for (int i = 0; i < f.name.size() && i < 10; ++i) d[i] = f.name[i];
      d[11] = f.type;
      d[16] = char(f.width & 0xFF);
      d[17] = char(f.type == 'C' ? f.width >> 8 : f.decimals);
      b += d;
    }
    b += '\r';
    for (int r = 0; r < records.size(); ++r) {
      b += deleted.contains(r) ? '*' : ' ';
      for (int i = 0; i < fields.size(); ++i) {
        QByteArray v = i < records[r].size() ? records[r][i] : QByteArray();
        v = v.left(fields[i].width);
        b += fields[i].type == 'C' ? v.leftJustified(fields[i].width, ' ') : v.rightJustified(fields[i].width, ' ');
      }
    }
    if (endMark) b += '\x1A';
    return b;
  }

  void write(const QString& path) const {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes());
  }
};

}  // namespace tvx::test
