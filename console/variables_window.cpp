/*
 * Builds a window that lists program state as text and refreshes it by polling. The constructor
 * lays out the widgets and starts a timer on the host's shared window clock. Each tick asks
 * VariablesMonitorText for the text that the mode word selects and compares it with shown_, the
 * last text built. The drive and folder boxes work apart from the list.
 */
#include "variables_window.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "console_window.h"
#include "host.h"
#include "monitors.h"
#include "qtext.h"
#include "source_runner.h"
#include "window_parts.h"

namespace vor {

VariablesWindow::VariablesWindow(Host& host, QWidget* parent) : QMainWindow(parent), host_(host) {
  setObjectName("Variables");
  setWindowTitle("Variables");
  auto* central = new QWidget(this);
  setCentralWidget(central);
  text1_ = new QPlainTextEdit;
  text1_->setObjectName("Text1");
  text1_->setReadOnly(true);  // rebuilt on every tick
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text2_ = new QLineEdit("bBS");
  text2_->setObjectName("Text2");
  text2_->setMaximumWidth(TwipsToPixelsX(this, 1200));
  drive1_ = new QComboBox;
  drive1_->setObjectName("Drive1");
  dir1_ = new QListWidget;
  dir1_->setObjectName("Dir1");
  dir1_->setMaximumHeight(TwipsToPixelsY(this, 900));

  auto* strip = new QHBoxLayout;
  strip->addWidget(text2_);
  strip->addWidget(drive1_);
  strip->addWidget(dir1_, 1);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text1_, 1);
  layout->addLayout(strip);

  for (const QFileInfo& d : QDir::drives()) drive1_->addItem(d.absolutePath());
  // Connected after the drives are added, since the first addItem already changes the current
  // text; the first drive's folders are then filled by the direct call below.
  connect(drive1_, &QComboBox::currentTextChanged, this, &VariablesWindow::ShowFolders);
  if (drive1_->count() > 0) ShowFolders(drive1_->itemText(0));

  if (host_.profile.variablesModeWord) {
    setMenuBar(NewMenuBar(this));
    QMenu* view = menuBar()->addMenu("veiw");
    // Only sets the word; the list follows at the next tick, which reads the box afresh.
    view->addAction("basic variables", this, [this] { text2_->setText("BASIC"); });
    view->addAction("bbs Variables", this, [this] { text2_->setText("BBS"); });
  } else {
    text2_->hide();  // the variables are all this window lists
  }

  resize(TwipsToPixelsX(this, 5400), TwipsToPixelsY(this, 6000));
  connect(&timer1_, &WindowTimer::timeout, this, &VariablesWindow::VariablesMonitorTick);
  timer1_.setInterval(host_.profile.timers.variables);
  // The first tick comes one interval after this. With an interval of 100 ms, a tick due at 100
  // but fired at 103 is next due at 200, not 203.
  timer1_.start();
}

void VariablesWindow::ShowFolders(const QString& path) {
  dir1_->clear();
  QDir dir(path);
  // The first row is the folder itself, so the list has a row even when no subfolders are found.
  dir1_->addItem(dir.absolutePath());
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    dir1_->addItem(name);
}

void VariablesWindow::VariablesMonitorTick() {
  const std::string mode = host_.profile.variablesModeWord ? FromQString(text2_->text()) : "BASIC";
  std::string text = VariablesMonitorText(host_.state, mode);
  // An unchanged list is left standing, so the operator can scroll it.
  if (text == shown_) return;
  // Keeps the text as built, before EditBoxText, because the next tick compares against that form.
  shown_ = std::move(text);
  text1_->setPlainText(ToQString(EditBoxText(shown_)));
}

}  // namespace vor
