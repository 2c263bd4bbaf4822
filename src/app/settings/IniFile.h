#pragma once
// The settings file: a small INI reader and writer with the semantics the program relies on.
// - Section and key names match without regard to letter case.
// - A write deletes the key and appends it, in the writer's letter case, as the last key of its
//   section; every other line of the file (other sections, unknown keys, comments) is kept as it was.
// - Integers read in decimal, or hexadecimal after "0x"; anything else gives the caller's default.
//   Booleans are stored as "1"/"0" and read as integers (non-zero is true).
// - The file is stored with an atomic replace, so a crash never leaves half a settings file.

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

using TIniValue = std::variant<int, double, bool, QString>;

class TIniFile {
public:
    // Loads FileName; a missing or unreadable file reads as empty.
    explicit TIniFile(QString FileName);

    bool ValueExists(const QString& Section, const QString& Key) const;
    QString ReadString(const QString& Section, const QString& Key, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Key, int Default) const;
    bool ReadBool(const QString& Section, const QString& Key, bool Default) const;

    void DeleteKey(const QString& Section, const QString& Key);
    void WriteString(const QString& Section, const QString& Key, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Key, int Value);
    void WriteBool(const QString& Section, const QString& Key, bool Value);
    void WriteFloat(const QString& Section, const QString& Key, double Value);
    void WriteValue(const QString& Section, const QString& Key, const TIniValue& Value);

    bool Modified() const { return FModified; }
    // Stores the whole file (temporary file in the same folder, then rename). False on failure.
    bool UpdateFile();

    // The file's text as it would be stored.
    QString Text() const;

private:
    struct Line {
        QString Raw;  // the line as it stands in the file
    };
    // Index of the section header line, or -1.
    int FindSection(const QString& Section) const;
    // The first line after the section's header that belongs to the next section (or the end).
    int SectionEnd(int Header) const;
    // Index of the key's line inside the section, or -1.
    int FindKey(int Header, const QString& Key) const;
    std::optional<QString> RawValue(const QString& Section, const QString& Key) const;

    QString FFileName;
    QStringList FLines;
    QString FLineBreak = QStringLiteral("\n");
    bool FBom = false;
    bool FModified = false;
};

// Parses an integer the way the settings file stores it; nullopt when it is not a number.
std::optional<int> ParseIniInteger(const QString& Text);

// One-call helpers: each loads the file afresh; a write stores it at once.
QString ReadStringFromIniFile(const QString& FileName, const QString& Section, const QString& KeyName,
                              const QString& KeyDefault);
bool WriteToIniFile(const QString& FileName, const QString& Section, const QString& KeyName,
                    const TIniValue& KeyValue);
