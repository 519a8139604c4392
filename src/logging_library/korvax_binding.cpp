/*
 * Binds the logging library once per process and hands every caller the same result; a binding
 * that fails carries an operator message built from fixed Shift-JIS pieces. BindKorvax publishes
 * the binding through an atomic pointer, checked first without and then with the mutex, and
 * appends each new binding to a deque. SetKorvaxAbsentForTesting clears that pointer, so the next
 * call binds again. TextToLong uses the library's StrToLong when it is bound, and otherwise parses
 * the text itself by the same rule.
 */
#include "logging_library/korvax_binding.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace logging_library {
namespace {

// ロギングソフトのライブラリ Korvax50.dll が見つかりません。
constexpr char kTextLibraryNotFound[] =
    "\x83\x8d\x83M\x83\x93\x83O\x83\x5c\x83t\x83g\x82\xcc\x83\x89\x83" "C\x83u\x83\x89\x83\x8a Korvax50.dll "
    "\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";
// ロギングソフトのライブラリ Korvax50.dll を読み込めません（エラー n）。
constexpr char kTextCannotLoadHead[] =
    "\x83\x8d\x83M\x83\x93\x83O\x83\x5c\x83t\x83g\x82\xcc\x83\x89\x83" "C\x83u\x83\x89\x83\x8a Korvax50.dll "
    "\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81i\x83G\x83\x89\x81[ ";
constexpr char kTextCannotLoadTail[] = "\x81j\x81" "B";
// ロギングソフトのライブラリ Korvax50.dll に関数 name がありません。
constexpr char kTextNoFunctionHead[] =
    "\x83\x8d\x83M\x83\x93\x83O\x83\x5c\x83t\x83g\x82\xcc\x83\x89\x83" "C\x83u\x83\x89\x83\x8a Korvax50.dll "
    "\x82\xc9\x8a\xd6\x90\x94 ";
constexpr char kTextNoFunctionTail[] = " \x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";

// Bindings are kept for the life of the process, so that an answer once given stays
// valid; only the test hook makes more than one.
std::mutex binding_mutex;
// A deque does not move its elements on push_back, so references returned earlier stay valid after
// a later bind.
std::deque<KorvaxBinding> bindings;
std::atomic<const KorvaxBinding*> current{nullptr};
bool absent_for_testing = false;

// The function pointers are copied only when the library is bound, so they stay null in every
// other state.
KorvaxBinding Bind() {
  KorvaxBinding result;
  if (absent_for_testing) {
    result.reason = kTextLibraryNotFound;
    return result;
  }
  KorvaxLoadResult load = LoadKorvaxLibrary();
  result.state = load.state;
  switch (load.state) {
    case KorvaxState::kBound:
      result.functions = load.functions;
      break;
    case KorvaxState::kAbsent:
      result.reason = kTextLibraryNotFound;
      break;
    // An empty missing_function means the load itself failed, so the system's error code goes
    // between the head and tail pieces.
    case KorvaxState::kUnusable:
      // A library without one of the functions would fail somewhere in a tally; none of
      // them is used then.
      result.reason = load.missing_function.empty()
                          ? kTextCannotLoadHead + std::to_string(load.error_code) + kTextCannotLoadTail
                          : kTextNoFunctionHead + load.missing_function + kTextNoFunctionTail;
      break;
  }
  return result;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const KorvaxBinding& BindKorvax() {
  if (const KorvaxBinding* bound = current.load(std::memory_order_acquire)) return *bound;
  std::lock_guard<std::mutex> lock(binding_mutex);
  // Checked again under the lock, because another thread may have bound while this one waited.
  // Relaxed order suffices here because the mutex orders it.
  if (const KorvaxBinding* bound = current.load(std::memory_order_relaxed)) return *bound;
  bindings.push_back(Bind());
  // The release store pairs with the acquire load above, so a thread that sees the pointer also
  // sees the finished binding.
  current.store(&bindings.back(), std::memory_order_release);
  return bindings.back();
}

KorvaxStatus KorvaxAvailability() {
  const KorvaxBinding& bound = BindKorvax();
  return {bound.state == KorvaxState::kBound, bound.reason};
}

int32_t TextToLong(const char* text) {
  const KorvaxBinding& bound = BindKorvax();
  if (bound.state == KorvaxState::kBound) return bound.functions.StrToLong(text);
  if (!text) return 0;
  while (IsBlank(*text)) ++text;
  const bool negative = *text == '-';
  if (negative) ++text;
  int64_t value = 0;
  for (; IsDigit(*text); ++text) {
    value = value * 10 + (*text - '0');
    // The bound keeps the int64 from overflowing on long runs of digits. It lets 2147483648
    // through, so "-2147483648" becomes exactly INT32_MIN, while "99999999999" stops at 9999999999
    // and is clamped to INT32_MAX.
    if (value > int64_t{INT32_MAX} + 1) break;  // saturated either way
  }
  if (negative) value = -value;
  if (value < INT32_MIN) return INT32_MIN;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

void SetKorvaxAbsentForTesting(bool absent) {
  std::lock_guard<std::mutex> lock(binding_mutex);
  absent_for_testing = absent;
  current.store(nullptr, std::memory_order_release);
}

}  // namespace logging_library
