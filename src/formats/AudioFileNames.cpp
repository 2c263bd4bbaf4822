#include "formats/AudioFileNames.h"

#include <QFileInfo>

namespace {
// The position of the name's first character: after the last "/".
qsizetype NameStart(const QString& FileName) { return FileName.lastIndexOf(u'/') + 1; }

// The position of the last "." of the name, -1 when the name has none.
qsizetype ExtensionStart(const QString& FileName) {
    const qsizetype dot = FileName.lastIndexOf(u'.');
    return dot >= NameStart(FileName) ? dot : -1;
}
}  // namespace

QString AudioFileExtension(const QString& FileName) {
    const qsizetype dot = ExtensionStart(FileName);
    return dot < 0 ? QString() : FileName.mid(dot).toLower();
}

bool IsOpenableAudioFile(const QString& FileName) {
    const QString ext = AudioFileExtension(FileName);
    return ext == u".aif" || ext == u".mp3" || ext == u".ogg" || ext == u".wav";
}

QString CompanionJKTFileName(const QString& AudioFileName) {
    // Replacing the extension itself rather than cutting four characters: the same name for the
    // four audio extensions, and never a name outside the audio file's folder for short names.
    const qsizetype dot = ExtensionStart(AudioFileName);
    return (dot < 0 ? AudioFileName : AudioFileName.left(dot)) + QStringLiteral(".jkt");
}

QString FolderOfFile(const QString& FileName) { return QFileInfo(FileName).absolutePath() + u'/'; }

bool IsStorablePath(const QString& Path) {
    return !Path.isEmpty() && !Path.contains(u'\t') && !Path.contains(u'\r') && !Path.contains(u'\n');
}
