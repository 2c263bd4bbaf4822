#pragma once
// Which kind a lyric line is: a lyric line, a chord line (chord names, optionally with a few
// permitted words), an information line (a label such as "Refrain:" standing alone) or a blank
// line. Every reader, edit mode, recording, transposition and text operation asks these.
//
// Comparisons are exact and case-sensitive except in IsInfoLine.

#include <QString>
#include <QStringList>
#include <QStringView>

#include "lyrics/Hyphens.h"

// Empty or blanks (U+0020) only; a TAB or a no-break space makes a line non-blank.
bool IsBlankLine(QStringView TextString);

// The tokens of a chord line: separated by blanks and '|'; a ':' separates only at the start of a
// token or as the ':' of a repeat sign ':||', so "Intro:" stays one token.
QStringList ChordLineTokens(QStringView TextString);

// The keyword lists and the note-name choice that the classifiers read on every call.
struct TLineClassifier {
    bool UseGermanChords = false;
    QStringList ChordTextArray;  // words permitted on a chord line besides chord names
    int ChordTextArrayElm = 0;
    QStringList InfoTextArray;   // labels that make up an information line
    int InfoTextArrayElm = 0;

    // The token is a chord for the recording key and for transposition ("/", "-" count as chords).
    bool ChordExists(const QString& Chord) const;
    // 1 = a chord name, 0 = a neutral token ("/", "-", "cc" or a permitted word), -1 = neither.
    int ExtChordExists(const QString& Chord) const;
    // Every token passes ChordExists (permitted words do not).
    bool IsChordLine(QStringView TextString) const;
    // The number of chord names on the line; 0 when it is no chord line.
    int IsExtChordLine(QStringView TextString) const;
    // Some permitted word occurs anywhere in the line.
    bool IsChordLineText(QStringView TextString) const;
    // The line, trimmed and with A-Z lower-cased, equals an information label.
    bool IsInfoLine(QStringView TextString) const;

    // The first permitted word with which Text begins, in list order; empty when none.
    QString LeadingChordText(QStringView Text) const;
};

// What CheckForChords decides for a set of lyrics.
struct TChordCheck {
    enum TPreset { KeepPreset, FlatPreset, SharpPreset };
    bool LyricsHaveChords = false;
    TPreset Preset = KeepPreset;
    int Lines = 0;       // non-empty display lines
    int ChordLines = 0;
    int Flats = 0;
    int Sharps = 0;
};

// Whether more than a fifth of the non-empty lines of entries 0 .. Elements-1 are chord lines, and
// whether their chords lean to flats or to sharps.
TChordCheck CheckForChords(const AHyphens& Entries, int Elements, const TLineClassifier& Classifier);
