// The stand-in library linked in (natively, and in the Windows tests): always there.
#include "tally/korvax_binding.h"

namespace tally {

KorvaxLoadResult LoadKorvaxLibrary() {
  KorvaxLoadResult result;
  result.state = KorvaxState::kBound;
  result.functions = {::GetKrdllVersion, ::SetDbsShare, ::KorvaxOpen,  ::KRX_read,   ::KorvaxClose,
                      ::DateComp,        ::FreqPCheck,  ::isPortable, ::ChosonCheck, ::StrToLong};
  return result;
}

}  // namespace tally
