// The list commands on the real main window (headless): sort, display filters, area
// jump, find, edit mode and the recent-file menus.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/station_fixture.h"
#include "targets/list_texts.h"
#include "ui/keys.h"
#include "ui/message_box.h"

namespace {

// Builds the expected text of status panel 0: a first number, then the total count, in the list's
// own byte encoding. The first number is the worked count while no filter is on, or the rows a
// filter keeps. For example, StartWithList has four worked-or-confirmed targets, so it expects
// Status(4, 10) both under the worked filter and after the filter is cleared.
std::string Status(int shown, int all) {
  return "Award\x81\x81" + std::to_string(shown) + "\x81^" + std::to_string(all) + "\x8c\x8f";  // Award＝n／m件
}

// Adds list-specific helpers to StationTest, which supplies Start, WriteFile, Path and the
// recording backend that the assertions read.
class ListCommandsTest : public StationTest {
 protected:
  // Ten targets; 2 and 5 worked, 3 and 7 confirmed.
  TStation& StartWithList() {
    // Entry i of the vector fills the worked field of target i+1, and an empty entry leaves that
    // target blank. Angle brackets mark worked and round brackets confirmed, so target 7 holds
    // both a worked and a confirmed entry.
    WriteFile(Path("list.scsv"), ListText(10, {"", "JA1A<2>", "JA1B(3)", "", "JA1C<5>", "", "JA1D<6>:JA1E(7)"}));
    TStation& station = Start({Path("list.scsv")});
    return station;
  }
  // Line index of each grid row from 1.
  std::vector<int> ShownLines() const {
    // RowMap[0] belongs to the header row, so grid rows 1 to RowCount()-1 give the TargetLines
    // index of each shown record. Those indices are the target numbers while the list is in file
    // order.
    return std::vector<int>(station_->RowMap.begin() + 1, station_->RowMap.begin() + station_->dGrid1.RowCount());
  }
  // Asks the backend for the read-only flag it recorded under the widget id, so the test sees what
  // was actually applied to the control.
  bool ReadOnly(const ui::TEdit& edit) { return backend().At(edit.Id()).read_only; }
  std::string LineOfRow(int row) const {
    // Maps a grid row through RowMap to the full text line behind it, worked fields included.
    return station_->TargetLines[static_cast<size_t>(station_->RowMap[static_cast<size_t>(row)])];
  }
};

// N6 keeps worked or confirmed targets and N8 only confirmed ones. N10 hides the confirmed targets
// 3 and 7, so it keeps the other eight. Picking a filter unchecks the previous one, and clicking
// the checked filter again shows all 10 records plus the header (11 rows). Applying a filter also
// disables Find Next.
TEST_F(ListCommandsTest, FiltersShowTheirRowsAndASecondClickShowsAll) {
  TStation& station = StartWithList();
  station.FindNext1->SetEnabled(true);
  station.N6->Click();
  EXPECT_EQ(ShownLines(), (std::vector<int>{2, 3, 5, 7}));
  EXPECT_TRUE(station.N6->Checked());
  EXPECT_TRUE(station.Filtered);
  EXPECT_FALSE(station.FindNext1->Enabled());
  EXPECT_EQ(station.StatBar1.PanelText(0), Status(4, 10));
  station.N8->Click();
  EXPECT_EQ(ShownLines(), (std::vector<int>{3, 7}));
  EXPECT_FALSE(station.N6->Checked());
  station.N10->Click();
  EXPECT_EQ(ShownLines(), (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10}));
  station.N10->Click();
  EXPECT_FALSE(station.Filtered);
  EXPECT_FALSE(station.N10->Checked());
  EXPECT_EQ(station.dGrid1.RowCount(), 11);
  EXPECT_EQ(station.StatBar1.PanelText(0), Status(4, 10));
  EXPECT_TRUE(backend().message_boxes.empty());
}

