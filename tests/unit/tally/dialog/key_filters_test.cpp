/*
 * Tests the dialog's key filters: kana-lock normalisation, the fixed-form date box, the record box
 * where digits overwrite, and the check for keys typed into a bracket field. ExpectTyping runs a
 * tally::CaretText through a filter one key at a time, so the filters are tested without a window.
 * The DialogTest cases type into TSorvaB's real boxes through the fixture's backend. There Type
 * returns the key the box lets through, or 0 when the box swallows it, and PlaceCaret sets the
 * caret or selection that the filter must follow.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "tally/dialog/sorva_b_key_filters.h"
#include "ui/keys.h"

namespace {

using ui::kVkDelete;
using ui::kVkF1;
constexpr int kBackspace = ui::kVkBack;  // also the character Backspace types

TEST(NormalizeKanaKey, KanaLockKeysGiveTheirLatinCharacter) {
  const std::pair<int, int> cases[] = {
      {0xC1, 'A'},  // ﾁ
      {0xC2, 'Z'},  // ﾂ
      {0xC7, '1'},  // ﾇ
      {0xDC, '0'},  // ﾜ
      {0xD2, '/'},  // ﾒ
      {0xCE, '-'},  // ﾎ
      {0xDB, 0xDB},  // ﾛ is on no key of the table
      {0xB0, 0xB0},  // outside 0xB1..0xDD
      {'q', 'Q'},
      {'5', '5'},
  };
  for (const auto& [key, expected] : cases) {
    // Streaming the key code into the failure message shows which row of the table failed.
    EXPECT_EQ(tally::NormalizeKanaKey(key), expected) << key;
  }
}

struct TypingCase {
  const char* name;
  const char* start;
  int caret;
  std::vector<int> keys;
  const char* text;
  int caret_after;
  int selected = 0;  // bytes selected after the caret before the first key
};

// Types the case's keys into its box through `type` and compares text and caret.
void ExpectTyping(const TypingCase& test, void (*type)(tally::CaretText&, int)) {
  SCOPED_TRACE(test.name);
  // Here selected counts the bytes after the caret, so {start, caret, selected} describes the
  // state before the first key.
  tally::CaretText box{test.start, test.caret, test.selected};
  for (int key : test.keys) type(box, key);
  EXPECT_EQ(box.text, test.text);
  EXPECT_EQ(box.caret, test.caret_after);
}

TEST(TypeStartDateKey, DigitsFillTheFixedForm) {
  // In the fixed form, 'caret' is a byte index that skips the slashes. Six digits typed from 0
  // leave it at 8, and a digit typed at 8 overwrites the last digit instead of adding a ninth.
  const TypingCase cases[] = {
      {"from the start", "00/00/00", 0, {'1', '2', '3', '4', '5', '6'}, "12/34/56", 8},
      {"at the end the last digit is replaced", "12/34/56", 8, {'7'}, "12/34/57", 8},
      {"kana lock digits", "00/00/00", 0, {0xC7, 0xCC}, "12/00/00", 2},
      {"backspace, letters and signs change nothing", "12/34/56", 4,
       {kBackspace, 'a', '/', 0x16}, "12/34/56", 4},
      {"a short text grows without breaking", "", 0, {'1', '2', '3'}, "123", 3},
      {"a selection counts from its start", "00/00/00", 0, {'3'}, "30/00/00", 1, 8},
  };
  for (const TypingCase& test : cases) ExpectTyping(test, tally::TypeStartDateKey);
}

TEST(TypeStartRecordKey, DigitsOverwriteAndBackspaceDeletes) {
  // Digits overwrite from the caret: "100" with the caret at 0 and the keys 2 and 5 gives "250"
  // with the caret at 2. Past the end, a digit is appended.
  const TypingCase cases[] = {
      {"overwrite from the start", "100", 0, {'2', '5'}, "250", 2},
      {"append at the end", "12", 2, {'3'}, "123", 3},
      {"backspace", "123", 3, {kBackspace, kBackspace}, "1", 1},
      {"backspace at the start", "123", 0, {kBackspace}, "123", 0},
      {"other keys refused", "12", 1, {'a', '-', ' ', 0xC7}, "12", 1},
      {"a digit replaces the selection", "123", 0, {'5'}, "5", 1, 3},
      {"backspace deletes the selection", "1234", 1, {kBackspace}, "14", 1, 2},
      {"a selection leaves other keys alone", "123", 0, {'x'}, "123", 0, 3},
  };
  for (const TypingCase& test : cases) ExpectTyping(test, tally::TypeStartRecordKey);
}

TEST(BracketKeyAllowed, RefusesWhatAWorkedFieldReadsAsData) {
  // Digits, ':' and capitals are refused together with the listed codes. Lowercase letters,
  // brackets, '*' and Backspace pass.
  for (int key : std::vector<int>{'0', '9', ':', 'A', 'Z', 0x81, 0xE0, 0x3010}) {
    EXPECT_FALSE(tally::BracketKeyAllowed(key)) << key;
  }
  for (int key : std::vector<int>{'<', '[', '(', 'a', '*', 0xA2, kBackspace}) {
    EXPECT_TRUE(tally::BracketKeyAllowed(key)) << key;
  }
}

// The filters as the dialog's boxes apply them to typed keys.
TEST_F(DialogTest, TheBoxesFilterTypedKeys) {
  StartWith();
  WorkDialog([this](TSorvaB& dialog) {
    // Edit1 passes 'c' on as 'C', while Edit2 swallows '1'.
    EXPECT_EQ(Type(dialog.Edit1, 'c'), 'C');
    EXPECT_EQ(Type(dialog.Edit2, '1'), 0);
    EXPECT_EQ(Type(dialog.Edit3, ':'), 0);
    EXPECT_EQ(Type(dialog.Edit3, '['), '[');

    Enter(dialog.Edit5);
    // The trailing byte is the kana-lock '1' from the first test, so it enters the date as a
    // digit.
    TypeText(dialog.Edit5, "1234\xc7");
    EXPECT_EQ(dialog.Edit5.Text(), "12/34/10");
    // Delete is swallowed on key-down, so it cannot break the slashes of the form.
    EXPECT_EQ(Type(dialog.Edit5, kVkDelete, ui::EventKind::kKeyDown), 0);
    backend().PlaceCaret(dialog.Edit5.Id(), 6);
    TypeText(dialog.Edit5, "9");
    EXPECT_EQ(dialog.Edit5.Text(), "12/34/90");

    dialog.Spin1.SetText("500");
    Enter(dialog.Spin1);
    // The 'x' is refused. The '7' overwrites the first digit of "500", and the box's own caret
    // moves to 1 along with it.
    TypeText(dialog.Spin1, "7x");
    EXPECT_EQ(dialog.Spin1.Text(), "700");
    EXPECT_EQ(backend().Find(dialog.Spin1.Id())->caret, 1);  // the visible caret follows
    backend().PlaceCaret(dialog.Spin1.Id(), 3);
    // Type returns 0 because the filter deletes the character itself. With the caret at 3, "700"
    // becomes "70" and the caret moves to 2.
    EXPECT_EQ(Type(dialog.Spin1, kBackspace), 0);
    EXPECT_EQ(dialog.Spin1.Text(), "70");
    EXPECT_EQ(backend().Find(dialog.Spin1.Id())->caret, 2);
  });
}

// The boxes act where the operator clicked or what they selected, not where the program
// last put the caret: after a click behind "1", a 5 gives "15", not "5"; a click before
// the sixth character of the date puts a 3 into the day.
TEST_F(DialogTest, TypedDigitsGoWhereTheOperatorPutTheCaret) {
  struct Case {
    const char* name;
    bool date_box;
    const char* start;
    ui::TextSelection clicked;
    const char* keys;
    const char* text;
    int caret_after;
  };
  const Case cases[] = {
      {"record: after the 1", false, "1", {1, 1}, "5", "15", 2},
      {"record: in the middle", false, "1000", {2, 2}, "5", "1050", 3},
      {"record: all selected", false, "250", {0, 3}, "7", "7", 1},
      {"record: part selected, backspace", false, "12345", {1, 3}, "\b", "145", 1},
      {"date: before the sixth character", true, "00/00/00", {5, 5}, "3", "00/00/30", 7},
      {"date: on the month", true, "00/00/00", {3, 3}, "12", "00/12/00", 5},
      {"date: all selected", true, "21/04/01", {0, 8}, "3", "31/04/01", 1},
  };
  StartWith();
  WorkDialog([&](TSorvaB& dialog) {
    for (const Case& test : cases) {
      SCOPED_TRACE(test.name);
      // The cast gives both arms of the conditional the same type, so one reference can hold
      // either box.
      ui::TEdit& box = test.date_box ? static_cast<ui::TEdit&>(dialog.Edit5) : dialog.Spin1;
      box.SetText(test.start);
      Enter(box);
      backend().PlaceCaret(box.Id(), test.clicked.start, test.clicked.end);
      TypeText(box, test.keys);
      EXPECT_EQ(box.Text(), test.text);
      // A collapsed selection at caret_after checks the caret position and also that nothing is
      // still selected.
      EXPECT_EQ(box.Selection(), (ui::TextSelection{test.caret_after, test.caret_after}));
    }
  });
}

TEST_F(DialogTest, F1OpensTheHelpFromTheDialog) {
  StartWith();
  int help_opened = 0;
  station_->Help1->OnClick = [&](ui::TMenuItem&) { ++help_opened; };
  WorkDialog([](TSorvaB& dialog) {
    // F1 is swallowed both in a box of Awd and on a button. The count of 2 below shows that each
    // press reached Help1's OnClick.
    EXPECT_EQ(Type(dialog.Awd[3].operator*(), kVkF1, ui::EventKind::kKeyDown), 0);
    EXPECT_EQ(Type(dialog.Button1, kVkF1, ui::EventKind::kKeyDown), 0);
  });
  EXPECT_EQ(help_opened, 2);
}

}  // namespace
