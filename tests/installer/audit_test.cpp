// The installer and uninstaller where operators and administrators go off the main path:
// a program started under another spelling of its folder, a logging program's settings
// file that cannot be read, a program file deleted by hand, a declined registration kept
// through upgrades and Back, the pages' captions in the Japanese font, two copies side by
// side, a folder given with /D=, and a settings file that only the registration made.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "installer_paths.h"
#include "setup_process.h"

namespace installer_test {
namespace {

const std::wstring kProgram = std::wstring(kLoggerFolder) + L"\\Sorvano.exe";
const std::wstring kLoggerSettings = std::wstring(kLoggerFolder) + L"\\Korvaxw.ini";
const std::wstring kUninstaller = std::wstring(kLoggerFolder) + L"\\Sorvano-uninstall.exe";

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// A value of the installer's own key ("" when it is not there).
std::wstring OwnValue(const wchar_t* name) {
  wchar_t text[512] = {};
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Sorvano", name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return L"";
  }
  return text;
}

bool Registered() {
  DWORD value = 0;
  DWORD size = sizeof value;
  return RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Sorvano", L"Registered", RRF_RT_REG_DWORD, nullptr, &value,
                      &size) == ERROR_SUCCESS &&
         value == 1;
}

// The logging program's folder with its settings file, as an operator has it.
void MakeLoggerFolder(const std::string& settings) {
  CreateDirectoryW(kLoggerFolder, nullptr);
  WriteBytes(kLoggerSettings, settings);
}

struct VisibleQuery {
  DWORD process_id;
  bool found;
};

BOOL CALLBACK NoteVisible(HWND window, LPARAM data) {
  auto* query = reinterpret_cast<VisibleQuery*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == query->process_id && IsWindowVisible(window)) query->found = true;
  return TRUE;
}

// Starts a program and waits until it shows a window (it holds its lock by then).
HANDLE StartAndWaitForWindow(const std::wstring& command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring line = command_line;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\", &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  for (int tries = 0; tries < 300; ++tries) {
    VisibleQuery query{info.dwProcessId, false};
    EnumWindows(NoteVisible, reinterpret_cast<LPARAM>(&query));
    if (query.found) return info.hProcess;
    Sleep(100);
  }
  return info.hProcess;
}

// The folder's spelling in a shortcut, a script or the logging program's tool table need
// not be the installer's: a running program is a running program. Silently, the installer
// must either wait and give up with exit code 2, or replace the program; it must never
// leave the old program file behind and report the newer build as installed.
TEST(AuditTest, SilentUpgradeFindsTheProgramStartedUnderAnotherLetterCase) {
  MakeLoggerFolder("[URL1]\r\n");
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /REGISTER=0"), 0);
  const std::string old_program = ReadBytes(kProgram);
  ASSERT_FALSE(old_program.empty());

  HANDLE running = StartAndWaitForWindow(L"\"c:\\korvax\\sorvano.exe\"");
  ASSERT_NE(running, nullptr);
  // A short wait: what counts is that the program is found, not how long it is waited for.
  const int code = RunAndWait(Quoted(NextInstaller()) + L" /WAIT=3", 120);
  TerminateProcess(running, 0);
  WaitForSingleObject(running, 10000);
  CloseHandle(running);

  const bool replaced = ReadBytes(kProgram) != old_program;
  if (code == 0) {
    EXPECT_TRUE(replaced) << "exit code 0, but the old program file is still there";
    EXPECT_EQ(OwnValue(L"Build"), L"2021/02/15");
  } else {
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(OwnValue(L"Build"), L"2021/01/28") << "the newer build is recorded, the old program runs";
  }
}

// A silent installation has nobody to answer a message box: registering with a logging
// program whose settings file cannot be read must end on its own, and must not be
// recorded as done.
TEST(AuditTest, SilentInstallOverUnreadableLoggerSettingsAsksNothing) {
  const std::string binary("[URL1]\r\n\0\0\0\x01\x02garbage", 21);
  MakeLoggerFolder(binary);
  const int code = RunAndWait(Quoted(Installer()) + L" /S", 45);
  EXPECT_NE(code, -1) << "the silent installer did not end: a message box waits for an answer";
  EXPECT_TRUE(Exists(kProgram));
  EXPECT_EQ(ReadBytes(kLoggerSettings), binary);
  EXPECT_FALSE(Registered()) << "a registration that failed is recorded as done";
}

