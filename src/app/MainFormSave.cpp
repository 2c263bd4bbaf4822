// Saving the lyrics: LRC, into the MP3 itself, the ID3 properties and the batch mode.
#include <QFileInfo>
#include <QSaveFile>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "app/GuardedSlot.h"
#include "app/ID3PropertiesForm.h"
#include "app/MainForm.h"
#include "formats/CantiroMP3File.h"
#include "formats/JKTFile.h"
#include "formats/LRCFile.h"
#include "formats/TimedLines.h"
#include "formats/tags/TagFileRewrite.h"
#include "platform/Windows1252.h"

namespace {

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

QString NotSavedText(bool GermanLang, const QString& FileName, const QString& Reason) {
    return (GermanLang ? QStringLiteral("Die Datei %1 konnte nicht gespeichert werden; es wurde nichts verändert.")
                       : QStringLiteral("Could not save file %1; nothing was changed."))
               .arg(Quoted(FileName)) +
           QLatin1Char('\r') + Reason;
}

// Why the lyrics cannot go into the file. The signature line of the container holds a 10-byte
// time, the marker text and the first line, which itself begins with a 10-byte time and a blank.
QString CannotStoreLyricsText(bool GermanLang, TLyricsContainerStatus Status) {
    if (Status == TLyricsContainerStatus::FirstLineTooLong) {
        const qsizetype limit = 255 - 10 - LyricsContainerConfig().FileMarkerText.size() - 10;
        return (GermanLang ? QStringLiteral("Die erste Zeile der Lyrics ist zu lang, um sie im MP3 zu speichern "
                                            "(höchstens %1 Zeichen). Bitte kürzen Sie sie.\rDie Datei wurde nicht verändert.")
                           : QStringLiteral("The first line of the lyrics is too long to be stored in the MP3 "
                                            "(at most %1 characters). Please shorten it.\rThe file was not changed."))
            .arg(limit);
    }
    return GermanLang ? QStringLiteral("Die Lyrics können nicht im MP3 gespeichert werden: die Konfiguration des "
                                       "Lyrics-Containers ist ungültig.\rDie Datei wurde nicht verändert.")
                      : QStringLiteral("The lyrics cannot be stored in the MP3: the configuration of the lyrics "
                                       "container is invalid.\rThe file was not changed.");
}

}  // namespace

void TMainForm::ConnectSaveHandlers() {
    Dlg_SaveLRC.Filters = {QStringLiteral("LRC-Files (*.lrc)")};
    connect(MMF_SaveLRC, &QAction::triggered, this, &TMainForm::MMF_SaveLRCClick);
    connect(MMF_SaveCantiro, &QAction::triggered, this, &TMainForm::MMF_SaveCantiroClick);
    connect(MMF_ID3Properties, &QAction::triggered, this, &TMainForm::MMF_ID3PropertiesClick);
    connect(MMF_MultiMode, &QAction::triggered, this, &TMainForm::MMF_MultiModeClick);
}

TTagMirrors TMainForm::TagMirrors() const {
    TTagMirrors m;
    m.Title = MP3TitleTag;
    m.Artist = MP3ArtistTag;
    m.Album = MP3AlbumTag;
    m.Year = MP3YearTag;
    m.Genre = MP3GenreTag;
    m.Comment = MP3CommentTag;
    m.Composer = MP3ComposerTag;
    m.Copyright = MP3CopyrightTag;
    m.Encoder = MP3EncoderTag;
    m.Language = MP3LanguageTag;
    m.Link = MP3LinkTag;
    m.LyrAuthor = MP3LyrAuthorTag;
    m.AppInfo = MP3AppInfoTag;
    return m;
}