// With no worked target the worked filter has nothing to show, so it raises one information box
// and stays off, leaving all 11 rows.
TEST_F(ListCommandsTest, AFilterThatFindsNothingSaysSoAndShowsAll) {
  WriteFile(Path("list.scsv"), ListText(10));
  TStation& station = Start({Path("list.scsv")});
  station.N6->Click();
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  // 交信済みのデータが見つかりません！
  EXPECT_EQ(backend().message_boxes[0].text,
            "\x8c\xf0\x90M\x8d\xcf\x82\xdd\x82\xcc\x83" "f\x81[\x83^\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81I");
  EXPECT_EQ(backend().message_boxes[0].caption, "Sorvano");
  EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconInformation);
  EXPECT_FALSE(station.Filtered);
  EXPECT_FALSE(station.N6->Checked());
  EXPECT_EQ(station.dGrid1.RowCount(), 11);
  // N7 is still checked even though it hides nothing.
  station.N7->Click();  // every record is unworked
  EXPECT_EQ(station.dGrid1.RowCount(), 11);
  EXPECT_TRUE(station.N7->Checked());
}

// The worked filter keeps as many targets as the status line counts as worked, and the
// unworked filter the rest, whatever a hand-written worked field holds.
TEST_F(ListCommandsTest, TheWorkedFiltersAgreeWithTheStatusCount) {
  // Each case puts one hand-written value into target 2. A count of 2 means the loader counted it
  // as worked, and 1 means it did not. Both filters must then keep the same number of records that
  // the status line reported at load.
  struct Case {
    const char* worked;  // field 4 of target 2
    int count;           // worked targets counted after loading (target 5 is worked too)
  };
  const Case cases[] = {
      {"JA1A<2>", 2}, {"<", 1}, {"\x81y", 1}, {"<>", 2},
      {"JA1A", 2},    // a call sign without brackets
      {"JA1A:JA1B", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.worked);
    // Target 5 is always worked, which gives the fixed second count in every case.
    WriteFile(Path("list.scsv"), ListText(10, {"", c.worked, "", "", "JA1C<5>"}));
    TStation& station = Start({Path("list.scsv")});
    ASSERT_EQ(station.StatBar1.PanelText(0), Status(c.count, 10));
    station.N6->Click();
    EXPECT_EQ(station.StatBar1.PanelText(0), Status(c.count, 10)) << "worked";
    station.N7->Click();
    EXPECT_EQ(station.StatBar1.PanelText(0), Status(10 - c.count, 10)) << "unworked";
    // Destroys the station's forms so the next iteration's Start builds a fresh window from the
    // rewritten file.
    ui::Application().DestroyForms();
  }
}

// After a code sort under the worked filter, the filter must be re-applied to the new line order
// rather than keep the old row-to-line mapping.
TEST_F(ListCommandsTest, SortsChangeTheOrderAndAFilterFollowsTheSortedLines) {
  TStation& station = StartWithList();
  station.N6->Click();
  station.JCG1->Click();  // codes 011, 0110, 012 ... : record 1 then 10 then 2
  // Reordering counts as a change, so sorting enables Save.
  EXPECT_TRUE(station.Save1->Enabled());
  EXPECT_EQ(station.TargetLines[2].substr(0, 5), "A-10,");
  // The grid shows the worked records of the new order, never another line in their rows.
  for (int row = 1; row < station.dGrid1.RowCount(); ++row) {
    // find returns npos when a character is missing, so the sum equals 2*npos only if neither '<'
    // nor '(' occurs. Every shown row must therefore be a worked or confirmed record.
    EXPECT_NE(LineOfRow(row).find('<') + LineOfRow(row).find('('), 2 * std::string::npos) << row;
  }
  // The header plus the four worked-or-confirmed records.
  EXPECT_EQ(station.dGrid1.RowCount(), 5);
  // N16 restores number order: record 2 returns to index 2 and record 10 to index 10.
  station.N16->Click();
  EXPECT_EQ(station.TargetLines[2].substr(0, 4), "A-2,");
  EXPECT_EQ(station.TargetLines[10].substr(0, 5), "A-10,");
}

