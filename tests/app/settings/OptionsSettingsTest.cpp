// What confirming the options stores, the keyword-list rules, and the one-store settings write.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "app/settings/OptionsSettings.h"
#include "support/TestFiles.h"

namespace {

// Five chord keywords. Most calls below pass a stored count of 5, so an unchanged list writes no
// ChordTextArrayElm key.
const QStringList kChords = {"*", "Instrumental:", "Intro:", "Refrain:", "Solo:"};
const QStringList kInfos = {"Bridge:", "Intro:", "Refrain:", "Solo:", "Strophe:"};

// Baseline for both sides of OptionsWrites, so only the fields a case changes differ. The bool
// flags keep their default values.
TOptionsValues Defaults() {
    TOptionsValues v;
    v.AudioDeviceName = QStringLiteral("Silent output");
    v.LyricsFontName = QStringLiteral("Courier New");
    v.ChordTexts = kChords;
    v.InfoTexts = kInfos;
    return v;
}

// Reduces a write list to its keys in order, so a whole key sequence can be compared with one
// EXPECT_EQ.
QStringList Keys(const TSettingWrites& w) {
    QStringList k;
    for (const TSettingWrite& x : w) k.append(x.Key);
    return k;
}

// Entry keys for two five-word lists, chords before infos. The "nothing" case shows they are
// written even when no list changed.
const QStringList kEntryKeys = {"ChordText0", "ChordText1", "ChordText2", "ChordText3", "ChordText4",
                                "InfoText0",  "InfoText1",  "InfoText2",  "InfoText3",  "InfoText4"};

TEST(OptionsSettings, EachChangedOptionIsWrittenInItsOrderBeforeTheKeywordEntries) {
    // FirstValue is compared only when Keys is non-empty, so the 0 in the empty cases is never
    // checked. The "flags" case sets its fields in a different order from the expected keys, which
    // shows the key order comes from OptionsWrites and not from the order of assignment.
    const struct {
        const char* Name;
        std::function<void(TOptionsValues&)> Change;
        QStringList Keys;      // before the keyword entries
        TIniValue FirstValue;  // of the first key
    } cases[] = {
        {"nothing", [](TOptionsValues&) {}, {}, 0},
        {"device", [](TOptionsValues& v) { v.AudioDeviceName = QStringLiteral("USB"); }, {"AudioDeviceName"},
         QStringLiteral("USB")},
        {"no device selected", [](TOptionsValues& v) { v.AudioDeviceName.clear(); }, {}, 0},
        {"line mode", [](TOptionsValues& v) { v.LineMode = true; }, {"LineMode"}, true},
        {"flags", [](TOptionsValues& v) { v.KorgPaX = v.TitleArtistInText = v.UseGermanChords = true; },
         {"TitleArtistInText", "KorgPaX", "UseGermanChords"}, true},
        {"to English", [](TOptionsValues& v) { v.English = true; }, {"Lang"}, QStringLiteral("en")},
        {"font", [](TOptionsValues& v) { v.LyricsFontName = QStringLiteral("DejaVu Sans Mono"); }, {"LyricsFontName"},
         QStringLiteral("DejaVu Sans Mono")},
        {"everything", [](TOptionsValues& v) {
             v.AudioDeviceName = QStringLiteral("USB");
             v.LineMode = v.TitleArtistInText = v.KorgPaX = v.UseGermanChords = v.English = true;
             v.LyricsFontName = QStringLiteral("Mono");
         },
         {"AudioDeviceName", "LineMode", "TitleArtistInText", "KorgPaX", "UseGermanChords", "Lang", "LyricsFontName"},
         QStringLiteral("USB")},
    };
    // The "no device selected" case expects no AudioDeviceName key, so an emptied device name
    // never replaces a stored one.
    for (const auto& c : cases) {
        TOptionsValues chosen = Defaults();
        c.Change(chosen);
        // Counts of 5 match the five-word default lists, so no count keys appear in the expected
        // keys.
        const TSettingWrites w = OptionsWrites(Defaults(), chosen, 5, 5);
        EXPECT_EQ(Keys(w), c.Keys + kEntryKeys) << c.Name;
        if (!c.Keys.isEmpty()) {
            // Only the first write's value is checked: true for the three flags, the device name
            // for "everything".
            EXPECT_EQ(w[0].Value, c.FirstValue) << c.Name;
        }
    }
    // Back to German from English.
    TOptionsValues english = Defaults();
    english.English = true;
    // Current and chosen are swapped here: leaving English writes Lang as "de", just as entering
    // it writes "en".
    const TSettingWrites w = OptionsWrites(english, Defaults(), 5, 5);
    ASSERT_EQ(w.first().Key, QStringLiteral("Lang"));
    EXPECT_EQ(w.first().Value, TIniValue(QStringLiteral("de")));
}

// A list's count key goes directly before that list's entries. It is written when the chosen
// length differs from the stored count, or when the stored count is -1.
TEST(OptionsSettings, KeywordCountIsWrittenWhenItChangedOrTheFileLacksIt) {
    TOptionsValues current = Defaults();
    TOptionsValues chosen = Defaults();
    chosen.ChordTexts = QStringList{"A", "B", "C"};
    chosen.InfoTexts = kInfos;
    TSettingWrites w = OptionsWrites(current, chosen, 5, 5);
    // Three chord words against a stored count of 5 give ChordTextArrayElm=3 and only ChordText0
    // to ChordText2. The unchanged info list gets its five entries but no count.
    EXPECT_EQ(Keys(w), (QStringList{"ChordTextArrayElm", "ChordText0", "ChordText1", "ChordText2"} + kEntryKeys.mid(5)));
    EXPECT_EQ(w[0].Value, TIniValue(3));
    EXPECT_EQ(w[3].Value, TIniValue(QStringLiteral("C")));

    // A settings file without counts reads the default words: a list edited to the same length
    // stores its count, so the next start reads the edited words.
    chosen = Defaults();
    chosen.ChordTexts[4] = QStringLiteral("Coda:");
    // With -1 for both counts, both lists get count keys even though their lengths are unchanged.
    w = OptionsWrites(current, chosen, -1, -1);
    EXPECT_EQ(Keys(w), (QStringList{"ChordTextArrayElm"} + kEntryKeys.mid(0, 5) + QStringList{"InfoTextArrayElm"} +
                        kEntryKeys.mid(5)));

    // An emptied chord list writes a count of 0 and no chord entries, while the info entries are
    // still written.
    chosen.ChordTexts.clear();
    w = OptionsWrites(current, chosen, 5, 5);
    EXPECT_EQ(Keys(w), (QStringList{"ChordTextArrayElm"} + kEntryKeys.mid(5)));
    EXPECT_EQ(w[0].Value, TIniValue(0));
}

// A list holding 253 words still takes one more, but one holding 254 does not. Empty text is
// refused, while a single space counts as text.
TEST(OptionsSettings, AppendingKeywords) {
    const struct {
        int Count;
        const char* Text;
        bool Appends;
    } cases[] = {{0, "Intro:", true}, {253, "Intro:", true}, {254, "Intro:", false}, {3, "", false}, {0, " ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(CanAppendKeyword(c.Count, QString::fromUtf8(c.Text)), c.Appends) << c.Count << c.Text;
}

// Only the named section changes. A key being set is removed from its old place, matched
// regardless of case, and appended at the section's end. Other keys, including a stale ChordText5,
// stay in place. Booleans are stored as 1.
TEST(OptionsSettings, WriteSettingsStoresAllWritesAtOnce) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Settings.ini"));
    WriteFileBytes(file, "[Settings]\nlinemode=0\nChordText5=old\nVolumeValue=80\n[Other]\nx=1\n");
    ASSERT_TRUE(WriteSettings(file, QStringLiteral("Settings"),
                              {{QStringLiteral("LineMode"), true}, {QStringLiteral("ChordTextArrayElm"), 1},
                               {QStringLiteral("ChordText0"), QStringLiteral("*")}}));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("[Settings]\nChordText5=old\nVolumeValue=80\nLineMode=1\n"
                                              "ChordTextArrayElm=1\nChordText0=*\n[Other]\nx=1\n"));

    // A file that cannot be stored gets none of the writes.
    const QString missing = dir.filePath(QStringLiteral("no folder/Settings.ini"));
    // If the folder does not exist, the whole write fails and no file is created.
    EXPECT_FALSE(WriteSettings(missing, QStringLiteral("Settings"), {{QStringLiteral("LineMode"), true}}));
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
