// Files that are not sound databases: open or read fails cleanly, and the buffer never
// claims an open database.
#include <gtest/gtest.h>
#include <korvax50.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/leftover_files.h"
#include "base/platform.h"

#include "krx_results.h"
#include "mst_format.h"
#include "mst_reader.h"
#include "mst_writer.h"
#include "support/temp_folder.h"
#include "tally/qso_record.h"

namespace {

// Header(count) builds a header of kMstHeaderSize bytes with the real encoder, so a case's only
// damage is what the test changes afterwards. The count is written as given, even when it is more
// than the following bytes hold.
std::string Header(uint32_t count) {
  std::string header(korvax::kMstHeaderSize, '\0');
  korvax::EncodeMstHeader(count, reinterpret_cast<unsigned char*>(header.data()));
  return header;
}

// Records fills whole records with 'R' rather than NUL, so no text in them ends early. size_t{}
// widens the size before the multiply.
std::string Records(int count) { return std::string(size_t{korvax::kMstRecordSize} * count, 'R'); }

TEST(CorruptFile, OpenFailsCleanly) {
  // Each damaged copy differs from a sound one-record file in one byte, so the expected code shows
  // which check refused it: the magic, the version or the record size.
  std::string bad_magic = Header(1) + Records(1);
  bad_magic[0] = 'X';
  std::string bad_version = Header(1) + Records(1);
  bad_version[8] = 2;
  std::string bad_record_size = Header(1) + Records(1);
  bad_record_size[16] = 1;
  // Four sound records; the case below cuts this in half, so the file ends inside the records the
  // header counts.
  std::string valid = Header(4) + Records(4);
  struct Case {
    const char* name;
    std::string bytes;
    int32_t result;
  } cases[] = {
      {"empty", "", korvax::kKrxNotMst},
      {"garbage", std::string(5000, '\xa5'), korvax::kKrxNotMst},
      {"half a header", Header(0).substr(0, 30), korvax::kKrxNotMst},
      {"bad magic", bad_magic, korvax::kKrxNotMst},
      {"bad version", bad_version, korvax::kKrxBadVersion},
      {"bad record size", bad_record_size, korvax::kKrxBadSize},
      {"more records claimed than present", Header(5) + Records(4), korvax::kKrxBadSize},
      {"truncated in half", valid.substr(0, valid.size() / 2), korvax::kKrxBadSize},
      {"count beyond any file", Header(0xffffffffu) + Records(1), korvax::kKrxBadSize},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    // Every case rewrites the same bad.mst, so each open sees only that case's bytes.
    std::string path = folder.WriteBytes("bad.mst", c.bytes);
    QsoRecord record;
    // A failed open must leave the buffer not open, and a read of record 1 after it must fail as
    // well.
    EXPECT_EQ(KorvaxOpen(0, record.data(), path.c_str(), 1), c.result) << c.name;
    EXPECT_FALSE(record.IsOpen()) << c.name;
    EXPECT_NE(KRX_read(record.data(), 1, 3), 0) << c.name;
    // Close is called whatever open returned, as a caller would after a failure.
    KorvaxClose(record.data(), 1);
  }
}

TEST(CorruptFile, MissingFilesAndFoldersDoNotOpen) {
  TempFolder folder;
  QsoRecord record;
  // Name("") names the folder itself. A folder, a missing file and an empty path give
  // kKrxCannotOpen, while a null path or a null buffer gives kKrxBadArgument.
  EXPECT_EQ(KorvaxOpen(0, record.data(), folder.Name("").c_str(), 1), korvax::kKrxCannotOpen);
  EXPECT_EQ(KorvaxOpen(0, record.data(), folder.Name("none.mst").c_str(), 1),
            korvax::kKrxCannotOpen);
  EXPECT_EQ(KorvaxOpen(0, record.data(), "", 1), korvax::kKrxCannotOpen);
  EXPECT_EQ(KorvaxOpen(0, record.data(), nullptr, 1), korvax::kKrxBadArgument);
  EXPECT_EQ(KorvaxOpen(0, nullptr, folder.Name("none.mst").c_str(), 1), korvax::kKrxBadArgument);
  EXPECT_FALSE(record.IsOpen());
}

TEST(CorruptFile, BytesAfterTheLastRecordAreIgnored) {
  // An append in progress leaves part of a record behind the counted ones.
  TempFolder folder;
  // Two counted records are followed by seven stray bytes. The header's count, not the file's
  // size, sets the newest record to 2, so record 3 cannot be read.
  std::string path = folder.WriteBytes("grown.mst", Header(2) + Records(2) + "partial");
  QsoRecord record;
  ASSERT_EQ(KorvaxOpen(0, record.data(), path.c_str(), 1), 0);
  EXPECT_EQ(record.Number(qso_field::kNewest), 2);
  EXPECT_EQ(KRX_read(record.data(), 2, 3), 0);
  EXPECT_NE(KRX_read(record.data(), 3, 3), 0);
  KorvaxClose(record.data(), 1);
}

TEST(CorruptFile, RecordsWithoutNulsStayInsideTheirFields) {
  // 'R' everywhere: no text is terminated in the file.
  TempFolder folder;
  std::string path = folder.WriteBytes("unterminated.mst", Header(1) + Records(1));
  QsoRecord record;
  ASSERT_EQ(KorvaxOpen(0, record.data(), path.c_str(), 1), 0);
  ASSERT_EQ(KRX_read(record.data(), 1, 3), 0);
  // Each field comes back as exactly its own width of 'R' (20, 8, 83 and 83), not running on into
  // the field after it.
  EXPECT_EQ(record.Text(qso_field::kCall), std::string(20, 'R'));
  EXPECT_EQ(record.Text(qso_field::kDate), std::string(8, 'R'));
  EXPECT_EQ(record.Text(qso_field::kRemarks1), std::string(83, 'R'));
  EXPECT_EQ(record.Text(qso_field::kRemarks2), std::string(83, 'R'));
  KorvaxClose(record.data(), 1);
}

TEST(CorruptFile, AFileCutShortAfterOpeningFailsTheRead) {
  TempFolder folder;
  std::string path = folder.WriteBytes("shrinking.mst", Header(100) + Records(100));
  QsoRecord record;
  ASSERT_EQ(KorvaxOpen(0, record.data(), path.c_str(), 1), 0);
  // The file shrinks to ten records after the open. Record 100 now lies past the end and must
  // fail, while record 5 still lies inside and reads. A read is therefore checked against the file
  // as it is now, not only against the count seen at open.
  std::filesystem::resize_file(path, korvax::kMstHeaderSize + 10 * korvax::kMstRecordSize);
  EXPECT_NE(KRX_read(record.data(), 100, 3), 0);
  EXPECT_EQ(KRX_read(record.data(), 5, 3), 0);
  KorvaxClose(record.data(), 1);
}

TEST(CorruptFile, AFailedWriteLeavesTheOldDatabaseInPlace) {
  TempFolder folder;
  std::string path = folder.Name("log.mst");
  {
    korvax::MstWriter writer(path);
    writer.Append({.call = "JA1ZZA"});
    ASSERT_TRUE(writer.Finish());
  }
  {
    // This writer goes out of scope without Finish. The database must still hold JA1ZZA, and no
    // path + ".tmp" may remain.
    korvax::MstWriter abandoned(path);
    abandoned.Append({.call = "JA9ZZZ"});
  }
  QsoRecord record;
  ASSERT_EQ(KorvaxOpen(0, record.data(), path.c_str(), 1), 0);
  ASSERT_EQ(KRX_read(record.data(), 1, 3), 0);
  EXPECT_EQ(record.Text(qso_field::kCall), "JA1ZZA");
  KorvaxClose(record.data(), 1);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A file of the most records a header may claim (sparse: a few bytes on disk). Reading
// the last records again and again stays inside 32-bit record numbers.
#ifndef _WIN32
TEST(CorruptFile, TheLastOfTheMostRecordsReadWithoutOverflow) {
  TempFolder folder;
  const std::string path = folder.WriteBytes("huge.mst", Header(korvax::kMstMaxRecords));
  // resize_file makes the file as long as the header's maximum count implies, with no data written
  // after the header.
  std::filesystem::resize_file(
      path, uint64_t{korvax::kMstHeaderSize} + uint64_t{korvax::kMstMaxRecords} * korvax::kMstRecordSize);
  korvax::MstReader reader;
  ASSERT_EQ(reader.Open(path), korvax::MstOpenResult::kOk);
  const unsigned char* record = nullptr;
  const int32_t last = INT32_MAX;
  // The reads go back and forth across the last two numbers, repeat them, then jump to record 1,
  // so each read must depend only on its number.
  for (int32_t number : {last - 1, last, last, last - 1, last, 1}) {
    EXPECT_TRUE(reader.Read(number, &record)) << number;
  }
}
#endif

// What a killed run of ours left beside the database goes (this process stands for the
// ended run: it has the id the name carries, and started after the file was written);
// a file of a similar name of another program stays.
TEST(CorruptFile, TheWriterRemovesWhatAKilledRunLeft) {
  TempFolder folder;
  // BesideSuffix with this process's id and 0 gives the name the writer gives its own file beside
  // the target. Backdating it an hour makes it look older than this process.
  const std::string left = "log.mst" + leftovers::BesideSuffix(platform::CurrentProcessId(), 0);
  folder.WriteBytes(left, "half a database");
  std::filesystem::last_write_time(folder.path() / left,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // This name has a similar form but must stay. The sorted list shows that only it and the new
  // database remain.
  folder.WriteBytes("log.mst.1234-0.tmp", "not ours");
  {
    korvax::MstWriter writer(folder.Name("log.mst"));
    writer.Append({.call = "JA1ZZA"});
    ASSERT_TRUE(writer.Finish());
  }
  std::vector<std::string> entries = folder.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"log.mst", "log.mst.1234-0.tmp"}));
}

