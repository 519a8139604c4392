// The about dialog over the headless backend and a scripted HTTP client, driven through
// the main window's about command as the operator's clicks would.
#include <filesystem>
#include <functional>

#include "headless/fake_http_down.h"
#include "support/station_fixture.h"
#include "ui/message_box.h"
#include "update/about/ab_form.h"
#include "update/update_texts.h"
#include "update/web_pages.h"

namespace {

// The page the check fetches, looked up in the web page table at the version page's entry; the
// tests compare each check request's URL and each failed check's box caption against it.
const std::string kPageUrl(update::kWebPages[update::kVersionPageEntry]);

// A version page: 120 bytes of preamble (so the marker stands after byte 100), the
// build and, unless empty, the installer's link.
std::string VersionPage(const std::string& build, const std::string& link = "soft/sorva57.exe") {
  // The head, the body tag and 70 dashes with a newline come to well over 100 bytes, so the build
  // in brackets on the next line stands past byte 100, unlike the failing case that puts it at the
  // start.
  std::string page = "<html><head><title>download</title></head>\n<body>\n" + std::string(70, '-') + "\n";
  page += "<p>Sorvano (" + build + ")</p>\n";
  // An empty link leaves the anchor out entirely, which is how the "no link" case builds a page
  // that has a build but no installer to fetch.
  if (!link.empty()) page += "<a href=\"" + link + "\">download</a>\n";
  return page + "</body></html>\n";
}

// Each test starts from a running main window with a 20-row list open, the fake HTTP client
// installed and an empty download folder made beside the list.
class AboutFormTest : public StationTest {
 protected:
  // The base SetUp must run first so that services() and the fixture folder exist; the HTTP
  // factory is set before Start so the window's about dialog is built over the scripted client
  // rather than a real one.
  void SetUp() override {
    StationTest::SetUp();
    services().http_down_factory = headless::FakeHttpFactory(http_);
    WriteFile(Path("list.scsv"), ListText(20));
    Start({Path("list.scsv")});
    download_folder_ = Path("dl");
    // Created on disk so that folder dialog answers naming it point at a real folder the download
    // can be written into.
    std::filesystem::create_directory(download_folder_);
  }

  // Runs the about command; `work` clicks in the shown dialog.
  void RunAbout(const std::function<void(TAbForm&)>& work) {
    // The hook runs when the dialog enters its modal loop, so About1's click returns only after
    // work has run; capturing work by reference is sound because the hook only runs inside
    // RunAbout. dialog_result_ is reset first so a result left from an earlier run cannot pass for
    // this one.
    backend().on_modal_loop = [&](ui::WidgetId id) {
      auto* dialog = dynamic_cast<TAbForm*>(backend().At(id).owner);
      // On failure the ASSERT returns from the hook, so work never sees a dialog of another type.
      ASSERT_NE(dialog, nullptr);
      dialog_result_ = -1;
      about_ = dialog;
      work(*dialog);
      about_ = nullptr;
      // A dialog that work left open is closed here so the modal loop can end; one that closed
      // itself keeps its own ModalResult.
      if (dialog->Visible()) dialog->Close();
      dialog_result_ = dialog->ModalResult;
    };
    station_->About1->Click();
  }

  // The check, answered with `page`, then the download, answered with `download`.
  void CheckThenDownload(const std::string& page, const headless::FakeHttpAnswer& download) {
    // Answers left over from earlier runs are dropped so that the first answer goes to the check
    // and the second to the download, in that order.
    http_.answers.clear();
    http_.answers.push_back({update::kFetchOk, page, nullptr});
    http_.answers.push_back(download);
    RunAbout([&](TAbForm& dialog) {
      // The first click checks; a Tag of 1 means the check succeeded and the button now offers the
      // download, so the second click starts it. After a failed check the dialog is already closed
      // and no second click is made.
      dialog.Speed1.Click();
      if (dialog.Speed1.Tag == 1) dialog.Speed1.Click();
    });
  }

  // The about dialog while RunAbout works it.
  TAbForm* FindAbout() {
    // An EXPECT rather than an ASSERT, as this returns a value; the pointer is null outside
    // RunAbout's work, for example after the dialog has gone.
    EXPECT_NE(about_, nullptr);
    return about_;
  }
  TAbForm* about_ = nullptr;

