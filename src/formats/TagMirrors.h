#pragma once
// The tag texts of the current audio file as the main window keeps them (8-bit text in the
// program's code page), and the rules of the ID3 properties dialog that edits nine of them.

#include <QByteArray>
#include <QStringList>
#include <array>

struct TTagMirrors {
    QByteArray Title, Artist, Album, Year, Genre, Comment, Composer, Copyright, Encoder, Language, Link,
        LyrAuthor, AppInfo;
    bool operator==(const TTagMirrors&) const = default;
};

// The dialog's rows, in their order on the form.
enum class TID3DialogField { Title, Artist, Album, Composer, Year, Comment, Copyright, LyrAuthor, Genre };
inline constexpr int ID3DialogFieldCount = 9;

// The mirror that a row edits.
QByteArray TTagMirrors::*ID3DialogMirror(TID3DialogField Field);

// The texts the dialog's edits show, one per row.
QStringList ID3DialogTexts(const TTagMirrors& Mirrors);
// Stores the edits' texts (one per row) into the nine mirrors. A character that the code page
// cannot hold becomes "?", as in every 8-bit conversion of the program.
void StoreID3DialogTexts(const QStringList& Texts, TTagMirrors& Mirrors);

// True when all nine texts of the dialog are empty: a save without lyrics then removes the tags.
bool ID3DialogFieldsEmpty(const TTagMirrors& Mirrors);

// What Ok changes in the main window besides the mirrors: a changed title makes the file worth
// saving (and, without lyrics, leaves the edit state so that the tags alone can be saved).
struct TID3DialogOkEffect {
    bool LeaveEditState = false;
    bool EnableSave = false;
};
TID3DialogOkEffect ID3DialogOkEffect(bool MadeSomeChanges, int Elements);
