// Unsaved changes through the real questions under Wine: Esc at the save question of an
// open keeps everything; closing with a list cut short at a NUL never loses the changes
// without an explicit "discard", whose default is No; a program killed after a change
// offers the changes at the next start; Ctrl+O with the caret in the boxes above the grid
// opens the dialog, and nothing there ends the program. A file name that Shift-JIS cannot
// hold never stands for another list, and the end of the Windows session asks as a close.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/command_ids.h"
#include "driver/app_process.h"
#include "driver/controls.h"
#include "driver/file_dialog.h"
#include "driver/poll.h"
#include "driver/test_folder.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"
#include "program_test.h"

namespace {

using e2e::AppProcess;
using e2e::MessageBoxView;
using e2e::TestFolder;

std::string ListText(const std::string& prefix, int records) {
  std::string text = "No,Name,Code,Place,Worked,Award\r\n";
  // In reverse, so that the number sort changes the list.
  for (int n = records; n >= 1; --n) text += prefix + std::to_string(n) + ",Name,10" + std::to_string(100 + n) + ",Place\r\n";
  return text;
}

class ListSafetyTest : public e2e::ProgramTest {
 protected:
  std::unique_ptr<AppProcess> StartOn(const std::wstring& list) {
    auto app = e2e::ProgramTest::Start(folder(), {folder().PathOf(list)});
    app->WaitMainWindow();
    return app;
  }

  // The next message box or dialog that is not `previous`.
  static MessageBoxView NextBox(AppProcess& app, HWND previous) {
    MessageBoxView box = app.WaitMessageBox();
    e2e::WaitFor("a new box", [&] {
      box = app.WaitMessageBox();
      return box.handle() != previous;
    });
    return box;
  }

  // Sorts by number, which leaves the list changed (Save1 enabled).
  static void Change(AppProcess& app) { app.PostCommand(app::kCmdN16); }

  static bool IsDefault(const MessageBoxView& box, int id) {
    return (GetWindowLongW(GetDlgItem(box.handle(), id), GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
  }

  // The bytes of a list cut short at a NUL.
  static std::string CutListBytes() { return ListText("A-", 12) + std::string("\0tail\r\n", 7); }

  // On a list cut short at a NUL: its warning answered, a change, then Close; Yes to saving
  // and No to writing over the cut file (No is that question's default) bring the save
  // dialog, which is returned.
  static MessageBoxView CloseCutListToTheSaveDialog(AppProcess& app) {
    const MessageBoxView nul_warning = app.WaitMessageBox();
    nul_warning.Press(IDOK);
    app.WaitMainWindow();
    Change(app);
    app.Close();
    const MessageBoxView save = NextBox(app, nul_warning.handle());
    save.Press(IDYES);
    const MessageBoxView keep_file = NextBox(app, save.handle());
    EXPECT_TRUE(IsDefault(keep_file, IDNO));
    keep_file.Press(IDNO);
    return NextBox(app, keep_file.handle());
  }
};

TEST_F(ListSafetyTest, EscAtTheOpenQuestionKeepsTheListAndItsChanges) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  folder.Write(L"b.scsv", ListText("B-", 12));
  auto app = StartOn(L"a.scsv");
  Change(*app);
  app->PostCommand(app::kCmdO1);
  const MessageBoxView dialog = app->WaitMessageBox();
  e2e::EnterFileName(dialog.handle(), folder.PathOf(L"b.scsv"));
  const MessageBoxView question = NextBox(*app, dialog.handle());
  EXPECT_TRUE(question.HasButton(IDCANCEL));
  // Esc, as the key reaches the box.
  HWND focus = GetDlgItem(question.handle(), IDYES);
  PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  e2e::WaitFor("the question gone", [&] { return !IsWindowVisible(question.handle()); });
  EXPECT_TRUE(app->Caption().ends_with("a.scsv"));

  // Still changed: closing asks, and Yes saves the sorted list into a.scsv.
  app->Close();
  const MessageBoxView close_question = NextBox(*app, question.handle());
  close_question.Press(IDYES);
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_NE(folder.Read(L"a.scsv"), ListText("A-", 12));
  EXPECT_EQ(folder.Read(L"b.scsv"), ListText("B-", 12));
}

TEST_F(ListSafetyTest, ClosingWithACutListLosesNothingWithoutAnExplicitDiscard) {
  TestFolder& folder = Install({});
  const std::string bytes = CutListBytes();
  folder.Write(L"a.scsv", bytes);
  auto app = e2e::ProgramTest::Start(folder, {folder.PathOf(L"a.scsv")});
  const MessageBoxView save_as = CloseCutListToTheSaveDialog(*app);
  save_as.Press(IDCANCEL);
  const MessageBoxView discard = NextBox(*app, save_as.handle());
  EXPECT_TRUE(IsDefault(discard, IDNO));
  discard.Press(IDNO);
  e2e::WaitFor("no box left", [&] { return !e2e::AnyDialogVisible(app->id()); });
  EXPECT_FALSE(app->HasExited());
  EXPECT_EQ(folder.Read(L"a.scsv"), bytes);

  // The second time the changes go elsewhere, and the cut file stays as it was.
  app->Close();
  const MessageBoxView save2 = NextBox(*app, discard.handle());
  save2.Press(IDYES);
  const MessageBoxView keep_file2 = NextBox(*app, save2.handle());
  keep_file2.Press(IDNO);
  const MessageBoxView save_as2 = NextBox(*app, keep_file2.handle());
  e2e::EnterFileName(save_as2.handle(), folder.PathOf(L"copy.scsv"));
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_EQ(folder.Read(L"a.scsv"), bytes);
  const std::optional<std::string> copy = folder.Read(L"copy.scsv");
  ASSERT_TRUE(copy.has_value());
  EXPECT_TRUE(copy->find("A-1,Name,10101,Place\r\nA-2,") != std::string::npos) << *copy;
}

// A program that ends without a word keeps the operator's changes: the recovery copy is
// written within moments of the change, and the next start offers it.
TEST_F(ListSafetyTest, ChangesOutliveAProgramThatEndsUnexpectedly) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  auto app = StartOn(L"a.scsv");
  Change(*app);
  e2e::WaitFor("the recovery copy", [&] { return folder.Read(L"a.scsv.recover").has_value(); });
  app->Kill();
  const std::optional<std::string> copy = folder.Read(L"a.scsv.recover");
  ASSERT_TRUE(copy.has_value());
  EXPECT_NE(*copy, ListText("A-", 12));

