/*
 * Tests line splitting and joining, and whole-file writes, reads and existence checks. CR, LF and
 * CRLF each end a line, and a NUL byte ends the text. `WriteFileAtomic` replaces a file whole,
 * takes Shift-JIS names, leaves nothing behind when it fails, and removes what killed runs left in
 * the same folder.
 */
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "base/leftover_files.h"
#include "base/platform.h"

#include "support/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

TEST(SplitLines, FollowsTheLineRules) {
  struct Case {
    std::string text;
    Lines expected;
  };
  // A line end followed by nothing adds no empty line, so "\r\n" gives one empty line. LF then CR
  // counts as two ends, so "a\n\rb" gives a, "", b. Everything after a NUL is dropped: "a\0b\r\nc"
  // gives only "a".
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {std::string("a\0b\r\nc", 6), {"a"}},
      {std::string("\0abc", 4), {}},
      {std::string("a\r\n\0", 4), {"a"}},
      {"\x95\x5c\r\nx", {"\x95\x5c", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.expected) << c.text;
}

TEST(JoinLinesCrLf, EndsEveryLine) {
  // The last line also gets CRLF; no lines give an empty string.
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(JoinLinesCrLf({}), "");
}

TEST(TextFile, WritesReadsAndReplacesWholeFiles) {
  TempFolder folder;
  const std::string name = folder.Name("list.scsv");
  // The embedded NUL checks that files are written and read as raw bytes, unlike `SplitLines`.
  const std::string bytes("a\r\n\0b", 5);
  EXPECT_FALSE(FileExists(name));

  ASSERT_TRUE(WriteFileAtomic(name, "old").ok());
  ASSERT_TRUE(WriteFileAtomic(name, bytes).ok());

  EXPECT_TRUE(FileExists(name));
  std::string read;
  ASSERT_TRUE(ReadWholeFile(name, read).ok());
  EXPECT_EQ(read, bytes);
  // Only the target remains: the second write left no temporary file beside it.
  EXPECT_EQ(folder.Entries(), Lines{"list.scsv"});
}

TEST(TextFile, NamesAreShiftJis) {
  TempFolder folder;
  const std::string name = folder.Name("\x93\xb9\x82\xcc\x89\x77.scsv");  // 道の駅.scsv

  ASSERT_TRUE(WriteFileAtomic(name, "x").ok());

  // The name was passed as CP932 bytes; on disk it must appear as the Unicode name.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / std::filesystem::path(u8"道の駅.scsv")));
  std::string read;
  ASSERT_TRUE(ReadWholeFile(name, read).ok());
  EXPECT_EQ(read, "x");
}

TEST(TextFile, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind) {
  TempFolder folder;
  const std::string read_only = folder.Name("read_only.ini");
  PutBytes(read_only, "old");
  MakeReadOnly(read_only);
  std::filesystem::create_directory(folder.path() / "sub");

  // A read-only file, a missing folder, a folder as the target and an empty name must each fail
  // with a non-empty message.
  const std::string targets[] = {
      read_only,
      folder.Name("missing/new.ini"),  // folder does not exist
      folder.Name("sub"),              // a folder, not a file
      "",
  };
  for (const std::string& target : targets) {
    const Status status = WriteFileAtomic(target, "new");
    EXPECT_FALSE(status.ok()) << target;
    EXPECT_FALSE(status.message().empty()) << target;
  }
  EXPECT_EQ(GetBytes(read_only), "old");
  Lines entries = folder.Entries();
  std::sort(entries.begin(), entries.end());
  // After every failure, nothing new is left in the folder or in "sub".
  EXPECT_EQ(entries, (Lines{"read_only.ini", "sub"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "sub"));
}

// A run killed in the middle of a write left its temporary file; the next write in that
// folder removes it (this process stands for the ended run: it has the id the name
// carries, and started after the file was written).
TEST(TextFile, AWriteRemovesWhatAKilledRunLeftBeside) {
  TempFolder folder;
  const std::string left = "list.scsv" + leftovers::BesideSuffix(platform::CurrentProcessId(), 3);
  folder.WriteBytes(left, "half a list");
  // Backdated so that this process stands for the ended run that wrote it.
  std::filesystem::last_write_time(folder.path() / left,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

  // A write of a different file in the same folder is enough to remove it.
  ASSERT_TRUE(WriteFileAtomic(folder.Name("Sorvano.ini"), "[Main]\r\n").ok());

  EXPECT_EQ(folder.Entries(), Lines{"Sorvano.ini"});
}

TEST(TextFile, ReadingAMissingFileOrAFolderFails) {
  TempFolder folder;
  std::string bytes = "unchanged";
  EXPECT_FALSE(ReadWholeFile(folder.Name("missing.ini"), bytes).ok());
  // A folder is neither readable as a file nor reported as one, and a failed read leaves the
  // output untouched.
  EXPECT_FALSE(ReadWholeFile(folder.path().string(), bytes).ok());
  EXPECT_FALSE(FileExists(folder.path().string()));
  EXPECT_EQ(bytes, "unchanged");
}

}  // namespace
