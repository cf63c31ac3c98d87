#include "util/RtfWriter.h"

#include <QStringList>

namespace tvx {

namespace {

void appendEscaped(QByteArray& out, const QString& line) {
  for (const QChar ch : line) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u < 0x20) {
      // other control characters have no place in a paragraph's text
    } else if (u < 0x80) {
      out += char(u);
    } else {
      // \uN takes a signed 16-bit number; '?' is what readers without Unicode show instead.
      out += "\\u";
      out += QByteArray::number(int(static_cast<qint16>(u)));
      out += '?';
    }
  }
}

}  // namespace

QByteArray toRtf(const QString& plainText) {
  QString text = plainText;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);

  QByteArray out;
  out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n";
  out += "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset204 Courier New;}}\r\n";
  // Every control word ends with a blank, which readers drop, so a line's own leading
  // blanks stay; the line breaks of the file itself are ignored by readers.
  out += "\\pard\\plain\\f0\\fs20 ";
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    appendEscaped(out, line);
    out += "\r\n\\par ";
  }
  out += "\r\n}\r\n";
  return out;
}

}  // namespace tvx