  auto again = e2e::ProgramTest::Start(folder, {folder.PathOf(L"a.scsv")});
  const MessageBoxView offer = again->WaitMessageBox();
  EXPECT_NE(offer.Text().find("a.scsv.recover"), std::string::npos) << offer.Text();
  offer.Press(IDYES);
  again->WaitMainWindow();
  again->Close();
  const MessageBoxView question = NextBox(*again, offer.handle());
  question.Press(IDYES);
  EXPECT_EQ(again->WaitExit(), 0u);
  EXPECT_EQ(folder.Read(L"a.scsv"), copy);
  EXPECT_FALSE(folder.Read(L"a.scsv.recover").has_value());
}

// Ctrl+O while the caret is in the search box (Edit1) or in the line above the grid
// (Edit2, read-only and in edit mode): the open dialog comes up; Cancel closes it, and a
// second Ctrl+O after a click does the same. The program is still there with its changes
// at the end.
class CtrlOTest : public ListSafetyTest, public ::testing::WithParamInterface<int> {};

TEST_P(CtrlOTest, OpensTheDialogEachTime) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  auto app = StartOn(L"a.scsv");
  Change(*app);
  HWND window = app->WaitMainWindow();
  HWND box = nullptr;
  if (GetParam() == 0) {
    app->PostCommand(app::kCmdFind1);
    HWND search = nullptr;
    e2e::WaitFor("the search box", [&] {
      search = e2e::FindDescendant(window, L"Button", L"\u691c\u7d22");
      return search != nullptr && IsWindowVisible(search);
    });
    box = FindWindowExW(search, nullptr, L"Edit", nullptr);
  } else {
    if (GetParam() == 2) app->PostCommand(app::kCmdN5);
    HWND panel = FindWindowExW(window, nullptr, L"Static", nullptr);
    box = panel ? FindWindowExW(panel, nullptr, L"Edit", nullptr) : nullptr;
    ASSERT_NE(box, nullptr);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  ASSERT_NE(box, nullptr);

  // Ctrl held in the program's input state, O posted to the box as the keyboard would.
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  const DWORD program_thread = GetWindowThreadProcessId(window, nullptr);
  ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), program_thread, TRUE));
  auto ctrl = [](bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    for (int key : {VK_CONTROL, VK_LCONTROL}) keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  };
  HWND previous = nullptr;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ctrl(true);
    PostMessageW(box, WM_KEYDOWN, 'O', 0x00180001);
    PostMessageW(box, WM_KEYUP, 'O', 0xC0180001);
    const MessageBoxView dialog = NextBox(*app, previous);
    ctrl(false);
    previous = dialog.handle();
    // Owned by the main window, so that it is never hidden behind it.
    EXPECT_EQ(GetWindow(dialog.handle(), GW_OWNER), window);
    EXPECT_EQ(dialog.Caption(), "\xe9\x81\x93\xe3\x81\xae\xe9\xa7\x85\xe3\x83\x95\xe3\x82\xa1"
                                "\xe3\x82\xa4\xe3\x83\xab\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x8f");  // 道の駅ファイルを開く
    dialog.Press(IDCANCEL);
    e2e::WaitFor("the dialog gone", [&] { return !e2e::AnyDialogVisible(app->id()); });
    EXPECT_FALSE(app->HasExited());
    // A click into the box, as before the second Ctrl+O of the report.
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  AttachThreadInput(GetCurrentThreadId(), program_thread, FALSE);

  app->Close();
  const MessageBoxView question = NextBox(*app, previous);
  question.Press(IDYES);
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_NE(folder.Read(L"a.scsv"), ListText("A-", 12));
}

