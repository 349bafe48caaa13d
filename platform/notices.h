// What the platform says about itself, kept off standard error. Standard error is for
// what went wrong with what the user asked for; the window system's notices about
// windows nobody sees (the offscreen platform cannot raise a window) and the sound
// library's words about a missing device are not that.
//
// QuietPlatformNotices: a Qt message handler that drops the platform's own notices and
// hands every other message to the handler that was there before. A program installs
// it for its own process; the library only when it made the application itself.
//
// AlsaErrorCapture: while one lives, ALSA's error messages on this thread are kept in
// text() instead of printed; on other threads, and outside a capture, ALSA's messages
// go where they went before.
#pragma once

#include <string>

namespace vor {

void QuietPlatformNotices();

class AlsaErrorCapture {
 public:
  AlsaErrorCapture();
  ~AlsaErrorCapture();
  AlsaErrorCapture(const AlsaErrorCapture&) = delete;
  AlsaErrorCapture& operator=(const AlsaErrorCapture&) = delete;
  // ALSA's last message on this thread while the capture lived ("" when none).
  const std::string& text() const { return text_; }
  // Why a call that returned rc failed: ALSA's own message, else the code's text.
  std::string Why(int rc) const;

 private:
  friend struct AlsaCaptureAccess;
  std::string text_;
  AlsaErrorCapture* outer_;
};

}  // namespace vor
