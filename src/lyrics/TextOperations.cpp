#include "lyrics/TextOperations.h"

#include <QLocale>
#include <algorithm>
#include <array>

#include "lyrics/ChordTransposition.h"
#include "lyrics/EditModeText.h"
#include "lyrics/TimeCodeEdit.h"
#include "lyrics/TimeText.h"

namespace {

constexpr int kStep = 10;  // ms between an empty chord line and its lyric line, and between moved entries

std::array<bool, 256> BuildKeptCharacters() {
    std::array<bool, 256> kept{};
    const auto keep = [&](int from, int to) {
        for (int c = from; c <= to; ++c) kept[c] = true;
    };
    keep(0x20, 0x20);  // blank
    keep(0x23, 0x23);  // '#'
    keep(0x28, 0x2A);  // '(' ')' '*'
    keep(0x2D, 0x2D);  // '-'
    keep(0x2F, 0x3A);  // '/' '0'..'9' ':'
    keep(0x41, 0x5A);  // 'A'..'Z'
    keep(0x5F, 0x5F);  // '_'
    keep(0x61, 0x7A);  // 'a'..'z'
    keep(0x7C, 0x7C);  // '|'
    keep(0xC4, 0xC4);  // 'Ä'
    keep(0xD6, 0xD6);  // 'Ö'
    keep(0xDC, 0xDC);  // 'Ü'
    keep(0xDF, 0xE2);  // 'ß' 'à' 'á' 'â'
    keep(0xE4, 0xE4);  // 'ä'
    keep(0xE8, 0xEA);  // 'è' 'é' 'ê'
    keep(0xEC, 0xEE);  // 'ì' 'í' 'î'
    keep(0xF2, 0xF4);  // 'ò' 'ó' 'ô'
    keep(0xF6, 0xF6);  // 'ö'
    keep(0xF9, 0xFC);  // 'ù' 'ú' 'û' 'ü'
    return kept;
}

int EntryCount(const AHyphens& Entries, int Elements) { return std::max(0, std::min<int>(Elements, Entries.size())); }

QString TimeCodeOf(const THyphens& Entry) { return TimeToMTC(Entry.TimePosition); }

// The time-code lines of entries, as the time-code edit mode prints them: whole chord and
// information lines exactly as stored, syllables in its notation. Its commit reads them back.
QStringList Printed(const AHyphens& Entries, bool LineMode, const TLineClassifier& Classifier) {
    TTimeCodeOptions o;
    o.LineMode = LineMode;
    o.Classifier = Classifier;
    return PrintTimeCodeText(Entries, Entries.size(), o);
}

QString AsciiUpper(QString Text) {
    for (QChar& c : Text)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return Text;
}

}  // namespace

bool IsKeptCharacter(QChar c) {
    static const std::array<bool, 256> kept = BuildKeptCharacters();
    return c.unicode() < 256 && kept[c.unicode()];
}

QString WithoutPunctuation(const QString& Text) {
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text)
        if (IsKeptCharacter(c)) out.append(c);
    return out;
}

QStringList LineLengthLimitText(const AHyphens& Entries, int Elements, int Limit, const TLineClassifier& Classifier) {
    const int n = EntryCount(Entries, Elements);
    if (n == 0) return {};
    AHyphens out;
    out.reserve(n + n / 4);
    // Only the length of the running line counts: its text plus one '-' for each syllable that
    // continues its word.
    const auto counted = [](const QString& Text) { return Text.size() + (Text.endsWith(QLatin1Char(' ')) ? 0 : 1); };
    qsizetype running = IsLineBreak(Entries[0]) ? 0 : counted(Entries[0].Text);
    out.append(Entries[0]);  // the first entry never causes a break
    for (int i = 1; i < n; ++i) {
        const THyphens& e = Entries[i];
        if (e.Text.isEmpty()) continue;
        out.append(e);
        if (IsLineBreak(e)) {
            running = 0;
        } else if (e.Text.endsWith(QLatin1Char(' '))) {
            if (Limit < running + e.Text.size() && i != n - 1 && !IsLineBreak(Entries[i + 1])) {
                THyphens lineBreak;
                lineBreak.Text = LineBreakText();
                lineBreak.TimePosition = e.TimePosition;
                out.append(lineBreak);
                running = 0;
            } else {
                running += e.Text.size();
            }
        } else {
            running += counted(e.Text);
        }
    }
    return Printed(out, false, Classifier);
}

QStringList PunctuationRemovalText(const AHyphens& Entries, int Elements, bool LineMode,
                                   const TLineClassifier& Classifier) {
    const int n = EntryCount(Entries, Elements);
    AHyphens out(Entries.begin(), Entries.begin() + n);
    // In syllable mode an entry left empty prints nothing: a syllable "?" goes, instead of becoming
    // a line break that would split its line.
    for (THyphens& e : out)
        if (!IsLineBreak(e)) e.Text = WithoutPunctuation(e.Text);
    return Printed(out, LineMode, Classifier);
}