// 0: the search box; 1: the line above the grid; 2: the same in edit mode.
INSTANTIATE_TEST_SUITE_P(Boxes, CtrlOTest, ::testing::Values(0, 1, 2));


// A list cut short at a NUL, closed with changes: Yes to saving, No to writing over the
// cut file, and then the save dialog's proposal (that same file) taken with the dialog's
// own "replace?" answered Yes. The file the operator chose to leave whole must not be cut.
TEST_F(ListSafetyTest, TheSaveDialogAfterNoToCuttingAFileDoesNotCutIt) {
  TestFolder& folder = Install({});
  const std::string bytes = CutListBytes();
  folder.Write(L"a.scsv", bytes);
  auto app = e2e::ProgramTest::Start(folder, {folder.PathOf(L"a.scsv")});
  const MessageBoxView save_as = CloseCutListToTheSaveDialog(*app);
  // The name typed and Save clicked without waiting: the dialog's "replace?" holds the
  // click until it is answered.
  HWND name_box = nullptr;
  e2e::WaitFor("the file-name box", [&] {
    HWND combo = GetDlgItem(save_as.handle(), 0x47c);
    name_box = combo ? e2e::FindDescendant(combo, L"Edit") : GetDlgItem(save_as.handle(), 0x480);
    return name_box != nullptr;
  });
  const std::wstring same_file = folder.PathOf(L"a.scsv");
  SendMessageW(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(same_file.c_str()));
  PostMessageW(GetDlgItem(save_as.handle(), IDOK), BM_CLICK, 0, 0);
  // Whatever comes next (the dialog's "replace?", or the program's own word), Yes to it
  // as an operator who wants the changes kept would answer; stop once the run ends or
  // the boxes stop coming.
  HWND previous = save_as.handle();
  for (int round = 0; round < 4 && !app->HasExited(); ++round) {
    HWND next = nullptr;
    try {
      e2e::WaitFor("another box", [&] {
        if (app->HasExited()) return true;
        for (HWND window : e2e::TopLevelWindows(app->id(), L"#32770")) {
          if (window != previous && window != save_as.handle() && IsWindowVisible(window)) {
            next = window;
          }
        }
        return next != nullptr;
      }, std::chrono::milliseconds(3000));
    } catch (const std::exception&) {
      break;
    }
    if (next == nullptr) break;
    const MessageBoxView box(next);
    if (GetDlgItem(next, 0xFFFF) != nullptr) std::printf("answered: %s\n", box.Text().c_str());
    if (box.HasButton(IDYES)) {
      PostMessageW(GetDlgItem(next, IDYES), BM_CLICK, 0, 0);
    } else if (box.HasButton(IDOK)) {
      PostMessageW(GetDlgItem(next, IDOK), BM_CLICK, 0, 0);
    } else {
      break;
    }
    previous = next;
  }
  EXPECT_TRUE(folder.Read(L"a.scsv") == bytes) << "the file the operator chose to keep was cut";
  if (!app->HasExited()) {
    app->Close();
  }
}