  headless::FakeHttpScript http_;
  std::string download_folder_;
  // -1 stands for no modal result recorded yet.
  int dialog_result_ = -1;
};

TEST_F(AboutFormTest, ShowsVersionAndBuild) {
  RunAbout([](TAbForm& dialog) {
    EXPECT_EQ(dialog.Caption(), update::kTextAboutCaption);
    // The build shown here, 2021/01/28, is the one the next test's second case puts on the page to
    // get the no-newer headline.
    EXPECT_EQ(dialog.Label1.Caption(), "Sorvano Ver5.6b\x81@\r\x81@Build\x81" "F2021/01/28");
    EXPECT_EQ(dialog.ClientRect().height, TAbForm::kClientHeight);
    EXPECT_FALSE(dialog.Prog1.Visible());
    EXPECT_FALSE(dialog.Label2.Visible());
    dialog.BitBtn1.Click();
  });
  // BitBtn1 closes with kIdOk, and no message box or termination follows from merely looking at
  // the dialog.
  EXPECT_EQ(dialog_result_, ui::kIdOk);
  EXPECT_EQ(http_.slot, 1);
  EXPECT_FALSE(backend().terminated);
}

TEST_F(AboutFormTest, CheckFindsTheBuildAndOffersTheDownload) {
  struct Case {
    std::string build;
    const char* headline;
  };
  // The first build is later than the program's own, the second equal to it; both still leave the
  // dialog open with the download button, differing only in the headline of Label2.
  for (const Case& c : {Case{"2021/02/15", update::kTextNewerFound}, Case{"2021/01/28", update::kTextNoNewer}}) {
    SCOPED_TRACE(c.build);
    http_.answers.push_back({update::kFetchOk, VersionPage(c.build), nullptr});
    RunAbout([&](TAbForm& dialog) {
      dialog.Speed1.Click();
      EXPECT_TRUE(dialog.Visible());
      EXPECT_EQ(dialog.ModalResult, 0);
      EXPECT_EQ(dialog.Speed1.Tag, 1);
      EXPECT_EQ(dialog.Speed1.Caption(), update::kTextDownloadButton);
      EXPECT_EQ(dialog.ClientRect().height, TAbForm::kGrownClientHeight);
      EXPECT_TRUE(dialog.Label2.Visible());
      EXPECT_TRUE(dialog.Label2.Caption().starts_with(c.headline));
      EXPECT_NE(dialog.Label2.Caption().find(c.build), std::string::npos);
      dialog.BitBtn1.Click();
    });
    // The check fetches the version page as text into memory, not into a file.
    EXPECT_EQ(http_.requests.back().url, kPageUrl);
    EXPECT_FALSE(http_.requests.back().to_file);
  }
  EXPECT_TRUE(backend().message_boxes.empty());
}

// Each failed check closes the dialog with kIdCancel and one error box whose caption is the page's
// URL. In the third case the bracketed build starts at byte 3 of a 219-byte page; in the fourth
// the whole page is 12 bytes.
TEST_F(AboutFormTest, FailedChecksCloseTheDialogWithTheirMessage) {
  struct Case {
    const char* name;
    int result;
    std::string page;
    const char* message;
  };
  const Case cases[] = {
      {"no answer", update::kFetchFailed, "", update::kTextServerNotFound},
      {"401", update::kFetchUnauthorized, "", update::kTextServerNotFound},
      {"marker before byte 100", update::kFetchOk, "<p>(2021/02/15)</p>" + std::string(200, ' '),
       update::kTextNoDownloadInfo},
      {"short page", update::kFetchOk, "(2021/02/15)", update::kTextNoDownloadInfo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that the box count below holds only this case's box.
    backend().message_boxes.clear();
    http_.answers.push_back({c.result, c.page, nullptr});
    RunAbout([](TAbForm& dialog) {
      dialog.Speed1.Click();
      EXPECT_FALSE(dialog.Visible());
    });
    EXPECT_EQ(dialog_result_, ui::kIdCancel);
    ASSERT_EQ(backend().message_boxes.size(), 1u);
    EXPECT_EQ(backend().message_boxes[0].text, c.message);
    EXPECT_EQ(backend().message_boxes[0].caption, kPageUrl);
    EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconError);
    EXPECT_FALSE(backend().terminated);
  }
}

// The link's name is longer than 16 bytes, so the saved name is cut; the installer body holds a
// NUL and is built with its length, 12, so the file is compared in full.
TEST_F(AboutFormTest, DownloadStartsTheInstallerAndClosesTheMainWindow) {
  backend().folder_dialog_answers.push_back(download_folder_ + "/");
  backend().message_box_answers.push_back(ui::kIdYes);
  http_.answers.push_back({update::kFetchOk, VersionPage("2021/02/15", "soft/sorvano_setup_57b.exe"), nullptr});
  http_.answers.push_back({update::kFetchOk, std::string("MZ\0installer", 12), nullptr});
  std::vector<int> positions;
  RunAbout([&](TAbForm& dialog) {
    dialog.Speed1.Click();
    // Set after the first click, so the callback sits on the download's answer, the last one
    // queued, and runs once, during the download's transfer.
    http_.answers.back().during = [&] {
      positions.push_back(dialog.Prog1.Position());
      EXPECT_TRUE(dialog.Prog1.Visible());
    };
    // The progress bar is visible during the transfer and hidden after it, left at 100.
    dialog.Speed1.Click();
    EXPECT_FALSE(dialog.Prog1.Visible());
    EXPECT_EQ(dialog.Prog1.Position(), 100);
  });
  // Exactly one reading was taken during the transfer, at 0.
  EXPECT_EQ(positions, std::vector<int>{0});
  // kIdYes is the result of agreeing to start the installer; the window then ends, as terminated
  // shows below.
  EXPECT_EQ(dialog_result_, ui::kIdYes);

  // The full name is fetched; the file's name is cut to 16 bytes and keeps its extension.
  const std::string local = download_folder_ + "/sorvano_setu.exe";
  // The full link name is fetched; the local name is cut: "sorvano_setup_57b" (17 bytes) becomes
  // "sorvano_setu" (12) so that with ".exe" (4) it makes 16.
  EXPECT_EQ(http_.requests.back().url, "https://www.korvax-soft.example/vep/soft/sorvano_setup_57b.exe");
  EXPECT_TRUE(http_.requests.back().to_file);
  // For a transfer to a file, the request's text holds the local path.
  EXPECT_EQ(http_.requests.back().text, local);
  EXPECT_EQ(ReadFile(local), std::string("MZ\0installer", 12));
  // The folder dialog opened at the program's folder.
  EXPECT_EQ(backend().folder_dialogs, std::vector<std::string>{folder_.path().string()});
  ASSERT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_EQ(backend().message_boxes[0].text, update::kTextStartInstall);
  EXPECT_EQ(backend().message_boxes[0].caption, "KORVAX/Win");
  EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbYesNo | ui::kMbIconQuestion);
  EXPECT_EQ(backend().shell_opens, std::vector<std::string>{local});
  EXPECT_TRUE(backend().terminated);
  EXPECT_TRUE(backend().terminated);
  // Destroying the forms writes the settings, so the chosen folder is only found in them after
  // this.
  ui::Application().DestroyForms();
  EXPECT_NE(Settings().find("DownDir=" + download_folder_ + "\r\n"), std::string::npos);
}

