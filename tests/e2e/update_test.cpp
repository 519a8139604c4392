// The about dialog's version check and download, and the Help menu, under Wine against a
// local web server (tests/e2e/http/version_server.py, started by run_e2e.sh, which puts
// its port in SORVANO_E2E_HTTP_PORT). The program reads the version page named by
// SORVANO_TEST_VERSION_PAGE and writes what the shell was asked to open into the file
// named by SORVANO_TEST_SHELL_LOG.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_ids.h"
#include "driver/app_process.h"
#include "driver/build_paths.h"
#include "driver/controls.h"
#include "driver/file_dialog.h"
#include "driver/poll.h"
#include "driver/program_folder.h"
#include "driver/screen_capture.h"
#include "driver/test_folder.h"
#include "driver/text_codec.h"
#include "driver/top_windows.h"
#include "program_test.h"

namespace {

using e2e::AppProcess;
using e2e::MessageBoxView;
using e2e::TestFolder;

const std::wstring kDemoListName = L"\u9053\u306e\u99c5.scsv";  // 道の駅.scsv
constexpr int kCmdHelp1 = app::kCmdHelp + 0;
constexpr int kCmdGo1 = app::kCmdHelp + 1;
constexpr int kCmdAbout1 = app::kCmdHelp + 8;

const wchar_t kCheckCaption[] = L"\u6700\u65b0\u30d0\u30fc\u30b8\u30e7\u30f3\u306e\u78ba\u8a8d";  // 最新バージョンの確認
const wchar_t kDownloadCaption[] = L"\u30c0\u30a6\u30f3\u30ed\u30fc\u30c9\u958b\u59cb";  // ダウンロード開始
// 最新バージョンが見つかりました！ / 最新バージョンは見つかりませんでした。
const std::string kNewerFound = "\xe6\x9c\x80\xe6\x96\xb0\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\xb3\xe3\x81\x8c\xe8\xa6\x8b\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xef\xbc\x81";
const std::string kNoNewer = "\xe6\x9c\x80\xe6\x96\xb0\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\xb3\xe3\x81\xaf\xe8\xa6\x8b\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x81\xa7\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82";
// サーバーが見つからないか、DNS エラーです。
const std::string kServerNotFound = "\xe3\x82\xb5\xe3\x83\xbc\xe3\x83\x90\xe3\x83\xbc\xe3\x81\x8c\xe8\xa6\x8b\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x89\xe3\x81\xaa\xe3\x81\x84\xe3\x81\x8b\xe3\x80\x81" "DNS \xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82";
// ダウンロード情報が見つかりません！
const std::string kNoDownloadInfo = "\xe3\x83\x80\xe3\x82\xa6\xe3\x83\xb3\xe3\x83\xad\xe3\x83\xbc\xe3\x83\x89\xe6\x83\x85\xe5\xa0\xb1\xe3\x81\x8c\xe8\xa6\x8b\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xef\xbc\x81";
// ダウンロードできませんでした。
const std::string kDownloadFailed = "\xe3\x83\x80\xe3\x82\xa6\xe3\x83\xb3\xe3\x83\xad\xe3\x83\xbc\xe3\x83\x89\xe3\x81\xa7\xe3\x81\x8d\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xe3\x81\xa7\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82";
// インストールを開始しますか？
const std::string kStartInstall = "\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x83\x88\xe3\x83\xbc\xe3\x83\xab\xe3\x82\x92\xe9\x96\x8b\xe5\xa7\x8b\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f";

// ダウンロードを中止しますか？
const std::string kStopDownload = "\xe3\x83\x80\xe3\x82\xa6\xe3\x83\xb3\xe3\x83\xad\xe3\x83\xbc\xe3\x83\x89\xe3\x82\x92\xe4\xb8\xad\xe6\xad\xa2\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f";
// サーバーから 2 秒間データが届かないため、中止しました。
const std::string kTimedOut2s = "\xe3\x82\xb5\xe3\x83\xbc\xe3\x83\x90\xe3\x83\xbc\xe3\x81\x8b\xe3\x82\x89 2 \xe7\xa7\x92\xe9\x96\x93\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf\xe3\x81\x8c\xe5\xb1\x8a\xe3\x81\x8b\xe3\x81\xaa\xe3\x81\x84\xe3\x81\x9f\xe3\x82\x81\xe3\x80\x81\xe4\xb8\xad\xe6\xad\xa2\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82";
// バージョン情報のページが大きすぎます（上限 64 KB）。
const std::string kPageTooLarge = "\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb8\xe3\x83\xa7\xe3\x83\xb3\xe6\x83\x85\xe5\xa0\xb1\xe3\x81\xae\xe3\x83\x9a\xe3\x83\xbc\xe3\x82\xb8\xe3\x81\x8c\xe5\xa4\xa7\xe3\x81\x8d\xe3\x81\x99\xe3\x81\x8e\xe3\x81\xbe\xe3\x81\x99\xef\xbc\x88\xe4\xb8\x8a\xe9\x99\x90 64 KB\xef\xbc\x89\xe3\x80\x82";
const wchar_t kCancelCaption[] = L"\u4e2d\u6b62";  // 中止

// The installer the server sends: bytes 0..255, forty times.
std::string Installer() {
  std::string bytes;
  for (int round = 0; round < 40; ++round) {
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  }
  return bytes;
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[256] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, 256);
  return length > 0 && length < 256 ? std::wstring(value, length) : std::wstring();
}

