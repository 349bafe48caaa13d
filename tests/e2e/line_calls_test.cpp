// A line across calls and peers, on the real programs over pseudo-terminals: no screen
// shows a password however the login was typed, nothing of one call reaches the next,
// a download past the output bound arrives whole, and a board names none of the
// caller's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "host_app.h"
#include "node_list_window.h"
#include "protocol.h"
#include "pty_pair.h"
#include "qtext.h"
#include "real_host.h"
#include "run_events.h"
#include "serial.h"
#include "terminal_window.h"
#include "test_host.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

// Vornodeterm in this process, its COM1 a pseudo-terminal whose far end the test plays.
struct Host24 {
  test::TempDataFolder temp;
  test::PtyPair pty;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;

  explicit Host24(bool board = true) {
    if (board) fs::copy(VOR_DEMO_DIR, temp.path(), fs::copy_options::recursive);
    temp.Write("comports.ini", "COM1=" + pty.device() + "\n");
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher);
    app->Start();
  }
  HostState& st() { return app->state(); }
  Host& host() { return app->host(); }
  // Terminal n on COM1, its port opened as the operator opens it.
  TerminalWindow& Open(int n, std::shared_ptr<ModemLines> lines = nullptr) {
    app->windows().Show(WindowId::Terminal, n);
    auto* t = qobject_cast<TerminalWindow*>(app->windows().Existing(WindowId::Terminal, n));
    std::string error;
    EXPECT_TRUE(t->Comm().SetCommPort(1, error)) << error;
    if (lines) t->Comm().SetModemLines(std::move(lines));
    t->MOpen_Click();
    EXPECT_TRUE(t->Comm().PortOpen());
    return *t;
  }
  NodeListWindow& NodeList() {
    return *qobject_cast<NodeListWindow*>(app->windows().Existing(WindowId::NodeList, 0));
  }
  // A file of the QBasic folder, found as the data folder finds names; nullopt if none.
  std::optional<std::string> Saved(const std::string& name) {
    return host().data.ReadAll("\\QBASIC\\" + name);
  }
  bool ConsoleShowed(const std::string& text) { return test::ConsoleShowed(st(), text); }
};

// A text file of lines of `width` characters with CR LF, about `bytes` long.
std::string ProgramFile(size_t bytes, size_t width, const std::string& head = "") {
  std::string out;
  for (size_t i = 0; out.size() < bytes; ++i) {
    const std::string number = head + std::to_string(10 * (i + 1)) + " PRINT \"";
    out +=
        number + std::string(width - number.size() - 1, static_cast<char>('a' + i % 26)) + "\"\r\n";
  }
  return out;
}

// The file a QBasic download carried: the text of each "BBS@QBASIC " line and CR LF.
std::string QbasicLinesOf(const std::string& heard) {
  std::string file;
  for (size_t at = 0; (at = heard.find("BBS@QBASIC ", at)) != std::string::npos;) {
    const size_t end = heard.find("\r\n", at);
    if (end == std::string::npos) break;
    file += heard.substr(at + 11, end - at - 11) + "\r\n";
    at = end;
  }
  return file;
}

