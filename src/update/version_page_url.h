// The version page the about dialog reads: the build's download page, unless the
// environment names another in SORVANO_TEST_VERSION_PAGE (the end-to-end tests point it
// at their local server; nothing else sets it). Likewise the read timeout of its
// transfers: 30 s, or the milliseconds that SORVANO_TEST_READ_TIMEOUT_MS gives, so that
// a test of a silent server need not wait half a minute.
#pragma once

#include <string>

namespace update {

std::string VersionPageUrl();

unsigned UpdateReadTimeoutMs();

}  // namespace update
