// The record the operator chose is the record an edit changes: whatever was clicked,
// sorted, filtered or searched before, add, modify and delete act on the target that the
// line above the grid shows, and the saved file differs from the list in that record only.
#include <sstream>
#include <string>
#include <vector>

#include "support/station_fixture.h"
#include "targets/comma_text.h"
#include "ui/message_box.h"

namespace {

// Numbers that hold each other (A-5 in A-50 and in B-1's name), a quoted name with a
// comma, worked and confirmed targets, and a line long enough for the area jump.
const std::vector<std::string> kRecords = {
    "A-50,Fifty,0150,Place",
    "A-5,Five,1005,Place,JA1A<3>",
    "B-1,Near A-5 station,2201,Place",
    "A-12,Twelve,1012,Place,JA1B(4)",
    "C-1,\"Foo, Bar\",0101,Place",
    "A-2,Two,1302,Place",
    "A-3,Three,1303,Place,JA1C<7>",
    "A-4,Four,1304,Place",
    "A-6,Six,1306,Place",
    "A-7,Seven,1307,Place",
};

enum class Command { kAdd, kModify, kDelete };

struct EditCase {
  const char* what;
  // Steps, separated by blanks: select:N (a click on the number of target N, then the
  // follow-up), click:N:C (a click in column C of target N's row), edit2 (the focus
  // arrives in the line above the grid), sortnum, sortcode, filter:worked, editmode,
  // find:TEXT (underscores for blanks), area:NN.
  const char* steps;
  Command command;
  const char* text;    // typed above the grid for add and modify; empty: left as shown
  const char* target;  // the number of the record that must change
  const char* record;  // what add and modify store
};

// The steps of the sequences, on the real main window.
class EditSteps : public StationTest {
 protected:
  TStation& StartWithList() {
    std::string list = "No,Name,Code,Place,Worked,Award\r\n";
    for (const std::string& record : kRecords) list += record + "\r\n";
    WriteFile(Path("list.scsv"), list);
    TStation& station = Start({Path("list.scsv")});
    station.dGrid1.SetBounds({0, 0, 600, 2000});  // every row on screen
    Settle();
    return station;
  }

  // Time passes: the follow-up that a selection change armed runs.
  void Settle() {
    if (station_->Timer2.IsEnabled()) station_->Timer2Timer();
  }

  int RowOf(const std::string& number) const {
    std::vector<std::string> fields;
    for (int row = 1; row < station_->dGrid1.RowCount(); ++row) {
      targets::SplitCommaText(station_->TargetLines[static_cast<size_t>(station_->RowMap[static_cast<size_t>(row)])],
                              fields, 1);
      if (fields[0] == number) return row;
    }
    ADD_FAILURE() << "no row shows " << number;
    return 1;
  }

  size_t IndexOf(const std::vector<std::string>& lines, const std::string& number) const {
    std::vector<std::string> fields;
    for (size_t n = 1; n < lines.size(); ++n) {
      targets::SplitCommaText(lines[n], fields, 1);
      if (fields[0] == number) return n;
    }
    ADD_FAILURE() << "no line holds " << number;
    return 1;
  }

  ui::TMenuItem* AreaItem(const std::string& digits) {
    for (auto& item : station_->AreaItems) {
      if (item->Caption().starts_with(digits + " ")) return item.get();
    }
    return nullptr;
  }

