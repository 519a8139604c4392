// The workbook file written when no spreadsheet program is installed: read back, it holds
// the same cells and look as the sheet, each cell of its type; its name never takes an
// existing file's; a row no sheet can hold is refused; a failure at any step leaves
// nothing behind and names the folder where it happened.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "base/file_faults.h"
#include "base/platform.h"
#include "export/cell_types.h"
#include "services/automation_values.h"
#include "export/workbook_file.h"
#include "support/temp_folder.h"
#include "targets/comma_text.h"

namespace {

using spreadsheet::CellType;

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

TEST(CellTypesTest, EachColumnGivesItsCellsTheirType) {
  const struct {
    int row, column;
    const char* text;
    CellType type;
    double value;
  } cases[] = {
      {1, 1, "No", CellType::kText, 0},
      {1, 12, "42", CellType::kText, 0},  // a title stays text
      {2, 1, "17", CellType::kNumber, 17},
      {2, 2, "0105", CellType::kText, 0},   // text column: codes keep their zeros
      {2, 4, "42", CellType::kText, 0},     // text column, whatever it holds
      {2, 9, "7.025", CellType::kText, 0},  // the frequency column is text
      {2, 7, "2021/05/01", CellType::kDate, 44317},
      {2, 7, "1952/01/01", CellType::kDate, 18994},
      {2, 7, "2051/12/31", CellType::kDate, 55518},
      {2, 7, "2021/02/29", CellType::kText, 0},  // no such day
      {2, 7, "21/05/01", CellType::kText, 0},
      {2, 7, "1900/01/01", CellType::kText, 0},  // the sheet's calendar is a day off there
      {2, 8, "12:34", CellType::kTime, (12 * 60 + 34) / 1440.0},
      {2, 8, "23:59:30", CellType::kTime, (23 * 3600 + 59 * 60 + 30) / 86400.0},
      {2, 8, "24:00", CellType::kText, 0},
      {2, 8, "1234", CellType::kText, 0},
      {2, 12, "-3.5", CellType::kNumber, -3.5},
      {2, 12, "0.25", CellType::kNumber, 0.25},
      {2, 12, "12345678901", CellType::kNumber, 12345678901.0},
      {2, 12, "123456789012", CellType::kText, 0},  // shown with an exponent: a code
      {2, 12, "0105", CellType::kText, 0},
      {2, 12, "1.50", CellType::kText, 0},  // would show as 1.5
      {2, 12, "+1", CellType::kText, 0},
      {2, 12, "-0", CellType::kText, 0},
      {2, 12, "1e5", CellType::kText, 0},
      {2, 12, "1.", CellType::kText, 0},
      {2, 12, "=1+1", CellType::kText, 0},
      {2, 12, " 1", CellType::kText, 0},
      {2, 12, "JA1AAA", CellType::kText, 0},
      {2, 12, "", CellType::kEmpty, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + ": " + c.text);
    const spreadsheet::TypedCell cell = spreadsheet::TypeOfCell(c.row, c.column, c.text);
    EXPECT_EQ(cell.type, c.type);
    EXPECT_DOUBLE_EQ(cell.value, c.value);
  }
  EXPECT_EQ(spreadsheet::SerialText(44317), "2021/05/01");
  EXPECT_EQ(spreadsheet::SerialText(spreadsheet::TimeSerial(12, 34, 0)), "12:34");
  EXPECT_EQ(spreadsheet::SerialText(spreadsheet::TimeSerial(0, 0, 5)), "00:00:05");
  EXPECT_EQ(spreadsheet::NumberText(7.025), "7.025");
}

// With a log file's QSL column the worked field's later entries stand in L, a text column
// as K is in the database's export; column M is general in both.
TEST(CellTypesTest, TheQslColumnShiftsTheLastTextColumn) {
  using spreadsheet::ColumnFormat;
  using spreadsheet::ExportColumns;
  EXPECT_EQ(spreadsheet::FormatOfColumn(11, false, ExportColumns::kWithQsl), ColumnFormat::kText);
  EXPECT_EQ(spreadsheet::FormatOfColumn(12, false, ExportColumns::kWithQsl), ColumnFormat::kText);
  EXPECT_EQ(spreadsheet::FormatOfColumn(12, false, ExportColumns::kDatabase), ColumnFormat::kGeneral);
  EXPECT_EQ(spreadsheet::FormatOfColumn(13, false, ExportColumns::kWithQsl), ColumnFormat::kGeneral);
  EXPECT_EQ(spreadsheet::TypeOfCell(2, 12, "42", ExportColumns::kWithQsl).type, CellType::kText);
  EXPECT_EQ(spreadsheet::TypeOfCell(2, 12, "42").type, CellType::kNumber);
}

#ifndef _WIN32
// Checks `workbook` with the reader of tests/xlsx against `expected`: rows of cells, each
// a type letter and the text (UTF-8 here).
int CheckWorkbook(const TempFolder& folder, const std::string& workbook, const std::vector<std::string>& expected,
                  const std::string& most_cells = "") {
  const std::string tsv = folder.Name("expected.tsv");
  {
    std::ofstream out(tsv, std::ios::binary);
    for (const std::string& row : expected) out << row << "\n";
  }
  const std::string command =
      SORVANO_PYTHON " " SORVANO_XLSX_CHECKER " '" + workbook + "' '" + tsv + "' " + most_cells;
  return std::system(command.c_str());
}
#endif

TEST(WorkbookFileTest, ReadBackItHoldsTheCellsTheirTypesAndTheLookOfTheSheet) {
#ifdef _WIN32
  GTEST_SKIP() << "read back by the native build";
#else
  const std::vector<std::string> rows = {
      "No,\x83R\x81[\x83h,Name,Pref,City,Call,Date,Time,Freq,Mode,Wkd",  // コード
      "1,01,\x93\xb9\x82\xcc\x89w,x,y,JA1AAA,2021/05/01,12:34,7.025,CW,JH2BBB(9)",  // 道の駅
      "2,02,\"a,b\",x",
      "3,03,,,,,not a date,25:00,,,,0105,42,-3.5,1.50,123456789012,=1+1"};
  const std::vector<std::string> expected = {
      "tNo\tt\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\x89\ttName\ttPref\ttCity\ttCall\ttDate\ttTime\ttFreq\ttMode\ttWkd",
      "n1\tt01\tt\xe9\x81\x93\xe3\x81\xae\xe9\xa7\x85\ttx\tty\ttJA1AAA\td2021/05/01\th12:34\tt7.025\ttCW\t"
      "tJH2BBB(9)",
      "n2\tt02\tta,b\ttx",
      "n3\tt03\t\t\t\t\ttnot a date\tt25:00\t\t\t\tt0105\tn42\tn-3.5\tt1.50\tt123456789012\tt=1+1"};
  TempFolder folder;
  const std::string workbook = folder.Name("list.xlsx");
  ASSERT_TRUE(spreadsheet::WriteWorkbookFile(platform::PathFromCp932(workbook), rows).ok());
  EXPECT_EQ(CheckWorkbook(folder, workbook, expected), 0);
#endif
}

TEST(WorkbookFileTest, OneWideLineWidensTheTableButPadsNoOtherRow) {
#ifdef _WIN32
  GTEST_SKIP() << "read back by the native build";
#else
  constexpr int kRows = 50;
  constexpr int kExtra = 300;
  std::vector<std::string> rows = {"No,Name"};
  std::vector<std::string> expected = {"tNo\ttName"};
  for (int i = 1; i <= kRows; ++i) {
    rows.push_back(std::to_string(i) + ",x");
    expected.push_back("n" + std::to_string(i) + "\ttx");
  }
  rows[10] += std::string(kExtra, ',') + "end";
  expected[10] += std::string(kExtra, '\t') + "tend";
  TempFolder folder;
  const std::string workbook = folder.Name("wide.xlsx");
  ASSERT_TRUE(spreadsheet::WriteWorkbookFile(platform::PathFromCp932(workbook), rows).ok());
  // The header and the last row across the table, the wide row, and each other row's
  // columns A to K (K is the last with a number format of its own) and its right edge.
  const int widest = kExtra + 3;
  const int most = 3 * widest + (kRows - 2) * 12;
  EXPECT_EQ(CheckWorkbook(folder, workbook, expected, std::to_string(most)), 0);
#endif
}

// The spreadsheet program gets its number formats on whole column ranges, B1:F<n>,
// G2:G<n>, H2:H<n> and I1:K<n>, so that every cell of those columns in the table has
// its format, also where a row (a target without a QSO) does not reach: a code or a
// date typed there later is read as the column says. The file gives the same.
TEST(WorkbookFileTest, TheColumnFormatsCoverEveryRowOfTheTableAsTheSpreadsheetsRangesDo) {
#ifdef _WIN32
  GTEST_SKIP() << "read back by the native build";
#else
  const std::vector<std::string> rows = {
      "No,Code,Name,Pref,City,Call,Date,Time,Freq,Mode,Wkd",
      "1,01,a,x,y,JA1AAA,2021/05/01,12:34,7.025,CW,JH2BBB(9)",
      "2,02,b,x",  // no QSO: F to J are not written
      "3,03,c,x,y,JA3CCC,2021/05/02,01:02,14.05,SSB,"};
  TempFolder folder;
  const std::string workbook = folder.Name("formats.xlsx");
  ASSERT_TRUE(spreadsheet::WriteWorkbookFile(platform::PathFromCp932(workbook), rows).ok());
  const std::string script = folder.Name("formats.py");
  {
    std::ofstream out(script, std::ios::binary);
    out << "import sys, openpyxl\n"
           "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
           "bad = []\n"
           "for r in range(1, int(sys.argv[2]) + 1):\n"
           "    for c in range(2, 12):\n"
           "        want = '@' if c <= 6 or c >= 9 else 'General' if r == 1 else 'yy/mm/dd' if c == 7 else 'hh:mm'\n"
           "        got = sheet.cell(r, c).number_format\n"
           "        if got != want:\n"
           "            bad.append('%s: %r, expected %r' % (sheet.cell(r, c).coordinate, got, want))\n"
           "print('\\n'.join(bad))\n"
           "sys.exit(1 if bad else 0)\n";
  }
  const std::string command = SORVANO_PYTHON " '" + script + "' '" + workbook + "' " + std::to_string(rows.size());
  EXPECT_EQ(std::system(command.c_str()), 0);
#endif
}

TEST(WorkbookFileTest, ARowNoSheetCanHoldIsRefusedBeforeAnythingIsWritten) {
  const std::string too_long_cell(spreadsheet::kMaxCellCharacters + 1, 'x');
  const struct {
    std::vector<std::string> rows;
    int row;
    std::string said;  // the row number, then why
  } cases[] = {
      {{"No,Name", "1," + std::string(spreadsheet::kMaxSheetColumns - 2, ',') + "end"}, -1, ""},
      {{"No,Name", "1,x", "2," + std::string(spreadsheet::kMaxSheetColumns - 1, ',') + "end"}, 2,
       "2 \x8ds\x96\xda\x82\xcd 16385 \x97\xf1"},  // 2 行目は 16385 列
      {{"No,Name", "1," + too_long_cell}, 1, "1 \x8ds\x96\xda\x82\xc9 32767 "},  // 1 行目に 32767
      // Double-byte characters count once each.
      {{"No,Name", "1," + std::string(2 * spreadsheet::kMaxCellCharacters, '\x82')}, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const spreadsheet::UnwritableRow found = spreadsheet::FindUnwritableRow(c.rows);
    EXPECT_EQ(found.row, c.row);
    if (c.row < 0) continue;
    EXPECT_EQ((std::to_string(found.row) + spreadsheet::UnwritableReason(found)).rfind(c.said, 0), 0u);
    TempFolder folder;
    const Status written = spreadsheet::WriteWorkbookFile(folder.path() / "list.xlsx", c.rows);
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.message().find(std::to_string(c.row + 1) + " \x8ds\x96\xda"), std::string::npos);
    EXPECT_TRUE(folder.Entries().empty());
  }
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
  EXPECT_NE(written.message().find("list.xlsx"), std::string::npos) << written.message();
}

// The temporary folder points at a folder of the test's own while it lives.
class OwnTemporaryFolder {
 public:
  explicit OwnTemporaryFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    for (const char* name : {"TMP", "TEMP"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? value : ""});
      _putenv_s(name, folder.string().c_str());
    }
#else
    const char* value = std::getenv("TMPDIR");
    saved_.push_back({"TMPDIR", value ? value : ""});
    setenv("TMPDIR", folder.c_str(), 1);
#endif
  }
  ~OwnTemporaryFolder() {
    for (const auto& [name, value] : saved_) {
#ifdef _WIN32
      _putenv_s(name.c_str(), value.c_str());
#else
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
#endif
    }
  }
  OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
  OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(WorkbookFileTest, AFailureAtAnyStepLeavesNothingBehindAndNamesWhereItHappened) {
  namespace faults = platform::faults;
  TempFolder beside;
  TempFolder temporary;
  OwnTemporaryFolder own(temporary.path());
  const std::filesystem::path path = beside.path() / "list.xlsx";
  const std::vector<std::string> rows = {"No,Name,Code", "1,a,0101", "2,b,0102"};
  faults::FailStep(0);
  ASSERT_TRUE(spreadsheet::WriteWorkbookFile(path, rows).ok());
  const int steps = faults::StepsTaken();
  ASSERT_GE(steps, 5);  // the library's writing, then create, write, flush, close, rename
  std::filesystem::remove(path);
  const std::string temporary_name = platform::Cp932FromPath(temporary.path());
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE("failing step " + std::to_string(step) + " of " + std::to_string(steps));
    faults::FailStep(step);
    const Status written = spreadsheet::WriteWorkbookFile(path, rows);
    faults::FailStep(0);
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(beside.Entries().empty());
    EXPECT_TRUE(temporary.Entries().empty());
    // The library's step fails in the temporary folder, the others beside the list.
    const std::string& message = written.message();
    if (step == 1) {
      // 一時フォルダ <folder> にブックを作れません: ディスクに空きがありません
      EXPECT_EQ(message.rfind("\x88\xea\x8e\x9e\x83t\x83H\x83\x8b\x83_ " + temporary_name + " ", 0), 0u) << message;
      EXPECT_NE(message.find("\x83" "f\x83" "B\x83X\x83N"), std::string::npos) << message;
    } else {
      EXPECT_EQ(message.rfind(platform::Cp932FromPath(path) + ": ", 0), 0u) << message;
    }
  }
}

