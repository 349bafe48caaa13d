// Music to a caller, end to end: two complete hosts whose lines are pseudo-terminals
// joined by a null-modem relay. The caller picks the board's music choice; the host's
// node list streams the file one line a tick.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "caller_windows.h"
#include "host_app.h"
#include "node_list_window.h"
#include "pty_pair.h"
#include "terminal_window.h"
#include "test_host.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

// One host whose COM1 is a pseudo-terminal.
struct Side {
  test::TempDataFolder temp;
  test::PtyPair pty;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;
  void Start(int terminal) {
    temp.Write("comports.ini", "COM1=" + pty.device() + "\n");
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher);
    app->Start();
    app->windows().Show(WindowId::Terminal, terminal);
    TerminalWindow& t = Terminal(terminal);
    std::string error;
    ASSERT_TRUE(t.Comm().SetCommPort(1, error)) << error;
    t.MOpen_Click();
    ASSERT_TRUE(t.Comm().PortOpen());
  }
  HostState& st() { return app->state(); }
  TerminalWindow& Terminal(int n) {
    return *qobject_cast<TerminalWindow*>(app->windows().Existing(WindowId::Terminal, n));
  }
  template <class W>
  W* Window(WindowId id) { return dynamic_cast<W*>(app->windows().Existing(id, 0)); }
};

// The board's host answers on its line 2; the caller calls from its main terminal.
struct MusicCall : ::testing::Test {
  Side host, caller;
  QTimer relay;
  std::string toCaller;  // every byte the host sent

  void SetUp() override {
    fs::copy(VOR_DEMO_DIR, host.temp.path(), fs::copy_options::recursive);
    host.temp.Write("MUSIC/TUNE.MID", "line one\r\nline two\r\nline three\r\n");
    host.temp.Write("MUSIC/notes.txt", "not\r\nmusic\r\n");
    host.temp.Write("MUSIC/ONE.MID", "x\r\n");
    host.Start(2);
    caller.Start(0);
    relay.setInterval(5);
    QObject::connect(&relay, &QTimer::timeout, [this] {
      std::string up = caller.pty.ReadAvailable();
      if (!up.empty()) host.pty.Write(up);
      std::string down = host.pty.ReadAvailable();
      if (!down.empty()) caller.pty.Write(down), toCaller += down;
    });
    relay.start();
  }
  template <class Pred>
  bool RunUntil(Pred pred, int ms = 30000) {
    return test::RunEventsUntil(pred, ms);
  }
  bool Shows(const std::string& text) {
    return RunUntil([&] { return caller.st().BbsWindowText.find(text) != std::string::npos; });
  }
  void LogIn() {
    caller.Terminal(0).ForceLogin();
    ASSERT_TRUE(RunUntil([&] {
      auto* login = caller.Window<LoginDialog>(WindowId::LoginDialog);
      return login && login->isVisible();
    }));
    auto* login = caller.Window<LoginDialog>(WindowId::LoginDialog);
    QTest::keyClicks(login->userBox(), "demo");
    QTest::keyClicks(login->passwordBox(), "visitor");
    QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(Shows("MAIN MENU"));
  }
  bool ConsoleShowed(const std::string& text) { return test::ConsoleShowed(caller.st(), text); }
  NodeListWindow& HostNodeList() { return *host.Window<NodeListWindow>(WindowId::NodeList); }
};

TEST_F(MusicCall, CallerPicksTheTuneAndGetsItsLines) {
  LogIn();
  auto* bbs = caller.Window<BbsWindow>(WindowId::BbsWindow);
  QTest::keyClicks(bbs, "tune");
  QTest::keyClick(bbs, Qt::Key_Return);
  // A share's state stays set once it opened (OPEN, then CLOSED): a look between two
  // event rounds may come after a short share has already closed.
  ASSERT_TRUE(RunUntil([&] { return !host.st().MusicShareTable[0].state.empty(); }));
  QElapsedTimer streaming;
  streaming.start();
  ASSERT_TRUE(RunUntil([&] { return ConsoleShowed(" MUSIC DOWNLOAD FINISHED."); }));
  EXPECT_GE(streaming.elapsed(), 2 * 740 - 100);  // three lines: three ticks
  EXPECT_EQ(caller.temp.Read("MUSIC/TUNE.MID"), "line oneline twoline three");
  // The last line and the end marker crossed together, data line first.
  EXPECT_NE(toCaller.find("BBS@MUSICDATA line three\r\nBBS@MUSICEND\r\n"), std::string::npos);

  HostNodeList().ViewWordBox()->setText("MUSIC");
  ASSERT_TRUE(RunUntil([&] { return HostNodeList().StatusText().starts_with(" Current music"); }, 2000));
  // The name as the caller requested it, with the blank its request line ended in.
  EXPECT_NE(HostNodeList().StatusText().find(" _ TUNE.MID  _  _ CLOSED < \r\n"), std::string::npos)
      << HostNodeList().StatusText();
}

