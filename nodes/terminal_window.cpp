/*
 * Shows one serial line as a terminal window with menus for the port, its properties, a log and
 * sending a file. The port belongs to the host's pool, and the window only registers a view and
 * listens to the control's signals. Received text runs from the pool to ShowReceived, then to the
 * box, the log file and the widget; keystrokes go the other way through eventFilter and Send.
 * Dialogs and waits let other events run, so port state is read again after them. Menu ticks and
 * enables are taken from the port's actual state.
 */
#include "terminal_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cansend_dialog.h"
#include "host.h"
#include "host_windows.h"
#include "protocol.h"
#include "qtext.h"
#include "tokens.h"
#include "window_parts.h"

namespace vor {

namespace {

constexpr const char* kLogFilter = "Log Files (*.LOG)|*.log|All Files (*.*)|*.*";
constexpr const char* kTextFilter = "Text Files (*.TXT)|*.txt|All Files (*.*)|*.*";
// Start of the title while a log is open, and the whole title once it has been closed.
constexpr const char* kLogCaption = "MSComm Terminal";

// The widget shows the first kShownLineWidth characters of a line. It lays out a whole
// line on every change and every paint, so a caller's line without an end would cost
// more with each piece of it that arrives; the box itself keeps the line.
constexpr int kShownLineWidth = 1024;

// The box holds CR LF line ends; the widget shows each as one line break. column: the
// characters on the widget's last line so far, carried from one piece to the next.
QString ForWidget(const std::string& bytes, int& column) {
  std::string s;
  s.reserve(bytes.size());
  // A piece may begin in the middle of a line, so the carried column decides whether its first
  // bytes are still shown.
  bool keeping = column < kShownLineWidth;  // the rest of a character goes with its start
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      s.push_back('\n');
      // The LF of a CR LF pair is skipped here so that the pair makes one break, not two.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      column = 0;
      keeping = true;
      continue;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character and follow the decision made for its
    // first byte. The column counts bytes: a two-byte character starting at column 1023 is kept
    // whole and leaves it at 1025.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) keeping = column < kShownLineWidth;
    if (!keeping) continue;
    s.push_back(c);
    ++column;
  }
  return ToQString(s);
}

// Turns the widget's single line breaks back into the CR LF that the box holds, so the two can be
// compared and appended to.
std::string FromWidget(const QString& text) {
  std::string s = FromQString(text), out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\n') out += "\r\n";
    else out.push_back(c);
  }
  return out;
}

}  // namespace


// Terminals 0 and 1 share a caption. The word list starts at terminal 5, hence the offset: 5 reads
// entry 0 and 24 reads entry 19, the last. Other numbers give an empty caption.
std::string TerminalCaption(int terminal) {
  static constexpr const char* kWords[] = {
      "FIVE",      "SIX",      "SEVEN",     "EAGHT",     "nine",     "ten",
      "eleven",    "twelve",   "thirteen",  "fourteen",  "fifteen",  "sixteen",
      "seventeen", "eaghtteen", "nineteen", "twenty",    "twentyone", "twentytwo",
      "twentythree", "twentyfour"};
  switch (terminal) {
    case 0:
    case 1: return "Com Port Terminal (main Terminal #1)";
    case 2: return "MSComm Terminal ( NODE 2 TWO)";
    case 3: return "MSComm Terminal (NODE 3 THREE )";
    case 4: return "MSComm Terminal (NODE 4 FOUR)";
    default:
      if (terminal >= 5 && terminal <= 24)
        return "Com port Terminal (NODE " + std::to_string(terminal) + " " + kWords[terminal - 5] + ")";
      return "";
  }
}

