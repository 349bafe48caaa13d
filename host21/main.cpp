// VorlashBBS: the 21-line host.
#include <QApplication>
#include <optional>

#include "line_host_program.h"
#include "display_probe.h"
#include "notices.h"
#include "program_main.h"

int main(int argc, char** argv) {
  vor::QuietPlatformNotices();
  vor::DisplayProbe display(argc, argv);
  if (std::optional<int> end = display.RefuseUnlessHelp("VorlashBBS", argc, argv)) return *end;
  QApplication app(argc, argv);
  return vor::RunProgram(app, argc, argv, vor::host21::AppProfile());
}