// Restarted with DownDir in the settings so the folder dialog opens at that folder rather than the
// program's; No to the install question keeps both the window and the downloaded file.
TEST_F(AboutFormTest, AnsweringNoKeepsTheMainWindowAndTheFile) {
  ui::Application().DestroyForms();
  WriteSettings("[Main]\r\nDownDir=" + download_folder_ + "\r\n");
  Start({Path("list.scsv")});
  backend().folder_dialog_answers.push_back(download_folder_ + "/");
  backend().message_box_answers.push_back(ui::kIdNo);
  CheckThenDownload(VersionPage("2021/02/15"), {update::kFetchOk, "MZ", nullptr});
  EXPECT_EQ(dialog_result_, ui::kIdCancel);
  EXPECT_EQ(backend().folder_dialogs, std::vector<std::string>{download_folder_});
  EXPECT_TRUE(std::filesystem::exists(download_folder_ + "/sorva57.exe"));
  EXPECT_TRUE(backend().shell_opens.empty());
  EXPECT_FALSE(backend().terminated);
}

// The page's link names the open list, and the folder chosen is the one that holds it.
TEST_F(AboutFormTest, APageNamingAFileOfTheFolderDoesNotReplaceItUnasked) {
  // The download goes to the program's folder (the first offer), and the page names the
  // operator's list there: the list stays as it was unless the operator agreed to lose it
  // (every question here is answered No).
  const std::string list = ReadFile(Path("list.scsv"));
  backend().folder_dialog_answers.push_back(folder_.path().string() + "/");
  // Three Noes cover the replace question and any that follow, so nothing here can agree to lose
  // the list.
  for (int question = 0; question < 3; ++question) backend().message_box_answers.push_back(ui::kIdNo);
  CheckThenDownload(VersionPage("2021/02/15", "soft/list.scsv"), {update::kFetchOk, "MZ", nullptr});
  EXPECT_EQ(ReadFile(Path("list.scsv")), list);
  EXPECT_TRUE(backend().shell_opens.empty());
  EXPECT_FALSE(backend().terminated);
}

