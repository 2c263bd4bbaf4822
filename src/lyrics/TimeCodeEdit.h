#pragma once
// The time-code edit mode: every entry as one line "mm:ss.zzz text", and such lines parsed back
// into entries whose times come from the typed codes. The parse is also the commit step of the text
// operations, which hand their results over as time-code lines.
//
// Notation of the text part in syllable mode: "***_NL_***" is a line break, '_' a blank inside
// the entry, '~' a literal hyphen; a final '-' marks a syllable that continues its word, anything
// else ends its word. A chord or information line standing alone is written exactly as stored. A
// line holding only its time code is a line break. In line mode a lyric line and the line break
// after it share one memo line.

#include <QString>
#include <QStringList>

#include "lyrics/EditModeText.h"
#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"

struct TTimeCodeOptions {
    bool LineMode = false;
    bool TitleArtistInText = false;
    bool GermanLang = false;
    int SongLength = 0;  // times beyond it are pulled back to it; the sentinel lies 5 s after it
    TLineClassifier Classifier;
};

// The memo lines for entries 0 .. Elements-1.
QStringList PrintTimeCodeText(const AHyphens& Entries, int Elements, const TTimeCodeOptions& Options);

struct TTimeCodeResult {
    enum TOutcome {
        Parsed,         // Entries hold the new lyrics
        TooLittleText,  // Message; the edit mode stays
        FormatError,    // Message (and LineNumber); the edit mode stays
    };
    TOutcome Outcome = Parsed;
    QString Message;
    int LineNumber = 0;     // 1-based line of the memo (as MemoLines) that the format message is about
    QStringList MemoLines;  // the memo's lines after the checks: what it holds when the mode stays
    AHyphens Entries;       // Parsed: Elements entries with times and time texts, and the sentinel
    int Elements = 0;
};

// The whole leaving pass up to the commit. A failure other than the checks propagates as an
// exception; Progress then tells where it happened, and the memo goes back to Lines.
TTimeCodeResult ParseTimeCodeText(const QStringList& Lines, const TTimeCodeOptions& Options, TEditProgress& Progress);

// Reads "mm:ss.zzz" from the first nine characters: digits only in each field, the separators are
// checked by the layout tests. False when a field holds anything else.
bool ReadTimeCode(QStringView Line, int& Milliseconds);

QString TimeCodeFailureMessage(const QString& Marker, bool GermanLang);