// Terminals 0 and 1 are family A, 2 to 4 are B and the rest C. The control is fetched from the
// pool, so pool_ has to be initialised before comm_.
TerminalWindow::TerminalWindow(Host& host, HostWindows& windows, int terminal, QWidget* parent)
    : QMainWindow(parent),
      host_(host),
      windows_(windows),
      terminal_(terminal),
      line_(TerminalLine(terminal)),
      family_(terminal <= 1 ? Family::A : terminal <= 4 ? Family::B : Family::C),
      pool_(PortsOf(host)),
      comm_(pool_.Control(terminal)) {
  setWindowTitle(ToQString(TerminalCaption(terminal)));
  // The terminals have no close box: E&xit closes the port, the window stays.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* status = new QHBoxLayout;
  status->setContentsMargins(4, 2, 4, 2);
  status->addWidget(new QLabel(QStringLiteral("Status - "), central));
  label1_ = new QLabel(central);
  label1_->setObjectName(QStringLiteral("Label1"));
  status->addWidget(label1_, 1);
  v->addLayout(status);
  auto* rule = new QFrame(central);
  rule->setFrameShape(QFrame::HLine);
  rule->setStyleSheet(QStringLiteral("color: grey"));
  v->addWidget(rule);
  term_ = new QPlainTextEdit(central);
  term_->setObjectName(QStringLiteral("Term"));
  term_->setLineWrapMode(QPlainTextEdit::NoWrap);
  term_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  term_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lets eventFilter see each key before the text widget does.
  term_->installEventFilter(this);
  // The flag tells the operator's edits from the window's own writes; only the former make
  // ShowReceived read the widget back.
  connect(term_, &QPlainTextEdit::textChanged, this, [this] {
    if (!updatingTerm_) termEdited_ = true;
  });
  v->addWidget(term_, 1);
  setCentralWidget(central);
  resize(560, 360);

  // Has to come before the signals are connected and the entries enabled, since those handlers use
  // the menu actions.
  BuildMenus();

  // The pool pumps the port; the window shows a copy of what arrives (families B and C,
  // while a receive threshold is set; family A shows nothing).
  connect(&comm_, &SerialControl::OnComm, this, &TerminalWindow::HandleSerialEvent);
  // The callback holds a bare pointer to this window, so the destructor must take it back. The
  // threshold is tested at each arrival, so a change made in the menu applies at once.
  pool_.SetReceivedView(terminal_, [this](const std::string& text) {
    if (family_ != Family::A && comm_.RThreshold() > 0) ShowReceived(text);
  });
  connect(&comm_, &SerialControl::PortOpenChanged, this, &TerminalWindow::OnPortOpenChanged);
  ApplyEntryEnables();
}

TerminalWindow::~TerminalWindow() {
  // The port is the pool's: it stays (and is released without the drain when the host
  // ends); only this view goes.
  pool_.SetReceivedView(terminal_, nullptr);
  // The control outlives the window, so its signals are cut while the window's members still
  // exist.
  comm_.disconnect(this);
  if (logFd_ >= 0) ::close(logFd_);
}

// Compares the whole text with its ampersands, so "Port &Open" is found and "Port Open" is not.
// Gives null when there is no such entry.
QAction* TerminalWindow::Action(const QString& text) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

