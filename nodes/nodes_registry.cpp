// Joins the windows of the serial nodes to the host.
#include "nodes_registry.h"

#include "chat_window.h"
#include "caller_windows.h"
#include "host_windows.h"
#include "listener_window.h"
#include "host.h"
#include "node_list_window.h"
#include "port_settings_dialog.h"
#include "terminal_window.h"

namespace vor {

void RegisterSharedNodeWindows(Host& host, HostWindows& windows) {
  PortsOf(host);
  windows.Register(WindowId::Chat, [&host](int) -> QWidget* { return new ChatWindow(host); });
  windows.hooks.chatSend = [&windows] {
    if (auto* chat = qobject_cast<ChatWindow*>(windows.Window(WindowId::Chat))) chat->SendFromStatement();
  };
  windows.textListeners.push_back([&windows](WindowId id) {
    if (id != WindowId::Chat) return;
    if (auto* chat = qobject_cast<ChatWindow*>(windows.Existing(WindowId::Chat))) chat->LineBoxChanged();
  });
  // Replies leave as soon as the heartbeat tick that made them ends; the end of the
  // program waits (boundedly) for what is still on its way.
  windows.hooks.sendWaitingOutput = [&host] { PortsOf(host).SendWaiting(); };
  windows.hooks.outputWaiting = [&host] { return PortsOf(host).OutputWaiting(); };
  RegisterCallerWindows(host, windows);
}

void RegisterNodeWindows(Host& host, HostWindows& windows) {
  RegisterSharedNodeWindows(host, windows);
  windows.Register(WindowId::Listener, [&host](int) -> QWidget* { return new ListenerWindow(host); });
  windows.Register(WindowId::Terminal, [&host, &windows](int n) -> QWidget* {
    // A build makes only the terminals it has: no window, no port, no settings dialog.
    const BuildProfile& p = host.profile;
    if (n < 0 || n >= kTerminalCount || n > p.lastTerminal || (n == 1 && !p.secondMainTerminal))
      return nullptr;
    return new TerminalWindow(host, windows, n);
  });
  windows.hooks.portMenuChanged = [&windows] {
    if (auto* main = qobject_cast<TerminalWindow*>(windows.Existing(WindowId::Terminal, 0)))
      main->ApplyEntryEnables();
  };
  // A settings dialog works on its port in the pool, with the port's terminal window
  // made beside it as its view; the terminal follows the control's open state itself,
  // and its menu is synced once more after a dialog's OK.
  TerminalPorts ports;
  ports.control = [&host, &windows](int n) -> SerialControl* {
    if (!qobject_cast<TerminalWindow*>(windows.Window(WindowId::Terminal, n))) return nullptr;
    return &PortsOf(host).Control(n);
  };
  ports.portStateChanged = [&windows](int n) {
    if (auto* t = qobject_cast<TerminalWindow*>(windows.Existing(WindowId::Terminal, n))) t->SyncPortMenu();
  };
  RegisterPortSettingsDialogs(host, windows, ports);
  RegisterNodeListWindow(host, windows);
}

}  // namespace vor
