#pragma once
// What the hyphenation dialog does to the lines of the memo (plain-text notation, syllable mode),
// as functions over plain text so that it can be tested without a window.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// One word of 8-bit text with '-' at its breaks (HyphenateWord, or a stand-in in tests).
using THyphenate8Bit = std::function<QByteArray(const QByteArray&)>;
// True for a line that must stay whole: the chord and information lines, which the edit mode
// keeps as one entry each and which a hyphen would turn into lyric lines.
using TKeepLineWhole = std::function<bool(const QString&)>;

// Empty, or blanks (U+0020) only.
bool LineIsBlank(const QString& Text);

// A memo word (a run of non-blank characters) with its breaks. Only its letter runs are
// hyphenated: letters with the apostrophes inside them. Punctuation, digits, '_', '=' and '-'
// around and between them stay as they are, so "Liebe," and "Rock-Musik" break like "Liebe" and
// "Rock" "Musik" with their own word-end rules. A run that Windows-1252 cannot hold stays as it
// is; any other run is hyphenated as an 8-bit copy and its breaks are put into the original.
QString HyphenateMemoWord(const QString& Word, const THyphenate8Bit& Hyphenate);

// The memo lines after hyphenation:
// - lines 0 and 1 (title and artist) are never hyphenated: a blank one becomes empty, any other
//   loses its trailing blanks;
// - from line 2 on, a line holding "_Takt" only loses its trailing blanks, a blank line becomes
//   empty, a line that KeepWhole accepts stays as it is, and any other line loses its trailing
//   blanks, keeps its leading blanks in front, has every '_' turned into a blank when
//   RemoveUnderscores is set, and gets its words hyphenated; the blank runs between them stay.
QStringList HyphenateMemoLines(const QStringList& Lines, bool RemoveUnderscores, const THyphenate8Bit& Hyphenate,
                               const TKeepLineWhole& KeepWhole);
