#pragma once
// Plain text as an RTF document: one paragraph per line, every character outside ASCII as a
// Unicode escape, so that any word processor reads Cyrillic text whatever its code page.
#include <QByteArray>
#include <QString>

namespace tvx {

// Lines may end with CR LF, CR or LF. The document uses a Cyrillic font (charset 204).
QByteArray toRtf(const QString& plainText);

}  // namespace tvx
