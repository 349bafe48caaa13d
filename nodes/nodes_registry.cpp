#include "nodes_registry.h"

#include "caller_windows.h"
#include "chat_window.h"
#include "host_windows.h"
#include "listener_window.h"

namespace vor {

void RegisterNodeWindows(Host& host, HostWindows& windows) {
  RegisterCallerWindows(host, windows);
  windows.Register(WindowId::Listener, [&host](int) -> QWidget* { return new ListenerWindow(host); });
  windows.Register(WindowId::Chat, [&host](int) -> QWidget* { return new ChatWindow(host); });
  windows.hooks.chatSend = [&windows] {
    if (auto* chat = qobject_cast<ChatWindow*>(windows.Window(WindowId::Chat))) chat->SendFromStatement();
  };
  windows.textListeners.push_back([&windows](WindowId id) {
    if (id != WindowId::Chat) return;
    if (auto* chat = qobject_cast<ChatWindow*>(windows.Existing(WindowId::Chat))) chat->LineBoxChanged();
  });
}

}  // namespace vor
