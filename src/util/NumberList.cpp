#include "util/NumberList.h"

#include <QStringDecoder>

namespace tvx {

QStringList numberListLines(const QByteArray& bytes) {
  static const QByteArray kBom("\xEF\xBB\xBF");
  QString text;
  static const QByteArray kUtf16Le("\xFF\xFE"), kUtf16Be("\xFE\xFF");
  if (bytes.startsWith(kBom)) {
    text = QString::fromUtf8(bytes.mid(kBom.size()));
  } else if (bytes.startsWith(kUtf16Le) || bytes.startsWith(kUtf16Be) || (bytes.size() >= 2 && bytes[1] == '\0')) {
    // a list saved as "Unicode" (UTF-16), as Windows' Notepad does
    QStringDecoder utf16(bytes.startsWith(kUtf16Be) ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    text = utf16.decode(bytes.startsWith(kUtf16Le) || bytes.startsWith(kUtf16Be) ? bytes.mid(2) : bytes);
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
