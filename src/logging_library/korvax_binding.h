// The logging program's database library, bound the first time something needs it. On
// Windows Korvax50.dll is loaded at run time (the program's folder first, then the usual
// search order), so that the program starts and works without the logging program;
// natively the static stand-in is linked and counts as found. Every use of the ten
// functions goes through here: KorvaxLibrary for the database, TextToLong for numbers.
#pragma once

#include <cstdint>
#include <string>

#include "korvax50.h"

namespace logging_library {

// The ten functions, as bound; all set when the library is bound, all null otherwise.
struct KorvaxFunctions {
  int32_t(KRXAPI* GetKrdllVersion)() = nullptr;
  int32_t(KRXAPI* SetDbsShare)(int32_t) = nullptr;
  int32_t(KRXAPI* KorvaxOpen)(int32_t, char*, const char*, int32_t) = nullptr;
  int32_t(KRXAPI* KRX_read)(char*, int32_t, int32_t) = nullptr;
  int32_t(KRXAPI* KorvaxClose)(char*, int32_t) = nullptr;
  int32_t(KRXAPI* DateComp)(const char*, const char*) = nullptr;
  int32_t(KRXAPI* FreqPCheck)(const char*) = nullptr;
  int32_t(KRXAPI* isPortable)(const char*) = nullptr;
  int32_t(KRXAPI* ChosonCheck)(const char*) = nullptr;
  int32_t(KRXAPI* StrToLong)(const char*) = nullptr;
};

enum class KorvaxState {
  kBound,     // found, with all ten functions
  kAbsent,    // not installed: the program works without the database
  kUnusable,  // there, but it cannot be loaded or lacks a function: refused at start
};

struct KorvaxBinding {
  KorvaxState state = KorvaxState::kAbsent;
  KorvaxFunctions functions;
  // Unless bound: why, for the operator (Shift-JIS, one sentence).
  std::string reason;
};

// Binds the library on the first call; later calls give the same answer.
const KorvaxBinding& BindKorvax();

// Whether the QSO database can be read, and when not, why (Shift-JIS, for a message box
// or beside a greyed choice).
struct KorvaxStatus {
  bool available = false;
  std::string reason;
};
KorvaxStatus KorvaxAvailability();

// The library's StrToLong when it is bound; otherwise the same rule (optional blanks, an
// optional "-", then digits, saturated at the 32-bit limits). For the numbers of lists,
// settings and messages, which must read alike with and without the library.
int32_t TextToLong(const char* text);

// For tests only: makes the binding answer "absent" (true) or bind as usual (false);
// either way the next BindKorvax binds again.
void SetKorvaxAbsentForTesting(bool absent);

// The platform's part: looks for the library and its ten functions. When unusable,
// missing_function names the first function it lacks, or error_code holds the system's
// reason why it could not be loaded.
struct KorvaxLoadResult {
  KorvaxState state = KorvaxState::kAbsent;
  KorvaxFunctions functions;
  std::string missing_function;
  uint32_t error_code = 0;
};
KorvaxLoadResult LoadKorvaxLibrary();

}  // namespace logging_library
