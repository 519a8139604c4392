// A QSO log file read through, a block at a time: ADIF (.adi) or ADX told from its first
// bytes, its encoding told from them too unless the operator names it. Each QSO goes to
// the caller as soon as it is read; nothing of the file is kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qso_log/adif_scanner.h"
#include "qso_log/log_encoding.h"

namespace qso_log {

enum class LogFormat { kAdif, kAdx };

enum class LogProblem {
  kNone,
  kCannotOpen,  // missing, a folder, no access
  kReadFailed,  // an error while reading
  kEmpty,       // no bytes, or blanks only
  kBinary,      // NUL bytes: not a text file
  kNotAdif,     // text without one ADIF tag or ADX element
  kNoQsos,      // a header only, or nothing but damaged records
  kStopped,     // the caller stopped the reading
};

struct LogReadResult {
  LogProblem problem = LogProblem::kNone;
  LogFormat format = LogFormat::kAdif;
  LogEncoding encoding = LogEncoding::kShiftJis;  // of the values handed over (ADX: UTF-8)
  std::int64_t qsos = 0;
  std::vector<SkippedRecord> skipped;
  std::int64_t skipped_beyond = 0;  // records skipped besides those listed
  std::uintmax_t bytes = 0;
};

// Hands each QSO to `on_qso` with the encoding of its values.
using LogQsoSink = std::function<void(const LogQso& qso, LogEncoding encoding)>;

// Called after each block with the bytes read and the file's size; false stops the reading.
using LogReadProgress = std::function<bool(std::uintmax_t done, std::uintmax_t total)>;

LogReadResult ReadLogFile(const std::filesystem::path& path, std::optional<LogEncoding> encoding,
                          const LogQsoSink& on_qso, const LogReadProgress& on_block = {});

// The problem in English, for the command line ("holds no QSO: ...").
std::string DescribeLogProblem(LogProblem problem);

}  // namespace qso_log
