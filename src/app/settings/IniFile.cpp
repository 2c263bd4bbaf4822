/*
 * Keeps the settings file as a list of raw text lines and answers each read by scanning that list,
 * first for the section header and then for the key up to the next header. Writes edit the list in
 * place and set FModified, and nothing reaches the disk until UpdateFile. UpdateFile writes the
 * lines back with the byte order mark and line break the file had when loaded. The free helpers
 * each build a fresh TIniFile, so they see only what is stored on disk.
 */
#include "app/settings/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>

namespace {

// Blanks around the header are accepted: "  [ Main ]  " gives the name "Main", and "[]" gives an
// empty name.
bool IsSectionHeader(const QString& raw, QString* name) {
    const QString t = raw.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    if (name) *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Splits "key=value"; false for lines without "=" or comments.
bool SplitKeyLine(const QString& raw, QString* key, QString* value) {
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) return false;
    const qsizetype eq = raw.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    if (key) *key = raw.left(eq).trimmed();
    // The value is not trimmed, so "Key = 5 " gives " 5 ". ParseIniInteger trims it, while
    // ReadString returns it as it stands.
    if (value) *value = raw.mid(eq + 1);
    return true;
}

}  // namespace

std::optional<int> ParseIniInteger(const QString& Text) {
    const QString t = Text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hexadecimal gives the bit pattern of a 32-bit value, as the stored form is meant.
        const QString digits = t.mid(2);
        // At most eight digits, one 32-bit word. The cast to qint32 keeps the bit pattern, so
        // 0xFFFFFFFF reads as -1 and 0x80000000 as INT32_MIN.
        if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
        for (QChar c : digits)
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) return std::nullopt;
        v = static_cast<qlonglong>(static_cast<qint32>(digits.toUInt(&ok, 16)));
    } else {
        // Only an optional sign followed by ASCII digits is accepted, so "1.5", "12abc" and a lone
        // "-" give nullopt.
        const qsizetype start = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
        if (start == t.size()) return std::nullopt;
        for (qsizetype i = start; i < t.size(); ++i)
            if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')) return std::nullopt;
        v = t.toLongLong(&ok, 10);
        // The text is parsed as 64 bits so that values just out of range are caught: 2147483648 is
        // rejected instead of wrapping.
        if (ok && (v < INT32_MIN || v > INT32_MAX)) ok = false;
    }
    if (!ok) return std::nullopt;
    return static_cast<int>(v);
}

TIniFile::TIniFile(QString FileName) : FFileName(std::move(FileName)) {
    QFile f(FFileName);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        FBom = true;
        bytes.remove(0, 3);
    }
    QString text = QString::fromUtf8(bytes);
    // A single CRLF anywhere makes CRLF the break for the whole stored file.
    if (text.contains(QLatin1String("\r\n"))) FLineBreak = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Lone CRs are folded only after CRLF, because folding them first would turn each CRLF into
    // two breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FLines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last element that is not a line of its own.
    if (!FLines.isEmpty() && FLines.last().isEmpty()) FLines.removeLast();
}

