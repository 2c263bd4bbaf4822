#pragma once
// What must hold for any input file, checked by the fuzz targets and, for the inputs that once
// broke it, by TagFuzzRegressionTest. Each check writes Input to Path, reads its tag, saves a
// changed tag and reads it back. It returns what failed, or an empty string.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

#include "formats/tags/ID3v1.h"
#include "formats/tags/ID3v2.h"

namespace TagFuzz {

inline bool WriteInput(const QString& Path, const QByteArray& Input) {
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Input) == Input.size();
}

inline QByteArray Contents(const QString& Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ID3v1: a save keeps every byte in front of the old tag and block, and a removal after it takes
// away exactly what the save added.
inline std::string CheckID3v1(const QString& Path, const QByteArray& Input) {
    if (!WriteInput(Path, Input)) return "cannot write the input";
    TID3v1 tag;
    if (tag.ReadFromFile(Path) && Input.size() < 143) return "read a file shorter than the tail";
    tag.SetTitle(tag.Title() + "X");
    tag.SetLyrics(tag.Lyrics() + "[00:01]x\r\n");
    if (!tag.SaveToFile(Path)) {
        if (Input.size() >= 143) return "save failed";
        return Contents(Path) == Input ? "" : "a failed save changed the file";
    }
    const QByteArray saved = Contents(Path);
    TID3v1 back;
    if (!back.ReadFromFile(Path) || !back.Exists()) return "the saved tag cannot be read";
    if (back.Lyrics() != tag.Lyrics()) return "the saved lyrics differ";
    if (!back.RemoveFromFile(Path)) return "removal failed";
    const QByteArray kept = Contents(Path);
    if (!Input.startsWith(kept)) return "the bytes in front of the tag changed";
    if (!saved.startsWith(kept)) return "removal cut into the audio";
    if (Input.mid(Input.size() - 128, 3) != "TAG" && kept != Input) return "a file without a tag lost bytes";
    return {};
}

// ID3v2: a save keeps every byte after the old tag, the values read back as they were set, and
// saving what was read changes nothing.
inline std::string CheckID3v2(const QString& Path, const QByteArray& Input) {
    if (!WriteInput(Path, Input)) return "cannot write the input";
    TID3v2 tag;
    if (!tag.ReadFromFile(Path)) return Input.size() < 10 ? "" : "read failed";
    if (tag.Size() < 0 || tag.Size() > Input.size()) return "size outside the file";
    const QByteArray audio = Input.mid(tag.Size());
    tag.SetTitle("Fuzz");
    if (!tag.SaveToFile(Path)) return "save failed";
    const QByteArray saved = Contents(Path);
    if (!saved.endsWith(audio)) return "the bytes after the tag changed";

    TID3v2 back;
    if (!back.ReadFromFile(Path) || !back.Exists() || back.VersionID() != 3) return "the saved tag cannot be read";
    if (saved.size() - back.Size() != audio.size()) return "the saved tag has another size";
    if (back.Title() != "Fuzz") return "the title did not survive the save";
    const struct {
        const char* Name;
        QByteArray Before, After;
    } values[] = {{"artist", tag.Artist(), back.Artist()}, {"album", tag.Album(), back.Album()},
                  {"track", QByteArray::number(tag.Track()), QByteArray::number(back.Track())},
                  {"year", tag.Year(), back.Year()}, {"genre", tag.Genre(), back.Genre()},
                  {"comment", tag.Comment(), back.Comment()}, {"composer", tag.Composer(), back.Composer()},
                  {"encoder", tag.Encoder(), back.Encoder()}, {"copyright", tag.Copyright(), back.Copyright()},
                  {"language", tag.Language(), back.Language()}, {"link", tag.Link(), back.Link()},
                  {"lyrics", tag.Lyrics(), back.Lyrics()}, {"SYLT", tag.SYLT(), back.SYLT()},
                  {"lyrics author", tag.LyrAuthor(), back.LyrAuthor()}};
    for (const auto& v : values)
        if (v.Before != v.After)
            return std::string("the ") + v.Name + " did not survive the save: " + v.Before.toHex().toStdString() + " became " +
                   v.After.toHex().toStdString();

    if (!back.SaveToFile(Path)) return "second save failed";
    if (Contents(Path) != saved) return "saving the values read changed the file";
    return {};
}

}  // namespace TagFuzz
