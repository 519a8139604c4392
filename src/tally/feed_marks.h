// Marks from a logger's live feed: the QSOs that arrive between tallies give their
// targets the entries a tally would give them, at once, without a tally.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tally/log_file_source.h"
#include "tally/tally_engine.h"

namespace tally {

// The tally over `records` alone, as over a log file holding just them: the lines'
// worked fields are emptied and hold the records' entries afterwards.
TallyResult RunFeedTally(std::vector<std::string>& lines, std::vector<FeedRecord> records,
                         const TallyOptions& options);

struct FeedMark {
  std::size_t line = 0;  // index in the lines (1 for the first target)
  std::string entry;     // as appended: the call, the bracketed place
};

// Appends to `lines` the entries that the tally gives `records` (each named by its place
// in the feed), except where a target holds an entry of that call already: a QSO that
// arrives twice, or that the last tally has counted, adds nothing. Returns what it added.
std::vector<FeedMark> MarkFeedQsos(std::vector<std::string>& lines, std::vector<FeedRecord> records,
                                   const TallyOptions& options);

}  // namespace tally