// Killed while a list opened from the menu during the run has changes: the settings
// file still names the list of the run before, which the next start opens. The waiting
// changes of the other list must be mentioned there, not left unspoken beside it.
TEST_F(ListSafetyTest, AfterAKillTheNextStartTellsOfChangesToAListOpenedDuringTheRun) {
  TestFolder& folder = Install({});
  const std::wstring first_list = L"\u9053\u306e\u99c5.scsv";  // the default list name
  folder.Write(first_list, ListText("A-", 12));
  folder.Write(L"b.scsv", ListText("B-", 12));
  auto app = e2e::ProgramTest::Start(folder);
  app->WaitCaption("Sorvano Ver5.6b\xe3\x80\x80" + e2e::WideToUtf8(folder.PathOf(first_list)));
  app->PostCommand(app::kCmdO1);
  const MessageBoxView dialog = app->WaitMessageBox();
  e2e::EnterFileName(dialog.handle(), folder.PathOf(L"b.scsv"));
  app->WaitCaption("Sorvano Ver5.6b\xe3\x80\x80" + e2e::WideToUtf8(folder.PathOf(L"b.scsv")));
  Change(*app);
  e2e::WaitFor("the recovery copy", [&] { return folder.Read(L"b.scsv.recover").has_value(); });
  app->Kill();

  auto again = e2e::ProgramTest::Start(folder);
  std::string told;
  e2e::WaitFor("a box or the main window", [&] {
    for (HWND window : e2e::TopLevelWindows(again->id(), L"#32770")) {
      if (IsWindowVisible(window)) told = MessageBoxView(window).Text();
    }
    for (HWND window : e2e::TopLevelWindows(again->id(), L"TStation")) {
      if (IsWindowVisible(window) && told.empty()) told = "(no box) " + e2e::WindowTextUtf8(window);
    }
    return !told.empty();
  });
  EXPECT_NE(told.find("b.scsv"), std::string::npos) << told;
  EXPECT_TRUE(folder.Read(L"b.scsv.recover").has_value());
}


// Killed with changes, started again: a stray Esc at the offer of the recovery copy (a
// Yes/No box, which Esc answers No under Wine) must not put the changes out of reach. The
// offer stays, or the copy stays where the next open of the list finds it.
TEST_F(ListSafetyTest, EscAtTheRecoveryOfferKeepsTheChangesOffered) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  auto app = StartOn(L"a.scsv");
  Change(*app);
  e2e::WaitFor("the recovery copy", [&] { return folder.Read(L"a.scsv.recover").has_value(); });
  app->Kill();
  const std::optional<std::string> copy = folder.Read(L"a.scsv.recover");

  auto again = e2e::ProgramTest::Start(folder, {folder.PathOf(L"a.scsv")});
  const MessageBoxView offer = again->WaitMessageBox();
  ASSERT_NE(offer.Text().find("a.scsv.recover"), std::string::npos) << offer.Text();
  // Esc, as the key reaches the box.
  HWND focus = GetDlgItem(offer.handle(), IDYES);
  PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  Sleep(1000);
  const bool still_offered = IsWindowVisible(offer.handle()) != 0;
  EXPECT_TRUE(still_offered || folder.Read(L"a.scsv.recover") == copy)
      << "after Esc the changes were set aside and are no longer offered";
  if (still_offered) offer.Press(IDYES);
  again->WaitMainWindow();
  again->Close();
  e2e::WaitFor("a question or the end", [&] {
    return again->HasExited() || e2e::AnyDialogVisible(again->id());
  });
  if (!again->HasExited()) {
    const MessageBoxView question = again->WaitMessageBox();
    question.Press(IDNO);
  }
  again->WaitExit();
}

