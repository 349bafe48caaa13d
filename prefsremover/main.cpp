// prefsremover: no window of its own, only its two message boxes.
#include <QApplication>
#include <optional>

#include "dialogs_qt.h"
#include "display_probe.h"
#include "program_options.h"
#include "settings_remover.h"
#include "windowed_start.h"

// Returns at once when reading the arguments already yields an exit code; otherwise the removal
// runs inside RunOnDisplay, whose result becomes the exit code. Both boxes go through the guarded
// wrapper, which is switched to standard error before the first question if NobodySees() holds.
int main(int argc, char** argv) {
  const vor::ProgramUsage usage{
      "prefsremover",
      "Removes Tessaview's stored settings (~/.config/Morrowkit/Tessaview.conf and the folder "
      "beside it), after asking.",
      {}, {}};
  vor::ProgramArguments args;
  if (std::optional<int> end = vor::ReadProgramArguments(usage, argc, argv, args)) return *end;
  return vor::RunOnDisplay(usage.program, argv[0], [](QApplication&) {
    vor::QtDialogs dialogs;
    vor::GuardedDialogs guarded(dialogs);
    if (vor::NobodySees()) vor::SayBoxesOnStandardError(guarded, "prefsremover");
    return vor::RemoveTessaviewSettings(guarded, vor::UserSettingsStore());
  });
}
