#include "port_pool.h"

#include "host.h"
#include "line_output.h"
#include "protocol.h"

namespace vor {

int TerminalLine(int terminal) { return terminal <= 1 ? 1 : terminal; }

PortPool::PortPool(Host& host) : host_(host), sharedPump_(host) {
  sharedPump_.setInterval(host_.profile.timers.portPump);
  sharedPump_.setRestWhile([this] {
    for (auto& [n, p] : ports_)
      if (HasWork(n, p)) return false;
    return true;
  });
  QObject::connect(&sharedPump_, &WindowTimer::timeout, &context_, [this] { PumpAll(); });
}

PortPool::~PortPool() {
  sharedPump_.stop();
  for (auto& [n, p] : ports_) {
    if (p.pump) p.pump->stop();
    p.control->disconnect(&context_);
  }
}

PortPool::Port& PortPool::Get(int port) {
  auto it = ports_.find(port);
  if (it != ports_.end()) return it->second;
  Port& p = ports_[port];
  p.control = std::make_unique<SerialControl>(host_.data.Root());
  if (host_.profile.portPump == PortPumpMode::PerPort) {
    p.pump = std::make_unique<WindowTimer>(host_);
    p.pump->setInterval(host_.profile.timers.portPump);
    p.pump->setRestWhile([this, port, self = &p] { return !HasWork(port, *self); });
    QObject::connect(p.pump.get(), &WindowTimer::timeout, &context_, [this, port] { Pump(port); });
  }
  // A caller's line reaches NodeInput as soon as it arrives rather than at the next
  // tick: the answer then waits for one pump period, not two.
  QObject::connect(p.control.get(), &SerialControl::ReadyRead, &context_, [this, port] { Take(port); });
  QObject::connect(p.control.get(), &SerialControl::PortOpenChanged, &context_,
                   [this, port](bool open) { OpenChanged(port, open); });
  SerialControl* control = p.control.get();
  QObject::connect(control, &SerialControl::OnComm, &context_, [this, port, control] {
    if (control->CommEvent() != kEvCd) return;
    Port& changed = Get(port);
    if (control->CDHolding()) {
      changed.carrierLostSaid = false;
      return;
    }
    // Said once a call: a vanished device raises the event once, a modem line may
    // bounce.
    if (!changed.carrierLostSaid)
      AppendConsoleLine(host_.state, LineChannel(lineOfPort(port)) + " port: carrier lost");
    changed.carrierLostSaid = true;
    CallEnded(port);
  });
  return p;
}

SerialControl& PortPool::Control(int port) { return *Get(port).control; }

WindowTimer& PortPool::PumpTimer(int port) {
  Port& p = Get(port);
  return p.pump ? *p.pump : sharedPump_;
}

void PortPool::SetReceivedView(int port, std::function<void(const std::string&)> view) {
  Get(port).receivedView = std::move(view);
}

void PortPool::OpenChanged(int port, bool open) {
  // The pump moves text only while a port is open, so it runs only then.
  Port& p = Get(port);
  if (!open) CallEnded(port);
  else p.carrierLostSaid = false;
  if (p.pump) {
    if (open) p.pump->start();
    else p.pump->stop();
    return;
  }
  bool any = false;
  for (auto& [n, q] : ports_) any |= q.control->PortOpen();
  if (any && !sharedPump_.isActive()) sharedPump_.start();
  if (!any) sharedPump_.stop();
}

void PortPool::CallEnded(int port) {
  const int line = lineOfPort(port);
  // Terminals 0 and 1 serve one line: while the other is open its caller is still there.
  for (auto& [n, q] : ports_)
    if (n != port && lineOfPort(n) == line && q.control->PortOpen()) return;
  // A port that stays open (the carrier went) still holds what was on its way.
  Get(port).control->DiscardOutput();
  // Everything of the call goes with it (what waited for the caller, its downloads and
  // music shares, what it sent, a cut line's rest), so the next caller starts on a clean
  // line; text queued while the port is closed stays for its next open.
  EndLineCall(host_, line);
}

std::string PortPool::Take(int port) {
  Port& p = Get(port);
  // A download this side asked for is not cut by its own input bound: while the line
  // holds much of it, the rest waits in the device and the far end waits with it.
  if (LineInputHeldBack(host_, lineOfPort(port))) return {};
  std::string text = p.control->Input();
  if (text.empty()) return text;
  // The line keeps what its bounds allow; the view is shown just that.
  text = ReceiveNodeInput(host_, lineOfPort(port), text);
  if (!text.empty() && p.receivedView) p.receivedView(text);
  return text;
}

void PortPool::Pump(int port) {
  Port& p = Get(port);
  if (!p.control->PortOpen()) return;
  const int line = lineOfPort(port);
  if (line >= 0 && line < kLineEntries) {
    FeedNodeOutput(host_, line);  // long answers go out a piece at a time
    std::string& out = host_.state.NodeOutput[static_cast<size_t>(line)];
    // Output waits in its bounded entry while the port's own buffer is full.
    if (!out.empty() && p.control->OutBufferCount() < p.control->OutBufferSize()) {
      std::string error;
      p.control->Output(out, error);
      out.clear();
    }
  }
  Take(port);
}

bool PortPool::Waiting(int port, Port& p) const {
  return p.control->PortOpen() && LineOutputWaiting(host_.state, lineOfPort(port));
}

bool PortPool::HasWork(int port, Port& p) const {
  // Received text normally joins the line as it arrives; what an InputLen or a full line
  // left behind is taken by the following steps.
  return Waiting(port, p) || (p.control->PortOpen() && p.control->InBufferCount() > 0);
}

void PortPool::SendWaiting() {
  for (auto& [n, p] : ports_)
    if (Waiting(n, p)) Pump(n);
}

bool PortPool::OutputWaiting() {
  for (auto& [n, p] : ports_)
    if (Waiting(n, p) || (p.control->PortOpen() && p.control->OutBufferCount() > 0)) return true;
  return false;
}

void PortPool::PumpAll() {
  for (auto& [n, p] : ports_)
    if (p.control->PortOpen()) Pump(n);
}

SerialEventTexts SerialEventTextsOf(int code, bool sendShown) {
  SerialEventTexts t;
  switch (code) {
    case kEvSend:
      if (sendShown) t.status = "send";
      break;
    case kEvReceive: break;
    case kEvCts: t.status = "Change in CTS Detected"; break;
    case kEvDsr: t.status = "Change in DSR Detected"; break;
    case kEvCd: t.status = "Change in CD Detected"; break;
    case kEvRing: t.status = "The Phone is Ringing"; break;
    case kEvEof: t.status = "End of File Detected"; break;
    case kErBreak: t.status = "Break Received"; break;
    case kErCtsTimeout: t.error = "CTS Timeout"; break;
    case kErDsrTimeout: t.error = "DSR Timeout"; break;
    case kErFrame: t.status = "Framing Error"; break;
    case kErOverrun: t.error = "Overrun Error"; break;
    case kErCdTimeout: t.error = "Carrier Detect Timeout"; break;
    case kErRxOver: t.error = "Receive Buffer Overflow"; break;
    case kErRxParity: t.status = "Parity Error"; break;
    case kErTxFull: t.error = "Transmit Buffer Full"; break;
    default: t.error = "Unknown error or event"; break;
  }
  return t;
}

void ReportSerialError(Host& host, int line, const char* error) {
  // An error the port raised by itself (a line fault, a caller's bytes, a vanished
  // peer) is shown, never asked about: a box here would stop an unattended host until
  // someone clicked it. The port stays open, as OK would leave it.
  host.hub->Beep();
  AppendConsoleLine(host.state, LineChannel(line) + " port: " + error);
}

PortPool& PortsOf(Host& host) {
  if (!host.ports) host.ports = std::make_shared<PortPool>(host);
  return *host.ports;
}

}  // namespace vor
