/*
 * Picks the version page URL and the read timeout for update transfers. Each comes from its
 * environment variable when that holds a usable value, else from the page table entry or
 * THTTPDown's default.
 */
#include "update/version_page_url.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "services/http_down.h"
#include "update/web_pages.h"

namespace update {

std::string VersionPageUrl() {
  // An empty variable counts as unset, so the table entry is used.
  if (const char* test_page = std::getenv("SORVANO_TEST_VERSION_PAGE"); test_page != nullptr && *test_page != '\0') {
    return test_page;
  }
  return std::string(kWebPages[kVersionPageEntry]);
}

unsigned UpdateReadTimeoutMs() {
  if (const char* test_value = std::getenv("SORVANO_TEST_READ_TIMEOUT_MS"); test_value != nullptr) {
    const std::string_view text(test_value);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only a whole decimal number above zero is accepted. "1500ms", "0" or "-5" falls back to the
    // default.
    if (error == std::errc() && end == text.data() + text.size() && value > 0) return value;
  }
  return THTTPDown::kDefaultReadTimeoutMs;
}

}  // namespace update
