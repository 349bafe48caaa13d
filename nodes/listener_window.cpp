/*
 * Opens the listening socket on a button press, after which SocketEvents drives the rest through
 * SocketMessage: accept, data, close. At most one listening socket and one client are held, with
 * -1 standing for none, and a newer one replaces the older. What arrives is added to log_, from
 * which ShowLog redraws the whole box.
 */
#include "listener_window.h"

#include <QVBoxLayout>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host.h"
#include "qtext.h"
#include "socket_utility.h"
#include "telnet_listener.h"
#include "tokens.h"

namespace vor {

ListenerWindow::ListenerWindow(Host& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinimizeButtonHint),
      host_(host) {
  setObjectName("TELNETSERVER");
  setWindowTitle("Telnet server");
  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setReadOnly(true);
  listenBtn_ = new QPushButton("Listen", this);
  listenBtn_->setObjectName("listenBtn");
  status_ = new QLabel(this);
  status_->setObjectName("status");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text1_);
  layout->addWidget(listenBtn_);
  layout->addWidget(status_);
  resize(420, 300);
  events_ = std::make_unique<SocketEvents>(
      [this](int socket, unsigned event, int error) { SocketMessage(socket, event, error); });
  connect(listenBtn_, &QPushButton::clicked, this, [this] { StartTelnetListener(); });
}

// Runs before events_ is destroyed as a member, so both sockets can still be closed through it.
// The host state marks no listener with 0, where listening_ uses -1.
ListenerWindow::~ListenerWindow() {
  if (client_ >= 0) events_->Close(client_);
  if (listening_ >= 0) {
    events_->Close(listening_);
    host_.state.ListeningSocketNumber = 0;
  }
}

void ListenerWindow::StartTelnetListener() {
  const int port = TelnetPort(host_.data);
  int error = 0;
  // The new socket is opened before the old one is closed, so a failure leaves an earlier
  // listener, its log and the current client as they were.
  int s = OpenTelnetSocket(port, error);
  if (s < 0) {
    // Shown, not swallowed: a port below 1024 needs privilege, and a port may be taken.
    status_->setText(ToQString("Listen on port " + std::to_string(port) +
                               " failed: " + SocketErrorText(error)));
    return;
  }
  if (listening_ >= 0) events_->Close(listening_);
  listening_ = s;
  events_->Select(s, kSocketAccept | kSocketConnect);
  // Assigned, not appended: each successful Listen starts the log afresh.
  log_ = "Socket opend = " + DecimalText(s) + "\r\n";
  ShowLog();
  status_->setText(ToQString("Listening on port " + std::to_string(port)));
  host_.state.ListeningSocketNumber = s;
}

// A message that matches none of these pairs is ignored, such as one for a socket no longer held.
void ListenerWindow::SocketMessage(int socket, unsigned event, int) {
  if (socket == listening_ && event == kSocketAccept) {
    AcceptTelnetClient();
  } else if (socket == client_ && event == kSocketRead) {
    ReceiveTelnetData();
  } else if (socket == client_ && event == kSocketClose) {
    // The client has gone: nothing is shown, and its socket is let go.
    events_->Close(client_);
    client_ = -1;
  }
}

void ListenerWindow::AcceptTelnetClient() {
  sockaddr_in peer{};
  socklen_t len = sizeof peer;
  int s = ::accept(listening_, reinterpret_cast<sockaddr*>(&peer), &len);
  if (s < 0) return;
  // The latest connection is the one shown; the one before it is closed, not left open.
  if (client_ >= 0) events_->Close(client_);
  client_ = s;
  events_->Select(s, kSocketRead | kSocketClose);
  AppendTelnetLog(log_, "Connected\r\n");
  ShowLog();
}

void ListenerWindow::ReceiveTelnetData() {
  char buf[1024];
  ssize_t n = ::recv(client_, buf, sizeof buf, 0);
  // Zero means the client closed its end and a negative value an error; both leave the log alone,
  // and the socket is let go on the close event.
  if (n <= 0) return;
  AppendTelnetLog(log_, std::string_view(buf, static_cast<size_t>(n)));
  ShowLog();
}

void ListenerWindow::ShowLog() {
  QString shown = ToQString(log_);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text1_->setPlainText(shown);
  text1_->moveCursor(QTextCursor::End);
}

}  // namespace vor
