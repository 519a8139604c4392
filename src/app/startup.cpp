#include "app/startup.h"

#include "app/file_names.h"
#include "app/open_document.h"
#include "app/second_start.h"
#include "app/settings_messages.h"
#include "app/station.h"
#include "app/texts.h"
#include "base/cp932.h"
#include "base/string_utils.h"
#include "settings/settings_store.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace app {
namespace {

constexpr int kFirstToolSlot = 3;
constexpr int kLastToolSlot = 19;

// Writes this program into the external-tool table of the logging program: the first
// empty slot of 3..19, or slot 19 when all are taken; nothing when already registered.
void RegisterInToolTable(TKrxIni& logger_settings, const std::string& program_path) {
  const std::string own_name = cp932::ToLower(ExtractFileName(program_path));
  int free_slot = 0;
  for (int slot = kFirstToolSlot; slot <= kLastToolSlot; ++slot) {
    const std::string command =
        cp932::ToLower(logger_settings.ReadString("URL1", std::to_string(slot), ""));
    if (command.empty()) {
      if (free_slot == 0) free_slot = slot;
    } else if (cp932::Find(command, own_name) != std::string::npos) {
      return;
    }
  }
  const int slot = free_slot != 0 ? free_slot : kLastToolSlot;
  logger_settings.WriteString("URL1", std::to_string(slot), program_path);
  logger_settings.WriteString("URL2", std::to_string(slot), kAppTitle);
}

// Takes this program file out of the external-tool table: every slot of 3..19 whose
// command names its full path (in any letter case) loses both its entries. Tools that
// only share the file name stay.
void UnregisterFromToolTable(TKrxIni& logger_settings, const std::string& program_path) {
  const std::string own_path = cp932::ToLower(program_path);
  for (int slot = kFirstToolSlot; slot <= kLastToolSlot; ++slot) {
    const std::string key = std::to_string(slot);
    const std::string command = cp932::ToLower(logger_settings.ReadString("URL1", key, ""));
    if (command.empty() || cp932::Find(command, own_path) == std::string::npos) continue;
    logger_settings.DeleteKey("URL1", key);
    logger_settings.DeleteKey("URL2", key);
  }
}

}  // namespace

std::string InstanceMutexName(const std::string& program_path) {
  std::string name = program_path + "_Awd_Mutex";
  ReplaceAll(name, "\\", "_");
  return name;
}

bool RegisterWithLogger(const std::string& program_path, const std::vector<std::string>& args) {
  if (args.empty() || args.front() != "-Inst") return false;
  const std::string folder = ExtractFilePath(program_path);
  TKrxIni logger_settings(folder + "Korvaxw.ini");
  // An unreadable or binary "Korvaxw.ini" is left as it is.
  if (!TellIfUnreadable(logger_settings)) return true;
  RegisterInToolTable(logger_settings, program_path);
  // The installer's silent mode registers without opening a browser.
  const bool quiet = args.size() > 1 && args[1] == "/S";
  if (!quiet) OpenDocument(folder + "sorvano.html");
  SaveSettings(logger_settings);
  return true;
}

bool UnregisterFromLogger(const std::string& program_path, const std::vector<std::string>& args) {
  if (args.empty() || args.front() != "-Uninst") return false;
  TKrxIni logger_settings(ExtractFilePath(program_path) + "Korvaxw.ini");
  if (!TellIfUnreadable(logger_settings)) return true;
  UnregisterFromToolTable(logger_settings, program_path);
  SaveSettings(logger_settings);
  return true;
}

bool CheckInstanceAndLibrary(StartupEnvironment& environment) {
  if (!environment.AcquireInstanceLock(InstanceMutexName(environment.ProgramPath()))) {
    environment.WakeRunningInstance(SecondStartListFile(environment.Arguments()));
    return true;
  }
  const LibraryAtStart library = environment.FindLibrary();
  switch (library.state) {
    case logging_library::KorvaxState::kAbsent:
      return false;
    case logging_library::KorvaxState::kUnusable:
      ui::Application().ShowMessage(library.reason + "\r\n" + kTextUseNewerLibrary, kAppTitle,
                                    ui::kMbOk | ui::kMbIconError);
      return true;
    case logging_library::KorvaxState::kBound:
      break;
  }
  if (library.version < kMinimumLibraryVersion) {
    ui::Application().ShowMessage(kTextUseNewerLibrary, kAppTitle, ui::kMbOk | ui::kMbIconError);
    return true;
  }
  return false;
}

LibraryAtStart FindLibraryThroughBinding() {
  const logging_library::KorvaxBinding& binding = logging_library::BindKorvax();
  LibraryAtStart library{binding.state, 0, binding.reason};
  if (binding.state == logging_library::KorvaxState::kBound) library.version = binding.functions.GetKrdllVersion();
  return library;
}

int RunProgram(StartupEnvironment& environment, services::Services outside) {
  ui::TApplication& application = ui::Application();
  application.ExeName = environment.ProgramPath();
  application.Arguments = environment.Arguments();
  if (RegisterWithLogger(application.ExeName, application.Arguments)) return 0;
  if (UnregisterFromLogger(application.ExeName, application.Arguments)) return 0;
  if (CheckInstanceAndLibrary(environment)) return 0;

  application.Title = kAppTitle;
  application.CreateForm<TStation>(std::move(outside));
  application.Run();
  application.DestroyForms();
  return 0;
}

}  // namespace app
