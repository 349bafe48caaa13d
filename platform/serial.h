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
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>
#include <string>

namespace vor {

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

  int InputLen() const;
  void SetInputLen(int n);
  int RThreshold() const;
  void SetRThreshold(int n);
  int SThreshold() const;
  void SetSThreshold(int n);
  int OutBufferCount() const;
  int OutBufferSize() const;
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

  // The device that port n maps to.
  std::string DevicePath(int port) const;

 signals:
  void OnComm();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vor
