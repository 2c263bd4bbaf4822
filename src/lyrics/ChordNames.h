#pragma once
// The program's whole chord vocabulary: two constant tables of chord names, one with English and
// one with German note names. Both are built from 12 roots and 136 suffixes:
//   entry i = root (i mod 12) of its half + suffix ((i div 12) mod 136).
// Entries 0 .. 1631 spell the black keys with flats, entries 1632 .. 3263 with sharps; entry i and
// entry i + 1632 are the same chord. Transposition moves an index within its block of 12 and
// switches halves by adding or subtracting 1632, so the layout must not change.

#include <QString>
#include <QStringList>
#include <QStringView>

constexpr int ChordRootCount = 12;
constexpr int ChordSuffixCount = 136;
constexpr int ChordHalfSize = ChordRootCount * ChordSuffixCount;  // 1632
constexpr int ChordNameCount = 2 * ChordHalfSize;                 // 3264

// The 136 suffixes in table order; suffix 0 is the plain major chord.
const QStringList& ChordSuffixes();

// English note names (B, Bb, A#).
const QStringList& ChordNameArray();
// German note names: B is written "H", and both Bb and A# are written "B".
const QStringList& ChordNameArrayDE();
// The table that every lookup uses for the given choice of note names.
const QStringList& ChordNameTable(bool UseGermanChords);

// The first index whose name equals Name exactly (case-sensitive), -1 when there is none. Names
// written alike in both halves are found in the flat half, as a front-to-back scan finds them.
int ChordNameIndex(const QString& Name, bool UseGermanChords);
inline bool IsChordName(const QString& Name, bool UseGermanChords) {
    return ChordNameIndex(Name, UseGermanChords) >= 0;
}
