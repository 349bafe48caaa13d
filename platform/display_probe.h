// Which window platform a program starts on, chosen before Qt is asked. Qt ends the
// process (abort) when the platform it is told to use cannot start, and says on standard
// error each platform of a list that failed before one started; so the probe tries the
// list itself and the application is made on the one platform that answered.
//
// The list is QT_QPA_PLATFORM's (a ";" list, the first that starts wins), else Wayland
// (where WAYLAND_DISPLAY or a Wayland session names one) and X. Only platforms the probe
// can check count: X (its display answers), Wayland (its plugin is installed and the
// compositor answers on its socket), VNC (its port is free), and offscreen and minimal,
// which need nothing. The others are refused: the frame-buffer and EGL platforms abort
// without their device, and the Vulkan display platform starts but cannot show a window.
// The command line plays no part: it is the program's own.
#pragma once

#include <string>

namespace vor {

class DisplayProbe {
 public:
  // The X connection made to probe stays open while the probe lives, so a lone X server
  // does not reset between it and the application's own.
  DisplayProbe();
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;

  bool Reachable() const { return !platform_.empty(); }
  // The platform that answered, with its arguments as given ("xcb", "vnc:port=5901").
  const std::string& Platform() const { return platform_; }
  // What was tried and failed: "X display :199 does not answer", "DISPLAY is not set".
  const std::string& Why() const { return why_; }
  // A windowed program with no display: one line on standard error in its name, and
  // the status it ends with.
  int Refuse(const std::string& program) const;

 private:
  void* x_ = nullptr;  // the X connection (Display*)
  std::string platform_;
  std::string why_;
};

// What an application is made with: the program's name and the one platform to start on
// ("-platform NAME"), nothing else. Qt would take options of its own from a command line
// (an --exec text that reads like one included), so it never sees the program's.
class PlatformArguments {
 public:
  PlatformArguments(const char* program, const std::string& platform);
  PlatformArguments(const PlatformArguments&) = delete;
  PlatformArguments& operator=(const PlatformArguments&) = delete;
  // The application keeps both: this object outlives it.
  int& argc() { return argc_; }
  char** argv() { return argv_; }

 private:
  std::string words_[3];
  char* argv_[4] = {};
  int argc_ = 0;
};

// The application's platform shows its windows to nobody (offscreen, minimal): nobody
// can answer a box there.
bool NobodySees();

}  // namespace vor
