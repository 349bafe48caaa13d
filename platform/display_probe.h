// Whether the window platform Qt is about to start can reach its display. Qt ends the
// process (abort) when it cannot, so a program asks first, before it makes its
// application, and says what is missing instead.
//
// The platforms tried are the ones a "-platform NAME" argument or QT_QPA_PLATFORM names
// (a ";" list, the first that starts wins), else Wayland (where WAYLAND_DISPLAY or a
// Wayland session names one) and X. A platform that needs no display (offscreen,
// minimal, vnc, the frame buffers) always starts.
#pragma once

#include <optional>
#include <string>

namespace vor {

class DisplayProbe {
 public:
  // argv as the application will get it (its -platform and -display count); may be
  // empty. The X connection made to probe stays open while the probe lives, so a lone
  // X server does not reset between it and the application's own.
  DisplayProbe(int argc, char** argv);
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;

  bool Reachable() const { return why_.empty(); }
  // What was tried and failed: "X display :199 does not answer", "DISPLAY is not set".
  const std::string& Why() const { return why_; }
  // A windowed program with no display: one line on standard error in its name, and
  // the status it ends with.
  int Refuse(const std::string& program) const;
  // The start of a windowed program: with a display, nothing. Without one, a command
  // line that asks only for the usage (--help) still gets it, on a platform that shows
  // nothing; any other ends with Refuse's line and status.
  std::optional<int> RefuseUnlessHelp(const std::string& program, int argc, char** argv) const;

 private:
  void* x_ = nullptr;  // the X connection (Display*)
  std::string why_;
};

// The application's platform shows its windows to nobody (offscreen, minimal): nobody
// can answer a box there.
bool NobodySees();

}  // namespace vor
