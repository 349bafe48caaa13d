// The host's serial ports. Each port number (a terminal number on the 24-line host) has
// one serial control, owned here and made on first use whichever window shows it. The
// pump moves text between an open port and its line: NodeOutput goes out, what arrives
// joins NodeInput. The host's profile chooses the pump: a timer per open port (the
// 24-line host: 20 ms each) or one timer over every open port. Terminal windows and
// settings dialogs are views of a port.
//
// A pump rests while its ports have nothing to move, so that a quiet line costs no
// wake-ups: received text reaches the line as it arrives, and output queued for the
// line wakes the pump, which sends it at once (within its interval in any case).
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "serial.h"
#include "window_clock.h"

namespace vor {

struct Host;

// The line a terminal's port serves: 1 for terminals 0 and 1, else its number.
int TerminalLine(int terminal);

class PortPool {
 public:
  explicit PortPool(Host& host);
  ~PortPool();
  PortPool(const PortPool&) = delete;
  PortPool& operator=(const PortPool&) = delete;

  SerialControl& Control(int port);
  // The pump timer that serves the port: its own, or the one shared by all ports.
  WindowTimer& PumpTimer(int port);
  // One pump step for one port; PumpAll steps every open port in number order.
  void Pump(int port);
  void PumpAll();
  // Sends at once what waits for every open port (a reply leaves as soon as the tick
  // that made it ends); OutputWaiting tells whether any open port still has text on
  // its way, in its line's entry or in its own buffer.
  void SendWaiting();
  bool OutputWaiting();
  // Moves what the port received to its line's NodeInput and shows it to the port's
  // view; returns the text.
  std::string Take(int port);

  // Which line a port serves (default TerminalLine).
  std::function<int(int port)> lineOfPort = TerminalLine;
  // A view of the port (its terminal window) that wants a copy of received text.
  void SetReceivedView(int port, std::function<void(const std::string&)> view);

 private:
  struct Port {
    std::unique_ptr<SerialControl> control;
    std::unique_ptr<WindowTimer> pump;  // per-port pumps only
    std::function<void(const std::string&)> receivedView;
  };
  Port& Get(int port);
  bool Waiting(int port, Port& p) const;
  // Whether a pump step would move anything for the port; its pump rests while not.
  bool HasWork(int port, Port& p) const;
  void OpenChanged(int port, bool open);
  // The port closed or lost its carrier: its line's waiting traffic is dropped.
  void CallEnded(int port);

  Host& host_;
  QObject context_;  // ties the controls' signals to the pool's life
  WindowTimer sharedPump_;
  std::map<int, Port> ports_;
};

// What a serial event shows (the main terminal's table): a status text, or an error
// text put to the operator; "send" only where sendShown.
struct SerialEventTexts {
  const char* status = nullptr;
  const char* error = nullptr;
};
SerialEventTexts SerialEventTextsOf(int code, bool sendShown);
// An error event of a line's port: a beep and "<line's channel> port: <error>" in the
// console message; no box, and the port stays open.
void ReportSerialError(Host& host, int line, const char* error);

// The host's pool, made on first use.
PortPool& PortsOf(Host& host);

}  // namespace vor
