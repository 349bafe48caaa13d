/*
 * Lets the user edit a program text that lives in the host's state, and runs it from a timer. The
 * text in the host is the one that counts: typing is copied into it at once, the runner reads it
 * there, and a change made by a running line is copied back to the box. shown_ remembers what the
 * box and the host last agreed on, which is how either side's change is noticed. The menus act
 * mostly by setting host state or by asking the hub to show a window.
 */
#include "source_editor_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>

#include "console_window.h"
#include "host.h"
#include "qtext.h"
#include "source_runner.h"
#include "startup.h"
#include "window_parts.h"

namespace vor {

SourceEditorWindow::SourceEditorWindow(Host& host, QWidget* parent)
    : QMainWindow(parent), host_(host) {
  setObjectName("SOURCE");
  setWindowTitle("SOURCE");
  auto* central = new QWidget(this);
  setCentralWidget(central);
  text1_ = new QPlainTextEdit(central);
  text1_->setObjectName("Text1");
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BuildMenus();
  resize(TwipsToPixelsX(this, 7200), TwipsToPixelsY(this, 6000));

  // A text a statement wrote before the window was loaded stands in place of the
  // design text.
  std::string& store = host_.state.win.sourceEditorText;
  if (store.empty() && !host_.profile.sourceEditor.emptyAtLoad) store = kInitialSourceText;
  ShowText();
  // Connected after the first ShowText, and showing_ mutes it during later ones, so filling the
  // box is not taken for typing. Setting shown_ along with the store keeps the next tick from
  // putting the same text back into the box.
  connect(text1_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    host_.state.win.sourceEditorText = TextFromEditBox(FromQString(text1_->toPlainText()));
    shown_ = host_.state.win.sourceEditorText;
  });

  connect(&timer1_, &WindowTimer::timeout, this, &SourceEditorWindow::Tick);
  timer1_.setInterval(host_.profile.timers.sourceEditor);
  // Both conditions count: an idle runner alone is not enough, because a text changed from
  // elsewhere still needs a tick to reach the box.
  timer1_.setRestWhile([this] {
    return SourceRunTickIdle(host_.state, runPosition_) &&
           host_.state.win.sourceEditorText == shown_;
  });
  timer1_.start();
}

// shown_ holds the store's form of the text, not the box's converted one, so that later
// comparisons with the store are like for like.
void SourceEditorWindow::ShowText() {
  showing_ = true;
  shown_ = host_.state.win.sourceEditorText;
  text1_->setPlainText(ToQString(EditBoxText(shown_)));
  showing_ = false;
}

void SourceEditorWindow::TextStoreChanged() {
  // Refilling the box resets its caret and undo history, so it is done only for a real difference.
  if (host_.state.win.sourceEditorText != shown_) ShowText();
}

void SourceEditorWindow::Tick() {
  // The runner takes its line before running it, so the line may change the text.
  SourceRunTick(host_, host_.state.win.sourceEditorText, runPosition_);
  // Follows the run, so that a line which rewrites the text is seen in the same tick.
  TextStoreChanged();
}

void SourceEditorWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  const QRect outer = frameGeometry();
  const int w = outer.width() - TwipsToPixelsX(this, 200);
  const int h = outer.height() - TwipsToPixelsY(this, 800);
  // The central widget has no layout, so the box gets its size here. A window smaller than the
  // margins leaves it as it was.
  if (w > 0 && h > 0) text1_->setGeometry(0, 0, w, h);
}

void SourceEditorWindow::BuildMenus() {
  QMenuBar* bar = NewMenuBar(this);
  setMenuBar(bar);
  // Makes one handler per window; id is copied into it, since the handler is called long after
  // BuildMenus has returned.
  auto show = [this](WindowId id) { return [this, id] { host_.hub->Show(id, 0); }; };

  QMenu* file = bar->addMenu("FILE");
  file->addAction("EXIT", this, [this] {
    if (host_.profile.sourceEditorExitEnds && host_.profile.shutDown) host_.profile.shutDown(host_);
  });

  QMenu* edit = bar->addMenu("EDIT");
  edit->addAction("CUT");
  edit->addAction("COPY");
  edit->addAction("PASTE");
  edit->addAction("PASTE PROMPT", this, [this] {
    // The clipboard goes to the end of the console's input line; the editor text is not touched.
    if (QClipboard* c = QGuiApplication::clipboard())
      host_.state.ConsoleInputLine += FromQString(c->text());
  });

  QMenu* win = bar->addMenu("WIN");
  const SourceEditorBuild& build = host_.profile.sourceEditor;
  win->addAction("chat", this, show(WindowId::Chat));
  if (build.terminalEntry) win->addAction("Comterm", this, show(WindowId::Terminal));
  win->addAction("Nodelist", this, show(WindowId::NodeList));
  win->addAction("PROMPT", this, show(WindowId::Console));
  win->addAction("GR", this, show(WindowId::Graphics));
  win->addAction("KEYBOARD", this, show(WindowId::Keyboard));
  win->addAction("Variables", this, show(WindowId::Variables));
  win->addAction("tone", this, show(WindowId::Tone));
  win->addAction("Calculator", this, show(WindowId::Calculator));
  win->addAction("joystick", this, show(WindowId::Joystick));
  win->addAction("Midi", this, show(WindowId::Midi));
  win->addAction("Speech", this, show(WindowId::Speech));
  win->addAction("Caddatabase", this, show(WindowId::SceneBrowser));
  win->addAction("Program Data Base", this, show(WindowId::TimerProgramViewer));
  for (const auto& [caption, id] : build.moreWindows)
    win->addAction(ToQString(caption), this, show(id));

  QMenu* run = bar->addMenu("RUN");
  // Only the status word changes here, and runPosition_ keeps its value; the running itself is
  // left to the ticks.
  run->addAction("RUN PROGRAM", this, [this] { host_.state.RunStatusWord = "RUN"; });
  run->addAction("BREAK", this, [this] { host_.state.RunStatusWord = "BREAK"; });

  QMenu* action = bar->addMenu("Action");
  action->addAction("get http", this, [this] {
    // Looked up at the click, so getHttp may be set after the window is built; until then the
    // entry does nothing.
    if (getHttp) getHttp();
  });
  action->addAction("QbasicFeedon");

  if (!build.helpFile.empty()) {
    // "Help" names the help file; from then on F1 in the editor opens it.
    bar->addAction("Help", this, [this] {
      host_.state.win.helpFile = host_.profile.sourceEditor.helpFile;
      helpContext_ = 1;
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
      // F1 needs both: helpContext_ stays 0 until Help is chosen, even if the host already names a
      // help file.
      if (helpContext_ != 0 && !host_.state.win.helpFile.empty())
        host_.hub->Show(WindowId::HelpViewer, 0);
    });
  }
}

}  // namespace vor
