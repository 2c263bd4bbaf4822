/*
 * These tests start the program's forms against a settings file, or none, in a temporary documents
 * folder, then check what the main form took from it. They cover defaults, language, keyword
 * counts, recent files, window placement, command-line autoload and options. Startup prepares the
 * fake desktop and the file before Start creates the forms, and its destructor destroys them. A
 * Startup made inside a loop body therefore gives every case fresh forms.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"
#include "support/TestFiles.h"

namespace {

// Starts the program's forms with a settings file (or none) in a documents folder of its own.
struct Startup {
    // home is declared first, so it exists before the constructor uses its path. It is also
    // destroyed last, after the destructor body has destroyed the forms.
    QTemporaryDir home;
    FakeDialogs dialogs;
    FakeDesktopServices desktop;

    // A null QByteArray writes neither the folder nor a file. Any non-null value, even an empty
    // one, writes a file starting with "[Settings]".
    Startup(const QByteArray& settings, const QString& language = QStringLiteral("en-US")) {
        desktop.Documents = home.filePath(QStringLiteral("Documents"));  // missing on purpose
        desktop.Language = language;
        if (!settings.isNull()) {
            QDir().mkpath(desktop.Documents + QStringLiteral("/Cantiro Maker 2"));
            WriteFileBytes(desktop.Documents + QStringLiteral("/Cantiro Maker 2/Settings.ini"),
                           "[Settings]\n" + settings);
        }
    }
    TMainForm* Start() {
        CreateApplicationForms();
        return MainForm;
    }
    ~Startup() { DestroyApplicationForms(); }
    // The file is created empty: it is opened for writing and closed when f goes out of scope. The
    // function returns its path.
    QString File(const QString& name) {
        QFile f(home.filePath(name));
        f.open(QIODevice::WriteOnly);
        return home.filePath(name);
    }
};

}  // namespace

TEST(Startup, DefaultsWithoutASettingsFile) {
    // Without a settings file, the start is expected to create the settings folder itself and to
    // fall back to the defaults listed below.
    Startup s(QByteArray(), QStringLiteral("de-DE"));
    TMainForm* f = s.Start();
    EXPECT_TRUE(QDir(s.desktop.Documents + QStringLiteral("/Cantiro Maker 2")).exists());
    EXPECT_EQ(f->IniFileName, s.desktop.Documents + QStringLiteral("/Cantiro Maker 2/Settings.ini"));
    EXPECT_TRUE(f->GermanLang);
    EXPECT_EQ(f->MMF_Open->text(), QStringLiteral("Datei öffnen"));
    EXPECT_EQ(f->MenuItem(QStringLiteral("MMT_Limit25"))->text(), QStringLiteral("Zeilenlänge max. 25 Buchstaben"));
    EXPECT_EQ(f->PME_EditMTC->text(), QStringLiteral("Bearbeiten mit Zeitstempel"));
    EXPECT_EQ(f->size(), QSize(740, 480));
    EXPECT_EQ(f->pos(), QPoint(0, 0));
    EXPECT_EQ(f->StyleIndex, 17);
    EXPECT_EQ(f->ScaleIndex, 1);
    EXPECT_EQ(f->VolumeValue, 100);
    // VolumeValue 100 gives a slider at 0. In OptionsReadFromTheSettingsFile, 30 gives 70, so the
    // slider shows 100 minus the volume.
    EXPECT_EQ(f->VolSlider->value(), 0);
    EXPECT_TRUE(f->ConfirmTerminate);
    EXPECT_EQ(f->LyricsFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(f->LyricsFontSize, 16);
    EXPECT_EQ(f->ChordTextArray, (QStringList{"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"}));
    EXPECT_EQ(f->ChordTextArrayElm, 5);
    EXPECT_EQ(f->InfoTextArray, (QStringList{"Bridge:", "Intro:", "Refrain:", "Solo:", "Strophe:"}));
    EXPECT_FALSE(f->MMF_History->menuAction()->isVisible());
#ifdef Q_OS_MACOS
    EXPECT_FALSE(f->MMS_Quit->isVisible());
#else
    EXPECT_TRUE(f->MMS_Quit->isVisible()) << "without an application menu the own item quits";
#endif
    EXPECT_FALSE(f->MMS_Hide->isVisible());
    EXPECT_FALSE(f->MMF_Sep3->isVisible());
    EXPECT_FALSE(f->MM_Text->isEnabled());
    EXPECT_FALSE(f->MMF_SaveJKT->isEnabled());
    EXPECT_EQ(f->LyricsSpotLine, 5);
    EXPECT_EQ(f->CurrentHyphen, -1);
    EXPECT_TRUE(f->UpdateFormStyle->isActive());
    EXPECT_FALSE(f->AutoloadTimer->isActive());
    EXPECT_TRUE(f->AllFormsCreated);  // set by the options dialog, the last form created
    EXPECT_TRUE(f->StylesFormsCreated);
    EXPECT_TRUE(f->MyMemo->isReadOnly());
    EXPECT_TRUE(s.dialogs.GermanButtons);
    EXPECT_EQ(f->ApplicationPath, s.desktop.ExeFolder + QLatin1Char('/'));
    EXPECT_TRUE(f->VersionString.endsWith(QStringLiteral(" - Version 2.20.0")));
}

// A null setting leaves the choice to the system language. "Lang=en" gives English, and "Lang=de"
// gives German even on an English system. An empty "Lang=" follows the system. The two-letter
// value is matched exactly, as the "DE" case shows.
TEST(Startup, LanguageChoice) {
    const struct {
        const char* setting;
        const char* system;
        bool german;
    } cases[] = {
        {nullptr, "de-DE", true}, {nullptr, "en-US", false}, {"Lang=en\n", "de-DE", false},
        {"Lang=DE\n", "de-DE", false},  // the test is case-sensitive
        {"Lang=de\n", "en-GB", true},   {"Lang=\n", "de-AT", true},
    };
    for (const auto& c : cases) {
        Startup s(c.setting ? QByteArray(c.setting) : QByteArray(), QString::fromLatin1(c.system));
        TMainForm* f = s.Start();
        EXPECT_EQ(f->GermanLang, c.german) << (c.setting ? c.setting : "(none)") << c.system;
        EXPECT_EQ(f->MMT_EditCancel->text(),
                  c.german ? QStringLiteral("Bearbeitung abbrechen") : QStringLiteral("Cancel editing"));
        // Menu titles are German in every case, whatever the language.
        EXPECT_EQ(f->MM_File->title(), QStringLiteral("Ablage"));  // menu titles stay German
    }
}

TEST(Startup, KeywordCountsFromTheSettingsFile) {
    const struct {
        const char* settings;
        QStringList chords;
        QStringList infos;
    } cases[] = {
        {"ChordTextArrayElm=-1\n", {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"}, {"Bridge:", "Intro:", "Refrain:", "Solo:", "Strophe:"}},
        {"ChordTextArrayElm=0\nInfoTextArrayElm=0\n", {}, {}},
        {"ChordTextArrayElm=3\nChordText0=A:\nChordText1=B:\nChordText2=C:\nChordText3=D:\n"
         "InfoTextArrayElm=2\nInfoText0=Vers:\n",
         {"A:", "B:", "C:"}, {"Vers:", ""}},
        // Counts beyond what the options can hold, or below -1, count as -1.
        {"ChordTextArrayElm=1000000\nInfoTextArrayElm=-5\n", {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"}, {"Bridge:", "Intro:", "Refrain:", "Solo:", "Strophe:"}},
    };
    for (const auto& c : cases) {
        Startup s(QByteArray(c.settings));
        TMainForm* f = s.Start();
        EXPECT_EQ(f->ChordTextArray, c.chords) << c.settings;
        // The stored count always matches the size of the list that was read.
        EXPECT_EQ(f->ChordTextArrayElm, c.chords.size());
        EXPECT_EQ(f->InfoTextArray, c.infos) << c.settings;
        EXPECT_EQ(f->InfoTextArrayElm, c.infos.size());
    }
}

// Twelve paths are prepared, but files 3 and 7 are never written, so they are missing on the first
// start.
TEST(Startup, RecentFilesDropMissingOnesAndShowNine) {
    QTemporaryDir files;
    QStringList paths;
    for (int i = 0; i < 12; ++i) {
        const QString p = files.filePath(QStringLiteral("song %1.mp3").arg(i));
        if (i != 3 && i != 7) WriteFileBytes(p, "x");
        paths.append(p);
    }
    {
        // The list is stored tab-separated. It holds the first 11 paths, and dropping the two
        // missing ones leaves nine.
        Startup s("LastMP3filesList=" + paths.mid(0, 11).join(QLatin1Char('\t')).toUtf8() + "\n");
        TMainForm* f = s.Start();
        QStringList expected = paths.mid(0, 11);
        // Index 7 is removed before index 3, so the first removal does not shift the second.
        expected.removeAt(7);
        expected.removeAt(3);
        EXPECT_EQ(f->LastMP3filesList, expected);
        EXPECT_TRUE(f->MMF_History->menuAction()->isVisible());
        for (int k = 0; k < 9; ++k) {
            EXPECT_TRUE(f->MMF_HistoryItems[k]->isVisible());
            EXPECT_EQ(f->MMF_HistoryItems[k]->text(), expected[k]);
        }
    }
    {
        WriteFileBytes(paths[3], "x");
        WriteFileBytes(paths[7], "x");
        // Once all twelve files exist, all twelve entries are kept. History item 8 is still
        // paths[8].
        Startup s("LastMP3filesList=" + paths.join(QLatin1Char('\t')).toUtf8() + "\n");
        TMainForm* f = s.Start();
        EXPECT_EQ(f->LastMP3filesList.size(), 12);
        EXPECT_EQ(f->MMF_HistoryItems[8]->text(), paths[8]);
    }
    {
        // With two entries, only the first two history items are visible.
        Startup s("LastMP3filesList=" + paths.mid(0, 2).join(QLatin1Char('\t')).toUtf8() + "\n");
        TMainForm* f = s.Start();
        EXPECT_TRUE(f->MMF_HistoryItems[1]->isVisible());
        EXPECT_FALSE(f->MMF_HistoryItems[2]->isVisible());
    }
}

TEST(Startup, WindowPlacementIsClampedToTheDesktop) {
    {
        // On a 1440 by 900 desktop, a height of 2000 becomes 900 and the width becomes 1440. A
        // left of 1430 becomes 0. The transpose form's -1 pair becomes 0 and 0. The lyrics offset
        // form keeps -9999 and 50, and its size is expected as 800 by 80.
        Startup s("MainFormHeight=2000\nMainformWidth=3000\nMainFormLeft=1430\nMainFormTop=0\n"
                  "TransposeFormLeft=-1\nTransposeFormTop=-1\nLyricsOffsetFormLeft=-9999\nLyricsOffsetFormTop=50\n");
        s.desktop.Desktop = QRectF(0, 0, 1440, 900);
        TMainForm* f = s.Start();
        EXPECT_EQ(f->MainFormWidth, 1440);
        EXPECT_EQ(f->MainFormHeight, 900);
        EXPECT_EQ(f->MainFormLeft, 0);
        EXPECT_EQ(f->TransposeFormLeft, 0);
        EXPECT_EQ(f->TransposeFormTop, 0);
        EXPECT_EQ(f->LyricsOffsetFormLeft, -9999);
        EXPECT_EQ(f->LyricsOffsetFormTop, 50);
        EXPECT_EQ(f->LyricsOffsetFormWidth, 800);
        EXPECT_EQ(f->LyricsOffsetFormHeight, 80);
    }
    {
        // Only one coordinate unset: the clamp leaves all four as stored and they are applied.
        Startup s("MainFormLeft=-9999\nMainFormTop=30\nMainFormWidth=600\nMainFormHeight=400\n");
        TMainForm* f = s.Start();
        EXPECT_EQ(f->MainFormLeft, -9999);
        EXPECT_EQ(f->pos(), QPoint(-9999, 30));
        EXPECT_EQ(f->size(), QSize(600, 400));
    }
    {
        // With both coordinates at -9999, the stored position is not applied, while the stored
        // size is.
        Startup s("MainFormLeft=-9999\nMainFormTop=-9999\nMainFormWidth=600\nMainFormHeight=400\n");
        TMainForm* f = s.Start();
        EXPECT_NE(f->pos(), QPoint(-9999, -9999));  // centred on the screen
        EXPECT_EQ(f->size(), QSize(600, 400));
    }
}

// Each case uses a real file except the last. Only the ".MP3" and ".wav" files arm the autoload
// timer, so the extension check ignores case. ".mid", a double extension ending in ".txt" and a
// missing file leave the timer off.
TEST(Startup, CommandLineAutoload) {
    QTemporaryDir files;
    const auto make = [&](const char* name) {
        const QString p = files.filePath(QString::fromLatin1(name));
        WriteFileBytes(p, "x");
        return p;
    };
    const struct {
        QString arg;
        bool armed;
    } cases[] = {
        {make("Song.MP3"), true},
        {make("song.wav"), true},
        {make("song.mid"), false},
        {make("song.mp3.txt"), false},
        {files.filePath(QStringLiteral("missing.mp3")), false},
    };
    for (const auto& c : cases) {
        Startup s{QByteArray()};
        s.desktop.Arguments = {c.arg};
        TMainForm* f = s.Start();
        EXPECT_EQ(f->AutoloadTimer->isActive(), c.armed) << c.arg.toStdString();
        // AutoloadFileName is checked only when the timer is armed.
        if (c.armed) {
            EXPECT_EQ(f->AutoloadFileName, c.arg);
        }
    }
}

// The stored font name and size reach MyMemo's font, and a stored VolumeValue of 30 shows as 70 on
// the slider.
TEST(Startup, OptionsReadFromTheSettingsFile) {
    Startup s("LineMode=1\nTitleArtistInText=1\nUseGermanChords=1\nKorgPaX=1\nConfirmTerminate=0\n"
              "VolumeValue=30\nAudioDeviceName=Speakers\nLastJKTDestPath=/Some/Folder/\n"
              "LyricsFontName=DejaVu Sans Mono\nLyricsFontSize=20\nStyleIndex=4\n");
    TMainForm* f = s.Start();
    EXPECT_TRUE(f->LineMode);
    EXPECT_TRUE(f->TitleArtistInText);
    EXPECT_TRUE(f->UseGermanChords);
    EXPECT_TRUE(f->KorgPaX);
    EXPECT_FALSE(f->ConfirmTerminate);
    EXPECT_EQ(f->VolSlider->value(), 70);
    EXPECT_EQ(f->AudioDeviceName, QStringLiteral("Speakers"));
    EXPECT_EQ(f->LastJKTDestPath, QStringLiteral("/Some/Folder/"));
    EXPECT_EQ(f->MyMemo->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(f->MyMemo->font().pointSize(), 20);
    EXPECT_EQ(f->StyleIndex, 4);
}
