// The silent installer, as administrators and the update path run it.
#include <gtest/gtest.h>

#include <windows.h>

#include "installer_paths.h"

namespace installer_test {
namespace {

TEST(SilentInstallTest, GoesToTheFolderGivenAndRegistersOnlyWhereTheLoggerIs) {
  const std::wstring folder = L"C:\\Tools\\Sorvano Test";
  ASSERT_EQ(RunAndWait(L"\"" + Installer() + L"\" /S /D=" + folder), 0);
  for (const wchar_t* name : {L"Sorvano.exe", L"sorvano.html", L"\x9053\x306e\x99c5.scsv", L"Sorvano-uninstall.exe"}) {
    EXPECT_TRUE(Exists(folder + L"\\" + name)) << static_cast<int>(name[0]);
  }
  EXPECT_FALSE(Exists(folder + L"\\Korvax50.dll"));
  // No logging program there: nothing registered, no settings file made.
  EXPECT_FALSE(Exists(folder + L"\\Korvaxw.ini"));
}

// A logging-program settings file that cannot be taken (here one holding a NUL byte, which
// the program never rewrites) leaves it as it was, and a silent install says so by its
// exit code instead of waiting on a message box.
TEST(SilentInstallTest, ARegistrationThatCannotBeWrittenEndsWithExitCode3) {
  CreateDirectoryW(kLoggerFolder, nullptr);
  const std::string broken("[URL1]\r\n3=x\0garbage", 18);
  WriteBytes(std::wstring(kLoggerFolder) + L"\\Korvaxw.ini", broken);
  EXPECT_EQ(RunAndWait(L"\"" + Installer() + L"\" /S /D=" + kLoggerFolder), 3);
  EXPECT_TRUE(Exists(std::wstring(kLoggerFolder) + L"\\Sorvano.exe"));
  EXPECT_EQ(ReadBytes(std::wstring(kLoggerFolder) + L"\\Korvaxw.ini"), broken);
}

}  // namespace
}  // namespace installer_test