TEST_F(ListCommandsTest, AreaJumpSelectsTheFirstTargetOrSaysThereIsNone) {
  // Records 1 to 8 get code 2201, record 9 gets 0105, and records 10 to 12 get 1001. No record has
  // a code starting with 08.
  std::string list = "No,Name,Code,Place,Worked,Award\r\n";
  for (int n = 1; n <= 12; ++n) {
    const std::string code = n == 9 ? "0105" : n >= 10 ? "1001" : "2201";
    list += std::to_string(n) + ",Station name " + std::to_string(n) + "," + code + ",Place\r\n";
  }
  WriteFile(Path("list.scsv"), list);
  TStation& station = Start({Path("list.scsv")});
  ui::TMenuItem* tokyo = nullptr;
  ui::TMenuItem* hokkaido = nullptr;
  ui::TMenuItem* niigata = nullptr;
  for (auto& item : station.AreaItems) {
    // Finds the area items by caption prefix, or by Tag for the one matched on Tag 1.
    if (item->Caption().starts_with("10 ")) tokyo = item.get();
    if (item->Tag == 1) hokkaido = item.get();
    if (item->Caption().starts_with("08 ")) niigata = item.get();
  }
  ASSERT_TRUE(tokyo && hokkaido && niigata);
  // The jump selects the first record of the area, row 10 here, and puts the cursor in column 1.
  tokyo->Click();
  EXPECT_EQ(station.dGrid1.Row(), 10);
  EXPECT_EQ(station.dGrid1.Col(), 1);
  hokkaido->Click();
  EXPECT_EQ(station.dGrid1.Row(), 9);
  EXPECT_TRUE(backend().message_boxes.empty());
  // With no record in this area, the selection stays on row 9 and an information box opens,
  // captioned with the menu item's caption.
  niigata->Click();
  EXPECT_EQ(station.dGrid1.Row(), 9);
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_EQ(backend().message_boxes[0].caption, niigata->Caption());
  EXPECT_TRUE(backend().message_boxes[0].text.starts_with("Korvax == 08 "));
}

// Group1 is the search panel. Find1 opens it and BitBtn1 runs the search and closes it.
TEST_F(ListCommandsTest, FindSelectsTheFirstMatchAndFindNextWraps) {
  TStation& station = StartWithList();
  EXPECT_FALSE(station.Group1.Visible());
  station.Find1->Click();
  EXPECT_TRUE(station.Group1.Visible());
  // Matches rows 1 and 10, so Find Next goes from row 1 to row 10 and then wraps back to row 1.
  station.Edit1.SetText("Name1");  // Name1 and Name10
  station.BitBtn1.Click();
  EXPECT_FALSE(station.Group1.Visible());
  EXPECT_EQ(station.dGrid1.Row(), 1);
  EXPECT_TRUE(station.FindNext1->Enabled());
  station.FindNext1->Click();
  EXPECT_EQ(station.dGrid1.Row(), 10);
  station.FindNext1->Click();
  EXPECT_EQ(station.dGrid1.Row(), 1);

  // A search that finds nothing quotes the search text in its message, disables Find Next and
  // leaves the panel open for another try. BitBtn2 then closes the panel and keeps both the text
  // and the selection.
  station.Find1->Click();
  station.Edit1.SetText("nowhere");
  station.BitBtn1.Click();
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_NE(backend().message_boxes[0].text.find("\x81unowhere\x81v"), std::string::npos);
  EXPECT_FALSE(station.FindNext1->Enabled());
  EXPECT_TRUE(station.Group1.Visible());  // offered again
  station.BitBtn2.Click();
  EXPECT_FALSE(station.Group1.Visible());
  EXPECT_EQ(station.Edit1.Text(), "nowhere");
  EXPECT_EQ(station.dGrid1.Row(), 1);
}

