// A second start of the program file: what the second process hands over, and what the
// running main window does with it on the headless backend.
#include "app/second_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/file_names.h"
#include "app/texts.h"
#include "support/station_fixture.h"
#include "ui/message_box.h"

namespace {

using app::ParseSecondStartNote;

// Each case pairs raw bytes with what the parser should return: std::nullopt means the note is
// rejected, while an empty string is a well-formed note that names no file, which the window
// treats as a request to come to the front.
TEST(SecondStartNote, OnlyAWellFormedNoteNamesAFile) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> file;
  };
  const std::string path = "C:\\Korvax\\\x93\xb9\x82\xcc\x89w.scsv";  // 道の駅: trail bytes below 0x80 too
  // The explicit length in std::string("\0junk", 5) keeps the NUL and the junk after it, which a
  // plain literal would cut off at the NUL. The last case is kSecondStartMaxBytes letters plus a
  // NUL, one byte over the block accepted further down.
  const Case cases[] = {
      {"a path", app::SecondStartNote(path), path},
      {"no path: only come to the front", app::SecondStartNote(""), ""},
      {"what follows the NUL is not read", path + std::string("\0junk", 5), path},
      {"no NUL", path, std::nullopt},
      {"empty block", "", std::nullopt},
      {"a control character", std::string("C:\\a\tb.scsv") + '\0', std::nullopt},
      {"a line break", std::string("C:\\a\r\nb.scsv") + '\0', std::nullopt},
      {"longer than any path", std::string(app::kSecondStartMaxBytes, 'a') + '\0', std::nullopt},
  };
  for (const Case& test : cases) {
    // data() of an empty string still gives a valid pointer with size 0, so the empty-block case
    // checks the length, not a null pointer.
    EXPECT_EQ(ParseSecondStartNote(test.bytes.data(), test.bytes.size()), test.file) << test.name;
  }
  // A null pointer with a nonzero size is expected to be rejected, not read.
  EXPECT_EQ(ParseSecondStartNote(nullptr, 10), std::nullopt);
  // The limit counts the NUL: kSecondStartMaxBytes - 1 letters plus the NUL make a block of
  // exactly kSecondStartMaxBytes bytes, which parses, while the case above with one more letter
  // does not.
  const std::string longest = std::string(app::kSecondStartMaxBytes - 1, 'a') + '\0';
  EXPECT_TRUE(ParseSecondStartNote(longest.data(), longest.size()).has_value());
}

// Only the first argument is used. A leading -Inst yields no file, and a relative name comes back
// through ExpandFileName, so the last check fails if no expansion takes place.
TEST(SecondStartNote, NamesTheFirstArgumentAsAFullPath) {
  EXPECT_EQ(app::SecondStartListFile({}), "");
  EXPECT_EQ(app::SecondStartListFile({"-Inst"}), "");
  const std::string full = app::SecondStartListFile({"list.scsv", "other.scsv"});
  EXPECT_EQ(full, app::ExpandFileName("list.scsv"));
  EXPECT_NE(full, "list.scsv");
}

class SecondStartTest : public StationTest {
 protected:
  // The two lists differ in length (20 and 30 lines), so the grid's row count tells which one is
  // open.
  TStation& StartOnList() {
    WriteFile(Path("list.scsv"), ListText(20));
    WriteFile(Path("other.scsv"), ListText(30));
    return Start({Path("list.scsv")});
  }

  // Hands the note to the main window as a copy-data event, as the second process would;
  // from_this_program false stands for a block sent by some other program. The block points into
  // note and lives only for this call, so anything the window opens later from its timer must have
  // been copied out during Dispatch.
  void Receive(const std::string& note, bool from_this_program = true) {
    ui::CopyData block{app::kSecondStartCode, note.data(), note.size(), from_this_program};
    ui::Event event{ui::EventKind::kCopyData};
    event.copy_data = &block;
    station_->Dispatch(event);
  }
  // Nothing is opened until this fires the window's second-start timer on the headless backend.
  void TimerFires() { backend().Fire(station_->SecondStartTimer.Id(), ui::EventKind::kTimer); }
  std::string Caption() const { return station_->Caption(); }
  std::string CaptionOf(const std::string& name) const {
    return std::string(app::kVersionText) + Path(name);
  }
  // The handle that the copy-data service maps to the main window, to compare with the handles it
  // recorded as brought to the front.
  std::uintptr_t OwnHandle() { return app_.copy_data().HandleOf(station_->Id()); }
};

