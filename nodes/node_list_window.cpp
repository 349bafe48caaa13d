/*
 * Turns menu choices, two text boxes and a timer into a status page that refreshes itself. The
 * view entries draw nothing: each writes a word into the view box, and the next tick reads that
 * word, has the matching builder make the text and replaces the page if it changed. The line
 * number box is copied into the host state whenever it changes. Settings dialogs and the listener
 * are reached only through callbacks, which the registration at the end builds and hands to the
 * window.
 */
#include "node_list_window.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "host.h"
#include "host_windows.h"
#include "port_settings_dialog.h"
#include "qtext.h"
#include "window_parts.h"

namespace vor {

// The members depend on their order in the class: timer1_ is built from host_, so host_ must stay
// declared before it.
NodeListWindow::NodeListWindow(Host& host, Access access, QWidget* parent)
    : QMainWindow(parent), host_(host), access_(std::move(access)) {
  setWindowTitle("Node_List_VorlashBBS");

  setMenuBar(NewMenuBar(this));
  QMenu* nodes = menuBar()->addMenu("Nodes");
  connect(nodes->addAction("Set nodes2 xx to answer"), &QAction::triggered, this, [this] {
    // Only fills the boxes: nothing reaches a modem until the terminal's AT entry.
    if (access_.setNodesAth) access_.setNodesAth();
  });
  QMenu* view = menuBar()->addMenu("View");
  // The box can also be typed into, so the menu is a shortcut: a typed "ALL" has the same effect,
  // and either shows at the next tick.
  connect(view->addAction("ALL"), &QAction::triggered, this, [this] { text3_->setText("ALL"); });
  connect(view->addAction("NODE (x)"), &QAction::triggered, this, [this] { text3_->setText("NODE"); });
  // Without music in the profile the entry is missing, but the word can still be typed;
  // NodeListTick handles that case.
  if (host_.profile.nodeListMusic)
    connect(view->addAction("MUSIC SHARRING"), &QAction::triggered, this,
            [this] { text3_->setText("MUSIC"); });
  QMenu* ramdisk = menuBar()->addMenu("Ramdisk");
  connect(ramdisk->addAction("Ramdisk on"), &QAction::triggered, this,
          [this] { host_.state.RamdiskActive = true; });
  connect(ramdisk->addAction("Ramdisk off"), &QAction::triggered, this,
          [this] { host_.state.RamdiskActive = false; });
  connect(ramdisk->addAction("Setramdisk1"), &QAction::triggered, this, [this] { SetRamdiskLetter(); });
  if (host_.profile.nodeListTelnetMenu) {
    QMenu* telnet = menuBar()->addMenu("Telnet");
    connect(telnet->addAction("Show"), &QAction::triggered, this, [this] {
      if (access_.showListener) access_.showListener();
    });
  }

  text3_ = new QLineEdit("ALL");
  text3_->setObjectName("Text3");
  text2_ = new QLineEdit("0");
  text2_->setObjectName("Text2");
  up_ = new QPushButton("/\\");
  up_->setObjectName("Up");
  down_ = new QPushButton("\\/");
  down_->setObjectName("Down");
  connect(up_, &QPushButton::clicked, this,
          [this] { text2_->setText(ToQString(LineNumberUp(FromQString(text2_->text())))); });
  connect(down_, &QPushButton::clicked, this,
          [this] { text2_->setText(ToQString(LineNumberDown(FromQString(text2_->text())))); });
  // The heartbeat dumps the traffic of the line the box names.
  connect(text2_, &QLineEdit::textChanged, this, [this](const QString& t) {
    host_.state.win.nodeListNumber = LineNumberOfBox(FromQString(t));
  });
  // The box got its "0" before textChanged was connected, so no signal announced it; the starting
  // number is copied here by hand.
  host_.state.win.nodeListNumber = LineNumberOfBox(FromQString(text2_->text()));

  text1_ = new QPlainTextEdit;
  text1_->setObjectName("Text1");
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text1_->setStyleSheet("QPlainTextEdit { background: black; color: red; }");

  auto* central = new QWidget;
  auto* top = new QHBoxLayout;
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(up_);
  arrows->addWidget(text2_);
  arrows->addWidget(down_);
  top->addWidget(text3_);
  top->addLayout(arrows);
  top->addStretch();
  auto* lay = new QVBoxLayout(central);
  lay->addLayout(top);
  lay->addWidget(text1_, 1);
  setCentralWidget(central);
  resize(520, 420);

  // Started last, because a tick reads the boxes and writes the text area made above.
  timer1_.setInterval(host_.profile.timers.nodeList);
  connect(&timer1_, &WindowTimer::timeout, this, [this] { NodeListTick(); });
  timer1_.start();
}

// Searches the whole child tree, so entries inside the menus are found too. The caption must match
// exactly; the first match wins and an unknown caption gives nullptr.
QAction* NodeListWindow::Entry(const QString& caption) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->text() == caption) return a;
  return nullptr;
}

