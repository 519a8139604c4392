// A tally from an ADIF log file through the real dialog under Wine: the file typed into
// the dialog's file box, the marks in the saved list, the export of the marked rows, and
// a second tally after the logger has added QSOs to the file.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_ids.h"
#include "driver/app_process.h"
#include "driver/controls.h"
#include "driver/poll.h"
#include "driver/program_folder.h"
#include "driver/screen_capture.h"
#include "driver/test_folder.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"
#include "program_test.h"

namespace {

using e2e::AppProcess;
using e2e::MessageBoxView;
using e2e::TestFolder;

const wchar_t kStartCaption[] = L"\u96c6\u8a08\u958b\u59cb(&S)";  // 集計開始(&S)
const wchar_t kCloseCaption[] = L"Close(&X)";
const wchar_t kLogFileCaption[] = L"\u30ed\u30b0\u30d5\u30a1\u30a4\u30eb (ADIF/ADX)(&L)";  // ログファイル (ADIF/ADX)(&L)
const std::string kAward = "\xe9\x81\x93\xe3\x81\xae\xe9\xa7\x85";  // 道の駅 (UTF-8)
const char kAwardCp932[] = "\x93\xb9\x82\xcc\x89w";               // 道の駅

// The list: ten targets A-1..A-10, A-1 worked before this tally from a QSO that is not in
// the log.
std::string ListText() {
  std::string text = std::string("No,Name,Code,Place,Worked,") + kAwardCp932 + ",,0\r\n";
  for (int n = 1; n <= 10; ++n) {
    text += "A-" + std::to_string(n) + ",Name,01" + std::to_string(n) + ",Place" + (n == 1 ? ",JA9ZZZ<7>" : "") + "\r\n";
  }
  return text;
}

// The worked fields that a list of ten with these first three leaves.
std::vector<std::string> Worked(std::vector<std::string> first) {
  first.resize(10);
  return first;
}

std::string Qso(const std::string& call, const std::string& comment, const std::string& qsl = "") {
  std::string record = "<call:" + std::to_string(call.size()) + ">" + call +
                       " <qso_date:8>20210501 <time_on:4>1234 <band:3>40m <mode:2>CW <comment:" +
                       std::to_string(comment.size()) + ">" + comment;
  if (!qsl.empty()) record += " <qsl_rcvd:1>" + qsl;
  return record + " <eor>\n";
}

// The controls of the source group in the order they were made, of one class.
std::vector<HWND> SourceControls(HWND dialog, const wchar_t* class_name) {
  HWND group = e2e::FindDescendant(dialog, L"Button", L"QSO\u306e\u51fa\u6240");  // QSOの出所
  std::vector<HWND> found;
  for (HWND child = GetWindow(group, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (e2e::ClassNameOf(child) == class_name) found.push_back(child);
  }
  return found;
}

// The log file's box: the first combo box of the source group.
HWND LogFileBox(HWND dialog) {
  const std::vector<HWND> combos = SourceControls(dialog, L"ComboBox");
  return combos.empty() ? nullptr : combos.front();
}

class LogFileTallyTest : public e2e::ProgramTest {
 protected:
  // The program with no settings and the test's list, "list.scsv", beside it.
  TestFolder& InstallWithList() {
    e2e::ProgramSetup setup;
    setup.settings = "";
    TestFolder& test_folder = Install(setup);
    test_folder.Write(L"list.scsv", ListText());
    return test_folder;
  }

  // Posted, not sent: the button's command shows a modal box before it returns.
  static void Click(HWND dialog, const wchar_t* caption) {
    HWND button = e2e::FindDescendant(dialog, L"Button", caption);
    ASSERT_NE(button, nullptr) << e2e::WideToUtf8(caption);
    PostMessageW(button, BM_CLICK, 0, 0);
  }

  // A tally from the dialog that is open: its report, answered; the dialog closed.
  static std::string TallyAndClose(AppProcess& app, HWND dialog) {
    Click(dialog, kStartCaption);
    const MessageBoxView report = app.WaitMessageBox(e2e::Timeout{120000});
    const std::string text = report.Text();
    EXPECT_EQ(report.Caption(), kAward);
    report.Press(IDOK);
    e2e::WaitFor("the report box gone", [&] { return !IsWindowVisible(report.handle()); });
    Click(dialog, kCloseCaption);
    e2e::WaitFor("the tally dialog closed", [&] { return !IsWindowVisible(dialog); });
    return text;
  }

  // Saves the list and returns its worked fields, one per target.
  std::vector<std::string> SaveAndReadWorked(AppProcess& app) {
    const auto written_before = folder().LastWriteTime(L"list.scsv");
    app.PostCommand(app::kCmdSave1);
    e2e::WaitFor("the list saved", [&] { return folder().LastWriteTime(L"list.scsv") != written_before; });
    std::vector<std::string> worked;
    const std::string saved = *folder().Read(L"list.scsv");
    for (size_t start = saved.find("\r\n") + 2; start < saved.size();) {
      const size_t end = saved.find("\r\n", start);
      const std::string line = saved.substr(start, end - start);
      start = end == std::string::npos ? saved.size() : end + 2;
      size_t field = 0;
      for (int comma = 0; comma < 4 && field != std::string::npos; ++comma) field = line.find(',', field + (comma > 0));
      worked.push_back(field == std::string::npos ? "" : line.substr(field + 1, line.find(',', field + 1) - field - 1));
    }
    return worked;
  }
};

TEST_F(LogFileTallyTest, ALogFileTypedIntoTheDialogIsTalliedAndReadAgainWhenItGrows) {
  TestFolder& test_folder = InstallWithList();
  const std::string log = "written by hand\n<adif_ver:5>3.1.4 <eoh>\n" + Qso("JA1AAA", "A-1,") +
                          Qso("JA2BBB", "A-2,", "Y");
  test_folder.Write(L"my log.adi", log);
  auto app = Start(test_folder, {test_folder.PathOf(L"list.scsv")});
  app->WaitMainWindow();

  HWND dialog = e2e::OpenTallyDialog(*app);
  Click(dialog, kLogFileCaption);
  HWND file_box = LogFileBox(dialog);
  ASSERT_NE(file_box, nullptr);
  e2e::WaitFor("the file box enabled", [&] { return IsWindowEnabled(file_box) != 0; });
  const std::wstring log_path = test_folder.PathOf(L"my log.adi");
  SendMessageW(file_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(log_path.c_str()));
  // The dialog as the operator sees it, for a person to look at.
  EXPECT_TRUE(e2e::SavePicture(dialog, L"LogFileTallyTest-dialog.bmp"));
  const std::string report = TallyAndClose(*app, dialog);
  EXPECT_NE(report.find("2\xe7\xae\x87\xe6\x89\x80"), std::string::npos) << report;  // 2箇所
  EXPECT_EQ(SaveAndReadWorked(*app), Worked({"JA1AAA<1>", "JA2BBB(2)", ""}));
  EXPECT_TRUE(e2e::SavePicture(app->WaitMainWindow(), L"LogFileTallyTest-marks.bmp"));

  // The marked rows exported with each target's first QSO, read from the log file by its
  // place: with no spreadsheet program, a workbook beside the list.
  app->PostCommand(app::kCmdN13);
  const MessageBoxView saved = app->WaitMessageBox(e2e::Timeout{60000});
  EXPECT_NE(saved.Text().find(".xlsx"), std::string::npos) << saved.Text();
  saved.Press(IDOK);
  e2e::WaitFor("the export finished", [&] { return !IsWindowVisible(saved.handle()); });
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(test_folder.PathOf(L"*.xlsx").c_str(), &found);
  EXPECT_NE(search, INVALID_HANDLE_VALUE) << "no workbook beside the list";
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  // Opening the workbook may fail in the test prefix (nothing opens .xlsx): that box goes.
  if (e2e::PollUntil([&] { return e2e::AnyDialogVisible(app->id()); }, e2e::Timeout{3000})) {
    app->WaitMessageBox().Press(IDOK);
  }

  // The logger adds a QSO: the next tally reads the file again. The dialog offers the file.
  test_folder.Write(L"my log.adi", log + Qso("JA3CCC", "A-3,"));
  dialog = e2e::OpenTallyDialog(*app);
  file_box = LogFileBox(dialog);
  ASSERT_NE(file_box, nullptr);
  EXPECT_EQ(e2e::WindowTextUtf8(file_box), e2e::WideToUtf8(log_path));
  TallyAndClose(*app, dialog);
  EXPECT_EQ(SaveAndReadWorked(*app), Worked({"JA1AAA<1>", "JA2BBB(2)", "JA3CCC<3>"}));

  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
  const std::string settings = test_folder.Read(L"Sorvano.ini").value_or("");
  EXPECT_NE(settings.find("[LogSource]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Kind=1"), std::string::npos) << settings;
}

// The focus of the program's GUI thread: the window that keys typed now go to.
HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Every control of the source group is reached from the keyboard: the access keys of the
// radio buttons and of the labels, and Tab from the log file's button to its box.
TEST_F(LogFileTallyTest, TheSourceControlsAnswerTheirAccessKeys) {
  TestFolder& test_folder = InstallWithList();
  auto app = Start(test_folder, {test_folder.PathOf(L"list.scsv")});
  app->WaitMainWindow();
  HWND dialog = e2e::OpenTallyDialog(*app);
  const std::vector<HWND> combos = SourceControls(dialog, L"ComboBox");  // file, encoding, field, confirmation
  const std::vector<HWND> radios = SourceControls(dialog, L"Button");    // database, log file, browse
  const std::vector<HWND> edits = SourceControls(dialog, L"Edit");       // the SIG
  ASSERT_EQ(combos.size(), 4u);
  ASSERT_EQ(radios.size(), 3u);
  ASSERT_EQ(edits.size(), 1u);
  const auto key_to = [&](UINT message, WPARAM key) {
    HWND focus = FocusOf(dialog);
    PostMessageW(focus != nullptr ? focus : dialog, message, key, message == WM_SYSCHAR ? (1 << 29) | 1 : 1);
  };
  // The focus is on `control` or inside it (a combo box's own edit box).
  const auto focus_on = [&](HWND control) {
    return e2e::PollUntil([&] {
      HWND focus = FocusOf(dialog);
      return focus == control || (focus != nullptr && GetParent(focus) == control);
    }, e2e::Timeout{5000});
  };
  // Keys go where the focus is: wait until it is inside the dialog, which takes it a
  // moment after it shows.
  ASSERT_TRUE(e2e::PollUntil([&] {
    HWND focus = FocusOf(dialog);
    return focus != nullptr && (focus == dialog || IsChild(dialog, focus));
  }, e2e::Timeout{10000}));
  key_to(WM_SYSCHAR, L'l');
  EXPECT_TRUE(e2e::PollUntil([&] { return SendMessageW(radios[1], BM_GETCHECK, 0, 0) == BST_CHECKED; }))
      << "Alt+L did not choose the log file";
  EXPECT_TRUE(focus_on(radios[1]));
  key_to(WM_KEYDOWN, VK_TAB);
  EXPECT_TRUE(focus_on(combos[0])) << "Tab did not reach the file box";
  const struct {
    wchar_t key;
    HWND control;
  } labels[] = {{L'e', combos[1]}, {L'f', combos[2]}, {L'g', edits[0]}, {L'q', combos[3]}};
  for (const auto& label : labels) {
    key_to(WM_SYSCHAR, label.key);
    EXPECT_TRUE(focus_on(label.control)) << "Alt+" << static_cast<char>(label.key);
  }
  key_to(WM_SYSCHAR, L'd');
  EXPECT_TRUE(e2e::PollUntil([&] { return SendMessageW(radios[0], BM_GETCHECK, 0, 0) == BST_CHECKED; }))
      << "Alt+D did not choose the database";
  EXPECT_TRUE(e2e::PollUntil([&] { return IsWindowEnabled(combos[0]) == 0; }));
  Click(dialog, kCloseCaption);
  e2e::WaitFor("the tally dialog closed", [&] { return !IsWindowVisible(dialog); });
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

// A big log read from disk: the dialog answers while the file is read, its 中　断 stops the
// reading, and nothing changes (no report, the list's marks as they were, nothing to save).
TEST_F(LogFileTallyTest, AbortWhileABigLogIsReadChangesNothing) {
  TestFolder& test_folder = InstallWithList();
  std::string log = "<adif_ver:5>3.1.4 <eoh>\n";
  const std::string qso = Qso("JA1AAA", "A-2,");
  log.reserve(120u << 20);
  while (log.size() < (120u << 20)) log += qso;
  test_folder.Write(L"big.adi", log);
  log = {};
  test_folder.Write(L"Sorvano.ini", "[LogSource]\r\nKind=1\r\nFile=" +
                                         e2e::WideToCp932(test_folder.PathOf(L"big.adi")) + "\r\n");
  auto app = Start(test_folder, {test_folder.PathOf(L"list.scsv")});
  app->WaitMainWindow();
  HWND dialog = e2e::OpenTallyDialog(*app);
  const wchar_t kAbortCaption[] = L"\u4e2d\u3000\u65ad";  // 中　断
  Click(dialog, kStartCaption);
  e2e::WaitFor("the tally running", [&] { return e2e::FindDescendant(dialog, L"Button", kAbortCaption) != nullptr; });
  // The dialog answers a message sent to it while the file is read.
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0) << "the dialog hangs";
  Click(dialog, kAbortCaption);
  e2e::WaitFor("the tally stopped",
               [&] { return e2e::FindDescendant(dialog, L"Button", kStartCaption) != nullptr; },
               e2e::Timeout{60000});
  EXPECT_FALSE(e2e::PollUntil([&] { return e2e::AnyDialogVisible(app->id()); }, e2e::Timeout{2000}))
      << "a box after the abort";
  Click(dialog, kCloseCaption);
  e2e::WaitFor("the tally dialog closed", [&] { return !IsWindowVisible(dialog); });
  // Nothing to save: the window closes without the save question, the list as it was.
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_EQ(test_folder.Read(L"list.scsv").value_or(""), ListText());
}

// The files in the temporary folder, by name.
// What the program may write in the temporary folder; the unit tests that run beside the
// end-to-end ones make and remove folders of their own there (sorvano-test-*).
std::vector<std::wstring> TemporaryFiles() {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((std::wstring(folder) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (std::wstring_view(found.cFileName).starts_with(L"sorvano-test-")) continue;
    names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Logs as other loggers write them, each typed into the dialog in turn: every QSO with a
// code marks its target, a damaged record is named in the report, a file with nothing to
// read changes nothing, and nothing is left in the temporary folder.
TEST_F(LogFileTallyTest, LogsAsOtherLoggersWriteThem) {
  TestFolder& test_folder = InstallWithList();
  const std::string tokyo = "\xe6\x9d\xb1\xe4\xba\xac";  // 東京 (UTF-8)
  const struct {
    const wchar_t* file;
    std::string bytes;
    std::vector<std::string> worked;
    std::string in_report;
  } cases[] = {
      {L"utf8 chars.adi",
       "\xef\xbb\xbf" "ADIF export\r\n<EOH>\r\n<CALL:6>JA1AAA<QSO_DATE:8>20240501<COMMENT:6>" + tokyo + "A-1,<EOR>\r\n",
       Worked({"JA1AAA<1>"}), "1\xe7\xae\x87\xe6\x89\x80"},
      {L"log.adx",
       "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER></HEADER><RECORDS>\n"
       "<RECORD><CALL>JA1AAA</CALL><QSO_DATE>20240501</QSO_DATE><COMMENT>A &amp; B A-2,</COMMENT></RECORD>\n"
       "<RECORD><CALL>JA2BBB</CALL><QSO_DATE>20240502</QSO_DATE><COMMENT><![CDATA[<x> A-3,]]></COMMENT>"
       "<QSL_RCVD>Y</QSL_RCVD></RECORD>\n</RECORDS></ADX>\n",
       Worked({"", "JA1AAA<1>", "JA2BBB(2)"}), "2\xe7\xae\x87\xe6\x89\x80"},
      {L"damaged.adi",
       "<CALL:6>JA1AAA<QSO_DATE:8>20240501<COMMENT:4>A-1,<EOR>\n"
       "<CALL:-6>JA2BBB<QSO_DATE:8>20240501<COMMENT:4>A-2,<EOR>\n"
       "<CALL:6>JA3CCC<QSO_DATE:8>20240501<COMMENT:4>A-3,<EOR>\n",
       Worked({"JA1AAA<1>", "", "JA3CCC<3>"}), "2 \xe8\xa1\x8c\xe7\x9b\xae"},  // 2 行目
      {L"empty.adi", "", {}, "empty.adi"},
  };
  const std::vector<std::wstring> temporary_before = TemporaryFiles();
  auto app = Start(test_folder, {test_folder.PathOf(L"list.scsv")});
  app->WaitMainWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(e2e::WideToUtf8(c.file));
    test_folder.Write(c.file, c.bytes);
    HWND dialog = e2e::OpenTallyDialog(*app);
    Click(dialog, kLogFileCaption);
    HWND file_box = LogFileBox(dialog);
    ASSERT_NE(file_box, nullptr);
    e2e::WaitFor("the file box enabled", [&] { return IsWindowEnabled(file_box) != 0; });
    const std::wstring path = test_folder.PathOf(c.file);
    SendMessageW(file_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    const std::string report = TallyAndClose(*app, dialog);
    EXPECT_NE(report.find(c.in_report), std::string::npos) << report;
    // A file with nothing to read leaves the list as it was: nothing to save.
    if (!c.bytes.empty()) {
      EXPECT_EQ(SaveAndReadWorked(*app), c.worked);
    }
  }
  EXPECT_EQ(TemporaryFiles(), temporary_before);
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

}  // namespace