// The board goes away mid-stream (its program ended): the caller's file already holds
// every line that arrived, though the download never finished.
TEST_F(MusicCall, ADownloadCutOffKeepsEveryLineReceived) {
  std::string tune;
  for (int i = 0; i < 40; ++i) tune += "note " + std::to_string(i) + std::string(60, '~') + "\r\n";
  host.temp.Write("MUSIC/TUNE.MID", tune);
  LogIn();
  auto* bbs = caller.Window<BbsWindow>(WindowId::BbsWindow);
  QTest::keyClicks(bbs, "tune");
  QTest::keyClick(bbs, Qt::Key_Return);
  auto received = [&] {
    std::string lines;
    for (size_t at = 0; (at = toCaller.find("BBS@MUSICDATA ", at)) != std::string::npos;) {
      size_t end = toCaller.find("\r\n", at);
      if (end == std::string::npos) break;
      lines += toCaller.substr(at + 14, end - at - 14);
      at = end;
    }
    return lines;
  };
  ASSERT_TRUE(RunUntil([&] { return received().size() > 2 * 70; }));
  host.app.reset();  // the board's end: its port closes
  relay.stop();
  const std::string got = received();
  ASSERT_LT(got.size(), 39u * 70);  // cut off part-way
  EXPECT_TRUE(RunUntil([&] { return caller.temp.Read("MUSIC/TUNE.MID") == got; }, 3000))
      << caller.temp.Read("MUSIC/TUNE.MID").size() << " bytes on disk of " << got.size();
  EXPECT_TRUE(caller.st().MusicDownload.file.IsOpen());  // still awaited: nothing closed it
}

TEST_F(MusicCall, TextShareSendsOnlyTheEndMarker) {
  caller.st().NodeOutput[1] += "BBS@REQUESTMUSIC notes.txt\r\n";
  ASSERT_TRUE(RunUntil([&] { return host.st().MusicShareTable[0].state == "CLOSED"; }));
  ASSERT_TRUE(RunUntil([&] { return toCaller.find("BBS@MUSICEND") != std::string::npos; }));
  EXPECT_EQ(toCaller.find("BBS@MUSICDATA"), std::string::npos);
  EXPECT_FALSE(caller.temp.Exists("MUSIC/notes.txt"));  // nothing was awaited: nothing written
}

TEST_F(MusicCall, AnEleventhRequestAfterTenFinishedSharesIsServed) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "BBS@REQUESTMUSIC ONE.MID\r\n";
  caller.st().NodeOutput[1] += ten;
  auto& shares = host.st().MusicShareTable;
  // Every slot has served its share and closed (a slot is CLOSED only after it opened).
  const auto allClosed = [&] {
    return std::all_of(shares.begin(), shares.end(), [](auto& s) { return s.state == "CLOSED"; });
  };
  const auto ends = [&](size_t count) {
    size_t n = 0;
    for (size_t at = 0; (at = toCaller.find("BBS@MUSICEND", at)) != std::string::npos; ++at) ++n;
    return n == count;
  };
  ASSERT_TRUE(RunUntil(allClosed));
  ASSERT_TRUE(RunUntil([&] { return ends(10); }));
  caller.st().NodeOutput[1] += "BBS@REQUESTMUSIC ONE.MID\r\n";
  ASSERT_TRUE(RunUntil([&] { return ends(11); }));
  EXPECT_TRUE(allClosed());
}

}  // namespace
}  // namespace vor