// Yes to replacing the named file, then No to starting the install: the list is replaced by the
// two downloaded bytes and the program stays.
TEST_F(AboutFormTest, AFileOfTheFolderIsReplacedOnlyAfterAYesThatNamedIt) {
  backend().folder_dialog_answers.push_back(folder_.path().string() + "/");
  backend().message_box_answers = {ui::kIdYes, ui::kIdNo};
  CheckThenDownload(VersionPage("2021/02/15", "soft/list.scsv"), {update::kFetchOk, "MZ", nullptr});
  ASSERT_GE(backend().message_boxes.size(), 2u);
  // rfind at position 0 tests for a prefix; only the first 20 bytes of the replace text are
  // compared because the box goes on to name the file.
  EXPECT_EQ(backend().message_boxes[0].text.rfind(std::string(update::kTextReplaceFile).substr(0, 20), 0), 0u);
  EXPECT_NE(backend().message_boxes[0].text.find("list.scsv"), std::string::npos);
  EXPECT_EQ(backend().message_boxes[1].text, update::kTextStartInstall);
  EXPECT_EQ(ReadFile(Path("list.scsv")), "MZ");
}

TEST_F(AboutFormTest, FailedDownloadsCloseTheDialogWithTheirMessage) {
  struct Case {
    const char* name;
    std::string link;
    bool folder_chosen;
    int result;
    const char* message;  // nullptr: none
    unsigned flags;
  };
  // The first three links are refused before any folder dialog; the cancelled case shows no box;
  // the last two fail in the transfer and tell with an information box.
  const Case cases[] = {
      {"no link", "", true, update::kFetchOk, update::kTextNoDownloadInfo, ui::kMbIconError},
      {"link out of the folder", "soft/..\\..\\evil.exe", true, update::kFetchOk, update::kTextNoDownloadInfo,
       ui::kMbIconError},
      {"device name", "soft/CON", true, update::kFetchOk, update::kTextNoDownloadInfo, ui::kMbIconError},
      {"folder dialog cancelled", "soft/a.exe", false, update::kFetchOk, nullptr, 0},
      {"transfer failed", "soft/a.exe", true, update::kFetchFailed, update::kTextDownloadFailed,
       ui::kMbIconInformation},
      {"file not made", "soft/a.exe", true, update::kFetchCannotCreate, update::kTextDownloadFailed,
       ui::kMbIconInformation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend().message_boxes.clear();
    backend().folder_dialogs.clear();
    http_.requests.clear();
    // Left empty for the cancelled case, so the folder dialog gets no folder to return.
    backend().folder_dialog_answers.clear();
    if (c.folder_chosen) backend().folder_dialog_answers.push_back(download_folder_ + "/");
    CheckThenDownload(VersionPage("2021/02/15", c.link), {c.result, "body", nullptr});
    EXPECT_EQ(dialog_result_, ui::kIdCancel);
    if (c.message == nullptr) {
      EXPECT_TRUE(backend().message_boxes.empty());
    } else {
      ASSERT_EQ(backend().message_boxes.size(), 1u);
      EXPECT_EQ(backend().message_boxes[0].text, c.message);
      EXPECT_EQ(backend().message_boxes[0].caption, "KORVAX/Win");
      EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbOk | c.flags);
    }
    // A hostile or missing link never reaches the folder dialog or the network.
    const bool bad_link = c.message == update::kTextNoDownloadInfo;
    EXPECT_EQ(backend().folder_dialogs.empty(), bad_link);
    // Worked through: "transfer failed" chose a folder and had a good link, so 2 requests (check
    // and download); "folder dialog cancelled" and the three bad links stop after the check, 1
    // request.
    EXPECT_EQ(http_.requests.size(), c.folder_chosen && !bad_link ? 2u : 1u);
    EXPECT_FALSE(backend().terminated);
  }
  ui::Application().DestroyForms();
  // None of these cases stores a download folder in the settings.
  EXPECT_EQ(Settings().find("DownDir"), std::string::npos);
}