  void Run(const std::string& step) {
    TStation& station = *station_;
    headless::GridDriver grid(backend(), station.dGrid1);
    const size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string argument = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (verb == "select") {
      grid.Click(1, RowOf(argument));
    } else if (verb == "click") {
      const size_t second = argument.find(':');
      grid.Click(std::stoi(argument.substr(second + 1)), RowOf(argument.substr(0, second)));
    } else if (verb == "edit2") {
      backend().Fire(station.Edit2.Id(), ui::EventKind::kEnter);
    } else if (verb == "sortnum") {
      station.N16->Click();
    } else if (verb == "sortcode") {
      station.JCG1->Click();
    } else if (verb == "filter") {
      station.N6->Click();
    } else if (verb == "editmode") {
      station.N5->Click();
    } else if (verb == "find") {
      std::string text = argument;
      for (char& c : text) c = c == '_' ? ' ' : c;
      station.Find1->Click();
      station.Edit1.SetText(text);
      station.BitBtn1Click(&station.BitBtn1);
    } else if (verb == "area") {
      ui::TMenuItem* item = AreaItem(argument);
      ASSERT_NE(item, nullptr) << argument;
      item->Click();
    } else {
      FAIL() << "unknown step " << step;
    }
    Settle();
  }
};

class EditTargetTest : public EditSteps, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTargetTest, TheRecordTheLineShowsIsTheRecordThatChanges) {
  const EditCase& c = GetParam();
  TStation& station = StartWithList();
  std::istringstream steps(c.steps);
  for (std::string step; steps >> step;) Run(step);
  if (!station.N5->Checked()) Run("editmode");
  if (*c.text != '\0') station.Edit2.SetText(c.text);
  const std::vector<std::string> before = station.TargetLines;
  const size_t target = IndexOf(before, c.target);

  backend().message_box_answers = {ui::kIdYes};
  const size_t boxes = backend().message_boxes.size();
  switch (c.command) {
    case Command::kAdd: station.A1->Click(); break;
    case Command::kModify: station.E1->Click(); break;
    case Command::kDelete: station.D1->Click(); break;
  }
  ASSERT_EQ(backend().message_boxes.size(), boxes + 1);
  const std::string& question = backend().message_boxes.back().text;

  std::vector<std::string> expected = before;
  switch (c.command) {
    case Command::kAdd:
      expected.insert(expected.begin() + static_cast<long>(target) + 1, c.record);
      break;
    case Command::kModify:
      // The question shows the record that is replaced, as it stands in the file.
      EXPECT_TRUE(question.starts_with(before[target] + "\r")) << question;
      expected[target] = c.record;
      break;
    case Command::kDelete:
      EXPECT_TRUE(question.starts_with(std::string(c.target) + ",")) << question;
      expected.erase(expected.begin() + static_cast<long>(target));
      break;
  }
  station.Save1->Click();
  std::string bytes;
  for (const std::string& line : expected) bytes += line + "\r\n";
  EXPECT_EQ(ReadFile(Path("list.scsv")), bytes);
  // The record stored is the one selected now, and the line above the grid shows it as it
  // was typed, byte for byte.
  if (c.command != Command::kDelete) {
    EXPECT_EQ(station.Edit2.Text(), c.record);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, EditTargetTest,
    ::testing::Values(
        EditCase{"DeleteAfterTheFocusArrivesAboveTheGrid", "select:A-5 edit2", Command::kDelete, "", "A-5", ""},
        EditCase{"ModifyAfterTheFocusArrivesAboveTheGrid", "select:A-5 edit2", Command::kModify,
                 "A-5,Five renamed,1005,Place", "A-5", "A-5,Five renamed,1005,Place"},
        EditCase{"DeleteAfterAClickInAnotherRowsName", "select:A-12 click:A-50:2", Command::kDelete, "", "A-12", ""},
        EditCase{"ModifyAfterAClickInAnotherRowsCode", "select:A-12 click:A-3:3 edit2", Command::kModify,
                 "A-12,Twelve,1012,Town", "A-12", "A-12,Twelve,1012,Town"},
        EditCase{"AddAfterAClickInAnotherRow", "select:A-2 click:A-7:4", Command::kAdd, "A-8,Eight,1308,Place", "A-2",
                 "A-8,Eight,1308,Place"},
        EditCase{"DeleteAfterASortByCode", "select:A-5 sortcode edit2", Command::kDelete, "", "A-5", ""},
        EditCase{"DeleteAfterASortByNumberAndAClickElsewhere", "select:A-5 sortnum click:A-50:4", Command::kDelete,
                 "", "A-5", ""},
        EditCase{"DeleteAfterEditModeLeavesAFilter", "filter:worked select:A-12 editmode edit2", Command::kDelete,
                 "", "A-12", ""},
        EditCase{"DeleteAfterFind", "find:Near_A-5 edit2", Command::kDelete, "", "B-1", ""},
        EditCase{"DeleteAfterAreaJump", "area:22 edit2", Command::kDelete, "", "B-1", ""},
        EditCase{"ModifyUnchangedKeepsAQuotedNameWithItsComma", "select:C-1 edit2", Command::kModify, "", "C-1",
                 "C-1,\"Foo, Bar\",0101,Place"},
        EditCase{"AddAQuotedNameWithAComma", "select:C-1", Command::kAdd, "A-8,\"Foo, Bar\",015,Place", "C-1",
                 "A-8,\"Foo, Bar\",015,Place"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.what); });

}  // namespace

