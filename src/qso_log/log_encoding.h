// The encoding of a QSO log file, told from its bytes: loggers write ADIF in Shift-JIS, in
// UTF-8 (with or without a byte-order mark) or in Latin-1, and none says which.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qso_log {

enum class LogEncoding { kShiftJis, kUtf8, kLatin1 };

// Length of the UTF-8 sequence that `lead` begins; 0 for a byte that begins none.
std::size_t Utf8SequenceLength(unsigned char lead);

// A UTF-8 byte-order mark at the start of `bytes` (0 or 3 bytes to skip).
std::size_t ByteOrderMarkLength(std::string_view bytes);

// The encoding of a file whose first bytes are `sample`. A sample may end inside a
// character. Valid UTF-8 with a character above ASCII is UTF-8; otherwise a byte in
// 0x80-0x9F (control codes in Latin-1, lead bytes of Shift-JIS) means Shift-JIS; other
// bytes above ASCII mean Latin-1. A file of ASCII alone reads the same in all three.
LogEncoding DetectLogEncoding(std::string_view sample);

// Byte length of `count` whole characters of `text` from `from`, or npos when the text
// ends first (also inside a character).
std::size_t CharactersToBytes(std::string_view text, std::size_t from, std::size_t count,
                              LogEncoding encoding);

// True when byte `pos` of `text` lies inside a character (after its first byte).
bool InsideCharacter(std::string_view text, std::size_t start, std::size_t pos, LogEncoding encoding);

// The text in the program's Shift-JIS; characters it cannot hold become '?'.
std::string ToShiftJis(std::string_view text, LogEncoding encoding);

// The name the operator reads ("Shift-JIS", "UTF-8", "Latin-1"), and back; false for a
// name that is none of them (case and '-' or '_' do not matter: "utf8", "SJIS", "cp932").
const char* EncodingName(LogEncoding encoding);
bool ParseEncodingName(std::string_view name, LogEncoding& encoding);

}  // namespace qso_log