// Focus entering Edit1 turns the input method on for Edit1, and running the search turns it off on
// the main window, whether or not anything matched. The call log is cleared on each pass, so each
// pass checks only its own calls.
TEST_F(ListCommandsTest, TheSearchBoxOpensTheInputMethodAndASearchClosesIt) {
  TStation& station = StartWithList();
  using Calls = std::vector<std::pair<ui::WidgetId, bool>>;
  for (const char* text : {"Name3", "nowhere"}) {
    SCOPED_TRACE(text);
    backend().input_method_calls.clear();
    station.Find1->Click();
    backend().Fire(station.Edit1.Id(), ui::EventKind::kEnter);  // the focus arrives
    EXPECT_EQ(backend().input_method_calls, (Calls{{station.Edit1.Id(), true}}));
    station.Edit1.SetText(text);
    station.BitBtn1.Click();
    EXPECT_EQ(backend().input_method_calls, (Calls{{station.Edit1.Id(), true}, {station.Id(), false}}));
  }
  EXPECT_EQ(backend().message_boxes.size(), 1u);  // "nowhere" was not found
}

// N5 toggles edit mode, and turning it on clears any active filter first. A1 adds, E1 modifies, D1
// deletes and W1 resets. Timer2Timer copies the selected record into Edit2.
TEST_F(ListCommandsTest, EditModeAddsModifiesDeletesAndResets) {
  TStation& station = StartWithList();
  EXPECT_TRUE(ReadOnly(station.Edit2));
  station.N7->Click();
  station.N5->Click();  // leaves the filter first
  EXPECT_TRUE(station.N5->Checked());
  EXPECT_FALSE(station.Filtered);
  EXPECT_FALSE(station.N7->Checked());
  EXPECT_FALSE(ReadOnly(station.Edit2));
  for (auto* item : {station.A1.get(), station.E1.get(), station.D1.get(), station.W1.get()}) {
    EXPECT_TRUE(item->Enabled());
  }
  station.dGrid1.SetRow(2);
  station.Timer2Timer();
  station.Edit2.SetText("99,New station,AB-999,Town");
  // The first Add is declined and changes nothing. The second is accepted and inserts the text
  // after the selected row 2, at index 3.
  backend().message_box_answers = {ui::kIdNo, ui::kIdYes};
  station.A1->Click();
  EXPECT_EQ(station.TargetLines.size(), 11u);
  station.A1->Click();
  ASSERT_EQ(backend().message_boxes.size(), 2u);
  EXPECT_EQ(backend().message_boxes[1].flags, ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2);
  EXPECT_EQ(backend().message_boxes[1].caption, "Award\x82\xcc\x92\xc7\x89\xc1");  // Awardの追加
  EXPECT_EQ(station.TargetLines[3], "99,New station,AB-999,Town");
  EXPECT_EQ(station.dGrid1.RowCount(), 12);
  EXPECT_TRUE(station.Save1->Enabled());

  // The added record is the selected one now.
  EXPECT_EQ(station.CurrentIndex, 3);
  EXPECT_EQ(station.Edit2.Text(), "99,New station,AB-999,Town");

  // Modify the worked record 2: its worked entries go.
  station.dGrid1.SetRow(2);
  station.Timer2Timer();
  station.Edit2.SetText("2,Renamed,012,Place");
  backend().message_box_answers = {ui::kIdYes};
  station.E1->Click();
  EXPECT_EQ(backend().message_boxes.back().text.substr(0, 21), "A-2,Name2,012,Place,J");
  EXPECT_EQ(station.TargetLines[2], "2,Renamed,012,Place");

  // Row 3 is the added record: declining keeps 12 lines and accepting removes it, which brings
  // record 3 back to index 3.
  station.dGrid1.SetRow(3);
  station.Timer2Timer();
  backend().message_box_answers = {ui::kIdNo};
  station.D1->Click();
  EXPECT_EQ(station.TargetLines.size(), 12u);
  backend().message_box_answers = {ui::kIdYes};
  station.D1->Click();
  EXPECT_EQ(station.TargetLines.size(), 11u);
  EXPECT_EQ(station.dGrid1.RowCount(), 11);
  EXPECT_EQ(station.TargetLines[3].substr(0, 4), "A-3,");

  // The reset must remove this Hist entry, must leave edit mode and must strip every worked and
  // confirmed field, so target 3 loses its "(3)".
  station.Settings->WriteInteger("Hist", "C:\\other.scsv", 5);
  station.W1->Click();
  EXPECT_FALSE(station.N5->Checked());
  EXPECT_TRUE(ReadOnly(station.Edit2));
  EXPECT_EQ(station.WorkedCount, 0);
  EXPECT_EQ(station.TargetLines[3], "A-3,Name3,013,Place");
  EXPECT_EQ(station.Settings->ReadInteger("Hist", "C:\\other.scsv", -1), -1);
  EXPECT_EQ(station.StatBar1.PanelText(0), Status(0, 10));

  // Saving writes the edited lines with CRLF endings and no worked marks.
  station.Save1->Click();
  const std::string saved = ReadFile(Path("list.scsv"));
  EXPECT_EQ(saved.find('<'), std::string::npos);
  EXPECT_NE(saved.find("\r\n2,Renamed,012,Place\r\nA-3,Name3,013,Place\r\n"), std::string::npos);

  // Copy with an empty Edit2 leaves the clipboard empty.
  station.Edit2.SetText("");
  station.Copy1->Click();
  EXPECT_EQ(backend().clipboard, "");
}