#ifdef _WIN32
// The library opens files by their ANSI names: a temporary folder whose name the code
// page cannot say is named as the cause, not taken for a missing file.
TEST(WorkbookFileTest, ATemporaryFolderTheLibraryCannotNameIsTheCauseGiven) {
  TempFolder beside;
  const std::filesystem::path folder = beside.path() / L"temp\uD55C";  // a Hangul syllable
  std::filesystem::create_directory(folder);
  std::vector<std::pair<std::wstring, std::wstring>> saved;
  for (const wchar_t* name : {L"TMP", L"TEMP"}) {
    const wchar_t* value = _wgetenv(name);
    saved.push_back({name, value ? value : L""});
    _wputenv_s(name, folder.c_str());
  }
  const Status written = spreadsheet::WriteWorkbookFile(beside.path() / "list.xlsx", {"No,Name", "1,a"});
  for (const auto& [name, value] : saved) _wputenv_s(name.c_str(), value.c_str());
  ASSERT_FALSE(written.ok());
  // 一時フォルダ ... にブックを作れません: フォルダ名に...
  EXPECT_EQ(written.message().rfind("\x88\xea\x8e\x9e\x83t\x83H\x83\x8b\x83_ ", 0), 0u) << written.message();
  EXPECT_NE(written.message().find(": \x83t\x83H\x83\x8b\x83_\x96\xbc"), std::string::npos) << written.message();
  EXPECT_FALSE(std::filesystem::exists(beside.path() / "list.xlsx"));
}
#endif

#ifndef _WIN32
TEST(WorkbookFileTest, ATemporaryFolderThatCannotTakeTheWorkbookIsNamedAsTheCause) {
  TempFolder beside;
  const std::filesystem::path path = beside.path() / "list.xlsx";
  const struct {
    std::string folder;
    std::string said;
  } cases[] = {
      // 一時フォルダがありません
      {beside.Name("missing"), "\x88\xea\x8e\x9e\x83t\x83H\x83\x8b\x83_\x82\xaa"},
      // 一時フォルダ /proc にブックを作れません: (nothing can be made there, not even by root)
      {"/proc", "\x88\xea\x8e\x9e\x83t\x83H\x83\x8b\x83_ /proc \x82\xc9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    OwnTemporaryFolder own(c.folder);
    const Status written = spreadsheet::WriteWorkbookFile(path, {"No,Name", "1,a"});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.message().rfind(c.said, 0), 0u) << written.message();
    EXPECT_TRUE(beside.Entries().empty());
  }
}
#endif

}  // namespace
