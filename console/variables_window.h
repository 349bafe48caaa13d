// Variables: watches the variable table or the menu-choice table, rebuilt every 100 ms
// by its mode word.
#pragma once

#include <QMainWindow>
#include <string>

#include "window_clock.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace vor {

struct Host;

class VariablesWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit VariablesWindow(Host& host, QWidget* parent = nullptr);

  // The timer's handler, public so a caller can run a tick now.
  void VariablesMonitorTick();

  WindowTimer& Timer() { return timer1_; }
  QLineEdit* ModeWord() { return text2_; }
  QPlainTextEdit* List() { return text1_; }
  // The list as the last tick built it, lines ended by CR LF.
  const std::string& ListText() const { return shown_; }

 private:
  void ShowFolders(const QString& path);

  Host& host_;
  QPlainTextEdit* text1_;
  QLineEdit* text2_;
  QComboBox* drive1_;
  QListWidget* dir1_;
  WindowTimer timer1_{host_};
  std::string shown_;
};

}  // namespace vor
