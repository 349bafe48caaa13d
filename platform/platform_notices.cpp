// QuietPlatformNotices, apart from the ALSA capture: a program that plays no sound keeps
// the platform's notices off standard error without linking the sound library.
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string_view>

#include "notices.h"

namespace vor {

namespace {

// The hook is the process's own (Qt keeps one handler), so what was there before lives
// here, set once.
QtMessageHandler previousQtHandler = nullptr;

bool IsPlatformNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtWarningMsg) return false;
  if (context.category && std::string_view(context.category) != "default") return false;
  // The offscreen platform's windows cannot be raised, nor size hints passed on; a font
  // without shaping tables for a script is passed over for one that has them, each
  // installed font saying so once; the VNC platform tells the port it listens on, which
  // the one who chose it named.
  return text.startsWith(QLatin1String("This plugin does not support ")) ||
         text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         text.startsWith(QLatin1String("QVncServer created on port ")) ||
         text.trimmed().startsWith(QLatin1String("OpenType support missing for "));
}

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (IsPlatformNotice(type, context, text)) return;
  if (previousQtHandler) previousQtHandler(type, context, text);
}

}  // namespace

void QuietPlatformNotices() {
  static std::once_flag once;
  std::call_once(once, [] { previousQtHandler = qInstallMessageHandler(QuietHandler); });
}

}  // namespace vor