namespace {

class EditTextTest : public EditSteps {};

// Text typed in edit mode is not dropped by a sort, and the sort keeps the selected
// target selected wherever it moved; every record is written normalised.
TEST_F(EditTextTest, ASortKeepsTheTypedTextAndTheSelectedTarget) {
  TStation& station = StartWithList();
  station.TargetLines[6] = " A-2 , Two,1302,Place";  // as a hand-written file may hold it
  Run("select:A-50");
  Run("editmode");
  station.Edit2.SetText("A-9,Typed,1309,Place");
  station.N16->Click();  // by number: A-50 goes after A-12
  Settle();
  EXPECT_EQ(station.Edit2.Text(), "A-9,Typed,1309,Place");
  EXPECT_EQ(station.TargetLines[static_cast<size_t>(station.CurrentIndex)], "A-50,Fifty,0150,Place");
  EXPECT_EQ(station.dGrid1.Row(), station.CurrentIndex);
  EXPECT_EQ(station.TargetLines[1], "A-2 ,Two,1302,Place");
}

// The window becomes active again after every message box (a question answered No, a
// refusal) and when the operator comes back from another program: text typed above the
// grid in edit mode is still there, and the selected target did not change.
TEST_F(EditTextTest, TypedTextOutlivesTheWindowComingBack) {
  TStation& station = StartWithList();
  Run("select:A-12");
  Run("editmode");
  station.Edit2.SetText("A-12,Twelve typed,1012,Town");
  backend().message_box_answers = {ui::kIdNo};
  station.E1->Click();
  backend().Fire(station.Id(), ui::EventKind::kActivate);
  Settle();
  EXPECT_EQ(station.Edit2.Text(), "A-12,Twelve typed,1012,Town");
}

// Text that would not read as the record it seems to show is refused with the reason.
TEST_F(EditTextTest, AStrayQuoteIsRefusedWithAReason) {
  TStation& station = StartWithList();
  Run("select:C-1");
  Run("editmode");
  const std::vector<std::string> before = station.TargetLines;
  for (const char* text : {"C-1,\"Foo, Bar,0101,Place", "C-1,\"Foo\" Bar,0101,Place"}) {
    station.Edit2.SetText(text);
    backend().message_boxes.clear();
    station.E1->Click();
    station.A1->Click();
    ASSERT_EQ(backend().message_boxes.size(), 2u) << text;
    EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconInformation);
    EXPECT_EQ(backend().message_boxes[0].text.find("\r\r"), backend().message_boxes[0].text.rfind("\r\r"));
  }
  EXPECT_EQ(station.TargetLines, before);
  EXPECT_FALSE(station.Save1->Enabled());
}

// After a filter is cleared the selected target keeps the selection, not its row number.
TEST_F(EditTextTest, ClearingAFilterKeepsTheSelectedTarget) {
  TStation& station = StartWithList();
  Run("filter:worked");  // shown in rows 1 to 3
  Run("select:A-3");
  EXPECT_EQ(station.dGrid1.Row(), 3);
  station.N6->Click();
  Settle();
  EXPECT_EQ(station.Edit2.Text(), "A-3,Three,1303,Place");
  EXPECT_EQ(station.dGrid1.Row(), 7);
}

// A list left while filtered is opened again on the target that was selected.
TEST_F(EditTextTest, AFilteredViewRemembersItsTargetNotItsRowNumber) {
  StartWithList();
  Run("filter:worked");
  Run("select:A-3");  // row 3 of the filtered view, line 7 of the list
  ASSERT_TRUE(CloseAndEnd());
  EXPECT_NE(Settings().find("[Hist]\r\n" + Path("list.scsv") + "=7\r\n"), std::string::npos) << Settings();
}

}  // namespace

