// EXTERNALVORLASH: the BASIC console beside a host, reaching it through the exchange folder.
#include <QApplication>
#include <optional>

#include "display_probe.h"
#include "notices.h"
#include "program_main.h"
#include "runner_registry.h"

int main(int argc, char** argv) {
  vor::QuietPlatformNotices();
  vor::DisplayProbe display(argc, argv);
  if (std::optional<int> end = display.RefuseUnlessHelp("EXTERNALVORLASH", argc, argv)) return *end;
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::RunnerAppProfile());
}
