// The help page beside the program (help/sorvano.html, UTF-8) read against what the
// update check and the download really show and do.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "base/platform.h"
#include "update/update_texts.h"

namespace update {
namespace {

std::string HelpPage() {
  std::ifstream in(std::string(SORVANO_FIXTURES) + "/../../help/sorvano.html", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the operator would look up in the page: the message's first line, and of a
// message with a number in it the longest stretch of words around the number.
std::string Lead(const char* cp932_text) {
  std::string line(cp932_text);
  line.resize(std::min(line.size(), line.find('\r')));
  std::string longest;
  for (std::size_t start = 0; start <= line.size();) {
    std::size_t end = line.find("%u", start);
    if (end == std::string::npos) end = line.size();
    std::string piece = line.substr(start, end - start);
    while (!piece.empty() && piece.front() == ' ') piece.erase(0, 1);
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    if (piece.size() > longest.size()) longest = piece;
    start = end + 2;
  }
  return platform::Cp932ToUtf8(longest);
}

TEST(HelpPageTest, TheUpdateSectionTellsOfTheStopButton) {
  const std::string page = HelpPage();
  ASSERT_FALSE(page.empty());
  // While the check or the download runs, the right-hand button stops it; the page may
  // not say that no button can be pressed until it ends.
  EXPECT_EQ(page.find("\xe7\xb5\x82\xe3\x82\x8f\xe3\x82\x8b\xe3\x81\xbe\xe3\x81\xa7\xe3\x83\x9c\xe3\x82\xbf\xe3\x83\xb3"
                      "\xe3\x82\x92\xe6\x8a\xbc\xe3\x81\x9b\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"),  // 終わるまでボタンを押せません
            std::string::npos);
  EXPECT_NE(page.find("\xe3\x80\x8c" + Lead(kTextCancelButton) + "\xe3\x80\x8d"), std::string::npos)  // 「中止」
      << "the page never names the stop button";
}

TEST(HelpPageTest, EveryMessageOfTheUpdateIsInThePage) {
  const std::string page = HelpPage();
  ASSERT_FALSE(page.empty());
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"server not found", kTextServerNotFound},
      {"no download information", kTextNoDownloadInfo},
      {"file cannot be written", kTextCannotWriteDownload},
      {"download failed", kTextDownloadFailed},
      {"stop the download?", kTextStopDownload},
      {"no byte within the read timeout", kTextTimedOut},
      {"version page too large", kTextPageTooLarge},
      {"installer does not start", kTextCannotStartInstaller},
  };
  for (const Case& c : cases) {
    EXPECT_NE(page.find(Lead(c.text)), std::string::npos) << c.name << ": " << Lead(c.text);
  }
}

}  // namespace
}  // namespace update
