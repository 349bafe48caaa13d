#include "notices.h"

#include <alsa/asoundlib.h>

#include <QString>
#include <QtGlobal>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace vor {

namespace {

// Both hooks are the process's own (Qt and ALSA keep one handler each), so what was
// there before lives here, set once.
QtMessageHandler previousQtHandler = nullptr;
snd_lib_error_handler_t previousAlsaHandler = nullptr;
thread_local AlsaErrorCapture* currentCapture = nullptr;

bool IsPlatformNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtWarningMsg) return false;
  if (context.category && std::string_view(context.category) != "default") return false;
  // The offscreen platform's windows cannot be raised, nor size hints passed on; a font
  // without shaping tables for a script is passed over for one that has them, each
  // installed font saying so once.
  return text.startsWith(QLatin1String("This plugin does not support ")) ||
         text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         text.trimmed().startsWith(QLatin1String("OpenType support missing for "));
}

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (IsPlatformNotice(type, context, text)) return;
  if (previousQtHandler) previousQtHandler(type, context, text);
}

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
      c->text_ = text;
      if (err) c->text_ += std::string(": ") + snd_strerror(err);
      return;
    }
    if (previousAlsaHandler) previousAlsaHandler(file, line, function, err, "%s", text);
  }
};

void QuietPlatformNotices() {
  static std::once_flag once;
  std::call_once(once, [] { previousQtHandler = qInstallMessageHandler(QuietHandler); });
}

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
