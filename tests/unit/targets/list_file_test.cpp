/*
 * Drives the station window through the fixture's scripted backend: each test writes list files
 * into the fixture's folder, queues answers for the open dialog and for message boxes, starts the
 * window or clicks its items, then checks the dialogs and boxes the backend recorded, the window's
 * state and the bytes left on disk. The tests cover lists refused at load, saves that fail or
 * would overwrite a list cut at a NUL byte, opening another list over unsaved changes, and the
 * line limit. OpenListState snapshots what the operator sees, so a whole sequence of failed opens
 * is checked against it in one comparison.
 */
#include <sys/stat.h>

#include <filesystem>
#include <cctype>
#include <map>
#include <tuple>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/station_fixture.h"
#include "ui/message_box.h"

namespace {

// Expected open-dialog title, compared byte for byte with the title the backend recorded.
constexpr char kOpen1Title[] = "\x93\xb9\x82\xcc\x89w\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x8aJ\x82\xad";

TEST_F(StationTest, MissingListOffersTheDialogAndCancelEndsTheProgram) {
  // With no answer queued for the dialog the program ends; a missing start file brings only the
  // dialog, no message box.
  TStation& station = Start({Path("missing.scsv")});
  ASSERT_EQ(backend().open_dialogs.size(), 1u);
  EXPECT_EQ(backend().open_dialogs[0].title, kOpen1Title);
  EXPECT_EQ(backend().open_dialogs[0].default_ext, "SCSV");
  // Appending an empty component gives the folder path with a trailing separator, the form the
  // dialog is expected to start in.
  EXPECT_EQ(backend().open_dialogs[0].initial_dir, (folder_.path() / "").string());
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_FALSE(station.Visible());
  EXPECT_TRUE(backend().message_boxes.empty());
}

TEST_F(StationTest, UnusableListsAreRefusedUntilAUsableOneIsChosen) {
  // ListText(8) gives a header and eight records, one line short of the ten a list needs.
  WriteFile(Path("nine.scsv"), ListText(8));                  // 9 lines
  // Ten lines, but the one-field record is removed on load, leaving nine, so this list is refused
  // too.
  WriteFile(Path("short.scsv"), ListText(8) + "OneField\r\n"  // 10 lines, one bad record
  );
  // The length is given so the NUL bytes stay in the file.
  WriteFile(Path("binary.scsv"), std::string("\x01\x02,\xff\0\0zz", 8));
  WriteFile(Path("good.scsv"), ListText(9));
  // Answers are taken in order, one each time the dialog comes back; none.scsv is never written,
  // so it is refused as missing.
  backend().open_dialog_answers = {Path("short.scsv"), Path("binary.scsv"), Path("none.scsv"),
                                   Path("good.scsv")};
  TStation& station = Start({Path("nine.scsv")});
  // One dialog after each refused file: the start file and the first three answers; the fourth
  // answer is accepted.
  EXPECT_EQ(backend().open_dialogs.size(), 4u);
  // Each refused file is named with the reason before the dialog comes back.
  ASSERT_EQ(backend().message_boxes.size(), 4u);
  const char* const refused[] = {"nine.scsv", "short.scsv", "binary.scsv", "none.scsv"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NE(backend().message_boxes[i].text.find(Path(refused[i])), std::string::npos) << i;
  }
  // The record count appears only for the two files that were read as lists; the binary file's
  // message carries none.
  EXPECT_NE(backend().message_boxes[0].text.find(" 8 "), std::string::npos);  // 8 records
  EXPECT_NE(backend().message_boxes[1].text.find(" 8 "), std::string::npos);
  EXPECT_EQ(backend().message_boxes[2].text.find(" 8 "), std::string::npos);  // not a list
  EXPECT_EQ(station.ListFileName, Path("good.scsv"));
  EXPECT_TRUE(station.Visible());
  // The header row plus the nine records of good.scsv.
  EXPECT_EQ(station.dGrid1.RowCount(), 10);
}

TEST_F(StationTest, SaveFailureKeepsTheOldFileAndTheUnsavedState) {
  const std::string original = ListText(9);
  WriteFile(Path("list.scsv"), original);
  TStation& station = Start({Path("list.scsv")});
  station.TargetLines[2] += ",JA1AAA<3>";
  station.Save1->SetEnabled(true);
  // A read-only file makes the save's write fail.
  chmod(Path("list.scsv").c_str(), 0444);
  station.Save1->Click();
  // Restored before the checks, so the retry below can write and a failed assertion leaves no
  // read-only file behind.
  chmod(Path("list.scsv").c_str(), 0644);
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_NE(backend().message_boxes[0].text.find("list.scsv"), std::string::npos);
  // Save stays enabled: the list still counts as unsaved.
  EXPECT_TRUE(station.Save1->Enabled());
  EXPECT_EQ(ReadFile(Path("list.scsv")), original);

  station.Save1->Click();
  EXPECT_FALSE(station.Save1->Enabled());
  // The retry writes each line ending in CRLF.
  EXPECT_NE(ReadFile(Path("list.scsv")).find("JA1AAA<3>\r\n"), std::string::npos);
}

// A NUL byte ended the list's text: the load says at which line, and a save asks first;
// No keeps every byte of the file and the unsaved state, Yes writes what is shown.
TEST_F(StationTest, AListCutShortAtANulIsNeverSavedOverItsFileWithoutAsking) {
  const std::string bytes = ListText(9) + std::string(1, '\0') + "11,tail,0111,x\r\n";
  WriteFile(Path("list.scsv"), bytes);
  TStation& station = Start({Path("list.scsv")});
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  // The warning names the file and, on the next line, the line number 11 where loading stopped.
  EXPECT_NE(backend().message_boxes[0].text.find("list.scsv\r\n11"), std::string::npos);
  EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconWarning);

