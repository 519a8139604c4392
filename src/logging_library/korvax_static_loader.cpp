// The stand-in library linked in (natively, and in the Windows tests): always there.
#include "logging_library/korvax_binding.h"

namespace logging_library {

KorvaxLoadResult LoadKorvaxLibrary() {
  KorvaxLoadResult result;
  result.state = KorvaxState::kBound;
  result.functions = {::GetKrdllVersion, ::SetDbsShare, ::KorvaxOpen,  ::KRX_read,   ::KorvaxClose,
                      ::DateComp,        ::FreqPCheck,  ::isPortable, ::ChosonCheck, ::StrToLong};
  return result;
}

}  // namespace logging_library
