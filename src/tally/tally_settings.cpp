/*
 * Turns section "Set" of the settings store into a TallySettings and back, and turns the settings
 * plus the open list's award into TallyOptions. Radio and check box states are stored packed:
 * "Rmks" holds the send position in bits 0..2 and each kRmksBits flag at its bit, and "Band" holds
 * the sixteen band boxes plus the Check17 and Check18 bits. Loading cuts and checks each text
 * before keeping it, so a damaged value falls back to its default.
 */
#include "tally/tally_settings.h"

#include <algorithm>

#include "base/cp932.h"
#include "base/sjis_text.h"
#include "korvax50.h"
#include "settings/settings_store.h"

namespace tally {

namespace {

constexpr char kSection[] = "Set";
constexpr int kSendPositionMask = 0x7;
constexpr uint32_t kBandBoxBits = 0xFFFF;  // Check1..Check16
constexpr int kExcelTableBit = 1 << 16;     // Check17
constexpr int kNoDuplicatesBit = 1 << 17;   // Check18

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string AwardKey(int slot) { return "Awd" + std::to_string(slot); }

void RepairPair(std::string& pair, const char* default_pair) {
  if (!ParseBrackets(pair).IsUsable()) pair = default_pair;
}

}  // namespace

RemarksChoice TallySettings::Remarks() const {
  // The first flag set in this order wins, so a file with several of these bits set still gives
  // one choice.
  if (remarks1_only) return RemarksChoice::kRemarks1Only;
  if (remarks2_only) return RemarksChoice::kRemarks2Only;
  if (remarks1_first) return RemarksChoice::kRemarks1First;
  if (remarks2_first) return RemarksChoice::kRemarks2First;
  return RemarksChoice::kRemarks2Only;
}

void TallySettings::SetRemarks(RemarksChoice choice) {
  remarks1_only = choice == RemarksChoice::kRemarks1Only;
  remarks2_only = choice == RemarksChoice::kRemarks2Only;
  remarks1_first = choice == RemarksChoice::kRemarks1First;
  remarks2_first = choice == RemarksChoice::kRemarks2First;
}

PortableChoice TallySettings::Portable() const {
  if (fixed_only) return PortableChoice::kFixedOnly;
  return portable_only ? PortableChoice::kPortableOnly : PortableChoice::kBoth;
}

void TallySettings::SetPortable(PortableChoice choice) {
  portable_only = choice == PortableChoice::kPortableOnly;
  fixed_only = choice == PortableChoice::kFixedOnly;
}

KeywordSlots TallySettings::Slots() const {
  // The 24 saved keywords fill the first slots. The last slot is then set to the fixed keyword,
  // whatever the copy left there.
  KeywordSlots slots;
  std::copy(AwdKeywords.begin(), AwdKeywords.end(), slots.begin());
  slots[kKeywordSlots - 1] = kFixedLastSlot;
  return slots;
}

void TallySettings::RepairBrackets() {
  RepairPair(WkdChars, kDefaultWkdChars);
  RepairPair(CfmChars, kDefaultCfmChars);
}

int TallySettings::RmksBits() const {
  // With the defaults (send position 1, with send_code_and_qth, send_to_remarks2 and remarks2_only
  // set) this gives 1 + 16 + 64 + 256 = 337. LoadTallySettings also uses that value for a missing
  // "Rmks" key.
  int bits = send_position & kSendPositionMask;
  for (const RmksBit& entry : kRmksBits) {
    if (this->*entry.option) bits |= 1 << entry.bit;
  }
  return bits;
}

void TallySettings::SetRmksBits(int bits) {
  send_position = bits & kSendPositionMask;
  for (const RmksBit& entry : kRmksBits) this->*entry.option = (bits >> entry.bit & 1) != 0;
  // Korvax.mst is only used together with sending the code and QTH.
  use_korvax_mst = use_korvax_mst && send_code_and_qth;
}

int TallySettings::BandBits() const {
  int bits = static_cast<int>(bands & kBandBoxBits);
  if (excel_table) bits |= kExcelTableBit;
  if (no_duplicates) bits |= kNoDuplicatesBit;
  return bits;
}

void TallySettings::SetBandBoxes(uint32_t boxes) { bands = boxes & kBandBoxBits; }

void TallySettings::SetBandBits(int bits) {
  // A stored 0 or a missing key becomes AllBand alone, with both check boxes off. For example,
  // 0x20001 sets only the 1.9MHz box and no_duplicates.
  if (bits == 0) bits = static_cast<int>(kAllBands);
  SetBandBoxes(static_cast<uint32_t>(bits));
  excel_table = (bits & kExcelTableBit) != 0;
  no_duplicates = (bits & kNoDuplicatesBit) != 0;
}

uint32_t TallySettings::BandMask() const { return bands != 0 ? bands : kAllBands; }

TallySettings LoadTallySettings(const TKrxIni& store) {
  TallySettings settings;
  settings.SetRmksBits(store.ReadInteger(kSection, "Rmks", settings.RmksBits()));
  settings.SetBandBits(store.ReadInteger(kSection, "Band", 0));
  // A start record below 1 is stored as 1, and Spin1's text is rebuilt from the number, so "Rec" =
  // -5 reads back as 1 and "1".
  settings.start_record = std::max(1, store.ReadInteger(kSection, "Rec", settings.start_record));
  settings.start_record_text = std::to_string(settings.start_record);
  const std::string date = store.ReadString(kSection, "Date", settings.start_date);
  // A damaged value would reach the date comparison of every record.
  if (IsStartDate(date)) settings.start_date = date;
  settings.ModeFilter = store.ReadString(kSection, "Mode", "");
  settings.GiveUpMarks = std::string(sjis::TrimBlanks(store.ReadString(kSection, "Akiram", "")));
  // BracketText cuts each text to two bytes, and RepairBrackets then rejects what ParseBrackets
  // cannot use. A double-byte bracket fills both bytes as one character, so its opening bracket is
  // two bytes long and the pair falls back to the default.
  settings.WkdChars = BracketText(store.ReadString(kSection, "WkdChr", kDefaultWkdChars));
  settings.CfmChars = BracketText(store.ReadString(kSection, "CfmChr", kDefaultCfmChars));
  settings.RepairBrackets();
  for (int slot = 0; slot < kAwardKeywordSlots; ++slot) {
    settings.AwdKeywords[static_cast<size_t>(slot)] = AwardKeywordOf(store.ReadString(kSection, AwardKey(slot), ""));
  }
  settings.source = LoadQsoSourceChoice(store);
  return settings;
}

void SaveTallySettings(const TallySettings& settings, TKrxIni& store, bool with_start_date) {
  store.WriteInteger(kSection, "Rmks", settings.RmksBits());
  store.WriteOrDelete(kSection, "Mode", settings.ModeFilter);
  store.WriteInteger(kSection, "Band", settings.BandBits());
  store.WriteString(kSection, "Rec", settings.start_record_text);
  for (int slot = 0; slot < kAwardKeywordSlots; ++slot) {
    store.WriteOrDelete(kSection, AwardKey(slot), settings.AwdKeywords[static_cast<size_t>(slot)]);
  }
  store.WriteOrDelete(kSection, "WkdChr", settings.WkdChars);
  store.WriteOrDelete(kSection, "CfmChr", settings.CfmChars);
  store.WriteOrDelete(kSection, "Akiram", settings.GiveUpMarks);
  if (with_start_date) store.WriteOrDelete(kSection, "Date", settings.start_date);
  SaveQsoSourceChoice(settings.source, store);
}

std::string AwardKeywordOf(std::string_view text) {
  return std::string(sjis::CutToBytes(sjis::TrimBlanks(text), kKeywordBytes));
}

std::string BracketText(std::string_view text) {
  // "(" becomes "( " and an empty text becomes two blanks; longer texts keep their first two
  // bytes.
  std::string pair(text.substr(0, 2));
  pair.resize(2, ' ');
  return pair;
}

bool IsStartDate(std::string_view text) {
  if (text.size() != kStartDateBytes || text[2] != '/' || text[5] != '/') return false;
  // Only the layout is checked, not the values, so "99/99/99" passes.
  for (size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

std::string StartDateFor(const TallySettings& settings, std::string_view list_start_date) {
  // The list's own field wins on its length alone, without IsStartDate. A saved date that fails
  // IsStartDate gives kNoStartDate.
  if (list_start_date.size() == kStartDateBytes) return std::string(list_start_date);
  return IsStartDate(settings.start_date) ? settings.start_date : std::string(kNoStartDate);
}

std::string ModeFilterOf(std::string_view text) {
  std::string mode(text);
  // Stepping by whole characters keeps the trail byte of a double-byte character, which can lie in
  // 'a'..'z', from being changed.
  for (size_t i = 0; i < mode.size(); i += cp932::CharLength(mode, i)) {
    if (mode[i] >= 'a' && mode[i] <= 'z') mode[i] = static_cast<char>(mode[i] - 'a' + 'A');
  }
  return mode;
}

std::string QsoDatabasePath(const TKrxIni& store) {
  return store.ReadString("Main", "QSO", kDefaultQsoDatabase);
}

TallyOptions MakeTallyOptions(const TallySettings& settings, const AwardState& award) {
  TallyOptions options;
  options.WkdChars = settings.WkdChars;
  options.CfmChars = settings.CfmChars;
  options.start_date = StartDateFor(settings, award.ListStartDate);
  options.start_record = settings.start_record;
  options.band_mask = settings.BandMask();
  options.portable = settings.Portable();
  options.remarks = settings.Remarks();
  options.ModeFilter = settings.ModeFilter;
  options.GiveUpMarks = settings.GiveUpMarks;
  options.NoDuplicates = settings.no_duplicates;
  options.ExcelTable = settings.excel_table;
  options.AwardKeyword = award.AwardKeyword.substr(0, kKeywordBytes);
  options.AwdKeywords = settings.Slots();
  options.AwardName = award.AwardName;
  options.AwardOptions = award.AwardOptions;
  options.source_kind = settings.source.kind;
  options.log_path = settings.source.log_file;
  options.log_encoding = settings.source.Encoding();
  options.code_rules = settings.code_rules;
  return options;
}

}  // namespace tally