namespace {

// What the line above the grid shows of a record goes through modify, save, open, sort and
// a reset of the marks unchanged, byte for byte: `line` is the record as a file holds it, `shown` what the line
// shows of it (the record's normalised form).
struct RoundTripCase {
  const char* what;
  const char* line;
  const char* shown;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

class EditRoundTripTest : public EditSteps, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  std::string ListWith(const std::string& record) const {
    std::string list = "No,Name,Code,Place,Worked,Award\r\n";
    for (const std::string& line : kRecords) list += line + "\r\n";
    return list + record + "\r\n";
  }
  // The saved file's line of target Z-1 (the last one, also after a sort by number).
  std::string SavedLine() const {
    const std::string bytes = ReadFile(Path("list.scsv"));
    const size_t end = bytes.rfind("\r\n");
    const size_t start = bytes.rfind("\r\n", end - 1) + 2;
    return bytes.substr(start, end - start);
  }
};

TEST_P(EditRoundTripTest, TheShownTextIsStoredSavedReadAndSortedByteForByte) {
  const RoundTripCase& c = GetParam();
  WriteFile(Path("list.scsv"), ListWith(c.line));
  TStation& station = Start({Path("list.scsv")});
  station.dGrid1.SetBounds({0, 0, 600, 2000});
  Run("select:Z-1");
  ASSERT_EQ(station.Edit2.Text(), c.shown);

  Run("editmode");
  backend().message_box_answers = {ui::kIdYes};
  station.E1->Click();  // modified as shown
  station.Save1->Click();
  EXPECT_EQ(SavedLine(), c.shown) << "after modify";

  station.OpenListFile(Path("list.scsv"));
  Settle();
  Run("select:Z-1");
  EXPECT_EQ(station.Edit2.Text(), c.shown) << "after opening again";
  Run("sortnum");
  station.Save1->Click();
  EXPECT_EQ(SavedLine(), c.shown) << "after a sort";
  Run("select:Z-1");
  EXPECT_EQ(station.Edit2.Text(), c.shown) << "after a sort";
  Run("editmode");
  station.W1->Click();  // reset marks
  station.Save1->Click();
  EXPECT_EQ(SavedLine(), c.shown) << "after a reset of the marks";
}

INSTANTIATE_TEST_SUITE_P(
    Records, EditRoundTripTest,
    ::testing::Values(
        RoundTripCase{"QuotedComma", "Z-1,\"Foo, Bar\",015,Place", "Z-1,\"Foo, Bar\",015,Place"},
        RoundTripCase{"QuotesAndCommaInside", "Z-1,\"Foo \"\"X\"\", Bar\",015,Place",
                      "Z-1,\"Foo \"\"X\"\", Bar\",015,Place"},
        RoundTripCase{"QuotesInsideAlone", "Z-1,Foo \"Bar\" Baz,015,Place", "Z-1,Foo \"Bar\" Baz,015,Place"},
        RoundTripCase{"NameStartingWithAQuote", "Z-1,\"\"\"Foo\"\" Bar\",015,Place",
                      "Z-1,\"\"\"Foo\"\" Bar\",015,Place"},
        RoundTripCase{"NameStartingWithABlank", "Z-1,\" Foo\",015,Place", "Z-1,\" Foo\",015,Place"},
        RoundTripCase{"TrailingBlanks", "Z-1,Foo ,015,Place ", "Z-1,Foo ,015,Place "},
        RoundTripCase{"Tab", "Z-1,\"Foo\tBar\",015,Place", "Z-1,\"Foo\tBar\",015,Place"},
        RoundTripCase{"DoubleByteWithABackslashTrailByte", "Z-1,\x95\\\x8e\xa6,015,\x8f\xea\x8f\x8a",
                      "Z-1,\x95\\\x8e\xa6,015,\x8f\xea\x8f\x8a"},
        RoundTripCase{"EmptyName", "Z-1,,015,Place", "Z-1,,015,Place"},
        RoundTripCase{"NeedlessQuotes", "\"Z-1\",\"Foo\",015,Place", "Z-1,Foo,015,Place"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.what); });

// The status line counts the worked targets; after an edit it still counts them, and the
// worked filter keeps as many rows as it counts.
std::string Status(int worked, int all) {
  return "Award\x81\x81" + std::to_string(worked) + "\x81^" + std::to_string(all) + "\x8c\x8f";  // Award＝n／m件
}

struct CountCase {
  const char* what;
  const char* select;
  Command command;
  const char* text;
  int worked;  // worked targets after the edit
  int all;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.what; }

class EditCountTest : public EditSteps, public ::testing::WithParamInterface<CountCase> {};

TEST_P(EditCountTest, TheStatusCountFollowsTheEdit) {
  const CountCase& c = GetParam();
  TStation& station = StartWithList();  // worked
  ASSERT_EQ(station.StatBar1.PanelText(0), Status(3, 10));
  Run(std::string("select:") + c.select);
  Run("editmode");
  if (*c.text != '\0') station.Edit2.SetText(c.text);
  backend().message_box_answers = {ui::kIdYes};
  switch (c.command) {
    case Command::kAdd: station.A1->Click(); break;
    case Command::kModify: station.E1->Click(); break;
    case Command::kDelete: station.D1->Click(); break;
  }
  ASSERT_EQ(static_cast<int>(station.TargetLines.size()) - 1, c.all);
  EXPECT_EQ(station.StatBar1.PanelText(0), Status(c.worked, c.all));
  Run("filter:worked");
  EXPECT_EQ(station.StatBar1.PanelText(0), Status(c.worked, c.all)) << "the worked filter";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditCountTest,
    ::testing::Values(CountCase{"DeleteAWorkedTarget", "A-5", Command::kDelete, "", 2, 9},
                      CountCase{"ModifyAWorkedTargetWithoutItsEntries", "A-12", Command::kModify,
                                "A-12,Twelve,1012,Town", 2, 10},
                      CountCase{"AddAWorkedTarget", "A-2", Command::kAdd, "A-8,Eight,1308,Place,JA1D<9>", 4, 11},
                      CountCase{"DeleteAnUnworkedTarget", "A-2", Command::kDelete, "", 3, 9}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.what); });

}  // namespace

