/*
 * Tests the start-up decisions: the instance lock's name, the -Inst and -Uninst switches that add
 * or remove this program's entries in the logger's Korvaxw.ini beside the program file, the check
 * for a running instance and a usable library, and a whole RunProgram on the headless backend.
 * FakeEnvironment answers start-up's questions from plain fields and records what was asked, so a
 * test can show that the lock is taken before the library is consulted and what a running instance
 * was woken with. StartupFolder gives each test a temporary folder holding the program path and
 * the settings path, while the headless app records message boxes and shell opens instead of
 * showing them.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>

#include "app/file_names.h"
#include "app/station.h"
#include "headless/headless_app.h"
#include "support/korvax_absent.h"
#include "support/temp_folder.h"
#include "ui/application.h"
#include "ui/message_box.h"

namespace {

namespace fs = std::filesystem;

// By default the lock is free and the library is bound at version 400000, which the library cases
// below accept, so a test changes only the field it is about.
class FakeEnvironment : public app::StartupEnvironment {
 public:
  std::string program_path = "C:\\Korvax\\Sorvano.exe";
  std::vector<std::string> arguments;
  bool lock_free = true;
  logging_library::KorvaxState library_state = logging_library::KorvaxState::kBound;
  int32_t version = 400000;
  std::string library_reason;
  bool through_binding = false;  // asks the program's own binding instead
  std::string lock_name;
  bool version_asked = false;

  std::string ProgramPath() const override { return program_path; }
  std::vector<std::string> Arguments() const override { return arguments; }
  // Keeps the requested name so the mutex name can be checked; returning false stands for another
  // instance holding the lock.
  bool AcquireInstanceLock(const std::string& name) override {
    lock_name = name;
    return lock_free;
  }
  // Sets version_asked so a test can prove the library was never consulted; with through_binding
  // the real binding answers instead of the fields.
  app::LibraryAtStart FindLibrary() override {
    version_asked = true;
    if (through_binding) return app::FindLibraryThroughBinding();
    return {library_state, version, library_reason};
  }
  std::vector<std::string> woken_with;
  // Records each wake-up, so a single entry means the running instance was woken once.
  void WakeRunningInstance(const std::string& list_file) override { woken_with.push_back(list_file); }
};

// A fresh folder that holds the program file's name (the file itself is not needed).
class StartupFolder : public ::testing::Test {
 protected:
  // The logger settings file is looked for in the same folder as program_, as the registration
  // tests expect.
  std::string IniPath() const { return folder_.Name("Korvaxw.ini"); }
  void WriteIni(const std::string& text) const { PutBytes(IniPath(), text); }
  std::string ReadIni() const { return GetBytes(IniPath()); }

  headless::ScopedHeadlessApp app_;
  TempFolder folder_;
  // program_ is built from folder_, which works because folder_ is declared first and so is
  // constructed first; swapping the two declarations would use a folder not yet constructed.
  std::string program_ = folder_.Name("Sorvano.exe");
};

TEST(InstanceMutexName, ReplacesEveryBackslashButNotTrailBytes) {
  // Backslashes become underscores and _Awd_Mutex is appended.
  EXPECT_EQ(app::InstanceMutexName("C:\\Korvax\\Sorvano.exe"), "C:_Korvax_Sorvano.exe_Awd_Mutex");
  // 表 is 0x95 0x5C: its second byte is not a folder separator.
  EXPECT_EQ(app::InstanceMutexName("D:\\\x95\x5C\\Sorvano.exe"),
            "D:_\x95\x5C_Sorvano.exe_Awd_Mutex");
}

TEST_F(StartupFolder, OnlyTheExactSwitchRegisters) {
  // The switch must be the first argument and spelled exactly -Inst; a lower-case, slash or
  // upper-case form, or one after a list file, is not registration, and nothing is written or
  // opened.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"-inst"}, {"/Inst"}, {"-INST"}, {"list.scsv", "-Inst"}}) {
    EXPECT_FALSE(app::RegisterWithLogger(program_, args));
  }
  EXPECT_FALSE(fs::exists(IniPath()));
  EXPECT_TRUE(app_.backend().shell_opens.empty());
}

struct SlotCase {
  const char* name;
  std::string before;
  std::string after;
};

// Slots run from 3 to 19. all_taken fills all seventeen with other tools, so registering
// overwrites slot 19 and adds a [URL2] section naming Sorvano under 19.
TEST_F(StartupFolder, RegistersInTheFirstFreeSlotOrSlot19) {
  std::string all_taken = "[URL1]\r\n";
  std::string all_taken_then_ours = "[URL1]\r\n";
  for (int slot = 3; slot <= 19; ++slot) {
    all_taken += std::to_string(slot) + "=other" + std::to_string(slot) + ".exe\r\n";
    all_taken_then_ours +=
        std::to_string(slot) + "=" + (slot == 19 ? program_ : "other" + std::to_string(slot) + ".exe") + "\r\n";
  }
  all_taken += "\r\n";
  all_taken_then_ours += "\r\n[URL2]\r\n19=Sorvano\r\n\r\n";
  // In the second case slot 4 has an empty value and counts as free, so the program goes there and
  // 4=Sorvano follows the existing 3=C in [URL2], while 1, 2 and 20 stay as they are.
  const SlotCase cases[] = {
      {"no file", "", "[URL1]\r\n3=" + program_ + "\r\n\r\n[URL2]\r\n3=Sorvano\r\n\r\n"},
      {"first empty slot wins; 1, 2 and 20 are not slots",
       "[URL1]\r\n1=a\r\n2=b\r\n3=c.exe\r\n4=\r\n20=z\r\n\r\n[URL2]\r\n3=C\r\n\r\n",
       "[URL1]\r\n1=a\r\n2=b\r\n3=c.exe\r\n4=" + program_ + "\r\n20=z\r\n\r\n[URL2]\r\n3=C\r\n4=Sorvano\r\n\r\n"},
      {"all taken overwrites 19", all_taken, all_taken_then_ours},
  };
  for (const SlotCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case starts from no file; the first case writes none.
    fs::remove(IniPath());
    if (!test.before.empty()) WriteIni(test.before);
    EXPECT_TRUE(app::RegisterWithLogger(program_, {"-Inst"}));
    EXPECT_EQ(ReadIni(), test.after);
  }
}

TEST_F(StartupFolder, AlreadyRegisteredInAnyCaseWritesNothingButOpensHelp) {
  // The entry names a Sorvano.exe in another folder, upper-cased, quoted and followed by an
  // argument, yet it counts as registered, so the file keeps every byte.
  const std::string before = "[URL1]\r\n7=\"C:\\TOOLS\\SORVANO.EXE\" -x\r\n\r\n[URL2]\r\n7=S\r\n\r\n";
  WriteIni(before);
  // With the shell open made to fail, the help page cannot be shown and one error box is expected.
  app_.backend().shell_open_succeeds = false;
  EXPECT_TRUE(app::RegisterWithLogger(program_, {"-Inst"}));
  EXPECT_EQ(ReadIni(), before);
  ASSERT_EQ(app_.backend().shell_opens.size(), 1u);
  // The help page is sorvano.html, lower-case, in the program's folder.
  EXPECT_EQ(app_.backend().shell_opens[0], folder_.Name("sorvano.html"));
  ASSERT_EQ(app_.backend().message_boxes.size(), 1u);
  EXPECT_EQ(app_.backend().message_boxes[0].caption, "Sorvano");
  EXPECT_EQ(app_.backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconError);
}

// The installer's silent mode registers as "-Inst" does, without a browser.
TEST_F(StartupFolder, SilentRegistrationOpensNoHelpPage) {
  EXPECT_TRUE(app::RegisterWithLogger(program_, {"-Inst", "/S"}));
  EXPECT_EQ(ReadIni(), "[URL1]\r\n3=" + program_ + "\r\n\r\n[URL2]\r\n3=Sorvano\r\n\r\n");
  EXPECT_TRUE(app_.backend().shell_opens.empty());
}

// The uninstaller takes out every entry that names this program file and nothing else:
// another copy of the program elsewhere and other tools keep theirs.
TEST_F(StartupFolder, UninstTakesOutOnlyThisProgramsEntries) {
  // An upper-cased, quoted copy of the full path with an argument is still removed. Unlike the
  // registration check, D:\Old\Sorvano.exe in another folder keeps slot 5; the [URL2] names under
  // the removed slots 4 and 9 go too, and [Main] is untouched.
  std::string upper = program_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  WriteIni("[Main]\r\nCall=JA1ABC\r\n\r\n[URL1]\r\n3=other.exe\r\n4=" + program_ + "\r\n5=D:\\Old\\Sorvano.exe\r\n"
           "9=\"" + upper + "\" -x\r\n\r\n[URL2]\r\n3=Other\r\n4=Sorvano\r\n5=Sorvano\r\n9=Mine\r\n\r\n");
  EXPECT_TRUE(app::UnregisterFromLogger(program_, {"-Uninst"}));
  EXPECT_EQ(ReadIni(), "[Main]\r\nCall=JA1ABC\r\n\r\n[URL1]\r\n3=other.exe\r\n5=D:\\Old\\Sorvano.exe\r\n\r\n"
                       "[URL2]\r\n3=Other\r\n5=Sorvano\r\n\r\n");
  EXPECT_TRUE(app_.backend().shell_opens.empty());
  EXPECT_TRUE(app_.backend().message_boxes.empty());
}

// A settings file that the registration made holds nothing once it is undone.
TEST_F(StartupFolder, UninstEmptiesTheSettingsFileThatInstMade) {
  // A file that only the registration wrote holds no bytes at all after removal.
  EXPECT_TRUE(app::RegisterWithLogger(program_, {"-Inst", "/S"}));
  ASSERT_FALSE(ReadIni().empty());
  EXPECT_TRUE(app::UnregisterFromLogger(program_, {"-Uninst", "/S"}));
  EXPECT_EQ(ReadIni(), "");
}

TEST_F(StartupFolder, UninstWithoutLoggerSettingsWritesNothing) {
  // As with -Inst, only an exact first -Uninst is handled; handled with no logger settings file
  // present, it creates none.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"-uninst"}, {"list.scsv", "-Uninst"}}) {
    EXPECT_FALSE(app::UnregisterFromLogger(program_, args));
  }
  EXPECT_TRUE(app::UnregisterFromLogger(program_, {"-Uninst"}));
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(StartupFolder, BinaryLoggerSettingsAreLeftAlone) {
  // The explicit length 18 keeps the NUL and the bytes after it. Such a file is not rewritten,
  // registration still counts as handled, and a box names Korvaxw.ini.
  const std::string binary("[URL1]\r\n3=x\0\x01\x02garbage", 18);
  WriteIni(binary);
  EXPECT_TRUE(app::RegisterWithLogger(program_, {"-Inst"}));
  EXPECT_EQ(ReadIni(), binary);
  ASSERT_EQ(app_.backend().message_boxes.size(), 1u);
  EXPECT_NE(app_.backend().message_boxes[0].text.find("Korvaxw.ini"), std::string::npos);
}

// Silently, nothing waits for a click: the failure is the exit code, for the installer.
TEST_F(StartupFolder, SilentSwitchesTellAFailureByTheirExitCodeOnly) {
  const std::string binary("[URL1]\r\n3=x\0\x01\x02garbage", 18);
  WriteIni(binary);
  for (const char* switch_name : {"-Inst", "-Uninst"}) {
    // Starting at -1 lets the checks show that the call wrote the exit code.
    int exit_code = -1;
    const bool handled = std::string(switch_name) == "-Inst"
                             ? app::RegisterWithLogger(program_, {switch_name, "/S"}, &exit_code)
                             : app::UnregisterFromLogger(program_, {switch_name, "/S"}, &exit_code);
    EXPECT_TRUE(handled) << switch_name;
    // Both switches report kToolTableNotWritten and still count as handled, with no box and no
    // help page.
    EXPECT_EQ(exit_code, app::kToolTableNotWritten) << switch_name;
  }
  EXPECT_EQ(ReadIni(), binary);
  EXPECT_TRUE(app_.backend().message_boxes.empty());
  EXPECT_TRUE(app_.backend().shell_opens.empty());

  // With the file gone, the same silent registration succeeds and writes 0.
  fs::remove(IniPath());
  int exit_code = -1;
  EXPECT_TRUE(app::RegisterWithLogger(program_, {"-Inst", "/S"}, &exit_code));
  EXPECT_EQ(exit_code, 0);
}

// The second start stops without a word of its own, but wakes the running instance and
// hands it the list it was started with, by its full path.
TEST(CheckInstanceAndLibrary, AnotherInstanceRunningIsWokenWithTheListAndTheStartStops) {
  headless::ScopedHeadlessApp app;
  // The lock is held elsewhere and the version is set to 1, which would be refused if asked; the
  // start still stops without a box and without asking, so the lock is checked first.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"other.scsv"}, {"D:\\lists\\other.scsv", "more"}}) {
    FakeEnvironment environment;
    environment.lock_free = false;
    environment.version = 1;
    environment.arguments = args;
    EXPECT_TRUE(app::CheckInstanceAndLibrary(environment));
    EXPECT_EQ(environment.lock_name, "C:_Korvax_Sorvano.exe_Awd_Mutex");
    EXPECT_FALSE(environment.version_asked);
    EXPECT_TRUE(app.backend().message_boxes.empty());
    // No argument wakes the instance with an empty name; otherwise only the first argument,
    // expanded to a full path, is passed.
    const std::string expected = args.empty() ? "" : app::ExpandFileName(args.front());
    EXPECT_EQ(environment.woken_with, std::vector<std::string>{expected});
  }
  // With the lock free, start-up goes on (false) and wakes nobody.
  FakeEnvironment first;
  first.arguments = {"list.scsv"};
  EXPECT_FALSE(app::CheckInstanceAndLibrary(first));
  EXPECT_TRUE(first.woken_with.empty());
}

// An old library and one that cannot be used stop the start with a word on why; without
// any library the program goes on.
TEST(CheckInstanceAndLibrary, RefusesAnOldOrUnusableLibraryAndGoesOnWithoutOne) {
  using logging_library::KorvaxState;
  const std::string use_newer =
      "\x8d\xc5\x90V\x82\xccKORVAX/Win\x82\xf0\x8eg\x82\xc1\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
  const std::string no_function = "Korvax50.dll lacks isPortable.";
  // An empty message means CheckInstanceAndLibrary returns false and the start goes on; a message
  // means it returns true after one error box with that text.
  struct Case {
    KorvaxState state;
    int32_t version;
    std::string message;  // empty: the start goes on
  };
  // 337919 and -1 are refused while 337920 and 500000 pass. An absent library is not
  // version-checked, so version 0 goes on; an unusable one is refused despite version 500000, its
  // reason coming before the common advice on a line of its own.
  const Case cases[] = {
      {KorvaxState::kBound, 337919, use_newer},
      {KorvaxState::kBound, -1, use_newer},
      {KorvaxState::kBound, 337920, ""},
      {KorvaxState::kBound, 500000, ""},
      {KorvaxState::kAbsent, 0, ""},
      {KorvaxState::kUnusable, 500000, no_function + "\r\n" + use_newer},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.state));
    headless::ScopedHeadlessApp app;
    FakeEnvironment environment;
    environment.library_state = test.state;
    environment.version = test.version;
    // Only the unusable case carries a reason, since its message starts with it.
    if (test.state == KorvaxState::kUnusable) environment.library_reason = no_function;
    EXPECT_EQ(app::CheckInstanceAndLibrary(environment), !test.message.empty()) << test.version;
    if (!test.message.empty()) {
      ASSERT_EQ(app.backend().message_boxes.size(), 1u);
      EXPECT_EQ(app.backend().message_boxes[0].text, test.message);
      EXPECT_EQ(app.backend().message_boxes[0].caption, "Sorvano");
      EXPECT_EQ(app.backend().message_boxes[0].flags, ui::kMbOk | ui::kMbIconError);
    } else {
      EXPECT_TRUE(app.backend().message_boxes.empty());
    }
  }
}

TEST(FindLibraryThroughBinding, BindsTheLibraryOrFindsItAbsent) {
  // The real library is expected to bind at or above kMinimumLibraryVersion; under
  // ScopedKorvaxAbsent the same call reports kAbsent with kTextKorvaxNotFound as reason.
  const app::LibraryAtStart found = app::FindLibraryThroughBinding();
  EXPECT_EQ(found.state, logging_library::KorvaxState::kBound);
  EXPECT_GE(found.version, app::kMinimumLibraryVersion);
  ScopedKorvaxAbsent absent;
  const app::LibraryAtStart missing = app::FindLibraryThroughBinding();
  EXPECT_EQ(missing.state, logging_library::KorvaxState::kAbsent);
  EXPECT_EQ(missing.reason, kTextKorvaxNotFound);
}

// The parameter is true when the library is found and false when ScopedKorvaxAbsent hides it.
class RunProgramOnAList : public StartupFolder, public ::testing::WithParamInterface<bool> {};

// With the library, and on a machine without the logging program.
TEST_P(RunProgramOnAList, CreatesBothFormsAndShowsTheMainWindow) {
  // Once emplaced, the guard lives to the end of the test, so the library stays hidden through
  // RunProgram.
  std::optional<ScopedKorvaxAbsent> absent;
  if (!GetParam()) absent.emplace();
  FakeEnvironment environment;
  environment.through_binding = true;
  environment.program_path = program_;
  const std::string list_file = folder_.Name("list.scsv");
  {
    // Binary mode keeps the CRLF line ends exactly as written.
    std::ofstream list(list_file, std::ios::binary);
    list << "No,Name,Code,Place,Worked\r\n";
    for (int n = 1; n <= 9; ++n) list << "A-" << n << ",Name,0101" << n << ",Place\r\n";
  }
  environment.arguments = {list_file};
  std::vector<std::string> form_classes;
  bool main_form_visible = false;
  std::string caption;
  // RunProgram calls this hook when it reaches the message loop, so forms, visibility and caption
  // are read at that moment; the scan walks widget ids from 1 and stops at the first id with no
  // widget.
  app_.backend().on_message_loop = [&] {
    for (ui::WidgetId id = 1; const auto* widget = app_.backend().Find(id); ++id) {
      if (widget->kind == ui::WidgetKind::kForm) form_classes.push_back(widget->class_name);
    }
    main_form_visible = ui::Application().MainForm()->Visible();
    caption = ui::Application().MainForm()->Caption();
  };
  EXPECT_EQ(app::RunProgram(environment, app_.services().Services()), 0);
  // Exactly two forms, the main window first.
  EXPECT_EQ(form_classes, (std::vector<std::string>{"TStation", "TSorvaB"}));
  EXPECT_TRUE(main_form_visible);
  // The caption is a fixed prefix followed by the list path as given.
  EXPECT_EQ(caption, "Sorvano Ver5.6b\x81\x40" + list_file);
  EXPECT_EQ(ui::Application().Title, "Sorvano");
  EXPECT_TRUE(app_.backend().message_boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Library, RunProgramOnAList, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Found" : "Absent"; });

// -Inst is handled before any form or lock: RunProgram returns 0 without entering the message
// loop, leaves lock_name empty, and the registration writes Korvaxw.ini.
TEST_F(StartupFolder, InstSwitchCreatesNoForm) {
  FakeEnvironment environment;
  environment.program_path = program_;
  environment.arguments = {"-Inst"};
  bool loop_ran = false;
  app_.backend().on_message_loop = [&] { loop_ran = true; };
  EXPECT_EQ(app::RunProgram(environment, app_.services().Services()), 0);
  EXPECT_FALSE(loop_ran);
  EXPECT_TRUE(environment.lock_name.empty());
  EXPECT_TRUE(fs::exists(IniPath()));
}

}  // namespace

namespace {

// The installer's silent mode has nobody to answer a message box, and needs to know
// whether the registration was written.
TEST_F(StartupFolder, SilentRegistrationOfUnreadableSettingsAsksNothingAndFails) {
  const std::string binary("[URL1]\r\n3=x\0\x01\x02garbage", 18);
  WriteIni(binary);
  FakeEnvironment environment;
  environment.program_path = program_;
  environment.arguments = {"-Inst", "/S"};
  // The failed silent registration comes back from RunProgram as a nonzero result, with no box,
  // and the file stays as it was.
  EXPECT_NE(app::RunProgram(environment, app_.services().Services()), 0);
  EXPECT_TRUE(app_.backend().message_boxes.empty());
  EXPECT_EQ(ReadIni(), binary);
}

}  // namespace
