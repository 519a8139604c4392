// The about dialog: the program's version and build, the check of the maker's page for a
// newer build and the download of its installer. Made for each about command and freed
// when it closes; it owns its HTTP client while it is shown. ModalResult is 6 when the
// downloaded installer was started (the main window then closes).
#pragma once

#include "ui/not_in_core.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "services/http_down.h"
#include "settings/settings_store.h"
#include "ui/controls.h"
#include "ui/form.h"

// What the dialog takes from the program that shows it.
struct AboutContext {
  std::string version_text;    // the first line of the about text
  std::string build_date;      // yyyy/mm/dd, compared with the page's
  std::string program_folder;  // without a trailing backslash: the first download folder
  // Starts the downloaded installer; false, once the operator has been told why, when it
  // did not start.
  std::function<bool(const std::string& path)> open_installer;
  // Makes the HTTP client; none (no check can be made) when empty.
  update::HttpDownFactory http_down;
};

class TAbForm : public ui::TForm {
 public:
  static constexpr int kClientWidth = 442;
  static constexpr int kClientHeight = 157;
  static constexpr int kGrownClientHeight = 232;
  // The version page is a few kilobytes; a longer answer is not that page.
  static constexpr std::size_t kMaxPageBytes = 64 * 1024;

  // `settings` holds the download folder ("Main"/"DownDir") and outlives the dialog.
  TAbForm(TKrxIni& settings, AboutContext context);
  ~TAbForm() override;

  // 0 while the dialog stays open; 1 OK, 2 Cancel, 6 the installer was started.
  int ModalResult = 0;

  ui::TLabel Label1{*this};
  ui::TImage Image1{*this};
  ui::TButton BitBtn1{*this};
  ui::TButton Speed1{*this};  // Tag 0: the next click checks; 1: it downloads
  ui::TProgressBar Prog1{*this};
  ui::TLabel Label2{*this};

  std::unique_ptr<update::THTTPDown> Down;
  // The page URL, then the page's text after a check, then the installer's link target.
  std::string PageText;

  void FormShow();
  void FormDestroy();
  void FormCloseQuery(bool& can_close);
  void BitBtn1Click(ui::Widget& sender);
  void Speed1Click(ui::Widget& sender);
  void DownProgress(long long bytes, long long total);

  // The main window asks before the program closes while the dialog is up. True when it
  // may close now; false while a transfer or the question after a download is under
  // way: the dialog then ends first (a download only when the operator agreed to stop
  // it) and ProgramCloseRequested tells its caller to close the main window afterwards.
  bool ProgramMayClose();
  bool ProgramCloseRequested() const { return program_close_requested_; }

 private:
  enum class Phase { kIdle, kChecking, kDownloading, kAsking };

  void Check();
  void Download();
  // Down's transfer. Meanwhile Speed1 is the cancel button and the OK button is off (the
  // transfer keeps servicing window messages, and Down takes one transfer at a time);
  // both are back on every way out.
  int Transfer(const std::string& url, Phase phase);
  // The message for a failed transfer that has words of its own; false for the others.
  bool ReportSpecialFailure(int result, const std::string& caption);
  void Finish();

  TKrxIni& settings_;
  AboutContext context_;
  std::string page_url_;
  Phase phase_ = Phase::kIdle;
  // The dialog was asked to close while it could not: it closes once it can.
  bool close_requested_ = false;
  bool program_close_requested_ = false;
};