// The spellings of a login the dispatcher takes, and the corrections a caller makes at a
// plain terminal: Backspace (^H, which the terminal window applies) and Delete (DEL, which a
// terminal program such as picocom sends for it), in the keyword, the name and the
// password. Each password holds "q7w", which no screen may show.
TEST(CorrectedLogin, NoScreenOfTheLineShowsThePassword) {
  Host24 h;
  TerminalWindow& t = h.Open(2);
  std::string error;
  ASSERT_TRUE(t.Comm().SetRThreshold(1, error)) << error;
  NodeListWindow& list = h.NodeList();
  list.LineNumberBox()->setText("2");
  struct Case {
    const char* what;
    std::string typed;
    const char* terminalShows;  // the terminal's last line once it ran, if checked
  } cases[] = {
      {"as typed", "BBS@USERNAME DEMO Kq7wZ1a\r", "BBS@USERNAME DEMO"},
      {"lower case", "bbs@username demo Kq7wZ1b\r", "bbs@username demo"},
      {"after a colon", "PRINT 1:BBS@USERNAME DEMO Kq7wZ1c\r", nullptr},
      {"in brackets, with =", "(BBS@USERNAME) DEMO=Kq7wZ1d\r", "(BBS@USERNAME) DEMO"},
      {"inside INCERTLINE", "INCERTLINE BBS@USERNAME DEMO Kq7wZ1e\r", nullptr},
      {"keyword corrected with Backspace", "BBS@USERNAMX\bE DEMO Kq7wZ1f\r", "BBS@USERNAME DEMO"},
      {"keyword corrected with Delete", "BBS@USERNAMX\177E DEMO Kq7wZ1g\r", "BBS@USERNAM"},
      {"name corrected", "BBS@USERNAME DEMP\bO Kq7wZ1h\r", "BBS@USERNAME DEMO"},
      {"password corrected", "BBS@USERNAME DEMO Kq7wX\bZ1i\r", "BBS@USERNAME DEMO"},
      {"password typed twice", "BBS@USERNAME DEMO Kq7\b\b\bKq7wZ1j\r", "BBS@USERNAME DEMO"},
  };
  // Every screen of line 2's text: the terminal, the node list's ALL and NODE views
  // (the heartbeat's traffic dump), the console's message and history, and the last
  // command text that the debug window and DEBUG.TXT show.
  auto screens = [&] {
    std::vector<std::pair<const char*, std::string>> s;
    s.emplace_back("terminal", FromQString(t.Term()->toPlainText()));
    list.ViewWordBox()->setText("ALL");
    list.NodeListTick();
    s.emplace_back("ALL view", list.StatusText());
    list.ViewWordBox()->setText("NODE");
    list.NodeListTick();
    s.emplace_back("NODE view", list.StatusText());
    std::string console = h.st().ConsoleMessage;
    for (const std::string& line : h.st().ConsoleHistory) console += line + "\n";
    s.emplace_back("console", console);
    s.emplace_back("last command", h.st().LastCommandText);
    return s;
  };
  for (const Case& c : cases) {
    for (const bool byKey : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (byKey ? ", typed a key at a time" : ", pasted"));
      auto check = [&](const std::string& when) {
        for (const auto& [name, text] : screens())
          EXPECT_EQ(text.find("q7w"), std::string::npos) << name << " " << when << ": " << text;
      };
      std::string waiting;  // what the line holds of the text so far
      std::vector<std::string> pieces{c.typed};
      if (byKey) {
        pieces.clear();
        for (char k : c.typed) pieces.emplace_back(1, k);
      }
      for (const std::string& piece : pieces) {
        h.pty.Write(piece);
        if (piece.back() == '\r') break;
        waiting += piece;
        // Taken, and dumped by the heartbeat as the NODE view shows it while typed.
        ASSERT_TRUE(test::RunEventsUntil([&] {
          const HostState& st = h.st();
          const std::string traffic = st.NodeInput[2] + st.NodeOutput[2];
          return st.NodeInput[2] == waiting &&
                 (traffic.size() <= 2 || st.trafficDumpSource == traffic);
        }));
        check("while typed (" + std::to_string(waiting.size()) + " keys)");
      }
      // The line runs, and the console moves the terminal's copy into its history.
      ASSERT_TRUE(test::RunEventsUntil(
          [&] { return h.st().NodeInput[2].empty() && h.st().ConsoleMessage.empty(); }, 5000));
      check("once it ran");
      if (c.terminalShows) {
        const std::string shown = FromQString(t.Term()->toPlainText());
        EXPECT_TRUE(shown.ends_with(std::string(c.terminalShows) + "\n")) << shown;
      }
    }
  }
  // For a person to look at: the terminal and the node list's NODE view afterwards.
  t.grab().save(ToQString(test::ArtifactPath("corrected_login_terminal.png").string()));
  list.grab().save(ToQString(test::ArtifactPath("corrected_login_node_list.png").string()));
}

// Caller 1 asks for a long music share and a long download and hangs up; the operator
// closes the line and opens it again. The next caller, typing nothing, receives nothing.
TEST(CallEnd, TheNextCallerOnVorlashBbsReceivesNothingOfTheLast) {
  test::PtyPair line;
  ASSERT_TRUE(line.ok());
  test::RealHost h(VOR_LINE_HOST_BINARY, {"--open", "1"}, "COM1=" + line.device() + "\n");
  std::string tune;
  for (int i = 0; i < 300; ++i) tune += "note " + std::to_string(i) + "\r\n";
  h.temp.Write("MUSIC/LONG.MID", tune);
  h.temp.Write("qbasic/BIG.BAS", ProgramFile(200 * 1024, 80));
  ASSERT_TRUE(h.process.waitForStarted(10000));
  ASSERT_TRUE(h.Command("PRINT 1"));
  line.Write("BBS@REQUESTMUSIC LONG.MID\rBBS@REQUESTQBASIC BIG.BAS\r");
  std::string heard;
  ASSERT_TRUE(test::RunEventsUntil(
      [&] {
        heard += line.ReadAvailable();
        return heard.find("BBS@MUSICDATA note 0") != std::string::npos &&
               heard.find("BBS@QBASIC 10 PRINT") != std::string::npos;
      },
      10000));
  // Caller 1 reads no more: the download waits on the line. Then it hangs up and the
  // operator closes the line; what had already left for caller 1 was caller 1's.
  ASSERT_TRUE(h.Command("VBTERMOPEN"));
  test::RunEventsUntil([&] { return !line.ReadAvailable().empty(); }, 300);
  while (!line.ReadAvailable().empty()) {
  }
  ASSERT_TRUE(h.Command("VBTERMOPEN"));
  // A tick of the share pump: nothing of caller 1's share or download arrives.
  EXPECT_EQ(line.ReadFor(1, 880 + 300), "");
  line.Write("PRINT 7\r");
  const std::string answer = line.ReadFor(4, 3000);
  EXPECT_NE(answer.find('7'), std::string::npos) << answer;
  EXPECT_EQ(answer.find("BBS@"), std::string::npos) << answer;
}

