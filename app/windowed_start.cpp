/*
 * Probes for a display, then makes the application and lends it to the caller's body.
 */
#include "windowed_start.h"

#include <string>

#include "display_probe.h"
#include "notices.h"
#include "window_maps.h"

namespace vor {

int RunOnDisplay(std::string_view program, const char* argv0,
                 const std::function<int(QApplication&)>& body) {
  QuietPlatformNotices();
  const DisplayProbe display;
  if (!display.Reachable()) return display.Refuse(std::string(program));
  // Declared before app, since QApplication needs its argc and argv for its whole life.
  PlatformArguments arguments(argv0, display.Platform());
  QApplication app(arguments.argc(), arguments.argv());
  WatchWindowMaps(app);
  return body(app);
}

}  // namespace vor
