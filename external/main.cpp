// EXTERNALVORLASH: the BASIC console beside a host, reaching it through the exchange folder.
#include <QApplication>

#include "display_probe.h"
#include "notices.h"
#include "program_main.h"
#include "runner_registry.h"

int main(int argc, char** argv) {
  vor::QuietPlatformNotices();
  vor::DisplayProbe display(argc, argv);
  if (!display.Reachable()) return display.Refuse("EXTERNALVORLASH");
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::RunnerAppProfile());
}
