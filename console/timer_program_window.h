// programdatabase: the first rows of one timer-program slot, with the switch that
// starts and stops the timer programs.
#pragma once

#include <QMainWindow>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vor {

struct Host;

class TimerProgramWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit TimerProgramWindow(Host& host, QWidget* parent = nullptr);

  // Fills the list from the slot that the slot field names.
  void showprogarray();

  QLineEdit* SlotField() { return text2_; }
  QPlainTextEdit* List() { return text1_; }
  QPushButton* Previous() { return previous_; }
  QPushButton* Next() { return next_; }
  QPushButton* Update() { return update_; }
  const std::string& ListText() const { return shown_; }

 private:
  void StepSlot(int delta);

  Host& host_;
  QLineEdit* text2_;
  QPlainTextEdit* text1_;
  QPushButton *previous_, *next_, *update_;
  std::string shown_;
};

}  // namespace vor
