// The update path as an operator meets it: the about dialog finds a newer build on the
// maker's page (version_server.py's case "next", which serves the newer build's real
// installer, named by SORVANO_E2E_NEXT_INSTALLER), downloads it into a folder of the
// operator's choice, and on Yes the program closes and the installer replaces it. The
// shell really opens the installer here: SORVANO_TEST_SHELL_LOG stays unset. The
// operator's list, settings and the logging program's settings come through unchanged.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "driver/app_process.h"
#include "driver/controls.h"
#include "driver/file_dialog.h"
#include "driver/poll.h"
#include "driver/screen_capture.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"
#include "installer_paths.h"

namespace installer_test {
namespace {

using e2e::AppProcess;
using e2e::MessageBoxView;

constexpr int kCmdAbout = app::kCmdHelp + 8;
const std::wstring kFolder = kLoggerFolder;
const std::wstring kProgram = kFolder + L"\\Sorvano.exe";
const std::wstring kList = kFolder + L"\\\u9053\u306e\u99c5.scsv";  // 道の駅.scsv
const std::wstring kSettings = kFolder + L"\\Sorvano.ini";
// The link's name cut to 16 bytes, its extension kept.
const std::wstring kSavedName = L"Sorvano-setu.exe";

const wchar_t kCheckCaption[] = L"\u6700\u65b0\u30d0\u30fc\u30b8\u30e7\u30f3\u306e\u78ba\u8a8d";  // 最新バージョンの確認
const wchar_t kDownloadCaption[] = L"\u30c0\u30a6\u30f3\u30ed\u30fc\u30c9\u958b\u59cb";          // ダウンロード開始
// 最新バージョンが見つかりました！
const std::wstring kNewerFound =
    L"\u6700\u65b0\u30d0\u30fc\u30b8\u30e7\u30f3\u304c\u898b\u3064\u304b\u308a\u307e\u3057\u305f\uff01";
const std::wstring kStartInstall = L"\u30a4\u30f3\u30b9\u30c8\u30fc\u30eb\u3092\u958b\u59cb\u3057\u307e\u3059\u304b\uff1f";  // インストールを開始しますか？
const std::wstring kBuildPrefix = L"Build\uff1a";  // Build：

std::string Utf8(std::wstring_view text) { return e2e::WideToUtf8(text); }

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::unique_ptr<AppProcess> StartInstalledProgram() {
  auto app = std::make_unique<AppProcess>(kProgram, std::vector<std::wstring>{}, kFolder);
  app->WaitMainWindow();
  return app;
}

HWND OpenAbout(AppProcess& app) {
  app.PostCommand(kCmdAbout);
  return app.WaitForm(L"TAbForm");
}

BOOL CALLBACK AddLabelText(HWND child, LPARAM texts) {
  if (IsWindowVisible(child) && e2e::ClassNameOf(child) == L"Static") {
    *reinterpret_cast<std::string*>(texts) += e2e::WindowTextUtf8(child) + "\n";
  }
  return TRUE;
}

// The texts of the dialog's visible labels, one a line.
std::string LabelTexts(HWND dialog) {
  std::string texts;
  EnumChildWindows(dialog, AddLabelText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Whether the dialog's labels come to show every one of `parts`; `texts` is what they
// showed last.
bool LabelsShow(HWND dialog, const std::vector<std::string>& parts, std::string& texts) {
  return e2e::PollUntil([&] {
    texts = LabelTexts(dialog);
    for (const std::string& part : parts) {
      if (texts.find(part) == std::string::npos) return false;
    }
    return true;
  });
}

bool ProcessRunning(const std::wstring& exe_name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
    found = lstrcmpiW(entry.szExeFile, exe_name.c_str()) == 0;
  }
  CloseHandle(snapshot);
  return found;
}

// The build the installer last recorded for this installation.
std::string InstalledBuild() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Sorvano", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return "";
  wchar_t value[64] = {};
  DWORD size = sizeof value - sizeof value[0];
  DWORD type = 0;
  const LONG status = RegQueryValueExW(key, L"Build", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_SZ ? Utf8(value) : "";
}

// `settings` without its line "DownDir=..." of section [Main], and that line's value;
// the value is empty when there is no such line.
std::pair<std::string, std::string> WithoutDownDir(const std::string& settings) {
  std::string rest;
  std::string value;
  std::string section;
  std::size_t start = 0;
  while (start < settings.size()) {
    std::size_t end = settings.find("\r\n", start);
    end = end == std::string::npos ? settings.size() : end + 2;
    const std::string line = settings.substr(start, end - start);
    start = end;
    if (line.starts_with("[")) section = line;
    if (section == "[Main]\r\n" && line.starts_with("DownDir=") && line.ends_with("\r\n")) {
      value = line.substr(8, line.size() - 10);
      continue;
    }
    rest += line;
  }
  return {rest, value};
}

// The operator's copy of the list: the second station got a QSO of the operator's.
std::string ChangedList(std::string list) {
  const std::string row = "\x81\xa0" "01-002,";  // □01-002,
  const std::size_t at = list.find(row);
  if (at == std::string::npos) return "";
  list.insert(list.find("\r\n", at), ",JA1ZZZ/8<120>");
  return list;
}

TEST(UpdatePathTest, TheAboutDialogInstallsTheNewerBuildAndKeepsTheOperatorsFiles) {
  const std::wstring port = Environment(L"SORVANO_E2E_HTTP_PORT");
  ASSERT_FALSE(port.empty()) << "SORVANO_E2E_HTTP_PORT is not set: run through run_e2e.sh";
  const std::string next_installer = ReadBytes(NextInstaller());
  ASSERT_FALSE(next_installer.empty()) << Utf8(NextInstaller());

  // This build, installed silently beside the logging program's settings.
  ASSERT_TRUE(CreateDirectoryW(kFolder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  WriteBytes(kFolder + L"\\Korvaxw.ini", "[Main]\r\nCall=JA1ZZZ\r\n");
  ASSERT_EQ(RunAndWait(L"\"" + Installer() + L"\" /S"), 0);
  ASSERT_TRUE(Exists(kProgram));
  ASSERT_EQ(InstalledBuild(), SORVANO_BUILD_DATE);
  const std::string logger_settings = ReadBytes(kFolder + L"\\Korvaxw.ini");
  ASSERT_NE(logger_settings.find("Sorvano.exe"), std::string::npos) << "not registered: " << logger_settings;

  // The operator's list and settings: a changed demo list, and settings of the operator's
  // own as a run of the program leaves them (so that what the update run writes shows).
  const std::string list = ChangedList(ReadBytes(kList));
  ASSERT_FALSE(list.empty());
  WriteBytes(kList, list);
  WriteBytes(kSettings, "[Main]\r\nFile=" + e2e::WideToCp932(kList) + "\r\n[Mine]\r\nKept=1\r\n");
  {
    auto app = StartInstalledProgram();
    app->Close();
    ASSERT_EQ(app->WaitExit(), 0u);
  }
  const std::string settings = ReadBytes(kSettings);
  ASSERT_NE(settings.find("[Mine]\r\nKept=1\r\n"), std::string::npos) << settings;
  ASSERT_EQ(WithoutDownDir(settings).second, "") << settings;

  // The check finds the newer build, the download goes where the folder dialog says, and
  // Yes closes the program.
  SetEnvironmentVariableW(L"SORVANO_TEST_VERSION_PAGE",
                          (L"http://127.0.0.1:" + port + L"/next/vep/usdown.html").c_str());
  auto app = StartInstalledProgram();
  HWND dialog = OpenAbout(*app);
  PostMessageW(e2e::WaitButton(dialog, kCheckCaption), BM_CLICK, 0, 0);
  HWND download = e2e::WaitButton(dialog, kDownloadCaption);
  std::string shown;
  EXPECT_TRUE(LabelsShow(dialog, {Utf8(kNewerFound), Utf8(kBuildPrefix) + SORVANO_NEXT_BUILD_DATE}, shown)) << shown;
  PostMessageW(download, BM_CLICK, 0, 0);
  // Wine's dialog sometimes settles on another folder on a busy machine: the test reads
  // where the download went from the settings.
  e2e::AcceptFolderDialog(app->WaitMessageBox().handle());
  MessageBoxView question = app->WaitMessageBox();
  ASSERT_EQ(question.Text(), Utf8(kStartInstall));
  question.Press(IDYES);
  EXPECT_EQ(app->WaitExit(), 0u);

  // The installer (silent) waits for the program to end and replaces it.
  e2e::WaitFor(
      "the newer build's installer to finish",
      [] { return InstalledBuild() == SORVANO_NEXT_BUILD_DATE && !ProcessRunning(kSavedName); },
      std::chrono::seconds(60));

  // The only change the program made to its settings is where the download went; the
  // installer changed nothing, and the list is the operator's.
  const auto [rest, down_dir] = WithoutDownDir(ReadBytes(kSettings));
  EXPECT_EQ(rest, settings);
  ASSERT_FALSE(down_dir.empty());
  EXPECT_TRUE(ReadBytes(e2e::Cp932ToWide(down_dir) + L"\\" + kSavedName) == next_installer)
      << "no copy of the newer installer in " << Utf8(e2e::Cp932ToWide(down_dir));
  EXPECT_TRUE(ReadBytes(kList) == list);
  // The newer build found itself registered already.
  EXPECT_EQ(ReadBytes(kFolder + L"\\Korvaxw.ini"), logger_settings);

  // The installed program is the newer build.
  app = StartInstalledProgram();
  dialog = OpenAbout(*app);
  EXPECT_TRUE(LabelsShow(dialog, {Utf8(kBuildPrefix) + SORVANO_NEXT_BUILD_DATE}, shown)) << shown;
  e2e::SavePicture(dialog, L"UpdatePathTest-about-after-update.bmp");
  PostMessageW(e2e::WaitButton(dialog, L"OK"), BM_CLICK, 0, 0);
  e2e::WaitFor("the about dialog to close", [&] { return !IsWindowVisible(dialog); });
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

}  // namespace
}  // namespace installer_test