void TerminalWindow::BuildMenus() {
  QMenuBar* bar = NewMenuBar(this);
  setMenuBar(bar);
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  const bool files = host_.profile.terminalFiles;
  // In families A and C without the file profile this entry is never made and openLog_ stays null,
  // which is why later code tests it. When files is set it exists, so the connect below can rely
  // on it.
  if (family_ == Family::B || files) openLog_ = file->addAction(QStringLiteral("&Open Log File..."));
  closeLog_ = file->addAction(QStringLiteral("&Close Log File"));
  closeLog_->setEnabled(false);
  transmit_ = file->addAction(QStringLiteral("&Transmit Text File..."));
  transmit_->setEnabled(false);
  if (files) {  // else the entries are there and do nothing
    connect(openLog_, &QAction::triggered, this, &TerminalWindow::OpenLogFile);
    connect(closeLog_, &QAction::triggered, this, &TerminalWindow::CloseLogFile);
    connect(transmit_, &QAction::triggered, this, &TerminalWindow::TransmitTextFile);
  }
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this,
          [this] { DrainAndClosePort(); });

  QMenu* port = bar->addMenu(QStringLiteral("&CommPort"));
  if (family_ == Family::A && host_.profile.forceLoginEntry) {
    // Stays null for other terminals and profiles; ApplyEntryEnables checks for that.
    forceLogin_ = port->addAction(QStringLiteral("Force Login"));
    connect(forceLogin_, &QAction::triggered, this, &TerminalWindow::ForceLogin);
  }
  portOpen_ = port->addAction(QStringLiteral("Port &Open"));
  // Qt flips the tick on the click itself, before the port has done anything; SyncPortMenu then
  // sets it to the real state.
  portOpen_->setCheckable(true);
  connect(portOpen_, &QAction::triggered, this, [this] { MOpen_Click(); });
  connect(port->addAction(QStringLiteral("&Settings...")), &QAction::triggered, this,
          [this] { windows_.Show(WindowId::PortSettings, terminal_); });
  connect(port->addAction(QStringLiteral("&Dial Phone Number...")), &QAction::triggered, this,
          &TerminalWindow::DialNumber);
  hangUp_ = port->addAction(QStringLiteral("&Hang Up Phone"));
  hangUp_->setEnabled(false);
  connect(hangUp_, &QAction::triggered, this, &TerminalWindow::HangUpByDtr);
  if (family_ == Family::A) {
    connect(port->addAction(QStringLiteral("wait")), &QAction::triggered, this,
            &TerminalWindow::SendAnswer);
    connect(port->addAction(QStringLiteral("forceconnect")), &QAction::triggered, this,
            &TerminalWindow::SendAnswer);
    connect(port->addAction(QStringLiteral("Apply_At_Command")), &QAction::triggered, this,
            &TerminalWindow::SendAtCommandText);
  } else if (family_ == Family::C) {
    connect(port->addAction(QStringLiteral("Apply_at_command")), &QAction::triggered, this,
            &TerminalWindow::SendAtCommandText);
  }

  QMenu* props = bar->addMenu(QStringLiteral("&Properties"));
  connect(props->addAction(QStringLiteral("&InputLen...")), &QAction::triggered, this,
          &TerminalWindow::AskInputLen);
  connect(props->addAction(QStringLiteral("&RThreshold...")), &QAction::triggered, this,
          &TerminalWindow::AskRThreshold);
  connect(props->addAction(QStringLiteral("&SThreshold...")), &QAction::triggered, this,
          &TerminalWindow::AskSThreshold);
  connect(props->addAction(QStringLiteral("P&arityReplace...")), &QAction::triggered, this,
          &TerminalWindow::AskParityReplace);
  dtrEnable_ = props->addAction(QStringLiteral("&DTREnable"));
  dtrEnable_->setCheckable(true);
  dtrEnable_->setChecked(comm_.DTREnable());
  connect(dtrEnable_, &QAction::triggered, this, &TerminalWindow::ToggleDtrEnable);
  connect(props->addAction(QStringLiteral("&CDHolding...")), &QAction::triggered, this,
          [this] { ShowHolding("CDHolding"); });
  connect(props->addAction(QStringLiteral("CTSH&olding...")), &QAction::triggered, this,
          [this] { ShowHolding("CTSHolding"); });
  connect(props->addAction(QStringLiteral("DSRHo&lding...")), &QAction::triggered, this,
          [this] { ShowHolding("DSRHolding"); });

  if (family_ == Family::A) {
    QMenu* test = bar->addMenu(QStringLiteral("test"));
    connect(test->addAction(QStringLiteral("testmessage")), &QAction::triggered, this,
            &TerminalWindow::TestMessage);
    connect(test->addAction(QStringLiteral("basiccommand")), &QAction::triggered, this,
            &TerminalWindow::BasicCommand);
  }
}

// Applies to terminal 0 alone and only ever enables: a flag that is off leaves the entry as it is.
void TerminalWindow::ApplyEntryEnables() {
  if (terminal_ != 0) return;
  if (host_.state.win.portOpenEntryEnabled && portOpen_) portOpen_->setEnabled(true);
  if (host_.state.win.forceLoginEntryEnabled && forceLogin_) forceLogin_->setEnabled(true);
}

void TerminalWindow::ShowError(const std::string& text) {
  host_.dialogs.Message(text, host_.profile.programName, DialogButtons::Ok, DialogIcon::Exclamation);
}

// Reads the port instead of trusting the request, so a failed open loses its tick again. The
// transmit entry also stays off while a file is being sent.
void TerminalWindow::SyncPortMenu() {
  const bool open = comm_.PortOpen();
  portOpen_->setChecked(open);
  transmit_->setEnabled(open && !transmitting_);
  hangUp_->setEnabled(open);
}

void TerminalWindow::OnPortOpenChanged(bool) { SyncPortMenu(); }

