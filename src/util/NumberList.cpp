#include "util/NumberList.h"

#include <QStringDecoder>

namespace tvx {

QStringList numberListLines(const QByteArray& bytes) {
  static const QByteArray kBom("\xEF\xBB\xBF");
  QString text;
  if (bytes.startsWith(kBom)) {
    text = QString::fromUtf8(bytes.mid(kBom.size()));
  } else {
    // numbers are digits, the same in every single-byte code page; the code page matters only
    // for how a stray line reads
    QStringDecoder cp1251("windows-1251");
    text = cp1251.isValid() ? QString(cp1251.decode(bytes)) : QString::fromLatin1(bytes);
  }
  if (text.isEmpty()) return {};
  QStringList lines = text.split(QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return lines;
}

}  // namespace tvx