class UpdateTest : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    port_ = Environment(L"SORVANO_E2E_HTTP_PORT");
    ASSERT_FALSE(port_.empty()) << "SORVANO_E2E_HTTP_PORT is not set: run through run_e2e.sh";
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"SORVANO_TEST_VERSION_PAGE", nullptr);
    SetEnvironmentVariableW(L"SORVANO_TEST_SHELL_LOG", nullptr);
    e2e::ProgramTest::TearDown();
  }

  std::string PageUrl(const std::string& server_case) const {
    return "http://127.0.0.1:" + e2e::WideToUtf8(port_) + "/" + server_case + "/vep/usdown.html";
  }

  // The program installed with the demo list, started against the server's `server_case`.
  std::unique_ptr<AppProcess> StartFor(const std::string& server_case, const std::wstring& list = kDemoListName,
                                       const std::string& list_bytes = "") {
    e2e::ProgramSetup setup;
    if (list_bytes.empty()) {
      setup.data_files.push_back({e2e::SourceFile("demo/\xe9\x81\x93\xe3\x81\xae\xe9\xa7\x85.scsv"), list});
    }
    TestFolder& folder = Install(setup);
    if (!list_bytes.empty()) folder.Write(list, list_bytes);
    SetEnvironmentVariableW(L"SORVANO_TEST_VERSION_PAGE", e2e::Utf8ToWide(PageUrl(server_case)).c_str());
    SetEnvironmentVariableW(L"SORVANO_TEST_SHELL_LOG", folder.PathOf(L"shell.log").c_str());
    auto app = Start(folder, {folder.PathOf(list)});
    app->WaitMainWindow();
    return app;
  }

  // Opens the about dialog and returns it.
  static HWND OpenAbout(AppProcess& app) {
    app.PostCommand(kCmdAbout1);
    return app.WaitForm(L"TAbForm");
  }

  static HWND Button(HWND dialog, const wchar_t* caption) { return e2e::WaitButton(dialog, caption); }

  // Posted: the click shows modal boxes before it returns.
  static void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

  // Checks, and waits until the dialog offers the download.
  static HWND CheckUntilOffered(AppProcess& app) {
    HWND dialog = OpenAbout(app);
    Click(Button(dialog, kCheckCaption));
    Button(dialog, kDownloadCaption);
    return dialog;
  }

  static void ExpectBox(AppProcess& app, const std::string& text, const std::string& caption) {
    MessageBoxView box = app.WaitMessageBox();
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(box.Caption(), caption);
    box.Press(IDOK);
  }

  // The about dialog is gone and the main window is still up.
  // After the box that names a file or folder that cannot be written, the dialog says
  // the download did not happen, and closes.
  static void DismissDownloadFailed(AppProcess& app) {
    MessageBoxView next = app.WaitMessageBox();
    EXPECT_EQ(next.Text(), kDownloadFailed);
    next.Press(IDOK);
  }

  static void ExpectDialogClosed(AppProcess& app) {
    e2e::WaitFor("the about dialog to close", [&] {
      for (HWND window : e2e::TopLevelWindows(app.id(), L"TAbForm")) {
        if (IsWindowVisible(window)) return false;
      }
      return true;
    });
    EXPECT_FALSE(app.HasExited());
  }

  // Wherever the folder dialog settles: the tests check the files wherever they went.
  static void ChooseOfferedFolder(AppProcess& app) { e2e::AcceptFolderDialog(app.WaitMessageBox().handle()); }

  std::string ShellLog() { return folder().Read(L"shell.log").value_or(""); }

  // The program started the installer (the test build writes its path to the shell log):
  // it holds the server's bytes, under `name` when one is given. It is removed, wherever
  // the folder dialog put it.
  void ExpectTheServersInstallerStarted(const std::wstring& name = L"") {
    const std::string opened = ShellLog();
    ASSERT_GT(opened.size(), 2u);
    const std::filesystem::path installer(e2e::Utf8ToWide(opened.substr(0, opened.size() - 2)));
    if (!name.empty()) {
      EXPECT_EQ(installer.filename().wstring(), name);
    }
    std::ifstream in(installer, std::ios::binary);
    const std::string downloaded{std::istreambuf_iterator<char>(in), {}};
    in.close();
    EXPECT_TRUE(downloaded == Installer()) << downloaded.size() << " bytes";
    std::error_code ignored;
    std::filesystem::remove(installer, ignored);
  }

  // Removes `name` wherever the folder dialog may have put it in an earlier run that did
  // not end (the test's folder and the user's folders), so that no replace question comes.
  void RemoveStaleDownloads(const std::wstring& name) {
    DeleteFileW(folder().PathOf(name).c_str());
    const std::wstring profile = Environment(L"USERPROFILE");
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((profile + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring entry = found.cFileName;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && entry != L"." && entry != L"..") {
        DeleteFileW((profile + L"\\" + entry + L"\\" + name).c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }

  // The files in `where` whose names go on after the installer's: what a download is
  // written under until it is whole (an old ".part" as well as a temporary name of ours).
  static std::vector<std::wstring> UnfinishedDownloads(const std::filesystem::path& where) {
    std::vector<std::wstring> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
      const std::wstring name = entry.path().filename().wstring();
      if (name.starts_with(L"sorva57.exe.")) found.push_back(name);
    }
    return found;
  }

  std::wstring port_;
};

TEST_F(UpdateTest, CheckReadsTheBuildFromThePage) {
  struct Case {
    const char* server_case;
    const std::string& headline;
  };
  for (const Case& c : {Case{"newer", kNewerFound}, Case{"same", kNoNewer}}) {
    SCOPED_TRACE(c.server_case);
    auto app = StartFor(c.server_case);
    HWND dialog = CheckUntilOffered(*app);
    HWND result = nullptr;
    e2e::WaitFor("the check's result", [&] {
      for (HWND label = FindWindowExW(dialog, nullptr, L"Static", nullptr); label != nullptr;
           label = FindWindowExW(dialog, label, L"Static", nullptr)) {
        if (IsWindowVisible(label) && e2e::WindowTextUtf8(label).starts_with(c.headline)) result = label;
      }
      return result != nullptr && e2e::WindowTextUtf8(result).starts_with(c.headline);
    });
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.bottom, 232);
    if (std::string(c.server_case) == "newer") e2e::SavePicture(dialog, L"UpdateTest-about-after-check.bmp");
    Click(Button(dialog, L"OK"));
    ExpectDialogClosed(*app);
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
  }
}

