#pragma once
// Base64 text of 8-bit and UTF-16 strings, with the alphabet and padding of RFC 4648.
//
// The decoder is lenient by design: it decodes whole groups of four characters and ignores one to
// three characters after the last whole group; a group gives one, two or three bytes by where its
// "=" stand. Nothing is reported: a character outside the alphabet counts as the value 0, and "="
// in the first two places of a group counts as 0 too. The callers find damaged data by their own
// checks (the lyrics container by its signature).

#include <QByteArray>
#include <QString>

QByteArray B64EncodeAnsi(const QByteArray& Data);
QByteArray B64DecodeAnsi(const QByteArray& Text);
// Over the bytes of a UTF-16 string, two per character, low byte first. The decoder returns
// (decoded bytes div 2) characters.
QString B64EncodeWide(const QString& Data);
QString B64DecodeWide(const QString& Text);
