#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace repquib {

// The 8-bit code page of the files other installations read and write, and of the line printer.

// The character for one Windows-1252 byte (the five unassigned bytes map to
// the C1 control of the same number, as the platform's converter does).
char32_t windows1252Char(unsigned char byte);

// Whether a byte is one of the five the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D): readers of 8-bit files take them for damage.
bool isUnassignedWindows1252Byte(unsigned char byte);

// The byte for a character, or -1 when the code page has none for it.
int windows1252Byte(char32_t character);

QString fromWindows1252(QByteArrayView bytes);
// The text composed first (a letter followed by its combining accent is the accented letter the
// code page has), then one byte per character: each character the code page lacks becomes one
// "?", whatever the characters around it.
QByteArray toWindows1252(const QString &text);
// What a text becomes through the code page and back: toWindows1252 read again, one character
// per byte (so its length is the number of bytes it takes).
QString throughWindows1252(const QString &text);

} // namespace repquib