// A list of fewer than 10 lines is refused when opened: no edit may leave one behind.
enum class ShortListCommand { kDelete, kReset, kModifyToOneField };
// One short-list scenario. A list has records + 1 lines including the header, and opening it needs
// at least 10 lines that survive reading.
struct ShortListCase {
  const char* what;
  int records;
  const char* line1;  // replaces record 1 when set: "A-1" is dropped on reading, "A-1,Name1" by the reset
  int row;
  ShortListCommand command;
  size_t lines_after;  // 0: refused, the list unchanged
};

// Runs the same test body once for each ShortListCase below.
class ShortListTest : public ListCommandsTest, public ::testing::WithParamInterface<ShortListCase> {};

TEST_P(ShortListTest, EditsThatWouldLeaveAListTooShortToOpenAreRefused) {
  const ShortListCase& c = GetParam();
  WriteFile(Path("list.scsv"), ListText(c.records, {"", "JA1A<2>"}));
  TStation& station = Start({Path("list.scsv")});
  // Overwrites record 1 in memory only, so the file on disk still opens normally.
  if (c.line1 != nullptr) station.TargetLines[1] = c.line1;
  const std::vector<std::string> before = station.TargetLines;
  station.dGrid1.SetRow(c.row);
  station.Timer2Timer();  // the line above the grid shows the record as it is now
  // Edit mode is entered after the record is selected.
  station.N5->Click();
  switch (c.command) {
    case ShortListCommand::kDelete: station.D1->Click(); break;
    case ShortListCommand::kReset: station.W1->Click(); break;
    case ShortListCommand::kModifyToOneField:
      station.Edit2.SetText("");
      station.E1->Click();
      break;
  }
  // A refused edit shows exactly one box and asks no question first. The lines and the disabled
  // Save button stay as they were.
  if (c.lines_after == 0) {
    ASSERT_EQ(backend().message_boxes.size(), 1u);  // told, and not asked first
    EXPECT_EQ(backend().message_boxes[0].text, targets::kTextTooFewRecords);
    EXPECT_EQ(backend().message_boxes[0].caption, "Sorvano");
    EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconInformation);
    EXPECT_EQ(station.TargetLines, before);
    EXPECT_FALSE(station.Save1->Enabled());
  } else {
    for (const auto& box : backend().message_boxes) EXPECT_NE(box.text, targets::kTextTooFewRecords);
    EXPECT_EQ(station.TargetLines.size(), c.lines_after);
    EXPECT_EQ(station.dGrid1.RowCount(), static_cast<int>(c.lines_after));
    EXPECT_TRUE(station.Save1->Enabled());
  }
}

