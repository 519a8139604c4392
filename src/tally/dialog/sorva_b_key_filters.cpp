/*
 * Applies the key filters of the tally dialog's edit boxes as pure functions: each takes the typed
 * key, and the typing ones also a CaretText that they rewrite, without touching any control. Kana
 * keys are mapped through two parallel tables of equal length. Character boundaries follow cp932,
 * so the overwrite and Backspace steps remove whole double-byte characters.
 */
#include "tally/dialog/sorva_b_key_filters.h"

#include "tally/tally_rules.h"

#include <algorithm>
#include <string_view>

#include "base/cp932.h"
#include "base/sjis_text.h"

namespace tally {

namespace {

// The kana printed on the keys of a JIS keyboard, and the character on the same key.
constexpr std::string_view kKanaKeys =
    "\xc1\xba\xbf\xbc\xb2\xca\xb7\xb8\xc6\xcf\xc9\xd8\xd3\xd0\xd7\xbe\xc0\xbd\xc4\xb6"
    "\xc5\xcb\xc3\xbb\xdd\xc2\xc7\xcc\xb1\xb3\xb4\xb5\xd4\xd5\xd6\xdc\xd9\xda\xce\xd2";  // ﾁｺｿｼｲﾊｷｸﾆﾏﾉﾘﾓﾐﾗｾﾀｽﾄｶﾅﾋﾃｻﾝﾂﾇﾌｱｳｴｵﾔﾕﾖﾜﾙﾚﾎﾒ
// Same index, same key: the byte at position i of kKanaKeys maps to the character at position i
// here, which the static_assert keeps in step.
constexpr std::string_view kLatinKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890.+-/";
static_assert(kKanaKeys.size() == kLatinKeys.size());


bool IsDigitKey(int key) { return key >= '0' && key <= '9'; }

// Pulls a caret outside the text back to its ends, e.g. caret 9 on the 8-byte "25/01/02" becomes
// 8, and -1 becomes 0.
int Clamp(int caret, const std::string& text) {
  return std::clamp(caret, 0, static_cast<int>(text.size()));
}

// Removes the whole character that starts at `pos`, if any.
void EraseCharAt(std::string& text, size_t pos) {
  if (pos < text.size()) text.erase(pos, cp932::CharLength(text, pos));
}

// Where the character before `pos` starts.
size_t PreviousCharStart(const std::string& text, size_t pos) {
  size_t start = 0;
  // Walks character by character from the start, because a cp932 trail byte cannot be told apart
  // going backwards. E.g. a double-byte character at bytes 0..1 and "5" at byte 2: pos 3 gives 2,
  // and pos 2 gives 0, so the whole double-byte character goes.
  for (size_t next = 0; next < pos; next += cp932::CharLength(text, next)) start = next;
  return start;
}

}  // namespace

int NormalizeKanaKey(int key) {
  // Only bytes in the half-width kana range are looked up; the find also skips kana that are not
  // printed on a key.
  if (key >= 0xB1 && key <= 0xDD) {
    const size_t at = kKanaKeys.find(static_cast<char>(key));
    if (at != std::string_view::npos) key = static_cast<unsigned char>(kLatinKeys[at]);
  }
  return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

bool BracketKeyAllowed(int key) {
  // Values above one byte are refused before the byte test.
  return key >= 0 && key <= 0xFF && IsBracketByte(static_cast<unsigned char>(key));
}

int UpperCaseKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

void TypeStartRecordKey(CaretText& box, int key) {
  const bool digit = IsDigitKey(key);
  if (!digit && key != kKeyBackspace) return;
  size_t caret = static_cast<size_t>(Clamp(box.caret, box.text));
  // A negative selection counts as none.
  const size_t end = static_cast<size_t>(Clamp(box.caret + std::max(box.selected, 0), box.text));
  if (end > caret) {
    box.text.erase(caret, end - caret);  // the selection is what the key replaces or deletes
  } else if (digit) {
    // With no selection a digit overwrites: "123" with caret 1 and key 9 drops "2", then the
    // insert below gives "193" with caret 2.
    EraseCharAt(box.text, caret);
  } else if (caret > 0) {
    const size_t start = PreviousCharStart(box.text, caret);
    box.text.erase(start, caret - start);
    caret = start;
  }
  if (digit) box.text.insert(caret++, 1, static_cast<char>(key));
  box.caret = static_cast<int>(caret);
  box.selected = 0;
}

void TypeStartDateKey(CaretText& box, int key) {
  if (key < ' ') return;
  key = NormalizeKanaKey(key);
  if (!IsDigitKey(key)) return;
  int caret = Clamp(box.caret, box.text);
  // E.g. "25/01/02" with caret 2 moves to 3, the "0" is erased and 9 inserted: "25/91/02", caret
  // 4.
  if (caret == 2 || caret == 5) ++caret;  // over the slash
  EraseCharAt(box.text, static_cast<size_t>(caret));
  // Trimmed to kStartDateBytes - 1 bytes before the insert, so the text with the new digit stays
  // within kStartDateBytes.
  box.text.resize(sjis::CutToBytes(box.text, tally::kStartDateBytes - 1).size());
  // The trim may have shortened the text below the caret.
  caret = Clamp(caret, box.text);
  box.text.insert(static_cast<size_t>(caret), 1, static_cast<char>(key));
  box.caret = caret + 1;
  box.selected = 0;
}

}  // namespace tally
