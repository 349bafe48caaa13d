// The 21-line host's desk windows: the on-screen keyboard grown into a command pad
// (F1..F28 macros, Run, LIST, Break, ENTER to the console or the QBasic bridge, the
// menu-choice key for line 1, keys that show windows) and the BBS window with menus of
// its own. The second console, source editor, chat and debug window are the shared
// ones with this build's profile values.
#pragma once

#include <QRadioButton>

#include "caller_windows.h"
#include "keyboard_window.h"

namespace vor {

struct Host;
class HostWindows;

class LineHostKeyboardWindow : public KeyboardWindow {
 public:
  LineHostKeyboardWindow(Host& host, HostWindows& windows, QWidget* parent = nullptr);
  void PressKey(const QString& caption) override;
  // Where ENTER sends the typed line: the console ("Prompt") or the QBasic bridge.
  QRadioButton* PromptOption() const { return prompt_; }
  QRadioButton* QbasicOption() const { return qbasic_; }

 private:
  QRadioButton* prompt_;
  QRadioButton* qbasic_;
};

class LineHostBbsWindow : public BbsWindow {
 public:
  LineHostBbsWindow(Host& host, HostWindows& windows, QWidget* parent = nullptr);
};

// Registers these windows and the help viewer over the shared ones.
void RegisterLineHostDeskWindows(Host& host, HostWindows& windows);

}  // namespace vor
