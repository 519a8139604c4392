/*
 * Tests how leftover temporary files are recognised by name and removed. A name carries the id of
 * the process that wrote it, and `OwnerOfName` reads that id back. `RemoveLeftoverTempFiles`
 * deletes only files whose owner no longer runs, standing in here as files older than this
 * process, and keeps folders and links. The last test runs this same binary again as a child
 * through `Child`, passing the folder in an environment variable. The child writes files the way
 * the writers do, signals with a "ready" file and is then killed, so the parent can check what a
 * killed run leaves behind.
 */
#include "base/leftover_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// `environ` is passed to `posix_spawn` so the child inherits the variable set just before the
// spawn.
extern char** environ;
#endif

#include "base/platform.h"
#include "support/temp_folder.h"

namespace {

using Names = std::vector<std::string>;

// The Windows branch of `Child` spells this same name as a wide literal, so the two must stay
// equal.
constexpr char kChildFolderVariable[] = "SORVANO_LEFTOVER_CHILD_FOLDER";

std::string Pid(std::uint32_t pid) { return std::to_string(pid); }
std::string OwnPid() { return Pid(platform::CurrentProcessId()); }

// Sorted so that comparisons do not depend on the order in which the folder listing comes back.
Names SortedEntries(const TempFolder& folder) {
  Names names = folder.Entries();
  std::sort(names.begin(), names.end());
  return names;
}

// As if written an hour ago: before this test process started. (A folder's time cannot
// be set this way under Windows; a folder is kept whatever its time.)
void Backdate(const std::filesystem::path& path) {
  // Takes the error instead of throwing, so a time that cannot be set leaves the entry as it was.
  std::error_code folder_on_windows;
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1),
                                   folder_on_windows);
}

TEST(LeftoverFiles, TellsOurNamesFromOthers) {
  struct Case {
    std::string name;
    std::uint32_t owner;
  };
  // An owner of 0 means "not ours". The id must be 1 to 4294967295 in plain digits, with a
  // lowercase tag and the exact ending. So 4294967295 is read back, but 4294967296 does not fit 32
  // bits and yields 0. A beside suffix on a name that is itself ours (tally-52-7 with
  // .sorvano-52-0.tmp) still gives 52.
  const Case cases[] = {
      {"list.scsv.sorvano-1234-0.tmp", 1234},
      {"Sorvano.ini.sorvano-8-17.tmp", 8},
      {"log.mst.sorvano-4294967295-99.tmp", 4294967295u},
      {"sorvano-export-1234-987654321.xlsx", 1234},
      {"sorvano-tally-52-7.mst", 52},
      {"sorvano-tally-52-7.mst.sorvano-52-0.tmp", 52},
      // Other programs' names, and names of ours cut or changed.
      {"list.scsv.1234-0.tmp", 0},
      {"list.scsv.sorvano-1234-0.tmp.bak", 0},
      {".sorvano-1234-0.tmp", 0},
      {"list.sorvano-1234-.tmp", 0},
      {"list.sorvano--0.tmp", 0},
      {"list.sorvano-0-0.tmp", 0},
      {"list.sorvano-4294967296-0.tmp", 0},
      {"list.sorvano-12x-0.tmp", 0},
      {"list.SORVANO-12-0.TMP", 0},
      {"my-sorvano-export-12-1.xlsx", 0},
      {"sorvano-export-bench-12", 0},
      {"sorvano-export-12-1.mst", 0},
      {"sorvano-report-12-1.xlsx", 0},
      {"sorvano-test-12-1", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(leftovers::OwnerOfName(std::filesystem::path(c.name)), c.owner) << c.name;
  }
  // The file's own name may be anything, Japanese too.
  const std::string road_station = "\x93\xb9\x82\xcc\x89\x77.scsv";  // 道の駅.scsv
  // The suffix made by `BesideSuffix` is still recognised after a Shift-JIS base name has gone
  // through `PathFromCp932`.
  EXPECT_EQ(leftovers::OwnerOfName(platform::PathFromCp932(road_station + leftovers::BesideSuffix(77, 0))), 77u);
}

// This process stands for both a run still going (a file written since it started) and
// an ended run whose id it was given (a file written before it started).
TEST(LeftoverFiles, RemovesOnlyOursOfRunsThatEnded) {
  TempFolder folder;
  const std::string pid = OwnPid();
  // Every name here carries this process's id. Only age and kind separate them: "going" stays
  // newer than this process, and "sub" matches the pattern but is a folder.
  const Names kept = {
      "going.scsv.sorvano-" + pid + "-0.tmp",  // this run's, just written
      "list.scsv.1234-0.tmp",                  // another program's
      "notes.txt",
      "sub.sorvano-" + pid + "-2.tmp",  // a folder
  };
  const Names removed = {
      "ended.scsv.sorvano-" + pid + "-1.tmp",
      "sorvano-export-" + pid + "-5.xlsx",
      "sorvano-tally-" + pid + "-6.mst",
  };
  for (const std::string& name : kept) {
    if (name.starts_with("sub.")) {
      std::filesystem::create_directory(folder.path() / name);
    } else {
      folder.WriteBytes(name, "x");
    }
  }
  for (const std::string& name : removed) folder.WriteBytes(name, "x");
  for (const std::string& name : kept) {
    // "going" alone is left fresh, so it counts as written by the run still going.
    if (!name.starts_with("going.")) Backdate(folder.path() / name);
  }
  for (const std::string& name : removed) Backdate(folder.path() / name);

  // The return value is the count removed: the three backdated files in `removed`.
  EXPECT_EQ(leftovers::RemoveLeftoverTempFiles(folder.path()), 3);

  Names expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedEntries(folder), expected);
  // A folder that does not exist gives 0 rather than an error.
  EXPECT_EQ(leftovers::RemoveLeftoverTempFiles(folder.path() / "missing"), 0);
}

