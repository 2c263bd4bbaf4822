/*
 * Builds the Lyrics3 text, the JKT lines and the lyrics container of a save from the lyric
 * entries, fills the ID3v1 and ID3v2 tags with the dialog texts and writes them into the song
 * file. MakeCantiroLyrics runs before any file is touched; WriteCantiroFile then creates the work
 * copy, writes the tags into it through WriteTags and commits it, turning a failure or a caught
 * exception into an error text.
 */
#include "formats/CantiroMP3File.h"

#include <exception>

#include "formats/TimedLines.h"
#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"
#include "formats/tags/TagFileRewrite.h"
#include "platform/Windows1252.h"

const QByteArray CantiroCreditText = QByteArrayLiteral("Cantiro Maker 2 - timed lyrics editor");

QByteArray Lyrics3TimePrefix(int TimeMs, bool KorgPaX) {
    int s = 0;
    // The KorgPaX floor covers every time up to 999 ms, negatives included, and yields second 1;
    // without it, times of 0 or less stay at second 0.
    if (KorgPaX && TimeMs <= 999) {
        s = 1;
    } else if (TimeMs > 0) {
        s = TimeMs / 1000;
        const int rest = TimeMs % 1000;
        // 83456 ms gives 83 s with a rest of 456, which is not rounded up, so "[01:23]"; past 99
        // minutes the minutes take more digits, since rightJustified does not cut.
        if (rest > 500 || (rest == 500 && s % 2 != 0)) ++s;
    }
    return '[' + QByteArray::number(s / 60).rightJustified(2, '0') + ':' +
           QByteArray::number(s % 60).rightJustified(2, '0') + ']';
}

QByteArray Lyrics3Text(const AHyphens& Entries, int Elements, bool KorgPaX) {
    const int n = qMin<int>(Elements, Entries.size());
    bool anyBreak = false;
    for (int i = 0; i < n && !anyBreak; ++i) anyBreak = IsLineBreak(Entries[i]);
    if (!anyBreak) return {};

    QString text, acc;
    QByteArray prefix;
    for (int i = 0; i < n; ++i) {
        const THyphens& e = Entries[i];
        // The prefix is retaken while nothing is collected, so entries with empty text pass it on
        // and a line gets the time of its first entry with text, or of its break.
        if (acc.isEmpty()) prefix = Lyrics3TimePrefix(e.TimePosition, KorgPaX);
        if (IsLineBreak(e)) {
            // The break entry's own text is not added; text after the last break still gets a line
            // of its own below.
            text += QString::fromLatin1(prefix) + acc + QStringLiteral("\r\n");
            acc.clear();
        } else {
            acc += e.Text;
        }
    }
    if (!acc.isEmpty()) text += QString::fromLatin1(prefix) + acc + QStringLiteral("\r\n");
    return toWindows1252(text);
}

void SetCantiroID3v1Values(TID3v1& Tag, const TTagMirrors& M) {
    Tag.SetTitle(M.Title);
    Tag.SetArtist(M.Artist);
    Tag.SetAlbum(M.Album);
    Tag.SetYear(M.Year);
    Tag.SetGenreID(TID3v1::GetGenreID(M.Genre));
    Tag.SetComment(M.Comment);
    Tag.SetAppInfo(M.AppInfo.isEmpty() ? CantiroCreditText : M.AppInfo);
}

void SetCantiroID3v2Values(TID3v2& Tag, const TTagMirrors& M) {
    Tag.SetTitle(M.Title);
    Tag.SetArtist(M.Artist);
    Tag.SetAlbum(M.Album);
    Tag.SetYear(M.Year);
    Tag.SetGenre(M.Genre);
    Tag.SetComment(M.Comment);
    Tag.SetComposer(M.Composer);
    Tag.SetEncoder(M.Encoder);
    Tag.SetCopyright(M.Copyright);
    Tag.SetLanguage(M.Language);
    Tag.SetLyrAuthor(M.LyrAuthor);
    Tag.SetLink(M.Link);
    Tag.SetSYLT({});
    Tag.SetLyrics({});
}

TCantiroLyrics MakeCantiroLyrics(const AHyphens& Entries, int Elements, bool KorgPaX,
                                 const TLyricsContainerConfig& Config) {
    TCantiroLyrics r;
    r.Lyrics3Text = Lyrics3Text(Entries, Elements, KorgPaX);
    r.JKTLines = WriteTimedLines(Entries, Elements);
    const TLyricsContainerResult container = BuildLyricsContainer(r.JKTLines, Config);
    r.ContainerStatus = container.Status;
    r.Container = container.Text;
    return r;
}

namespace {

void WriteTags(const QString& File, const TCantiroFileContent& Content, TCantiroFileResult& Result) {
    if (Content.TagsOnly && ID3DialogFieldsEmpty(Content.Tags)) {
        // Nothing left to keep: both tags go (a file without one is no failure).
        TID3v1().RemoveFromFile(File);
        TID3v2().RemoveFromFile(File);
        return;
    }
    if (Content.TagsOnly) {
        // Fresh tags: nothing of the old ones is read, so their lyrics and track number go too.
        TID3v1 v1;
        SetCantiroID3v1Values(v1, Content.Tags);
        v1.SetLyrics({});
        v1.SetLyricsPresent(false);
        v1.SetLyricsSynchro(false);
        Result.ID3v1Failed = !v1.SaveToFile(File);
        TID3v2 v2;
        SetCantiroID3v2Values(v2, Content.Tags);
        Result.ID3v2Failed = !v2.SaveToFile(File);
        return;
    }
    if (!Content.Lyrics3Text.isEmpty()) {
        // Read first, so that the values the program does not manage (author, images, track)
        // stay. The save replaces the old tag and block in one rewrite.
        TID3v1 v1;
        v1.ReadFromFile(File);
        SetCantiroID3v1Values(v1, Content.Tags);
        v1.SetLyrics(Content.Lyrics3Text);
        v1.SetLyricsPresent(true);
        v1.SetLyricsSynchro(true);
        Result.ID3v1Failed = !v1.SaveToFile(File);
    }
    TID3v2 v2;
    v2.ReadFromFile(File);
    SetCantiroID3v2Values(v2, Content.Tags);
    // The container is set after SetCantiroID3v2Values emptied the lyrics, so this order must
    // stay; an empty container leaves none.
    v2.SetLyrics(Content.Container);
    Result.ID3v2Failed = !v2.SaveToFile(File);
}

}  // namespace

TCantiroFileResult WriteCantiroFile(const QString& CopyFrom, const QString& Target, const TCantiroFileContent& Content) {
    TCantiroFileResult result;
    QString work;
    try {
        TFileWorkCopy copy;
        const TRewriteResult made = copy.Create(CopyFrom, Target);
        // A work copy that cannot be made returns with Saved false and the copy's message as
        // Error.
        if (!made.Ok()) {
            result.Error = made.Message;
            return result;
        }
        work = copy.Path();
        WriteTags(work, Content, result);
        const TRewriteResult committed = copy.Commit();
        if (!committed.Ok()) {
            // The reset drops any tag failure flags from WriteTags, so a failed commit reports
            // only Error.
            result = TCantiroFileResult();
            result.Error = committed.Message;
            return result;
        }
        result.Saved = true;
    } catch (const std::exception& e) {
        result = TCantiroFileResult();
        result.Error = QString::fromUtf8(e.what());
        // The user knows the file, not its work copy.
        if (!work.isEmpty()) result.Error.replace(work, Target);
    }
    return result;
}
