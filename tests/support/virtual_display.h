// A virtual X display of a test's own (Xvfb, no window manager). Xvfb picks a free
// display number itself and writes it; the display is ready once a client connects. It
// never resets: by default an X server resets when its last client leaves (a test's own
// look for a window), refusing the program meanwhile.
#pragma once

#include <QProcess>
#include <string>

namespace vor::test {

struct VirtualDisplay {
  // name is empty when no display came up (no Xvfb here).
  explicit VirtualDisplay(const char* screen = "1280x800x24");
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  QProcess server;
  std::string name;
};

// Qt's Wayland platform plugin is installed where the programs' Qt looks for it.
bool WaylandPluginInstalled();

}  // namespace vor::test
