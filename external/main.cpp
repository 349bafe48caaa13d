// EXTERNALVORLASH: the BASIC console beside a host, reaching it through the exchange folder.
#include <QApplication>

#include "program_main.h"
#include "runner_registry.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::RunnerAppProfile());
}
