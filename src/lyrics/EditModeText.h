#pragma once
// What the plain-text and the time-code edit modes share: the progress marker that a failed
// leaving pass shows, the trimming and size check of the edited lines, and small text helpers.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

#include "lyrics/Hyphens.h"
#include "lyrics/LineClassifiers.h"

// How far a leaving pass came: the marker names the step and, where it helps, the line or count
// it was working on. A failure message shows it, so that a user's report tells where the text broke.
// The marker text is only put together when asked for; the pass sets it for every line.
class TEditProgress {
public:
    // Told every marker as it is set (tests break a pass at a chosen step with it).
    using THook = std::function<void(const QString& Marker)>;

    TEditProgress() = default;
    explicit TEditProgress(THook Hook) : FHook(std::move(Hook)) {}

    void Set(const char* Step) { Store(Step, false, 0, false, QString()); }
    void Set(const char* Step, qsizetype Number) { Store(Step, true, Number, false, QString()); }
    void Set(const char* Step, const QString& Text) { Store(Step, false, 0, true, Text); }
    // Step + Number + ": " + Text, as in "3d=12: some line".
    void Set(const char* Step, qsizetype Number, const QString& Text) { Store(Step, true, Number, true, Text); }

    QString Marker() const;

private:
    void Store(const char* Step, bool HasNumber, qsizetype Number, bool HasText, const QString& Text);

    const char* FStep = "";
    bool FHasNumber = false;
    qsizetype FNumber = 0;
    bool FHasText = false;
    QString FText;
    THook FHook;
};

// The least number of lines an edited text must have: the song name and the artist come first
// when they are part of the text.
inline int MinimumEditLines(bool TitleArtistInText) { return TitleArtistInText ? 3 : 1; }

// Blank lines removed from the start, then from the end.
QStringList RemoveBlankLinesAtEnds(QStringList Lines);

// The text without its trailing blanks (U+0020 only).
QString WithoutTrailingBlanks(const QString& Text);
// The text without trailing blanks and control characters (everything up to U+0020).
QString WithoutTrailingControls(const QString& Text);
// Acute and grave accents and the Windows-1252 quote controls typed for an apostrophe
// (U+00B4, U+0060, U+0082, U+0091, U+0092) become an apostrophe.
void ReplaceApostrophes(QString& Text);
bool IsApostropheLookalike(QChar c);

// A chord or information line that stands alone on its display line (its printed neighbours are
// line breaks or the ends of the text). Both edit modes print such an entry exactly as it is
// stored, because chord names may hold '_' or '-' that the syllable notation would change.
bool IsWholeLineEntry(const AHyphens& Entries, int Elements, int Index, const TLineClassifier& Classifier);
bool IsWholeLineText(QStringView Text, const TLineClassifier& Classifier);
