#pragma once
// The text operations of the Text menu that rewrite all lyric entries at once: the line-length
// limit, punctuation removal, upper case, inserting empty chord lines, removing chords, and moving
// every time by an offset. Those that change the entries' structure give their result as time-code
// lines (the notation of the time-code edit mode), which that mode's commit parses, checks and
// turns into the new entries, so that every commit of new lyrics goes through one place.

#include <QString>
#include <QStringList>

#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"

// The 94 characters that punctuation removal and the insertion of empty chord lines keep: blank,
// '#', '(', ')', '*', '-', '/', digits, ':', A-Z, '_', a-z, '|', and the umlauts and the accented
// vowels of German, French, Italian and Spanish lyrics (none above U+00FF).
bool IsKeptCharacter(QChar c);
// Text with every character outside that set removed.
QString WithoutPunctuation(const QString& Text);

// Syllable mode: a line break after the first word whose end makes the line longer than Limit
// characters (word-final blanks and one '-' per syllable that continues its word counted). The
// word that exceeds stays on the line; no break is made before a line break or after the last
// entry, and a line break already present starts the count again. The new line break takes the
// time of the word before it. Returns the time-code lines.
QStringList LineLengthLimitText(const AHyphens& Entries, int Elements, int Limit, const TLineClassifier& Classifier);

// Every entry text without punctuation. In syllable mode a syllable that holds nothing else
// disappears with its time stamp; in line mode such a line stays as an empty line. Returns the
// time-code lines.
QStringList PunctuationRemovalText(const AHyphens& Entries, int Elements, bool LineMode,
                                   const TLineClassifier& Classifier);

// Upper case in place, in Entries and Backup alike: entry 0 in full, by the locale's case mapping
// (a song title such as "Mädchen" becomes "MÄDCHEN"); the others with A-Z only. A line that holds
// chords (SplitChordLine on its untransposed backup text: "Am C", "Intro: Am", "Bridge: Am G")
// and stands alone between line breaks keeps its text, because the case of a chord name is part of
// the chord ("Am" is not "AM").
void UpperCaseEntries(AHyphens& Entries, AHyphens& Backup, int Elements, const TLineClassifier& Classifier);

// Entries 1 .. Elements-1 of Backup that are an empty chord line ("*") standing alone.
int StandaloneEmptyChordLines(const AHyphens& Backup, int Elements);
// Whether the user is asked before more empty chord lines are inserted: always when the lyrics
// have chords, else when more than an eighth of the entries are empty chord lines already.
bool AskBeforeInsertingEmptyChordLines(const AHyphens& Backup, int Elements, bool LyricsHaveChords);
QString InsertEmptyChordLinesQuestion(bool GermanLang);

// Line mode: an empty chord line "*" 10 ms before every lyric line (at 0 at the earliest), each
// lyric line without punctuation. With TitleArtistInText the song name and the artist come first
// unchanged and get no chord line. Returns the time-code lines.
QStringList EmptyChordLinesText(const AHyphens& Entries, int Elements, bool TitleArtistInText);

// Every chord line without the line break that follows it. In syllable mode only a chord line
// that stands alone on its display line counts (a lyric syllable such as "A " stays); in line mode
// every entry with a chord. Information lines and empty chord lines ("*") stay. Returns the
// time-code lines.
QStringList ChordRemovalText(const AHyphens& Entries, int Elements, bool LineMode, const TLineClassifier& Classifier);

// Every time moved by Offset ms (at 0 at the earliest), then each entry at least 10 ms after the
// one before it; the time texts of Entries and the times and time texts of Backup follow. The
// sentinel stays. Nothing changes for an offset of 0.
void MoveLyricsTimes(AHyphens& Entries, AHyphens& Backup, int Elements, int Offset);