TEST_F(UpdateTest, FailedChecksSayWhyAndCloseTheDialog) {
  struct Case {
    const char* server_case;
    const std::string& message;
  };
  const Case cases[] = {
      {"early", kNoDownloadInfo},
      {"unauthorized", kServerNotFound},
      {"missing", kServerNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server_case);
    auto app = StartFor(c.server_case);
    HWND dialog = OpenAbout(*app);
    Click(Button(dialog, kCheckCaption));
    ExpectBox(*app, c.message, PageUrl(c.server_case));
    ExpectDialogClosed(*app);
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
  }
}

TEST_F(UpdateTest, ASlowPageKeepsTheDialogLive) {
  auto app = StartFor("slow");
  HWND dialog = OpenAbout(*app);
  HWND ok = Button(dialog, L"OK");
  Click(Button(dialog, kCheckCaption));
  // While the page trickles in, the dialog answers at once, the button is the cancel
  // button and OK is off.
  HWND cancel = Button(dialog, kCancelCaption);
  for (int probe = 0; probe < 5; ++probe) {
    const auto started = std::chrono::steady_clock::now();
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    Sleep(300);
  }
  EXPECT_TRUE(IsWindowEnabled(cancel));
  EXPECT_FALSE(IsWindowEnabled(ok));
  Button(dialog, kDownloadCaption);
  Click(Button(dialog, L"OK"));
  ExpectDialogClosed(*app);
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

TEST_F(UpdateTest, ATricklingPageIsStoppedByClosingTheDialog) {
  // One byte every three seconds: closing the dialog stops the check at once, and the
  // program closes as ever.
  auto app = StartFor("trickle");
  HWND dialog = OpenAbout(*app);
  Click(Button(dialog, kCheckCaption));
  Button(dialog, kCancelCaption);
  Sleep(1000);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  ExpectDialogClosed(*app);
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

TEST_F(UpdateTest, SilentAndEndlessServersAreToldAndLeaveNothing) {
  // A server that never answers and a download that goes silent after 4 000 of 10 240
  // bytes end after the read timeout (2 s here); a version page that never ends, at its
  // limit.
  struct Case {
    const char* server_case;
    bool download;
    const std::string& message;
  };
  const Case cases[] = {
      {"mute", false, kTimedOut2s},
      {"silent", true, kTimedOut2s},
      {"endless", false, kPageTooLarge},
  };
  SetEnvironmentVariableW(L"SORVANO_TEST_READ_TIMEOUT_MS", L"2000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server_case);
    auto app = StartFor(c.server_case);
    HWND dialog = OpenAbout(*app);
    Click(Button(dialog, kCheckCaption));
    if (c.download) {
      Click(Button(dialog, kDownloadCaption));
      ChooseOfferedFolder(*app);
    }
    ExpectBox(*app, c.message, c.download ? std::string("KORVAX/Win") : PageUrl(c.server_case));
    ExpectDialogClosed(*app);
    EXPECT_FALSE(folder().Read(L"sorva57.exe"));
    EXPECT_TRUE(UnfinishedDownloads(folder().path()).empty());
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
  }
  SetEnvironmentVariableW(L"SORVANO_TEST_READ_TIMEOUT_MS", nullptr);
}

TEST_F(UpdateTest, WhatRealServersSendIsRead) {
  // Pages in UTF-8 (named by the content type, by a <meta>, or by a byte-order mark
  // alone), and a server that always compresses; installers compressed or chunked, on a
  // line that closes after the last chunk or one kept open for the next request.
  struct Case {
    const char* server_case;
    bool download;
  };
  const Case cases[] = {
      {"utf8", false}, {"utf8meta", false}, {"utf8bom", false}, {"gzip", true}, {"chunked", true},
      {"chunkedkeep", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server_case);
    auto app = StartFor(c.server_case);
    HWND dialog = CheckUntilOffered(*app);
    if (!c.download) {
      Click(Button(dialog, L"OK"));
      ExpectDialogClosed(*app);
      app->Close();
      EXPECT_EQ(app->WaitExit(), 0u);
      continue;
    }
    Click(Button(dialog, kDownloadCaption));
    ChooseOfferedFolder(*app);
    MessageBoxView question = app->WaitMessageBox();
    EXPECT_EQ(question.Text(), kStartInstall);
    question.Press(IDYES);
    EXPECT_EQ(app->WaitExit(), 0u);
    ExpectTheServersInstallerStarted();
  }
}

TEST_F(UpdateTest, ClosingDuringADownloadAsksAndStops) {
  // The dialog's close and the program's close alike ask; Yes stops the download and
  // leaves no file, and the program's close goes on once the dialog has closed.
  for (const bool whole_program : {false, true}) {
    SCOPED_TRACE(whole_program ? "program" : "dialog");
    auto app = StartFor("slowfile");
    HWND dialog = CheckUntilOffered(*app);
    Click(Button(dialog, kDownloadCaption));
    ChooseOfferedFolder(*app);
    Button(dialog, kCancelCaption);
    Sleep(1000);
    PostMessageW(whole_program ? app->WaitMainWindow() : dialog, WM_CLOSE, 0, 0);
    MessageBoxView question = app->WaitMessageBox();
    EXPECT_EQ(question.Text(), kStopDownload);
    question.Press(IDYES);
    if (whole_program) {
      EXPECT_EQ(app->WaitExit(), 0u);
    } else {
      ExpectDialogClosed(*app);
      app->Close();
      EXPECT_EQ(app->WaitExit(), 0u);
    }
    EXPECT_FALSE(folder().Read(L"sorva57.exe"));
    EXPECT_TRUE(UnfinishedDownloads(folder().path()).empty());
    EXPECT_TRUE(ShellLog().empty());
    EXPECT_EQ(folder().Read(L"Sorvano.ini").value_or("").find("DownDir"), std::string::npos);
  }
}

TEST_F(UpdateTest, ADownloadKeptAfterALongLookAtTheStopQuestionGoesOn) {
  // The operator thinks about the stop question for longer than the read timeout (3 s
  // here) while the installer keeps coming, then answers No: the download goes on to
  // its end. The time spent on the question is no silence of the server's.
  SetEnvironmentVariableW(L"SORVANO_TEST_READ_TIMEOUT_MS", L"3000");
  struct Unset {
    ~Unset() { SetEnvironmentVariableW(L"SORVANO_TEST_READ_TIMEOUT_MS", nullptr); }
  } unset;
  auto app = StartFor("pausing");
  HWND dialog = CheckUntilOffered(*app);
  Click(Button(dialog, kDownloadCaption));
  ChooseOfferedFolder(*app);
  Button(dialog, kCancelCaption);
  Sleep(1500);
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  MessageBoxView question = app->WaitMessageBox();
  EXPECT_EQ(question.Text(), kStopDownload);
  Sleep(4000);
  question.Press(IDNO);
  MessageBoxView next = app->WaitMessageBox();
  EXPECT_EQ(next.Text(), kStartInstall);
  if (next.Text() != kStartInstall) {
    next.Press(IDOK);
    ExpectDialogClosed(*app);
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
    return;
  }
  next.Press(IDYES);
  EXPECT_EQ(app->WaitExit(), 0u);
  ExpectTheServersInstallerStarted();
}

TEST_F(UpdateTest, AnInstallerWithAJapaneseNameIsFetchedUnderThatName) {
  // The page links to 版setup.exe, in a Shift-JIS page and in a UTF-8 one; the server
  // keeps the file under its UTF-8 name, as web servers do, and finds it only by that
  // name (percent-encoded as browsers send it, or raw).
  for (const char* server_case : {"jpname", "jpname8"}) {
    SCOPED_TRACE(server_case);
    auto app = StartFor(server_case);
    RemoveStaleDownloads(L"\u7248setup.exe");
    HWND dialog = CheckUntilOffered(*app);
    Click(Button(dialog, kDownloadCaption));
    ChooseOfferedFolder(*app);
    MessageBoxView question = app->WaitMessageBox();
    EXPECT_EQ(question.Text(), kStartInstall);
    if (question.Text() != kStartInstall) {
      question.Press(IDOK);
      ExpectDialogClosed(*app);
      app->Close();
      EXPECT_EQ(app->WaitExit(), 0u);
      continue;
    }
    question.Press(IDYES);
    EXPECT_EQ(app->WaitExit(), 0u);
    ExpectTheServersInstallerStarted(L"\u7248setup.exe");
  }
}

TEST_F(UpdateTest, AChunkedDownloadCutShortIsNeitherKeptNorOffered) {
  // A chunked installer whose line closes before the last chunk: the body is not whole,
  // so the download failed, and no file stands under the installer's name.
  auto app = StartFor("chunkcut");
  HWND dialog = CheckUntilOffered(*app);
  Click(Button(dialog, kDownloadCaption));
  ChooseOfferedFolder(*app);
  MessageBoxView box = app->WaitMessageBox();
  EXPECT_EQ(box.Text(), kDownloadFailed);
  if (box.Text() == kStartInstall) {
    box.Press(IDYES);
    EXPECT_EQ(app->WaitExit(), 0u);
    const std::string opened = ShellLog();
    ASSERT_GT(opened.size(), 2u);
    const std::filesystem::path installer(e2e::Utf8ToWide(opened.substr(0, opened.size() - 2)));
    std::error_code error;
    ADD_FAILURE() << "kept and offered to start: " << opened << " of " << std::filesystem::file_size(installer, error)
                  << " of " << Installer().size() << " bytes";
    std::filesystem::remove(installer, error);
    return;
  }
  box.Press(IDOK);
  ExpectDialogClosed(*app);
  EXPECT_FALSE(folder().Read(L"sorva57.exe"));
  EXPECT_TRUE(UnfinishedDownloads(folder().path()).empty());
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
  EXPECT_TRUE(ShellLog().empty());
}

TEST_F(UpdateTest, AVersionPageCutShortIsAFailedCheck) {
  // The server announces the whole page and hangs up in the middle of the build's date:
  // the check failed, and no build is read from what came.
  auto app = StartFor("pagecut");
  HWND dialog = OpenAbout(*app);
  Click(Button(dialog, kCheckCaption));
  HWND download = nullptr;
  std::vector<HWND> boxes;
  e2e::WaitFor("a message or the download button", [&] {
    download = e2e::FindDescendant(dialog, L"Button", kDownloadCaption);
    boxes = e2e::TopLevelWindows(app->id(), L"#32770");
    return download != nullptr || !boxes.empty();
  });
  if (download != nullptr) {
    std::string shown;
    for (HWND label = FindWindowExW(dialog, nullptr, L"Static", nullptr); label != nullptr;
         label = FindWindowExW(dialog, label, L"Static", nullptr)) {
      if (IsWindowVisible(label)) shown += e2e::WindowTextUtf8(label) + " / ";
    }
    ADD_FAILURE() << "the check read a build from half a page: " << shown;
    Click(Button(dialog, L"OK"));
  } else {
    ExpectBox(*app, kServerNotFound, PageUrl("pagecut"));
  }
  ExpectDialogClosed(*app);
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

TEST_F(UpdateTest, ADownloadCutByAKillLeavesNoPartFileAfterTheNextRun) {
  // The program is killed in the middle of a download, then run again and closed: what
  // the killed run had begun to write is gone, as with the program's other files.
  auto app = StartFor("slowfile");
  HWND dialog = CheckUntilOffered(*app);
  Click(Button(dialog, kDownloadCaption));
  ChooseOfferedFolder(*app);
  Button(dialog, kCancelCaption);
  // The download arrives in the temporary folder under a name that carries the run's id,
  // whatever folder Wine's folder dialog settled on.
  wchar_t temp_folder[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp_folder), 0u);
  const std::wstring prefix = L"sorvano-download-" + std::to_wstring(app->id()) + L"-";
  std::error_code error;
  std::vector<std::filesystem::path> written;
  e2e::WaitFor("the download's file", [&] {
    written.clear();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(temp_folder), error)) {
      if (entry.path().filename().wstring().starts_with(prefix)) written.push_back(entry.path());
    }
    return !written.empty();
  });
  app->Kill();

  auto again = Start(folder(), {folder().PathOf(kDemoListName)});
  again->WaitMainWindow();
  again->Close();
  EXPECT_EQ(again->WaitExit(), 0u);
  for (const auto& path : written) {
    EXPECT_FALSE(std::filesystem::exists(path)) << e2e::WideToUtf8(path.wstring());
    std::filesystem::remove(path, error);
  }
}