// Killed with changes, started again, the offer of the recovery copy put off with Esc:
// the operator then goes on working on the list. The changes of the killed run must
// still be there for the next open, not replaced by the copy of the new work.
TEST_F(ListSafetyTest, ARecoveryCopyPutOffWithEscIsNotReplacedByTheNextChanges) {
  TestFolder& folder = Install({});
  // Numbers and codes in opposite orders, so that each sort gives another list.
  std::string list = "No,Name,Code,Place,Worked,Award\r\n";
  for (int n = 1; n <= 12; ++n) list += "A-" + std::to_string(n) + ",Name,10" + std::to_string(200 - n) + ",Place\r\n";
  folder.Write(L"a.scsv", list);
  auto app = StartOn(L"a.scsv");
  app->PostCommand(app::kCmdJCG1);  // by code: A-12 first
  e2e::WaitFor("the recovery copy", [&] { return folder.Read(L"a.scsv.recover").has_value(); });
  app->Kill();
  const std::optional<std::string> copy = folder.Read(L"a.scsv.recover");
  ASSERT_TRUE(copy.has_value());
  ASSERT_NE(*copy, list);

  auto again = e2e::ProgramTest::Start(folder, {folder.PathOf(L"a.scsv")});
  const MessageBoxView offer = again->WaitMessageBox();
  ASSERT_NE(offer.Text().find("a.scsv.recover"), std::string::npos) << offer.Text();
  HWND focus = GetDlgItem(offer.handle(), IDYES);
  PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
  e2e::WaitFor("the offer answered", [&] { return !IsWindowVisible(offer.handle()); });
  again->WaitMainWindow();
  again->PostCommand(app::kCmdJCG1);  // new work: by code, then by number
  again->PostCommand(app::kCmdN16);
  Sleep(2500);                        // the copy of changes is written every second
  bool kept = false;
  for (const wchar_t* name : {L"a.scsv.recover", L"a.scsv.recover1", L"a.scsv.recover2"}) {
    if (folder.Read(name) == copy) kept = true;
  }
  EXPECT_TRUE(kept) << "the changes of the killed run, put off at the offer, are gone";
  again->Close();
  const MessageBoxView question = again->WaitMessageBox();
  question.Press(IDNO);
  again->WaitExit();
}

// Windows ending the session (log-off, shut-down) while the list has unsaved changes:
// the program is asked first, with WM_QUERYENDSESSION. Saying yes at once, without a
// word, lets Windows end the process with the changes unsaved (and the settings
// unwritten). It must ask as closing does, or refuse the end of the session.
TEST_F(ListSafetyTest, TheEndOfTheWindowsSessionAsksAboutUnsavedChanges) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  auto app = StartOn(L"a.scsv");
  HWND window = app->WaitMainWindow();
  Change(*app);
  Sleep(300);
  DWORD_PTR answer = 1;
  const LRESULT sent = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                           SMTO_NORMAL, 2000, &answer);
  const bool asked = e2e::AnyDialogVisible(app->id());
  EXPECT_TRUE(asked || (sent != 0 && answer == FALSE))
      << "the session may end without a word: WM_QUERYENDSESSION answered " << answer;
  e2e::WaitFor("the question, if any, answered", [&] {
    if (!e2e::AnyDialogVisible(app->id())) return true;
    const MessageBoxView box = app->WaitMessageBox();
    if (box.HasButton(IDCANCEL)) box.Press(IDCANCEL);
    return false;
  });
  EXPECT_FALSE(app->HasExited());
  app->Close();
  const MessageBoxView question = app->WaitMessageBox();
  question.Press(IDNO);
  EXPECT_EQ(app->WaitExit(), 0u);
}

