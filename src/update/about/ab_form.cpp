/*
 * Builds the about dialog and runs its update check and installer download through the HTTP client
 * made when the dialog is shown. Speed1 drives the flow. With Tag 0, a click fetches the version
 * page into PageText; if a build is found, the dialog grows, shows the comparison and sets Tag 1.
 * The next click finds the installer link in that text, asks for a folder and fetches the file
 * into it. phase_ records which transfer or question is under way. A close asked for meanwhile is
 * kept in close_requested_, and Finish carries it out after Speed1's handler returns.
 */
#include "update/about/ab_form.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "base/platform.h"
#include "ui/application.h"
#include "ui/message_box.h"
#include "update/http_url.h"
#include "update/update_texts.h"
#include "update/version_page.h"
#include "update/version_page_url.h"
#include "update/web_pages.h"

namespace {

// "ＭＳ ゴシック", 19 pixels high.
const ui::Font kAboutFont{"\x82l\x82r \x83S\x83V\x83" "b\x83N", 14, 0, 0};
constexpr int kHttpSlot = 1;

int Ask(std::string_view text, std::string_view caption, unsigned flags) {
  return ui::Application().ShowMessage(text, caption, flags);
}

// Fills a printf format with one unsigned value; longer results are cut to 255 bytes.
std::string FormatNumber(const char* format, unsigned value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

TAbForm::TAbForm(TKrxIni& settings, AboutContext context)
    : ui::TForm("TAbForm"), settings_(settings), context_(std::move(context)) {
  SetCaption(update::kTextAboutCaption);
  MakeDialogFrame(kClientWidth, kClientHeight);
  for (ui::TWinControl* control : {static_cast<ui::TWinControl*>(&Label1), static_cast<ui::TWinControl*>(&BitBtn1),
                                   static_cast<ui::TWinControl*>(&Speed1), static_cast<ui::TWinControl*>(&Label2)}) {
    control->SetFont(kAboutFont);
  }
  Label1.SetBounds({64, 16, 320, 44});
  Image1.SetBounds({392, 8, 41, 41});
  BitBtn1.SetBounds({48, 104, 89, 41});
  BitBtn1.SetCaption("OK");
  Speed1.SetBounds({168, 104, 257, 41});
  Speed1.SetCaption(update::kTextCheckButton);
  // Tag 0 makes the first click on Speed1 a check.
  Speed1.Tag = 0;
  Prog1.SetBounds({8, 64, 425, 25});
  Prog1.SetMax(100);
  // The progress bar and the result label stay hidden until a download or a successful check shows
  // them.
  Prog1.SetVisible(false);
  Label2.SetBounds({32, 168, 400, 44});
  Label2.SetVisible(false);

  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this](bool& can_close) { FormCloseQuery(can_close); };
  BitBtn1.OnClick = [this](ui::Widget& sender) { BitBtn1Click(sender); };
  Speed1.OnClick = [this](ui::Widget& sender) { Speed1Click(sender); };
}

TAbForm::~TAbForm() { FormDestroy(); }

void TAbForm::FormShow() {
  // Without a factory, Down stays empty and Transfer reports kFetchFailed.
  if (context_.http_down) Down = context_.http_down(kHttpSlot);
  page_url_ = update::VersionPageUrl();
  Label1.SetCaption(context_.version_text + "\r" + update::kTextBuildPrefix + context_.build_date);
}

void TAbForm::FormDestroy() { Down.reset(); }

void TAbForm::FormCloseQuery(bool& can_close) {
  switch (phase_) {
    case Phase::kIdle:
      // When idle, the close goes ahead, and a close with no result yet counts as Cancel.
      if (ModalResult == 0) ModalResult = ui::kIdCancel;
      return;
    case Phase::kDownloading:
      // Down must not go while it transfers: the transfer stops, and the dialog closes
      // when it has.
      can_close = false;
      if (Ask(update::kTextStopDownload, update::kUserAgent,
              ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2) != ui::kIdYes) {
        return;
      }
      close_requested_ = true;
      if (Down) Down->Cancel();
      return;
    case Phase::kChecking:
      // A check is cancelled without asking; the close follows once Transfer returns.
      can_close = false;
      close_requested_ = true;
      if (Down) Down->Cancel();
      return;
    case Phase::kAsking:
      // The file is there: the question after the download still gets its answer, and
      // the dialog closes after it.
      can_close = false;
      close_requested_ = true;
      return;
  }
}

// Applies the same close rules. It returns false in every busy phase, even when the operator chose
// not to stop a download. A recorded close also marks the main window to close afterwards.
bool TAbForm::ProgramMayClose() {
  if (phase_ == Phase::kIdle) return true;
  bool can_close = true;
  FormCloseQuery(can_close);
  if (close_requested_) program_close_requested_ = true;
  return false;
}

void TAbForm::BitBtn1Click(ui::Widget&) {
  if (phase_ != Phase::kIdle) return;
  ModalResult = ui::kIdOk;
  Close();
}

void TAbForm::Speed1Click(ui::Widget&) {
  // During a transfer, Speed1 is the cancel button: it stops Down, and the Check or Download still
  // running deals with the result.
  if (phase_ == Phase::kChecking || phase_ == Phase::kDownloading) {
    if (Down) Down->Cancel();
    return;
  }
  if (phase_ != Phase::kIdle) return;
  // An error or a download ends the dialog; only a successful check keeps it open.
  ModalResult = ui::kIdCancel;
  try {
    if (Speed1.Tag == 0) {
      Check();
    } else {
      Download();
    }
  } catch (const std::exception& error) {
    phase_ = Phase::kIdle;
    ModalResult = ui::kIdCancel;
    ui::Application().ShowException(error);
  }
  // Finish closes the dialog if a result was set or a close was asked for during the transfer.
  Finish();
}

void TAbForm::Finish() {
  if (ModalResult != 0 || close_requested_) {
    if (ModalResult == 0) ModalResult = ui::kIdCancel;
    Close();
  }
}

int TAbForm::Transfer(const std::string& url, Phase phase) {
  if (!Down) return update::kFetchFailed;
  // Restore runs on every way out of Fetch, including an exception, and puts the phase, buttons
  // and progress bar back.
  struct Restore {
    TAbForm& form;
    std::string caption;
    ~Restore() {
      form.phase_ = Phase::kIdle;
      form.Speed1.SetCaption(caption);
      form.BitBtn1.SetEnabled(true);
      form.Prog1.SetVisible(false);
    }
  } restore{*this, Speed1.Caption()};
  phase_ = phase;
  Down->ReadTimeoutMs = update::UpdateReadTimeoutMs();
  Speed1.SetCaption(update::kTextCancelButton);
  BitBtn1.SetEnabled(false);
  // Fetch keeps servicing window messages, so clicks and close requests can arrive before it
  // returns.
  return Down->Fetch(url);
}

bool TAbForm::ReportSpecialFailure(int result, const std::string& caption) {
  if (result == update::kFetchCancelled) return true;  // the operator's own choice: no word
  if (result == update::kFetchTimedOut) {
    // Rounds the timeout up to whole seconds: 1500 ms gives 2.
    const unsigned seconds = (Down ? Down->ReadTimeoutMs + 999 : 0) / 1000;
    Ask(FormatNumber(update::kTextTimedOut, seconds), caption, ui::kMbOk | ui::kMbIconError);
    return true;
  }
  if (result == update::kFetchTooLarge) {
    Ask(FormatNumber(update::kTextPageTooLarge, static_cast<unsigned>(kMaxPageBytes / 1024)), caption,
        ui::kMbOk | ui::kMbIconError);
    return true;
  }
  return false;
}

void TAbForm::Check() {
  PageText = page_url_;
  if (Down) {
    Down->Clear();
    Down->MaxTextBytes = kMaxPageBytes;
  }
  const int result = Transfer(PageText, Phase::kChecking);
  // A result above 0 is handled as a failed fetch.
  if (result > 0) {
    if (!ReportSpecialFailure(result, page_url_)) {
      Ask(update::kTextServerNotFound, page_url_, ui::kMbOk | ui::kMbIconError);
    }
    return;
  }
  // The page is converted and its line breaks normalized before the build is searched for.
  PageText = update::NormalizeLineBreaks(update::PageAsCp932(Down->Text, Down->Charset));
  const std::optional<std::size_t> start = update::FindBuildStart(PageText);
  if (!start) {
    Ask(update::kTextNoDownloadInfo, page_url_, ui::kMbOk | ui::kMbIconError);
    return;
  }
  // The grown height makes room for Label2 below the buttons.
  MakeDialogFrame(kClientWidth, kGrownClientHeight);
  const std::string found = update::BuildAt(PageText, *start);
  Speed1.SetCaption(update::kTextDownloadButton);
  Speed1.Tag = 1;
  Label2.SetCaption(update::CheckResultText(context_.build_date, found));
  Label2.SetVisible(true);
  // Clearing the result keeps the dialog open after Finish, so the next click can download.
  ModalResult = 0;
}

void TAbForm::Download() {
  const std::optional<std::string> link = update::FindLinkTarget(PageText);
  const std::optional<std::string> name = link ? update::DownloadFileName(*link) : std::nullopt;
  if (!name) {
    Ask(update::kTextNoDownloadInfo, update::kUserAgent, ui::kMbOk | ui::kMbIconError);
    return;
  }
  PageText = *link;

  std::string folder = settings_.ReadString("Main", "DownDir", context_.program_folder);
  // Cancelling the folder dialog leaves ModalResult at Cancel, so Finish closes the dialog.
  if (!ui::Application().backend().ShowFolderDialog(update::kTextBrowseTitle, folder)) return;
  const std::string local_path = update::WithTrailingBackslash(folder) + *name;
  // The page may name a file the operator keeps in that folder: it is replaced only with
  // the operator's Yes.
  if (platform::FileExists(platform::PathFromCp932(local_path))) {
    char text[1024];
    std::snprintf(text, sizeof text, update::kTextReplaceFile, local_path.c_str());
    if (Ask(text, update::kUserAgent, ui::kMbYesNo | ui::kMbIconWarning | ui::kMbDefButton2) != ui::kIdYes) return;
  }

  Prog1.SetPosition(0);
  Prog1.SetVisible(true);
  if (Down) {
    Down->Clear();
    Down->OnProgress = [this](long long bytes, long long total) { DownProgress(bytes, total); };
    Down->ToFile = true;
    // Text is given the local path while ToFile is set.
    Down->Text = local_path;
  }
  // Requested as a browser does, whatever the page's own code: the link in UTF-8, its
  // bytes beyond ASCII percent-encoded.
  const std::string link_as_sent = update::PercentEncodedPath(platform::Cp932ToUtf8(PageText));
  const int result = Transfer(update::DownloadUrl(page_url_, link_as_sent), Phase::kDownloading);
  // The bar is filled after the transfer whatever its result.
  Prog1.SetPosition(Prog1.Max());
  if (result > 0) {
    if (!ReportSpecialFailure(result, update::kUserAgent)) {
      Ask(update::kTextDownloadFailed, update::kUserAgent, ui::kMbOk | ui::kMbIconInformation);
    }
    return;
  }

  // From here the file is complete: a close meanwhile waits for the question's answer.
  phase_ = Phase::kAsking;
  struct BackToIdle {
    Phase& phase;
    ~BackToIdle() { phase = Phase::kIdle; }
  } back_to_idle{phase_};
  // The folder is stored only after a complete download.
  settings_.WriteString("Main", "DownDir", update::StoredFolder(local_path));
  // Any answer other than No goes on to start the installer.
  if (Ask(update::kTextStartInstall, update::kUserAgent, ui::kMbYesNo | ui::kMbIconQuestion) != ui::kIdNo) {
    // The main window closes only for an installer that really started.
    if (context_.open_installer && context_.open_installer(local_path)) ModalResult = ui::kIdYes;
  }
}

void TAbForm::DownProgress(long long bytes, long long total) {
  // With an unknown total, the bar stays where it is.
  if (total > 0) Prog1.SetPosition(update::ProgressPosition(bytes, total));
}
