// Start-up of the real program under Wine: the main window and the exit code, the
// single-instance lock, the logging library's version check, its functions and its
// absence, and the "-Inst" registration in the logging program's settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_ids.h"
#include "driver/app_process.h"
#include "driver/build_paths.h"
#include "driver/program_folder.h"
#include "driver/test_folder.h"
#include "driver/text_codec.h"
#include "driver/controls.h"
#include "program_test.h"

namespace {

using e2e::AppProcess;
using e2e::Library;
using e2e::MessageBoxView;
using e2e::TestFolder;

const std::string kCaptionStart = "Sorvano Ver5.6b\xe3\x80\x80";  // ends in U+3000, UTF-8
const std::string kDemoListName = "道の駅.scsv";
const std::string kAppTitle = "Sorvano";

std::wstring DemoList() { return e2e::SourceFile("demo/" + kDemoListName); }

class StartupTest : public e2e::ProgramTest {
 protected:
  // A fresh folder named after the test (plus `suffix`) holding the program, the chosen
  // library and the demo list under its default name.
  TestFolder& ProgramFolder(const std::wstring& suffix = L"", Library library = Library::kCurrent) {
    e2e::ProgramSetup setup;
    setup.library = library;
    setup.data_files.push_back({DemoList(), e2e::Utf8ToWide(kDemoListName)});
    return Install(setup, suffix);
  }

  static void ExpectBox(const MessageBoxView& box, const std::string& text) {
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.Caption(), kAppTitle);
    EXPECT_EQ(box.Buttons(), std::vector<int>{IDOK});
  }
};

TEST_F(StartupTest, ShowsTheMainWindowOnItsListAndEndsWithCodeZeroWhenClosed) {
  struct CloseCase {
    const wchar_t* name;
    std::function<void(AppProcess&)> close;
  };
  const CloseCase cases[] = {
      {L"CloseMessage", [](AppProcess& app) { app.Close(); }},
      {L"ExitCommand", [](AppProcess& app) { app.PostCommand(app::kCmdExit1); }},
  };
  for (const CloseCase& close_case : cases) {
    SCOPED_TRACE(e2e::WideToUtf8(close_case.name));
    TestFolder& folder = ProgramFolder(L"-" + std::wstring(close_case.name));
    auto app = Start(folder);
    // The list named by its bare name, shown by its full path.
    app->WaitCaption(kCaptionStart + e2e::WideToUtf8(folder.PathOf(e2e::Utf8ToWide(kDemoListName))));
    close_case.close(*app);
    EXPECT_EQ(app->WaitExit(), 0u);
  }
}

// A second start of the same file ends at once and leaves no window of its own; the
// running window comes back from the taskbar and opens the list the start named (by a
// name relative to the folder it was started in), or stays on its list without one.
TEST_F(StartupTest, SecondStartOfTheSameFileWakesTheFirstWithItsList) {
  e2e::ProgramSetup setup;
  setup.data_files.push_back({DemoList(), e2e::Utf8ToWide(kDemoListName)});
  setup.data_files.push_back({DemoList(), L"other.scsv"});
  TestFolder& folder = Install(setup);
  const std::string demo_caption =
      kCaptionStart + e2e::WideToUtf8(folder.PathOf(e2e::Utf8ToWide(kDemoListName)));
  auto first = Start(folder);
  HWND window = first->WaitMainWindow();
  first->WaitCaption(demo_caption);

  // The same note from a process that is not this program opens nothing, whatever
  // window it names as the sender, and neither does a note that never ends.
  const std::string other_path = e2e::WideToCp932(folder.PathOf(L"other.scsv"));
  const std::string note = other_path + '\0';
  const std::string endless(100000, 'a');
  for (const auto& [sender, data] : {std::pair{HWND{}, &note}, std::pair{window, &note},
                                     std::pair{HWND{}, &endless}}) {
    COPYDATASTRUCT block{0x53564C31, static_cast<DWORD>(data->size()), const_cast<char*>(data->data())};
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                        reinterpret_cast<LPARAM>(&block), SMTO_NORMAL, 20000, &answer);
  }
  Sleep(500);
  EXPECT_EQ(first->Caption(), demo_caption);
  EXPECT_FALSE(e2e::AnyDialogVisible(first->id()));

  struct SecondStart {
    const char* name;
    std::vector<std::wstring> arguments;
    std::string caption_after;
  };
  const SecondStart starts[] = {
      {"without a list", {}, demo_caption},
      {"with the open list", {e2e::Utf8ToWide(kDemoListName)}, demo_caption},
      {"with another list", {L"other.scsv"}, kCaptionStart + e2e::WideToUtf8(folder.PathOf(L"other.scsv"))},
  };
  for (const SecondStart& start : starts) {
    SCOPED_TRACE(start.name);
    ShowWindow(window, SW_MINIMIZE);
    e2e::WaitFor("the first window minimised", [&] { return IsIconic(window) != 0; });
    auto second = Start(folder, start.arguments);
    EXPECT_EQ(second->WaitExit(), 0u);
    EXPECT_FALSE(second->SawMainWindow());
    e2e::WaitFor("the first window restored", [&] { return IsIconic(window) == 0; });
    first->WaitCaption(start.caption_after);
    EXPECT_FALSE(first->HasExited());
  }

  first->Close();
  EXPECT_EQ(first->WaitExit(), 0u);
}

