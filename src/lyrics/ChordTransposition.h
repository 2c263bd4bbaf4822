#pragma once
// Moving the chords of a chord line by a number of semitones in place: every chord name is
// replaced by the same chord a given distance higher or lower, spelled with flats or with sharps,
// and stays in its column, so it keeps standing above the syllable it belongs to.

#include <QString>

#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"

// How transposed chords are spelled (exactly one of the two is true).
struct TChordSpelling {
    bool FlatChords = true;
    bool SharpChords = false;
};

// The chord line TextString moved by HalbTon semitones (negative: down), looked up in the table
// that Classifier.UseGermanChords chooses. HalbTon 0 moves no root but still applies the
// spelling. "/", "-", "cc" and tokens holding a permitted chord-line word stay as they are; so
// does any token that is no table name (the callers pass only chord lines).
//
// The line comes back with three more blanks at its end, less those that longer names overwrote.
// A name that grows by a character overwrites the column after it, unless the line holds a "|":
// then the rest of the line moves right so the bar lines keep their distance. So a transposed line
// is never transposed again; callers always start from the untransposed text.
QString TransposeChordLine(const QString& TextString, int HalbTon, const TChordSpelling& Spelling,
                           const TLineClassifier& Classifier);

// The index of the chord that lies HalbTon semitones from chord Index, in the same block (same
// suffix, same half), then moved to the half the spelling asks for.
int TransposedChordIndex(int Index, int HalbTon, const TChordSpelling& Spelling);

// How a whole line holds chords, judged on its untransposed text: the chords that transposition
// moves, and the text before them that stays where it is. A line holds chords when it is a chord
// line ("C G", "Intro: C G"), or a word of three characters or more followed by a chord line
// ("Chorus C G": Lead "Chorus "), or a permitted chord-line word followed by a chord line
// ("Solo 2: C G": Lead "Solo 2:"). False, and Parts untouched, for any other line.
struct TChordLineParts {
    QString Lead;
    QString Chords;
};
bool SplitChordLine(const QString& Line, const TLineClassifier& Classifier, TChordLineParts& Parts);

// The untransposed texts that every transposition starts from, taken from lyrics as they now
// stand: the texts of entries 0 .. Elements-1, and the sentinel whole where Entries holds it.
AHyphens UntransposedBackup(const AHyphens& Entries, int Elements);

// The chord lines of Entries (0 .. Elements-1) derived anew from the untransposed texts of Backup,
// transposed by HalbTon. A candidate is an entry that holds a whole line: in line mode every entry
// that is no line break, in syllable mode an entry between two line breaks (never the first or the
// last). A candidate is changed when its backup text holds chords (SplitChordLine); the leading
// word keeps its place. True when any entry was set.
bool RederiveChordLines(AHyphens& Entries, const AHyphens& Backup, int Elements, bool LineMode, int HalbTon,
                        const TChordSpelling& Spelling, const TLineClassifier& Classifier);
