// The streaming ADIF reader: any bytes are read without a fault, the same QSOs and the
// same skipped records come out however the file is cut into blocks, and a reason never
// carries a control byte to the terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "qso_log/adif_scanner.h"

namespace {

std::vector<std::string> Read(std::string_view text, qso_log::LogEncoding encoding, std::size_t block) {
  std::vector<std::string> out;
  qso_log::AdifScanner scanner(encoding, [&](const qso_log::LogQso& qso) {
    std::string described = std::to_string(qso.number) + "@" + std::to_string(qso.line);
    for (const auto& field : qso.fields) described += "|" + field.name + "=" + field.value;
    out.push_back(described);
  });
  for (std::size_t at = 0; at < text.size(); at += block) scanner.Feed(text.substr(at, block));
  scanner.Finish();
  for (const auto& skipped : scanner.Skipped()) {
    for (char c : skipped.reason) {
      if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    out.push_back("skipped " + std::to_string(skipped.number) + "@" + std::to_string(skipped.line) + " " +
                  skipped.reason);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qso_log::LogEncoding encoding = qso_log::DetectLogEncoding(text.substr(0, 4096));
  const auto whole = Read(text, encoding, size + 1);
  const std::size_t block = size == 0 ? 1 : 1 + data[0] % 17;
  if (Read(text, encoding, block) != whole) std::abort();
  return 0;
}
