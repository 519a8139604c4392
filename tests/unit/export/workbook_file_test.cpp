// The workbook file written when no spreadsheet program is installed: read back, it holds
// the same cells and look as the sheet, and its name never takes an existing file's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "base/platform.h"
#include "export/workbook_file.h"
#include "support/temp_folder.h"
#include "targets/comma_text.h"

namespace {

TEST(WorkbookFileTest, NamedAfterTheListAndTheDateNeverOverAnExistingFile) {
  std::set<std::string> taken;
  auto exists = [&](const std::string& name) { return taken.count(name) > 0; };
  // 道の駅.scsv in a folder whose name has a dot and a "\" as a trail byte (表).
  const std::string list = "C:\\a.b\\\x95\\\\\x93\xb9\x82\xcc\x89w.scsv";
  const std::string stem = "C:\\a.b\\\x95\\\\\x93\xb9\x82\xcc\x89w_20260101";
  EXPECT_EQ(spreadsheet::WorkbookFileName(list, "20260101", exists), stem + ".xlsx");
  taken = {stem + ".xlsx", stem + "_2.xlsx"};
  EXPECT_EQ(spreadsheet::WorkbookFileName(list, "20260101", exists), stem + "_3.xlsx");
  EXPECT_EQ(spreadsheet::WorkbookFileName("C:\\x.y\\list", "20260101", exists), "C:\\x.y\\list_20260101.xlsx");
}

TEST(WorkbookFileTest, ReadBackItHoldsTheCellsAndTheLookOfTheSheet) {
#ifdef _WIN32
  GTEST_SKIP() << "read back by the native build";
#else
  const std::vector<std::string> rows = {
      "No,\x83R\x81[\x83h,Name,Pref,City,Call,Date,Time,Freq,Mode,Wkd",  // コード
      "1,01,\x93\xb9\x82\xcc\x89w,x,y,JA1AAA,2021/05/01,12:34,7.025,CW,JH2BBB(9)",  // 道の駅
      "2,02,\"a,b\",x",
      "3,03,,,,,,,,,,extra"};
  TempFolder folder;
  const std::string workbook = folder.Name("list.xlsx");
  ASSERT_TRUE(spreadsheet::WriteWorkbookFile(platform::PathFromCp932(workbook), rows).ok());
  const std::string expected = folder.Name("expected.tsv");
  {
    std::ofstream tsv(expected, std::ios::binary);
    for (const std::string& row : rows) {
      const std::vector<std::string> cells = targets::SplitCommaText(row);
      for (size_t i = 0; i < cells.size(); ++i) tsv << (i ? "\t" : "") << platform::Cp932ToUtf8(cells[i]);
      tsv << "\n";
    }
  }
  const std::string command = "python3 " SORVANO_FIXTURES "/../xlsx/check_workbook.py '" + workbook +
                              "' '" + expected + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
#endif
}

// Points the system's temporary folder at `folder` while it lives.
class TemporaryFolderAt {
 public:
  explicit TemporaryFolderAt(const std::filesystem::path& folder) { Set(folder.native()); }
  ~TemporaryFolderAt() { Set({}); }

 private:
  static void Set(const std::filesystem::path::string_type& value) {
#ifdef _WIN32
    for (const wchar_t* name : {L"TMP", L"TEMP"}) SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
#else
    if (value.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", value.c_str(), 1);
    }
#endif
  }
};

// Workbooks that killed runs left in the temporary folder, and their copies beside the
// list, go with the next export (this process stands for the ended run: it has the id the
// names carry, and started after the files were written). Other files stay.
TEST(WorkbookFileTest, AnExportRemovesWhatKilledRunsLeft) {
  TempFolder temp;
  TempFolder lists;
  const std::string pid = std::to_string(platform::CurrentProcessId());
  const std::filesystem::path left[] = {temp.path() / ("sorvano-export-" + pid + "-12.xlsx"),
                                        lists.path() / ("list_20260101.xlsx.sorvano-" + pid + "-0.tmp")};
  for (const auto& path : left) {
    PutBytes(path, "half a workbook");
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  temp.WriteBytes("sorvano-export-bench-1", "not a leftover");
  {
    TemporaryFolderAt redirected(temp.path());
    ASSERT_TRUE(spreadsheet::WriteWorkbookFile(lists.path() / "list_20260101.xlsx", {"No", "1"}).ok());
  }
  EXPECT_EQ(temp.Entries(), std::vector<std::string>{"sorvano-export-bench-1"});
  EXPECT_EQ(lists.Entries(), std::vector<std::string>{"list_20260101.xlsx"});
}

TEST(WorkbookFileTest, AFolderThatIsNotThereIsAnError) {
  TempFolder folder;
  const Status written = spreadsheet::WriteWorkbookFile(folder.path() / "missing" / "list.xlsx", {"No"});
  EXPECT_FALSE(written.ok());
  EXPECT_FALSE(written.message().empty());
}

}  // namespace
