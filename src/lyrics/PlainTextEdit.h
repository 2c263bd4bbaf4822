#pragma once
// The plain-text edit mode: the entries printed as editable text, and the edited text parsed back
// into entries whose times are carried over where the text did not change.
//
// Notation in syllable mode, one memo line per lyric line: '-' joins two syllables of a word, a
// blank ends a word, '_' is a blank inside a syllable, '=' a literal hyphen. A chord or information
// line is one entry and is written exactly as stored. In line mode every memo line is one entry.
//
// The leaving pass works in three calls, because the window may ask its rules question between the
// size check and the parse:
//   1. RemoveBlankLinesAtEnds, then the size check against MinimumEditLines (EditModeText.h);
//   2. (the window's question);
//   3. ParsePlainText: blank runs, character normalisation, the entries, the time carry-over.

#include <QString>
#include <QStringList>

#include "lyrics/EditModeText.h"
#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"

struct TPlainTextOptions {
    bool LineMode = false;
    bool TitleArtistInText = false;
    TLineClassifier Classifier;
};

// The memo text for entries 0 .. Elements-1; a line-break entry is written as a carriage return.
QString PrintPlainText(const AHyphens& Entries, int Elements, const TPlainTextOptions& Options);

// Runs of three or more blank lines shrink to two; no-break spaces become blanks, TABs jump to the
// next of the tab stops every five columns, and apostrophe look-alikes become apostrophes.
QStringList NormalisePlainTextLines(QStringList Lines, TEditProgress& Progress);

// The steps of that normalisation, shared with text import (which sets tab stops every eight
// columns): no-break spaces become blanks, a TAB becomes blanks up to the next tab stop, and
// apostrophe look-alikes become apostrophes.
bool LineNeedsNormalising(const QString& Line);
QString NormaliseTextLine(const QString& Line, int TabWidth);
// A line is dropped when it and the two lines kept before it are all blank.
QStringList ShrinkBlankLineRuns(const QStringList& Lines);

// The texts of the new entries for normalised lines. The credit line, title and artist are taken
// apart in syllable mode when TitleArtistInText is set.
QStringList PlainTextEntryTexts(QStringList Lines, const TPlainTextOptions& Options, TEditProgress& Progress);

// Cuts one lyric line (trailing blanks removed) into syllable entries.
QStringList CutIntoSyllables(const QString& Line);

struct TPlainTextResult {
    bool Changed = false;  // false: the text gives the old entries back; nothing is to be committed
    AHyphens Entries;      // when Changed: Elements entries (times and time texts set) and the sentinel
    int Elements = 0;
};

// Step 3 of the leaving pass, on trimmed lines that passed the size check. Old entries 0 ..
// OldCount-1 lend their times; SongLength places the untimed entries and the sentinel. A failure
// propagates as an exception; Progress then tells where it happened.
TPlainTextResult ParsePlainText(const QStringList& TrimmedLines, const TPlainTextOptions& Options,
                                const AHyphens& Old, int OldCount, int SongLength, TEditProgress& Progress);

// The messages of the leaving pass.
QString PlainTextTooLittleMessage(bool TitleArtistInText, bool GermanLang);
QString PlainTextRulesQuestion(bool GermanLang);
QString PlainTextFailureMessage(const QString& Marker, bool GermanLang);
