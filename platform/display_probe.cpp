#include "display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <string_view>

// Xlib's macros (Status, Bool) clash with Qt's names: after Qt's headers.
#include <X11/Xlib.h>

namespace vor {

namespace {

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// The value after option in argv, the last one given as Qt takes it ("-platform" and
// "--platform" alike); null when there is none.
const char* Option(int argc, char** argv, std::string_view option) {
  const char* value = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view a = argv[i];
    if (a.starts_with("--")) a.remove_prefix(1);
    if (a == option) value = argv[++i];
  }
  return value;
}

// The platforms Qt tries, in its order.
std::string PlatformList(int argc, char** argv) {
  if (const char* named = Option(argc, argv, "-platform")) return named;
  if (!Env("QT_QPA_PLATFORM").empty()) return std::string(Env("QT_QPA_PLATFORM"));
  const std::string_view session = Env("XDG_SESSION_TYPE");
  if (session == "x11") return "xcb";
  if (session == "wayland" || !Env("WAYLAND_DISPLAY").empty()) return "wayland;xcb";
  return "xcb";
}

// Why the X display cannot be reached ("" when it can, its connection then in x).
std::string TryX(const char* named, void*& x) {
  std::string name;
  if (named) {
    name = named;
  } else {
    const char* display = std::getenv("DISPLAY");
    if (!display) return "DISPLAY is not set";
    name = display;
  }
  if (name.empty()) return "DISPLAY is empty";
  x = XOpenDisplay(name.c_str());
  return x ? "" : "X display " + name + " does not answer";
}

bool WaylandPluginInstalled() {
  QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
  folders += qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts);
  for (const QString& folder : folders)
    if (!QDir(folder + "/platforms").entryList({"libqwayland*"}, QDir::Files).isEmpty())
      return true;
  return false;
}

// Why the Wayland compositor cannot be reached ("" when it answers on its socket).
std::string TryWayland() {
  if (!WaylandPluginInstalled()) return "no Wayland platform plugin is installed";
  std::string name(Env("WAYLAND_DISPLAY"));
  if (name.empty()) name = "wayland-0";
  std::string path = name;
  if (!name.starts_with('/')) {
    if (Env("XDG_RUNTIME_DIR").empty()) return "XDG_RUNTIME_DIR is not set";
    path = std::string(Env("XDG_RUNTIME_DIR")) + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return "Wayland display " + name + " does not answer";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool answers =
      fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return answers ? "" : "Wayland display " + name + " does not answer";
}

}  // namespace

DisplayProbe::DisplayProbe(int argc, char** argv) {
  const std::string list = PlatformList(argc, argv);
  std::string failed;
  for (size_t from = 0; from <= list.size();) {
    size_t end = list.find(';', from);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(from, end - from);
    from = end + 1;
    const std::string name = entry.substr(0, entry.find(':'));
    if (name.empty()) continue;
    std::string why;
    if (name == "xcb") why = TryX(Option(argc, argv, "-display"), x_);
    else if (name.starts_with("wayland")) why = TryWayland();
    // Any other platform needs no display of its own.
    if (why.empty()) return;
    failed += (failed.empty() ? "" : ", ") + why;
  }
  why_ = failed;
}

DisplayProbe::~DisplayProbe() {
  if (x_) XCloseDisplay(static_cast<Display*>(x_));
}

int DisplayProbe::Refuse(const std::string& program) const {
  std::fprintf(stderr,
               "%s: no display could be reached (%s); run it on a desktop or a virtual X "
               "display (scripts/run starts the hosts on one), or with "
               "QT_QPA_PLATFORM=offscreen, where no window is seen\n",
               program.c_str(), why_.c_str());
  return 1;
}

std::optional<int> DisplayProbe::RefuseUnlessHelp(const std::string& program, int argc,
                                                  char** argv) const {
  if (Reachable()) return std::nullopt;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--help") {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      return std::nullopt;
    }
  }
  return Refuse(program);
}

bool NobodySees() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace vor
