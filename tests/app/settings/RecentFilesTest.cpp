/*
 * Tests the recent-files list and its stored form. UpdateRecentFiles puts the opened path first
 * and removes earlier entries equal to it under the given case rule. It also removes duplicates
 * and keeps at most nine entries. RecentFilesSettingValue and RecentFilesFromSettingValue turn the
 * list into one tab-separated text and back.
 */
#include <gtest/gtest.h>

#include "app/settings/RecentFiles.h"

namespace {
// Builds /m/From.mp3 to /m/To.mp3 inclusive, so Paths(1, 9) is a full nine-entry list.
QStringList Paths(int From, int To) {
    QStringList l;
    for (int i = From; i <= To; ++i) l.append(QStringLiteral("/m/%1.mp3").arg(i));
    return l;
}
}  // namespace

// A path matches only an entry equal to it as a whole, never a longer entry that contains it. A
// path holding a tab, the entry separator, leaves the list unchanged.
TEST(RecentFiles, UpdateKeepsNewestFirstAtMostNineWithoutDoubles) {
    struct Case {
        const char* what;
        QStringList before;
        QString opened;
        Qt::CaseSensitivity fileCase;
        QStringList after;
    } cases[] = {
        {"first file", {}, "/m/a.mp3", Qt::CaseSensitive, {"/m/a.mp3"}},
        {"new file on top", {"/m/a.mp3", "/m/b.mp3"}, "/m/c.mp3", Qt::CaseSensitive, {"/m/c.mp3", "/m/a.mp3", "/m/b.mp3"}},
        {"reopened file moves up", {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}, "/m/c.mp3", Qt::CaseSensitive,
         {"/m/c.mp3", "/m/a.mp3", "/m/b.mp3"}},
        {"tenth file drops the oldest", Paths(1, 9), "/m/new.mp3", Qt::CaseSensitive,
         QStringList{"/m/new.mp3"} + Paths(1, 8)},
        {"reopening the ninth keeps nine", Paths(1, 9), "/m/9.mp3", Qt::CaseSensitive,
         QStringList{"/m/9.mp3"} + Paths(1, 8)},
        {"other case, insensitive system: the old spelling goes", {"/m/Song.mp3", "/m/b.mp3"}, "/m/song.MP3",
         Qt::CaseInsensitive, {"/m/song.MP3", "/m/b.mp3"}},
        {"other case, sensitive system: another file", {"/m/Song.mp3"}, "/m/song.mp3", Qt::CaseSensitive,
         {"/m/song.mp3", "/m/Song.mp3"}},
        {"a path inside a longer entry removes nothing", {"/x/a/b.mp3"}, "/a/b.mp3", Qt::CaseInsensitive,
         {"/a/b.mp3", "/x/a/b.mp3"}},
        {"doubles of a hand-edited list go", {"/m/a.mp3", "/m/b.mp3", "/m/a.mp3"}, "/m/a.mp3", Qt::CaseSensitive,
         {"/m/a.mp3", "/m/b.mp3"}},
        {"a path the setting cannot hold is not added", {"/m/a.mp3"}, "/m/x\ty.mp3", Qt::CaseSensitive, {"/m/a.mp3"}},
    };
    // In the ninth-entry case, the reopened path moves to the top and the list stays at nine
    // entries instead of dropping the oldest.
    for (const Case& c : cases) EXPECT_EQ(UpdateRecentFiles(c.before, c.opened, c.fileCase), c.after) << c.what;
}

// Nine paths are joined with eight tabs. Reading back skips empty pieces such as one after a
// trailing tab, also splits at CR LF, and an empty value gives an empty list.
TEST(RecentFiles, SettingValueRoundTrip) {
    const QStringList nine = Paths(1, 9);
    const QString value = RecentFilesSettingValue(nine);
    EXPECT_EQ(value.count(QLatin1Char('\t')), 8);
    EXPECT_EQ(RecentFilesFromSettingValue(value), nine);
    EXPECT_EQ(RecentFilesFromSettingValue(QString()), QStringList());
    EXPECT_EQ(RecentFilesFromSettingValue(QStringLiteral("/a.mp3\t")), QStringList{"/a.mp3"});
    EXPECT_EQ(RecentFilesFromSettingValue(QStringLiteral("/a.mp3\r\n/b.mp3")), (QStringList{"/a.mp3", "/b.mp3"}));
}