// Toggles the port. The greeting needs no test for the direction: after a close, or an open that
// failed, Send finds the port closed and drops it.
void TerminalWindow::MOpen_Click() {
  std::string error;
  if (!comm_.SetPortOpen(!comm_.PortOpen(), error)) ShowError(error);
  SyncPortMenu();
  if (terminal_ == 0 && !host_.profile.mainPortGreeting.empty()) Send(host_.profile.mainPortGreeting);
}

void TerminalWindow::TakeReceived() { pool_.Take(terminal_); }

void TerminalWindow::PumpNodeChannel() { pool_.Pump(terminal_); }

// Text for a closed port is dropped and an output error is not shown, so callers that need to know
// must call Output themselves, as SendFile does.
void TerminalWindow::Send(const std::string& text) {
  if (!comm_.PortOpen()) return;
  std::string error;
  comm_.Output(text, error);
}

void TerminalWindow::DialNumber() {
  auto answer = host_.dialogs.Input("Enter Phone Number:", "Dial Number", lastDialled_);
  // Cancel counts as an empty answer, so it also clears the number offered the next time.
  lastDialled_ = answer.value_or("");
  if (lastDialled_.empty()) return;
  if (!comm_.PortOpen()) {
    // Opening goes through the menu's own handler, so on terminal 0 the greeting is sent ahead of
    // the dial command. The port is checked again because the open can fail.
    MOpen_Click();
    if (!comm_.PortOpen()) return;
  }
  // ATDT is the modem command for tone dialling; the answer "123" sends "ATDT123" and CR LF.
  Send("ATDT" + lastDialled_ + "\r\n");
}

// Raises DTR before dropping it, so the modem sees a falling line even when DTR was already low.
// Afterwards the setting from before the call is put back.
void TerminalWindow::HangUpByDtr() {
  const bool remembered = comm_.DTREnable();
  std::string error;
  bool ok = comm_.SetDTREnable(true, error) && comm_.SetDTREnable(false, error);
  // DTR stays low long enough for the modem to notice before it comes back.
  if (ok && comm_.PortOpen()) host_.events.Wait(comm_.HangUpHoldMs());
  // The call stands to the left of the && so that the old setting is restored even when an earlier
  // step failed.
  ok = comm_.SetDTREnable(remembered, error) && ok;
  if (!ok) ShowError(error);
  dtrEnable_->setChecked(comm_.DTREnable());
}

// ATA tells the modem to answer the call; the "wait" and "forceconnect" entries both end here.
void TerminalWindow::SendAnswer() { Send("ATA\r\n"); }

// Takes the commands from this terminal's settings dialog: its atCommands property when set,
// otherwise the text of its Text2 box. Without a dialog only the line end is sent.
void TerminalWindow::SendAtCommandText() {
  std::string at;
  if (QWidget* dialog = windows_.Window(WindowId::PortSettings, terminal_)) {
    QVariant v = dialog->property("atCommands");
    if (v.isValid()) at = FromQString(v.toString());
    else if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("Text2")))
      at = FromQString(box->text());
  }
  Send(at + "\r\n");
}

void TerminalWindow::ForceLogin() { vor::ForceLogin(host_); }

void TerminalWindow::TestMessage() { Send("time " + TimeText(host_.clock) + "\r\n"); }

void TerminalWindow::BasicCommand() {
  auto text = host_.dialogs.Input("bbscommand", host_.profile.programName, "");
  // Cancel sends a bare CR, just as an empty answer does. The line ends in CR alone, unlike the
  // modem commands.
  Send(text.value_or("") + "\r");
}

// Shared by the numeric properties through pointers to the control's getter and setter. The
// current value is offered as the default; Cancel or an empty answer changes nothing, and a text
// without a usable number is reported before the setter is reached.
void TerminalWindow::AskPortNumber(const char* prompt, const char* title, PortNumber get,
                                   SetPortNumber set) {
  auto answer = host_.dialogs.Input(prompt, title, std::to_string((comm_.*get)()));
  if (!answer || answer->empty()) return;
  auto n = LeadingInt16(*answer);
  std::string error;
  if (!n)
    ShowError("Invalid property value \"" + *answer + "\"");
  else if (!(comm_.*set)(*n, error))
    ShowError(error);
}

void TerminalWindow::AskInputLen() {
  AskPortNumber("Enter New InputLen:", "InputLen", &SerialControl::InputLen,
                &SerialControl::SetInputLen);
}

