// TELNETSERVER: the telnet-port listener. It accepts every connection on its port,
// the latest being the current client, and shows what that client sends. It is a
// monitor only: nothing goes back to the client and nothing reaches the interpreter.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>

#include "sockets.h"

namespace vor {

struct Host;

class ListenerWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ListenerWindow(Host& host, QWidget* parent = nullptr);
  ~ListenerWindow() override;

  // "Listen": binds the port and waits for clients.
  void StartTelnetListener();

  QPlainTextEdit& LogBox() { return *text1_; }
  QPushButton& ListenButton() { return *listenBtn_; }
  QLabel& Status() { return *status_; }
  int ListeningSocket() const { return listening_; }
  int ClientSocket() const { return client_; }

 private:
  void SocketMessage(int socket, unsigned event, int error);
  void AcceptTelnetClient();
  void ReceiveTelnetData();
  void ShowLog();

  Host& host_;
  QPlainTextEdit* text1_;
  QPushButton* listenBtn_;
  QLabel* status_;
  std::string log_;
  int listening_ = -1;
  int client_ = -1;
  std::unique_ptr<SocketEvents> events_;
};

}  // namespace vor
