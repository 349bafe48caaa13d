// The terminal window of one serial port: terminal 0 is the main terminal, terminal n
// (1..24) serves line n, terminals 0 and 1 both serve line 1. It is a view of the port
// that the host's port pool owns (the serial control MSComm1 and its pump, Timer1), and
// a modem console: open/close, dial, answer, hang up, AT text, the control's properties
// and its serial events.
//
// The settings dialog of the same terminal works on Comm() directly; the window follows
// the control's open state whoever changes it. The AT text comes from that dialog: its
// "atCommands" property, else its line edit named "Text2".
//
// Where the build gives terminals their files (BuildProfile::terminalFiles), each keeps
// a log of the text it shows and transmits text files, with a cancel window and a cancel
// flag of its own.
#pragma once

#include <QMainWindow>
#include <string>

#include "port_pool.h"
#include "receive_display.h"
#include "serial.h"

class QAction;
class QLabel;
class QPlainTextEdit;

namespace vor {

class CancelSendDialog;

struct Host;
class HostWindows;

constexpr int kTerminalCount = 25;  // terminals 0..24
constexpr int kPumpIntervalMs = 20;
constexpr int kDrainWaitMs = 10000;

// A terminal's caption (TerminalLine, in port_pool.h, gives the line it pumps).
std::string TerminalCaption(int terminal);

class TerminalWindow : public QMainWindow {
  Q_OBJECT
 public:
  enum class Family { A, B, C };

  TerminalWindow(Host& host, HostWindows& windows, int terminal, QWidget* parent = nullptr);
  ~TerminalWindow() override;

  int Terminal() const { return terminal_; }
  int Line() const { return line_; }
  Family Kind() const { return family_; }
  SerialControl& Comm() { return comm_; }
  WindowTimer& PumpTimer() { return pool_.PumpTimer(terminal_); }

  void MOpen_Click();      // "Port &Open": toggles the port
  void PumpNodeChannel();  // one tick of the port pump
  void DialNumber();
  void HangUpByDtr();
  void SendAnswer();       // "wait", "forceconnect"
  void SendAtCommandText();
  void ForceLogin();
  void TestMessage();
  void BasicCommand();
  void HandleSerialEvent();
  // "E&xit" and unload: waits for the output to drain, then closes the port. False when
  // the operator chose Abort (the window and the port stay).
  bool DrainAndClosePort();
  // Families B and C: shows a copy of received text (and logs it).
  void ShowReceived(const std::string& text);

  // "&Open Log File...", "&Close Log File", "&Transmit Text File...".
  void OpenLogFile();
  void CloseLogFile();
  void TransmitTextFile();
  bool LogOpen() const { return logFd_ >= 0; }
  bool Transmitting() const { return transmitting_; }
  CancelSendDialog* CancelWindow() const { return cancelWindow_; }
  // Sets the port entries from the control's state (check mark, enabled entries).
  void SyncPortMenu();
  // The main terminal's "Port &Open" and "Force Login" entries follow VBTERMOPEN and
  // VBTERMLOGIN.
  void ApplyEntryEnables();

  // Properties entries.
  void AskInputLen();
  void AskRThreshold();
  void AskSThreshold();
  void AskParityReplace();
  void ToggleDtrEnable();
  void ShowHolding(const char* name);

  std::string StatusText() const;
  const std::string& LastDialled() const { return lastDialled_; }
  QPlainTextEdit* Term() const { return term_; }
  const ReceiveDisplay& Display() const { return display_; }
  QAction* Action(const QString& text) const;  // a menu entry by its text

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildMenus();
  void TakeReceived();
  void Send(const std::string& text);  // sends when the port is open; else nothing
  // Asks for one of the port's numbers in an input box that offers its value, and sets
  // it; a number that is none, or that the port refuses, is said in a box.
  using PortNumber = int (SerialControl::*)() const;
  using SetPortNumber = bool (SerialControl::*)(int, std::string&);
  void AskPortNumber(const char* prompt, const char* title, PortNumber get, SetPortNumber set);
  void ShowError(const std::string& text);
  void OnPortOpenChanged(bool open);
  void WriteLog(const std::string& text);
  // Sends the open file piece by piece; false when the window went away meanwhile.
  bool SendFile(int fd, const std::string& name);
  std::string FileDialogFolder() const;

  Host& host_;
  HostWindows& windows_;
  const int terminal_, line_;
  const Family family_;
  PortPool& pool_;
  SerialControl& comm_;
  QPlainTextEdit* term_ = nullptr;
  QLabel* label1_ = nullptr;
  ReceiveDisplay display_;
  bool termEdited_ = false;     // the operator typed into the box since the last append
  bool updatingTerm_ = false;
  int shownColumn_ = 0;         // characters on the widget's last line
  std::string lastDialled_;
  int logFd_ = -1;
  bool transmitting_ = false;
  bool cancelSend_ = true;      // this terminal's transmission was cancelled or ended
  CancelSendDialog* cancelWindow_ = nullptr;
  QAction* openLog_ = nullptr;
  QAction* closeLog_ = nullptr;
  QAction* portOpen_ = nullptr;
  QAction* hangUp_ = nullptr;
  QAction* transmit_ = nullptr;
  QAction* forceLogin_ = nullptr;
  QAction* dtrEnable_ = nullptr;
};

}  // namespace vor