  station.Save1->SetEnabled(true);
  backend().message_box_answers = {ui::kIdNo};
  station.Save1->Click();
  ASSERT_EQ(backend().message_boxes.size(), 2u);
  // A Yes/No warning whose second button, No, is the default, so Enter keeps the file.
  EXPECT_EQ(backend().message_boxes[1].flags, ui::kMbYesNo | ui::kMbIconWarning | ui::kMbDefButton2);
  // No leaves the NUL and the tail in the file.
  EXPECT_EQ(ReadFile(Path("list.scsv")), bytes);
  EXPECT_TRUE(station.Save1->Enabled());

  backend().message_box_answers = {ui::kIdYes};
  station.Save1->Click();
  EXPECT_FALSE(station.Save1->Enabled());
  // Yes writes only the ten loaded lines; the NUL and the line after it are gone.
  EXPECT_EQ(ReadFile(Path("list.scsv")), ListText(9));
  // The file now holds the whole list: later saves do not ask.
  station.Save1->SetEnabled(true);
  station.Save1->Click();
  // Still three boxes: the third was the Yes question, and this save asked nothing.
  EXPECT_EQ(backend().message_boxes.size(), 3u);
}

TEST_F(StationTest, OpeningAnotherListAsksAboutChangesAndNoDiscardsThem) {
  const std::string first = ListText(9);
  WriteFile(Path("first.scsv"), first);
  WriteFile(Path("second.scsv"), ListText(15));
  TStation& station = Start({Path("first.scsv")});
  station.TargetLines[1] += ",X<1>";
  station.Save1->SetEnabled(true);
  // Cancel (Esc) leaves everything as it was.
  const std::vector<std::string> changed = station.TargetLines;
  backend().open_dialog_answers = {Path("second.scsv")};
  backend().message_box_answers = {ui::kIdCancel};
  station.O1->Click();
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbYesNoCancel | ui::kMbIconQuestion);
  EXPECT_TRUE(station.Save1->Enabled());
  EXPECT_EQ(station.TargetLines, changed);
  EXPECT_EQ(station.ListFileName, Path("first.scsv"));

  backend().open_dialog_answers = {Path("second.scsv")};
  backend().message_box_answers = {ui::kIdNo};
  station.O1->Click();
  ASSERT_EQ(backend().message_boxes.size(), 2u);
  EXPECT_FALSE(station.Save1->Enabled());
  // No discards the edit without writing: first.scsv keeps its bytes.
  EXPECT_EQ(ReadFile(Path("first.scsv")), first);
  EXPECT_EQ(station.ListFileName, Path("second.scsv"));
  // The header row plus the fifteen records of second.scsv.
  EXPECT_EQ(station.dGrid1.RowCount(), 16);
  // The caption is the program name and version, fixed separator bytes, then the full path of the
  // open list.
  EXPECT_EQ(station.Caption(), "Sorvano Ver5.6b\x81@" + Path("second.scsv"));
}

