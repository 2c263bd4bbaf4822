/*
 * Turns the options dialog's confirmed values into an ordered list of writes and applies such a
 * list to one settings section. OptionsWrites emits a write for each changed option and, for both
 * keyword lists, every entry; WriteSettings sets them all and stores the file once.
 */
#include "app/settings/OptionsSettings.h"

bool WriteSettings(const QString& FileName, const QString& Section, const TSettingWrites& Writes) {
    TIniFile ini(FileName);
    for (const TSettingWrite& w : Writes) ini.WriteValue(Section, w.Key, w.Value);
    // No writes means no store and a result of true; otherwise the result of the one store
    // decides.
    return Writes.isEmpty() || ini.UpdateFile();
}

// Count 253 with text allows one more append, which reaches 254; Count 254 or an empty text
// refuses it.
bool CanAppendKeyword(int Count, const QString& Text) { return Count < kMaxKeywords && !Text.isEmpty(); }

namespace {

void KeywordWrites(TSettingWrites& Writes, const QString& CountKey, const QString& EntryKey, int CurrentCount,
                   int StoredCount, const QStringList& Chosen) {
    const int count = int(Chosen.size());
    // A file without a count reads the default words; a changed list of the same length must
    // therefore store its count too, or the next start would not read the entries.
    if (count != CurrentCount || count != StoredCount) Writes.append({CountKey, count});
    for (int i = 0; i < count; ++i) Writes.append({EntryKey + QString::number(i), Chosen[i]});
}

}  // namespace

TSettingWrites OptionsWrites(const TOptionsValues& Current, const TOptionsValues& Chosen, int StoredChordCount,
                             int StoredInfoCount) {
    TSettingWrites w;
    // An empty device, meaning none is selected in the dialog, writes nothing and keeps the stored
    // name.
    if (!Chosen.AudioDeviceName.isEmpty() && Chosen.AudioDeviceName != Current.AudioDeviceName)
        w.append({QStringLiteral("AudioDeviceName"), Chosen.AudioDeviceName});
    if (Chosen.LineMode != Current.LineMode) w.append({QStringLiteral("LineMode"), Chosen.LineMode});
    if (Chosen.TitleArtistInText != Current.TitleArtistInText)
        w.append({QStringLiteral("TitleArtistInText"), Chosen.TitleArtistInText});
    if (Chosen.KorgPaX != Current.KorgPaX) w.append({QStringLiteral("KorgPaX"), Chosen.KorgPaX});
    if (Chosen.UseGermanChords != Current.UseGermanChords)
        w.append({QStringLiteral("UseGermanChords"), Chosen.UseGermanChords});
    if (Chosen.English != Current.English)
        w.append({QStringLiteral("Lang"), Chosen.English ? QStringLiteral("en") : QStringLiteral("de")});
    if (Chosen.LyricsFontName != Current.LyricsFontName)
        w.append({QStringLiteral("LyricsFontName"), Chosen.LyricsFontName});
    KeywordWrites(w, QStringLiteral("ChordTextArrayElm"), QStringLiteral("ChordText"), int(Current.ChordTexts.size()),
                  StoredChordCount, Chosen.ChordTexts);
    KeywordWrites(w, QStringLiteral("InfoTextArrayElm"), QStringLiteral("InfoText"), int(Current.InfoTexts.size()),
                  StoredInfoCount, Chosen.InfoTexts);
    return w;
}
