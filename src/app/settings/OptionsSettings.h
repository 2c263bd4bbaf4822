#pragma once
// What confirming the options stores in the settings file, and the editing rules of the two
// keyword lists, over plain values.

#include <QString>
#include <QStringList>
#include <QVector>

#include "app/settings/IniFile.h"

struct TSettingWrite {
    QString Key;
    TIniValue Value;
};
using TSettingWrites = QVector<TSettingWrite>;

// Applies the writes in their order to one section of the settings file, each as a single write
// would (the key moves to the end of the section in the writer's letter case), and stores the
// file once: all of them or, when it cannot be stored, none. False when it could not be stored.
bool WriteSettings(const QString& FileName, const QString& Section, const TSettingWrites& Writes);

// A keyword list holds at most this many entries.
constexpr int kMaxKeywords = 254;
// Whether the text of the edit field may be appended to a list of Count entries.
bool CanAppendKeyword(int Count, const QString& Text);

// The options as the main window holds them, or as the dialog shows them.
struct TOptionsValues {
    QString AudioDeviceName;  // chosen: the selected device, empty when none is selected
    bool LineMode = false;
    bool TitleArtistInText = false;
    bool KorgPaX = false;
    bool UseGermanChords = false;
    bool English = false;     // current: not GermanLang; chosen: "Menüs und Texte in Englisch"
    QString LyricsFontName;
    QStringList ChordTexts;   // current: ChordTextArray (its count is ChordTextArrayElm)
    QStringList InfoTexts;
};

// The writes of confirming the options, in this order: the device, line mode, title/artist in
// text, Korg Pa, German chord names, the language ("Lang" "en"/"de"), the font, then each keyword
// list: its count when it changed, or when the settings file does not hold that count
// (StoredChordCount / StoredInfoCount, -1 for none), then every entry from 0 on.
TSettingWrites OptionsWrites(const TOptionsValues& Current, const TOptionsValues& Chosen, int StoredChordCount,
                             int StoredInfoCount);