TEST_F(StartupTest, CopyInAnotherFolderRunsBesideTheFirst) {
  auto first = Start(ProgramFolder(L"-first"));
  first->WaitMainWindow();
  TestFolder& second_folder = ProgramFolder(L"-second");
  auto second = Start(second_folder);
  second->WaitCaption(kCaptionStart +
                      e2e::WideToUtf8(second_folder.PathOf(e2e::Utf8ToWide(kDemoListName))));

  for (AppProcess* app : {first.get(), second.get()}) {
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
  }
}

// A library there but too old, without one of its ten functions, or not a library at
// all stops the start with a word on why, before any window.
TEST_F(StartupTest, AnOldOrUnusableLibraryIsRefusedWithAMessageBeforeAnyWindow) {
  const std::string use_newer = "最新のKORVAX/Winを使ってください";
  const std::string library_name = "ロギングソフトのライブラリ Korvax50.dll ";
  struct Case {
    const wchar_t* name;
    Library library;
    bool text_file_as_library;
    std::string message;
  };
  const Case cases[] = {
      {L"-Old", Library::kOld, false, use_newer},
      {L"-Incomplete", Library::kWithoutIsPortable, false,
       library_name + "に関数 isPortable がありません。\r\n" + use_newer},
      // 193: not a valid program file
      {L"-NotALibrary", Library::kMissing, true,
       library_name + "を読み込めません（エラー 193）。\r\n" + use_newer},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(e2e::WideToUtf8(test.name));
    e2e::ProgramSetup setup;
    setup.library = test.library;
    setup.data_files.push_back({DemoList(), e2e::Utf8ToWide(kDemoListName)});
    if (test.text_file_as_library) setup.data_files.push_back({DemoList(), L"Korvax50.dll"});
    auto app = Start(Install(setup, test.name));
    const MessageBoxView box = app->WaitMessageBox();
    ExpectBox(box, test.message);
    box.Press(IDOK);
    EXPECT_EQ(app->WaitExit(), 0u);
    EXPECT_FALSE(app->SawMainWindow());
  }
}

// On a machine without the logging program the program starts on its list; a tally
// says why it cannot read the QSO database and changes nothing.
TEST_F(StartupTest, WithoutTheLibraryTheProgramStartsOnItsListAndTheTallySaysWhy) {
  TestFolder& folder = ProgramFolder(L"", Library::kMissing);
  const std::string list_before = *folder.Read(e2e::Utf8ToWide(kDemoListName));
  auto app = Start(folder);
  app->WaitCaption(kCaptionStart + e2e::WideToUtf8(folder.PathOf(e2e::Utf8ToWide(kDemoListName))));
  const std::string award = "\xe9\x81\x93\xe3\x81\xae\xe9\xa7\x85";  // 道の駅
  e2e::WaitFor("the list's award in the status line", [&] {  // 道の駅＝
    return e2e::StatusBarText(app->WaitMainWindow()).find(award + "\xef\xbc\x9d") != std::string::npos;
  });

  HWND dialog = e2e::OpenTallyDialog(*app);
  HWND start = e2e::FindDescendant(dialog, L"Button", L"\u96c6\u8a08\u958b\u59cb(&S)");  // 集計開始(&S)
  ASSERT_NE(start, nullptr);
  PostMessageW(start, BM_CLICK, 0, 0);  // posted: the command shows a modal box
  const MessageBoxView box = app->WaitMessageBox();
  ExpectBox(box, "ロギングソフトのライブラリ Korvax50.dll が見つかりません。");
  box.Press(IDOK);
  e2e::WaitFor("the message box gone", [&] { return !IsWindowVisible(box.handle()); });
  EXPECT_TRUE(IsWindowVisible(dialog));
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_EQ(*folder.Read(e2e::Utf8ToWide(kDemoListName)), list_before);
}