// Worked counts: 9 records are 10 lines, so a delete would leave 9 and is refused. With 11 lines
// and a one-field "A-1", deleting another record leaves 10 lines, and dropping "A-1" on reading
// would leave 9, so that is refused too. Deleting "A-1" itself leaves 10 lines. Modifying a record
// down to one field keeps its line, so at 11 lines the count stays 11.
INSTANTIATE_TEST_SUITE_P(
    Edits, ShortListTest,
    ::testing::Values(
        ShortListCase{"DeleteAtExactly10Lines", 9, nullptr, 1, ShortListCommand::kDelete, 0},
        ShortListCase{"DeleteAt11Lines", 10, nullptr, 1, ShortListCommand::kDelete, 10},
        ShortListCase{"DeleteBesideAOneFieldRecordAt11Lines", 10, "A-1", 2, ShortListCommand::kDelete, 0},
        ShortListCase{"DeleteOfTheOneFieldRecordAt11Lines", 10, "A-1", 1, ShortListCommand::kDelete, 10},
        ShortListCase{"ResetThatWouldDropTo9Lines", 9, "A-1,Name1", 1, ShortListCommand::kReset, 0},
        ShortListCase{"ResetThatDropsTo10Lines", 10, "A-1,Name1", 1, ShortListCommand::kReset, 10},
        ShortListCase{"ResetThatDropsNothingAt10Lines", 9, nullptr, 1, ShortListCommand::kReset, 10},
        ShortListCase{"ModifyToOneFieldAt10Lines", 9, nullptr, 1, ShortListCommand::kModifyToOneField, 0},
        ShortListCase{"ModifyToOneFieldAt11Lines", 10, nullptr, 1, ShortListCommand::kModifyToOneField, 11}),
    [](const ::testing::TestParamInfo<ShortListCase>& info) { return std::string(info.param.what); });

// Writes count lists of 10+n lines each and lists them as FF1 to FFn in [fHist]. It then opens
// open.scsv, which has 10 lines, the shortest list that opens.
class RecentFilesTest : public StationTest {
 protected:
  TStation& StartWithFiles(int count) {
    std::string settings = "[fHist]\r\n";
    for (int n = 1; n <= count; ++n) {
      WriteFile(Path("list" + std::to_string(n) + ".scsv"), ListText(9 + n));
      settings += "FF" + std::to_string(n) + "=" + Path("list" + std::to_string(n) + ".scsv") + "\r\n";
    }
    WriteSettings(settings);
    WriteFile(Path("open.scsv"), ListText(9));
    return Start({Path("open.scsv")});
  }
};

// FF[0] is the hidden entry for the open file. FF[1] and up list recent paths, and the FX items
// show short captions with accelerators. Opening list2 moves open.scsv to the top and takes list2
// out of the list.
TEST_F(RecentFilesTest, FilledFromTheSettingsAndSwitchedWithOneClick) {
  TStation& station = StartWithFiles(3);
  EXPECT_FALSE(station.FF[0]->Visible());
  EXPECT_EQ(station.FF[0]->Caption(), Path("open.scsv"));
  EXPECT_EQ(station.FF[1]->Caption(), Path("list1.scsv"));
  EXPECT_EQ(station.FX[1]->Caption(), "list(&1)");
  EXPECT_TRUE(station.FX[3]->Visible());
  EXPECT_FALSE(station.FX[4]->Visible());

  station.FX[2]->Click();
  EXPECT_EQ(station.ListFileName, Path("list2.scsv"));
  EXPECT_EQ(station.FF[1]->Caption(), Path("open.scsv"));
  EXPECT_EQ(station.FF[2]->Caption(), Path("list1.scsv"));
  EXPECT_EQ(station.FF[3]->Caption(), Path("list3.scsv"));

  // Shift+click removes the entry without opening it, and the hidden FF[3] leaves two entries.
  // Closing saves only FF1 and FF2.
  backend().keys_down = {ui::kVkShift};
  station.FF[2]->Click();  // Shift: removed, list3 moves up
  backend().keys_down.clear();
  EXPECT_EQ(station.ListFileName, Path("list2.scsv"));
  EXPECT_EQ(station.FF[2]->Caption(), Path("list3.scsv"));
  EXPECT_FALSE(station.FF[3]->Visible());

  ASSERT_TRUE(CloseAndEnd());
  const std::string settings = Settings();
  const std::string expected = "[fHist]\r\nFF1=" + Path("open.scsv") + "\r\nFF2=" + Path("list3.scsv") + "\r\n";
  EXPECT_NE(settings.find(expected), std::string::npos) << settings;
}

