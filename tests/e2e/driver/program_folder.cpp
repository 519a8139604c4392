/*
 * Copies the program, its help page and the chosen Korvax50.dll build into the test folder, writes
 * Sorvano.ini only when settings are given, then copies each data file under its test-folder name.
 */
#include "driver/program_folder.h"

#include "driver/build_paths.h"

namespace e2e {

std::wstring InstallProgram(TestFolder& folder, const ProgramSetup& setup) {
  folder.CopyIn(ProgramPath(), L"Sorvano.exe");
  folder.CopyIn(SourceFile("help/sorvano.html"), L"sorvano.html");
  // Library::kMissing matches none of these three branches, so no Korvax50.dll is copied.
  if (setup.library == Library::kCurrent) folder.CopyIn(LibraryPath(), L"Korvax50.dll");
  if (setup.library == Library::kOld) folder.CopyIn(OldLibraryPath(), L"Korvax50.dll");
  if (setup.library == Library::kWithoutIsPortable) {
    folder.CopyIn(LibraryWithoutIsPortablePath(), L"Korvax50.dll");
  }
  if (setup.settings) folder.Write(L"Sorvano.ini", *setup.settings);
  for (const DataFile& file : setup.data_files) folder.CopyIn(file.source, file.name);
  return folder.PathOf(L"Sorvano.exe");
}

}  // namespace e2e
