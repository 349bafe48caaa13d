#include "display_probe.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

// Xlib's macros (Status, Bool) clash with Qt's names: after Qt's headers.
#include <X11/Xlib.h>

namespace vor {

namespace {

std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// The platforms Qt would try, in its order.
std::string PlatformList() {
  if (!Env("QT_QPA_PLATFORM").empty()) return std::string(Env("QT_QPA_PLATFORM"));
  const std::string_view session = Env("XDG_SESSION_TYPE");
  if (session == "x11") return "xcb";
  if (session == "wayland" || !Env("WAYLAND_DISPLAY").empty()) return "wayland;xcb";
  return "xcb";
}

std::vector<std::string> Split(std::string_view text, char at) {
  std::vector<std::string> parts;
  for (size_t from = 0; from <= text.size();) {
    const size_t end = std::min(text.find(at, from), text.size());
    parts.emplace_back(text.substr(from, end - from));
    from = end + 1;
  }
  return parts;
}

// Why the X display cannot be reached ("" when it can, its connection then in x).
std::string TryX(void*& x) {
  const char* display = std::getenv("DISPLAY");
  if (!display) return "DISPLAY is not set";
  if (!*display) return "DISPLAY is empty";
  x = XOpenDisplay(display);
  return x ? "" : "X display " + std::string(display) + " does not answer";
}

// Whether a platform plugin whose file starts with libq<name> is installed where Qt
// looks for one: Qt ends the process when the platform it is told to use has none.
bool PluginInstalled(const std::string& name) {
  QStringList folders;
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
    folders += qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  for (const QString& f : qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
    folders += f + "/platforms";
  folders += QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
  const QString pattern = "libq" + QString::fromStdString(name) + "*";
  for (const QString& folder : folders)
    if (!QDir(folder).entryList({pattern}, QDir::Files).isEmpty()) return true;
  return false;
}

// Why the Wayland compositor cannot be reached ("" when it answers on its socket).
std::string TryWayland() {
  if (!PluginInstalled("wayland")) return "no Wayland platform plugin is installed";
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

// Why the VNC platform's server could not listen on its port (5900 unless a "port=N"
// argument names another), "" when it can. The platform listens on every address and
// runs on, seen by nobody, when the port is taken.
std::string TryVnc(const std::vector<std::string>& arguments) {
  int port = 5900;
  for (const std::string& a : arguments) {
    if (!a.starts_with("port=")) continue;
    const char* from = a.data() + 5;
    if (std::from_chars(from, a.data() + a.size(), port).ec != std::errc() || port < 0 ||
        port > 65535)
      return "the VNC platform's " + a + " is no port";
  }
  int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int error = 0;
  if (fd >= 0) {
    const int off = 0, on = 1;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_any;
    address.sin6_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) error = errno;
  } else {
    // No IPv6 here: the server listens on IPv4 alone.
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      error = errno;
  }
  if (fd >= 0) ::close(fd);
  if (error == 0) return "";
  if (error == EADDRINUSE) return "VNC port " + std::to_string(port) + " is taken";
  return "VNC port " + std::to_string(port) + " cannot be listened on: " + std::strerror(error);
}

}  // namespace

DisplayProbe::DisplayProbe() {
  std::string failed;
  for (const std::string& entry : Split(PlatformList(), ';')) {
    std::vector<std::string> arguments = Split(entry, ':');
    std::string name = arguments.front();
    arguments.erase(arguments.begin());
    if (name.empty()) continue;
    // Qt takes the name in any case.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string why;
    if (name.starts_with("wayland")) why = TryWayland();
    else if (!PluginInstalled(name)) why = "no platform plugin named " + name + " is installed";
    else if (name == "xcb") why = TryX(x_);
    else if (name == "vnc") why = TryVnc(arguments);
    else if (name != "offscreen" && name != "minimal")
      why = name +
            " is not a platform the program starts on, which are xcb, wayland, vnc, "
            "offscreen and minimal";
    if (why.empty()) {
      platform_ = entry;
      why_.clear();
      return;
    }
    failed += (failed.empty() ? "" : ", ") + why;
  }
  why_ = failed.empty() ? "no platform is named" : failed;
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

PlatformArguments::PlatformArguments(const char* program, const std::string& platform)
    : words_{program ? program : "", "-platform", platform} {
  for (std::string& w : words_) argv_[argc_++] = w.data();
}

bool NobodySees() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace vor