// The same on the 24-line host, whether the operator closes and reopens the port or
// the caller's carrier drops while the port stays open.
TEST(CallEnd, TheNextCallerOnTheTwentyFourLineHostReceivesNothingOfTheLast) {
  for (const bool carrierLost : {false, true}) {
    SCOPED_TRACE(carrierLost ? "carrier lost" : "port closed and opened again");
    Host24 h;
    std::string tune;
    for (int i = 0; i < 300; ++i) tune += "note " + std::to_string(i) + "\r\n";
    h.temp.Write("MUSIC/LONG.MID", tune);
    h.temp.Write("qbasic/BIG.BAS", ProgramFile(200 * 1024, 80));
    auto modem = std::make_shared<RecordingModemLines>();
    modem->lines |= RecordingModemLines::kCd;
    TerminalWindow& t = h.Open(2, carrierLost ? modem : nullptr);
    h.pty.Write("BBS@REQUESTMUSIC LONG.MID\rBBS@REQUESTQBASIC BIG.BAS\r");
    std::string heard;
    ASSERT_TRUE(test::RunEventsUntil(
        [&] {
          heard += h.pty.ReadAvailable();
          return heard.find("BBS@MUSICDATA note 0") != std::string::npos &&
                 heard.find("BBS@QBASIC 10 PRINT") != std::string::npos;
        },
        5000));
    if (carrierLost) {
      modem->lines &= ~RecordingModemLines::kCd;
      ASSERT_TRUE(
          test::RunEventsUntil([&] { return h.st().MusicShareTable[0].state == "CLOSED"; }, 3000));
    } else {
      t.MOpen_Click();
    }
    test::RunEventsUntil([&] { return !h.pty.ReadAvailable().empty(); }, 100);
    while (!h.pty.ReadAvailable().empty()) {
    }
    if (!carrierLost) t.MOpen_Click();
    EXPECT_EQ(h.pty.ReadFor(1, 740 + 300), "");
    EXPECT_EQ(h.st().MusicShareTable[0].state, "CLOSED");
    h.pty.Write("PRINT 7\r");
    EXPECT_EQ(h.pty.ReadFor(4, 3000), "7 \r\n");
  }
}

// A QBasic download past the output bound, and program lines and a page as long, from
// the real programs: each arrives whole, byte for byte.
TEST(LongDownload, ArrivesWholeFromTheRealHosts) {
  const std::string big = ProgramFile(354 * 1024, 90);
  const std::string cob = ProgramFile(300 * 1024, 70, " ");
  std::string page;
  for (size_t i = 0; page.size() < 300 * 1024; ++i)
    page += "BBS@TEXT line " + std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    const char* binary;
    const char* open;
    std::string requests;
  } cases[] = {
      {"Vornodeterm", VOR_HOST_BINARY, "0",
       "BBS@REQUESTQBASIC BIG.BAS\rBBS@REQUESTRBASIC BIG.COB\rBBS@REQUESTPAGE BIG.TXT\r"},
      {"VorlashBBS", VOR_LINE_HOST_BINARY, "1", "BBS@REQUESTQBASIC BIG.BAS\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::PtyPair line;
    ASSERT_TRUE(line.ok());
    test::RealHost h(c.binary, {"--open", c.open}, "COM1=" + line.device() + "\n");
    h.temp.Write("qbasic/BIG.BAS", big);
    h.temp.Write("basic/BIG.COB", cob);
    h.temp.Write("BBS/BIG.TXT", page);
    ASSERT_TRUE(h.process.waitForStarted(10000));
    ASSERT_TRUE(h.Command("PRINT 1"));
    line.Write(c.requests);
    const bool all = c.requests.find("PAGE") != std::string::npos;
    const std::string last = all ? page + "\r\n" : "BBS@QBASICEND\r\n";
    std::string heard;
    ASSERT_TRUE(test::RunEventsUntil(
        [&] {
          heard += line.ReadAvailable();
          return heard.ends_with(last);
        },
        20000))
        << heard.size() << " bytes heard";
    EXPECT_TRUE(QbasicLinesOf(heard) == big) << QbasicLinesOf(heard).size() << " of " << big.size();
    if (all) {
      EXPECT_TRUE(heard.ends_with("BBS@QBASICEND\r\nBBS@TEXT RETRIVINGBIG.COB \r\n" + cob + "\r\n" +
                                  page + "\r\n"));
    }
  }
}

