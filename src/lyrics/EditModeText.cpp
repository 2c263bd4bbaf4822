/*
 * Builds the edit progress marker, which reports each change to an optional hook, and supplies the
 * line helpers both edit modes share: trimming blank lines at the ends, stripping trailing blanks
 * or control characters, turning apostrophe look-alikes into apostrophes, and telling whether an
 * entry is a chord or information line standing alone between line breaks.
 */
#include "lyrics/EditModeText.h"

QString TEditProgress::Marker() const {
    QString m = QString::fromLatin1(FStep);
    if (FHasNumber) m += QString::number(FNumber);
    // The separator appears only when both number and text are set: step "3d=", number 12 and text
    // "some line" give "3d=12: some line", and without text just "3d=12".
    if (FHasNumber && FHasText) m += QStringLiteral(": ");
    if (FHasText) m += FText;
    return m;
}

void TEditProgress::Store(const char* Step, bool HasNumber, qsizetype Number, bool HasText, const QString& Text) {
    FStep = Step;
    FHasNumber = HasNumber;
    FNumber = Number;
    FHasText = HasText;
    FText = Text;
    // The marker string is built here only when a hook is set; without one, Store just records the
    // parts.
    if (FHook) FHook(Marker());
}

QStringList RemoveBlankLinesAtEnds(QStringList Lines) {
    qsizetype from = 0;
    while (from < Lines.size() && IsBlankLine(Lines[from])) ++from;
    qsizetype to = Lines.size();
    while (to > from && IsBlankLine(Lines[to - 1])) --to;
    // The list comes back untouched when neither end is blank; an all-blank list comes back empty,
    // because from reaches the end and to stops at from.
    if (from == 0 && to == Lines.size()) return Lines;
    return Lines.mid(from, to - from);
}

QString WithoutTrailingBlanks(const QString& Text) {
    qsizetype n = Text.size();
    while (n > 0 && Text[n - 1] == u' ') --n;
    return n == Text.size() ? Text : Text.left(n);
}

QString WithoutTrailingControls(const QString& Text) {
    qsizetype n = Text.size();
    while (n > 0 && Text[n - 1].unicode() <= 0x20) --n;
    return n == Text.size() ? Text : Text.left(n);
}

bool IsApostropheLookalike(QChar c) {
    switch (c.unicode()) {
    case 0x00B4:
    case 0x0060:
    case 0x0082:
    case 0x0091:
    case 0x0092: return true;
    default: return false;
    }
}

void ReplaceApostrophes(QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (IsApostropheLookalike(Text[i])) Text[i] = QLatin1Char('\'');
}

bool IsWholeLineText(QStringView Text, const TLineClassifier& Classifier) {
    return Classifier.IsExtChordLine(Text) > 0 || Classifier.IsInfoLine(Text);
}

bool IsWholeLineEntry(const AHyphens& Entries, int Elements, int Index, const TLineClassifier& Classifier) {
    const THyphens& e = Entries[Index];
    if (e.Text.isEmpty() || IsLineBreak(e)) return false;
    // Entries with an empty text print nothing, so the neighbours are the next printed ones.
    int before = Index - 1;
    while (before >= 0 && Entries[before].Text.isEmpty()) --before;
    // A printed neighbour that is no line break means the entry shares its display line with
    // syllables, so it is not printed whole.
    if (before >= 0 && !IsLineBreak(Entries[before])) return false;
    int after = Index + 1;
    while (after < Elements && Entries[after].Text.isEmpty()) ++after;
    if (after < Elements && !IsLineBreak(Entries[after])) return false;
    return IsWholeLineText(e.Text, Classifier);
}
