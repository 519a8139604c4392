/*
 * Loads the operator's choice of QSO source from section "LogSource" of the settings store and
 * saves it back, along with the recent log files. Remember puts a path at the front and drops an
 * earlier entry that SamePath treats as equal. It keeps at most kRecentLogFiles entries. Loading
 * replays the stored Recent keys oldest first through Remember, so the list comes back in its
 * saved order, with duplicates merged.
 */
#include "tally/qso_source_choice.h"

#include <algorithm>

#include "base/cp932.h"
#include "settings/settings_store.h"

namespace tally {

namespace {

constexpr char kSection[] = "LogSource";

std::string RecentKey(int n) { return "Recent" + std::to_string(n); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows file names ignore the case of ASCII letters; a double-byte character's second
// byte is compared as it is.
bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // True when the previous byte was a CP932 lead byte. The current byte is then the second half of
  // a double-byte character and is compared exactly, because lowering it could make two different
  // characters compare equal.
  bool trail = false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (trail) {
      if (a[i] != b[i]) return false;
      trail = false;
      continue;
    }
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    trail = cp932::IsLeadByte(static_cast<unsigned char>(a[i]));
  }
  return true;
}

}  // namespace

void QsoSourceChoice::Remember(std::string_view path) {
  if (path.empty()) return;
  // The older copy is removed before the insert, so each path is kept once.
  std::erase_if(recent, [&](const std::string& old) { return SamePath(old, path); });
  recent.insert(recent.begin(), std::string(path));
  if (recent.size() > static_cast<size_t>(kRecentLogFiles)) recent.resize(kRecentLogFiles);
}

std::optional<qso_log::LogEncoding> QsoSourceChoice::Encoding() const {
  qso_log::LogEncoding named;
  // A name that ParseEncodingName does not know gives nothing, the same as an empty name.
  if (!encoding.empty() && qso_log::ParseEncodingName(encoding, named)) return named;
  return std::nullopt;
}

QsoSourceChoice LoadQsoSourceChoice(const TKrxIni& store) {
  QsoSourceChoice choice;
  // Any stored value other than 1, including a missing key, means the database.
  choice.kind = store.ReadInteger(kSection, "Kind", 0) == 1 ? QsoSourceKind::kLogFile
                                                           : QsoSourceKind::kDatabase;
  choice.log_file = store.ReadString(kSection, "File", "");
  choice.encoding = store.ReadString(kSection, "Encoding", "");
  qso_log::LogEncoding named;
  // An unknown encoding name is cleared here, so it is not saved back.
  if (!choice.encoding.empty() && !qso_log::ParseEncodingName(choice.encoding, named)) choice.encoding.clear();
  // Recent5 is read first and Recent1 last; each Remember moves its path to the front, so Recent1
  // ends up first.
  for (int n = kRecentLogFiles; n >= 1; --n) {
    const std::string path = store.ReadString(kSection, RecentKey(n), "");
    if (!path.empty()) choice.Remember(path);
  }
  return choice;
}

void SaveQsoSourceChoice(const QsoSourceChoice& choice, TKrxIni& store) {
  // Nothing is written for an operator who never chose a log file.
  store.WriteOrDelete(kSection, "Kind", choice.kind == QsoSourceKind::kLogFile ? "1" : "");
  store.WriteOrDelete(kSection, "File", choice.log_file);
  store.WriteOrDelete(kSection, "Encoding", choice.encoding);
  for (int n = 1; n <= kRecentLogFiles; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    // Slots past the end of the list get an empty value, so a shorter list leaves no stale Recent
    // keys behind.
    store.WriteOrDelete(kSection, RecentKey(n), i < choice.recent.size() ? choice.recent[i] : "");
  }
}

}  // namespace tally
