// prefsremover: no window of its own, only its two message boxes.
#include <QApplication>

#include "dialogs_qt.h"
#include "program_options.h"
#include "settings_remover.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const vor::ProgramUsage usage{
      "prefsremover",
      "Removes Tessaview's stored settings (~/.config/Morrowkit/Tessaview.conf and the folder "
      "beside it), after asking.",
      {}, {}};
  vor::ProgramArguments args;
  if (std::optional<int> end = vor::ReadProgramArguments(usage, argc, argv, args)) return *end;
  vor::QtDialogs dialogs;
  return vor::RemoveTessaviewSettings(dialogs, vor::UserSettingsStore());
}
