/*
 * Checks the telnet listener over real sockets on the local machine. A click opens the port named
 * in telnet.ini and puts the socket's number in the host state; after that the window shows what
 * its latest client sends, closing the client before it. Accepting and reading happen while events
 * run, so each step waits for its visible result before the next begins. The port setting and the
 * bound on the log are checked without a window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <sys/socket.h>
#include <unistd.h>

#include "listener_window.h"
#include "run_events.h"
#include "socket_utility.h"
#include "telnet_listener.h"
#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

template <class Pred>
bool PumpUntil(Pred pred, int ms = 3000) {
  return test::RunEventsUntil(pred, ms);
}

// Port 0 lets the system pick an unused one, whose number is read back from behind the colon. The
// socket is closed again, so the port is not held for the caller.
int FreePort() {
  int s = OpenListeningSocket(0, nullptr);
  std::string local = LocalSocketAddressText(s);
  ::close(s);
  return std::stoi(local.substr(local.find(':') + 1));
}

std::string Shown(ListenerWindow& w) { return w.LogBox().toPlainText().toStdString(); }

TEST(ListenerWindow, ShowsWhatTheLatestClientSendsAndClosesTheOneBefore) {
  test::TestHost t;
  const int port = FreePort();
  // Written before the window is made, so that the click listens on the free port and not on the
  // default 23.
  t.temp.Write("telnet.ini", "PORT=" + std::to_string(port) + "\r\n");
  ListenerWindow w(t.host);
  w.show();
  QTest::mouseClick(&w.ListenButton(), Qt::LeftButton);
  ASSERT_GE(w.ListeningSocket(), 0);
  EXPECT_EQ(t.host.state.ListeningSocketNumber, w.ListeningSocket());
  const std::string opened = "Socket opend = " + DecimalText(w.ListeningSocket());
  EXPECT_EQ(Shown(w), opened + "\n");

  std::string peer;
  int first = OpenClientSocket("127.0.0.1", port, peer, nullptr, false);
  ASSERT_GE(first, 0);
  SendSocketData(first, std::string("one\r\n"));
  // Waiting for "one" before the second client connects fixes the order of the log compared below.
  ASSERT_TRUE(PumpUntil([&] { return Shown(w).find("one") != std::string::npos; }));

  int second = OpenClientSocket("127.0.0.1", port, peer, nullptr, false);
  ASSERT_GE(second, 0);
  SendSocketData(second, std::string("two\r\nthree"));
  ASSERT_TRUE(PumpUntil([&] { return Shown(w).find("three") != std::string::npos; }));
  // "three" has no line end and is shown all the same: text appears as it comes, not line by line.
  EXPECT_EQ(Shown(w), opened + "\nConnected\none\nConnected\ntwo\nthree");

  // The first client was closed when the second came: it reads the end of the stream.
  char c;
  // recv gives 0 at the end of the stream and -1 while nothing has come, so the call that does not
  // wait can be repeated until the close arrives.
  ASSERT_TRUE(PumpUntil([&] { return ::recv(first, &c, 1, MSG_DONTWAIT) == 0; }));
  // Nothing is ever sent back.
  EXPECT_EQ(::recv(second, &c, 1, MSG_DONTWAIT), -1);

  ::close(second);
  // A client that leaves sets the client socket below 0 and adds nothing to the log.
  ASSERT_TRUE(PumpUntil([&] { return w.ClientSocket() < 0; }));
  EXPECT_EQ(Shown(w), opened + "\nConnected\none\nConnected\ntwo\nthree");
  QImage shot = w.grab().toImage();
  shot.save(QString::fromStdString(test::ArtifactPath("listener.png").string()));
  ::close(first);

  // A second listener on the same port says why it cannot listen and keeps its log.
  ListenerWindow other(t.host);
  // The first window still holds the port, so this must fail. The number in the host state has to
  // stay that of the working listener.
  other.StartTelnetListener();
  EXPECT_LT(other.ListeningSocket(), 0);
  EXPECT_EQ(other.Status().text().toStdString(),
            "Listen on port " + std::to_string(port) + " failed: Address already in use.");
  EXPECT_EQ(Shown(other), "");
  EXPECT_EQ(t.host.state.ListeningSocketNumber, w.ListeningSocket());
}

// Without a usable number the port is 23: no file, no digits, or a value past the port range such
// as 99999. Blanks before PORT and lines ahead of it do no harm, and the file is found under a
// name in capitals as well as in small letters.
TEST(TelnetListener, PortSettingAndLogBound) {
  struct Case {
    const char* ini;
    int port;
  } cases[] = {{nullptr, 23},          {"PORT=2323\r\n", 2323}, {"  port=8023", 8023},
               {"PORT=99999\r\n", 23}, {"PORT=abc\r\n", 23},    {"# none\r\nPORT=24\r\n", 24}};
  for (const Case& c : cases) {
    test::TempDataFolder temp;
    if (c.ini) temp.Write("TELNET.INI", c.ini);
    EXPECT_EQ(TelnetPort(DataFolder(temp.path())), c.port) << (c.ini ? c.ini : "no file");
  }

  std::string log;
  // The 5000 lines come to 53890 bytes (10 of 8, 90 of 9, 900 of 10 and 4000 of 11). Whatever has
  // to go for the limit goes from the front, so the newest line is still the last.
  for (int i = 0; i < 5000; ++i) AppendTelnetLog(log, "line " + std::to_string(i) + "\r\n");
  EXPECT_LE(log.size(), kTelnetLogLimit);
  EXPECT_EQ(log.substr(log.size() - 11), "line 4999\r\n");
  EXPECT_EQ(log.substr(0, 5), "line ");  // cut at a line start
}

}  // namespace
}  // namespace vor