// The pump runs before the view is built, so the MUSIC view shows the shares as this tick left
// them. It runs whichever view is chosen.
void NodeListWindow::NodeListTick() {
  const bool music = host_.profile.nodeListMusic;
  if (music) PumpMusicShares(host_);
  NodeListView view = NodeListViewOf(FromQString(text3_->text()));
  // A typed "MUSIC" counts as an unknown word in a profile without music, and the page stays as it
  // is.
  if (view == NodeListView::Music && !music) view = NodeListView::None;
  std::string text;
  switch (view) {
    case NodeListView::All:
      // Without a boxes callback the columns taken from the dialogs are empty; calling an empty
      // std::function would throw.
      text = NodeListAllView(host_.state, access_.boxes ? access_.boxes() : NodeListBoxes{},
                             host_.profile.nodeListRows, host_.profile.nodeListShowsUsers);
      break;
    case NodeListView::Node:
      text = NodeListNodeView(host_.state, FromQString(text2_->text()));
      break;
    case NodeListView::Music:
      text = NodeListMusicView(host_.state);
      break;
    case NodeListView::None:
      return;  // any other word leaves the text as it was
  }
  // Setting the same text again would throw away the operator's selection and cursor, so an
  // unchanged page is left alone.
  if (text == statusText_) return;
  statusText_ = std::move(text);
  // statusText_ keeps its CR LF for the comparison at the next tick; only the copy for display
  // loses the CR.
  std::string shown = statusText_;
  std::erase(shown, '\r');
  text1_->setPlainText(ToQString(shown));
}

void NodeListWindow::SetRamdiskLetter() {
  // A cancelled box answers empty, as the operator's empty answer does.
  std::string answer =
      host_.dialogs.Input("what is the new Ramdisk letter [ ", "", "").value_or(std::string());
  // The vor:: is needed: inside the class the plain name finds this member, which takes no
  // arguments.
  if (!vor::SetRamdiskLetter(host_, answer) && host_.profile.ramdiskFailureNoted)
    host_.state.ConsoleMessage += " error disklist.txt not found.";
}

// The lambdas copy dialogs but keep references to host and windows, so both must outlive the
// registration and the window made from it.
void RegisterNodeListWindow(Host& host, HostWindows& windows, NodeListDialogs dialogs) {
  windows.Register(WindowId::NodeList, [&host, &windows, dialogs](int) -> QWidget* {
    NodeListWindow::Access access;
    access.boxes = [&host, &windows, dialogs] {
      NodeListBoxes b;
      // Index 0 of the arrays is unused, so kLineEntries - 1 is the last valid line. Zero or
      // negative rows skip the loop.
      const int rows = std::min(host.profile.nodeListRows, kLineEntries - 1);
      // Reading a box loads its dialog: every listed line's dialog is loaded, even
      // where its com port is not shown.
      for (int line = 1; line <= rows; ++line) {
        // A line without a dialog keeps empty texts in its row.
        if (PortSettingsDialog* d = NodeSettingsDialog(windows, dialogs.dialogOfLine(line))) {
          b.atCommands[static_cast<size_t>(line)] = d->AtCommandsText();
          if (line <= host.profile.nodeListComPortRows)
            b.comPorts[static_cast<size_t>(line)] = d->ComPortText();
        }
      }
      return b;
    };
    access.setNodesAth = [&windows, dialogs] {
      for (int n : dialogs.athDialogs) {
        if (PortSettingsDialog* d = NodeSettingsDialog(windows, n)) {
          d->show();
          d->SetAtCommandsText("ATH");
        }
      }
    };
    access.showListener = [&windows] { windows.Show(WindowId::Listener, 0); };
    return new NodeListWindow(host, std::move(access));
  });
}

}  // namespace vor
