#include "targets/record_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RecordFromEditText, ReadAsCommaTextAndJoinedAgain) {
  struct Case {
    std::string text, record;
  };
  const Case cases[] = {
      {"99,New station,AB-999,Town", "99,New station,AB-999,Town"},
      {"", "\"\""},
      {"   ", "\"\""},
      // A quoted name keeps its comma; the blanks that reading drops are dropped.
      {"A-5,\"Foo, Bar\",015,Place", "A-5,\"Foo, Bar\",015,Place"},
      {"a, b ,c", "a,b ,c"},
      {"a,\"b\",c", "a,b,c"},
      {"a,b\tc", "a,b,c"},
      // A comma at the end stands for an empty last field, as the line shows one.
      {"a,", "a,"},
      {"a,,", "a,,"},
      {"a, b,  ", "a,b,"},
      // A comma inside a double-byte character is no comma.
      {"1,\x82\x2c\x82\xa0,2", "1,\x82\x2c\x82\xa0,2"},
  };
  for (const Case& c : cases) EXPECT_EQ(targets::RecordFromEditText(c.text), c.record) << c.text;
}

// What the line above the grid shows of a record gives back the same record, byte for byte.
TEST(RecordFromEditText, TheShownTextOfARecordGivesTheRecordBack) {
  const std::string records[] = {
      "A-5,\"Foo, Bar\",015,Place",
      "A-5,\"\"\"Foo\"\" Bar\",015,Place",  // a name that starts with a quote
      "A-5,\" Foo\",015,Place",               // a name that starts with a blank
      "A-5,Foo \"the\" Bar ,015,Place",        // quotes and blanks inside need no quotes
      "A-5,\"a\tb\",015,",
      "A-5,Foo,,",  // a record of two fields, padded when it was read
  };
  for (const std::string& record : records) {
    const std::string shown = targets::EditTextOfRecord(record + ",JA1A<1>");
    EXPECT_EQ(targets::CheckEditText(shown), targets::EditTextProblem::kNone) << record;
    EXPECT_EQ(targets::RecordFromEditText(shown), record);
  }
}

TEST(CheckEditText, RefusesStrayQuotesAndOverlongText) {
  using targets::EditTextProblem;
  struct Case {
    std::string text;
    EditTextProblem problem;
  };
  const Case cases[] = {
      {"A-5,\"Foo, Bar\",015,Place", EditTextProblem::kNone},
      {"A-5,\"Foo\" ,015", EditTextProblem::kNone},
      {"A-5,Foo\"s,015", EditTextProblem::kNone},  // a quote inside a field is text
      {"A-5,\"Foo, Bar,015,Place", EditTextProblem::kStrayQuote},
      {"A-5,\"Foo\" Bar,015,Place", EditTextProblem::kStrayQuote},
      {std::string(512, 'x'), EditTextProblem::kNone},
      {std::string(513, 'x'), EditTextProblem::kTooLong},
  };
  for (const Case& c : cases) EXPECT_EQ(targets::CheckEditText(c.text), c.problem) << c.text;
}

TEST(ResetWorkedEntries, KeepsFourFieldsAndDropsShortRecords) {
  std::vector<std::string> lines = {"No,Name,Code,Place,Worked,Award", "1,a,c,p,JA1<1>,extra",
                                    "2,b", "3,c,d", "4,d,e,f", "5"};
  targets::ResetWorkedEntries(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"No,Name,Code,Place,Worked,Award", "1,a,c,p", "3,c,d,",
                                             "4,d,e,f"}));
}

}  // namespace

namespace {

// Characters with two codes (Ⅲ as FA 4C or 87 56, ≒ as 87 90 or 81 E0) come back from the
// window in one of them: a field left as shown keeps the stored bytes, a changed one
// takes what was typed.
TEST(RecordFromEditText, AFieldLeftAsShownKeepsTheStoredCodes) {
  const std::string stored = "A-1,Room\xfa\x4c \x87\x90,0101,Place,JA1A<1>";
  const std::string shown = targets::AsShownByWindows(targets::EditTextOfRecord(stored));
  EXPECT_EQ(targets::RecordFromEditText(shown, stored), "A-1,Room\xfa\x4c \x87\x90,0101,Place");
  const std::string renamed = targets::AsShownByWindows("A-1,Hall\xfa\x4c,0101,Place");
  EXPECT_EQ(targets::RecordFromEditText(renamed, stored), renamed);
}

}  // namespace