void TMainForm::SetTagMirrors(const TTagMirrors& m) {
    MP3TitleTag = m.Title;
    MP3ArtistTag = m.Artist;
    MP3AlbumTag = m.Album;
    MP3YearTag = m.Year;
    MP3GenreTag = m.Genre;
    MP3CommentTag = m.Comment;
    MP3ComposerTag = m.Composer;
    MP3CopyrightTag = m.Copyright;
    MP3EncoderTag = m.Encoder;
    MP3LanguageTag = m.Language;
    MP3LinkTag = m.Link;
    MP3LyrAuthorTag = m.LyrAuthor;
    MP3AppInfoTag = m.AppInfo;
}

// ---- LRC ----

void TMainForm::MMF_SaveLRCClick() {
    RunGuarded(GermanLang, [this] {
        Dlg_SaveLRC.Title = GermanLang ? QStringLiteral(" LRC-Datei speichern") : QStringLiteral(" Save LRC file");
        Dlg_SaveLRC.FileName = ProposedLRCFileName(Dlg_OpenAudio.FileName);
        Dlg_SaveLRC.InitialDir.clear();  // the dialog shows the folder of the proposed name
        const QString file = Dialogs().SaveFileName(Dlg_SaveLRC);
        if (file.isEmpty()) return;
        SaveToLRC(file);
    });
}

