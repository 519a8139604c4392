// The ADIF import as korvax_import did it before it read logs through the program's
// streaming reader: the whole text parsed at once (lengths in bytes, a damaged field
// rejecting the file), the QSOs held in memory and stably sorted by their time as text.
// Tests compare the tool's databases with this one's for well-formed logs.
#pragma once

#include <string>
#include <string_view>

#include "adif_mapping.h"

namespace reference {

// Writes the database for ADIF `text` to `output`; false when the text is not ADIF.
// `utf8` is the old --utf8 switch; without it the values are stored as they are.
bool ImportAdif(std::string_view text, const korvax::AdifMapping& mapping, bool utf8, bool keep_order,
                const std::string& output);

}  // namespace reference
