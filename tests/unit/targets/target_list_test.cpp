/*
 * Checks PrepareList, which repairs a list's lines in place and returns a PreparedList of counts,
 * reports, header values and flags. MakeList builds a header and numbered four-field records;
 * tests insert or append lines into it and compare the vector before and after. Records of two or
 * three fields are padded, records with no second field are removed, a list needs ten lines both
 * before and after repair, and lines past the limit are cut.
 */
#include "targets/target_list.h"

#include <gtest/gtest.h>

#include "targets/comma_text.h"

namespace {

using Lines = std::vector<std::string>;
using targets::PrepareList;
using targets::PreparedList;

// Its sixth, seventh and eighth fields give the award name, the start date and the options number.
const std::string kHeader = "No,Name,Code,Place,Worked,Award,21/01/01,1";
// Expected award name when the header's sixth field is empty or missing.
const std::string kUnyokyoku = "\x89\x5e\x97\x70\x8b\xc7";  // 運用局

// The header and `records` plain four-field records.
Lines MakeList(size_t records) {
  Lines lines = {kHeader};
  for (size_t i = 1; i <= records; ++i) {
    // Record i reads i,name,01i,place, e.g. 3,name,013,place.
    lines.push_back(std::to_string(i) + ",name,01" + std::to_string(i) + ",place");
  }
  return lines;
}

TEST(PrepareList, RepairsRecordsAndCountsWorkedOnes) {
  struct Case {
    std::string record;
    std::vector<std::string> after;  // empty: the record is removed
    int worked;
  };
  const Case cases[] = {
      {"", {}, 0},
      {"   ", {}, 0},
      {"lonely", {}, 0},
      {"\"\"", {}, 0},
      {"1,a", {"1,a,,"}, 0},  // reads back as three fields
      {"1,a,b", {"1,a,b,"}, 0},
      {"\"1\",\" a\"", {"1,\" a\",,"}, 0},
      {"1, a ,\"b\",c", {"1, a ,\"b\",c"}, 0},  // four fields: kept byte for byte
      {"1,a,b,c,", {"1,a,b,c,"}, 0},
      {"1,a,b,c,,", {"1,a,b,c,,"}, 0},  // an empty worked field holds no entry
      {"1,a,b,c,,note", {"1,a,b,c,,note"}, 0},
      {"1,a,b,c,JA1ABC<3>,extra", {"1,a,b,c,JA1ABC<3>,extra"}, 1},
  };
  for (const Case& c : cases) {
    Lines lines = MakeList(9);
    // Inserted between records 4 and 5; the list keeps at least ten lines even when the record is
    // removed, so it stays usable.
    lines.insert(lines.begin() + 5, c.record);
    Lines expected = MakeList(9);
    expected.insert(expected.begin() + 5, c.after.begin(), c.after.end());

    const PreparedList list = PrepareList(lines);

    EXPECT_FALSE(list.unusable) << c.record;
    EXPECT_EQ(lines, expected) << c.record;
    EXPECT_EQ(list.WorkedCount, c.worked) << c.record;
  }
  EXPECT_EQ(targets::SplitCommaText("1,a,,").size(), 3u);
}

// Lines that hold something but no record are reported by their line in the file, with
// their text; blank lines go without a word. A record whose quote is never closed is kept
// as it was read, even when it has fewer than 4 fields.
TEST(PrepareList, ReportsUnreadLinesAndKeepsRecordsWithAnOpenQuote) {
  Lines lines = MakeList(9);
  lines.insert(lines.begin() + 2, {"", " \t ", "\"\"", "lonely", "1,\"open, quote", "2,a,\"b\"\"\"", "3,\"x\" \"y"});
  const PreparedList list = PrepareList(lines);
  // The blank lines and the lone pair of quotes are dropped unreported.
  EXPECT_EQ(list.unread_lines, (std::vector<size_t>{6}));
  EXPECT_EQ(list.unread_texts, (Lines{"lonely"}));
  EXPECT_EQ(list.open_quote_lines, (std::vector<size_t>{7, 9}));
  // The nine plain records and the three kept below.
  EXPECT_EQ(list.records, 12u);
  EXPECT_EQ(lines[2], "1,\"open, quote");
  EXPECT_EQ(lines[3], "2,a,b\",");  // its quotes are closed: padded as before
  EXPECT_EQ(lines[4], "3,\"x\" \"y");

  for (const auto& [line, open] : std::vector<std::pair<std::string, bool>>{
           {"a,\"b,c\",d", false}, {"a,b\"c,d", false}, {"  \"a\"\"b\"", false},
           {"\"", true}, {"a,\"b\"\"", true}, {"a,\"\x82\"c", false}, {"a,\"\x82\"\"", true}}) {
    // A 0x82 byte before a quote does not hide it: in the sixth case the quote closes the field,
    // in the last the two quotes read as an escaped one and the field stays open.
    EXPECT_EQ(targets::HasUnclosedQuote(line), open) << line;
  }
}

TEST(PrepareList, RemovesManyBadRecordsKeepingTheOrder) {
  Lines lines = {kHeader};
  Lines expected = {kHeader};
  // Every third line is a record with a worked entry; the other 2000 are one-field lines and are
  // removed.
  for (int i = 0; i < 3000; ++i) {
    const std::string good = std::to_string(i) + ",x,y,z,W<" + std::to_string(i) + ">";
    lines.push_back(i % 3 == 0 ? good : "bad" + std::to_string(i));
    if (i % 3 == 0) expected.push_back(good);
  }

  const PreparedList list = PrepareList(lines);

  EXPECT_FALSE(list.unusable);
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(list.WorkedCount, 1000);
  const Lines again = lines;
  // A second run over the repaired lines changes nothing.
  PrepareList(lines);
  EXPECT_EQ(lines, again);
}

TEST(PrepareList, NeedsTenLinesBeforeAndAfterRepair) {
  struct Case {
    Lines lines;
    bool unusable;
    size_t lines_after;
  };
  Lines nine_and_a_bad_one = MakeList(8);
  nine_and_a_bad_one.push_back("only-one-field");
  Lines short_with_two_fields = MakeList(8);
  short_with_two_fields.push_back("1,a");
  // Nine lines are refused, and so are ten that repair cuts to nine; padding a two-field record
  // keeps ten lines, so that list is usable.
  const Case cases[] = {
      {{}, true, 0},
      {MakeList(8), true, 9},
      {nine_and_a_bad_one, true, 9},  // 10 lines: cut down to 9 and unusable
      {short_with_two_fields, false, 10},
      {MakeList(9), false, 10},
  };
  for (const Case& c : cases) {
    Lines lines = c.lines;
    const PreparedList list = PrepareList(lines);
    EXPECT_EQ(list.unusable, c.unusable) << c.lines.size();
    EXPECT_EQ(lines.size(), c.lines_after) << c.lines.size();
  }

  // With three lines the list is refused before any repair or header reading: "1,a" is not padded
  // and no award name is set.
  Lines too_few = {"h", "x", "1,a"};
  const PreparedList list = PrepareList(too_few);
  EXPECT_EQ(too_few, (Lines{"h", "x", "1,a"}));  // nothing repaired
  EXPECT_TRUE(list.AwardName.empty());
  EXPECT_FALSE(list.lines_cut);
}

TEST(PrepareList, CutsAtTheLineLimit) {
  struct Case {
    size_t records;
    size_t lines_after;
    bool cut;
  };
  // 30000 records make 30001 lines, the limit; 30004 are cut to the same 30001 lines and lines_cut
  // is set.
  const Case cases[] = {{30000, 30001, false}, {30004, 30001, true}};
  for (const Case& c : cases) {
    Lines lines = MakeList(c.records);
    const PreparedList list = PrepareList(lines);
    EXPECT_EQ(lines.size(), c.lines_after);
    EXPECT_EQ(list.lines_cut, c.cut);
    // Both keep the record numbered 30000 last: the cut drops only the lines past it.
    EXPECT_EQ(lines.back(), MakeList(30000).back());
  }
}

TEST(PrepareList, ReadsTheHeader) {
  struct Case {
    std::string header;
    // The first title is No in every case; then come the header's first eight fields, missing ones
    // empty.
    std::array<std::string, 9> titles;
    std::string award_name;
    std::string start_date;
    int32_t options;
  };
  // "x3" gives options 0 and "-5" gives -5; fields past the eighth are ignored.
  const Case cases[] = {
      {kHeader,
       {"No", "No", "Name", "Code", "Place", "Worked", "Award", "21/01/01", "1"},
       "Award", "21/01/01", 1},
      {"A,B,C,D,E", {"No", "A", "B", "C", "D", "E", "", "", ""}, kUnyokyoku, "", 0},
      {"A,B,C,D,E,,00/00/00,x3", {"No", "A", "B", "C", "D", "E", "", "00/00/00", "x3"},
       kUnyokyoku, "00/00/00", 0},
      {"A,B,C,D,E,F,G,-5,9,10", {"No", "A", "B", "C", "D", "E", "F", "G", "-5"}, "F", "G",
       -5},
  };
  for (const Case& c : cases) {
    Lines lines = MakeList(9);
    lines[0] = c.header;
    const PreparedList list = PrepareList(lines);
    EXPECT_EQ(list.ColumnTitles, c.titles) << c.header;
    EXPECT_EQ(list.AwardName, c.award_name) << c.header;
    EXPECT_EQ(list.start_date, c.start_date) << c.header;
    EXPECT_EQ(list.AwardOptions, c.options) << c.header;
    // The header line itself is not rewritten.
    EXPECT_EQ(lines[0], c.header);
  }
}

}  // namespace
