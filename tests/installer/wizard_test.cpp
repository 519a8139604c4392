// The installer and the uninstaller as an operator meets them: every page driven through
// the wizard's buttons and pictured for a person to look at, the program started from
// the last page, an installation over a running program and over an older build.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "driver/app_process.h"
#include "driver/build_paths.h"
#include "driver/screen_capture.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"
#include "installer_paths.h"
#include "setup_process.h"

namespace installer_test {
namespace {

using namespace std::chrono_literals;

// The logging program's settings file: PutLoggerSettings writes it, and IniValue reads every key
// the tests check from it.
const std::wstring kSettings = std::wstring(kLoggerFolder) + L"\\Korvaxw.ini";
// One of kInstalledFiles; the upgrade test appends a record to it to prove that a newer build does
// not put its own copy back.
const std::wstring kDemoList = L"\x9053\x306e\x99c5.scsv";  // 道の駅.scsv
// SetUp points SORVANO_TEST_SHELL_LOG at this path; the tests look in it for the help page's name,
// and the silent test expects the file not to exist.
const std::wstring kShellLog = L"C:\\shell.log";

// Texts of the pages: アワード管理ツール, のフォルダーにインストールすると,
// の外部ツールに登録する, を起動する, の登録を外しますか, が起動しています.
const std::wstring kWelcomeText = L"\u30a2\u30ef\u30fc\u30c9\u7ba1\u7406\u30c4\u30fc\u30eb";
// WaitPage finds a page by a text shown on it, so each constant is a fragment of that text rather
// than the whole sentence.
const std::wstring kFolderText = L"\u306e\u30d5\u30a9\u30eb\u30c0\u30fc\u306b\u30a4\u30f3\u30b9\u30c8\u30fc\u30eb\u3059\u308b\u3068";
const std::wstring kRegisterText = L"\u306e\u5916\u90e8\u30c4\u30fc\u30eb\u306b\u767b\u9332\u3059\u308b";
const std::wstring kRunText = L"Sorvano \u3092\u8d77\u52d5\u3059\u308b";
// Narrow UTF-8 bytes, unlike the page texts, because this is searched for in
// MessageBoxView::Text(), which is a std::string.
const std::string kUnregisterQuestion = "\xe3\x81\xae\xe7\x99\xbb\xe9\x8c\xb2\xe3\x82\x92\xe5\xa4\x96\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b";
// インストールできません
const std::wstring kCannotInstall = L"\u30a4\u30f3\u30b9\u30c8\u30fc\u30eb\u3067\u304d\u307e\u305b\u3093";
// Also searched for in a message box's std::string text, so it is kept as narrow bytes too.
const std::string kProgramRunning = "\xe3\x81\x8c\xe8\xb5\xb7\xe5\x8b\x95\xe3\x81\x97\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99";

// The logging program's settings with another tool in slot 3 (Shift-JIS):
// 3=C:\Tools\ハムログ変換.exe, named 変換ツール.
const std::string kLoggerSettings =
    "[Main]\r\nCall=JA1ZZZ\r\n"
    "[URL1]\r\n3=C:\\Tools\\\x83n\x83\x80\x83\x8d\x83O\x95\xcf\x8a\xb7.exe\r\n"
    "[URL2]\r\n3=\x95\xcf\x8a\xb7\x83\x63\x81[\x83\x8b\r\n";

// What an operator keeps in the program's folder.
const std::string kOperatorSettings = "[Sorvano]\r\nLastList=C:\\Korvax\\my list.scsv\r\nFontSize=12\r\n";
// This, kOperatorSettings and kWorkbook are written into the program folder after installing; the
// uninstaller must leave each one byte for byte.
const std::string kOperatorList = "JA0001,\x8e\x44\x96\x79\r\nJA0002,\x93\x8c\x8b\x9e\r\n";
// 204 bytes: the four given bytes, then 200 bytes of 0x5a, built with an explicit length so the
// exact bytes can be compared after uninstalling.
const std::string kWorkbook = std::string("PK\x03\x04", 4) + std::string(200, '\x5a');

// Keeps a path with spaces as one argument; switches such as /S are appended after the closing
// quote.
std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// An absent section or key yields the empty default, so the tests read "" as "not registered".
// Values are cut at 511 characters by the 512-wide buffer.
std::wstring IniValue(const wchar_t* section, const wchar_t* key) {
  wchar_t value[512] = {};
  GetPrivateProfileStringW(section, key, L"", value, 512, kSettings.c_str());
  return value;
}

// Reads from HKEY_LOCAL_MACHINE and accepts only REG_SZ. size is in bytes (1024). Any failure,
// such as a missing key, a missing value or another type, gives "", which the tests compare
// against.
std::wstring RegistryValue(const wchar_t* key, const wchar_t* name) {
  wchar_t value[512] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return L"";
  return value;
}

// A key that cannot be opened for reading, for any reason, counts as absent. The handle is only
// opened to be closed again.
bool RegistryKeyExists(const wchar_t* key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

// Holds the Build and InstallDir values that the tests read.
constexpr wchar_t kOwnKey[] = L"Software\\Sorvano";
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sorvano";

// The all-users Programs folder of the Start menu plus "Sorvano". The shortcuts are expected
// inside it, and uninstalling must remove the folder itself.
std::wstring StartMenuFolder() {
  wchar_t programs[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs);
  return std::wstring(programs) + L"\\Sorvano";
}

// The shortcuts: the program, the help page, the uninstaller (ヘルプ, のアンインストール).
const std::wstring kShortcuts[] = {L"Sorvano.lnk", L"Sorvano \u30d8\u30eb\u30d7.lnk",
                                  L"Sorvano \u306e\u30a2\u30f3\u30a4\u30f3\u30b9\u30c8\u30fc\u30eb.lnk"};

// Files that must appear after installing and disappear after uninstalling, the uninstaller among
// them.
const wchar_t* kInstalledFiles[] = {L"Sorvano.exe", L"sorvano.html", L"\u9053\u306e\u99c5.scsv", L"Sorvano-uninstall.exe"};

// A failed save is only an EXPECT, so the test goes on to the next page.
void Picture(HWND window, const std::wstring& name) { EXPECT_TRUE(e2e::SavePicture(window, name + L".bmp")); }

// The visible main window of a program of any process, and that process.
HWND WaitAnyMainWindow(DWORD& process_id) {
  // Process id 0 means any process: the finish page, not the test, started the program, so it is
  // found by its window class alone.
  HWND found = nullptr;
  e2e::WaitFor("the program's main window", [&] {
    for (HWND window : e2e::TopLevelWindows(0, L"TStation")) {
      // When several windows are visible, the last one listed is kept.
      if (IsWindowVisible(window)) found = window;
    }
    return found != nullptr;
  });
  // Fills the caller's id from the window, so the test can open and wait on a process it did not
  // start.
  GetWindowThreadProcessId(found, &process_id);
  return found;
}

class WizardTest : public ::testing::Test {
 protected:
  // Set in this process's environment before any installer starts, so a child that inherits it
  // writes its shell requests to kShellLog.
  void SetUp() override { SetEnvironmentVariableW(L"SORVANO_TEST_SHELL_LOG", kShellLog.c_str()); }

  static void PutLoggerSettings() {
    // The result is ignored, so a folder left by an earlier test does no harm.
    CreateDirectoryW(kLoggerFolder, nullptr);
    // With these settings in the folder, the wizard shows the registration box checked.
    WriteBytes(kSettings, kLoggerSettings);
  }
};

// Drives every page of both wizards by their buttons, then checks files, shortcuts, registry and
// settings after each.
TEST_F(WizardTest, InstallStartAndUninstallInTheLoggersFolder) {
  PutLoggerSettings();
  const std::wstring folder = kLoggerFolder;
  {
    // The inner scope ends this SetupProcess before the installed files are checked.
    SetupProcess setup(Quoted(Installer()));
    const HWND wizard = setup.WaitWizard();
    setup.WaitPage(L"welcome", kWelcomeText);
    Picture(wizard, L"installer-1-welcome");
    setup.Press(kNext);

    setup.WaitPage(L"folder", kFolderText);
    const HWND edit = e2e::FindDescendant(wizard, L"Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(e2e::WindowTextUtf8(edit), "C:\\Korvax");
    Picture(wizard, L"installer-2-folder");
    setup.Press(kNext);

    // WaitPage returns the page's check box, here the registration box.
    HWND register_box = setup.WaitPage(L"registration", kRegisterText);
    EXPECT_TRUE(IsChecked(register_box)) << "the logging program's settings are in the folder";
    Picture(wizard, L"installer-3-registration");
    // Back and on again: the box stays as the operator left it.
    Click(register_box);
    setup.Press(kBack);
    setup.WaitPage(L"folder", kFolderText);
    setup.Press(kNext);
    register_box = setup.WaitPage(L"registration", kRegisterText);
    EXPECT_FALSE(IsChecked(register_box));
    // Checks it again so that the installation does register, which the settings checks below rely
    // on.
    Click(register_box);
    setup.Press(kNext);

    // Sixty seconds, because the finish page comes only after copying.
    const HWND run_box = setup.WaitPage(L"finish", kRunText, 60s);
    EXPECT_TRUE(IsChecked(run_box));
    Picture(wizard, L"installer-5-finish");
    // On the finish page kNext is the finish button; exit code 0 is success.
    setup.Press(kNext);
    EXPECT_EQ(setup.WaitExit(), 0u);
  }

  for (const wchar_t* name : kInstalledFiles) {
    EXPECT_TRUE(Exists(folder + L"\\" + name)) << e2e::WideToUtf8(name);
  }
  // The logging program's own library must not be copied into its folder.
  EXPECT_FALSE(Exists(folder + L"\\Korvax50.dll"));
  for (const std::wstring& shortcut : kShortcuts) {
    EXPECT_TRUE(Exists(StartMenuFolder() + L"\\" + shortcut)) << e2e::WideToUtf8(shortcut);
  }
  // The registration took the first free slot and kept the other tool.
  EXPECT_EQ(IniValue(L"URL1", L"4"), folder + L"\\Sorvano.exe");
  EXPECT_EQ(IniValue(L"URL2", L"4"), L"Sorvano");
  EXPECT_EQ(IniValue(L"URL1", L"3"), L"C:\\Tools\\\u30cf\u30e0\u30ed\u30b0\u5909\u63db.exe");
  EXPECT_EQ(IniValue(L"Main", L"Call"), L"JA1ZZZ");
  // It opened the help page (written to the log instead of a browser).
  EXPECT_NE(ReadBytes(kShellLog).find("sorvano.html"), std::string::npos) << ReadBytes(kShellLog);
  EXPECT_EQ(RegistryValue(kUninstallKey, L"InstallLocation"), folder);
  EXPECT_EQ(RegistryValue(kUninstallKey, L"UninstallString"), Quoted(folder + L"\\Sorvano-uninstall.exe"));
  // SORVANO_BUILD_DATE is the build date compiled into this test.
  EXPECT_EQ(RegistryValue(kOwnKey, L"Build"), e2e::Utf8ToWide(SORVANO_BUILD_DATE));

  // The last page started the program: its main window, then closed as an operator does.
  DWORD program_id = 0;
  const HWND main_window = WaitAnyMainWindow(program_id);
  Picture(main_window, L"installer-6-program");
  // SYNCHRONIZE is the only right that WaitForSingleObject needs.
  const HANDLE program = OpenProcess(SYNCHRONIZE, FALSE, program_id);
  ASSERT_NE(program, nullptr);
  // Posted rather than sent, so the test does not block on the program's message loop while it
  // closes.
  PostMessageW(main_window, WM_CLOSE, 0, 0);
  // Up to twenty seconds for the program to end after WM_CLOSE.
  EXPECT_EQ(WaitForSingleObject(program, 20000), WAIT_OBJECT_0);
  CloseHandle(program);

  // What the operator made in the folder meanwhile.
  WriteBytes(folder + L"\\Sorvano.ini", kOperatorSettings);
  WriteBytes(folder + L"\\my list.scsv", kOperatorList);
  WriteBytes(folder + L"\\tally.xlsx", kWorkbook);

  {
    SetupProcess uninstall = SetupProcess::Uninstaller(folder + L"\\Sorvano-uninstall.exe");
    const HWND wizard = uninstall.WaitWizard();
    // The confirmation page is recognised by the installation folder shown on it.
    uninstall.WaitPage(L"uninstall confirmation", folder);
    Picture(wizard, L"uninstaller-1-confirm");
    uninstall.Press(kNext);
    const e2e::MessageBoxView question = uninstall.WaitMessageBox(60s);
    EXPECT_NE(question.Text().find(kUnregisterQuestion), std::string::npos) << question.Text();
    Picture(question.handle(), L"uninstaller-2-unregister");
    // Yes takes the registration out; the emptied slot 4 below proves it.
    question.Press(IDYES);
    // The Next button becomes Close and is enabled only when removal has finished.
    uninstall.WaitEnabled(kNext, 60s);  // Close, once done
    Picture(wizard, L"uninstaller-3-done");
    uninstall.Press(kNext);
    EXPECT_EQ(uninstall.WaitExit(), 0u);
  }

  for (const wchar_t* name : kInstalledFiles) {
    EXPECT_FALSE(Exists(folder + L"\\" + name)) << e2e::WideToUtf8(name);
  }
  EXPECT_FALSE(Exists(StartMenuFolder()));
  EXPECT_FALSE(RegistryKeyExists(kUninstallKey));
  EXPECT_FALSE(RegistryKeyExists(kOwnKey));
  // Only the program's slot is emptied; the other tool's slot and [Main] stay.
  EXPECT_EQ(IniValue(L"URL1", L"4"), L"");
  EXPECT_EQ(IniValue(L"URL2", L"4"), L"");
  EXPECT_EQ(IniValue(L"URL1", L"3"), L"C:\\Tools\\\u30cf\u30e0\u30ed\u30b0\u5909\u63db.exe");
  EXPECT_EQ(IniValue(L"Main", L"Call"), L"JA1ZZZ");
  EXPECT_EQ(ReadBytes(folder + L"\\Sorvano.ini"), kOperatorSettings);
  EXPECT_EQ(ReadBytes(folder + L"\\my list.scsv"), kOperatorList);
  EXPECT_EQ(ReadBytes(folder + L"\\tally.xlsx"), kWorkbook);
}

TEST_F(WizardTest, SilentUninstallKeepsTheRegistration) {
  PutLoggerSettings();
  // /S installs with no pages; the registration is made because the logger's settings are present.
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S"), 0);
  const std::wstring program = std::wstring(kLoggerFolder) + L"\\Sorvano.exe";
  EXPECT_EQ(IniValue(L"URL1", L"4"), program);
  EXPECT_FALSE(Exists(kShellLog)) << "a silent registration opens no help page";

  EXPECT_EQ(SetupProcess::Uninstaller(std::wstring(kLoggerFolder) + L"\\Sorvano-uninstall.exe", L"/S").WaitExit(60s), 0u);
  EXPECT_FALSE(Exists(program));
  EXPECT_FALSE(RegistryKeyExists(kOwnKey));
  // A silent uninstall asks nothing, so slot 4 still names the removed program.
  EXPECT_EQ(IniValue(L"URL1", L"4"), program);
  EXPECT_EQ(IniValue(L"URL2", L"4"), L"Sorvano");
}

TEST_F(WizardTest, SilentUpgradeKeepsADeclinedRegistration) {
  PutLoggerSettings();
  // /REGISTER=0 declines the registration in a silent install.
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /REGISTER=0"), 0);
  ASSERT_TRUE(Exists(std::wstring(kLoggerFolder) + L"\\Sorvano.exe"));
  // The newer installer is started without switches; the settings file must come out byte for byte
  // unchanged, so no registration is added.
  ASSERT_EQ(RunAndWait(Quoted(NextInstaller())), 0);  // as the update path starts it
  EXPECT_EQ(RegistryValue(kOwnKey, L"Build"), e2e::Utf8ToWide(SORVANO_NEXT_BUILD_DATE));
  EXPECT_EQ(IniValue(L"URL1", L"4"), L"");
  EXPECT_EQ(ReadBytes(kSettings), kLoggerSettings);
}

TEST_F(WizardTest, OverARunningProgramAsksToCloseItFirst) {
  const std::wstring folder = L"C:\\Sorvano";
  // /D= chooses the folder in a silent install.
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /D=" + folder), 0);
  // An old help page, so the test can tell whether the file is replaced later.
  WriteBytes(folder + L"\\sorvano.html", "an older help page");
  e2e::AppProcess running(folder + L"\\Sorvano.exe", {}, folder);
  running.WaitMainWindow();

  SetupProcess setup(Quoted(Installer()));
  const HWND wizard = setup.WaitWizard();
  setup.WaitPage(L"welcome", kWelcomeText);
  setup.Press(kNext);
  setup.WaitPage(L"folder", kFolderText);
  const HWND edit = e2e::FindDescendant(wizard, L"Edit");
  ASSERT_NE(edit, nullptr);
  std::string shown = e2e::WindowTextUtf8(edit);
  // The edit box may show a trailing backslash; one is dropped before comparing.
  if (shown.ends_with('\\')) shown.pop_back();
  EXPECT_EQ(shown, "C:\\Sorvano") << "the earlier installation's folder";
  setup.Press(kNext);

  {
    // Leaving the folder page is where the running program is found, before the registration page.
    const e2e::MessageBoxView box = setup.WaitMessageBox(30s);
    EXPECT_NE(box.Text().find(kProgramRunning), std::string::npos) << box.Text();
    Picture(box.handle(), L"installer-running-program");
    running.Close();
    EXPECT_EQ(running.WaitExit(), 0u);
    // Retry after the program has closed goes on to the registration page.
    PressButton(box, IDRETRY);
  }

  const HWND register_box = setup.WaitPage(L"registration", kRegisterText);
  // PutLoggerSettings was not called, so there are no logger settings in this folder.
  EXPECT_FALSE(IsChecked(register_box)) << "no logging program here";
  setup.Press(kNext);

  const HWND run_box = setup.WaitPage(L"finish", kRunText, 60s);
  // Unchecking the box means finishing must not start the program, which the TStation check below
  // confirms.
  Click(run_box);
  EXPECT_FALSE(IsChecked(run_box));
  setup.Press(kNext);
  EXPECT_EQ(setup.WaitExit(), 0u);
  EXPECT_TRUE(e2e::TopLevelWindows(0, L"TStation").empty()) << "the program was not to be started";
  // The old help page has been replaced by the source's copy.
  EXPECT_EQ(ReadBytes(folder + L"\\sorvano.html"), ReadBytes(e2e::SourceFile("help/sorvano.html")));
}

TEST_F(WizardTest, GivingUpOnARunningProgramReplacesNothing) {
  const std::wstring folder = L"C:\\Sorvano";
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /D=" + folder), 0);
  WriteBytes(folder + L"\\sorvano.html", "an older help page");

  SetupProcess setup(Quoted(Installer()));
  const HWND wizard = setup.WaitWizard();
  setup.WaitPage(L"welcome", kWelcomeText);
  setup.Press(kNext);
  setup.WaitPage(L"folder", kFolderText);
  setup.Press(kNext);
  setup.WaitPage(L"registration", kRegisterText);
  // Started meanwhile: the copying waits for it as well, and the operator gives up.
  e2e::AppProcess running(folder + L"\\Sorvano.exe", {}, folder);
  running.WaitMainWindow();
  setup.Press(kNext);
  const e2e::MessageBoxView box = setup.WaitMessageBox(30s);
  EXPECT_NE(box.Text().find(kProgramRunning), std::string::npos) << box.Text();
  // The wizard is pictured with the box open over it.
  Picture(wizard, L"installer-4-progress");
  PressButton(box, IDCANCEL);
  setup.WaitPage(L"stopped", kCannotInstall);
  Picture(wizard, L"installer-stopped");
  setup.Press(kCancel);
  // Exit code 2 after giving up; the old help page is left as it was.
  EXPECT_EQ(setup.WaitExit(), 2u);
  EXPECT_EQ(ReadBytes(folder + L"\\sorvano.html"), "an older help page");
  // Closed only after the checks, so the program stays running throughout the failed install.
  running.Close();
  EXPECT_EQ(running.WaitExit(), 0u);
}

TEST_F(WizardTest, SilentOverARunningProgramGivesUpAndReplacesNothing) {
  const std::wstring folder = L"C:\\Sorvano";
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /D=" + folder), 0);
  // Kept so that the test can prove the program file was not replaced.
  const std::string program_bytes = ReadBytes(folder + L"\\Sorvano.exe");
  WriteBytes(folder + L"\\sorvano.html", "an older help page");
  e2e::AppProcess running(folder + L"\\Sorvano.exe", {}, folder);
  running.WaitMainWindow();

  // The newer build's installer always runs silently; /WAIT= shortens its minute.
  EXPECT_EQ(RunAndWait(Quoted(NextInstaller()) + L" /WAIT=2"), 2);
  EXPECT_EQ(ReadBytes(folder + L"\\sorvano.html"), "an older help page");
  EXPECT_EQ(ReadBytes(folder + L"\\Sorvano.exe"), program_bytes);
  // The build in the registry is still this build, not the newer one.
  EXPECT_EQ(RegistryValue(kOwnKey, L"Build"), e2e::Utf8ToWide(SORVANO_BUILD_DATE));
  running.Close();
  EXPECT_EQ(running.WaitExit(), 0u);
}

TEST_F(WizardTest, UpgradeKeepsListsAndSettingsAndBringsTheNewerBuild) {
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S"), 0);
  // No /D= was given, so the folder is read from the registry.
  const std::wstring folder = RegistryValue(kOwnKey, L"InstallDir");
  ASSERT_TRUE(Exists(folder + L"\\Sorvano.exe")) << e2e::WideToUtf8(folder);
  // Appends one record to the demo list; the newer build must keep this changed file.
  const std::string demo = ReadBytes(folder + L"\\" + kDemoList) + "JA9999,\x8e\x44\x96\x79\r\n";
  WriteBytes(folder + L"\\" + kDemoList, demo);
  WriteBytes(folder + L"\\Sorvano.ini", kOperatorSettings);
  WriteBytes(folder + L"\\my list.scsv", kOperatorList);

  ASSERT_EQ(RunAndWait(Quoted(NextInstaller())), 0);  // silent by build, as the update path starts it
  EXPECT_EQ(ReadBytes(folder + L"\\" + kDemoList), demo);
  EXPECT_EQ(ReadBytes(folder + L"\\Sorvano.ini"), kOperatorSettings);
  EXPECT_EQ(ReadBytes(folder + L"\\my list.scsv"), kOperatorList);
  EXPECT_EQ(RegistryValue(kOwnKey, L"Build"), e2e::Utf8ToWide(SORVANO_NEXT_BUILD_DATE));

  e2e::AppProcess program(folder + L"\\Sorvano.exe", {}, folder);
  program.WaitMainWindow();
  // The tally dialog, the only top-level TSorvaB window of this process, carries the newer build's
  // date in its title.
  const auto dialogs = e2e::TopLevelWindows(program.id(), L"TSorvaB");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_NE(e2e::WindowTextUtf8(dialogs[0]).find(SORVANO_NEXT_BUILD_DATE), std::string::npos)
      << e2e::WindowTextUtf8(dialogs[0]);
  program.Close();
  EXPECT_EQ(program.WaitExit(), 0u);

  // Uninstalling takes the program and leaves the operator's files as the program left
  // them, the changed demo list among them.
  const wchar_t* kept[] = {kDemoList.c_str(), L"Sorvano.ini", L"my list.scsv"};
  std::vector<std::string> before;
  // Snapshots are taken after the program has closed, since the comparison is with the files as
  // the program left them.
  for (const wchar_t* name : kept) before.push_back(ReadBytes(folder + L"\\" + name));
  EXPECT_EQ(SetupProcess::Uninstaller(folder + L"\\Sorvano-uninstall.exe", L"/S").WaitExit(60s), 0u);
  EXPECT_FALSE(Exists(folder + L"\\Sorvano.exe"));
  for (size_t i = 0; i < before.size(); ++i) {
    // A non-empty snapshot keeps the comparison from passing on two empty reads.
    EXPECT_FALSE(before[i].empty());
    EXPECT_EQ(ReadBytes(folder + L"\\" + kept[i]), before[i]) << e2e::WideToUtf8(kept[i]);
  }
}

}  // namespace
}  // namespace installer_test
