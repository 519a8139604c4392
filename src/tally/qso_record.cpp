/*
 * Reads and writes the fields of the fixed-size QSO record buffer by byte offset. Inline text
 * fields are bounded by the widths InlineWidth gives. The four referenced texts (frequency, mode
 * and both Remarks) hold a 32-bit value that ReferencedOffset turns into a position inside the
 * buffer. PutQsoText writes that same encoding, so a text it stores reads back through QsoText.
 * Number fields are copied with memcpy, so the odd offsets need no alignment.
 */
#include "tally/qso_record.h"

#include <korvax50.h>

#include <algorithm>
#include <cstring>

namespace {

// For kCall, kDate and kTime the width is the distance to the next field's offset (0 to 21, 21 to
// 30, 30 to 37), so a text with no NUL stops before the next field; 0 marks a field that is not
// inline.
int InlineWidth(int field_offset) {
  switch (field_offset) {
    case qso_field::kCall:
      return 21;
    case qso_field::kDate:
      return 9;
    case qso_field::kTime:
    case qso_field::kQthCode:
      return 7;
    case qso_field::kQslMark:
      return 1;
    default:
      return 0;
  }
}

bool IsReference(int field_offset) {
  return field_offset == qso_field::kFrequency || field_offset == qso_field::kMode ||
         field_offset == qso_field::kRemarks1 || field_offset == qso_field::kRemarks2;
}

// Stops at the first NUL or after `limit` bytes, whichever comes first; a field filled to its
// width without a NUL yields all `limit` bytes.
std::string_view TextUpToNul(const char* start, size_t limit) {
  const void* nul = std::memchr(start, 0, limit);
  return {start, nul ? static_cast<size_t>(static_cast<const char*>(nul) - start) : limit};
}

// Where a reference field's text starts within the buffer; -1 when outside it.
int64_t ReferencedOffset(const char* record, int field_offset) {
  uint32_t reference;
  std::memcpy(&reference, record + field_offset, sizeof reference);
#if KRX_TEXT_FIELDS_HOLD_ADDRESSES
  uintptr_t base = reinterpret_cast<uintptr_t>(record);
  uintptr_t address = reference;
  // The subtraction is done only once address >= base is known, so a reference below the buffer
  // cannot wrap around into range.
  if (address < base || address - base >= static_cast<uintptr_t>(kQsoRecordSize)) return -1;
  return static_cast<int64_t>(address - base);
#else
  auto offset = static_cast<int32_t>(reference);
  // A negative or too large offset gives -1, which QsoText turns into empty text.
  return offset >= 0 && offset < kQsoRecordSize ? offset : -1;
#endif
}

}  // namespace

std::string_view QsoText(const char* record, int field_offset) {
  if (!record) return {};
  // InlineWidth returns 0 for every reference field, so the inline and reference cases never
  // overlap.
  if (int width = InlineWidth(field_offset); width > 0) {
    return TextUpToNul(record + field_offset, static_cast<size_t>(width));
  }
  if (!IsReference(field_offset)) return {};
  int64_t offset = ReferencedOffset(record, field_offset);
  if (offset < 0) return {};
  // The limit is the rest of the buffer: offset 3900 allows at most 27 bytes.
  return TextUpToNul(record + offset, static_cast<size_t>(kQsoRecordSize - offset));
}

int32_t QsoNumber(const char* record, int field_offset) {
  if (!record || (field_offset != qso_field::kNewest && field_offset != qso_field::kLastRead &&
                  field_offset != qso_field::kOpen)) {
    return 0;
  }
  int32_t value;
  std::memcpy(&value, record + field_offset, sizeof value);
  return value;
}

int PutQsoText(char* record, int field_offset, int at, std::string_view text, size_t limit) {
  // When `at` is outside the buffer nothing is written and `at` comes back unchanged, so the
  // caller's cursor does not move.
  if (!IsReference(field_offset) || at < 0 || at >= kQsoRecordSize) return at;
  // One byte is kept for the NUL: at = 3920 leaves room 6, so at most 6 text bytes go in, with the
  // NUL at 3926, the last byte.
  const size_t room = static_cast<size_t>(kQsoRecordSize - at - 1);
  const size_t length = std::min({text.size(), limit, room});
  if (length > 0) std::memcpy(record + at, text.data(), length);
  // The NUL is written even for empty text, so the field reads as empty rather than as old bytes.
  record[static_cast<size_t>(at) + length] = '\0';
#if KRX_TEXT_FIELDS_HOLD_ADDRESSES
  const auto reference = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record + at));
#else
  const auto reference = static_cast<uint32_t>(at);
#endif
  std::memcpy(record + field_offset, &reference, sizeof reference);
  // At 100 with 5 bytes of text, the result is 106, the first free byte.
  return at + static_cast<int>(length) + 1;
}

// Any other offset is ignored, so this write cannot land inside a text field.
void SetQsoNumber(char* record, int field_offset, int32_t value) {
  if (field_offset != qso_field::kNewest && field_offset != qso_field::kLastRead &&
      field_offset != qso_field::kOpen) {
    return;
  }
  std::memcpy(record + field_offset, &value, sizeof value);
}
