// The build identifier, given by the build: the release build and the newer build that
// the update tests install come from the same sources with another date.
#include "app/texts.h"

#ifndef SORVANO_BUILD_DATE
#error "SORVANO_BUILD_DATE (yyyy/mm/dd) must be defined by the build"
#endif

namespace app {

static_assert(sizeof SORVANO_BUILD_DATE == 11, "the build identifier is a date yyyy/mm/dd");
extern const char kBuildDate[] = SORVANO_BUILD_DATE;

}  // namespace app
