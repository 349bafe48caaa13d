#include "host_windows.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include "console_window.h"
#include "host.h"
#include "qtext.h"

namespace vor {

const char* WindowCaption(WindowId id) {
  switch (id) {
    case WindowId::Console: return "Vorlash BASIC";
    case WindowId::SourceEditor: return "Source editor";
    case WindowId::SecondConsole: return "Prompt 2";
    case WindowId::Variables: return "Variables";
    case WindowId::Debug: return "Debug";
    case WindowId::TimerProgramViewer: return "Timer programs";
    case WindowId::Terminal: return "Terminal";
    case WindowId::PortSettings: return "Port settings";
    case WindowId::NodeList: return "Node list";
    case WindowId::BbsWindow: return "BBS";
    case WindowId::MenuBar: return "Menu";
    case WindowId::LoginDialog: return "Login";
    case WindowId::Chat: return "Chat";
    case WindowId::Listener: return "Telnet listener";
    case WindowId::SpreadsheetLink: return "Spreadsheet link";
    case WindowId::Graphics: return "Graphics";
    case WindowId::DrawingEditor: return "Drawing editor";
    case WindowId::SceneBrowser: return "Scene objects";
    case WindowId::Midi: return "MIDI";
    case WindowId::Tone: return "Tone";
    case WindowId::Play: return "Play";
    case WindowId::Speech: return "Speech";
    case WindowId::Joystick: return "Joystick";
    case WindowId::Calculator: return "Calculator";
    case WindowId::Keyboard: return "Keyboard";
    case WindowId::ProgramPicker: return "Programs";
    case WindowId::TerminalLauncher: return "terminal windows";
    case WindowId::BbsTimer: return "BBS Timer Window";
    case WindowId::MediaRemote: return "WinAmpControl";
    case WindowId::Character: return "Living Actor Controll form";
    case WindowId::DrawingPreview: return "CAD";
    case WindowId::HelpViewer: return "Help";
  }
  return "";
}

HostWindows::HostWindows(Host& host) : host_(host) {}

HostWindows::~HostWindows() {
  for (auto& [key, w] : windows_)
    if (w) delete w.data();
}

void HostWindows::Register(WindowId id, Factory factory) { factories_[id] = std::move(factory); }

QWidget* HostWindows::Existing(WindowId id, int number) const {
  auto it = windows_.find({id, number});
  return it == windows_.end() ? nullptr : it->second.data();
}

QWidget* HostWindows::MakePlaceholder(WindowId id, int number) {
  auto* w = new QWidget;
  QString caption = QString::fromLatin1(WindowCaption(id));
  if (id == WindowId::Terminal || id == WindowId::PortSettings) caption += QString(" %1").arg(number);
  w->setWindowTitle(caption);
  w->resize(320, 200);
  return w;
}

QWidget* HostWindows::Window(WindowId id, int number) {
  if (id == WindowId::Console) return console;
  if (QWidget* w = Existing(id, number)) return w;
  auto f = factories_.find(id);
  QWidget* w = f != factories_.end() ? f->second(number) : MakePlaceholder(id, number);
  if (w) {
    windows_[{id, number}] = w;
    if (onMade) onMade(w);
  }
  return w;
}

void HostWindows::Present(QWidget* w, bool behind) {
  if (!w) return;
  // A window raised or given the keyboard for someone else's work would take what the
  // operator types next.
  w->setAttribute(Qt::WA_ShowWithoutActivating, behind);
  w->show();
  if (behind) return;
  // The BBS window's menus come in front with it: whatever was stacked on its bar since
  // would keep the bar covered.
  if (w == Existing(WindowId::BbsWindow))
    if (QWidget* bar = Existing(WindowId::MenuBar); bar && bar->isVisible()) bar->raise();
  w->raise();
}

void HostWindows::Show(WindowId id, int number) {
  Present(Window(id, number), !host_.guardedDialogs.OperatorAsking());
}

bool HostWindows::OperatorInCall() const {
  const QWidget* active = QApplication::activeWindow();
  if (!active) return false;
  for (WindowId id : {WindowId::BbsWindow, WindowId::MenuBar, WindowId::LoginDialog})
    if (active == Existing(id)) return true;
  return false;
}

void HostWindows::ShowInCall(WindowId id) {
  QWidget* w = Window(id, 0);
  if (!w) return;
  const bool behind = !host_.guardedDialogs.OperatorAsking() && !OperatorInCall();
  Present(w, behind);
  if (!behind) w->activateWindow();
}

void HostWindows::Hide(WindowId id, int number) {
  QWidget* w = Existing(id, number);
  if (!w) return;
  // The login dialog the operator is typing into hands the keyboard on to the call's BBS
  // window as it goes. Left to the window manager, the keyboard goes back to whichever
  // window had it before the dialog, which on a busy machine can be the console.
  const bool keysGoOn = id == WindowId::LoginDialog && w->isActiveWindow();
  w->hide();
  if (!keysGoOn) return;
  if (QWidget* bbs = Existing(WindowId::BbsWindow); bbs && bbs->isVisible()) {
    Present(bbs, false);
    bbs->activateWindow();
  }
}

void HostWindows::ClearConsoleWindow() {
  if (console) console->ClearScreen();
  else host_.state.ConsolePrinted.clear();
}

void HostWindows::ConsoleFontChanged() {
  if (console) console->ApplyFont();
}

void HostWindows::BridgeTimerChanged() {
  if (console) console->ApplyBridgeTimer();
}

void HostWindows::Beep() { QApplication::beep(); }

void HostWindows::ClipboardChanged() {
  if (QGuiApplication::clipboard())
    QGuiApplication::clipboard()->setText(ToQString(host_.state.win.clipboardText));
}

size_t HostWindows::ConsoleLineFit(const std::string& line) {
  return console ? console->LineFit(line) : line.size();
}

void HostWindows::TextChanged(WindowId id) {
  for (auto& l : textListeners) l(id);
}

void HostWindows::EndProgram() {
  // Ending the process is main()'s to decide: the windows may live in a client's process.
  if (onEndProgram) onEndProgram();
}

}  // namespace vor