TEST_F(UpdateTest, ATemporaryFolderThatIsFullIsNamedWhenADownloadFails) {
  // The download arrives in the temporary folder first. With that folder full (a small
  // file system run_e2e.sh mounts, filled here) the operator must learn that the
  // temporary folder has no room, and which folder it is: "the download failed" alone
  // sends the operator after the server or the network, and the chosen folder has room.
  wchar_t full[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"SORVANO_E2E_FULL_FOLDER", full, MAX_PATH) == 0) {
    GTEST_SKIP() << "no small file system to fill (run_e2e.sh mounts one when it may)";
  }
  e2e::ProgramSetup setup;
  setup.data_files.push_back({e2e::SourceFile("demo/\xe9\x81\x93\xe3\x81\xae\xe9\xa7\x85.scsv"), kDemoListName});
  TestFolder& test_folder = Install(setup);
  SetEnvironmentVariableW(L"SORVANO_TEST_VERSION_PAGE", e2e::Utf8ToWide(PageUrl("newer")).c_str());
  SetEnvironmentVariableW(L"SORVANO_TEST_SHELL_LOG", test_folder.PathOf(L"shell.log").c_str());
  const std::filesystem::path filler = std::filesystem::path(full) / L"filler.bin";
  {
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && out.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
    }
  }
  std::vector<std::pair<const wchar_t*, std::wstring>> saved;
  for (const wchar_t* name : {L"TMP", L"TEMP"}) {
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(name, value, MAX_PATH);
    saved.push_back({name, value});
    SetEnvironmentVariableW(name, full);
  }
  auto app = Start(test_folder, {test_folder.PathOf(kDemoListName)});
  for (const auto& [name, value] : saved) SetEnvironmentVariableW(name, value.c_str());
  app->WaitMainWindow();
  HWND dialog = CheckUntilOffered(*app);
  Click(Button(dialog, kDownloadCaption));
  ChooseOfferedFolder(*app);
  Sleep(1000);  // the folder dialog gone, before the box that follows is looked for
  MessageBoxView box = app->WaitMessageBox();
  const std::string said = box.Text();
  const std::string text = said + "\n" + box.Caption();
  box.Press(IDOK);
  EXPECT_NE(said, kDownloadFailed) << "a full temporary folder told as a failed download";
  EXPECT_NE(text.find(e2e::WideToUtf8(full)), std::string::npos) << "the temporary folder is not named: " << text;
  if (said != kDownloadFailed) DismissDownloadFailed(*app);
  ExpectDialogClosed(*app);
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
  std::error_code ignored;
  std::filesystem::remove(filler, ignored);
  EXPECT_FALSE(folder().Read(L"sorva57.exe"));
  EXPECT_TRUE(UnfinishedDownloads(folder().path()).empty());
}