void TerminalWindow::AskRThreshold() {
  AskPortNumber("Enter New RThreshold:", "RThreshold", &SerialControl::RThreshold,
                &SerialControl::SetRThreshold);
}

void TerminalWindow::AskSThreshold() {
  AskPortNumber("Enter New SThreshold Value", "SThreshold", &SerialControl::SThreshold,
                &SerialControl::SetSThreshold);
}

// Unlike the numeric prompts, Cancel is not a way out: it clears the replacement just as an empty
// answer does. Only the first byte counts, so "ab" sets 'a'.
void TerminalWindow::AskParityReplace() {
  const char c = comm_.ParityReplace();
  auto answer = host_.dialogs.Input("Enter Replace Character", "ParityReplace",
                                    c ? std::string(1, c) : std::string());
  const std::string text = answer.value_or("");
  comm_.SetParityReplace(text.empty() ? '\0' : text[0]);
}

void TerminalWindow::ToggleDtrEnable() {
  std::string error;
  if (!comm_.SetDTREnable(!comm_.DTREnable(), error)) ShowError(error);
  // Qt has already flipped the tick, so after a refused change this puts it back to what the port
  // holds.
  dtrEnable_->setChecked(comm_.DTREnable());
}

// Any name other than the first two reads DSR, so a new line signal needs its own branch here.
void TerminalWindow::ShowHolding(const char* name) {
  bool held = false;
  const std::string n = name;
  if (n == "CDHolding") held = comm_.CDHolding();
  else if (n == "CTSHolding") held = comm_.CTSHolding();
  else held = comm_.DSRHolding();
  host_.dialogs.Message(n + " = " + (held ? "True" : "False"), host_.profile.programName);
}

std::string TerminalWindow::StatusText() const { return FromQString(label1_->text()); }

void TerminalWindow::HandleSerialEvent() {
  const int code = comm_.CommEvent();
  // Received text is taken before the label changes. Family A leaves it alone here, as its window
  // shows none.
  if (code == kEvReceive && family_ != Family::A) TakeReceived();
  const SerialEventTexts t = SerialEventTextsOf(code, family_ == Family::A);
  if (t.status) label1_->setText(QString::fromLatin1(t.status));
  if (!t.error) return;
  // An event may carry both texts; the error is written last and so is the one that stays on the
  // label. Only errors are reported to the host.
  label1_->setText(QString::fromLatin1(t.error));
  ReportSerialError(host_, line_, t.error);
}

void TerminalWindow::ShowReceived(const std::string& text) {
  // Remembered before the flag is cleared, because an edited widget must be redrawn in full below.
  const bool edited = termEdited_;
  if (termEdited_) {
    // The operator's edits win: the widget's text replaces the box before the new text is added to
    // it.
    display_.box = FromWidget(term_->toPlainText());
    termEdited_ = false;
  }
  // A copy, because AppendReceivedText changes the box in place and the old length is needed to
  // see what kind of change it was.
  const std::string before = display_.box;
  std::string& message = host_.state.ConsoleMessage;
  bool beep = false;
  const std::string shown = AppendReceivedText(display_, text, message, beep);
  if (beep) host_.hub->Beep();
  // Without this flag the writes below would look like the operator's edits through textChanged.
  updatingTerm_ = true;
  WriteLog(shown);
  // How much of the old text stays in front after a trim: a box of 16400 is over 16383 and keeps
  // 16400 - 4096 = 12304.
  const size_t kept = before.size() - (before.size() > kTermBoxLimit ? kTermBoxTrim : 0);
  // True only when the box is the old text with the shown text after it, with no trim, edit,
  // backspace or replaced selection. The size test must come first: compare throws if kept lies
  // beyond the end of a box that has shrunk.
  const bool pureAppend = display_.box.size() == kept + shown.size() &&
                          display_.box.compare(kept, shown.size(), shown) == 0 &&
                          before.size() <= kTermBoxLimit && !edited;
  if (pureAppend) {
    const QString more = ForWidget(shown, shownColumn_);
    if (!more.isEmpty()) {  // a line past its shown width changes nothing
      QTextCursor c = term_->textCursor();
      // The operator may have moved the caret, so it is sent to the end before inserting.
      c.movePosition(QTextCursor::End);
      c.insertText(more);
      term_->setTextCursor(c);
    }
  } else {
    // The whole box is drawn from its start, so the width count begins again and ends at the
    // column of the new last line.
    shownColumn_ = 0;
    term_->setPlainText(ForWidget(display_.box, shownColumn_));
    term_->moveCursor(QTextCursor::End);
  }
  updatingTerm_ = false;
}