// The operator deleted the program by hand, then uninstalls and agrees to take the
// registration out: the logging program's tool menu must not keep an entry that starts
// a missing file, and the other tools' entries stay.
TEST(AuditTest, UninstallUndoesTheRegistrationAfterTheProgramWasDeletedByHand) {
  MakeLoggerFolder("[URL1]\r\n3=C:\\Other\\tool.exe\r\n\r\n[URL2]\r\n3=Tool\r\n\r\n");
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S"), 0);
  ASSERT_NE(ReadBytes(kLoggerSettings).find("C:\\Korvax\\Sorvano.exe"), std::string::npos);
  ASSERT_TRUE(DeleteFileW(kProgram.c_str()));

  EXPECT_EQ(SetupProcess::Uninstaller(kUninstaller, L"/S /UNREGISTER").WaitExit(), 0u);
  const std::string settings = ReadBytes(kLoggerSettings);
  EXPECT_EQ(settings.find("Sorvano.exe"), std::string::npos) << settings;
  EXPECT_NE(settings.find("3=C:\\Other\\tool.exe"), std::string::npos) << settings;
}


// An operator who said no to the registration keeps that answer through an upgrade: a
// silent upgrade (an administrator's, or the update path's) must not add the tool entry.
TEST(AuditTest, SilentUpgradeKeepsTheOperatorsNoToTheRegistration) {
  const std::string settings = "[URL1]\r\n3=C:\\Other\\tool.exe\r\n\r\n[URL2]\r\n3=Tool\r\n\r\n";
  MakeLoggerFolder(settings);
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /REGISTER=0"), 0);
  ASSERT_EQ(ReadBytes(kLoggerSettings), settings);
  ASSERT_EQ(RunAndWait(Quoted(NextInstaller()), 120), 0);
  EXPECT_EQ(ReadBytes(kLoggerSettings), settings);
}

struct InstallerQuery {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK NoteInstaller(HWND window, LPARAM data) {
  auto* query = reinterpret_cast<InstallerQuery*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == query->process_id && IsWindowVisible(window) && GetDlgItem(window, IDOK) != nullptr) {
    query->found = window;
    return FALSE;
  }
  return TRUE;
}

// The installer's wizard window: the visible top window of the process with a Next button.
HWND InstallerWindow(DWORD process_id) {
  InstallerQuery query{process_id, nullptr};
  EnumWindows(NoteInstaller, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

// The registration page's check box, inside the page dialog of the wizard.
HWND RegisterBox(HWND installer) {
  HWND page = FindWindowExW(installer, nullptr, L"#32770", nullptr);
  for (HWND child = page ? GetWindow(page, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    const LONG kind = GetWindowLongW(child, GWL_STYLE) & 0x0F;
    if (lstrcmpiW(name, L"Button") == 0 && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX)) return child;
  }
  return nullptr;
}

// Starts this build's installer with its pages; its wizard window once it shows, or
// nullptr (`info` holds the run either way).
HWND StartInstallerWithPages(PROCESS_INFORMATION& info) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring line = Quoted(Installer());
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  HWND installer = nullptr;
  for (int tries = 0; tries < 300 && installer == nullptr; ++tries) {
    Sleep(100);
    installer = InstallerWindow(info.dwProcessId);
  }
  return installer;
}

void Press(HWND installer, int button) {
  PostMessageW(GetDlgItem(installer, button), BM_CLICK, 0, 0);
  Sleep(1500);
}

// The operator clears the registration box, goes back to look at the folder and comes
// forward again: the box stays as the operator left it.
TEST(AuditTest, RegistrationBoxKeepsItsStateAfterBack) {
  MakeLoggerFolder("[URL1]\r\n");
  PROCESS_INFORMATION info{};
  const HWND installer = StartInstallerWithPages(info);
  ASSERT_NE(installer, nullptr);
  Press(installer, IDOK);  // welcome -> folder
  Press(installer, IDOK);  // folder -> registration
  HWND box = RegisterBox(installer);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(box, BM_CLICK, 0, 0);
  ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Press(installer, 3);     // back to the folder
  Press(installer, IDOK);  // and on to the registration again
  box = RegisterBox(installer);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hProcess);
  EXPECT_FALSE(Exists(kProgram)) << "nothing is installed before the operator clicks インストール";
}