TEST_F(UpdateTest, AReadOnlyFileOfTheSameNameIsKept) {
  // A read-only installer of the same name in the chosen folder: the program replaces no
  // read-only file, so even after Yes to the replace question that file stays as it was,
  // the operator is told which file could not be written, and the download is not
  // offered for installing as though it had arrived. Wine's folder dialog sometimes
  // settles on another folder: then the run is cleared away and tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto app = StartFor("newer");
    const std::wstring kept = folder().PathOf(L"sorva57.exe");
    folder().Write(L"sorva57.exe", "the installer the operator keeps");
    ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    HWND dialog = CheckUntilOffered(*app);
    Click(Button(dialog, kDownloadCaption));
    ChooseOfferedFolder(*app);
    Sleep(1000);  // the folder dialog gone, before the box that follows is looked for
    MessageBoxView question = app->WaitMessageBox();
    const std::string asked = question.Text();
    if (asked == kStartInstall) {
      // Downloaded into another folder: "started" through the shell log, which names it.
      question.Press(IDYES);
      app->WaitExit();
      const std::string opened = ShellLog();
      std::error_code ignored;
      if (opened.size() > 2) std::filesystem::remove(e2e::Utf8ToWide(opened.substr(0, opened.size() - 2)), ignored);
      SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
      continue;
    }
    if (asked.find(e2e::WideToUtf8(kept)) == std::string::npos) {
      question.Press(IDNO);  // a file of that name in another folder
      app->Close();
      app->WaitExit();
      SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
      continue;
    }
    question.Press(IDYES);
    MessageBoxView told = app->WaitMessageBox();
    const std::string told_text = told.Text();
    const std::string said = told_text + "\n" + told.Caption();
    told.Press(told_text == kStartInstall ? IDNO : IDOK);
    EXPECT_TRUE(folder().Read(L"sorva57.exe").value_or("") == "the installer the operator keeps")
        << "the read-only file was replaced";
    EXPECT_NE(GetFileAttributesW(kept.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(said.find(kStartInstall), std::string::npos) << "offered for installing: " << said;
    EXPECT_NE(said.find("sorva57.exe"), std::string::npos) << "the file is not named: " << said;
    if (told_text != kStartInstall && told_text != kDownloadFailed) DismissDownloadFailed(*app);
    ExpectDialogClosed(*app);
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
    SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(UnfinishedDownloads(folder().path()).empty());
    EXPECT_TRUE(ShellLog().empty());
    return;
  }
  GTEST_SKIP() << "Wine's folder dialog settled on another folder each time";
}

TEST_F(UpdateTest, AnInstallerThatCannotStartKeepsTheProgram) {
  // The shell cannot open the file (its log lies in a folder that does not exist): the
  // operator is told which file in which folder, and the program stays.
  auto app = StartFor("newer");
  SetEnvironmentVariableW(L"SORVANO_TEST_SHELL_LOG", folder().PathOf(L"no such folder\\shell.log").c_str());
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
  app = Start(folder(), {folder().PathOf(kDemoListName)});
  app->WaitMainWindow();
  HWND dialog = CheckUntilOffered(*app);
  Click(Button(dialog, kDownloadCaption));
  ChooseOfferedFolder(*app);
  MessageBoxView question = app->WaitMessageBox();
  EXPECT_EQ(question.Text(), kStartInstall);
  question.Press(IDYES);
  MessageBoxView told = app->WaitMessageBox();
  EXPECT_NE(told.Text().find("sorva57.exe"), std::string::npos) << told.Text();
  EXPECT_EQ(told.Caption(), "KORVAX/Win");
  // The message's last line names the folder, after a full-width colon. The installer
  // stays there; one that Wine's folder dialog put outside the test's folder is removed,
  // so that it does not stand in the way of later downloads.
  const std::string text = told.Text();
  const std::size_t colon = text.rfind("\xef\xbc\x9a");
  told.Press(IDOK);
  ExpectDialogClosed(*app);
  Sleep(500);
  EXPECT_FALSE(app->HasExited());
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
  ASSERT_NE(colon, std::string::npos) << text;
  const std::filesystem::path installer = std::filesystem::path(e2e::Utf8ToWide(text.substr(colon + 3))) / L"sorva57.exe";
  EXPECT_TRUE(std::filesystem::exists(installer)) << text;
  if (installer.parent_path() != std::filesystem::path(folder().path())) {
    std::error_code ignored;
    std::filesystem::remove(installer, ignored);
  }
}

TEST_F(UpdateTest, BadLinksAndCutDownloadsLeaveNothingBehind) {
  struct Case {
    const char* server_case;
    bool folder_dialog;
    const std::string& message;
  };
  const Case cases[] = {
      {"nolink", false, kNoDownloadInfo},
      {"evil", false, kNoDownloadInfo},
      {"device", false, kNoDownloadInfo},
      {"cut", true, kDownloadFailed},
      {"nolength", true, kDownloadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server_case);
    auto app = StartFor(c.server_case);
    HWND dialog = CheckUntilOffered(*app);
    Click(Button(dialog, kDownloadCaption));
    if (c.folder_dialog) ChooseOfferedFolder(*app);
    ExpectBox(*app, c.message, "KORVAX/Win");
    ExpectDialogClosed(*app);
    EXPECT_FALSE(folder().Read(L"sorva57.exe"));
    EXPECT_TRUE(UnfinishedDownloads(folder().path()).empty());
    EXPECT_FALSE(folder().Read(L"CON"));
    app->Close();
    EXPECT_EQ(app->WaitExit(), 0u);
    const std::string settings = folder().Read(L"Sorvano.ini").value_or("");
    EXPECT_EQ(settings.find("DownDir"), std::string::npos);
    EXPECT_TRUE(ShellLog().empty());
  }
}

TEST_F(UpdateTest, AGoodDownloadIsOpenedAndTheProgramEnds) {
  auto app = StartFor("newer");
  HWND dialog = CheckUntilOffered(*app);
  Click(Button(dialog, kDownloadCaption));
  ChooseOfferedFolder(*app);
  MessageBoxView question = app->WaitMessageBox();
  EXPECT_EQ(question.Text(), kStartInstall);
  EXPECT_EQ(question.Caption(), "KORVAX/Win");
  question.Press(IDYES);
  EXPECT_EQ(app->WaitExit(), 0u);

  // Wine's folder dialog walks its tree to the folder it opens at, and on a busy machine
  // it sometimes settles elsewhere: check the download wherever it was put (which
  // folder the dialog opens at is a unit test's matter).
  const std::string opened = ShellLog();
  ASSERT_GT(opened.size(), 2u);
  ASSERT_EQ(opened.substr(opened.size() - 2), "\r\n");
  const std::filesystem::path installer(e2e::Utf8ToWide(opened.substr(0, opened.size() - 2)));
  EXPECT_EQ(installer.filename().wstring(), L"sorva57.exe");
  std::ifstream in(installer, std::ios::binary);
  const std::string downloaded{std::istreambuf_iterator<char>(in), {}};
  in.close();
  EXPECT_TRUE(downloaded == Installer());
  EXPECT_TRUE(UnfinishedDownloads(installer.parent_path()).empty());
  const std::string settings = folder().Read(L"Sorvano.ini").value_or("");
  EXPECT_NE(settings.find("DownDir=" + e2e::WideToUtf8(installer.parent_path().wstring()) + "\r\n"),
            std::string::npos)
      << settings;
  if (installer.parent_path() != std::filesystem::path(folder().path())) {
    std::error_code ignored;
    std::filesystem::remove(installer, ignored);
  }
}

TEST_F(UpdateTest, HelpMenuOpensTheHelpPageAndTheWebSearch) {
  // F1 opens the help page beside the program; the search goes out for the current
  // target, a roadside station ("□" number) here.
  auto app = StartFor("newer");
  HWND window = app->WaitMainWindow();
  HWND edit = e2e::FindDescendant(window, L"Edit");
  e2e::WaitFor("the current target above the grid", [&] { return !e2e::WindowTextUtf8(edit).empty(); });
  PostMessageW(window, WM_KEYDOWN, VK_F1, 1);
  e2e::WaitFor("the help page to be opened", [&] { return !ShellLog().empty(); });
  app->PostCommand(kCmdGo1);
  const std::string help = e2e::WideToUtf8(folder().PathOf(L"sorvano.html"));
  const std::string search = "https://www.google.com/search?q=%e9%81%93%e3%81%ae%e9%a7%85%e6%9f%b3%e6%b4%a5";  // 道の駅柳津
  e2e::WaitFor("the web search", [&] { return ShellLog() == help + "\r\n" + search + "\r\n"; });
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

TEST_F(UpdateTest, WebSearchForAnotherTargetJoinsPlaceAndName) {
  std::string list = "No,Name,Code,Place,Worked,Award\r\n";
  for (int n = 1; n <= 20; ++n) list += "A-" + std::to_string(n) + ",Onsen " + std::to_string(n) + ",0102,Hakone Town\r\n";
  auto app = StartFor("newer", L"onsen.scsv", list);
  HWND window = app->WaitMainWindow();
  HWND edit = e2e::FindDescendant(window, L"Edit");
  e2e::WaitFor("the current target above the grid", [&] { return !e2e::WindowTextUtf8(edit).empty(); });
  app->PostCommand(kCmdGo1);
  e2e::WaitFor("the web search", [&] {
    return ShellLog() == "https://www.google.com/search?q=Hakone+Town+Onsen+1\r\n";
  });
  app->PostCommand(kCmdHelp1);
  e2e::WaitFor("the help page", [&] { return ShellLog().ends_with("sorvano.html\r\n"); });
  app->Close();
  EXPECT_EQ(app->WaitExit(), 0u);
}

}  // namespace