int TIniFile::FindSection(const QString& Section) const {
    QString name;
    for (int i = 0; i < FLines.size(); ++i)
        if (IsSectionHeader(FLines[i], &name) && name.compare(Section, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TIniFile::SectionEnd(int Header) const {
    int i = Header + 1;
    while (i < FLines.size() && !IsSectionHeader(FLines[i], nullptr)) ++i;
    return i;
}

int TIniFile::FindKey(int Header, const QString& Key) const {
    const int end = SectionEnd(Header);
    QString k;
    // Only the first line with the key counts, so DeleteKey removes just that line.
    for (int i = Header + 1; i < end; ++i)
        if (SplitKeyLine(FLines[i], &k, nullptr) && k.compare(Key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::optional<QString> TIniFile::RawValue(const QString& Section, const QString& Key) const {
    const int h = FindSection(Section);
    if (h < 0) return std::nullopt;
    const int k = FindKey(h, Key);
    if (k < 0) return std::nullopt;
    QString value;
    // FindKey already matched this line, so SplitKeyLine succeeds here. An empty value gives an
    // empty string, which is not the same as a missing key.
    SplitKeyLine(FLines[k], nullptr, &value);
    return value;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Key) const {
    return RawValue(Section, Key).has_value();
}

QString TIniFile::ReadString(const QString& Section, const QString& Key, const QString& Default) const {
    return RawValue(Section, Key).value_or(Default);
}

int TIniFile::ReadInteger(const QString& Section, const QString& Key, int Default) const {
    const auto raw = RawValue(Section, Key);
    if (!raw) return Default;
    return ParseIniInteger(*raw).value_or(Default);
}

bool TIniFile::ReadBool(const QString& Section, const QString& Key, bool Default) const {
    // A stored value that is not an integer, such as "true", gives Default.
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniFile::DeleteKey(const QString& Section, const QString& Key) {
    const int h = FindSection(Section);
    if (h < 0) return;
    const int k = FindKey(h, Key);
    if (k < 0) return;
    FLines.removeAt(k);
    FModified = true;
}

void TIniFile::WriteString(const QString& Section, const QString& Key, const QString& Value) {
    // A value is one line: line breaks inside it would make new keys.
    QString v = Value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    DeleteKey(Section, Key);
    const QString line = Key + QLatin1Char('=') + v;
    int h = FindSection(Section);
    if (h < 0) {
        // A new section goes at the end of the file, after a blank line unless the file is empty
        // or already ends with one.
        if (!FLines.isEmpty() && !FLines.last().trimmed().isEmpty()) FLines.append(QString());
        FLines.append(QLatin1Char('[') + Section + QLatin1Char(']'));
        FLines.append(line);
    } else {
        // After the section's last non-blank line, so blank lines between sections stay in place.
        int at = SectionEnd(h);
        while (at > h + 1 && FLines[at - 1].trimmed().isEmpty()) --at;
        // With "[A]", "x=1", "", "[B]", SectionEnd is the "[B]" line. The walk back skips the
        // blank line, and the new key lands right after "x=1".
        FLines.insert(at, line);
    }
    FModified = true;
}

void TIniFile::WriteInteger(const QString& Section, const QString& Key, int Value) {
    WriteString(Section, Key, QString::number(Value));
}

void TIniFile::WriteBool(const QString& Section, const QString& Key, bool Value) {
    WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& Section, const QString& Key, double Value) {
    // Fifteen significant digits in the shorter of fixed or exponent notation, so 0.1 is stored as
    // "0.1".
    WriteString(Section, Key, QString::number(Value, 'g', 15));
}

void TIniFile::WriteValue(const QString& Section, const QString& Key, const TIniValue& Value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) WriteInteger(Section, Key, v);
            else if constexpr (std::is_same_v<T, double>) WriteFloat(Section, Key, v);
            else if constexpr (std::is_same_v<T, bool>) WriteBool(Section, Key, v);
            else WriteString(Section, Key, v);
        },
        Value);
}

QString TIniFile::Text() const {
    QString out;
    for (const QString& l : FLines) {
        out += l;
        // Every line gets a break, the last one included, so a file loaded with a final break is
        // stored with one again.
        out += FLineBreak;
    }
    return out;
}

bool TIniFile::UpdateFile() {
    QSaveFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly)) {
        qWarning("Settings not stored: cannot write %s", qPrintable(FFileName));
        return false;
    }
    QByteArray bytes;
    if (FBom) bytes = "\xEF\xBB\xBF";
    bytes += Text().toUtf8();
    // After a short write or a failed commit the old file stays in place and FModified stays set.
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        qWarning("Settings not stored: cannot write %s", qPrintable(FFileName));
        return false;
    }
    FModified = false;
    return true;
}

QString ReadStringFromIniFile(const QString& FileName, const QString& Section, const QString& KeyName,
                              const QString& KeyDefault) {
    return TIniFile(FileName).ReadString(Section, KeyName, KeyDefault);
}

// Loads, changes and stores in one step; any other TIniFile already open on the same file keeps
// its older lines.
bool WriteToIniFile(const QString& FileName, const QString& Section, const QString& KeyName,
                    const TIniValue& KeyValue) {
    TIniFile ini(FileName);
    ini.WriteValue(Section, KeyName, KeyValue);
    return ini.UpdateFile();
}
