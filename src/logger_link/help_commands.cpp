// The main window's Help menu: the help page beside the program, the web search for the
// selected target, the award and maker pages, and the about dialog.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/file_names.h"
#include "app/open_document.h"
#include "app/station.h"
#include "app/texts.h"
#include "logger_link/web_search.h"
#include "ui/application.h"
#include "ui/message_box.h"
#include "update/about/ab_form.h"
#include "update/update_texts.h"
#include "update/web_pages.h"

namespace {

constexpr unsigned kHelpTag = 9;
constexpr char kHelpPage[] = "sorvano.html";

// Starts a downloaded installer; when the shell cannot, says so with the file's name and
// folder (it is no network matter: the file is on the disk).
bool OpenInstaller(const std::string& path) {
  if (ui::Application().backend().ShellOpen(path)) return true;
  const std::string folder = app::ExtractFilePath(path);
  const std::string name = path.substr(folder.size());
  const int size = std::snprintf(nullptr, 0, update::kTextCannotStartInstaller, name.c_str(), folder.c_str());
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), update::kTextCannotStartInstaller, name.c_str(), folder.c_str());
  text.resize(static_cast<std::size_t>(size));
  ui::Application().ShowMessage(text, update::kUserAgent, ui::kMbOk | ui::kMbIconError);
  return false;
}

AboutContext AboutContextOf(const update::HttpDownFactory& http_down) {
  AboutContext context;
  context.http_down = http_down;
  context.version_text = app::kVersionText;
  context.build_date = app::kBuildDate;
  context.program_folder = app::ExtractFilePath(ui::Application().ExeName);
  if (context.program_folder.size() > 1 &&
      (context.program_folder.back() == '\\' || context.program_folder.back() == '/')) {
    context.program_folder.pop_back();
  }
  context.open_installer = OpenInstaller;
  return context;
}

}  // namespace

void TStation::N2Click(ui::Widget& sender) {
  const auto tag = static_cast<unsigned>(sender.Tag);
  if (tag < update::kWebPages.size()) {
    app::OpenDocument(update::kWebPages[tag]);
    return;
  }
  if (tag == kHelpTag) {
    app::OpenDocument(app::ExtractFilePath(ui::Application().ExeName) + kHelpPage);
    return;
  }
  if (const std::optional<std::string> url = logger_link::SearchUrl(Edit2.Text())) {
    app::OpenDocument(*url);
  }
}

void TStation::About1Click(ui::Widget&) {
  if (about_form_ != nullptr) return;
  int result = ui::kIdCancel;
  bool close_requested = false;
  {
    // Released when it has closed, also when showing it failed.
    auto dialog = std::make_unique<TAbForm>(*Settings, AboutContextOf(Outside.http_down));
    struct Shown {
      TAbForm*& slot;
      ~Shown() { slot = nullptr; }
    } shown{about_form_};
    about_form_ = dialog.get();
    dialog->ShowModal();
    result = dialog->ModalResult;
    close_requested = dialog->ProgramCloseRequested();
  }
  ui::Application().ProcessMessages();
  // The downloaded installer started and replaces the program; or the program was asked
  // to close while the dialog finished its work.
  if (result == ui::kIdYes || close_requested) Close();
}
