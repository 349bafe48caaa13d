// VORmnger: the page manager.
#include <QApplication>
#include <clocale>
#include <filesystem>
#include <optional>
#include <string>

#include "clock.h"
#include "datafolder.h"
#include "dialogs_qt.h"
#include "display_probe.h"
#include "eventpump.h"
#include "host.h"
#include "manager_windows.h"
#include "page_manager.h"
#include "previewer.h"
#include "program_options.h"
#include "tokens.h"
#include "windowed_start.h"

int main(int argc, char** argv) {
  static constexpr vor::ProgramOption kOptions[] = {
      {"--data", "DIR", "work in the data folder DIR (default: the program's folder if it holds a board)"}};
  const vor::ProgramUsage usage{
      "VORmnger", "The page manager: edits the board's pages and previews them as a caller sees them.",
      kOptions, {}};
  vor::ProgramArguments args;
  if (std::optional<int> end = vor::ReadProgramArguments(usage, argc, argv, args)) return *end;
  std::optional<std::string> given;
  // The only option is --data, so the name goes untested: "--data a --data b" leaves b, and no
  // option leaves given empty. A second entry in kOptions would need a test of the name here.
  for (const auto& [option, value] : args.options) given = value;  // --data, the last one
  const std::optional<std::filesystem::path> data = vor::ChooseDataFolder(
      usage.program, given, vor::DataFolderSources::ProgramFolder, vor::ProgramFolder());
  if (!data) return 2;
  return vor::RunOnDisplay(usage.program, argv[0], [&](QApplication& app) {
    // On Unix, QApplication takes the locale from the environment when it is built, so this reset
    // has to come after it; otherwise C number conversions could use a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    vor::DataFolder folder(std::filesystem::absolute(*data));
    vor::Clock clock;
    vor::QtDialogs dialogs;
    vor::NoLauncher launcher;
    vor::EventPump events;
    vor::Host preview(folder, clock, dialogs, launcher, events, vor::PreviewProfile());
    if (vor::NobodySees()) vor::SayBoxesOnStandardError(preview.guardedDialogs, "VORmnger");
    vor::InitInterpreterTables(preview.state);
    vor::PageManager pm(preview);
    pm.InitManager();
    // Declared last so that it is destroyed first: its destructor still writes to preview.
    // InitManager() precedes it because the constructor already asks pm for texts to show.
    vor::ManagerFrame frame(pm, clock);
    frame.show();
    return app.exec();
  });
}
