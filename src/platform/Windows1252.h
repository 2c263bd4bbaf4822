#pragma once
// The program's one 8-bit text codec. Tags, the lines inside MP3 tags, the lyrics container and the
// words handed to hyphenation are 8-bit text in Windows-1252, converted the same way in both
// directions by every caller.
//
// Rules:
// - Decoding is total: every byte maps to one character. The five bytes that Windows-1252 leaves
//   undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows
//   itself does, so that any byte string survives a decode followed by an encode unchanged.
// - Encoding maps each UTF-16 code unit on its own. A character that Windows-1252 cannot hold
//   (and each half of a surrogate pair) becomes '?' (0x3F), the replacement Windows uses as its
//   default character. Callers that must not lose such characters check canEncodeWindows1252 first.

#include <QByteArray>
#include <QString>

QString fromWindows1252(const QByteArray& bytes);
QString fromWindows1252(const char* data, qsizetype size);
QByteArray toWindows1252(const QString& text);
// True when every character of text has a Windows-1252 byte.
bool canEncodeWindows1252(const QString& text);
// The byte of one character, or -1 when it has none.
int windows1252Byte(QChar c);
// The character of one byte.
QChar windows1252Char(unsigned char byte);