TEST_F(AboutFormTest, DuringATransferSpeed1CancelsAndOkIsOff) {
  // The check and the download alike: a click on the cancel button stops the transfer
  // without a word, and the dialog closes with nothing left behind.
  for (const bool download : {false, true}) {
    SCOPED_TRACE(download ? "download" : "check");
    backend().message_boxes.clear();
    http_.requests.clear();
    if (download) backend().folder_dialog_answers.push_back(download_folder_ + "/");
    bool cancelled_live = false;
    // Answers are queued inside work because cancel_click needs the dialog. For the check,
    // cancel_click runs during the page's transfer; for the download, the page answer has no
    // callback and the download's answer cancels.
    RunAbout([&](TAbForm& dialog) {
      const auto cancel_click = [&] {
        EXPECT_TRUE(dialog.Speed1.Enabled());
        EXPECT_EQ(dialog.Speed1.Caption(), update::kTextCancelButton);
        EXPECT_FALSE(dialog.BitBtn1.Enabled());
        dialog.Speed1.Click();
        // Clicking cancel during the transfer does not close the dialog at once; it closes after
        // the transfer returns, as the checks after the click show.
        EXPECT_TRUE(dialog.Visible());
        cancelled_live = true;
      };
      // An empty std::function is spelt out so both arms of the conditional have the same type.
      http_.answers.push_back({update::kFetchOk, VersionPage("2021/02/15"), download ? std::function<void()>() : cancel_click});
      if (download) http_.answers.push_back({update::kFetchOk, "MZ", cancel_click});
      dialog.Speed1.Click();
      if (download) dialog.Speed1.Click();
      EXPECT_FALSE(dialog.Visible());
      EXPECT_FALSE(dialog.Down->Busy());
    });
    EXPECT_TRUE(cancelled_live);
    EXPECT_EQ(dialog_result_, ui::kIdCancel);
    EXPECT_EQ(http_.requests.size(), download ? 2u : 1u);
    EXPECT_TRUE(backend().message_boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(download_folder_ + "/sorva57.exe"));
    EXPECT_FALSE(backend().terminated);
  }
}

TEST_F(AboutFormTest, ClosingTheDialogDuringADownloadAsksWhetherToStop) {
  struct Case {
    int answer;
    bool file_kept;
  };
  for (const Case& c : {Case{ui::kIdNo, true}, Case{ui::kIdYes, false}}) {
    SCOPED_TRACE(c.answer);
    std::filesystem::remove(download_folder_ + "/sorva57.exe");
    backend().message_boxes.clear();
    backend().folder_dialog_answers.push_back(download_folder_ + "/");
    // The first answer is to the stop question, the second to the install question that comes only
    // if the transfer went on.
    backend().message_box_answers = {c.answer, ui::kIdNo};  // stop?, then start the install?
    // Starts true so that a callback that never ran fails the check below.
    bool closed_during = true;
    CheckThenDownload(VersionPage("2021/02/15"), {update::kFetchOk, "MZ", [&] {
                                                    closed_during = FindAbout()->Close();
                                                  }});
    // Close returns false while the transfer runs; the dialog closes only after it.
    EXPECT_FALSE(closed_during);  // the dialog waits for the transfer's end
    ASSERT_GE(backend().message_boxes.size(), 1u);
    EXPECT_EQ(backend().message_boxes[0].text, update::kTextStopDownload);
    EXPECT_EQ(backend().message_boxes[0].flags, ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2);
    // Yes to stopping removes the file being written; No lets the transfer finish and keeps it.
    EXPECT_EQ(std::filesystem::exists(download_folder_ + "/sorva57.exe"), c.file_kept);
    // Kept going: the question after the download still comes.
    EXPECT_EQ(backend().message_boxes.size(), c.file_kept ? 2u : 1u);
    if (c.file_kept) {
      EXPECT_EQ(backend().message_boxes[1].text, update::kTextStartInstall);
    }
    EXPECT_EQ(dialog_result_, ui::kIdCancel);
    EXPECT_FALSE(backend().terminated);
  }
}

