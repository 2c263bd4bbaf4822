/*
 * Links the nine rows of the ID3 dialog to mirror fields through a table of member pointers in
 * form order, and converts their texts to and from Windows-1252.
 */
#include "formats/TagMirrors.h"

#include "platform/Windows1252.h"

namespace {
// The order must match TID3DialogField, because ID3DialogMirror indexes this table by the enum
// value.
constexpr std::array<QByteArray TTagMirrors::*, ID3DialogFieldCount> Rows = {
    &TTagMirrors::Title,   &TTagMirrors::Artist,    &TTagMirrors::Album,     &TTagMirrors::Composer, &TTagMirrors::Year,
    &TTagMirrors::Comment, &TTagMirrors::Copyright, &TTagMirrors::LyrAuthor, &TTagMirrors::Genre};
}

QByteArray TTagMirrors::*ID3DialogMirror(TID3DialogField Field) { return Rows[size_t(Field)]; }

QStringList ID3DialogTexts(const TTagMirrors& Mirrors) {
    QStringList texts;
    for (auto row : Rows) texts.append(fromWindows1252(Mirrors.*row));
    return texts;
}

void StoreID3DialogTexts(const QStringList& Texts, TTagMirrors& Mirrors) {
    // A missing text gives an empty string, so a shorter list clears the remaining mirrors.
    for (size_t i = 0; i < Rows.size(); ++i) Mirrors.*Rows[i] = toWindows1252(Texts.value(qsizetype(i)));
}

bool ID3DialogFieldsEmpty(const TTagMirrors& Mirrors) {
    for (auto row : Rows)
        if (!(Mirrors.*row).isEmpty()) return false;
    return true;
}

TID3DialogOkEffect ID3DialogOkEffect(bool MadeSomeChanges, int Elements) {
    if (!MadeSomeChanges) return {};
    return {Elements == 0, true};
}