namespace {

// Text typed above the grid in edit mode, neither added nor applied, while the same target
// stays selected: a display filter (which ends edit mode) or the reset of the marks must not
// drop it without a word. Either the text is still there, or the operator was asked.
struct TypedTextCase {
  const char* what;
  const char* step;  // "filter" (the worked targets, which keep A-5) or "reset"
};
void PrintTo(const TypedTextCase& c, std::ostream* os) { *os << c.what; }

class TypedTextKeptTest : public EditSteps, public ::testing::WithParamInterface<TypedTextCase> {};

TEST_P(TypedTextKeptTest, TypedTextIsNotDroppedWithoutAWordWhileTheSameTargetStaysSelected) {
  TStation& station = StartWithList();
  Run("select:A-5");
  Run("editmode");
  const std::string typed = "A-5,Five corrected by hand,1005,Place";
  station.Edit2.SetText(typed);
  backend().message_boxes.clear();
  backend().message_box_answers = {ui::kIdNo, ui::kIdNo};
  if (std::string(GetParam().step) == "reset") {
    station.W1->Click();
    Settle();
  } else {
    Run("filter");
  }
  std::vector<std::string> fields;
  targets::SplitCommaText(station.TargetLines[static_cast<size_t>(station.CurrentIndex)], fields, 1);
  ASSERT_EQ(fields[0], "A-5") << "the selected target changed";
  EXPECT_TRUE(station.Edit2.Text() == typed || !backend().message_boxes.empty())
      << "the typed text went without a question; the line now shows " << station.Edit2.Text();
}

INSTANTIATE_TEST_SUITE_P(Commands, TypedTextKeptTest,
                         ::testing::Values(TypedTextCase{"DisplayFilter", "filter"},
                                           TypedTextCase{"ResetMarks", "reset"}),
                         [](const ::testing::TestParamInfo<TypedTextCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
