/*
 * Each radio button has a click routine that writes its value into the pending values, and loading
 * runs those same routines, so checked options and pending values move together. Loading reads the
 * serial control. OK takes the port number from its box, joins the pending values into one
 * settings text and hands port, text and flow control to the control in that order. A loaded flag
 * decides when the boxes are filled again: Cancel clears it, OK leaves it set, and every box
 * access checks it first. The free functions below use the same dialogs, shown or not, to save the
 * port files and to apply their lines at start-up.
 */
#include "port_settings_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "host.h"
#include "host_windows.h"
#include "qtext.h"
#include "serial.h"
#include "tokens.h"

namespace vor {

namespace {

// Indexed by terminal - 1, so terminal 1 takes the first word and terminal 24 the last; terminal 0
// has a caption of its own.
const char* const kNumberWords[] = {
    "ONE",      "TWO",       "THREE",     "FOUR",      "FIVE",       "SIX",
    "SEVEN",    "EAGHT",     "nine",      "ten",       "eleven",     "twelve",
    "thirteen", "fourteen",  "fifteen",   "sixteen",   "seventeen",  "eaghtteen",
    "nineteen", "twenty",    "twentyone", "twentytwo", "twentythree", "twentyfour"};

// Each text is at once the caption, the map key and the value put into the settings. The option
// list in the constructor names the entries by index, so a new rate must be added in both places.
const char* const kBauds[] = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};

// An auto-exclusive button that is checked cannot be unchecked from code, so exclusivity is lifted
// for the moment. setChecked emits no clicked signal, so the option's click routine does not run
// here.
void Uncheck(QRadioButton* b) {
  b->setAutoExclusive(false);
  b->setChecked(false);
  b->setAutoExclusive(true);
}

}  // namespace

std::string PortSettingsCaption(int terminal) {
  if (terminal == 0) return "Communication Settings for Node 0 Zero";
  if (terminal < 1 || terminal > 24) return {};
  return "Communication Settings NODE " + std::to_string(terminal) + " " +
         kNumberWords[terminal - 1];
}

int LineOfTerminal(int terminal) { return terminal <= 1 ? 1 : terminal; }

PortDialogStyle TerminalDialogStyle(int terminal) {
  PortDialogStyle s;
  s.caption = PortSettingsCaption(terminal);
  s.line = LineOfTerminal(terminal);
  s.settingsLabel = terminal == 0;
  return s;
}

PortSettingsDialog::PortSettingsDialog(Host& host, int terminal, SerialControl& control,
                                       QWidget* parent)
    : PortSettingsDialog(host, terminal, control, TerminalDialogStyle(terminal), parent) {}