// Waits for the output buffer to empty before closing. False comes only from Abort, which leaves
// the port open; Ignore closes it with data unsent, and Retry waits another kDrainWaitMs. A port
// that is already closed gives true.
bool TerminalWindow::DrainAndClosePort() {
  if (comm_.PortOpen()) {
    int64_t deadline = host_.clock.MonotonicMs() + kDrainWaitMs;
    // The port is tested on each round because the wait and the dialog run events, and one of them
    // may close it.
    while (comm_.PortOpen() && comm_.OutBufferCount() != 0) {
      if (host_.clock.MonotonicMs() >= deadline) {
        DialogAnswer a = host_.dialogs.Message("Data cannot be sent", host_.profile.programName,
                                               DialogButtons::AbortRetryIgnore,
                                               DialogIcon::Question);
        if (a == DialogAnswer::Abort) return false;
        if (a == DialogAnswer::Ignore) break;
        deadline = host_.clock.MonotonicMs() + kDrainWaitMs;
        continue;
      }
      host_.events.Wait(kPumpIntervalMs / 2);
    }
    std::string error;
    comm_.SetPortOpen(false, error);
    // In family C the log stays open across a closed port and ends by its menu entry or with the
    // window.
    if (family_ != Family::C) CloseLogFile();
  }
  SyncPortMenu();
  return true;
}

std::string TerminalWindow::FileDialogFolder() const { return host_.data.Root().string(); }

void TerminalWindow::OpenLogFile() {
  namespace fs = std::filesystem;
  // One log at a time: opening another would lose the descriptor in logFd_.
  if (LogOpen()) return;
  for (;;) {
    std::optional<std::string> name = host_.dialogs.ChooseFileName(
        "Open Communications Log File", FileDialogFolder(), kLogFilter);
    if (!name || name->empty()) return;
    const fs::path path(*name);
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    if (ec) return ShowError(ec.message());
    if (exists) {
      const DialogAnswer a =
          host_.dialogs.Message("Replace existing file - " + *name + "?", host_.profile.programName,
                                DialogButtons::YesNoCancel, DialogIcon::Question);
      // Cancel refuses only this name and goes back to the file dialog; cancelling that dialog
      // ends the whole attempt.
      if (a == DialogAnswer::Cancel) continue;
      // Yes removes the old file so that the log starts empty; No leaves it, and new text goes
      // after what it holds. A false result without an error means the file was already gone,
      // which is no failure.
      if (a == DialogAnswer::Yes && !fs::remove(path, ec) && ec) return ShowError(ec.message());
    }
    // Raw bytes, appended.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return ShowError(std::strerror(errno));
    logFd_ = fd;
    setWindowTitle(ToQString(std::string(kLogCaption) + " - " + path.filename().string()));
    if (openLog_) openLog_->setEnabled(false);
    closeLog_->setEnabled(true);
    return;
  }
}

// Does nothing when no log is open, so callers need not check. The title becomes the plain log
// caption, not the terminal's own.
void TerminalWindow::CloseLogFile() {
  if (!LogOpen()) return;
  ::close(logFd_);
  logFd_ = -1;
  setWindowTitle(QString::fromLatin1(kLogCaption));
  if (openLog_) openLog_->setEnabled(true);
  closeLog_->setEnabled(false);
}

