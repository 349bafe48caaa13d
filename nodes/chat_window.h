// chatform: the operator's chat with a line. The line box names the line, the message
// box holds what "Send" sends; the log shows what was sent and what came in.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "window_clock.h"

namespace vor {

struct Host;

class ChatWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ChatWindow(Host& host, QWidget* parent = nullptr);

  // SENDCHAT: the message box gets the statement's text and "Send" is pressed.
  void SendFromStatement();
  // CHATNODE changed the line box.
  void LineBoxChanged();

  QPlainTextEdit& LogBox() { return *text1_; }
  QLineEdit& MessageBox() { return *text2_; }
  QLineEdit& LineBox() { return *text3_; }
  QLabel& SpeechLabel() { return *label2_; }
  QPushButton& SendButton() { return *send_; }
  WindowTimer& InboxTimer() { return timer1_; }
  const std::string& Log() const { return log_; }

 private:
  void OnSend();
  void OnTick();
  void ShowLog();

  Host& host_;
  QPlainTextEdit* text1_;
  QLineEdit* text2_;
  QLineEdit* text3_;
  QLabel* label2_;
  QPushButton* send_;
  WindowTimer timer1_{host_};
  std::string log_;
};

}  // namespace vor
