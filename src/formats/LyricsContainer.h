#pragma once
// The enciphered lyrics container that the program keeps in the ID3v2 tag of its MP3 files.
//
// The container is ASCII text: lines of Base64 joined by CR LF. Line 0 signs the lyrics: it holds
// "00:00.000 " and a block of SHA-1(marker text + first JKT line) padded with 0xFF bytes to the
// length of marker and line. Lines 1..n hold the JKT lines. All lines are enciphered as ONE
// continuous Twofish CFB-8 stream (key: SHA-1 of a key string of the configured table, IV: the
// encipherment of sixteen 0xFF bytes) and then Base64-encoded line by line. The JKT lines cross the
// container as 8-bit text (Windows-1252, the program's one 8-bit codec).
//
// The container knows nothing of lyric entries: the writer hands it the JKT lines that the JKT line
// writer made, the reader gets the accepted JKT lines back for the timed-line reader.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed configuration that writer and reader must share (data/LyricsContainer.conf).
struct TLyricsContainerConfig {
    QList<QByteArray> LyricKeyTable;  // 20 key strings of 32 uppercase hexadecimal digits
    QByteArray FileMarkerText;        // 22 characters: signs what we write; tried first
    QByteArray AltFileMarkerText;     // 11 characters: accepted, never written
};

// Reads the configuration file's text ("Name=value" lines, "#" comments). Returns nothing and
// tells why in Error when a value is missing, repeated, unknown or of the wrong form.
std::optional<TLyricsContainerConfig> ParseLyricsContainerConfig(const QByteArray& Text, QString* Error = nullptr);
// True when the configuration has the form above (what ParseLyricsContainerConfig checks).
bool IsValidLyricsContainerConfig(const TLyricsContainerConfig& Config, QString* Error = nullptr);
// The configuration embedded by the build. Should the embedded data be invalid (a unit test
// guards it), this is an empty configuration: nothing is written and no container is accepted.
const TLyricsContainerConfig& LyricsContainerConfig();

enum class TLyricsContainerStatus {
    Built,
    NoLines,           // no line with text: there is nothing to store
    FirstLineTooLong,  // the first line cannot be signed within the 255-byte signature line
    NoConfiguration,   // the configuration is invalid
};

struct TLyricsContainerResult {
    TLyricsContainerStatus Status = TLyricsContainerStatus::NoLines;
    QByteArray Text;  // the container (ASCII), empty unless Built
};

// The lines that go into the container: JKT lines of 10 characters or fewer (a time and a blank
// without text) are left out, and a first line at 00:00.000 moves to 00:00.001, because the
// reader tells the signature line by that time.
QStringList LyricsContainerLines(const QStringList& JKTLines);

// Builds the container from JKT lines in entry order (LyricsContainerLines is applied first, so
// the lines of the JKT line writer can be passed as they are). The signature uses FileMarkerText,
// the key is entry 2 of the key table.
TLyricsContainerResult BuildLyricsContainer(const QStringList& JKTLines,
                                            const TLyricsContainerConfig& Config = LyricsContainerConfig());

// The JKT lines of an accepted container, or an empty list when the text holds no lyrics of ours:
// fewer than two lines, no key among entries 0 to 10 that deciphers line 0 to "00:00.000...", or a
// signature that matches neither marker text. Never throws; any bytes are safe to pass.
QStringList AcceptLyricsContainer(const QByteArray& ContainerText,
                                  const TLyricsContainerConfig& Config = LyricsContainerConfig());
