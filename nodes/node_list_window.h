// The node list: the operator's status page of the host. Its 740 ms timer streams the
// open music shares and rebuilds the status text in the chosen view (ALL, NODE, MUSIC).
// It also holds the ramdisk switch of the QBasic bridge and the line number whose
// traffic the console heartbeat dumps.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "node_list.h"
#include "window_clock.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vor {

struct Host;
class HostWindows;

class NodeListWindow : public QMainWindow {
  Q_OBJECT
 public:
  // What the node list reaches beyond the host's tables.
  struct Access {
    std::function<NodeListBoxes()> boxes;  // settings dialogs' boxes (loads the dialogs)
    std::function<void()> setNodesAth;     // "ATH" into the AT boxes of dialogs 0, 2..5
    std::function<void()> showListener;    // the telnet-port listener window
  };

  NodeListWindow(Host& host, Access access, QWidget* parent = nullptr);

  // The timer's work: the music-share pump, then the view.
  void NodeListTick();
  void SetRamdiskLetter();  // "Setramdisk1"

  WindowTimer& Timer1() { return timer1_; }
  const std::string& StatusText() const { return statusText_; }
  QLineEdit* ViewWordBox() const { return text3_; }
  QLineEdit* LineNumberBox() const { return text2_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  // A menu entry by its caption.
  QAction* Entry(const QString& caption) const;

 private:
  Host& host_;
  Access access_;
  WindowTimer timer1_{host_};
  std::string statusText_;
  QLineEdit* text3_;
  QLineEdit* text2_;
  QPushButton* up_;
  QPushButton* down_;
  QPlainTextEdit* text1_;
};

// Which settings dialog holds a line's boxes, and which dialogs "Set nodes2 xx to
// answer" fills; the defaults are the 24-line host's (dialog 0 for line 1).
struct NodeListDialogs {
  std::function<int(int line)> dialogOfLine = [](int line) { return line == 1 ? 0 : line; };
  std::vector<int> athDialogs{0, 2, 3, 4, 5};
};

// Registers the node list with its reach into the settings dialogs.
void RegisterNodeListWindow(Host& host, HostWindows& windows, NodeListDialogs dialogs = {});

}  // namespace vor
