// Unsaved changes are never lost without the operator's word: on closing, on opening
// another list and on switching to a recent one, every way through the questions either
// writes the changes somewhere or ends at an explicit "discard", else the list stays open
// with its changes. A list that cannot be written can be saved under another name.
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "base/file_faults.h"
#include "support/station_fixture.h"
#include "targets/list_encoding.h"
#include "ui/message_box.h"

namespace {

enum class Route { kClose, kOpen, kRecent };
enum class Fault { kNone, kCutAtNul, kReadOnly };

struct SettleCase {
  const char* what;
  Fault fault;
  std::vector<int> answers;
  std::optional<std::string> save_as;  // the save dialog's answer
  bool leaves;                         // the list is left (closed or switched)
  const char* saved_in;                // the file that gets the changes, or none
  friend void PrintTo(const SettleCase& c, std::ostream* out) { *out << c.what; }
};

constexpr char kDiscardQuestion[] = "\x95\xcf\x8dX\x82\xcd\x82\xdc\x82\xbe";  // 変更はまだ
constexpr int kYes = ui::kIdYes, kNo = ui::kIdNo, kCancel = ui::kIdCancel;

const SettleCase kSettleCases[] = {
    {"no discards", Fault::kNone, {kNo}, std::nullopt, true, nullptr},
    {"cancel keeps", Fault::kNone, {kCancel}, std::nullopt, false, nullptr},
    {"yes saves", Fault::kNone, {kYes}, std::nullopt, true, "list.scsv"},
    {"cut file: save over it", Fault::kCutAtNul, {kYes, kYes}, std::nullopt, true, "list.scsv"},
    {"cut file: kept, saved elsewhere", Fault::kCutAtNul, {kYes, kNo}, "elsewhere.scsv", true,
     "elsewhere.scsv"},
    {"cut file: kept, no dialog, keep the changes", Fault::kCutAtNul, {kYes, kNo, kNo},
     std::nullopt, false, nullptr},
    {"cut file: kept, no dialog, discard", Fault::kCutAtNul, {kYes, kNo, kYes}, std::nullopt,
     true, nullptr},
    {"cut file: escape", Fault::kCutAtNul, {kCancel}, std::nullopt, false, nullptr},
    {"read-only: saved elsewhere", Fault::kReadOnly, {kYes, kYes}, "elsewhere.scsv", true,
     "elsewhere.scsv"},
    {"read-only: not elsewhere, keep the changes", Fault::kReadOnly, {kYes, kNo, kNo},
     std::nullopt, false, nullptr},
    {"read-only: dialog cancelled, discard", Fault::kReadOnly, {kYes, kYes, kYes}, std::nullopt,
     true, nullptr},
};

const char* RouteName(Route route) {
  switch (route) {
    case Route::kClose:
      return "_Close";
    case Route::kOpen:
      return "_Open";
    default:
      return "_Recent";
  }
}

class SettleTest : public StationTest,
                   public ::testing::WithParamInterface<std::tuple<SettleCase, Route>> {};

TEST_P(SettleTest, ChangesAreSavedSomewhereOrGivenUpInSoManyWords) {
  const auto& [c, path] = GetParam();
  const std::string list_bytes =
      ListText(9) + (c.fault == Fault::kCutAtNul ? std::string("\0tail,x,y,z\r\n", 13) : "");
  WriteFile(Path("list.scsv"), list_bytes);
  WriteFile(Path("other.scsv"), ListText(12));
  WriteSettings("[fHist]\r\nFF1=" + Path("other.scsv") + "\r\n");
  TStation& station = Start({Path("list.scsv")});
  station.TargetLines[2] += ",JA1AAA<3>";
  station.Save1->SetEnabled(true);
  const std::vector<std::string> changed = station.TargetLines;
  std::string changed_bytes;
  for (const auto& line : changed) changed_bytes += line + "\r\n";
  backend().message_boxes.clear();
  backend().message_box_answers.assign(c.answers.begin(), c.answers.end());
  backend().save_dialog_answers = {c.save_as ? std::optional(Path(*c.save_as)) : std::nullopt};
  if (c.fault == Fault::kReadOnly) chmod(Path("list.scsv").c_str(), 0444);

  bool left = false;
  switch (path) {
    case Route::kClose:
      left = CloseAndEnd();
      break;
    case Route::kOpen:
      backend().open_dialog_answers = {Path("other.scsv")};
      station.O1->Click();
      left = station.ListFileName == Path("other.scsv");
      break;
    case Route::kRecent:
      station.FF[1]->Click();
      left = station.ListFileName == Path("other.scsv");
      break;
  }
  chmod(Path("list.scsv").c_str(), 0644);

  EXPECT_TRUE(backend().message_box_answers.empty()) << "every answer was asked for";
  EXPECT_EQ(left, c.leaves);
  const std::string saved_in = c.saved_in != nullptr ? c.saved_in : "";
  EXPECT_EQ(ReadFile(Path("list.scsv")), saved_in == "list.scsv" ? changed_bytes : list_bytes);
  EXPECT_EQ(ReadFile(Path("elsewhere.scsv")), saved_in == "elsewhere.scsv" ? changed_bytes : "");
  // The first question always offers Cancel; a discard is never the default.
  ASSERT_FALSE(backend().message_boxes.empty());
  EXPECT_EQ(backend().message_boxes[0].flags & ui::kMbButtonMask, ui::kMbYesNoCancel);
  for (const auto& box : backend().message_boxes) {
    if (box.text.starts_with(kDiscardQuestion)) {
      EXPECT_TRUE(box.flags & ui::kMbDefButton2);
    }
  }
  if (!c.leaves) {
    EXPECT_EQ(station.ListFileName, Path("list.scsv"));
    EXPECT_EQ(station.TargetLines, changed);
    EXPECT_TRUE(station.Save1->Enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SettleTest,
    ::testing::Combine(::testing::ValuesIn(kSettleCases),
                       ::testing::Values(Route::kClose, Route::kOpen, Route::kRecent)),
    [](const auto& info) {
      std::string name;
      for (const char* p = std::get<0>(info.param).what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name + RouteName(std::get<1>(info.param));
    });

// A file that cannot be written: Ctrl+S offers the save dialog, and the file written
// there becomes the open list.
TEST_F(StationTest, AReadOnlyListIsSavedUnderAnotherNameThatBecomesTheOpenList) {
  WriteFile(Path("list.scsv"), ListText(9));
  TStation& station = Start({Path("list.scsv")});
  station.TargetLines[2] += ",JA1AAA<3>";
  station.Save1->SetEnabled(true);
  chmod(Path("list.scsv").c_str(), 0444);
  backend().save_dialog_answers = {Path("copy.scsv")};
  backend().message_box_answers = {ui::kIdYes};
  station.Save1->Click();
  chmod(Path("list.scsv").c_str(), 0644);

  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_NE(backend().message_boxes[0].text.find("list.scsv"), std::string::npos);
  ASSERT_EQ(backend().save_dialogs.size(), 1u);
  EXPECT_EQ(backend().save_dialogs[0].file_name, Path("list.scsv"));
  EXPECT_EQ(backend().save_dialogs[0].default_ext, "SCSV");
  EXPECT_EQ(ReadFile(Path("list.scsv")), ListText(9));
  EXPECT_NE(ReadFile(Path("copy.scsv")).find("JA1AAA<3>\r\n"), std::string::npos);
  EXPECT_EQ(station.ListFileName, Path("copy.scsv"));
  EXPECT_EQ(station.Caption(), "Sorvano Ver5.6b\x81@" + Path("copy.scsv"));
  EXPECT_EQ(station.FF[1]->Caption(), Path("list.scsv"));
  EXPECT_FALSE(station.Save1->Enabled());
  EXPECT_TRUE(CloseAndEnd());
  EXPECT_NE(Settings().find("File=" + Path("copy.scsv") + "\r\n"), std::string::npos);
}

// Lines that hold something but are not records are named on load and kept beside the
// list before the first save that would drop them from it; a record whose quote is never
// closed is kept byte for byte.
TEST_F(StationTest, UnreadLinesAreNamedAndKeptBesideTheListBeforeASave) {
  const std::string open_quote = "A-7,\"Open, quote,0107";
  std::string text = ListText(9);
  text.insert(text.find("A-4,"), "typed by hand\r\n\r\n   \r\n");  // lines 5, 6, 7
  text.insert(text.find("A-6,"), open_quote + "\r\n");            // line 10
  WriteFile(Path("list.scsv"), text);
  TStation& station = Start({Path("list.scsv")});

  ASSERT_EQ(backend().message_boxes.size(), 1u);
  const auto& box = backend().message_boxes[0];
  EXPECT_EQ(box.flags, ui::kMbOk | ui::kMbIconWarning);
  EXPECT_EQ(box.text.rfind(Path("list.scsv"), 0), 0u);
  EXPECT_NE(box.text.find("\x81j\x81" "F5\r\n"), std::string::npos) << box.text;  // ）：5
  EXPECT_NE(box.text.find("\x81j\x81" "F10\r\n"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(Path("list.scsv.unread.txt")), std::string::npos);
  EXPECT_EQ(station.dGrid1.RowCount(), 11);
  EXPECT_EQ(station.TargetLines[6], open_quote);

  station.Save1->SetEnabled(true);
  station.Save1->Click();
  station.Save1->SetEnabled(true);
  station.Save1->Click();  // once kept, not again
  EXPECT_EQ(ReadFile(Path("list.scsv.unread.txt")), "typed by hand\r\n");
  EXPECT_NE(ReadFile(Path("list.scsv")).find("\r\n" + open_quote + "\r\n"), std::string::npos);

  // A later load of the same file adds to what was kept, never replacing it.
  WriteFile(Path("list.scsv"), ListText(9) + "again\r\n");
  backend().open_dialog_answers = {Path("list.scsv")};
  station.O1->Click();
  station.Save1->SetEnabled(true);
  station.Save1->Click();
  EXPECT_EQ(ReadFile(Path("list.scsv.unread.txt")), "typed by hand\r\nagain\r\n");
}

}  // namespace

namespace {

// A program that ends without the close question (a crash) leaves a recovery copy of the
// changed list; the next load offers it. Saving or giving up the changes removes it.
TEST_F(StationTest, ARecoveryCopyOfChangesOutlivesAnUnexpectedEnd) {
  const std::string original = ListText(9);
  WriteFile(Path("list.scsv"), original);
  const std::string copy = Path("list.scsv.recover");
  TStation* station = &Start({Path("list.scsv")});
  station->RecoverTimerTimer();
  EXPECT_FALSE(std::filesystem::exists(copy)) << "nothing changed yet";
  station->TargetLines[2] += ",JA1AAA<3>";
  station->Save1->SetEnabled(true);
  station->RecoverTimerTimer();
  const std::vector<std::string> changed = station->TargetLines;
  std::string changed_bytes;
  for (const auto& line : changed) changed_bytes += line + "\r\n";
  EXPECT_EQ(ReadFile(copy), changed_bytes);
  station->TargetLines[3] += ",JA2BBB<4>";  // a further edit is copied again
  station->RecoverTimerTimer();
  EXPECT_NE(ReadFile(copy).find("JA2BBB<4>"), std::string::npos);
  station->TargetLines = changed;
  station->RecoverTimerTimer();

  ui::Application().DestroyForms();  // no close question: the program just ends
  backend().message_boxes.clear();
  backend().message_box_answers = {ui::kIdYes};
  station = &Start({Path("list.scsv")});
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_NE(backend().message_boxes[0].text.find(copy), std::string::npos);
  EXPECT_EQ(station->TargetLines, changed);
  EXPECT_TRUE(station->Save1->Enabled());
  EXPECT_EQ(ReadFile(Path("list.scsv")), original);

  station->Save1->Click();
  EXPECT_EQ(ReadFile(Path("list.scsv")), changed_bytes);
  EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(StationTest, ADeclinedRecoveryCopyIsKeptAndAGivenUpOneRemoved) {
  WriteFile(Path("list.scsv"), ListText(9));
  const std::string copy = Path("list.scsv.recover");
  WriteFile(copy, ListText(10));
  WriteFile(copy + "1", "older copy");
  backend().message_box_answers = {ui::kIdNo};
  TStation& station = Start({Path("list.scsv")});
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_NE(backend().message_boxes[0].text.find(copy + "2"), std::string::npos);
  EXPECT_EQ(station.dGrid1.RowCount(), 10);
  EXPECT_FALSE(station.Save1->Enabled());
  EXPECT_EQ(ReadFile(copy + "2"), ListText(10));
  EXPECT_EQ(ReadFile(copy + "1"), "older copy");

  station.TargetLines[2] += ",JA1AAA<3>";
  station.Save1->SetEnabled(true);
  station.RecoverTimerTimer();
  EXPECT_TRUE(std::filesystem::exists(copy));
  backend().message_box_answers = {ui::kIdNo};  // close without saving
  EXPECT_TRUE(CloseAndEnd());
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_EQ(ReadFile(Path("list.scsv")), ListText(9));
  // A copy older than its list is not offered, and is kept aside all the same.
  WriteFile(copy, ListText(11));
  std::filesystem::last_write_time(copy, std::filesystem::last_write_time(Path("list.scsv")) -
                                             std::chrono::hours(1));
  backend().message_boxes.clear();
  Start({Path("list.scsv")});
  EXPECT_TRUE(backend().message_boxes.empty());
  EXPECT_EQ(ReadFile(copy + "3"), ListText(11));
}

}  // namespace

namespace {

TEST(ListEncoding, TellsUtf8FromShiftJis) {
  const std::pair<std::string, bool> cases[] = {
      {"No,Name\r\nA-1,plain\r\n", false},
      {"\x93\xb9\x82\xcc\x89w,\x88\xea\x97\x97", false},          // 道の駅,一覧 in Shift-JIS
      {"\xb1\xb2\xb3", false},                                    // half-width kana
      {"\xE9\x81\x93\xE3\x81\xAE\xE9\xA7\x85", true},             // 道の駅 in UTF-8
      {"\xEF\xBB\xBFNo,Name", true},                              // a byte-order mark alone
      {"\xE9\x81", false},                                        // cut short
      {"\xC0\xAF", false},                                        // overlong
  };
  for (const auto& [bytes, utf8] : cases) EXPECT_EQ(targets::LooksLikeUtf8(bytes), utf8) << bytes;
}

// A list written in UTF-8 is offered to be read as UTF-8; it is then shown in Shift-JIS,
// a character Shift-JIS cannot hold is named as replaced, and a save writes Shift-JIS.
TEST_F(StationTest, AUtf8ListIsReadAsUtf8OnRequestAndSavedAsShiftJis) {
  const std::string utf8_station = "\xE9\x81\x93\xE3\x81\xAE\xE9\xA7\x85";  // 道の駅
  const std::string sjis_station = "\x93\xb9\x82\xcc\x89w";
  std::string text = "\xEF\xBB\xBF" + ListText(9);
  text.replace(text.find("Name1"), 5, utf8_station);
  text.replace(text.find("Name2"), 5, "caf\xC3\xA9\xF0\x9F\x93\xBB");  // café📻: no é or 📻 in Shift-JIS
  WriteFile(Path("utf8.scsv"), text);
  WriteFile(Path("plain.scsv"), ListText(9));

  backend().message_box_answers = {ui::kIdYes};
  TStation& station = Start({Path("utf8.scsv")});
  ASSERT_EQ(backend().message_boxes.size(), 2u);
  EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbYesNo | ui::kMbIconQuestion);
  EXPECT_NE(backend().message_boxes[0].text.find("Shift-JIS"), std::string::npos);
  EXPECT_NE(backend().message_boxes[1].text.find("\x81i2 \x82\xa9\x8f\x8a"), std::string::npos)
      << backend().message_boxes[1].text;  // （1 か所）
  EXPECT_EQ(station.TargetLines[0], "No,Name,Code,Place,Worked,Award");
  EXPECT_EQ(station.TargetLines[1], "A-1," + sjis_station + ",011,Place");
  EXPECT_EQ(station.TargetLines[2], "A-2,caf??,012,Place");
  station.Save1->SetEnabled(true);
  station.Save1->Click();
  EXPECT_EQ(ReadFile(Path("utf8.scsv")).rfind("No,Name,", 0), 0u);
  EXPECT_NE(ReadFile(Path("utf8.scsv")).find("A-1," + sjis_station + ","), std::string::npos);

  // Declined, the bytes are taken as they are; a Shift-JIS list is never asked about.
  WriteFile(Path("utf8.scsv"), text);
  backend().message_boxes.clear();
  backend().open_dialog_answers = {Path("utf8.scsv")};
  backend().message_box_answers = {ui::kIdNo};
  station.O1->Click();
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_EQ(station.TargetLines[1], "A-1," + utf8_station + ",011,Place");
  backend().open_dialog_answers = {Path("plain.scsv")};
  station.O1->Click();
  EXPECT_EQ(backend().message_boxes.size(), 1u);
}

}  // namespace

namespace {

// A list read only in part (cut at a NUL, or at the line limit): after the operator chose
// to leave its file as it is, the save dialog proposes that very file; taking it must not
// cut the file short after all. The changes stay open or go to another file.
enum class PartialFault { kCutAtNul, kTooManyLines };
enum class PartialRoute { kCtrlS, kClose };

struct PartialSaveCase {
  const char* name;
  PartialFault fault;
  PartialRoute route;
  friend void PrintTo(const PartialSaveCase& c, std::ostream* out) { *out << c.name; }
};

const PartialSaveCase kPartialSaveCases[] = {
    {"CutAtNul_CtrlS", PartialFault::kCutAtNul, PartialRoute::kCtrlS},
    {"CutAtNul_Close", PartialFault::kCutAtNul, PartialRoute::kClose},
    {"TooManyLines_CtrlS", PartialFault::kTooManyLines, PartialRoute::kCtrlS},
};

class PartialSaveElsewhereTest : public StationTest,
                                 public ::testing::WithParamInterface<PartialSaveCase> {};

TEST_P(PartialSaveElsewhereTest, TheFileKeptAsItIsIsNotWrittenThroughTheSaveDialog) {
  const PartialSaveCase& c = GetParam();
  const std::string bytes = c.fault == PartialFault::kCutAtNul
                                ? ListText(9) + std::string("\0tail,x,y,z\r\n", 13)
                                : ListText(30003);
  WriteFile(Path("list.scsv"), bytes);
  TStation& station = Start({Path("list.scsv")});
  ASSERT_TRUE(station.ListIsPartial);
  station.TargetLines[2] += ",JA1AAA<3>";
  station.Save1->SetEnabled(true);
  backend().message_boxes.clear();
  // No to writing over the file that was read in part, then the save dialog's proposal
  // (the list's own name) taken as it stands; after that, keep the changes.
  if (c.route == PartialRoute::kCtrlS) {
    backend().message_box_answers = {ui::kIdNo, ui::kIdOk, ui::kIdNo, ui::kIdNo};
  } else {
    backend().message_box_answers = {ui::kIdYes, ui::kIdNo, ui::kIdOk, ui::kIdNo, ui::kIdNo};
  }
  backend().save_dialog_answers = {Path("list.scsv")};
  if (c.route == PartialRoute::kCtrlS) {
    station.Save1->Click();
  } else {
    CloseAndEnd();
  }
  ASSERT_FALSE(backend().save_dialogs.empty());
  EXPECT_EQ(backend().save_dialogs[0].file_name, Path("list.scsv"));
  // Compared as a whole, not printed: the long list would fill the log.
  EXPECT_TRUE(ReadFile(Path("list.scsv")) == bytes) << "the file the operator chose to keep was cut";
}

INSTANTIATE_TEST_SUITE_P(Routes, PartialSaveElsewhereTest, ::testing::ValuesIn(kPartialSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program ends without the close question (killed, a crash, the power) while a list
// opened during the run has unsaved changes. The settings file still names the list of an
// earlier run, so the next start opens that one; it must still say that changes of the
// other list are waiting, instead of leaving them unmentioned beside a list that is not
// even in the recent files yet.
TEST_F(StationTest, AfterAnUnexpectedEndTheNextStartTellsOfChangesToAListOpenedDuringTheRun) {
  WriteFile(Path("a.scsv"), ListText(9));
  WriteFile(Path("b.scsv"), ListText(12));
  WriteSettings("[Main]\r\nFile=" + Path("a.scsv") + "\r\n");
  TStation* station = &Start({});
  ASSERT_EQ(station->ListFileName, Path("a.scsv"));
  backend().open_dialog_answers = {Path("b.scsv")};
  station->O1->Click();
  ASSERT_EQ(station->ListFileName, Path("b.scsv"));
  station->TargetLines[2] += ",JA1AAA<3>";
  station->Save1->SetEnabled(true);
  station->RecoverTimerTimer();
  ASSERT_TRUE(std::filesystem::exists(Path("b.scsv.recover")));

  // What a killed process leaves: the settings file as it was on disk at that moment
  // (this program writes it only when the window is destroyed).
  const std::string settings_on_disk = Settings();
  ui::Application().DestroyForms();
  WriteSettings(settings_on_disk);

  backend().message_boxes.clear();
  backend().message_box_answers = {ui::kIdYes};
  station = &Start({});
  bool told = station->ListFileName == Path("b.scsv") && station->Save1->Enabled();
  for (const auto& box : backend().message_boxes) {
    if (box.text.find(Path("b.scsv")) != std::string::npos) told = true;
  }
  EXPECT_TRUE(told) << "b.scsv's unsaved changes are not mentioned; the open list is "
                    << station->ListFileName;
  EXPECT_TRUE(std::filesystem::exists(Path("b.scsv.recover")));
}

}  // namespace

namespace {

// The recovery copy cannot be written (a full disk, a folder where no new file may be
// made): a crash would then take the changes with it, and the operator, who is not told,
// goes on as if they were safe. The first failure is told, once, not at every change.
TEST_F(StationTest, ARecoveryCopyThatCannotBeWrittenIsToldOnce) {
  WriteFile(Path("list.scsv"), ListText(9));
  TStation& station = Start({Path("list.scsv")});
  backend().message_boxes.clear();
  station.TargetLines[2] += ",JA1AAA<3>";
  station.Save1->SetEnabled(true);
  platform::faults::FailStep(1);
  station.RecoverTimerTimer();
  platform::faults::FailStep(0);
  ASSERT_FALSE(std::filesystem::exists(Path("list.scsv.recover")));
  EXPECT_EQ(backend().message_boxes.size(), 1u) << "no word that the changes have no copy";
  station.RecoverTimerTimer();  // nothing changed since: no second box
  EXPECT_LE(backend().message_boxes.size(), 1u);
}

}  // namespace

namespace {

// A new target typed into the line above the grid in edit mode, not yet added (追加) or
// applied (修正): closing the window or opening another list drops it without a word,
// because the unsaved-changes flag only knows the list. The operator is asked, or the
// text stays.
enum class TypedRoute { kClose, kOpen };
void PrintTo(TypedRoute route, std::ostream* out) { *out << (route == TypedRoute::kClose ? "Close" : "Open"); }

class TypedTextTest : public StationTest, public ::testing::WithParamInterface<TypedRoute> {};

TEST_P(TypedTextTest, TextTypedInEditModeIsNotDroppedWithoutAWord) {
  WriteFile(Path("list.scsv"), ListText(9));
  WriteFile(Path("other.scsv"), ListText(12));
  TStation& station = Start({Path("list.scsv")});
  station.N5->Click();  // edit mode
  station.Timer2Timer();
  const std::string typed = "A-99,A target typed by hand,0199,Town";
  station.Edit2.SetText(typed);
  backend().message_boxes.clear();
  backend().message_box_answers = {ui::kIdCancel, ui::kIdCancel};
  bool left = false;
  if (GetParam() == TypedRoute::kClose) {
    left = CloseAndEnd();
  } else {
    backend().open_dialog_answers = {Path("other.scsv")};
    station.O1->Click();
    left = station.ListFileName == Path("other.scsv");
  }
  EXPECT_TRUE(!backend().message_boxes.empty() || (!left && station.Edit2.Text() == typed))
      << "the typed target went without a question";
}

INSTANTIATE_TEST_SUITE_P(Routes, TypedTextTest,
                         ::testing::Values(TypedRoute::kClose, TypedRoute::kOpen),
                         [](const auto& info) {
                           return std::string(info.param == TypedRoute::kClose ? "Close" : "Open");
                         });

}  // namespace

namespace {

// A list refused as too short because of what could not be read: the reason names it (the
// line at which a NUL ended the text, the lines that hold no record), so that the operator
// can mend the file; "only 8 targets" alone does not say which of the file's targets went.
struct RefusedCase {
  const char* name;
  std::string bytes;
  const char* named;  // what the refusal must name
  friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedListTest : public StationTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedListTest, TheRefusalNamesTheLinesThatCouldNotBeRead) {
  const RefusedCase& c = GetParam();
  WriteFile(Path("bad.scsv"), c.bytes);
  WriteFile(Path("good.scsv"), ListText(9));
  backend().open_dialog_answers = {Path("good.scsv")};
  Start({Path("bad.scsv")});
  ASSERT_FALSE(backend().message_boxes.empty());
  std::string text = backend().message_boxes[0].text;
  const size_t path_at = text.find(Path("bad.scsv"));
  ASSERT_NE(path_at, std::string::npos);
  text.erase(path_at, Path("bad.scsv").size());  // the folder's name holds digits too
  EXPECT_NE(text.find(c.named), std::string::npos) << text;
}

std::string ListWithLine(int records, int at, const std::string& line) {
  std::string text = "No,Name,Code,Place,Worked,Award\r\n";
  for (int n = 1; n <= records; ++n) {
    if (n + 1 == at) text += line + "\r\n";
    text += "A-" + std::to_string(n) + ",Name,01" + std::to_string(n) + ",Place\r\n";
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RefusedListTest,
    ::testing::Values(RefusedCase{"CutAtNul", ListWithLine(12, 6, std::string("\0", 1)), "6"},
                      RefusedCase{"OneFieldLine", ListWithLine(8, 7, "A-9 typed by hand"), "7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A recovery copy that the operator put off with Cancel ("not now") is to be offered again
// at the next open. Whatever happens to the list in between (new edits copied every
// second, or those edits given up on closing), the changes it holds must still be there.
enum class AfterPutOff { kNewEditsCopied, kNewEditsGivenUp };
void PrintTo(AfterPutOff after, std::ostream* out) {
  *out << (after == AfterPutOff::kNewEditsCopied ? "NewEditsCopied" : "NewEditsGivenUp");
}

class PutOffRecoveryTest : public StationTest, public ::testing::WithParamInterface<AfterPutOff> {};

TEST_P(PutOffRecoveryTest, ARecoveryCopyPutOffWithCancelIsNotOverwrittenOrRemoved) {
  WriteFile(Path("list.scsv"), ListText(9));
  const std::string copy = Path("list.scsv.recover");
  const std::string waiting = ListText(10);  // the changes of an earlier run
  WriteFile(copy, waiting);
  backend().message_box_answers = {ui::kIdCancel};
  TStation& station = Start({Path("list.scsv")});
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  ASSERT_EQ(station.dGrid1.RowCount(), 10) << "the list itself is open";

  station.TargetLines[2] += ",JA1AAA<3>";
  station.Save1->SetEnabled(true);
  if (GetParam() == AfterPutOff::kNewEditsCopied) {
    station.RecoverTimerTimer();
  } else {
    backend().message_box_answers = {ui::kIdNo};  // these new changes are given up
    ASSERT_TRUE(CloseAndEnd());
  }

  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("list.scsv.recover", 0) == 0 && ReadFile(entry.path().string()) == waiting) kept = true;
  }
  EXPECT_TRUE(kept) << "the changes the operator put off with Cancel are gone";
}

INSTANTIATE_TEST_SUITE_P(Routes, PutOffRecoveryTest,
                         ::testing::Values(AfterPutOff::kNewEditsCopied, AfterPutOff::kNewEditsGivenUp),
                         [](const auto& info) {
                           return std::string(info.param == AfterPutOff::kNewEditsCopied ? "NewEditsCopied"
                                                                                         : "NewEditsGivenUp");
                         });

// The first recovery copy of a list opened during the run cannot be written (the operator
// is told); a later one can. After an unexpected end the next start opens the list named
// in the settings, and must still tell of the other list's waiting changes.
TEST_F(StationTest, ARecoveryCopyWrittenAfterAFailedFirstTryIsStillToldOfAtTheNextStart) {
  WriteFile(Path("a.scsv"), ListText(9));
  WriteFile(Path("b.scsv"), ListText(12));
  WriteSettings("[Main]\r\nFile=" + Path("a.scsv") + "\r\n");
  TStation* station = &Start({});
  backend().open_dialog_answers = {Path("b.scsv")};
  station->O1->Click();
  ASSERT_EQ(station->ListFileName, Path("b.scsv"));
  station->TargetLines[2] += ",JA1AAA<3>";
  station->Save1->SetEnabled(true);
  platform::faults::FailStep(1);
  station->RecoverTimerTimer();  // told: no copy
  platform::faults::FailStep(0);
  station->TargetLines[3] += ",JA2BBB<4>";
  station->RecoverTimerTimer();  // this one is written
  ASSERT_TRUE(std::filesystem::exists(Path("b.scsv.recover")));

  const std::string settings_on_disk = Settings();
  ui::Application().DestroyForms();  // killed: no close question
  WriteSettings(settings_on_disk);

  backend().message_boxes.clear();
  backend().message_box_answers = {ui::kIdYes, ui::kIdYes};
  station = &Start({});
  bool told = station->ListFileName == Path("b.scsv") && station->Save1->Enabled();
  for (const auto& box : backend().message_boxes) {
    if (box.text.find(Path("b.scsv")) != std::string::npos) told = true;
  }
  EXPECT_TRUE(told) << "b.scsv's changes have a recovery copy, but the start does not mention them";
}

}  // namespace