// Korvaxw.ini is written in canonical form: each section's lines, then an empty line,
// every line ending in CR LF.
std::string Section(const std::string& name, const std::vector<std::string>& lines) {
  std::string text = "[" + name + "]\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "\r\n";
}

std::vector<std::string> ToolSlots(int first, int last, const std::string& prefix,
                                   const std::string& suffix) {
  std::vector<std::string> lines;
  for (int slot = first; slot <= last; ++slot) {
    lines.push_back(std::to_string(slot) + "=" + prefix + std::to_string(slot) + suffix);
  }
  return lines;
}

std::string ReplaceAll(std::string text, const std::string& pattern, const std::string& value) {
  for (size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + value.size())) {
    text.replace(at, pattern.size(), value);
  }
  return text;
}

TEST_F(StartupTest, InstSwitchRegistersTheProgramAsALoggerTool) {
  struct InstCase {
    const wchar_t* name;
    std::optional<std::string> before;  // Korvaxw.ini, Shift-JIS; none: no file
    std::optional<std::string> after;   // "{exe}" stands for the program's path; none: unchanged
  };
  const std::vector<std::string> url1_3_to_5 = {"3=C:\\Tools\\map.exe", "4=C:\\Tools\\qsl.exe /p",
                                                "5=D:\\bin\\cw.exe"};
  const std::vector<std::string> url2_3_to_5 = {"3=Map", "4=QSL\x88\xf3\x8d\xfc",
                                                "5=CW"};  // QSL印刷
  auto with = [](std::vector<std::string> lines, const std::string& line) {
    lines.push_back(line);
    return lines;
  };
  std::vector<std::string> all_url1 = ToolSlots(3, 19, "C:\\Tools\\tool", ".exe");
  std::vector<std::string> all_url2 = ToolSlots(3, 19, "Tool", "");
  const std::string all_before = Section("URL1", all_url1) + Section("URL2", all_url2);
  all_url1.back() = "19={exe}";
  all_url2.back() = "19=Sorvano";

  const InstCase cases[] = {
      {L"NoFile", std::nullopt, Section("URL1", {"3={exe}"}) + Section("URL2", {"3=Sorvano"})},
      {L"FirstFreeSlot", Section("URL1", url1_3_to_5) + Section("URL2", url2_3_to_5),
       Section("URL1", with(url1_3_to_5, "6={exe}")) +
           Section("URL2", with(url2_3_to_5, "6=Sorvano"))},
      {L"RegisteredInOtherCase",
       Section("URL1", {"3=C:\\Tools\\map.exe", "4=D:\\OLD\\SORVANO.EXE -x"}) +
           Section("URL2", {"3=Map", "4=Sorvano"}),
       std::nullopt},
      {L"AllSlotsTaken", all_before, Section("URL1", all_url1) + Section("URL2", all_url2)},
  };
  for (const InstCase& inst_case : cases) {
    SCOPED_TRACE(e2e::WideToUtf8(inst_case.name));
    TestFolder& folder = ProgramFolder(L"-" + std::wstring(inst_case.name));
    if (inst_case.before) folder.Write(L"Korvaxw.ini", *inst_case.before);
    const auto written_before = folder.LastWriteTime(L"Korvaxw.ini");

    // The help page is beside the program, but plain Wine has no browser to show it:
    // the message names the file and its folder.
    auto app = Start(folder, {L"-Inst"});
    const MessageBoxView box = app->WaitMessageBox();
    ExpectBox(box, "次のファイルを開けません。開くプログラムがないか、起動できませんでした。\r\r"
                   "ファイル名：sorvano.html\rフォルダ：" + e2e::WideToUtf8(folder.PathOf(L"")));
    box.Press(IDOK);
    EXPECT_EQ(app->WaitExit(), 0u);
    EXPECT_FALSE(app->SawMainWindow());

    const std::string exe = e2e::WideToCp932(folder.PathOf(L"Sorvano.exe"));
    const std::string expected =
        inst_case.after ? ReplaceAll(*inst_case.after, "{exe}", exe) : *inst_case.before;
    EXPECT_EQ(folder.Read(L"Korvaxw.ini").value_or("<no file>"), expected);
    if (!inst_case.after) {
      EXPECT_EQ(folder.LastWriteTime(L"Korvaxw.ini"), written_before);
    }
  }
}