// The window is restored and raised as soon as the note arrives, but the list is switched only
// when the timer fires, and the timer is then switched off so the open is not repeated.
TEST_F(SecondStartTest, AnotherListOpensInTheRunningWindowBroughtToTheFront) {
  TStation& station = StartOnList();
  station.SetWindowState(ui::WindowState::kMinimized);
  Receive(app::SecondStartNote(Path("other.scsv")));
  EXPECT_EQ(station.GetWindowState(), ui::WindowState::kNormal);
  EXPECT_EQ(app_.copy_data().brought_to_front, std::vector<std::uintptr_t>{OwnHandle()});
  // Opened from the message loop, not while the second process waits for the answer.
  EXPECT_EQ(Caption(), CaptionOf("list.scsv"));
  TimerFires();
  EXPECT_EQ(Caption(), CaptionOf("other.scsv"));
  EXPECT_EQ(station.dGrid1.RowCount(), 31);
  EXPECT_FALSE(station.SecondStartTimer.IsEnabled());
}

TEST_F(SecondStartTest, UnsavedChangesAreAskedAboutFirst) {
  // Each answer gets a freshly started window, and the other list opens either way; only Yes
  // writes the change into list.scsv first.
  for (const int answer : {ui::kIdYes, ui::kIdNo}) {
    SCOPED_TRACE(answer == ui::kIdYes ? "saved" : "not saved");
    TStation& station = StartOnList();
    // Changing a line and enabling Save1 puts the window in the unsaved state that brings up the
    // question.
    station.TargetLines[3] = "A-3,Changed,013,Place";
    station.Save1->SetEnabled(true);
    backend().message_box_answers = {answer};
    Receive(app::SecondStartNote(Path("other.scsv")));
    TimerFires();
    ASSERT_EQ(backend().message_boxes.size(), 1u);
    EXPECT_NE(backend().message_boxes[0].text.find(app::kTextChangedSaveQuestion), std::string::npos);
    EXPECT_EQ(Caption(), CaptionOf("other.scsv"));
    EXPECT_EQ(ReadFile(Path("list.scsv")).find("Changed") != std::string::npos, answer == ui::kIdYes);
    // Clearing the recorded boxes and destroying the forms lets the next pass count its own single
    // box on a new window.
    backend().message_boxes.clear();
    ui::Application().DestroyForms();
  }
}

// While a modal box is open the timer fires without opening anything and stays enabled, so the
// open happens on a later tick.
TEST_F(SecondStartTest, WaitsWhileAMessageBoxOrDialogIsOpen) {
  TStation& station = StartOnList();
  Receive(app::SecondStartNote(Path("other.scsv")));
  backend().modal_box_open = true;
  TimerFires();
  EXPECT_EQ(Caption(), CaptionOf("list.scsv"));
  EXPECT_TRUE(station.SecondStartTimer.IsEnabled());
  backend().modal_box_open = false;
  TimerFires();
  EXPECT_EQ(Caption(), CaptionOf("other.scsv"));
}

TEST_F(SecondStartTest, TheOpenListOrNoListOnlyBringsTheWindowToTheFront) {
  // An empty note, the open list's path and the same path in capitals all count as the open list:
  // each only raises the window, and even with Save1 enabled no save question is asked.
  for (const std::string& note : {app::SecondStartNote(""), app::SecondStartNote(Path("list.scsv")),
                                  app::SecondStartNote(Path("LIST.SCSV"))}) {
    TStation& station = StartOnList();
    station.Save1->SetEnabled(true);
    Receive(note);
    TimerFires();
    EXPECT_EQ(app_.copy_data().brought_to_front.size(), 1u);
    EXPECT_TRUE(backend().message_boxes.empty());  // no save question
    EXPECT_EQ(Caption(), CaptionOf("list.scsv"));
    app_.copy_data().brought_to_front.clear();
    ui::Application().DestroyForms();
  }
}

// A path that does not exist gets a box naming it, and the open list keeps its unsaved state, with
// Save1 still enabled.
TEST_F(SecondStartTest, AMissingFileIsToldAndTheOpenListStays) {
  TStation& station = StartOnList();
  station.Save1->SetEnabled(true);
  Receive(app::SecondStartNote(Path("gone.scsv")));
  TimerFires();
  ASSERT_FALSE(backend().message_boxes.empty());
  EXPECT_NE(backend().message_boxes.back().text.find(Path("gone.scsv")), std::string::npos);
  EXPECT_EQ(Caption(), CaptionOf("list.scsv"));
  EXPECT_TRUE(station.Save1->Enabled());
}

// Malformed notes, and notes that do not come from this program, open nothing; the
// latter go the logging program's way as before.
TEST_F(SecondStartTest, NotesThatAreNotWellFormedOrNotFromThisProgramOpenNothing) {
  TStation& station = StartOnList();
  const std::string other = Path("other.scsv");
  // A note without its NUL is rejected, and one flagged as not from this program is not taken as a
  // second start; neither raises the window nor leaves the timer running.
  Receive(other);  // no NUL
  Receive(app::SecondStartNote(other), false);
  TimerFires();
  EXPECT_EQ(Caption(), CaptionOf("list.scsv"));
  EXPECT_FALSE(station.SecondStartTimer.IsEnabled());
  EXPECT_TRUE(app_.copy_data().brought_to_front.empty());
}

}  // namespace
