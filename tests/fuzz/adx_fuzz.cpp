// The ADX reader: any bytes are read without a fault, and the same QSOs and the same
// skipped records come out however the file is cut into blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "qso_log/adx_reader.h"

namespace {

std::vector<std::string> Read(std::string_view text, std::size_t block) {
  std::vector<std::string> out;
  qso_log::AdxReader reader([&](const qso_log::LogQso& qso) {
    std::string described = std::to_string(qso.number) + "@" + std::to_string(qso.line);
    for (const auto& field : qso.fields) described += "|" + field.name + "=" + field.value;
    out.push_back(described);
  });
  for (std::size_t at = 0; at < text.size(); at += block) reader.Feed(text.substr(at, block));
  reader.Finish();
  for (const auto& skipped : reader.Skipped()) {
    // expat may name a fault otherwise when it sees the bytes in other pieces: the
    // record and line are compared, not the words.
    out.push_back("skipped " + std::to_string(skipped.number) + "@" + std::to_string(skipped.line));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto whole = Read(text, size + 1);
  const std::size_t block = size == 0 ? 1 : 1 + data[0] % 17;
  if (Read(text, block) != whole) std::abort();
  return 0;
}
