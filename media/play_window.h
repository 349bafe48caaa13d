// playform: one PLAY string with a button that plays it. The PLAY statement writes
// the string it played into the text box (HostState::win.playText).
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vor {

struct Host;

class PlayWindow : public QWidget {
  Q_OBJECT
 public:
  explicit PlayWindow(Host& host, QWidget* parent = nullptr);
  void TextStoreChanged();

  QLineEdit* TextBox() const { return text1_; }
  QPushButton* PlayButton() const { return command1_; }

 private:
  Host& host_;
  QLineEdit* text1_;
  QPushButton* command1_;
  bool showing_ = false;
};

}  // namespace vor
