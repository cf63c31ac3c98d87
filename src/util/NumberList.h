#pragma once
// A list of customer numbers kept as plain text, one number a line: the bytes of the file as
// its lines. The text is Windows-1251, or UTF-8 when it opens with a byte-order mark; lines end
// in CR LF or LF. Each line is kept as it stands (not trimmed or padded), empty ones included,
// except that a last line ending the file is not followed by an empty one.
#include <QByteArray>
#include <QStringList>

namespace tvx {

QStringList numberListLines(const QByteArray& bytes);

}  // namespace tvx
