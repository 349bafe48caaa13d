/*
 * Routes each ALSA error message to the capture now in force on the calling thread or, without
 * one, to the handler that was there before the first capture. Constructing a capture installs the
 * process-wide hook once and makes the new object current for its thread; destroying it puts the
 * outer one back, so nested captures must end in reverse order.
 */
#include "notices.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace vor {

namespace {

// The hook is the process's own (ALSA keeps one handler), so what was there before
// lives here, set once.
snd_lib_error_handler_t previousAlsaHandler = nullptr;
thread_local AlsaErrorCapture* currentCapture = nullptr;

}  // namespace

struct AlsaCaptureAccess {
  static void Handle(const char* file, int line, const char* function, int err, const char* fmt,
                     ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (AlsaErrorCapture* c = currentCapture) {
      // Replaces the earlier text, so Why reports the latest message rather than a list.
      c->text_ = text;
      if (err) c->text_ += std::string(": ") + snd_strerror(err);
      return;
    }
    if (previousAlsaHandler) previousAlsaHandler(file, line, function, err, "%s", text);
  }
};

AlsaErrorCapture::AlsaErrorCapture() : outer_(currentCapture) {
  static std::once_flag once;
  std::call_once(once, [] {
    previousAlsaHandler = snd_lib_error;
    snd_lib_error_set_handler(&AlsaCaptureAccess::Handle);
  });
  currentCapture = this;
}

AlsaErrorCapture::~AlsaErrorCapture() { currentCapture = outer_; }

std::string AlsaErrorCapture::Why(int rc) const {
  return text_.empty() ? std::string(snd_strerror(rc)) : text_;
}

}  // namespace vor