// Goes on until all the text is written, since one write may take only part: of 100 bytes it may
// take 60, and the next round offers the other 40.
void TerminalWindow::WriteLog(const std::string& text) {
  size_t done = 0;
  // Tested on each round, as the log can be closed while the error dialog below is up.
  while (LogOpen() && done < text.size()) {
    const ssize_t n = ::write(logFd_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // A signal interrupted the write before it took anything, so it is repeated without asking the
    // operator.
    if (n < 0 && errno == EINTR) continue;
    // Retry writes the rest again; Cancel gives the log up.
    const std::string error = n < 0 ? std::strerror(errno) : "The log file takes no more text";
    if (host_.dialogs.Message(error, host_.profile.programName, DialogButtons::RetryCancel,
                              DialogIcon::Critical) != DialogAnswer::Retry) {
      CloseLogFile();
      return;
    }
  }
}

void TerminalWindow::TransmitTextFile() {
  namespace fs = std::filesystem;
  if (transmitting_) return;
  // Off while the dialogs are open, because transmitting_ is set only once SendFile runs. Each way
  // out with the window still there goes through SyncPortMenu, which sets the entry by the port's
  // state.
  transmit_->setEnabled(false);
  std::string name;
  for (;;) {
    std::optional<std::string> chosen =
        host_.dialogs.ChooseFileName("Send Text File", FileDialogFolder(), kTextFilter);
    if (!chosen || chosen->empty()) return SyncPortMenu();
    std::error_code ec;
    const bool exists = fs::exists(*chosen, ec);
    if (ec) {
      ShowError(ec.message());
      return SyncPortMenu();
    }
    if (exists) {
      name = *chosen;
      break;
    }
    // A missing file is reported and the choice is offered again.
    ShowError(*chosen + " not found!");
  }
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ShowError(std::strerror(errno));
    return SyncPortMenu();
  }
  // The descriptor is a local variable, so it can be closed even when the window was destroyed
  // during the sending.
  const bool stayed = SendFile(fd, name);
  ::close(fd);
  if (!stayed) return;  // the window is gone: nothing of it is touched
  transmitting_ = false;
  // Setting the flag also ends any loop still polling it.
  cancelSend_ = true;
  if (cancelWindow_) cancelWindow_->hide();
  SyncPortMenu();
}

// Returns false only when the window was destroyed meanwhile, and the caller must then touch no
// member. Cancel, a closed port, end of file and a reported error all give true while the window
// exists.
bool TerminalWindow::SendFile(int fd, const std::string& name) {
  // Events run while the port drains: the operator may close the port or the window,
  // or start a transmission in another terminal, whose end leaves this one going.
  QPointer<TerminalWindow> self(this);
  transmitting_ = true;
  cancelSend_ = false;
  if (!cancelWindow_) {
    // Made once and kept for later transmissions; the dialog is given cancelSend_, the flag that
    // both loops below watch.
    cancelWindow_ = new CancelSendDialog(cancelSend_, this);
    cancelWindow_->setAttribute(Qt::WA_QuitOnClose, false);
  }
  cancelWindow_->SetMessage(ToQString("Transmitting Text File - " + name));
  cancelWindow_->show();
  // The file's own bytes, piece by piece, up to the end the file has as it is read.
  const size_t piece = static_cast<size_t>(std::max(1, comm_.OutBufferSize()));
  std::string buffer(piece, '\0');
  while (!cancelSend_ && comm_.PortOpen()) {
    const ssize_t n = ::read(fd, buffer.data(), piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ShowError(std::strerror(errno));
      // The window may have gone while the message was up; the guarded pointer then turns to
      // false.
      return self;
    }
    if (n == 0) break;
    std::string error;
    if (!comm_.Output(buffer.substr(0, static_cast<size_t>(n)), error)) {
      ShowError(error);
      return self;
    }
    // Each piece has to leave the port before the next is read, so no more than one piece of the
    // file is waiting and Cancel takes effect soon.
    while (!cancelSend_ && comm_.PortOpen() && comm_.OutBufferCount() != 0) {
      host_.events.Wait(kPumpIntervalMs / 2);
      // Has to come straight after the wait, before the loop condition reads members of a window
      // that may be gone.
      if (!self) return false;
    }
  }
  return true;
}

// Abort in the drain dialog keeps the window open together with its port.
void TerminalWindow::closeEvent(QCloseEvent* e) {
  if (DrainAndClosePort()) e->accept();
  else e->ignore();
}

bool TerminalWindow::eventFilter(QObject* watched, QEvent* e) {
  // With the port closed, keys edit the widget as usual.
  if (watched == term_ && e->type() == QEvent::KeyPress && comm_.PortOpen()) {
    auto* k = static_cast<QKeyEvent*>(e);
    const std::string text = FromQString(k->text());
    // Keys without text, such as the arrows, are not sent and go on to the widget.
    if (!text.empty()) {
      Send(text);
      // Consumes the key. With local echo on it passes through, and the widget inserts it as an
      // edit, so the next received text starts from the widget's content.
      if (!host_.state.LocalEchoFlag) return true;  // sent, not shown
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace vor
