/*
 * Implements the lyrics memo on a QPlainTextEdit. Offsets that count each line break as two
 * characters are turned into document positions, which count one, by walking a cached table of
 * line lengths. Any change of the document's contents drops that table. SetSelection remembers the
 * start and length it was given and keeps the scroll position. The font setters force a
 * fixed-pitch font and tab stops four spaces wide.
 */
#include "app/LyricsMemo.h"

#include <QScrollBar>
#include <QTextBlock>

TLyricsMemo::TLyricsMemo(QWidget* Parent) : QPlainTextEdit(Parent) {
    setObjectName(QStringLiteral("MyMemo"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    viewport()->setCursor(Qt::ArrowCursor);
    // The highlight shows the sung entry; it must not fade when the focus is elsewhere.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    // Every edit, by user or code, drops the line-length cache so the offsets never use stale
    // lengths.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { InvalidateCache(); });
}

void TLyricsMemo::InvalidateCache() { FCacheValid = false; }

void TLyricsMemo::SetText(const QString& Text) {
    QString t = Text;
    // CR LF is replaced first, so "a\r\nb" becomes one break, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(t);
    FSelStart = 0;
    FSelLength = 0;
    InvalidateCache();
}

void TLyricsMemo::SetLines(const QStringList& Lines) { SetText(Lines.join(QLatin1Char('\n'))); }

// Joined with CR LF, so offsets into this string match the ones SelStart and SetSelection use.
QString TLyricsMemo::Text() const { return Lines().join(QStringLiteral("\r\n")); }

int TLyricsMemo::LineCount() const { return document()->blockCount(); }

QString TLyricsMemo::Line(int Index) const {
    if (Index < 0 || Index >= LineCount()) return {};
    return document()->findBlockByNumber(Index).text();
}

QStringList TLyricsMemo::Lines() const {
    QStringList out;
    out.reserve(LineCount());
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) out.append(b.text());
    return out;
}

const QVector<int>& TLyricsMemo::LineLengths() const {
    if (!FCacheValid) {
        FLineLengths.clear();
        FLineLengths.reserve(LineCount());
        // A block's length includes its separator, which is subtracted.
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) FLineLengths.append(b.length() - 1);
        FCacheValid = true;
    }
    return FLineLengths;
}

// QPlainTextEdit's vertical scroll bar counts lines, and with no wrapping each line is one block.
int TLyricsMemo::FirstVisibleLine() const { return verticalScrollBar()->value(); }

void TLyricsMemo::SetFirstVisibleLine(int Line) {
    if (verticalScrollBar()->value() != Line) verticalScrollBar()->setValue(Line);
}

// With lines "ab" and "cde", offset 2 gives position 2 (end of "ab"), offset 3 gives 3, offset 4
// gives 3 (start of "cde"), and offset 9 is clamped to 6 by the last line.
int TLyricsMemo::DocumentPosition(int Offset) const {
    // Walk the line table: each line takes its length plus two for its break.
    const QVector<int>& len = LineLengths();
    int lineStart = 0, position = 0;
    for (int i = 0; i < len.size(); ++i) {
        if (Offset <= lineStart + len[i] || i == len.size() - 1)
            return position + qBound(0, Offset - lineStart, len[i]);
        if (Offset < lineStart + len[i] + 2) return position + len[i] + 1;  // inside the break
        lineStart += len[i] + 2;
        position += len[i] + 1;
    }
    // Reached only if the table is empty.
    return 0;
}

int TLyricsMemo::OffsetOfPosition(int Position) const {
    const QTextBlock b = document()->findBlock(Position);
    // Adds one per earlier block for the second break character: position 3 in block 1 is offset
    // 4.
    return Position + (b.isValid() ? b.blockNumber() : 0);
}

int TLyricsMemo::SelStart() const { return OffsetOfPosition(textCursor().selectionStart()); }

int TLyricsMemo::SelLength() const {
    const QTextCursor c = textCursor();
    // Converting both ends counts two characters for every break inside the selection.
    return OffsetOfPosition(c.selectionEnd()) - OffsetOfPosition(c.selectionStart());
}

void TLyricsMemo::SetSelStart(int Offset) { SetSelection(Offset, 0); }

// Uses the start stored by the last SetSelection or SetText, not the cursor's current start.
void TLyricsMemo::SetSelLength(int Length) { SetSelection(FSelStart, Length); }

void TLyricsMemo::SetSelection(int Start, int Length) {
    const int a = DocumentPosition(Start);
    // A negative length is treated as 0.
    const int b = DocumentPosition(Start + qMax(0, Length));
    const QTextCursor current = textCursor();
    FSelStart = Start;
    FSelLength = Length;
    // The stored start and length are updated even when the selection is unchanged.
    if (current.anchor() == a && current.position() == b) return;  // nothing to repaint
    // Saved before setTextCursor, which scrolls.
    const int top = verticalScrollBar()->value();
    QTextCursor c(document());
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    setTextCursor(c);
    // Setting the cursor scrolls it into view; the caller decides what is shown.
    verticalScrollBar()->setValue(top);
}

void TLyricsMemo::SetEditable(bool Editable) {
    setReadOnly(!Editable);
    viewport()->setCursor(Editable ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void TLyricsMemo::SetFontName(const QString& Family) {
    QFont f = font();
    f.setFamily(Family);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    setFont(f);
    // Recomputed after each font change, since the space's width follows the new font.
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

void TLyricsMemo::SetFontSize(int PointSize) {
    // Sizes of 0 or less are ignored.
    if (PointSize <= 0) return;
    QFont f = font();
    f.setPointSize(PointSize);
    setFont(f);
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}
