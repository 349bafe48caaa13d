// Joystickdebug: the joystick monitor. Its captions are the joystick state (kept in
// HostState::win so readers find them whether or not the window is built); the poll
// writes them on each scene tick.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace vor {

struct Host;

class JoystickWindow : public QWidget {
  Q_OBJECT
 public:
  explicit JoystickWindow(Host& host, QWidget* parent = nullptr);

  // Shows the store again (after a poll, MAINJOYSTICK or a trace line).
  void TextStoreChanged();

  // Label1 .. Label37 by number; nullptr for other numbers.
  QLabel* Caption(int number) const;
  QLineEdit* SelectionBox() const { return text1_; }

 private:
  Host& host_;
  std::array<QLabel*, 38> labels_{};  // [1..37]
  QLineEdit* text1_;
  bool showing_ = false;
};

// The label numbers of joystick id's horizontal, vertical and buttons captions.
std::array<int, 3> JoystickLabelNumbers(int id);

}  // namespace vor
