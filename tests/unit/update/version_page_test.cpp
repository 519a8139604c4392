/*
 * Exercises the update check's text steps roughly in the order a check runs them. The fetched page
 * is brought to code page 932, and the build date and the installer link are found in it. The link
 * becomes a download URL and a plain local file name, and the download's folder and progress
 * become display values. Each test is either a table of cases run through one function or a few
 * direct checks, with byte strings in code page 932 unless a case builds them as UTF-8.
 */
#include "update/version_page.h"

#include <gtest/gtest.h>

#include <string>

#include "update/update_texts.h"

namespace update {
namespace {

// `filler` bytes of ASCII before `tail`.
std::string Page(std::size_t filler, const std::string& tail) { return std::string(filler, 'x') + tail; }

// Two bytes long, so a marker built from it moves the date start two bytes past the marker's first
// byte, as the FindBuildStart cases count.
constexpr char kWideOpen[] = "\x81i";  // （

// The charset header outranks a meta declaration, and a header naming Shift_JIS keeps even valid
// UTF-8 bytes unchanged. With no declaration the bytes themselves decide, and a truncated
// multi-byte sequence counts as not UTF-8. Markup before the text is kept byte for byte, and a
// byte-order mark is dropped.
TEST(PageAsCp932Test, Utf8PagesAreConvertedAndShiftJisOnesKept) {
  const std::string utf8 = "\xef\xbc\x88" "2021/02/15\xef\xbc\x89 \xe6\x96\xb0\xe7\x89\x88";  // （2021/02/15） 新版
  // What PageAsCp932 must turn `utf8` into whenever the page is judged UTF-8, so it is the
  // expected text of most cases.
  const std::string sjis = "\x81i2021/02/15\x81j \x90V\x94\xc5";
  struct Case {
    const char* name;
    std::string page;
    const char* charset;
    std::string text;
  };
  // Declares Shift_JIS in the markup, so the cases that use it show which side wins when the
  // header says otherwise.
  const std::string sjis_meta = "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";
  // An empty `charset` stands for a response without a charset header.
  const Case cases[] = {
      {"byte-order mark", "\xef\xbb\xbf" + utf8, "", sjis},
      {"meta charset", "<head><meta charset=\"UTF-8\"></head>" + utf8, "",
       "<head><meta charset=\"UTF-8\"></head>" + sjis},
      {"meta content type", "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=utf-8'>" + utf8, "",
       "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=utf-8'>" + sjis},
      {"header", utf8, "utf-8", sjis},
      {"header over meta", sjis_meta + utf8, "UTF-8", sjis_meta + sjis},
      {"undeclared UTF-8", utf8, "", sjis},
      {"undeclared Shift-JIS", sjis, "", sjis},
      {"declared Shift-JIS", sjis_meta + sjis, "", sjis_meta + sjis},
      {"header says Shift-JIS", utf8, "shift_jis", utf8},
      {"cut UTF-8 is not UTF-8", "\xe6\x96", "", "\xe6\x96"},
      {"plain ASCII", "(2021/02/15)", "", "(2021/02/15)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageAsCp932(c.page, c.charset), c.text) << c.name;
  }
}

// A lone CR, a lone LF and a CR LF each become one CR LF, so an LF followed by a CR counts as two
// breaks and "d\n\re" yields two CR LF pairs.
TEST(NormalizeLineBreaksTest, EveryBreakBecomesCrLf) {
  EXPECT_EQ(NormalizeLineBreaks("a\rb\nc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
}

// Results are 0-based offsets of the date's first digit, and the marker must begin at offset 99 or
// later. With 99 filler bytes the full-width parenthesis sits at 99 and 100, so the date starts at
// 101. An ASCII "(" at 99 puts the date at 100.
TEST(FindBuildStartTest, Cases) {
  struct Case {
    std::string page;
    std::optional<std::size_t> start;
  };
  // In the third case, 10 filler bytes, the 2-byte marker, 10 date bytes and 100 more filler bytes
  // put the "(" at 122, so the date starts at 123.
  const Case cases[] = {
      // A full-width marker at byte 100 (from 1): the date starts past its parenthesis.
      {Page(99, std::string(kWideOpen) + "2021/02/15"), 101},
      // At byte 99 it is too early, and a later one does not count.
      {Page(98, std::string(kWideOpen) + "2021/02/15" + kWideOpen + "2021/03/01"), std::nullopt},
      // An early full-width marker gives way to a late "(20".
      {Page(10, std::string(kWideOpen) + "2020/01/01") + Page(100, "(2021/02/15)"), 123},
      {Page(99, "(2021/02/15)"), 100},
      // Shorter than 100 bytes: never found.
      {"(2021/02/15)", std::nullopt},
  };
  for (const Case& c : cases) {
    // The page's size is printed instead of the page, since the pages are mostly filler.
    EXPECT_EQ(FindBuildStart(c.page), c.start) << c.page.size();
  }
}

// Both dates are "yyyy/mm/dd" text, so their order as strings is their order in time, and an equal
// date counts as not newer.
TEST(CheckResultTextTest, NewerOnlyWhenThePageSortsAfterTheBuild) {
  const std::string newer = std::string(kTextNewerFound) + "\r\x81@Build\x81" "F2021/02/15 \x82\xf0\x94\xad\x8c\xa9\x81I";
  EXPECT_EQ(CheckResultText("2021/01/28", "2021/02/15"), newer);
  const std::string same = std::string(kTextNoNewer) + "\r\x81@Build\x81" "F2021/01/28 \x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb5\x82\xbd\x81" "B";
  EXPECT_EQ(CheckResultText("2021/01/28", "2021/01/28"), same);
  // sizeof counts the terminating NUL, hence the minus one. Only the heading is compared, because
  // an older page date gets the same heading as an equal one.
  EXPECT_EQ(CheckResultText("2021/01/28", "2020/12/31").substr(0, sizeof kTextNoNewer - 1), kTextNoNewer);
}

// A double quote followed by "soft/" is enough, with or without an href before it. Links into
// other folders and unquoted values are passed over.
TEST(FindLinkTargetTest, Cases) {
  struct Case {
    const char* page;
    std::optional<std::string> target;
  };
  const Case cases[] = {
      {R"(<a href="soft/sorva57.exe">get</a>)", "soft/sorva57.exe"},
      {R"(<a href="vep/x.html">x</a> <a href="soft/a.zip">)", "soft/a.zip"},
      {R"(<a href=soft/a.zip>)", std::nullopt},
      {"no link here", std::nullopt},
      // The installer's own name fits.
      {R"(<a href="soft/Sorvano-setup-20210215.exe">)", "soft/Sorvano-setup-20210215.exe"},
      // 62 bytes of target close within the 64 that are read; 63 do not.
      {R"("soft/012345678901234567890123456789012345678901234567890123456">)",
       "soft/012345678901234567890123456789012345678901234567890123456"},
      {R"("soft/0123456789012345678901234567890123456789012345678901234567">)", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindLinkTarget(c.page), c.target) << c.page;
  }
}

// The name is what follows "soft/". A name is refused outright, not cleaned, if it holds a path
// separator, a drive colon, a control or wildcard character, or a trailing dot, or is only dots.
// So is a reserved device name as its stem, with or without an extension. The reserved names must
// match the whole stem, so CONSOLE passes.
TEST(DownloadFileNameTest, OnlyPlainNamesInTheChosenFolder) {
  struct Case {
    const char* target;
    std::optional<std::string> name;
  };
  // Worked cuts: a 21-byte name ending in ".exe" keeps 12 bytes of stem, so stem plus extension
  // make 16. Only the last extension counts, so ".tar.gz" leaves 13 bytes of stem and ".gz".
  // "abcdefghijk", a two-byte character and ".exe" make 17 bytes, and the character would cross
  // the 12-byte stem limit, so it goes.
  const Case cases[] = {
      {"soft/sorva57.exe", "sorva57.exe"},
      // At most 16 bytes of the name; a cut name keeps its extension, so that it starts.
      {"soft/sorvano_setup_57b.exe", "sorvano_setu.exe"},
      {"soft/Sorvano-setup-20210215.exe", "Sorvano-setu.exe"},
      {"soft/sorvano_setup_version_57", "sorvano_setup_ve"},
      {"soft/sorvano_setup_57b.tar.gz", "sorvano_setup.gz"},
      // A double-byte name whose second byte is 0x5C is still one character.
      {"soft/\x83\\.exe", "\x83\\.exe"},
      {"soft/..\\..\\evil.exe", std::nullopt},
      // A lead byte before a byte that cannot follow one hides nothing: the "/" and ":"
      // would still part the name.
      {"soft/a\x81/..", std::nullopt},
      {"soft/\x81:evil.exe", std::nullopt},
      {"soft/\x81\x01.exe", std::nullopt},
      {"soft/a/b.exe", std::nullopt},
      {"soft/C:evil.exe", std::nullopt},
      {"soft/..", std::nullopt},
      {"soft/.", std::nullopt},
      {"soft/", std::nullopt},
      {"soft/CON", std::nullopt},
      {"soft/con.txt", std::nullopt},
      {"soft/NUL", std::nullopt},
      {"soft/COM1.exe", std::nullopt},
      {"soft/lpt9", std::nullopt},
      {"soft/CONSOLE.exe", "CONSOLE.exe"},
      {"soft/a\tb.exe", std::nullopt},
      {"soft/a?.exe", std::nullopt},
      {"soft/setup.", std::nullopt},
      // A double-byte character across the cut is left out whole.
      {"soft/abcdefghijklmno\x83\x41", "abcdefghijklmno"},
      {"soft/abcdefghijklmn\x83\x41", "abcdefghijklmn\x83\x41"},
      {"soft/abcdefghijk\x83\x41.exe", "abcdefghijk.exe"},
      {"soft/abcdefghij\x83\x41.exe", "abcdefghij\x83\x41.exe"},
      {"nofolder", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DownloadFileName(c.target), c.name) << c.target;
  }
}

// The target replaces everything after the page URL's last "/", whatever the host, port or folder
// depth.
TEST(DownloadUrlTest, TheInstallerLiesBesideThePage) {
  EXPECT_EQ(DownloadUrl("https://www.example.jp/vep/usdown.html", "soft/a.exe"),
            "https://www.example.jp/vep/soft/a.exe");
  EXPECT_EQ(DownloadUrl("http://127.0.0.1:8000/case/vep/usdown.html", "soft/a.exe"),
            "http://127.0.0.1:8000/case/vep/soft/a.exe");
  EXPECT_EQ(DownloadUrl("http://h/pages/down.html", "soft/a.exe"), "http://h/pages/soft/a.exe");
}

// A backslash is added unless the text already ends in a real one, and empty text stays empty. A
// 0x5C that is the trail byte of a double-byte character does not count as a backslash.
// StoredFolder drops the file name and its separator but keeps the backslash of a drive root.
TEST(FolderTextTest, TrailingBackslashes) {
  EXPECT_EQ(WithTrailingBackslash("C:\\dl"), "C:\\dl\\");
  EXPECT_EQ(WithTrailingBackslash("C:\\"), "C:\\");
  EXPECT_EQ(WithTrailingBackslash(""), "");
  EXPECT_EQ(WithTrailingBackslash("C:\\\x83\\"), "C:\\\x83\\\\");  // ソ ends in 0x5C
  EXPECT_EQ(StoredFolder("C:\\dl\\a.exe"), "C:\\dl");
  EXPECT_EQ(StoredFolder("C:\\a.exe"), "C:\\");
  EXPECT_EQ(StoredFolder("C:\\\x83\\\\a.exe"), "C:\\\x83\\");
}

// done * 90 / total is rounded half up, and a zero total gives 0 instead of dividing by zero.
TEST(ProgressPositionTest, NinetyAtTheEndRounded) {
  EXPECT_EQ(ProgressPosition(0, 100), 0);
  EXPECT_EQ(ProgressPosition(1, 200), 0);   // 0.45
  EXPECT_EQ(ProgressPosition(1, 180), 1);   // 0.5 rounds up
  EXPECT_EQ(ProgressPosition(100, 100), 90);
  EXPECT_EQ(ProgressPosition(5, 0), 0);
}

}  // namespace
}  // namespace update
