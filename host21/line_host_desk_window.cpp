#include "line_host_desk_window.h"

#include <QGridLayout>
#include <QMenu>
#include <charconv>

#include "help_window.h"
#include "host.h"
#include "host_windows.h"
#include "keyboard_keys.h"
#include "program_store.h"
#include "protocol.h"
#include "qtext.h"

namespace vor {

namespace {

// 1..28 for the captions "F1".."F28", else 0.
int FunctionKeyOf(const QString& caption) {
  if (caption.size() < 2 || caption[0] != 'F') return 0;
  const std::string digits = FromQString(caption.mid(1));
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The digits must fill the rest of the caption, so "F1x" gives 0 although it starts with a valid
  // number. "F0" and "F29" parse but fail the range test below.
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return n >= 1 && n <= kFunctionKeys ? n : 0;
}

// Both ends are included: 1 and 14 give fourteen captions, "F1" to "F14".
QStringList FunctionKeyRow(int first, int last) {
  QStringList row;
  for (int n = first; n <= last; ++n) row << QString("F%1").arg(n);
  return row;
}

}  // namespace

LineHostKeyboardWindow::LineHostKeyboardWindow(Host& host, HostWindows& windows, QWidget* parent)
    : KeyboardWindow(host, windows, parent) {
  // Fixed border; no minimize, maximize or close box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Grid()->setSizeConstraint(QLayout::SetFixedSize);
  // PressKey compares these captions exactly, including case, so renaming a key here means
  // changing it there too.
  AddKeyRow(FunctionKeyRow(1, 14));
  AddKeyRow(FunctionKeyRow(15, 28));
  AddKeyRow({"Run", "LIST", "Break", "BBS<CR>"});
  AddKeyRow({"Prompt", "prompt2", "BBS", "Nodelist", "Calc", "Node2", "Node3", "Node4"});
  prompt_ = new QRadioButton("Prompt", this);
  prompt_->setObjectName("optPrompt");
  qbasic_ = new QRadioButton("Qbasic", this);
  qbasic_->setObjectName("optQbasic");
  // Read once, so that both options share one row, each two columns wide.
  const int row = NextRow();
  Grid()->addWidget(prompt_, row, 0, 1, 2);
  Grid()->addWidget(qbasic_, row, 2, 1, 2);
  // Radio buttons with the same parent exclude each other, so ENTER goes to the console until
  // "Qbasic" is picked.
  prompt_->setChecked(true);  // the load selects "Prompt"
}

void LineHostKeyboardWindow::PressKey(const QString& caption) {
  HostState& st = host_.state;
  // Zero means the caption is no function key and the tests go on. The key number, from 1 to 28,
  // is passed on unchanged.
  if (const int key = FunctionKeyOf(caption)) return host21::RunFunctionKey(host_, key);
  if (caption == "ENTER") return host21::KeyboardEnter(host_, qbasic_->isChecked());
  if (caption == "BBS<CR>") return host21::KeyboardBbsEnter(host_);
  if (caption == "Break") return host21::KeyboardBreak(host_);
  if (caption == "Run") return StartProgramRun(host_);
  if (caption == "LIST") {
    // Only raises the flag; no listing is produced in this call.
    st.ListingFlag = "1";
    return;
  }
  // The number goes to Show together with the window's id: the three port settings keys share one
  // id and differ only in it, while the other windows take 0.
  static const struct {
    const char* caption;
    WindowId id;
    int number;
  } kShows[] = {
      {"Prompt", WindowId::Console, 0},      {"prompt2", WindowId::SecondConsole, 0},
      {"BBS", WindowId::BbsWindow, 0},       {"Nodelist", WindowId::NodeList, 0},
      {"Calc", WindowId::Calculator, 0},     {"Node2", WindowId::PortSettings, 2},
      {"Node3", WindowId::PortSettings, 3},  {"Node4", WindowId::PortSettings, 4},
  };
  for (const auto& s : kShows)
    if (caption == QLatin1String(s.caption)) return windows_.Show(s.id, s.number);
  KeyboardWindow::PressKey(caption);
}

LineHostBbsWindow::LineHostBbsWindow(Host& host, HostWindows& windows, QWidget* parent)
    : BbsWindow(host, windows, parent) {
  QMenuBar* bar = OwnMenuBar();
  // Makes one menu handler per window. The inner lambda holds its own copy of id, so it stays
  // valid after this constructor has returned; passing this as the action's context ends the
  // connection when the window is destroyed.
  auto show = [this](WindowId id) { return [this, id] { windows_.Show(id, 0); }; };
  QMenu* prompt = bar->addMenu("Prompt");
  prompt->addAction("Prompt show", this, show(WindowId::Console));
  // "Run" sets the scene running again, the counterpart of "Pause".
  prompt->addAction("Run", this, [this] { host_.state.SceneMode = 0; });
  prompt->addAction("Pause", this, [this] { host_.state.SceneMode = 1; });
  prompt->addAction("Source Form", this, show(WindowId::SourceEditor));
  prompt->addAction("Keyboard", this, show(WindowId::Keyboard));
  prompt->addAction("Prompt2", this, show(WindowId::SecondConsole));
  QMenu* modem = bar->addMenu("modem");
  // Line 1's login request, as line 1's dialog's "login" but without showing this
  // window; the pump sends it while the port is open.
  modem->addAction("Login", this, [this] { AppendNodeOutput(host_, 1, "BBS@OPEN\r\n"); });
  QMenu* radio = bar->addMenu("Radio");
  radio->addAction("BBSTimer", this, show(WindowId::BbsTimer));
}

// The factories hold references to host and windows and run when a window is wanted, so both
// objects must outlive the registrations. The int they receive is ignored, because none of these
// windows comes in numbered copies.
void RegisterLineHostDeskWindows(Host& host, HostWindows& windows) {
  windows.Register(WindowId::Keyboard, [&host, &windows](int) -> QWidget* {
    return new LineHostKeyboardWindow(host, windows);
  });
  windows.Register(WindowId::BbsWindow, [&host, &windows](int) -> QWidget* {
    return new LineHostBbsWindow(host, windows);
  });
  windows.Register(WindowId::HelpViewer, [&host](int) -> QWidget* { return new HelpWindow(host); });
}

}  // namespace vor
