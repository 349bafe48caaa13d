// Serial control: one per line, with the members and events the terminal windows,
// settings dialogs and port files rely on, over POSIX termios.
//
//   CommPort     port number n; device /dev/ttyS<n-1> unless "COMn=DEVICE" in
//                comports.ini of the data folder names another; changed only while closed
//   Settings     "baud,parity,data,stop"; reads back exactly as set
//   PortOpen     true opens (raw mode, exclusive, non-blocking), false closes
//   Output       queues text for sending; Input returns and removes what was received
//   DTREnable, Handshaking, CD/CTS/DSRHolding: modem lines where the device has them;
//                a device without them (a pseudo-terminal) reads them as not held
//   OnComm       raised on the window thread with CommEvent set (codes below)
//
// A setter that is refused returns false with an error text and keeps the old value.
//
// comports.ini may also hold "HANGUPMS=n": how long a hang-up holds DTR low (250 ms
// when not given), long enough for a real modem to notice.
//
// A vanished device (a pseudo-terminal whose other side closed, a USB adapter pulled)
// raises the carrier event once and stops reading; it is never polled again, and what
// waits to be sent to it is dropped.
#pragma once

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace vor {

// Line error counters of a device, as the kernel keeps them.
struct LineErrorCounts {
  int frame = 0, overrun = 0, parity = 0, brk = 0, bufferOverrun = 0;
};

// The modem lines and error counters of an open device (ioctl on Linux). A device that
// has none (a pseudo-terminal) answers false and the control reads its lines as not held.
class ModemLines {
 public:
  enum Line { kDtr = 1, kRts = 2, kCts = 4, kDsr = 8, kCd = 16, kRing = 32 };
  virtual ~ModemLines() = default;
  virtual bool Get(int fd, int& lines);
  virtual bool Set(int fd, Line line, bool on);
  virtual bool ErrorCounts(int fd, LineErrorCounts& counts);
};

// A device with modem lines, for tests: records every DTR change with its time and
// reports the lines and counters it is told.
class RecordingModemLines : public ModemLines {
 public:
  struct Change {
    bool on;
    int64_t ms;  // steady clock
  };
  bool Get(int fd, int& lines) override;
  bool Set(int fd, Line line, bool on) override;
  bool ErrorCounts(int fd, LineErrorCounts& counts) override;

  int lines = kCts | kDsr;
  LineErrorCounts counts;
  std::vector<Change> dtrChanges;
};

enum CommEventCode {
  kEvSend = 1, kEvReceive = 2, kEvCts = 3, kEvDsr = 4, kEvCd = 5, kEvRing = 6, kEvEof = 7,
  kErBreak = 1001, kErCtsTimeout = 1002, kErDsrTimeout = 1003, kErFrame = 1004,
  kErOverrun = 1006, kErCdTimeout = 1007, kErRxOver = 1008, kErRxParity = 1009,
  kErTxFull = 1010,
};

class SerialControl : public QObject {
  Q_OBJECT
 public:
  // dataRoot: where comports.ini is looked up (empty: no mapping file).
  explicit SerialControl(std::filesystem::path dataRoot = {}, QObject* parent = nullptr);
  ~SerialControl() override;

  int CommPort() const;
  bool SetCommPort(int port, std::string& error);
  const std::string& Settings() const;
  bool SetSettings(const std::string& settings, std::string& error);
  bool PortOpen() const;
  bool SetPortOpen(bool open, std::string& error);
  bool Output(const std::string& text, std::string& error);
  std::string Input();
  // What waits to be sent, in the control and in the device, is dropped: the call it
  // was for has ended while the port stays open (the carrier went).
  void DiscardOutput();

  int InputLen() const;
  void SetInputLen(int n);
  int RThreshold() const;
  void SetRThreshold(int n);
  int SThreshold() const;
  void SetSThreshold(int n);
  int OutBufferCount() const;
  int OutBufferSize() const;
  // Received characters waiting for Input.
  int InBufferCount() const;
  int InBufferSize() const;
  char ParityReplace() const;
  void SetParityReplace(char c);
  bool DTREnable() const;
  bool SetDTREnable(bool on, std::string& error);
  int Handshaking() const;
  bool SetHandshaking(int mode, std::string& error);
  bool CDHolding() const;
  bool CTSHolding() const;
  bool DSRHolding() const;
  int CommEvent() const;
  // As the plain setters, but refusing a negative value with an error text.
  bool SetInputLen(int n, std::string& error);
  bool SetRThreshold(int n, std::string& error);
  bool SetSThreshold(int n, std::string& error);

  // The device that port n maps to.
  std::string DevicePath(int port) const;
  // How long a hang-up holds DTR low, in ms.
  int HangUpHoldMs() const;
  // Replaces the device's modem-line access (tests); takes effect at the next open.
  void SetModemLines(std::shared_ptr<ModemLines> lines);
  // Raises OnComm with this code after the running handler: the control's own events,
  // and events a test needs that no pseudo-terminal can make.
  void RaiseEvent(int code);

 signals:
  void OnComm();
  // Received text is waiting for Input (the owner may take it before its next tick).
  void ReadyRead();
  // The port was opened or closed, by whoever did it.
  void PortOpenChanged(bool open);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;

  void OnReadable();
  void OnWritable();
  void PollLines();
  void Flush();
  void HungUp();
  void CloseDevice(bool notify = true);
};

}  // namespace vor
