// Vornodeterm: the 24-line host.
#include <QApplication>

#include "display_probe.h"
#include "notices.h"
#include "program_main.h"

int main(int argc, char** argv) {
  vor::QuietPlatformNotices();
  vor::DisplayProbe display(argc, argv);
  // The probe is asked before QApplication is built; with no reachable display, what Refuse
  // returns becomes the exit code.
  if (!display.Reachable()) return display.Refuse("Vornodeterm");
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::BuildProfile());
}