void UpperCaseEntries(AHyphens& Entries, AHyphens& Backup, int Elements, const TLineClassifier& Classifier) {
    const int n = EntryCount(Entries, Elements);
    const auto backupText = [&](int i) -> const QString& { return i < Backup.size() ? Backup[i].Text : Entries[i].Text; };
    // Beyond the entries lies the sentinel, a line break.
    const auto isBreak = [&](int i) { return i >= n || IsLineBreakText(backupText(i)); };
    const QLocale locale;
    TChordLineParts parts;
    for (int i = 0; i < n; ++i) {
        const bool standaloneChordLine = (i == 0 || isBreak(i - 1)) && isBreak(i + 1) && !isBreak(i) &&
                                         SplitChordLine(backupText(i), Classifier, parts);
        if (standaloneChordLine) continue;
        const auto upper = [&](const QString& Text) { return i == 0 ? locale.toUpper(Text) : AsciiUpper(Text); };
        Entries[i].Text = upper(Entries[i].Text);
        // From the backup's own text: a transposed display text must never become the base that
        // the transposition starts from.
        if (i < Backup.size()) Backup[i].Text = upper(Backup[i].Text);
    }
}

int StandaloneEmptyChordLines(const AHyphens& Backup, int Elements) {
    const int n = EntryCount(Backup, Elements);
    int count = 0;
    for (int i = 1; i < n; ++i) {
        const bool nextIsBreak = i + 1 >= Backup.size() || IsLineBreak(Backup[i + 1]);
        if (Backup[i].Text == u"*" && IsLineBreak(Backup[i - 1]) && nextIsBreak) ++count;
    }
    return count;
}

bool AskBeforeInsertingEmptyChordLines(const AHyphens& Backup, int Elements, bool LyricsHaveChords) {
    return LyricsHaveChords || StandaloneEmptyChordLines(Backup, Elements) > Elements / 8;
}

QString InsertEmptyChordLinesQuestion(bool GermanLang) {
    return GermanLang ? QStringLiteral("Der Text beinhaltet bereits Akkorde!\rMöchten Sie trotzdem weitere leere "
                                       "Akkordzeilen einfügen?")
                      : QStringLiteral("The lyrics already contains chords!\rDo you still want to insert empty chord "
                                       "lines?");
}

QStringList EmptyChordLinesText(const AHyphens& Entries, int Elements, bool TitleArtistInText) {
    const int n = EntryCount(Entries, Elements);
    QStringList lines;
    const QString blank(QLatin1Char(' '));
    const auto unfiltered = [&](int j) {
        return IsLineBreak(Entries[j]) ? TimeCodeOf(Entries[j]) + blank : TimeCodeOf(Entries[j]) + blank + Entries[j].Text;
    };
    int i = 0;
    if (TitleArtistInText && n > 0) {
        // The song name and the artist get no chord line.
        lines.append(unfiltered(0));
        i = (n > 1 && IsLineBreak(Entries[1])) ? 2 : 1;
        if (i < n) {
            lines.append(unfiltered(i));
            i += (!IsLineBreak(Entries[i]) && i + 1 < n && IsLineBreak(Entries[i + 1])) ? 2 : 1;
        }
    }
    while (i < n) {
        const THyphens& e = Entries[i];
        if (IsLineBreak(e)) {
            lines.append(TimeCodeOf(e) + blank);
            ++i;
            continue;
        }
        // A line sung in the first 10 ms gets its chord line at the start of the song.
        lines.append(TimeToMTC(std::max(0, e.TimePosition - kStep)) + QStringLiteral(" *"));
        lines.append(TimeCodeOf(e) + blank + WithoutPunctuation(e.Text));
        i += (i + 1 < n && IsLineBreak(Entries[i + 1])) ? 2 : 1;
    }
    return lines;
}

QStringList ChordRemovalText(const AHyphens& Entries, int Elements, bool LineMode, const TLineClassifier& Classifier) {
    const int n = EntryCount(Entries, Elements);
    AHyphens out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const THyphens& e = Entries[i];
        const bool chordLine = !e.Text.isEmpty() && !IsLineBreak(e) && Classifier.IsExtChordLine(e.Text) > 0 &&
                               (LineMode || IsWholeLineEntry(Entries, n, i, Classifier));
        if (!chordLine) {
            out.append(e);
            continue;
        }
        // The line break that ends the chord line goes with it. Entries with an empty text print
        // nothing in syllable mode, so the next printed line is the one that follows them.
        int next = i + 1;
        if (!LineMode)
            while (next < n && Entries[next].Text.isEmpty()) ++next;
        if (next < n && IsLineBreak(Entries[next])) i = next;
    }
    return Printed(out, LineMode, Classifier);
}

void MoveLyricsTimes(AHyphens& Entries, AHyphens& Backup, int Elements, int Offset) {
    if (Offset == 0) return;
    const int n = EntryCount(Entries, Elements);
    for (int i = 0; i < n; ++i) Entries[i].TimePosition = std::max(0, Entries[i].TimePosition + Offset);
    for (int i = 1; i < n; ++i)
        if (Entries[i].TimePosition <= Entries[i - 1].TimePosition + kStep)
            Entries[i].TimePosition = Entries[i - 1].TimePosition + kStep;
    for (int i = 0; i < n; ++i) {
        Entries[i].MTC = TimeToMTC(Entries[i].TimePosition);
        if (i < Backup.size()) {
            Backup[i].MTC = Entries[i].MTC;
            Backup[i].TimePosition = Entries[i].TimePosition;
        }
    }
}
