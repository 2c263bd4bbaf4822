#pragma once
// The JKT line syntax: one lyric entry per line, "mm:ss.zzz" + one blank + the entry's text, the
// marker "***_NL_***" for a line-break entry. JKT files, the lyrics container of MP3 files and the
// companion JKT file beside an audio file all hold these lines.
//
// The writer appends "-" to a syllable that continues its word. The two readers (a JKT file loaded
// from the Text menu, and timed lines that come with an audio file) share one parser and differ
// only in the rules below.

#include <QString>
#include <QStringList>

#include "lyrics/Hyphens.h"

// The lines for entries 0 .. Elements-1 (the sentinel is not written), each time taken from the
// entry's TimePosition.
QStringList WriteTimedLines(const AHyphens& Entries, int Elements);

// Rebuilds the MTC text of entries 0 .. Elements-1 from their TimePosition.
void RebuildTimeTexts(AHyphens& Entries, int Elements);

// The closing steps that every reader of timed lines shares, on entries 0 .. Elements-1: a blank
// that ends the text before a line break (and at the very end) goes, and a first entry that spells
// the maker's name ("sonovale", "sono vale", "sono-vale" in any case) becomes "Sonovale".
void RemoveBlanksBeforeLineBreaks(AHyphens& Entries, int Elements);
void NormaliseCreditLine(AHyphens& Entries, int Elements);

struct TTimedLineRules {
    enum TDashRule {
        // A final "-" goes, except on the text "-" and on texts holding "--"; where the writer
        // added a continuation dash, exactly one final "-" goes, so that saving and loading
        // return the same texts.
        JKTFileDashes,
        // Twenty dash texts ("-" .. "-----" with an optional blank before and after) stay; a text
        // whose first "--" starts two characters before its end ends in "-=" (see the code).
        TimedLineDashes,
    };
    int MinimumStep = 4;           // least distance in ms between neighbouring entries
    int LineBreakAfterLine = 4;    // line mode: a line's line break is stamped this long after it
    int LineBreakRunStep = 8;      // runs of line breaks are placed this far apart below the next entry
    bool SkipBlankTexts = false;   // a line whose text is blanks only carries no entry
    bool RemoveNoBreakSpaces = false;
    bool DropTrailingLineBreaks = false;
    TDashRule Dashes = JKTFileDashes;
};

// A JKT file loaded from the Text menu: 4 ms steps, line-break runs 8 ms apart.
TTimedLineRules JKTFileRules();
// The timed lines of an audio file (its own MP3 container or its companion JKT file).
TTimedLineRules TimedLyricLineRules();

struct TTimedLinesResult {
    bool Ok = false;
    int BadLine = 0;   // 1-based number of the first line whose time is not a readable time text
    AHyphens Entries;  // Elements entries and the sentinel; MTC texts built
    int Elements = 0;
};

// Parses Lines into new entries. Nothing is shared with the caller's entries, so a line that
// cannot be read leaves them as they were. SongLength places the sentinel (+5000 ms).
TTimedLinesResult ReadTimedLines(const QStringList& Lines, bool LineMode, int SongLength,
                                 const TTimedLineRules& Rules);

// True when every text entry stands alone on its display line (the lyrics were timed line by line).
bool EntriesAreLineWise(const AHyphens& Entries, int Elements);

// The chord spellings that suggest the other note-name option: "Bb " anywhere (English names), and
// "H " at the start or " H " anywhere (German names).
bool LyricsHaveEnglishBb(const AHyphens& Entries, int Elements);
bool LyricsHaveGermanH(const AHyphens& Entries, int Elements);

// The questions both readers ask when the lyrics do not fit the options.
enum class TReaderQuestion { SwitchToSyllableMode, SwitchToLineMode, DisableGermanChords, EnableGermanChords };
QString ReaderQuestionText(TReaderQuestion Question, bool GermanLang);

// "Keine Lyrics gefunden ..." / "No lyrics found ...".
QString NoLyricsFoundText(bool GermanLang);

// The questions to ask, in order: at most one about the mode and one about the note names.
QList<TReaderQuestion> ReaderQuestions(bool LineMode, bool OnlyLines, bool UseGermanChords,
                                       const AHyphens& Entries, int Elements);
