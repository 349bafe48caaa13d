// The host's "say this" sink: a text put into its box and "Say" pressed goes onto the
// clipboard while "Healpread" is selected, where an outside reading program speaks it.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vor {

struct Host;

class SpeechWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SpeechWindow(Host& host, QWidget* parent = nullptr);

  // Puts text into the box and presses "Say" (SAY, SPEECH and the protocol's notices).
  void SayText(const std::string& text);
  // "Say".
  void SpeechSay();

  QPlainTextEdit* TextBox() const { return text1_; }
  QRadioButton* Healpread() const { return option1_; }
  QRadioButton* WinXp() const { return option2_; }
  QPushButton* SayButton() const { return command1_; }

 private:
  Host& host_;
  QPlainTextEdit* text1_;
  QRadioButton* option1_;
  QRadioButton* option2_;
  QPushButton* command1_;
};

}  // namespace vor