// The entry keeps its place (the next click at the same spot must not open another list)
// and the operator is told which file is gone; Shift+click still takes it off.
TEST_F(RecentFilesTest, AMissingFileIsNamedAndKeepsItsPlace) {
  TStation& station = StartWithFiles(2);
  std::filesystem::remove(Path("list1.scsv"));
  // Both menus are tried on the missing file. Each click leaves open.scsv loaded, shows one box
  // starting with the missing path and keeps both entries in place.
  for (auto* item : {station.FX[1].get(), station.FF[1].get()}) {
    backend().message_boxes.clear();
    item->Click();
    EXPECT_EQ(station.ListFileName, Path("open.scsv"));
    ASSERT_EQ(backend().message_boxes.size(), 1u);
    // rfind with start position 0 returns 0 only when the text begins with the path.
    EXPECT_EQ(backend().message_boxes[0].text.rfind(Path("list1.scsv"), 0), 0u);
    EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconInformation);
    for (size_t n : {1, 2}) {
      EXPECT_TRUE(station.FF[n]->Visible());
      EXPECT_TRUE(station.FX[n]->Visible());
    }
    EXPECT_EQ(station.FF[1]->Caption(), Path("list1.scsv"));
    EXPECT_EQ(station.FX[2]->Caption(), "list(&2)");
  }
  backend().keys_down.insert(ui::kVkShift);
  station.FF[1]->Click();
  backend().keys_down.clear();
  EXPECT_EQ(station.FF[1]->Caption(), Path("list2.scsv"));
  EXPECT_FALSE(station.FF[2]->Visible());
}

TEST_F(RecentFilesTest, AFailedSaveOfTheChangesKeepsTheListAndItsChanges) {
  TStation& station = StartWithFiles(1);
  station.TargetLines[1] += ",JA1AAA<1>";
  station.Save1->SetEnabled(true);
  // Removing write permission on open.scsv makes its save fail. Permissions are restored right
  // after the click, so the later read and cleanup work.
  chmod(Path("open.scsv").c_str(), 0444);
  // Save: it fails; not elsewhere; not discarded either.
  backend().message_box_answers = {ui::kIdYes, ui::kIdNo, ui::kIdNo};
  station.FF[1]->Click();
  chmod(Path("open.scsv").c_str(), 0644);
  ASSERT_EQ(backend().message_boxes.size(), 3u);
  EXPECT_EQ(station.ListFileName, Path("open.scsv"));
  EXPECT_TRUE(station.Save1->Enabled());
  EXPECT_NE(station.TargetLines[1].find("JA1AAA<1>"), std::string::npos);
  EXPECT_EQ(station.FF[1]->Caption(), Path("list1.scsv"));

  // This time declining the save discards the changes and opens list1. open.scsv on disk still
  // holds the 10-line list it was written with.
  backend().message_box_answers = {ui::kIdNo};
  station.FF[1]->Click();
  EXPECT_EQ(station.ListFileName, Path("list1.scsv"));
  EXPECT_FALSE(station.Save1->Enabled());
  EXPECT_EQ(ReadFile(Path("open.scsv")), ListText(9));
}

}  // namespace
