// One small log for each way that loggers write ADIF (tests/fixtures/qso_logs): each is
// read from disk as a new user's file would be, and must give its QSOs whole, with the
// Japanese comment in Shift-JIS, and name what it had to skip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qso_log/log_file.h"

namespace {

using qso_log::LogEncoding;
using qso_log::LogFormat;

const std::string kComment = "\x96\xf6\x92\xc3 #01-001";  // 柳津 #01-001 in Shift-JIS

struct CorpusCase {
  const char* file;
  LogFormat format;
  LogEncoding encoding;
  std::vector<std::string> qsos;  // "CALL|COMMENT|other fields named in `also`"
  size_t skipped;
};

class LogCorpusTest : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(LogCorpusTest, ReadsAsItsWriterMeantIt) {
  const CorpusCase& c = GetParam();
  std::vector<std::string> qsos;
  const qso_log::LogReadResult result = qso_log::ReadLogFile(
      std::filesystem::path(SORVANO_FIXTURES) / "qso_logs" / c.file, std::nullopt,
      [&](const qso_log::LogQso& qso, LogEncoding values) {
        std::string described = std::string(qso.Get("CALL")) + "|" + qso_log::ToShiftJis(qso.Get("COMMENT"), values);
        for (const char* field : {"AWARD", "APP_LOGX_REF", "QSL_RCVD"}) {
          if (!qso.Get(field).empty()) described += "|" + std::string(field) + "=" + std::string(qso.Get(field));
        }
        qsos.push_back(described);
      });
  EXPECT_EQ(result.problem, qso_log::LogProblem::kNone);
  EXPECT_EQ(result.format, c.format);
  EXPECT_EQ(result.encoding, c.encoding);
  EXPECT_EQ(qsos, c.qsos);
  EXPECT_EQ(result.skipped.size(), c.skipped);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, LogCorpusTest,
    ::testing::Values(
        CorpusCase{"sjis_bytes_crlf.adi", LogFormat::kAdif, LogEncoding::kShiftJis,
                   {"JA1AA|" + kComment, "JA2BB||QSL_RCVD=Y"}, 0},
        CorpusCase{"sjis_chars.adi", LogFormat::kAdif, LogEncoding::kShiftJis, {"JA1AA|" + kComment}, 0},
        CorpusCase{"utf8_bom_bytes.adi", LogFormat::kAdif, LogEncoding::kUtf8, {"JA1AA|" + kComment}, 0},
        CorpusCase{"utf8_chars_lf.adi", LogFormat::kAdif, LogEncoding::kUtf8, {"JA1AA|" + kComment}, 0},
        CorpusCase{"latin1.adi", LogFormat::kAdif, LogEncoding::kLatin1, {"F1ABC|#01-001 ok"}, 0},
        // The record after the last <EOR> is reported, not read.
        CorpusCase{"typed_userdef.adi", LogFormat::kAdif, LogEncoding::kShiftJis,
                   {"JA1AA||AWARD=01-001|APP_LOGX_REF=A-1"}, 1},
        CorpusCase{"no_header.adi", LogFormat::kAdif, LogEncoding::kShiftJis, {"JA1AA|#01-001", "JA2BB|"}, 0},
        // A tag that is no field, a negative and an absurd length, a file cut in a tag.
        CorpusCase{"damaged.adi", LogFormat::kAdif, LogEncoding::kShiftJis, {"JA1AA|", "JA5EE|"}, 4},
        CorpusCase{"log.adx", LogFormat::kAdx, LogEncoding::kUtf8,
                   {"JA1AA|" + kComment + "|AWARD=01-001|APP_LOGX_REF=A-1", "JA2BB||QSL_RCVD=Y"}, 0}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& c : name) {
        if (c == '.' || c == '_') c = 'X';
      }
      return name;
    });

}  // namespace
