// Vornodeterm: the 24-line host.
#include <QApplication>

#include "notices.h"
#include "program_main.h"

int main(int argc, char** argv) {
  vor::QuietPlatformNotices();
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::BuildProfile());
}
