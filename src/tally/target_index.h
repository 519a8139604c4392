// Which target lines hold a text, for one tally pass: the code text of a Remarks match,
// the ",QTH," key of a ZA or a one-target-per-city list, or a ward's city. Built at the
// start of the pass and kept true while entries are appended, it answers in the time of
// a hash lookup what a search through every line would answer, and in the same line
// order. Lines whose text could make an appended entry change the answer (a worked field
// that needs quotes, holds the keyword, or ends inside a double-byte character, a stray
// lead byte before it, trailing empty fields) are searched the plain way instead.
// A tally looks it up once for each QSO and appends to a line it found, so the table
// that answers and the flags that a lookup and an append read are kept compact: with
// tens of thousands of targets every other memory access of a QSO is a cache miss.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tally/split_targets.h"
#include "tally/tally_rules.h"

namespace tally {

class TargetIndex {
 public:
  enum class Mode {
    kCodeText,  // lines that contain a code text (multibyte-aware)
    kZa,        // lines beginning with "ZA" that contain a key (plain bytes)
    kPerCity,   // lines whose first two bytes are the keyword's: a key, or a ward's city
  };

  // `keyword` is AwardKeyword as ClassifyKeyword cut it.
  TargetIndex(SplitTargets& targets, Mode mode, std::string_view keyword);

  // kCodeText: the lines containing `code`, the text from a keyword hit through the first
  // comma after it.
  const std::vector<size_t>& CodeLines(std::string_view code);
  // kZa: the "ZA" lines containing `key` ("," + QTH code + ",").
  const std::vector<size_t>& ZaLines(std::string_view key);
  // kPerCity: with `ward_rule`, the lines whose "," + field 2 occurs in `key`; else the
  // lines containing `key`.
  const std::vector<size_t>& CityLines(std::string_view key, bool ward_rule);

  // AppendQsoEntry on line i.
  void AppendEntry(size_t i, std::string_view call, char qsl_mark, int32_t record_number,
                   const EntryStyle& style);

 private:
  using LineMap = std::unordered_map<std::string, std::vector<size_t>>;

  // Keys to their lines, built once: open addressing, keys of up to 16 bytes held in
  // the slot itself and a key's only line too, so that most lookups read one slot.
  class KeyTable {
   public:
    void Build(const LineMap& map);
    // Calls `each` for every line of `key`, in ascending order.
    template <class Each>
    void ForEachLine(std::string_view key, Each each) const;

   private:
    static constexpr size_t kInlineKey = 16;
    struct Slot {
      uint64_t key[2] = {0, 0};  // the key's bytes, zero-padded
      uint32_t line = 0;         // the only line, or the first in lines_
      uint32_t count = 0;        // 0: an empty slot
      uint8_t size = 0;
    };
    static void Pack(std::string_view key, uint64_t (&packed)[2]);
    static uint64_t Hash(const uint64_t (&packed)[2], size_t size);

    std::vector<Slot> slots_;
    uint64_t mask_ = 0;
    std::vector<uint32_t> lines_;
    LineMap long_keys_;  // longer keys, or lines past 32 bits
  };

  enum Flag : uint8_t {
    kInScope = 1,
    kSlow = 2,       // searched the plain way
    kHasSuffix = 4,  // fields follow field 4
  };

  struct LineState {
    std::string suffix_head;   // kCodeText: the first bytes after field 4
    // Slow lines: every byte value the line's text may hold. A key with a byte the line
    // lacks is not in it, which spares the search through a long line.
    std::bitset<256> bytes;
  };

  void AddLine(size_t i);
  void IndexCodeText(size_t i, std::string_view head);
  void IndexSegments(size_t i, std::string_view text, bool boundaries_only);
  static void Add(LineMap& map, const std::string& key, size_t i);
  void MarkSlow(size_t i);
  void NoteSlowText(size_t i, std::string_view text);
  void DropDynamic(size_t i, std::string_view worked_field);
  void AddDynamic(size_t i);
  bool GrowthKeepsIndex(size_t i, size_t old_size) const;
  bool SlowLineHolds(size_t i, std::string_view key) const;
  const std::vector<size_t>& Collect(std::string_view key, bool with_dynamic);
  bool Has(size_t i, Flag flag) const { return (flags_[i] & flag) != 0; }
  // Field 4 of line i, to append to; the field of a line in the index is found once.
  std::string& WorkedField(size_t i);
  const std::vector<size_t>& ScanAll(std::string_view key);

  SplitTargets& targets_;
  Mode mode_;
  std::string keyword_;  // kCodeText: the keyword through its own first comma, if any
  std::vector<LineState> states_;
  std::vector<uint8_t> flags_;     // Flag bits of each line
  std::vector<std::string*> worked_;  // field 4 of lines in the index, once appended to
  LineMap building_;   // segments_ while the index is built
  KeyTable segments_;  // code text or ",xxx," segment -> lines
  LineMap dynamic_;    // kZa, kPerCity: a short worked field followed by more fields
  LineMap city_of_;    // kPerCity: "," + field 2 -> lines
  std::vector<size_t> slow_lines_;  // ascending
  std::vector<size_t> odd_city_lines_;  // kPerCity: lines without field 2
  std::vector<size_t> result_;
  std::string query_;
};

}  // namespace tally
