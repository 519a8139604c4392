// A log file read through from disk: told ADIF or ADX and its encoding, read past the
// reader's block size, and refused with the reason when there is nothing to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qso_log/log_file.h"
#include "support/temp_folder.h"

namespace {

using qso_log::LogEncoding;
using qso_log::LogFormat;
using qso_log::LogProblem;

struct Read {
  qso_log::LogReadResult result;
  std::vector<std::string> calls;
};

Read ReadFile(const std::filesystem::path& path, std::optional<LogEncoding> encoding = std::nullopt) {
  Read read;
  read.result = qso_log::ReadLogFile(path, encoding, [&](const qso_log::LogQso& qso, LogEncoding values) {
    read.calls.push_back(std::string(qso.Get("CALL")) + "/" + qso_log::ToShiftJis(qso.Get("COMMENT"), values));
  });
  return read;
}

TEST(LogFileTest, NothingToReadIsAProblemWithItsReason) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
    LogProblem problem;
  } cases[] = {
      {"empty.adi", "", LogProblem::kEmpty},
      {"blanks.adi", "\xEF\xBB\xBF \r\n\r\n", LogProblem::kEmpty},
      {"binary.adi", std::string("MZ\x90\0\3\0<CALL:5>JA1AA<EOR>", 24), LogProblem::kBinary},
      {"words.adi", "just a letter\r\n", LogProblem::kNotAdif},
      {"header.adi", "Log\r\n<ADIF_VER:5>3.1.4<EOH>\r\n", LogProblem::kNoQsos},
      {"damaged.adi", "<CALL:-1>JA1AA<EOR>", LogProblem::kNoQsos},
      {"empty.adx", "<?xml version=\"1.0\"?><ADX><HEADER/><RECORDS/></ADX>", LogProblem::kNoQsos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFile(folder.WriteBytes(c.name, c.bytes)).result.problem, c.problem) << c.name;
  }
  EXPECT_EQ(ReadFile(folder.path() / "missing.adi").result.problem, LogProblem::kCannotOpen);
  EXPECT_EQ(ReadFile(folder.path()).result.problem, LogProblem::kCannotOpen);
}

TEST(LogFileTest, ALogLongerThanABlockIsReadWhole) {
  TempFolder folder;
  std::string log = "<ADIF_VER:5>3.1.4<EOH>\n";
  int qsos = 0;
  while (log.size() < 3 * (1 << 20)) {
    log += "<CALL:6>JA" + std::to_string(1000 + qsos % 9000) + "<COMMENT:6>\xe6\x9f\xb3\xe6\xb4\xa5<EOR>\n";
    ++qsos;
  }
  const Read read = ReadFile(folder.WriteBytes("big.adi", log));
  EXPECT_EQ(read.result.problem, LogProblem::kNone);
  EXPECT_EQ(read.result.format, LogFormat::kAdif);
  EXPECT_EQ(read.result.encoding, LogEncoding::kUtf8);
  EXPECT_EQ(read.result.qsos, qsos);
  ASSERT_EQ(read.calls.size(), static_cast<size_t>(qsos));
  EXPECT_EQ(read.calls.back(), "JA" + std::to_string(1000 + (qsos - 1) % 9000) + "/\x96\xf6\x92\xc3");
  EXPECT_EQ(read.result.bytes, log.size());
}

TEST(LogFileTest, AdxAndANamedEncoding) {
  TempFolder folder;
  const Read adx = ReadFile(folder.WriteBytes(
      "log.adx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><RECORDS><RECORD><CALL>JA1AA</CALL>"
                 "<COMMENT>\xe6\x9f\xb3\xe6\xb4\xa5</COMMENT></RECORD></RECORDS></ADX>\n"));
  EXPECT_EQ(adx.result.format, LogFormat::kAdx);
  EXPECT_EQ(adx.calls, (std::vector<std::string>{"JA1AA/\x96\xf6\x92\xc3"}));

  // Bytes that read as Shift-JIS (柳津) are Latin-1 when the operator says so.
  const std::string path = folder.WriteBytes("latin.adi", "<CALL:5>JA1AA<COMMENT:4>\x96\xf6\x92\xc3<EOR>");
  EXPECT_EQ(ReadFile(path).calls, (std::vector<std::string>{"JA1AA/\x96\xf6\x92\xc3"}));
  const Read latin = ReadFile(path, LogEncoding::kLatin1);
  EXPECT_EQ(latin.result.encoding, LogEncoding::kLatin1);
  ASSERT_EQ(latin.calls.size(), 1u);
  EXPECT_NE(latin.calls[0], "JA1AA/\x96\xf6\x92\xc3");
}

// A log cut short by a crash often ends in a run of NUL bytes where the file system had
// given it room. That tail is damage at the end of a text log, not a binary file: the
// QSOs before it are read, whether the log is small or large, and the record cut by
// the tail is reported.
TEST(LogFileTest, ALogEndingInNulBytesKeepsItsQsos) {
  TempFolder folder;
  for (const int qsos : {3, 3000}) {
    SCOPED_TRACE(qsos);
    std::string log = "Export\r\n<EOH>\r\n";
    for (int n = 0; n < qsos; ++n) log += "<CALL:5>JA1AA<QSO_DATE:8>20240501<EOR>\r\n";
    log += "<CALL:5>JA2BB<QSO" + std::string(4096, '\0');
    const Read read = ReadFile(folder.WriteBytes("cut.adi", log));
    EXPECT_EQ(read.result.problem, LogProblem::kNone);
    EXPECT_EQ(read.result.qsos, qsos);
    EXPECT_EQ(read.result.skipped.size(), 1u);
  }
}

}  // namespace
