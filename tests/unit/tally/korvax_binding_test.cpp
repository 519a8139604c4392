// The logging library's binding: found, or absent as on a machine without the logging
// program, where nothing opens and numbers still read as the library reads them.
#include "logging_library/korvax_binding.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/korvax_absent.h"
#include "tally/qso_record.h"
#include "tally/qso_source.h"
#include "tally_test_support.h"

namespace {

TEST(KorvaxBinding, FoundLibraryIsAvailableAndAbsentOneSaysWhy) {
  EXPECT_EQ(logging_library::BindKorvax().state, logging_library::KorvaxState::kBound);
  EXPECT_TRUE(logging_library::KorvaxAvailability().available);
  EXPECT_EQ(logging_library::KorvaxAvailability().reason, "");
  {
    ScopedKorvaxAbsent absent;
    EXPECT_EQ(logging_library::BindKorvax().state, logging_library::KorvaxState::kAbsent);
    const logging_library::KorvaxStatus status = logging_library::KorvaxAvailability();
    EXPECT_FALSE(status.available);
    EXPECT_EQ(status.reason, kTextKorvaxNotFound);
  }
  EXPECT_TRUE(logging_library::KorvaxAvailability().available);  // bound again after the hook
}

// A library object made without the library opens nothing and reads nothing; it never
// calls through a missing function.
TEST(KorvaxBinding, WithoutTheLibraryNothingOpensOrReads) {
  tally_test::TempFolder folder;
  const std::string database =
      tally_test::WriteDatabase(folder.Name("log.mst"), {{.call = "JA1AAA", .date = "21/01/02"}});
  ScopedKorvaxAbsent absent;
  tally::KorvaxLibrary library;
  QsoRecord record;
  EXPECT_NE(library.SetDbsShare(1), 0);
  EXPECT_NE(library.KorvaxOpen(0, record.data(), database.c_str(), 1), 0);
  EXPECT_FALSE(record.IsOpen());
  EXPECT_NE(library.KRX_read(record.data(), 1, 3), 0);
  EXPECT_EQ(library.GetKrdllVersion(), 0);
  EXPECT_LT(library.isPortable(record.data()), 0);
  EXPECT_EQ(library.StrToLong("-12x"), -12);
}

// The program's numbers (list options, window bounds, record numbers) read alike with
// and without the library.
TEST(KorvaxBinding, TextToLongReadsAsTheLibraryWithAndWithoutIt) {
  const char* const texts[] = {"",         "12",          "-12",         " 7x",         "\t-3",
                               "--1",      "+5",          "0042",        "2147483647",  "2147483648",
                               "-2147483648", "-2147483649", "99999999999", "-99999999999", "1 2"};
  for (const char* text : texts) {
    const int32_t by_library = ::StrToLong(text);
    EXPECT_EQ(logging_library::TextToLong(text), by_library) << "'" << text << "'";
    ScopedKorvaxAbsent absent;
    EXPECT_EQ(logging_library::TextToLong(text), by_library) << "absent: '" << text << "'";
  }
  ScopedKorvaxAbsent absent;
  EXPECT_EQ(logging_library::TextToLong(nullptr), 0);
  EXPECT_EQ(logging_library::TextToLong("99999999999"), INT32_MAX);
  EXPECT_EQ(logging_library::TextToLong("-99999999999"), INT32_MIN);
}

}  // namespace
