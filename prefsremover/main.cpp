// prefsremover: no window of its own, only its two message boxes.
#include <QApplication>

#include "dialogs_qt.h"
#include "settings_remover.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  vor::QtDialogs dialogs;
  return vor::RemoveTessaviewSettings(dialogs, vor::UserSettingsStore());
}