// Removes a file that a test put outside its folder.
class ScopedFile {
 public:
  ScopedFile(const std::wstring& source, std::wstring path) : path_(std::move(path)) {
    if (!CopyFileW(source.c_str(), path_.c_str(), FALSE)) {
      throw e2e::E2eError("cannot create " + e2e::WideToUtf8(path_));
    }
  }
  ~ScopedFile() { DeleteFileW(path_.c_str()); }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

 private:
  std::wstring path_;
};

std::wstring FullPathOf(const std::wstring& path) {
  wchar_t full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) {
    throw e2e::E2eError("no full path for " + e2e::WideToUtf8(path));
  }
  return full;
}

TEST_F(StartupTest, OtherSpellingsOfTheSwitchAreListFileNames) {
  struct SpellingCase {
    const wchar_t* name;
    const wchar_t* argument;
  };
  const SpellingCase cases[] = {{L"LowerCase", L"-inst"}, {L"Slash", L"/Inst"}};
  for (const SpellingCase& spelling : cases) {
    SCOPED_TRACE(e2e::WideToUtf8(spelling.argument));
    TestFolder& folder = ProgramFolder(L"-" + std::wstring(spelling.name));
    // The argument names the list, which gets a copy of the demo list so that the window
    // can come up: "-inst" in the working folder; "/Inst" wherever the system puts a
    // rooted path (the current drive's root on Windows, the Unix root under Wine).
    const std::wstring list_path = spelling.argument[0] == L'/' ? FullPathOf(spelling.argument)
                                                                : folder.PathOf(spelling.argument);
    ScopedFile list(DemoList(), list_path);

    auto app = Start(folder, {spelling.argument});
    app->WaitCaption(kCaptionStart + e2e::WideToUtf8(list_path));
    EXPECT_FALSE(folder.Read(L"Korvaxw.ini").has_value());
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
  }
}

