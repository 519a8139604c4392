/*
 * KorvaxLibrary forwards each call to the function pointers taken from logging_library::BindKorvax
 * at construction, and answers by itself where a pointer is null. Opening, reading, closing,
 * FreqPCheck, isPortable and SetDbsShare then give -1; GetKrdllVersion, DateComp and ChosonCheck
 * give 0; StrToLong falls back on logging_library::TextToLong.
 */
#include "tally/qso_source.h"

namespace tally {
namespace {

// What every call answers when the library is not bound: nothing opened, nothing read.
constexpr int32_t kNotBound = -1;

}  // namespace

KorvaxLibrary::KorvaxLibrary() : functions_(logging_library::BindKorvax().functions) {}

int32_t KorvaxLibrary::GetKrdllVersion() {
  return functions_.GetKrdllVersion ? functions_.GetKrdllVersion() : 0;
}
int32_t KorvaxLibrary::SetDbsShare(int32_t mode) {
  return functions_.SetDbsShare ? functions_.SetDbsShare(mode) : kNotBound;
}
int32_t KorvaxLibrary::KorvaxOpen(int32_t reserved, char* record, const char* path, int32_t mode) {
  return functions_.KorvaxOpen ? functions_.KorvaxOpen(reserved, record, path, mode) : kNotBound;
}
int32_t KorvaxLibrary::KRX_read(char* record, int32_t number, int32_t mode) {
  return functions_.KRX_read ? functions_.KRX_read(record, number, mode) : kNotBound;
}
int32_t KorvaxLibrary::KorvaxClose(char* record, int32_t mode) {
  return functions_.KorvaxClose ? functions_.KorvaxClose(record, mode) : kNotBound;
}
int32_t KorvaxLibrary::DateComp(const char* a, const char* b) {
  // Unbound, every pair of dates compares as equal.
  return functions_.DateComp ? functions_.DateComp(a, b) : 0;
}
int32_t KorvaxLibrary::FreqPCheck(const char* frequency) {
  return functions_.FreqPCheck ? functions_.FreqPCheck(frequency) : kNotBound;
}
int32_t KorvaxLibrary::isPortable(const char* record) {
  return functions_.isPortable ? functions_.isPortable(record) : kNotBound;
}
int32_t KorvaxLibrary::ChosonCheck(const char* qth_code) {
  return functions_.ChosonCheck ? functions_.ChosonCheck(qth_code) : 0;
}
int32_t KorvaxLibrary::StrToLong(const char* text) {
  return functions_.StrToLong ? functions_.StrToLong(text) : logging_library::TextToLong(text);
}

}  // namespace tally
