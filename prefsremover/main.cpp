// prefsremover: no window of its own, only its two message boxes.
#include <QApplication>

#include "dialogs_qt.h"
#include "display_probe.h"
#include "settings_remover.h"

int main(int argc, char** argv) {
  vor::DisplayProbe display(argc, argv);
  if (!display.Reachable()) return display.Refuse("prefsremover");
  QApplication app(argc, argv);
  vor::QtDialogs dialogs;
  vor::GuardedDialogs guarded(dialogs);
  if (vor::NobodySees()) vor::SayBoxesOnStandardError(guarded, "prefsremover");
  return vor::RemoveTessaviewSettings(guarded, vor::UserSettingsStore());
}