// A name typed into the save dialog with a character that Shift-JIS does not hold (é):
// the changes must go to that name or be refused with a word, never into another
// existing list whose name differs by that character (cafe.scsv), which the dialog's
// "replace?" never asked about.
TEST_F(ListSafetyTest, SavingUnderANameShiftJisCannotHoldNeverWritesAnotherList) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  folder.Write(L"cafe.scsv", ListText("C-", 12));
  ASSERT_TRUE(SetFileAttributesW(folder.PathOf(L"a.scsv").c_str(), FILE_ATTRIBUTE_READONLY));
  auto app = StartOn(L"a.scsv");
  Change(*app);
  app->PostCommand(app::kCmdSave1);
  const MessageBoxView error = app->WaitMessageBox();
  error.Press(IDYES);  // save elsewhere
  const MessageBoxView save_as = NextBox(*app, error.handle());
  e2e::EnterFileName(save_as.handle(), folder.PathOf(L"caf\u00e9.scsv"));
  e2e::WaitFor("the save dialog gone", [&] { return !IsWindowVisible(save_as.handle()); });
  Sleep(1000);
  SetFileAttributesW(folder.PathOf(L"a.scsv").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(folder.Read(L"cafe.scsv"), ListText("C-", 12))
      << "another list was written over; the caption now reads " << app->Caption();
  EXPECT_EQ(folder.Read(L"a.scsv"), ListText("A-", 12));
  // The name is refused in words, and the dialog comes back for another one.
  const MessageBoxView refusal = NextBox(*app, save_as.handle());
  EXPECT_NE(refusal.Text().find("caf\u00e9.scsv"), std::string::npos) << refusal.Text();
  EXPECT_EQ(refusal.Caption(), "Sorvano");
  refusal.Press(IDOK);
  const MessageBoxView again = NextBox(*app, refusal.handle());
  e2e::EnterFileName(again.handle(), folder.PathOf(L"b.scsv"));
  e2e::WaitFor("the list saved as b.scsv", [&] { return folder.Read(L"b.scsv").has_value(); });
  EXPECT_EQ(folder.Read(L"cafe.scsv"), ListText("C-", 12));
}

// The same name on the command line: no other list opens in its place (whose next save
// would write over it); the program says so and starts as without a list named.
TEST_F(ListSafetyTest, AListNamedOnTheCommandLineThatShiftJisCannotHoldIsNotOpenedAsAnother) {
  TestFolder& folder = Install({});
  folder.Write(L"cafe.scsv", ListText("C-", 12));
  auto app = e2e::ProgramTest::Start(folder, {folder.PathOf(L"caf\u00e9.scsv")});
  const MessageBoxView refusal = app->WaitMessageBox();
  EXPECT_NE(refusal.Text().find("caf\u00e9.scsv"), std::string::npos) << refusal.Text();
  refusal.Press(IDOK);
  // The usual start without a list named: the default list is not there either, so the
  // open dialog asks for one.
  const MessageBoxView dialog = NextBox(*app, refusal.handle());
  PostMessageW(dialog.handle(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_EQ(folder.Read(L"cafe.scsv"), ListText("C-", 12));
}

// And from a second start while the program runs: the running one opens nothing.
TEST_F(ListSafetyTest, ASecondStartWithANameShiftJisCannotHoldOpensNoOtherListInTheFirst) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  folder.Write(L"cafe.scsv", ListText("C-", 12));
  auto first = StartOn(L"a.scsv");
  const std::string caption = first->Caption();
  auto second = e2e::ProgramTest::Start(folder, {folder.PathOf(L"caf\u00e9.scsv")});
  const MessageBoxView refusal = second->WaitMessageBox();
  EXPECT_NE(refusal.Text().find("caf\u00e9.scsv"), std::string::npos) << refusal.Text();
  refusal.Press(IDOK);
  EXPECT_EQ(second->WaitExit(), 0u);
  Sleep(500);
  EXPECT_EQ(first->Caption(), caption);
  EXPECT_FALSE(e2e::AnyDialogVisible(first->id()));
  first->Close();
  EXPECT_EQ(first->WaitExit(), 0u);
}

// Once the session may end (the changes given up at the question), the end closes the
// program as a close does, without a second question: the settings are written.
TEST_F(ListSafetyTest, TheEndOfTheWindowsSessionClosesAsAClose) {
  TestFolder& folder = Install({});
  folder.Write(L"a.scsv", ListText("A-", 12));
  auto app = StartOn(L"a.scsv");
  HWND window = app->WaitMainWindow();
  Change(*app);
  Sleep(300);
  DWORD_PTR answer = FALSE;
  LRESULT sent = 0;
  std::thread query([&] {
    sent = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                               60000, &answer);
  });
  const MessageBoxView question = app->WaitMessageBox();
  question.Press(IDNO);
  query.join();
  EXPECT_NE(sent, 0);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  EXPECT_FALSE(app->HasExited()) << "the session may still go on";
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &ignored);
  EXPECT_EQ(app->WaitExit(), 0u);
  const std::optional<std::string> settings = folder.Read(L"Sorvano.ini");
  ASSERT_TRUE(settings.has_value());
  EXPECT_NE(settings->find("Pos="), std::string::npos) << *settings;
  EXPECT_EQ(folder.Read(L"a.scsv"), ListText("A-", 12));
}

}  // namespace