TEST(CorruptFile, TheWriterKeepsAFileOfItsTemporaryNameAndAReadOnlyTarget) {
  TempFolder folder;
  const std::string path = folder.Name("log.mst");
  // A file of the plain ".tmp" name is kept byte for byte, and the folder still holds just the two
  // files after Finish.
  const std::string bystander = folder.WriteBytes("log.mst.tmp", "not ours");
  {
    korvax::MstWriter writer(path);
    writer.Append({.call = "JA1ZZA"});
    ASSERT_TRUE(writer.Finish());
  }
  EXPECT_EQ(GetBytes(bystander), "not ours");
  EXPECT_EQ(folder.Entries().size(), 2u);

  const std::string before = GetBytes(path);
  // Against a read-only target, the writer reports read_only and not ok from construction. Append
  // still takes a record, but Finish fails, and the file and the folder stay as they were.
  MakeReadOnly(path);
  korvax::MstWriter writer(path);
  EXPECT_TRUE(writer.read_only());
  EXPECT_FALSE(writer.ok());
  writer.Append({.call = "JA9ZZZ"});
  EXPECT_FALSE(writer.Finish());
  EXPECT_EQ(GetBytes(path), before);
  EXPECT_EQ(folder.Entries().size(), 2u);
}

}  // namespace