void TMainForm::SaveToLRC(const QString& LRCFileName) {
    if (HyphenArrayElements < LRCMinimumElements) return;
    RebuildTimeTexts(HyphenArray, HyphenArrayElements);
    const TLRCTags tags{fromWindows1252(MP3TitleTag), fromWindows1252(MP3ArtistTag), fromWindows1252(MP3AlbumTag)};
    // The same text file form as JKT files: UTF-8 with a byte-order mark, every line ended by LF.
    const QByteArray bytes = JKTFileBytes(LRCFileLines(HyphenArray, HyphenArrayElements, LineMode, tags));
    // Written beside the old file and renamed over it when complete.
    QSaveFile file(LRCFileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return;
    Dialogs().ShowMessage((GermanLang ? QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.")
                                      : QStringLiteral("Could not save file %1."))
                                  .arg(Quoted(LRCFileName)) +
                              QLatin1Char('\r') + file.errorString(),
                          TMsgDlgType::Error);
}

// ---- Cantiro-MP3 ----

void TMainForm::MMF_SaveCantiroClick() {
    RunGuarded(GermanLang, [this] {
        if (EditingText) {
            Dialogs().ShowMessage(GermanLang ? QStringLiteral("Bitte beenden Sie zuerst die Text-Bearbeitung.")
                                             : QStringLiteral("Please exit \"Edit-Mode\" first."));
            return;
        }
        const bool withLyrics = HyphenArrayElements != 0;
        if (withLyrics && TitleArtistInText && HyphenArrayElements < 3) {
            Dialogs().ShowMessage(
                GermanLang ? QStringLiteral("Nicht genügend Text zum Speichern!\r\rDa Sie die Einstellung "
                                            "\"Songname/Interpret im Text\" aktiviert haben,\rgeben Sie bitte mindestens 3 Zeilen ein.")
                           : QStringLiteral("Not enough text to save. Please type at least 3 lines."));
            return;
        }
        Dlg_SaveCantiro.Title = QStringLiteral(" Cantiro-MP3 speichern");
        Dlg_SaveCantiro.InitialDir = LastAudioSourcePath;
        Dlg_SaveCantiro.FileName = QFileInfo(AudioFileName).fileName();
        const QString file = Dialogs().SaveFileName(Dlg_SaveCantiro);
        if (file.isEmpty()) return;
        try {
            if (withLyrics)
                SaveToCantiro(file);
            else
                SaveTagsToCantiro(file);
        } catch (const ECantiroSaveError& e) {
            Dialogs().ShowMessage(QString::fromUtf8(e.what()), TMsgDlgType::Error);
        }
    });
}

bool TMainForm::SaveToCantiro(const QString& NewFileName) {
    // Everything that goes into the file is made before the file is touched; lyrics that cannot
    // be stored leave it as it is.
    RebuildTimeTexts(HyphenArray, HyphenArrayElements);
    const TCantiroLyrics lyrics = MakeCantiroLyrics(HyphenArray, HyphenArrayElements, KorgPaX);
    if (!lyrics.CanSave()) {
        Dialogs().ShowMessage(CannotStoreLyricsText(GermanLang, lyrics.ContainerStatus), TMsgDlgType::Error);
        return false;
    }
    TCantiroFileContent content;
    content.Tags = TagMirrors();
    content.Lyrics3Text = lyrics.Lyrics3Text;
    content.Container = lyrics.Container;
    // Another file becomes a copy of the open one, replacing what was there.
    const bool openFile = IsSameFile(NewFileName, AudioFileName);
    const TCantiroFileResult result =
        WriteCantiroFileAside(openFile, openFile ? NewFileName : AudioFileName, NewFileName, content);
    ReportCantiroFileResult(result, NewFileName);
    return true;
}

void TMainForm::SaveTagsToCantiro(const QString& NewFileName) {
    TCantiroFileContent content;
    content.Tags = TagMirrors();
    content.TagsOnly = true;
    // An existing file keeps its audio and gets the tags; a new one is a copy of the open file.
    const bool exists = QFileInfo::exists(NewFileName);
    const bool openFile = exists && IsSameFile(NewFileName, AudioFileName);
    const TCantiroFileResult result =
        WriteCantiroFileAside(openFile, exists ? NewFileName : AudioFileName, NewFileName, content);
    ReportCantiroFileResult(result, NewFileName);
}

TCantiroFileResult TMainForm::WriteCantiroFileAside(bool TargetIsOpenFile, const QString& CopyFrom,
                                                    const QString& Target, const TCantiroFileContent& Content) {
    const bool reopen = TargetIsOpenFile && AudioPlayer && AudioPlayer->FileLoaded;
    if (reopen) {
        // The transport's own stop: the position, the slider and the display stay where they are,
        // and no display tick reads the closed stream.
        const bool playing = AudioPlayer->Playing;
        if (playing) Btn_StopClick();
        PlayingBeforeSeek = playing;
        AudioPlayer->CloseFile();
    }
    const TCantiroFileResult result = WriteCantiroFile(CopyFrom, Target, Content);
    if (reopen) {
        if (AudioPlayer->OpenFile(AudioFileName))
            PosSliderMouseUp();  // back to the slider's position, playing again when it played
        else
            PlayingBeforeSeek = false;  // the player has said why; the transport shows it stopped
    }
    return result;
}

void TMainForm::ReportCantiroFileResult(const TCantiroFileResult& Result, const QString& Target) {
    if (!Result.Saved) throw ECantiroSaveError(NotSavedText(GermanLang, Target, Result.Error).toStdString());
    if (Result.ID3v1Failed)
        Dialogs().ShowMessage(GermanLang ? QStringLiteral("Fehler beim Speichern im MP3+Lyrics-Format!")
                                         : QStringLiteral("Error saving mp3 file to MP3+Lyrics format!"),
                              TMsgDlgType::Error);
    if (Result.ID3v2Failed)
        Dialogs().ShowMessage(GermanLang ? QStringLiteral("Fehler beim Speichern im Cantiro-Format!")
                                         : QStringLiteral("Error saving mp3 file to cantiro format!"),
                              TMsgDlgType::Error);
}

// ---- ID3 properties ----

void TMainForm::MMF_ID3PropertiesClick() {
    RunGuarded(GermanLang, [this] {
        TID3PropertiesForm* form = ID3PropertiesForm;
        if (!form) return;
        if (!form->isVisible()) {
            form->FillFromMirrors(TagMirrors());
            form->MadeSomeChanges = false;
            form->move(frameGeometry().center() - form->rect().center());
            form->show();
        }
        form->raise();
        form->activateWindow();
    });
}
