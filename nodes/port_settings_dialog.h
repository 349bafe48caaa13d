// The communication settings dialog of one terminal (0..24): com port, line settings,
// flow control and echo of its terminal's serial control. Its two boxes are also where
// the terminal's com port and modem AT text live between uses, so the dialog is often
// loaded without being shown.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "port_files.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vor {

struct Host;
class HostWindows;
class SerialControl;

// "Communication Settings for Node 0 Zero", "Communication Settings NODE n w".
std::string PortSettingsCaption(int terminal);
// The line whose NodeLineSettings a dialog records: 1 for terminals 0 and 1, else n.
int LineOfTerminal(int terminal);

// What a build's dialog n has: its caption, the line whose NodeLineSettings it records,
// and its extra controls. The 24-line host's dialog 0 shows the line settings in a
// label; the 21-line host's dialogs 1 and 2 open and close their port ("Open" with a
// status label) and dialog 1 also has "login"; there the echo options do nothing.
struct PortDialogStyle {
  std::string caption;
  int line = 1;
  bool settingsLabel = false;
  bool openButton = false;
  bool loginButton = false;
  bool echoTakesEffect = true;  // else "Off" is selected at every load
};
// The 24-line host's dialog of terminal n.
PortDialogStyle TerminalDialogStyle(int terminal);

class PortSettingsDialog : public QDialog {
  Q_OBJECT
  // The terminal's "Apply_At_Command" reads the AT text by this name.
  Q_PROPERTY(QString atCommands READ AtCommandsProperty)

 public:
  PortSettingsDialog(Host& host, int terminal, SerialControl& control, QWidget* parent = nullptr);
  PortSettingsDialog(Host& host, int terminal, SerialControl& control, PortDialogStyle style,
                     QWidget* parent = nullptr);

  int Terminal() const { return terminal_; }

  // The boxes; reading or writing one loads an unloaded dialog first.
  std::string ComPortText();
  void SetComPortText(const std::string& text);
  std::string AtCommandsText();
  void SetAtCommandsText(const std::string& text);

  // Reads the control into the options (LoadPortSettingsIntoDialog).
  void LoadPortSettingsIntoDialog();
  // OK: applies the pending values to the control; true when the dialog could hide.
  // A refusal is shown in a message box, or, given refusal, only written there (start-up
  // reads the port files unattended).
  bool ApplyPortSettings(std::string* refusal = nullptr);
  // Cancel (and Esc): the dialog is unloaded; its next use loads it again.
  void Cancel();
  bool IsLoaded() const { return loaded_; }
  // "Open": the port opened when closed and closed when open, a refusal in a message
  // box (or, given refusal, only written there); the status label then tells the
  // port's state.
  bool TogglePortOpen(std::string* refusal = nullptr);
  QPushButton* OpenButton() const { return openButton_; }
  QPushButton* LoginButton() const { return loginButton_; }
  QLabel* StatusLabel() const { return statusLabel_; }
  // What "login" does (the build's Force Login).
  std::function<void()> forceLogin;

  struct Pending {
    int comPort = 0;
    std::string baud, parity, dataBits, stopBits;
    int flow = 0;
  };
  const Pending& PendingValues() const { return pending_; }

  // Called after OK changed whether the port is open, so the terminal's "Port &Open"
  // check mark and "&Transmit Text File..." entry follow.
  std::function<void()> portStateChanged;

 protected:
  QString AtCommandsProperty();
  void reject() override;
  void showEvent(QShowEvent* e) override;

 private:
  void EnsureLoaded();
  void Select(QRadioButton* option);
  void Refused(const std::string& error, std::string* refusal);

  Host& host_;
  const int terminal_;
  SerialControl& control_;
  bool loaded_ = false;
  Pending pending_;

  QLineEdit* comPortBox_;
  QLineEdit* atBox_;
  PortDialogStyle style_;
  QLabel* settingsLabel_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* loginButton_ = nullptr;
  std::map<std::string, QRadioButton*> baud_, parity_, data_, stop_, echo_;
  std::map<int, QRadioButton*> flow_;
  std::map<QRadioButton*, std::function<void()>> clicks_;
};

// How the node windows reach a terminal's serial control (the terminal window owns it)
// and tell the terminal that its port's open state changed.
struct TerminalPorts {
  std::function<SerialControl*(int terminal)> control;
  std::function<void(int terminal)> portStateChanged;
};

// Registers the settings dialogs 0..24 and the start-up and save routines that use them.
void RegisterPortSettingsDialogs(Host& host, HostWindows& windows, TerminalPorts ports);

// Settings dialog n, loaded without being shown; nullptr for any n outside 0..24.
PortSettingsDialog* NodeSettingsDialog(HostWindows& windows, int n);

// Shows terminal window or settings dialog n for n = 0..24; any other n shows nothing.
void ShowNodeTerminalForm(HostWindows& windows, int n);
void ShowNodeSettingsForm(HostWindows& windows, int n);

// Writes the three port files from the dialogs' boxes and the terminals' controls.
void SaveNodeSettings(Host& host, HostWindows& windows, const TerminalPorts& ports);

// Hands one line of the named port file to its applier; other names apply nothing.
// Returns the applier's refusal.
std::string ApplyPortFileLine(PortFileAppliers& appliers, std::string_view file,
                              const std::string& line);

// Shows the dialog, puts the value into its com port box (else its AT box) and presses
// OK as start-up does, unattended: the refusal is returned, never shown; empty when OK
// applied.
std::string PressOkWith(PortSettingsDialog& dialog, const std::string& value, bool comPort);

// Start-up's appliers over the dialogs and the terminals' controls.
class DialogPortAppliers : public PortFileAppliers {
 public:
  DialogPortAppliers(HostWindows& windows, TerminalPorts ports)
      : windows_(windows), ports_(std::move(ports)) {}
  std::string ApplyNodeLineSettingsLine(const std::string& line) override;
  std::string ApplyNodeComPortLine(const std::string& line) override;
  std::string ApplyNodeModemCommandsLine(const std::string& line) override;

 private:
  HostWindows& windows_;
  TerminalPorts ports_;
};

}  // namespace vor