// The width that a button's caption needs in the wizard's font (the Japanese language's
// dialog font, as the prefix maps it), without the "&" of its access key.
int CaptionWidth(HWND button) {
  wchar_t text[128] = {};
  GetWindowTextW(button, text, 128);
  std::wstring caption;
  for (const wchar_t* c = text; *c; ++c) {
    if (*c != L'&') caption += *c;
  }
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontW(-MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH, L"\xff2d\xff33 \xff30\x30b4\x30b7\x30c3\x30af");  // ＭＳ Ｐゴシック
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return size.cx;
}

// Each page's buttons show their whole caption: on the registration page the Next button
// reads インストール(I), which must not be cut to "ンストール(".
TEST(AuditTest, WizardButtonsShowTheirWholeCaption) {
  MakeLoggerFolder("[URL1]\r\n");
  PROCESS_INFORMATION info{};
  const HWND installer = StartInstallerWithPages(info);
  ASSERT_NE(installer, nullptr);
  const char* pages[] = {"welcome", "folder", "registration"};
  for (int page = 0; page < 3; ++page) {
    for (int id : {IDOK, IDCANCEL, 3}) {
      HWND button = GetDlgItem(installer, id);
      if (button == nullptr || !IsWindowVisible(button)) continue;
      RECT box{};
      GetClientRect(button, &box);
      // A push button draws its caption inside a 3-pixel frame on each side.
      EXPECT_LE(CaptionWidth(button), box.right - box.left - 6) << pages[page] << " page, button " << id;
    }
    if (page < 2) Press(installer, IDOK);
  }
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 10000);
  CloseHandle(info.hProcess);
}


std::wstring UninstallEntry(const wchar_t* name) {
  wchar_t text[512] = {};
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sorvano", name,
                   RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return L"";
  }
  return text;
}

// Two copies in two folders (the program runs them side by side): uninstalling the
// first leaves the second in Windows' list of programs, and the second's uninstaller
// still finds its folder.
TEST(AuditTest, UninstallingOneOfTwoCopiesKeepsTheOthersEntry) {
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /REGISTER=0 /D=C:\\First"), 0);
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /REGISTER=0 /D=C:\\Second"), 0);
  ASSERT_EQ(UninstallEntry(L"InstallLocation"), L"C:\\Second");

  EXPECT_EQ(SetupProcess::Uninstaller(L"C:\\First\\Sorvano-uninstall.exe", L"/S").WaitExit(), 0u);
  EXPECT_TRUE(Exists(L"C:\\Second\\Sorvano.exe"));
  EXPECT_EQ(UninstallEntry(L"InstallLocation"), L"C:\\Second");
  EXPECT_EQ(OwnValue(L"InstallDir"), L"C:\\Second");
}


// A folder given with /D= is the folder, also when it is the one the installer would
// have offered without the logging program.
TEST(AuditTest, SilentInstallGoesToTheFolderGivenEvenWhereTheLoggerIs) {
  MakeLoggerFolder("[URL1]\r\n");
  wchar_t program_files[MAX_PATH] = {};
  ASSERT_GT(GetEnvironmentVariableW(L"ProgramFiles", program_files, MAX_PATH), 0u);
  const std::wstring folder = std::wstring(program_files) + L"\\Sorvano";
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /REGISTER=0 /D=" + folder), 0);
  EXPECT_TRUE(Exists(folder + L"\\Sorvano.exe"));
  EXPECT_FALSE(Exists(kProgram)) << "installed into the logging program's folder instead";
}


// Registered where the logging program is not, the registration made the settings file;
// taking the registration out again leaves no empty settings file, and so no folder.
TEST(AuditTest, UninstallLeavesNoEmptyLoggerSettingsFileItMade) {
  const std::wstring folder = L"C:\\Tools\\Sorvano";
  ASSERT_EQ(RunAndWait(Quoted(Installer()) + L" /S /REGISTER=1 /D=" + folder), 0);
  ASSERT_TRUE(Exists(folder + L"\\Korvaxw.ini"));
  EXPECT_EQ(SetupProcess::Uninstaller(folder + L"\\Sorvano-uninstall.exe", L"/S /UNREGISTER").WaitExit(), 0u);
  EXPECT_EQ(ReadBytes(folder + L"\\Korvaxw.ini"), "");
  EXPECT_FALSE(Exists(folder)) << "the uninstalled folder stays behind";
}

}  // namespace
}  // namespace installer_test
