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
// only share the file name stay. A section left without entries goes too, so that a
// settings file that the registration made is empty again.
void UnregisterFromToolTable(TKrxIni& logger_settings, const std::string& program_path) {
  const std::string own_path = cp932::ToLower(program_path);
  bool removed = false;
  for (int slot = kFirstToolSlot; slot <= kLastToolSlot; ++slot) {
    const std::string key = std::to_string(slot);
    const std::string command = cp932::ToLower(logger_settings.ReadString("URL1", key, ""));
    if (command.empty() || cp932::Find(command, own_path) == std::string::npos) continue;
    logger_settings.DeleteKey("URL1", key);
    logger_settings.DeleteKey("URL2", key);
    removed = true;
  }
  if (!removed) return;
  for (const char* section : {"URL1", "URL2"}) {
    if (logger_settings.SectionIsBlank(section)) logger_settings.EraseSection(section);
  }
}

// The installer's silent mode ("-Inst /S", "-Uninst /S"): no help page and no message box,
// so that an unattended install never waits for a click; a failure is in the exit code.
bool QuietSwitch(const std::vector<std::string>& args) { return args.size() > 1 && args[1] == "/S"; }

// Opens "Korvaxw.ini" beside the program, lets `change` edit it and writes it back when it
// changed. False when it could not be read (it is then left as it is) or written; the
// operator is told unless `quiet`.
template <class Change>
bool EditLoggerSettings(const std::string& program_path, bool quiet, Change change) {
  TKrxIni logger_settings(ExtractFilePath(program_path) + "Korvaxw.ini");
  if (quiet ? !logger_settings.LoadStatus().ok() : !TellIfUnreadable(logger_settings)) return false;
  change(logger_settings);
  return quiet ? logger_settings.SaveIfChanged().ok() : SaveSettings(logger_settings);
}

}  // namespace

std::string InstanceMutexName(const std::string& program_path) {
  std::string name = program_path + "_Awd_Mutex";
  ReplaceAll(name, "\\", "_");
  return name;
}

bool RegisterWithLogger(const std::string& program_path, const std::vector<std::string>& args, int* exit_code) {
  if (args.empty() || args.front() != "-Inst") return false;
  const bool quiet = QuietSwitch(args);
  const bool saved = EditLoggerSettings(program_path, quiet, [&](TKrxIni& logger_settings) {
    RegisterInToolTable(logger_settings, program_path);
    if (!quiet) OpenDocument(ExtractFilePath(program_path) + "sorvano.html");
  });
  if (exit_code != nullptr) *exit_code = saved ? 0 : kToolTableNotWritten;
  return true;
}

bool UnregisterFromLogger(const std::string& program_path, const std::vector<std::string>& args, int* exit_code) {
  if (args.empty() || args.front() != "-Uninst") return false;
  const bool saved = EditLoggerSettings(program_path, QuietSwitch(args), [&](TKrxIni& logger_settings) {
    UnregisterFromToolTable(logger_settings, program_path);
  });
  if (exit_code != nullptr) *exit_code = saved ? 0 : kToolTableNotWritten;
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
  int exit_code = 0;
  if (RegisterWithLogger(application.ExeName, application.Arguments, &exit_code)) return exit_code;
  if (UnregisterFromLogger(application.ExeName, application.Arguments, &exit_code)) return exit_code;
  if (CheckInstanceAndLibrary(environment)) return 0;

  application.Title = kAppTitle;
  application.CreateForm<TStation>(std::move(outside));
  application.Run();
  application.DestroyForms();
  return 0;
}

}  // namespace app
