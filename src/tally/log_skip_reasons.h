// The reasons the log readers give for a skipped record (English, for the command line),
// in the words of the program's report.
#pragma once

#include <string>
#include <string_view>

namespace tally {

// The reason in Japanese, the names and numbers in it kept; a reason it does not know
// stays as it is.
std::string JapaneseSkipReason(std::string_view reason);

}  // namespace tally