// What the operator sees of the open list, and what a save would write where.
struct OpenListState {
  // The list's lines in memory, which a save writes.
  std::vector<std::string> lines;
  std::string file_name, caption, status;
  int row_count = 0, row = 0;
  // Read from whether Save is enabled.
  bool unsaved = false;
  // Member-wise comparison, so one check covers every field.
  bool operator==(const OpenListState&) const = default;
};

// Built in field order: the status is the first status-bar panel and row is the grid's current
// row.
OpenListState StateOf(TStation& station) {
  return {station.TargetLines,         station.ListFileName,     station.Caption(),
          station.StatBar1.PanelText(0), station.dGrid1.RowCount(), station.dGrid1.Row(),
          station.Save1->Enabled()};
}

// Files that can never become the open list, and opens that end without one.
class FailedOpenTest : public StationTest {
 protected:
  // Besides a usable ten-line list, writes files that cannot become the open list: three lines, an
  // empty file, binary bytes, records of one field each, and a folder under a list's name.
  void SetUp() override {
    StationTest::SetUp();
    WriteFile(Path("list.scsv"), ListText(9, {"", "JA1AAA<3>"}));
    WriteFile(Path("three.scsv"), ListText(2));
    WriteFile(Path("empty.scsv"), "");
    WriteFile(Path("binary.scsv"), std::string("MZ\x90\0\3\0\0\0,\r\n\xff\xff", 13));
    // Ten lines, but every record has one field and is removed, leaving only the header.
    WriteFile(Path("one-field.scsv"), "No\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\n");
    std::filesystem::create_directory(Path("folder.scsv"));
  }
  // Reads back every file written in SetUp, the folder aside, so a test can show that no file was
  // touched.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const char* name : {"list.scsv", "three.scsv", "empty.scsv", "binary.scsv", "one-field.scsv"}) {
      files[name] = ReadFile(Path(name));
    }
    return files;
  }
};

using Answer = std::optional<std::string>;
struct FailedOpenCase {
  const char* what;
  // A nullopt cancels the dialog.
  std::vector<std::vector<Answer>> opens;  // the dialog's answers, one list per Ctrl+O
  // Lets gtest print a case by its description.
  friend void PrintTo(const FailedOpenCase& c, std::ostream* out) { *out << c.what; }
};

// Each Ctrl+O ends without a list: its last answer is a missing name, a folder or a cancel, after
// at most one refused file.
const FailedOpenCase kFailedOpens[] = {
    {"short list, then a missing name", {{"three.scsv", "missing.scsv"}}},
    {"empty file, then cancel", {{"empty.scsv", std::nullopt}}},
    {"binary file, then a folder", {{"binary.scsv", "folder.scsv"}}},
    {"one-field records, then cancel", {{"one-field.scsv", std::nullopt}}},
    {"cancel at once", {{std::nullopt}}},
    {"three times over",
     {{"three.scsv", "missing.scsv"}, {"empty.scsv", std::nullopt}, {"binary.scsv", "folder.scsv"}}},
};

// Each case is paired with whether the list holds unsaved changes when the opens start.
class FailedOpenSequenceTest : public FailedOpenTest,
                               public ::testing::WithParamInterface<std::tuple<FailedOpenCase, bool>> {};

