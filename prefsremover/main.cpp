// prefsremover: no window of its own, only its two message boxes.
#include <QApplication>
#include <optional>

#include "dialogs_qt.h"
#include "display_probe.h"
#include "program_options.h"
#include "window_maps.h"
#include "settings_remover.h"

int main(int argc, char** argv) {
  vor::DisplayProbe display(argc, argv);
  if (std::optional<int> end = display.RefuseUnlessHelp("prefsremover", argc, argv)) return *end;
  QApplication app(argc, argv);
  const vor::ProgramUsage usage{
      "prefsremover",
      "Removes Tessaview's stored settings (~/.config/Morrowkit/Tessaview.conf and the folder "
      "beside it), after asking.",
      {}, {}};
  vor::ProgramArguments args;
  if (std::optional<int> end = vor::ReadProgramArguments(usage, argc, argv, args)) return *end;
  vor::WatchWindowMaps(app);
  vor::QtDialogs dialogs;
  vor::GuardedDialogs guarded(dialogs);
  if (vor::NobodySees()) vor::SayBoxesOnStandardError(guarded, "prefsremover");
  return vor::RemoveTessaviewSettings(guarded, vor::UserSettingsStore());
}
