#pragma once
// The lyrics memo. Offsets into its text count a line break as two characters (CR LF), as the
// display's line table does; the memo converts them to its document positions. The highlighted
// entry stays visible while the memo has no focus.

#include <QPlainTextEdit>
#include <QStringList>
#include <QVector>

class TLyricsMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLyricsMemo(QWidget* Parent = nullptr);

    // Replaces the whole text; lines split at CR, LF and CR LF.
    void SetText(const QString& Text);
    void SetLines(const QStringList& Lines);
    QString Text() const;  // lines joined with CR LF

    int LineCount() const;
    QString Line(int Index) const;
    QStringList Lines() const;
    // Lengths of all lines, cached until the text changes.
    const QVector<int>& LineLengths() const;

    int FirstVisibleLine() const;
    void SetFirstVisibleLine(int Line);

    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int Offset);
    void SetSelLength(int Length);
    // Both at once, with one update of the view.
    void SetSelection(int Start, int Length);

    // The memo is writable only in the edit modes.
    void SetEditable(bool Editable);

    void SetFontName(const QString& Family);
    void SetFontSize(int PointSize);

private:
    int DocumentPosition(int Offset) const;
    int OffsetOfPosition(int Position) const;
    void InvalidateCache();

    mutable QVector<int> FLineLengths;
    mutable bool FCacheValid = false;
    int FSelStart = 0;
    int FSelLength = 0;
};