TEST_P(FailedOpenSequenceTest, LeavesTheOpenListAsItWasAndSavesOnlyIntoItsFile) {
  const auto& [c, unsaved] = GetParam();
  TStation& station = Start({Path("list.scsv")});
  if (unsaved) {
    station.TargetLines[3] += ",JA9ZZZ<9>";
    station.Save1->SetEnabled(true);
    station.ClassifyKeyword(false);
  }
  const OpenListState before = StateOf(station);
  const auto files = Files();
  for (const auto& answers : c.opens) {
    for (const Answer& answer : answers) {
      // Names become full paths in the folder; a nullopt stays a cancel.
      backend().open_dialog_answers.push_back(answer ? Answer(Path(*answer)) : answer);
    }
    // Should a save question come, No would answer it; the check below shows that none came.
    backend().message_box_answers = {ui::kIdNo};
    station.O1->Click();
  }
  // Only the unreadable names were reported; nothing asked about the changes.
  for (const auto& box : backend().message_boxes) EXPECT_EQ(box.flags & ui::kMbYesNo, 0u) << box.text;
  // Nothing the operator sees, nor the unsaved state, has changed.
  EXPECT_TRUE(StateOf(station) == before);
  EXPECT_EQ(Files(), files);

  // Ctrl+S and a close write the open list into its own file and nothing else.
  station.Save1->Click();
  EXPECT_TRUE(CloseAndEnd());
  auto expected = files;
  // Expected: list.scsv holds the snapshot's lines, each ending in CRLF; every other file keeps
  // its bytes.
  expected["list.scsv"].clear();
  for (const auto& line : before.lines) expected["list.scsv"] += line + "\r\n";
  EXPECT_EQ(Files(), expected);
}

// Twelve instances: six cases, each with the list saved and unsaved.
INSTANTIATE_TEST_SUITE_P(Sequences, FailedOpenSequenceTest,
                         ::testing::Combine(::testing::ValuesIn(kFailedOpens), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name;
                           // The name keeps only the description's letters and digits, e.g.
                           // "cancel at once" gives cancelatonce_Saved.
                           for (const char* p = std::get<0>(info.param).what; *p; ++p) {
                             // Cast to unsigned char, since isalnum on a negative char is
                             // undefined.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name + (std::get<1>(info.param) ? "_Unsaved" : "_Saved");
                         });

TEST_F(FailedOpenTest, AFailedSaveOfTheChangesKeepsTheOpenListAndItsChanges) {
  TStation& station = Start({Path("list.scsv")});
  station.TargetLines[3] += ",JA9ZZZ<9>";
  station.Save1->SetEnabled(true);
  const OpenListState before = StateOf(station);
  WriteFile(Path("other.scsv"), ListText(12));
  chmod(Path("list.scsv").c_str(), 0444);
  backend().open_dialog_answers = {Path("other.scsv")};
  // Save: the write fails; not elsewhere; the changes are not given up either.
  backend().message_box_answers = {ui::kIdYes, ui::kIdNo, ui::kIdNo};
  station.O1->Click();
  chmod(Path("list.scsv").c_str(), 0644);
  // The first box asks about the changes; the second reports the failed write and names list.scsv.
  ASSERT_EQ(backend().message_boxes.size(), 3u);
  EXPECT_NE(backend().message_boxes[1].text.find("list.scsv"), std::string::npos);
  // other.scsv was never opened: the state matches the snapshot taken before.
  EXPECT_TRUE(StateOf(station) == before);
}

TEST_F(FailedOpenTest, SavingThenReopeningTheSameFileShowsWhatWasSaved) {
  TStation& station = Start({Path("list.scsv")});
  station.TargetLines[3] += ",JA9ZZZ<9>";
  station.Save1->SetEnabled(true);
  const std::vector<std::string> changed = station.TargetLines;
  backend().open_dialog_answers = {Path("list.scsv")};
  // Yes saves the changes into list.scsv before it is opened again.
  backend().message_box_answers = {ui::kIdYes};
  station.O1->Click();
  // The reopened list holds the saved lines and counts as saved.
  EXPECT_EQ(station.TargetLines, changed);
  EXPECT_FALSE(station.Save1->Enabled());
}

TEST_F(StationTest, TooLongListsAreCutOnceWithAMessage) {
  // 30004 records make 30005 lines; the load keeps 30001, the header and 30000 records, and says
  // so in one message.
  WriteFile(Path("big.scsv"), ListText(30004));
  TStation& station = Start({Path("big.scsv")});
  EXPECT_EQ(station.TargetLines.size(), 30001u);
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconInformation);
  EXPECT_EQ(station.dGrid1.RowCount(), 30001);
}

}  // namespace
