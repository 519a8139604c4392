// Where the tally takes its QSOs from: the logging program's database ("Main"/"QSO") or a
// log file that any logger writes (ADIF or ADX), with the last few log files chosen. Kept
// in section "LogSource" of the settings file, keys of the program's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qso_log/log_encoding.h"

class TKrxIni;

namespace tally {

enum class QsoSourceKind { kDatabase = 0, kLogFile = 1 };

inline constexpr int kRecentLogFiles = 5;

struct QsoSourceChoice {
  QsoSourceKind kind = QsoSourceKind::kDatabase;  // "Kind": 0 or 1
  std::string log_file;                           // "File"
  // "Encoding": a name ParseEncodingName knows; empty = told from the file's bytes.
  std::string encoding;
  std::vector<std::string> recent;  // "Recent1".., the newest first

  // `path` to the front of the recent files (once; case does not matter on Windows).
  void Remember(std::string_view path);
  // The encoding to read the log in, or nothing to tell it from the bytes.
  std::optional<qso_log::LogEncoding> Encoding() const;
};

QsoSourceChoice LoadQsoSourceChoice(const TKrxIni& store);
void SaveQsoSourceChoice(const QsoSourceChoice& choice, TKrxIni& store);

}  // namespace tally
