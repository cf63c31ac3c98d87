#pragma once
// The Windows Cyrillic code page (cp1251) of the plain text files the program exchanges with the
// company and with other offices, as a table of its own: the conversion does not depend on the
// code pages the Qt build happens to carry.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tvx::cp1251 {

// The bytes of a text; a character the code page cannot hold becomes '?'.
QByteArray encode(QStringView text);
// Appends the bytes of a text to `out` (the same conversion as encode).
void append(QByteArray& out, QStringView text);
// True when every character of the text has a byte in the code page.
bool canEncode(QStringView text);
// The text of cp1251 bytes (the one unassigned byte, 0x98, reads as U+FFFD).
QString decode(QByteArrayView bytes);

}  // namespace tvx::cp1251