#ifndef _WIN32
TEST(LeftoverFiles, ALinkOfOurNameIsNotFollowed) {
  TempFolder folder;
  const std::string target = folder.WriteBytes("list.scsv", "list");
  const std::filesystem::path link = folder.path() / ("list.scsv.sorvano-" + OwnPid() + "-0.tmp");
  std::filesystem::create_symlink(target, link);
  // Backdating the target would make the name look old only if the link were followed. The result
  // 0, the link still present and the target's bytes intact show that it is not followed.
  Backdate(target);

  EXPECT_EQ(leftovers::RemoveLeftoverTempFiles(folder.path()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(GetBytes(target), "list");
}
#endif

// Run in a child process by KilledRunsLeaveNothingForTheNext: writes a temporary file
// beside a list and a workbook in the (test's) temporary folder as the writers do, says
// so, and waits to be killed.
TEST(LeftoverChild, WritesAndWaits) {
  const char* folder_name = std::getenv(kChildFolderVariable);
  // Skipped unless `Child` set the variable, so a normal run of the whole binary does nothing
  // here.
  if (folder_name == nullptr) GTEST_SKIP() << "only as the child of another test";
  const std::filesystem::path folder(folder_name);
  std::filesystem::path beside;
  ASSERT_TRUE(platform::WriteTempFileBeside(folder / "list.scsv", "half a list", beside).ok());
  PutBytes(leftovers::NewTempFolderPath(folder, leftovers::kExportWorkbook), "half a workbook");
  // "ready" is written last, so once the parent sees it, both temporary files exist.
  PutBytes(folder / "ready", "");
  // Long enough that the parent always kills it first; the child never gets to remove its own
  // files.
  std::this_thread::sleep_for(std::chrono::minutes(5));
}

// Runs this test binary again, filtered to `LeftoverChild.*`. The folder variable exists only
// around the spawn, so later tests in this process do not see it. The destructor kills the child,
// so a failed assertion does not leave it running.
class Child {
 public:
  explicit Child(const std::filesystem::path& folder) {
#ifdef _WIN32
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    SetEnvironmentVariableW(L"SORVANO_LEFTOVER_CHILD_FOLDER", folder.wstring().c_str());
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_filter=LeftoverChild.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_);
    SetEnvironmentVariableW(L"SORVANO_LEFTOVER_CHILD_FOLDER", nullptr);
#else
    setenv(kChildFolderVariable, folder.c_str(), 1);
    // Reading `/proc/self/exe` works on Linux only.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=LeftoverChild.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    started_ = posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, environ) == 0;
    unsetenv(kChildFolderVariable);
#endif
  }
  ~Child() { Kill(); }
  bool started() const { return started_; }

  void Kill() {
    if (!started_) return;
    // Cleared first, so the destructor after an explicit `Kill` does nothing.
    started_ = false;
#ifdef _WIN32
    TerminateProcess(info_.hProcess, 9);
    // Waiting until the process has gone means its id counts as ended, and its files are no longer
    // held, when the folder is scanned.
    WaitForSingleObject(info_.hProcess, INFINITE);
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
#else
    kill(pid_, SIGKILL);
    int status = 0;
    // Reaps the child, so its id is no longer that of a running process.
    waitpid(pid_, &status, 0);
#endif
  }

 private:
  bool started_ = false;
#ifdef _WIN32
  PROCESS_INFORMATION info_{};
#else
  pid_t pid_ = 0;
#endif
};

TEST(LeftoverFiles, KilledRunsLeaveNothingForTheNext) {
  TempFolder folder;
  folder.WriteBytes("list.scsv", "the list");
  Child child(folder.path());
  ASSERT_TRUE(child.started());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Waits up to 60 seconds, checking every 20 ms, for the child's "ready" file.
  while (!std::filesystem::exists(folder.path() / "ready") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "ready"));
  const Names written = SortedEntries(folder);
  // The four entries are the list, "ready", the temporary file beside the list, and the workbook.
  ASSERT_EQ(written.size(), 4u);

  // While the run goes on, its files are its own.
  EXPECT_EQ(leftovers::RemoveLeftoverTempFiles(folder.path()), 0);
  EXPECT_EQ(SortedEntries(folder), written);

  child.Kill();
  // These two files were written after this process started. They go only because their owner has
  // ended, not because of their age; the list and "ready" carry no id and stay.
  EXPECT_EQ(leftovers::RemoveLeftoverTempFiles(folder.path()), 2);
  EXPECT_EQ(SortedEntries(folder), (Names{"list.scsv", "ready"}));
  EXPECT_EQ(GetBytes(folder.Name("list.scsv")), "the list");
}

}  // namespace
