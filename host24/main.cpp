// Vornodeterm: the 24-line host.
#include <QApplication>
#include <optional>

#include "display_probe.h"
#include "notices.h"
#include "program_main.h"

int main(int argc, char** argv) {
  vor::QuietPlatformNotices();
  vor::DisplayProbe display(argc, argv);
  if (std::optional<int> end = display.RefuseUnlessHelp("Vornodeterm", argc, argv)) return *end;
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::BuildProfile());
}