// The settings are written when the program ends. A settings file that cannot be
// written (read-only here) is named in a message before the program ends; the file stays
// as it was.
TEST_F(StartupTest, ASettingsFileThatCannotBeWrittenIsToldAtTheEnd) {
  TestFolder& folder = ProgramFolder();
  const std::string before = "[Main]\r\nPos=20,20,700,500\r\n\r\n";
  folder.Write(L"Sorvano.ini", before);
  ASSERT_TRUE(SetFileAttributesW(folder.PathOf(L"Sorvano.ini").c_str(), FILE_ATTRIBUTE_READONLY));

  auto app = Start(folder);
  app->WaitMainWindow();
  app->Close();
  const MessageBoxView box = app->WaitMessageBox();
  const std::string head = "次のファイルが書き込めません！ ファイル属性を確認してください\r\r" +
                           e2e::WideToUtf8(folder.PathOf(L"Sorvano.ini")) +
                           "\r\r今回の変更はこのファイルに保存されませんでした。\r理由：";
  EXPECT_EQ(box.Text().substr(0, head.size()), head);
  EXPECT_GT(box.Text().size(), head.size()) << "no reason given";
  EXPECT_EQ(box.Caption(), kAppTitle);
  box.Press(IDOK);
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_EQ(folder.Read(L"Sorvano.ini").value_or(""), before);
  SetFileAttributesW(folder.PathOf(L"Sorvano.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A run that is killed in the middle of a write leaves its temporary file beside the
// list; the next run removes it when it writes there (its settings, at the latest when it
// ends). A file of that shape of another program stays.
TEST_F(StartupTest, TheNextRunRemovesWhatAKilledRunLeft) {
  TestFolder& folder = ProgramFolder();
  DWORD killed_id = 0;
  {
    auto first = Start(folder);
    first->WaitMainWindow();
    killed_id = first->id();
    first->Kill();
  }
  const std::wstring left = e2e::Utf8ToWide(kDemoListName) + L".sorvano-" + std::to_wstring(killed_id) + L"-0.tmp";
  folder.Write(left, "half a list");
  // As if written before the kill, so that the test holds also when the next run is
  // given the killed run's id again.
  std::filesystem::last_write_time(std::filesystem::path(folder.PathOf(left)),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  folder.Write(L"notes.txt.1234-0.tmp", "another program's");

  auto second = Start(folder);
  second->WaitMainWindow();
  second->Close();
  EXPECT_EQ(second->WaitExit(), 0u);
  EXPECT_FALSE(folder.Read(left).has_value());
  EXPECT_EQ(folder.Read(L"notes.txt.1234-0.tmp").value_or(""), "another program's");
  EXPECT_TRUE(folder.Read(L"Sorvano.ini").has_value());
}

}  // namespace

namespace {

// The list usually lives in a folder of its own, away from the program and its settings.
// A run killed while it saved the list there leaves its temporary file beside the list,
// and one killed during an export its workbook in the temporary folder; the next run on
// that list removes both even when it writes nothing there, and leaves a file of that
// shape of another program alone.
TEST_F(StartupTest, TheNextRunRemovesWhatAKilledRunLeftBesideAListInAnotherFolder) {
  TestFolder& folder = ProgramFolder();
  TestFolder lists(e2e::CurrentTestName() + L"-lists");
  lists.CopyIn(DemoList(), e2e::Utf8ToWide(kDemoListName));
  DWORD killed_id = 0;
  {
    auto first = Start(folder, {lists.PathOf(e2e::Utf8ToWide(kDemoListName))});
    first->WaitMainWindow();
    killed_id = first->id();
    first->Kill();
  }
  const std::wstring left = e2e::Utf8ToWide(kDemoListName) + L".sorvano-" + std::to_wstring(killed_id) + L"-0.tmp";
  lists.Write(left, "half a list");
  std::filesystem::last_write_time(std::filesystem::path(lists.PathOf(left)),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  lists.Write(L"notes.txt.1234-0.tmp", "another program's");
  // And a workbook that it was exporting, in the temporary folder.
  wchar_t temp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::filesystem::path workbook =
      std::filesystem::path(temp) / (L"sorvano-export-" + std::to_wstring(killed_id) + L"-7.xlsx");
  {
    std::ofstream out(workbook, std::ios::binary);
    out << "half a workbook";
  }
  std::filesystem::last_write_time(workbook, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

  auto second = Start(folder, {lists.PathOf(e2e::Utf8ToWide(kDemoListName))});
  second->WaitMainWindow();
  second->Close();
  EXPECT_EQ(second->WaitExit(), 0u);
  EXPECT_FALSE(lists.Read(left).has_value()) << "a killed run's half-written list stays beside the list";
  EXPECT_EQ(lists.Read(L"notes.txt.1234-0.tmp").value_or(""), "another program's");
  std::error_code ignored;
  EXPECT_FALSE(std::filesystem::exists(workbook)) << "a killed run's workbook stays in the temporary folder";
  std::filesystem::remove(workbook, ignored);
}

}  // namespace

namespace {

// A folder where the settings file should be (made by hand, or by a tool gone wrong): the
// operator is told, at the start or at the end, that the settings file is a folder, not
// that access is denied and its attributes should be checked.
TEST_F(StartupTest, AFolderInPlaceOfTheSettingsFileIsCalledAFolder) {
  TestFolder& folder = ProgramFolder();
  ASSERT_TRUE(CreateDirectoryW(folder.PathOf(L"Sorvano.ini").c_str(), nullptr));
  auto app = Start(folder);
  std::vector<std::string> texts;
  bool closed = false;
  e2e::WaitFor("the run's end", [&] {
    if (app->HasExited()) return true;
    if (e2e::AnyDialogVisible(app->id())) {
      const MessageBoxView box = app->WaitMessageBox();
      texts.push_back(box.Text());
      box.Press(box.HasButton(IDOK) ? IDOK : IDNO);
      e2e::PollUntil([&] { return !IsWindowVisible(box.handle()); });
    } else if (const auto shown = e2e::TopLevelWindows(app->id(), L"TStation");
               !closed && std::any_of(shown.begin(), shown.end(), [](HWND window) { return IsWindowVisible(window); })) {
      // Closed once shown: the window exists, hidden, while the start tells of the file.
      app->Close();
      closed = true;
    }
    return false;
  }, e2e::Timeout{30000});
  bool told = false;
  for (const std::string& text : texts) {
    // フォルダ
    if (text.find("Sorvano.ini") != std::string::npos &&
        text.find("\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80") != std::string::npos) {
      told = true;
    }
  }
  std::string shown;
  for (const std::string& text : texts) shown += "[" + text + "]";
  EXPECT_TRUE(told) << "boxes shown: " << shown;
  RemoveDirectoryW(folder.PathOf(L"Sorvano.ini").c_str());
}

}  // namespace
