// VORmnger: the page manager.
#include <QApplication>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "clock.h"
#include "datafolder.h"
#include "dialogs_qt.h"
#include "display_probe.h"
#include "eventpump.h"
#include "host.h"
#include "manager_windows.h"
#include "page_manager.h"
#include "previewer.h"
#include "tokens.h"

int main(int argc, char** argv) {
  vor::DisplayProbe display(argc, argv);
  if (!display.Reachable()) return display.Refuse("VORmnger");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  std::filesystem::path data = QCoreApplication::applicationDirPath().toStdString();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(data, ec)) {
    std::cerr << "VORmnger: data folder " << data << " does not exist\n";
    return 2;
  }
  vor::DataFolder folder(std::filesystem::absolute(data));
  vor::Clock clock;
  vor::QtDialogs dialogs;
  vor::NoLauncher launcher;
  vor::EventPump events;
  vor::Host preview(folder, clock, dialogs, launcher, events, vor::PreviewProfile());
  if (vor::NobodySees()) vor::SayBoxesOnStandardError(preview.guardedDialogs, "VORmnger");
  vor::InitInterpreterTables(preview.state);
  vor::PageManager pm(preview);
  pm.InitManager();
  vor::ManagerFrame frame(pm, clock);
  frame.show();
  return app.exec();
}
