// The host's "say this" sink: a text put into its box and "Say" pressed goes onto the
// clipboard while "Healpread" is selected, where an outside reading program speaks it.
// A build may add routes of its own behind the first two, with a box naming a line.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vor {

struct Host;

// A further route: its option's caption and what "Say" does with the text, the line
// box's text and whether the text came from a caller.
struct SpeechRouteOption {
  const char* caption;
  std::function<void(const std::string& text, const std::string& lineBox, bool fromCaller)> say;
};

struct SpeechRoutes {
  std::vector<SpeechRouteOption> extra;
  int selectedAtLoad = 0;  // 0 "Healpread", 1 "WinXp", 2.. the extra routes
  std::string lineBoxAtLoad;
};

class SpeechWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SpeechWindow(Host& host, SpeechRoutes routes = {}, QWidget* parent = nullptr);

  // Puts text into the box and presses "Say" (SAY, SPEECH and the protocol's notices).
  void SayText(const std::string& text, bool fromCaller = false);
  // "Say".
  void SpeechSay();

  QPlainTextEdit* TextBox() const { return text1_; }
  QRadioButton* Healpread() const { return option1_; }
  QRadioButton* WinXp() const { return option2_; }
  QRadioButton* Route(int i) const { return options_[size_t(i)]; }
  QLineEdit* LineBox() const { return lineBox_; }
  QPushButton* SayButton() const { return command1_; }

 private:
  void Say(bool fromCaller);

  Host& host_;
  SpeechRoutes routes_;
  QPlainTextEdit* text1_;
  QRadioButton* option1_;
  QRadioButton* option2_;
  std::vector<QRadioButton*> options_;
  QLineEdit* lineBox_ = nullptr;
  QPushButton* command1_;
};

}  // namespace vor
