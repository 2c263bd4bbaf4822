/*
 * Tests TLyricsMemo and its use by the main window. The memo splits text on CRLF, CR and LF and
 * counts each line break as two characters in its offsets. Its highlight keeps the same colour
 * when the widget loses focus. The last test builds the memo from HyphenArray and moves the
 * selection with the playback position.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTemporaryDir>

#include "app/Forms.h"
#include "app/LyricsMemo.h"
#include "app/MainForm.h"
#include "lyrics/TimeText.h"
#include "support/FakeDesktopServices.h"
#include "support/FakeDialogs.h"

TEST(LyricsMemo, OffsetsCountALineBreakAsTwoCharacters) {
    TLyricsMemo memo;
    memo.SetText(QStringLiteral("Hello world\r\nLine two\rThird\nLast"));
    ASSERT_EQ(memo.LineCount(), 4);
    EXPECT_EQ(memo.Line(2), QStringLiteral("Third"));
    EXPECT_EQ(memo.LineLengths(), (QVector<int>{11, 8, 5, 4}));
    const struct {
        int start, length;
        const char* selected;
    } cases[] = {{0, 5, "Hello"}, {13, 8, "Line two"}, {23, 5, "Third"}, {6, 9, "world\u2029Li"}, {30, 99, "Last"}};
    for (const auto& c : cases) {
        memo.SetSelection(c.start, c.length);
        EXPECT_EQ(memo.textCursor().selectedText(), QString::fromUtf8(c.selected)) << c.start;
        EXPECT_EQ(memo.SelStart(), c.start);
    }
}

TEST(LyricsMemo, HighlightKeepsItsColourWithoutFocus) {
    TLyricsMemo memo;
    const QPalette p = memo.palette();
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
}

TEST(LyricsMemo, MainWindowShowsAndFollowsTheEntries) {
    QTemporaryDir home;
    FakeDialogs dialogs;
    FakeDesktopServices desktop;
    desktop.Documents = home.path();
    CreateApplicationForms();
    TMainForm* f = MainForm;
    const char* texts[] = {"Hel", "lo ", "world", "\r", "Line two"};
    // The entries are stamped one second apart from 1000 ms, with the line break at 4000 and "Line
    // two" at 5000. The sentinel follows at 60000.
    int t = 1000;
    for (const char* text : texts) {
        THyphens e;
        e.Text = QString::fromLatin1(text);
        e.TimePosition = t;
        e.MTC = TimeToMTC(t);
        t += 1000;
        f->HyphenArray.append(e);
    }
    f->HyphenArrayElements = 5;
    f->HyphenArray.append(MakeSentinel(60000));
    f->RebuildLyricsDisplay();
    EXPECT_EQ(f->MyMemo->LineCount(), 3);
    EXPECT_EQ(f->MyMemo->Line(0), QStringLiteral("Hello world"));
    // The first three values are line starts in memo offsets: 0, then 11 + 2 = 13, then 13 + 8 + 2
    // = 23.
    EXPECT_EQ(f->LyricsLineLength, (QVector<int>{0, 13, 23, 91}));
    EXPECT_FALSE(f->EditingText);
    EXPECT_TRUE(f->MyMemo->isReadOnly());

    // 2500 ms falls between "lo " at 2000 and "world" at 3000, so entry 1 becomes current. The
    // selection runs from the line's start through it, giving "Hello ".
    f->SelectHyphenAtPosition(2500);
    EXPECT_EQ(f->CurrentHyphen, 1);
    EXPECT_EQ(f->MyMemo->textCursor().selectedText(), QStringLiteral("Hello "));
    f->SelectHyphenAtPosition(5500);
    EXPECT_EQ(f->MyMemo->textCursor().selectedText(), QStringLiteral("Line two"));
    EXPECT_EQ(f->CurrentLine, 1);
    f->CurrentHyphen = 2;
    f->SelectCurrentHyphen();
    EXPECT_EQ(f->MyMemo->textCursor().selectedText(), QStringLiteral("Hello world"));
    // A position before the first entry leaves no entry current and no selection.
    f->SelectHyphenAtPosition(0);
    EXPECT_EQ(f->CurrentHyphen, -1);
    EXPECT_FALSE(f->MyMemo->textCursor().hasSelection());
    DestroyApplicationForms();
}
