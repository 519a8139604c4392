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

}  // namespace
}  // namespace installer_test
