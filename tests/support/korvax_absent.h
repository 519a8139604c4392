// For the life of the object, the program runs as on a machine without the logging
// program: its library is not found.
#pragma once

#include "logging_library/korvax_binding.h"

class ScopedKorvaxAbsent {
 public:
  ScopedKorvaxAbsent() { logging_library::SetKorvaxAbsentForTesting(true); }
  ~ScopedKorvaxAbsent() { logging_library::SetKorvaxAbsentForTesting(false); }
  ScopedKorvaxAbsent(const ScopedKorvaxAbsent&) = delete;
  ScopedKorvaxAbsent& operator=(const ScopedKorvaxAbsent&) = delete;
};

// ロギングソフトのライブラリ Korvax50.dll が見つかりません。
inline constexpr char kTextKorvaxNotFound[] =
    "\x83\x8d\x83M\x83\x93\x83O\x83\x5c\x83t\x83g\x82\xcc\x83\x89\x83" "C\x83u\x83\x89\x83\x8a Korvax50.dll "
    "\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";
