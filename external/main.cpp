// EXTERNALVORLASH: the BASIC console beside a host, reaching it through the exchange folder.
#include <QApplication>

#include "notices.h"
#include "program_main.h"
#include "runner_registry.h"

int main(int argc, char** argv) {
  vor::QuietPlatformNotices();
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::RunnerAppProfile());
}
