/*
 * Builds the English and German tables of chord names, each pairing every root with every suffix,
 * and answers lookups from a name to its index. Both tables share one layout, so an index stands
 * for the same root position and suffix in either. The German table differs only in the roots at
 * positions 10 and 11. TheTables builds both tables and their hash indexes once, on first use.
 */
#include "lyrics/ChordNames.h"

#include <QHash>

namespace {

// "°" is U+00B0 DEGREE SIGN; every other character is ASCII.
const char16_t* const kSuffixes[ChordSuffixCount] = {
    u"",          u"+",         u"+5",        u"+5/7",      u"+5(7)",      u"+7",        u"+9",
    u"-",         u"-5",        u"-5/7",      u"-5(7)",     u"-7",         u"-9",        u"\u00B0",
    u"\u00B07",   u"\u00B0j7",  u"13",        u"1+2+5",     u"1+5",        u"1+8",       u"2",
    u"4",         u"47",        u"4/7",       u"4(7)",      u"5",          u"5+",        u"5-",
    u"(b5)",      u"6",         u"69",        u"6/9",       u"6(9)",       u"7",         u"79",
    u"7(9)",      u"7/9",       u"7/9/#11",   u"7/9/13",    u"7/9/b13",    u"7/b9",      u"7(b9)",
    u"7/b9/#11",  u"7/b9/13",   u"7/b9/b13",  u"7/#9",      u"7(#9)",      u"7/#9/#11",  u"7/#9/b13",
    u"7#11",      u"7(#11)",    u"7/#11",     u"7/13",      u"7(13)",      u"7/13/sus4", u"7/b13",
    u"7(b13)",    u"7\u00B0",   u"7+",        u"7+5",       u"7b5",        u"7(b5)",     u"7aug",
    u"7sus4",     u"7/sus4",    u"9",         u"9+",        u"9-",         u"0",         u"07",
    u"add9",      u"aug",       u"aug7",      u"dim",       u"dim7",       u"j",         u"j7",
    u"j9",        u"m",         u"m-5",       u"m5-7",      u"m6",         u"m6/9",      u"m6(9)",
    u"m7",        u"m7+",       u"m7-5",      u"m7b5",      u"m7(b5)",     u"m7/b5",     u"m7/9",
    u"m7(9)",     u"m7/9/11",   u"m7/11",     u"m7_11",     u"m7(11)",     u"m9",        u"m(9)",
    u"m_add9",    u"m_add11",   u"m_maj7",    u"m_maj7/9",  u"mM7",        u"mM7b5",     u"mM7(b5)",
    u"mM7_9",     u"mM7(9)",    u"msus4",     u"maj",       u"maj7",       u"maj7/9",    u"maj7(9)",
    u"maj7/9/13", u"maj7/#5",   u"maj7/#11",  u"maj7/13",   u"maj7(13)",   u"maj7+5",    u"maj7+11",
    u"maj9",      u"mj7",       u"mj9",       u"sus2",      u"sus4",       u"M",         u"M6",
    u"M6(9)",     u"M7",        u"M7b5",      u"M7/9",      u"M7(9)",      u"M7#11",     u"M7(#11)",
    u"M7aug",     u"M9",        u"M(9)",
};

using Roots = const char* const[ChordRootCount];
Roots kFlatRoots = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
Roots kSharpRoots = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
Roots kFlatRootsDE = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "B", "H"};
Roots kSharpRootsDE = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "B", "H"};

// The flat half comes first, then the sharp half; within each half the suffix varies slowest. The
// index is half · ChordSuffixCount · ChordRootCount + s · ChordRootCount + r, so index 1 is "Db",
// index ChordRootCount is "C+", and the sharp half begins with "C" again.
QStringList BuildTable(Roots& flat, Roots& sharp) {
    QStringList t;
    t.reserve(ChordNameCount);
    for (Roots* half : {&flat, &sharp})
        for (int s = 0; s < ChordSuffixCount; ++s)
            for (int r = 0; r < ChordRootCount; ++r)
                t.append(QString::fromLatin1((*half)[r]) + QString::fromUtf16(kSuffixes[s]));
    return t;
}

// Name -> first index. The tables are scanned for every token of every line, so a hash replaces
// the linear search; inserting back to front leaves the first index of a name in place.
QHash<QString, int> BuildIndex(const QStringList& table) {
    QHash<QString, int> index;
    index.reserve(table.size());
    // For example, "C" sits at index 0 and again at ChordSuffixCount · ChordRootCount, and the
    // index keeps 0.
    for (int i = table.size() - 1; i >= 0; --i) index.insert(table[i], i);
    return index;
}

// Member order matters here. Each index is built from the table declared above it, and members are
// initialised in declaration order.
struct Tables {
    QStringList English = BuildTable(kFlatRoots, kSharpRoots);
    QStringList German = BuildTable(kFlatRootsDE, kSharpRootsDE);
    QHash<QString, int> EnglishIndex = BuildIndex(English);
    QHash<QString, int> GermanIndex = BuildIndex(German);
};

const Tables& TheTables() {
    // A function-local static is built once, on the first call, even when several threads call at
    // the same time.
    static const Tables t;
    return t;
}

}  // namespace

const QStringList& ChordSuffixes() {
    // Holds the same entries as kSuffixes, converted to QString once.
    static const QStringList s = [] {
        QStringList l;
        for (const char16_t* x : kSuffixes) l.append(QString::fromUtf16(x));
        return l;
    }();
    return s;
}

const QStringList& ChordNameArray() { return TheTables().English; }
const QStringList& ChordNameArrayDE() { return TheTables().German; }
const QStringList& ChordNameTable(bool UseGermanChords) {
    return UseGermanChords ? ChordNameArrayDE() : ChordNameArray();
}

int ChordNameIndex(const QString& Name, bool UseGermanChords) {
    const Tables& t = TheTables();
    // Returns -1 for a name found in neither half, for example "H" in the English table.
    return (UseGermanChords ? t.GermanIndex : t.EnglishIndex).value(Name, -1);
}