// The dialog keeps references to host and control, so both must outlive it.
PortSettingsDialog::PortSettingsDialog(Host& host, int terminal, SerialControl& control,
                                       PortDialogStyle style, QWidget* parent)
    : QDialog(parent), host_(host), terminal_(terminal), control_(control), style_(std::move(style)) {
  setWindowTitle(ToQString(style_.caption));
  // A fixed border and no control box: the dialog ends by OK or Cancel only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Modeless, so show() returns at once; PressOkWith relies on this to fill and confirm a dialog
  // without waiting for the operator.
  setModal(false);

  auto* grid = new QGridLayout;
  // Builds one group of options: each button is stored in the given map under its value, and its
  // click routine passes that value on. The group box gives the buttons a common parent, which is
  // what makes them exclude one another.
  auto frame = [&](const char* title, int row, int col, auto& options,
                   std::initializer_list<std::pair<const char*, std::string>> items,
                   const char* prefix, std::function<void(const std::string&)> click) {
    auto* box = new QGroupBox(QString::fromLatin1(title));
    auto* lay = new QVBoxLayout(box);
    for (const auto& [caption, value] : items) {
      auto* b = new QRadioButton(QString::fromLatin1(caption));
      b->setObjectName(QString::fromLatin1(prefix) + ToQString(value));
      lay->addWidget(b);
      using Key = typename std::decay_t<decltype(options)>::key_type;
      // Flow control is keyed by number and the other groups by text, so the choice is made at
      // compile time: "2" becomes flow_[2], while "9600" stays a text key.
      if constexpr (std::is_same_v<Key, int>) options[std::stoi(value)] = b;
      else options[value] = b;
      // Kept in a map so that Select can run it without a real click. The value is copied because
      // the item list does not outlive the call that builds the group.
      clicks_[b] = [click, v = value] { click(v); };
      connect(b, &QRadioButton::clicked, this, [this, b] { clicks_[b](); });
    }
    grid->addWidget(box, row, col);
  };
  std::initializer_list<std::pair<const char*, std::string>> bauds = {
      {kBauds[0], kBauds[0]}, {kBauds[1], kBauds[1]}, {kBauds[2], kBauds[2]},
      {kBauds[3], kBauds[3]}, {kBauds[4], kBauds[4]}, {kBauds[5], kBauds[5]},
      {kBauds[6], kBauds[6]}, {kBauds[7], kBauds[7]}};
  frame("&Baud Rate", 0, 0, baud_, bauds, "baud", [this](const std::string& v) { pending_.baud = v; });
  frame("&Parity", 0, 1, parity_, {{"None", "N"}, {"Odd", "O"}, {"Even", "E"}}, "parity",
        [this](const std::string& v) { pending_.parity = v; });
  frame("&Data Bits", 1, 0, data_, {{"7", "7"}, {"8", "8"}}, "data",
        [this](const std::string& v) { pending_.dataBits = v; });
  frame("&Stop Bits", 1, 1, stop_, {{"1", "1"}, {"2", "2"}}, "stop",
        [this](const std::string& v) { pending_.stopBits = v; });
  frame("&Flow Control", 2, 0, flow_,
        {{"None", "0"}, {"Xon/Xoff", "1"}, {"RTS", "2"}, {"Xon/RTS", "3"}}, "flow",
        [this](const std::string& v) { pending_.flow = std::stoi(v); });
  // Echo is shared by every terminal and takes effect at once, without OK.
  frame("&Echo", 2, 1, echo_, {{"On", "On"}, {"Off", "Off"}}, "echo", [this](const std::string& v) {
    // Written straight to the host and not to the pending values, so Cancel does not take it back.
    if (style_.echoTakesEffect) host_.state.LocalEchoFlag = v == "On";
  });

  comPortBox_ = new QLineEdit;
  comPortBox_->setObjectName("Text1");
  atBox_ = new QLineEdit;
  atBox_->setObjectName("Text2");
  auto* boxes = new QGridLayout;
  boxes->addWidget(new QLabel("Com port"), 0, 0);
  boxes->addWidget(comPortBox_, 0, 1);
  boxes->addWidget(new QLabel("AT commands"), 1, 0);
  boxes->addWidget(atBox_, 1, 1);

  auto* ok = new QPushButton("OK");
  ok->setObjectName("OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("Cancel");
  connect(ok, &QPushButton::clicked, this, [this] { ApplyPortSettings(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
  auto* buttons = new QHBoxLayout;
  if (style_.loginButton) {
    loginButton_ = new QPushButton("login");
    loginButton_->setObjectName("login");
    // Looked up at the time of the click, so forceLogin may be set after construction.
    connect(loginButton_, &QPushButton::clicked, this, [this] {
      if (forceLogin) forceLogin();
    });
    buttons->addWidget(loginButton_);
  }
  if (style_.openButton) {
    openButton_ = new QPushButton("Open");
    openButton_->setObjectName("Open");
    connect(openButton_, &QPushButton::clicked, this, [this] { TogglePortOpen(); });
    buttons->addWidget(openButton_);
  }
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* main = new QVBoxLayout(this);
  if (style_.settingsLabel) {
    settingsLabel_ = new QLabel;
    settingsLabel_->setObjectName("Label1");
    main->addWidget(settingsLabel_);
  }
  if (style_.openButton) {
    statusLabel_ = new QLabel;
    statusLabel_->setObjectName("Label1");
    main->addWidget(statusLabel_);
  }
  main->addLayout(boxes);
  main->addLayout(grid);
  main->addLayout(buttons);
  // Ties the dialog to its layout's preferred size, so the operator cannot resize it.
  main->setSizeConstraint(QLayout::SetFixedSize);

  // Comes last because loading checks the options and fills the boxes and label made above.
  EnsureLoaded();
}

// Does its work once after construction and once after each Cancel. A dialog hidden by OK stays
// loaded and keeps its box texts and pending values.
void PortSettingsDialog::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  // The box shows the port the control is on, so that a save after a Cancel writes
  // the line's real port and not the "1" of a fresh box.
  comPortBox_->setText(QString::number(control_.CommPort()));
  // The AT text is not read from the control, so a reload after Cancel starts with an empty box.
  atBox_->clear();
  LoadPortSettingsIntoDialog();
}

// setChecked alone would show the option but leave its pending value unset, so the click routine
// is run as well.
void PortSettingsDialog::Select(QRadioButton* option) {
  option->setChecked(true);
  clicks_[option]();
}

// Clears everything first, so a setting with no matching option leaves its group unchecked and its
// pending value empty (flow: 0). The two text boxes are not touched.
void PortSettingsDialog::LoadPortSettingsIntoDialog() {
  pending_ = Pending{};
  for (auto* group : {&baud_, &parity_, &data_, &stop_, &echo_})
    for (auto& [k, b] : *group) Uncheck(b);
  for (auto& [k, b] : flow_) Uncheck(b);
  const std::string& s = control_.Settings();
  if (settingsLabel_ && host_.profile.mainSettingsShowText) settingsLabel_->setText(ToQString(s));
  // The fields after the first comma are read at fixed distances from it. In "9600,n,8,1" the
  // comma is at 4, so parity is at 5, data bits at 7 and stop bits at 9. A shorter text leaves the
  // later groups unchecked.
  const size_t p = s.find(',');
  if (p != std::string::npos) {
    const double baud = LeadingNumber(std::string_view(s).substr(0, p));
    for (const char* b : kBauds)
      if (baud == std::stod(b)) Select(baud_[b]);
    if (p + 1 < s.size()) {
      // The option keys are upper case, so "n" selects "N" and OK later writes the letter in upper
      // case.
      auto it = parity_.find(UpperAscii(s.substr(p + 1, 1)));
      if (it != parity_.end()) Select(it->second);
    }
    // Only these two positions are read: "9600,n,8,1".
    if (p + 3 < s.size()) {
      auto it = data_.find(s.substr(p + 3, 1));
      if (it != data_.end()) Select(it->second);
    }
    if (p + 5 < s.size()) {
      auto it = stop_.find(s.substr(p + 5, 1));
      if (it != stop_.end()) Select(it->second);
    }
  }
  auto f = flow_.find(control_.Handshaking());
  if (f != flow_.end()) Select(f->second);
  // Selecting runs the echo click, which writes the flag's present value back, so loading does not
  // change it.
  Select(echo_[style_.echoTakesEffect && host_.state.LocalEchoFlag ? "On" : "Off"]);
}

bool PortSettingsDialog::TogglePortOpen(std::string* refusal) {
  std::string error;
  const bool ok = control_.SetPortOpen(!control_.PortOpen(), error);
  if (!ok) Refused(error, refusal);
  // The control is asked again, so after a refusal the label shows the state the port is really
  // in.
  if (statusLabel_)
    statusLabel_->setText(control_.PortOpen() ? "port opened." : " port Closed.");
  return ok;
}

void PortSettingsDialog::Refused(const std::string& error, std::string* refusal) {
  if (refusal) *refusal = error;
  else host_.dialogs.Message(error, "", DialogButtons::Ok, DialogIcon::Exclamation);
}

// Works in the order port, settings, flow control and stops at the first refusal, leaving the
// dialog up. Settings already accepted by then stay in the control.
bool PortSettingsDialog::ApplyPortSettings(std::string* refusal) {
  EnsureLoaded();
  const std::optional<int> port = LeadingInt16(FromQString(comPortBox_->text()));
  if (!port) {
    Refused("Invalid port number", refusal);
    return false;
  }
  pending_.comPort = *port;
  const int oldPort = control_.CommPort();
  if (pending_.comPort != oldPort) {
    std::string error;
    const bool wasOpen = control_.PortOpen();
    // An open port is closed, renumbered and opened again; a closed one is only renumbered. Each
    // step runs only if the one before succeeded, so error holds the reason of the first failure.
    bool ok = !wasOpen || control_.SetPortOpen(false, error);
    if (ok) ok = control_.SetCommPort(pending_.comPort, error);
    if (ok && wasOpen) ok = control_.SetPortOpen(true, error);
    if (!ok) {
      Refused(error, refusal);
      std::string ignored;
      // The old number goes back only when the port is closed; if closing was what failed, the
      // number was never changed. The separate text keeps this call from replacing the reason
      // already reported.
      if (!control_.PortOpen()) control_.SetCommPort(oldPort, ignored);
      if (wasOpen && portStateChanged) portStateChanged();  // it stays closed
      return false;
    }
    if (wasOpen && portStateChanged) portStateChanged();
  }
  // Gives, for example, "9600,N,8,1". A group with nothing selected contributes an empty field, as
  // the commas are written regardless.
  const std::string settings =
      pending_.baud + "," + pending_.parity + "," + pending_.dataBits + "," + pending_.stopBits;
  host_.state.NodeLineSettings[static_cast<size_t>(style_.line)] = settings;
  std::string error;
  if (!control_.SetSettings(settings, error)) {
    Refused(error, refusal);
    return false;
  }
  if (!control_.SetHandshaking(pending_.flow, error)) {
    Refused(error, refusal);
    return false;
  }
  // The dialog stays loaded, so SaveNodeSettings can later read the texts the operator confirmed.
  hide();
  return true;
}

void PortSettingsDialog::Cancel() {
  hide();
  loaded_ = false;
}

// The base class is not called, so the dialog emits neither rejected nor finished.
void PortSettingsDialog::reject() { Cancel(); }

// Loads before the dialog appears, so one reopened after Cancel shows the control's present
// values.
void PortSettingsDialog::showEvent(QShowEvent* e) {
  EnsureLoaded();
  QDialog::showEvent(e);
}

std::string PortSettingsDialog::ComPortText() {
  EnsureLoaded();
  return FromQString(comPortBox_->text());
}

void PortSettingsDialog::SetComPortText(const std::string& text) {
  // Must come before the write: a later load would replace the new text with the control's port
  // number.
  EnsureLoaded();
  comPortBox_->setText(ToQString(text));
}

std::string PortSettingsDialog::AtCommandsText() {
  EnsureLoaded();
  return FromQString(atBox_->text());
}

QString PortSettingsDialog::AtCommandsProperty() { return ToQString(AtCommandsText()); }

void PortSettingsDialog::SetAtCommandsText(const std::string& text) {
  EnsureLoaded();
  atBox_->setText(ToQString(text));
}

// Also gives nullptr when no settings dialog could be made for the terminal, so callers test the
// result.
PortSettingsDialog* NodeSettingsDialog(HostWindows& windows, int n) {
  if (n < 0 || n >= kTerminals) return nullptr;
  return qobject_cast<PortSettingsDialog*>(windows.Window(WindowId::PortSettings, n));
}

void ShowNodeTerminalForm(HostWindows& windows, int n) {
  if (n >= 0 && n < kTerminals) windows.Show(WindowId::Terminal, n);
}

void ShowNodeSettingsForm(HostWindows& windows, int n) {
  if (n >= 0 && n < kTerminals) windows.Show(WindowId::PortSettings, n);
}

// Com ports and AT texts come from the boxes, including text typed but not yet confirmed, while
// line settings come from the controls. Reading a cancelled dialog loads it again, which gives the
// control's port and an empty AT text. A terminal without a dialog or control keeps the default
// entry.
void SaveNodeSettings(Host& host, HostWindows& windows, const TerminalPorts& ports) {
  NodeSettingsValues v;
  for (int n = 0; n < kTerminals; ++n) {
    const auto i = static_cast<size_t>(n);
    if (PortSettingsDialog* d = NodeSettingsDialog(windows, n)) {
      v.comPorts[i] = d->ComPortText();
      v.modemCommands[i] = d->AtCommandsText();
    }
    if (SerialControl* c = ports.control ? ports.control(n) : nullptr) v.lineSettings[i] = c->Settings();
  }
  WriteNodeSettingsFiles(host, v);
}

// Goes to the control without passing through the dialog, whose options may then be older than the
// control. A line that does not parse returns an empty text, just as success does.
std::string DialogPortAppliers::ApplyNodeLineSettingsLine(const std::string& line) {
  auto r = ParseLineSettingsRecord(line);
  if (!r || !ports_.control) return {};
  std::string error;
  if (SerialControl* c = ports_.control(r->terminal)) c->SetSettings(r->value, error);
  return error;  // a refused text leaves the terminal as it was
}

namespace {

// Start-up's com port and AT text records: the value goes into dialog n's box and its
// OK is pressed; a refusal is returned, not shown.
std::string ApplyDialogRecord(HostWindows& windows, const std::string& line, bool comPort) {
  // The returned text names the terminal, as in "terminal 3: Invalid port number". An unreadable
  // record or a terminal without a dialog is passed over with an empty text.
  auto r = ParseTextRecord(line);
  if (!r) return {};
  PortSettingsDialog* d = NodeSettingsDialog(windows, r->terminal);
  if (!d) return {};
  std::string refusal = PressOkWith(*d, r->value, comPort);
  if (refusal.empty()) return {};
  return "terminal " + std::to_string(r->terminal) + ": " + refusal;
}

}  // namespace

std::string PressOkWith(PortSettingsDialog& d, const std::string& value, bool comPort) {
  d.show();
  // A dialog may have been loaded before the line settings were applied: its OK must
  // apply the settings the control holds now, not those of its load.
  d.LoadPortSettingsIntoDialog();
  if (comPort) d.SetComPortText(value);
  else d.SetAtCommandsText(value);
  std::string refusal;
  // A successful OK hides the dialog again; after a refusal it stays visible with the value in its
  // box.
  if (d.ApplyPortSettings(&refusal)) return {};
  // Empty means success to the callers, so a refusal without a text gets a word of its own.
  return refusal.empty() ? std::string("refused") : refusal;
}

std::string DialogPortAppliers::ApplyNodeComPortLine(const std::string& line) {
  return ApplyDialogRecord(windows_, line, true);
}

// Pressing OK here applies the port number and line settings again as well; the AT text itself
// just stays in its box for later use.
std::string DialogPortAppliers::ApplyNodeModemCommandsLine(const std::string& line) {
  return ApplyDialogRecord(windows_, line, false);
}

std::string ApplyPortFileLine(PortFileAppliers& appliers, std::string_view file,
                              const std::string& line) {
  if (EqualsIgnoreCase(file, kLineSettingsFile)) return appliers.ApplyNodeLineSettingsLine(line);
  if (EqualsIgnoreCase(file, kComPortsFile)) return appliers.ApplyNodeComPortLine(line);
  if (EqualsIgnoreCase(file, kModemCommandsFile)) return appliers.ApplyNodeModemCommandsLine(line);
  return {};
}

// The routines keep references to host and windows, which must outlive them, and their own copies
// of ports.
void RegisterPortSettingsDialogs(Host& host, HostWindows& windows, TerminalPorts ports) {
  windows.Register(WindowId::PortSettings, [&host, ports](int n) -> QWidget* {
    if (n < 0 || n >= kTerminals || !ports.control) return nullptr;
    SerialControl* c = ports.control(n);
    if (!c) return nullptr;
    auto* d = new PortSettingsDialog(host, n, *c);
    // Binds the terminal number, so the dialog can report a change without knowing who listens.
    d->portStateChanged = [ports, n] {
      if (ports.portStateChanged) ports.portStateChanged(n);
    };
    return d;
  });
  windows.hooks.saveNodeSettings = [&host, &windows, ports] { SaveNodeSettings(host, windows, ports); };
  // Start-up reads the three files and hands each line here with its file's name.
  windows.hooks.applyPortSettingsLine = [&windows, ports](const std::string& file,
                                                          const std::string& line) {
    // Made afresh for each line, which is enough because the appliers keep nothing from one line
    // to the next.
    DialogPortAppliers appliers(windows, ports);
    return ApplyPortFileLine(appliers, file, line);
  };
}

}  // namespace vor