TEST_F(AboutFormTest, ClosingTheDialogDuringTheCheckStopsIt) {
  // Closing during the check stops it without any box, and the dialog ends with kIdCancel.
  http_.answers.push_back({update::kFetchOk, VersionPage("2021/02/15"), [&] { FindAbout()->Close(); }});
  RunAbout([](TAbForm& dialog) {
    dialog.Speed1.Click();
    EXPECT_FALSE(dialog.Visible());
  });
  EXPECT_EQ(dialog_result_, ui::kIdCancel);
  EXPECT_TRUE(backend().message_boxes.empty());
}

TEST_F(AboutFormTest, ClosingTheProgramWaitsForTheDialog) {
  // During the download: asked to stop; No lets it finish, the question after it comes
  // and the program stays; Yes stops it and the program closes once the dialog has. Just
  // after it (the question up): the question is answered, the file kept, and then the
  // program closes.
  struct Case {
    const char* name;
    bool during_download;
    int stop_answer;
    bool file_kept;
    bool program_closes;
  };
  const Case cases[] = {
      {"stop: no", true, ui::kIdNo, true, false},
      {"stop: yes", true, ui::kIdYes, false, true},
      {"at the question", false, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds the application and the window from nothing, resets terminated and
    // removes the file of the previous case, so no case sees another's state.
    ui::Application().DestroyForms();
    ui::Application().Reset();
    ui::Application().ExeName = Path("Sorvano.exe");
    Start({Path("list.scsv")});
    backend().terminated = false;
    backend().message_boxes.clear();
    std::filesystem::remove(download_folder_ + "/sorva57.exe");
    backend().folder_dialog_answers.push_back(download_folder_ + "/");
    // During the download the first answer goes to the stop question and No to the install
    // question; at the question only the install question is asked.
    backend().message_box_answers = c.during_download ? std::deque<int>{c.stop_answer, ui::kIdNo}
                                                      : std::deque<int>{ui::kIdNo};
    bool program_closed_at_once = true;
    const auto close_program = [&] { program_closed_at_once = station_->Close(); };
    if (!c.during_download) {
      // The hook fires as each box is shown; it acts only on the install question, clears itself
      // so it fires once, and asks the window to close while that question is up.
      backend().on_message_box = [&] {
        if (backend().message_boxes.back().text != update::kTextStartInstall) return;
        backend().on_message_box = nullptr;
        close_program();
      };
    }
    CheckThenDownload(VersionPage("2021/02/15"),
                      {update::kFetchOk, "MZ", c.during_download ? std::function<void()>(close_program) : nullptr});
    // Cleared in case it never fired, so it cannot carry into the next case.
    backend().on_message_box = nullptr;
    // In every case the window's Close returns false at first, since the dialog is still running.
    EXPECT_FALSE(program_closed_at_once);
    EXPECT_EQ(std::filesystem::exists(download_folder_ + "/sorva57.exe"), c.file_kept);
    EXPECT_EQ(backend().message_boxes.back().text,
              c.file_kept ? update::kTextStartInstall : update::kTextStopDownload);
    // Worked through: "stop: no" keeps the file, ends on the install question and the program
    // stays; "stop: yes" ends on the stop question and the program closes once the dialog has.
    EXPECT_EQ(backend().terminated, c.program_closes);
  }
}

TEST_F(AboutFormTest, AnInstallerThatDoesNotStartKeepsTheProgramOpen) {
  // The shell open is attempted and reported as failing, so the installer does not start.
  backend().shell_open_succeeds = false;
  backend().folder_dialog_answers.push_back(download_folder_ + "/");
  backend().message_box_answers = {ui::kIdYes};
  CheckThenDownload(VersionPage("2021/02/15"), {update::kFetchOk, "MZ", nullptr});
  EXPECT_EQ(backend().shell_opens.size(), 1u);
  EXPECT_NE(dialog_result_, ui::kIdYes);
  EXPECT_FALSE(backend().terminated);
  // The second box, after the install question, names the file and its folder so the operator can
  // start it by hand; the file stays.
  ASSERT_EQ(backend().message_boxes.size(), 2u);
  const std::string& told = backend().message_boxes[1].text;
  EXPECT_NE(told.find("sorva57.exe"), std::string::npos) << told;
  EXPECT_NE(told.find(download_folder_), std::string::npos) << told;
  EXPECT_TRUE(std::filesystem::exists(download_folder_ + "/sorva57.exe"));
}

TEST_F(AboutFormTest, AnErrorInsideATransferLeavesEverythingClosable) {
  // An exception out of the transfer (memory running out, say) is told, the dialog
  // closes and the main window closes as ever.
  http_.answers.push_back({update::kFetchOk, "", [] { throw std::bad_alloc(); }});
  RunAbout([](TAbForm& dialog) {
    dialog.Speed1.Click();
    EXPECT_FALSE(dialog.Visible());
    // After the exception the transfer is no longer busy and the buttons are back as before a
    // check, so both the dialog and the main window can still close.
    EXPECT_FALSE(dialog.Down->Busy());
    EXPECT_TRUE(dialog.BitBtn1.Enabled());
    EXPECT_EQ(dialog.Speed1.Caption(), update::kTextCheckButton);
  });
  EXPECT_EQ(backend().message_boxes.size(), 1u);
  EXPECT_TRUE(station_->Close());
  EXPECT_TRUE(backend().terminated);
}

TEST_F(AboutFormTest, TransfersHaveATimeoutAndThePageALimit) {
  struct Case {
    const char* name;
    int result;
    std::string page;
    const char* message_start;
  };
  const std::string timed_out = std::string(update::kTextTimedOut).substr(0, 12);
  const std::string too_large = std::string(update::kTextPageTooLarge).substr(0, 12);
  // The silent server gives the timed-out result with no page; the endless page is one byte over
  // kMaxPageBytes; each expected text is the start of its box.
  const Case cases[] = {
      {"silent server", update::kFetchTimedOut, "", "\x83T\x81[\x83o\x81[\x82\xa9\x82\xe7 30 "},
      {"endless page", update::kFetchOk, std::string(TAbForm::kMaxPageBytes + 1, 'x'),
       "\x83o\x81[\x83W\x83\x87\x83\x93\x8f\xee\x95\xf1\x82\xcc\x83y\x81[\x83W\x82\xaa\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xdc\x82\xb7\x81i\x8f\xe3\x8c\xc0 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend().message_boxes.clear();
    http_.answers.push_back({c.result, c.page, nullptr});
    RunAbout([](TAbForm& dialog) { dialog.Speed1.Click(); });
    // Every check request carries a 30-second read timeout and the page byte limit.
    EXPECT_EQ(http_.requests.back().read_timeout_ms, 30000u);
    EXPECT_EQ(http_.requests.back().max_text_bytes, TAbForm::kMaxPageBytes);
    EXPECT_EQ(dialog_result_, ui::kIdCancel);
    ASSERT_EQ(backend().message_boxes.size(), 1u);
    EXPECT_TRUE(backend().message_boxes[0].text.starts_with(c.message_start)) << backend().message_boxes[0].text;
    EXPECT_EQ(backend().message_boxes[0].caption, kPageUrl);
  }
}

TEST_F(AboutFormTest, AUtf8PageIsReadAsText) {
  // The build in full-width brackets and a link with a Japanese name, in UTF-8 as the
  // server's Content-Type says.
  const std::string page = "<html><head><title>download</title></head>\n<body>\n" + std::string(70, '-') +
                           "\n<p>Sorvano \xef\xbc\x88" "2021/02/15\xef\xbc\x89</p>\n"
                           "<a href=\"soft/\xe6\x96\xb0\xe7\x89\x88.exe\">download</a>\n</body></html>\n";
  // The fake reports the page's charset as UTF-8, which makes the dialog read it as text in that
  // encoding.
  http_.charset = "utf-8";
  backend().folder_dialog_answers.push_back(download_folder_ + "/");
  // No to the install question, so only the request and the local name are checked.
  backend().message_box_answers = {ui::kIdNo};
  CheckThenDownload(page, {update::kFetchOk, "MZ", nullptr});
  // Fetched under the name the page wrote, in UTF-8 percent-encoded as browsers send it;
  // saved under its Shift-JIS name.
  EXPECT_EQ(http_.requests.back().url, "https://www.korvax-soft.example/vep/soft/%E6%96%B0%E7%89%88.exe");
  // The local file gets the same name converted to Shift-JIS, followed by the original extension.
  EXPECT_EQ(http_.requests.back().text, download_folder_ + "/\x90V\x94\xc5.exe");
}

}  // namespace