// Two hosts: the caller takes a download past both sides' bounds into its QBasic
// folder, byte for byte; its line holds the rest back instead of dropping lines of it.
TEST(LongDownload, TheCallingHostSavesItWhole) {
  Host24 board, caller(false);
  const std::string big = ProgramFile(354 * 1024, 100);
  board.temp.Write("qbasic/BIG.BAS", big);
  board.Open(2);
  caller.Open(0);
  std::string down;  // from the board, not yet taken by the caller's side
  QTimer relay;
  relay.setInterval(2);
  QObject::connect(&relay, &QTimer::timeout, [&] {
    const std::string up = caller.pty.ReadAvailable();
    if (!up.empty()) board.pty.Write(up);
    if (down.size() < 64 * 1024) down += board.pty.ReadAvailable();
    const ssize_t n = ::write(caller.pty.master(), down.data(), down.size());
    if (n > 0) down.erase(0, static_cast<size_t>(n));
  });
  relay.start();
  AddMenuChoice(caller.st(), "BIG", "BIG.BAS", "QUPLOAD");
  RequestMenuChoice(caller.host(), "VBTERM", "big");
  ASSERT_TRUE(test::RunEventsUntil(
      [&] { return caller.st().QbasicDownload.line < 0 && caller.Saved("BIG.BAS"); }, 30000));
  EXPECT_TRUE(*caller.Saved("BIG.BAS") == big)
      << caller.Saved("BIG.BAS")->size() << " of " << big.size();
  EXPECT_FALSE(caller.ConsoleShowed("dropped"));
}

// The test plays a board to a caller on its main terminal. The caller saves a QBasic
// download only under the name it asked for.
TEST(BoardNaming, TheCallerSavesOnlyUnderTheNameItAskedFor) {
  struct Case {
    const char* what;
    bool asked;         // the caller picked its HELLO choice first
    const char* named;  // what the board's BBS@QBASICNAME says
    const char* note;   // in the caller's console; empty: saved
  } cases[] = {
      {"another file", true, ".profile",
       "QBASIC download named .profile refused, HELLO.BAS was asked for"},
      {"a name nobody asked for", false, "HELLO.BAS",
       "QBASIC download named HELLO.BAS refused, none was asked for"},
      {"the name asked for, in another case", true, "hello.bas", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host24 caller(false);
    caller.Open(0);
    if (c.asked) {
      AddMenuChoice(caller.st(), "HELLO", "HELLO.BAS", "QUPLOAD");
      RequestMenuChoice(caller.host(), "VBTERM", "hello");
      EXPECT_EQ(caller.pty.ReadFor(30, 3000), "BBS@REQUESTQBASIC HELLO.BAS\r\n\r");
    }
    caller.pty.Write(std::string("BBS@QBASICNAME ") + c.named +
                     "\r\nBBS@QBASIC 10 PRINT 1\r\n\r\nBBS@QBASICEND\r\n");
    if (*c.note) {
      ASSERT_TRUE(test::RunEventsUntil([&] { return caller.ConsoleShowed(c.note); }, 10000))
          << caller.st().ConsoleMessage;
      test::RunEventsUntil([&] { return caller.st().NodeInput[1].empty(); }, 1000);
      EXPECT_FALSE(caller.Saved(".profile"));
      EXPECT_FALSE(caller.Saved("HELLO.BAS"));
    } else {
      ASSERT_TRUE(test::RunEventsUntil([&] { return caller.st().QbasicDownload.line < 0; }, 10000));
      EXPECT_EQ(caller.Saved("hello.bas"), "10 PRINT 1\r\n");
    }
  }
}

}  // namespace
}  // namespace vor
