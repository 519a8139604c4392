// The program's entry sequence before any window exists: the "-Inst" registration in
// the logging program's settings file, the single-instance lock and the library version
// check, then the two forms and the message loop.
#pragma once

#include "ui/not_in_core.h"

#include <cstdint>
#include <string>
#include <vector>

#include "services/services.h"
#include "logging_library/korvax_binding.h"

namespace app {

inline constexpr int32_t kMinimumLibraryVersion = 337920;

// What the start finds of the logging library.
struct LibraryAtStart {
  logging_library::KorvaxState state = logging_library::KorvaxState::kAbsent;
  int32_t version = 0;  // GetKrdllVersion, when bound
  std::string reason;   // why it cannot be used, when unusable (Shift-JIS)
};

// Binds the logging library (logging_library::BindKorvax) and asks a bound one for its version.
LibraryAtStart FindLibraryThroughBinding();

// What the start sequence needs from the outside world.
class StartupEnvironment {
 public:
  virtual ~StartupEnvironment() = default;
  // Full path of the program file, Shift-JIS.
  virtual std::string ProgramPath() const = 0;
  // Command-line arguments after the program name, Shift-JIS.
  virtual std::vector<std::string> Arguments() const = 0;
  // Takes the named single-instance lock for the rest of the process; false when
  // another process holds it.
  virtual bool AcquireInstanceLock(const std::string& name) = 0;
  // The logging library, bound now if it is there.
  virtual LibraryAtStart FindLibrary() = 0;
  // Brings the main window of the instance that holds the lock to the front and hands
  // it `list_file` (a full path, or empty for none) to open; does nothing when that
  // window cannot be found.
  virtual void WakeRunningInstance(const std::string& list_file) = 0;
};

// "C:\Korvax\Sorvano.exe" gives "C:_Korvax_Sorvano.exe_Awd_Mutex".
std::string InstanceMutexName(const std::string& program_path);

// The exit code of "-Inst" and "-Uninst" when "Korvaxw.ini" could not be read or written.
inline constexpr int kToolTableNotWritten = 1;

// Handles "-Inst": registers the program in "Korvaxw.ini" beside it and opens the help
// page. "-Inst /S", the installer's silent mode, opens no help page and shows no message:
// a failure is only in `exit_code` (0 when the file holds the registration). Returns true
// when it handled the switch.
bool RegisterWithLogger(const std::string& program_path, const std::vector<std::string>& args,
                        int* exit_code = nullptr);

// Handles "-Uninst", the uninstaller's undoing of "-Inst": takes the entries that name
// this program file out of "Korvaxw.ini" beside it ("-Uninst /S" as "-Inst /S"). Returns
// true when it handled the switch.
bool UnregisterFromLogger(const std::string& program_path, const std::vector<std::string>& args,
                          int* exit_code = nullptr);

// Returns true when the program must stop: another instance of the same program file
// runs (which is then woken and handed the list file named on the command line), or the
// logging library is there but too old or unusable (after telling the operator). Without
// the library the program goes on: only the QSO database cannot be used.
bool CheckInstanceAndLibrary(StartupEnvironment& environment);

// The whole start sequence, with the outside services the main window hands to its
// forms; returns the process exit code.
int RunProgram(StartupEnvironment& environment, services::Services outside);

}  // namespace app
