#pragma once
// The letter codes of our pattern files, one table for all five languages.
//
// - a..z keep their character codes (97..122), so the vowels a, e, i, o, u and y land on the codes
//   the word-end rules treat as vowels;
// - the lowercase accented vowels of Windows-1252 take the codes 1..28, which the end rules count
//   as vowels too;
// - the other letters (c cedilla, n tilde, sharp s, ...) take codes from 32 on;
// - ' and the typographic apostrophe share one code, as in French and Italian elisions;
// - an uppercase letter has the code of its lowercase letter;
// - every other byte (punctuation, digits, symbols, blanks) has the boundary code 127, so that a
//   word followed by a comma, or the halves of a hyphenated compound, hyphenate like bare words;
//   only the byte 0 has code 0, the code of no letter and of no trie entry.

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

namespace HyphenLetters {

constexpr std::uint8_t ApostropheCode = 39;

// Windows-1252 byte -> letter code.
const std::array<std::uint8_t, 256>& CodeTable();
// True for the codes of letters and of the apostrophe (not 0, not the boundary).
bool IsLetterCode(std::uint8_t Code);
// Flags of the letter codes in use.
const std::array<bool, 128>& LetterCodeSet();
// The code of one character of a pattern or word: its Windows-1252 byte's code, the typographic
// apostrophe folded onto '. -1 when the character has no Windows-1252 byte.
int CodeOfChar(QChar Character);

// The character that stands for a letter code in pattern text ('.' for the boundary); a null
// character for a code that no letter has.
QChar CharOfCode(std::uint8_t Code);

}  // namespace HyphenLetters
