#include "program_main.h"

#include <QTimer>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs_qt.h"
#include "dispatcher.h"
#include "display_probe.h"
#include "host_app.h"
#include "program_options.h"
#include "windowed_start.h"

namespace vor {

namespace {

// How long the end waits for output still on its way to the open lines.
constexpr int kFinishOutputMs = 2000;

// VOR_ANSWER_DIALOGS_MS: message boxes answer themselves with their default button after
// that many milliseconds; only tests of the real program set it.
std::unique_ptr<QtDialogs> DialogsFromEnvironment() {
  const char* v = std::getenv("VOR_ANSWER_DIALOGS_MS");
  int ms = -1;
  if (!v || std::from_chars(v, v + std::strlen(v), ms).ec != std::errc() || ms < 0) return nullptr;
  return std::make_unique<QtDialogs>(ms);
}

// The command line as read and found sound.
struct ProgramCommand {
  std::filesystem::path data;
  // Each --exec in its order; a text that ends the program (BYE) ends the run there.
  std::vector<std::string> execs;
  // --open N opens terminal (or line) N's port after start-up and --login chooses the
  // main terminal's "Force Login": what an operator would click, for scripted starts.
  std::vector<int> openTerminals;
  bool forceLogin = false;
};

// The options and the data folder, before any display is looked for: a wrong command
// line is said the same with a display or without. Nothing when the program goes on.
std::optional<int> ReadCommand(const BuildProfile& profile, int argc, char** argv,
                               ProgramCommand& command) {
  const std::string& name = profile.programName;
  const BuildProfile::CommandLineOpen& open = profile.commandLineOpen;
  const std::string range = std::to_string(open.first) +
                            (open.last == open.first + 1 ? " or " : " to ") +
                            std::to_string(open.last);
  const std::string openHelp =
      "once started, open " + open.numbers + " N's port (" + range + "), as the operator would";
  std::vector<ProgramOption> options = {
      {"--data", "DIR",
       "serve the data folder DIR (default: the one VORLASH_DATA names, else the program's "
       "folder if it holds a board)"},
      {"--exec", "TEXT",
       "once started, run TEXT at the console and print its reply; a last BYE ends the program",
       true},
  };
  if (!open.numbers.empty()) options.push_back({"--open", "N", openHelp, true});
  options.push_back(
      {"--login", "", "once started, log in on the main line, as the operator would"});
  const ProgramUsage usage{name, profile.programAbout, options, {}};
  ProgramArguments args;
  if (std::optional<int> end = ReadProgramArguments(usage, argc, argv, args)) return end;
  std::optional<std::string> given;
  for (const auto& [option, value] : args.options) {
    if (option == "--data") {
      given = value;
    } else if (option == "--exec") {
      command.execs.push_back(value);
    } else if (option == "--open") {
      int n = -1;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size() || n < open.first ||
          n > open.last) {
        std::cerr << name << ": --open takes a " << open.numbers << " number " << range << ", not "
                  << value << "\n";
        return 2;
      }
      command.openTerminals.push_back(n);
    } else if (option == "--login") {
      command.forceLogin = true;
    }
  }
  // The data folder: --data, else VORLASH_DATA (as for the library), else the program's
  // folder, where a board used to live beside its program.
  const std::optional<std::filesystem::path> data = ChooseDataFolder(
      name, given, DataFolderSources::EnvironmentThenProgramFolder, ProgramFolder());
  if (!data) return 2;
  command.data = std::filesystem::absolute(*data);
  return std::nullopt;
}

int Serve(QApplication& app, const ProgramCommand& command, BuildProfile profile) {
  const std::string name = profile.programName;
  std::unique_ptr<QtDialogs> dialogs = DialogsFromEnvironment();
  // A missing sound device or MIDI output is one line each, in the program's name.
  profile.deviceNotice = [name](const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), text.c_str());
  };
  HostApp host(command.data, dialogs.get(), nullptr, nullptr, std::move(profile));
  // On a platform nobody sees, nobody answers a box unless a test does.
  if (!dialogs && NobodySees()) SayBoxesOnStandardError(host.host().guardedDialogs, name);
  // BYE, EXIT and the console's close end the process once the shut-down is done. The
  // end does not ask the windows to close (some refuse, which would cancel it): the
  // event loop ends, open lines get their last output, and the host's destruction
  // closes every file and port.
  host.windows().onEndProgram = [&host] {
    host.StopServing();
    QCoreApplication::exit(0);
  };
  host.Start();
  for (int n : command.openTerminals) {
    std::string error;
    if (!host.OpenTerminalPort(n, error))
      std::cerr << name << ": " << host.host().profile.commandLineOpen.numbers << " " << n << ": " << error << "\n";
  }
  if (command.forceLogin) host.ForceLogin();
  std::vector<std::string> execs = command.execs;
  // A text that failed is said where the script that gave it looks, and the program
  // ends with status 1 whenever it ends; the texts after it still run.
  bool execFailed = false;
  if (!execs.empty()) {
    // Inside the event loop, so that a text that ends the program ends it.
    QTimer::singleShot(0, &app, [&host, &execFailed, &name, execs]() mutable {
      for (std::string& text : execs) {
        if (host.host().ending) break;
        const std::string given = text;
        std::string reply;
        StatementFailure failure;
        const bool ran = ExecuteCommandText(host.host(), "PROMPT", text, reply, false,
                                            *host.host().profile.statements, &failure);
        if (ran) {
          std::cout << reply << std::flush;
          continue;
        }
        // As a failed call of the library's client: no reply, the failure in one line.
        execFailed = true;
        std::cerr << name << ": " << TextExcerpt(given) << ": " << failure.Told() << std::endl;
      }
    });
  }
  const int rc = app.exec();
  host.FinishOutput(kFinishOutputMs);
  return rc != 0 ? rc : execFailed ? 1 : 0;
}

}  // namespace

int RunProgram(int argc, char** argv, BuildProfile profile) {
  ProgramCommand command;
  if (std::optional<int> end = ReadCommand(profile, argc, argv, command)) return *end;
  const std::string name = profile.programName;
  return RunOnDisplay(name, argv[0],
                      [&](QApplication& app) { return Serve(app, command, std::move(profile)); });
}

}  // namespace vor
