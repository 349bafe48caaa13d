// Two complete hosts in one process: a host serving the demo data folder and a caller
// with an empty one, calling each other through the demo board.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "caller_windows.h"
#include "run_events.h"
#include "console_window.h"
#include "host_app.h"
#include "line_host_app.h"
#include "port_settings_dialog.h"
#include "pty_pair.h"
#include "serial.h"
#include "terminal_window.h"
#include "qtext.h"
#include "test_host.h"
#include "tokens.h"
#include "dispatcher.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

const char* kPassword = "visitor";  // the demo account's

struct Side {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  BuildProfile profile;  // the 24-line host unless a test makes it VorlashBBS
  std::unique_ptr<HostApp> app;
  void Start() {
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher, nullptr, profile);
    app->Start();
  }
  HostState& st() { return app->state(); }
  template <class W>
  W* Window(WindowId id) { return dynamic_cast<W*>(app->windows().Existing(id, 0)); }
};

// A host serving the demo folder (its line 2, "NODE2") and a caller on its line 1
// ("VBTERM"); how the two lines meet is the subclass's.
struct Call {
  Side host, caller;
  int hostLine = 2;     // the host's line the caller is on
  std::string traffic;  // every byte that crossed, both ways
  Call() { fs::copy(VOR_DEMO_DIR, host.temp.path(), fs::copy_options::recursive); }
  virtual ~Call() = default;
  // The caller's "Force Login": the BBS window, and BBS@OPEN queued to line 1.
  virtual void ForceLogin() {
    caller.app->windows().Show(WindowId::BbsWindow, 0);
    caller.st().NodeOutput[1] += "BBS@OPEN\r\n";
  }
  template <class Pred>
  bool RunUntil(Pred pred, int ms = 30000) {
    return test::RunEventsUntil(pred, ms);
  }
  bool Shows(const std::string& text) {
    return RunUntil([&] { return caller.st().BbsWindowText.find(text) != std::string::npos; });
  }
  // The host's operator types BYE: the program ends once, and its notice reaches the
  // caller.
  int hostEnded = 0;
  void HostSaysBye() {
    host.app->windows().onEndProgram = [this] { ++hostEnded; };
    std::string bye = "BYE", reply;
    ExecuteCommandText(host.app->host(), "PROMPT", bye, reply);
    EXPECT_EQ(hostEnded, 1);
    ASSERT_TRUE(Shows("dissconnected from host  \r\nport closed at "));
  }
  void Type(const char* keyword) {
    auto* bbs = caller.Window<BbsWindow>(WindowId::BbsWindow);
    QTest::keyClicks(bbs, keyword);
    QTest::keyClick(bbs, Qt::Key_Return);
  }
};

// The line is the two hosts' line tables: what one queues is handed to the other's input.
struct TableCall : Call {
  QTimer wire;
  TableCall() {
    host.Start();
    caller.Start();
    wire.setInterval(20);
    QObject::connect(&wire, &QTimer::timeout, [this] {
      Move(caller.st().NodeOutput[1], host.st().NodeInput[2]);
      Move(host.st().NodeOutput[2], caller.st().NodeInput[1]);
    });
    wire.start();
  }
  void Move(std::string& from, std::string& to) {
    traffic += from;
    to += from;
    from.clear();
  }
};

// The line is serial: each host's COM1 is the slave side of a pseudo-terminal (named in
// its comports.ini), and the test joins the two master sides byte for byte, both ways,
// as a null-modem cable would. The host answers on terminal 2 (line 2), the caller
// calls from its main terminal (line 1). Given a line, the host is VorlashBBS answering
// on that line, its port opened by the line's settings dialog as its operator would.
struct PtyCall : Call {
  test::PtyPair hostPty, callerPty;
  QTimer cable;
  TerminalWindow* hostTerminal = nullptr;
  TerminalWindow* callerTerminal = nullptr;
  explicit PtyCall(int vorlashLine = 0) {
    host.temp.Write("comports.ini", "COM1=" + hostPty.device() + "\n");
    caller.temp.Write("comports.ini", "COM1=" + callerPty.device() + "\n");
    if (vorlashLine) {
      hostLine = vorlashLine;
      host.profile = test::QuietLineHostProfile();
    }
    host.Start();
    caller.Start();
    if (vorlashLine) OpenLineHostPort(vorlashLine);
    else hostTerminal = Open(host, 2);
    callerTerminal = Open(caller, 0);
    cable.setInterval(5);
    QObject::connect(&cable, &QTimer::timeout, [this] {
      Carry(callerPty, hostPty);
      Carry(hostPty, callerPty);
    });
    cable.start();
  }
  static TerminalWindow* Open(Side& side, int terminal) {
    side.app->windows().Show(WindowId::Terminal, terminal);
    auto* w = qobject_cast<TerminalWindow*>(side.app->windows().Existing(WindowId::Terminal, terminal));
    std::string error;
    EXPECT_TRUE(w->Comm().SetCommPort(1, error)) << error;
    w->MOpen_Click();
    EXPECT_TRUE(w->Comm().PortOpen());
    return w;
  }
  void OpenLineHostPort(int line) {
    auto* d = NodeSettingsDialog(host.app->windows(), line);
    ASSERT_NE(d, nullptr);
    d->show();
    d->SetComPortText("1");
    EXPECT_TRUE(d->ApplyPortSettings());
    QTest::mouseClick(d->OpenButton(), Qt::LeftButton);
    EXPECT_EQ(d->StatusLabel()->text().toStdString(), "port opened.");
  }
  void Carry(test::PtyPair& from, test::PtyPair& to) {
    std::string bytes = from.ReadAvailable();
    if (bytes.empty()) return;
    traffic += bytes;
    to.Write(bytes);
  }
  void ForceLogin() override { callerTerminal->ForceLogin(); }
};

bool HoldsPassword(const std::string& text) {
  return UpperAscii(text).find(UpperAscii(kPassword)) != std::string::npos;
}

// Every file under a folder, but the users file and the read-me, is free of the password.
void ExpectNoPasswordInFiles(const fs::path& root) {
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().filename() == "mainusers.txt" ||
        e.path().filename() == "README.txt")
      continue;
    auto bytes = DataFolder::ReadFileBytes(e.path());
    EXPECT_FALSE(bytes && HoldsPassword(*bytes)) << e.path().filename();
  }
}

void ExpectNoPasswordShown(Side& side) {
  HostState& st = side.st();
  for (const auto& line : st.ConsoleHistory) EXPECT_FALSE(HoldsPassword(line)) << line;
  EXPECT_FALSE(HoldsPassword(st.ConsolePrinted));
  EXPECT_FALSE(HoldsPassword(test::ConsoleSaid(st)));
  EXPECT_FALSE(HoldsPassword(st.LastCommandText));
  EXPECT_FALSE(HoldsPassword(st.NodeTrafficDump));
  EXPECT_FALSE(HoldsPassword(st.BbsWindowText));
  for (const auto& row : st.NodeUserTable)
    for (const auto& col : row) EXPECT_FALSE(HoldsPassword(col));
  for (const auto& line : st.ProgramLines) EXPECT_FALSE(HoldsPassword(line));
}

void RunDemoCall(Call& call) {
  call.caller.st().win.nodeListNumber = 1;  // both traffic dumps watch the call
  call.host.st().win.nodeListNumber = 2;

  call.ForceLogin();
  ASSERT_TRUE(call.Shows("Welcome to the Vorlash demo board"));
  ASSERT_TRUE(call.RunUntil([&] {
    auto* login = call.caller.Window<LoginDialog>(WindowId::LoginDialog);
    return login && login->isVisible();
  }));

  auto* login = call.caller.Window<LoginDialog>(WindowId::LoginDialog);
  QTest::keyClicks(login->userBox(), "demo");
  QTest::keyClicks(login->passwordBox(), kPassword);
  EXPECT_FALSE(HoldsPassword(FromQString(login->passwordBox()->displayText())));
  QTest::mouseClick(login->loginButton(), Qt::LeftButton);
  ASSERT_TRUE(call.Shows("YOU ARE LOGGED IN DEMO"));
  ASSERT_TRUE(call.Shows("MAIN MENU"));
  EXPECT_TRUE(call.RunUntil([&] { return !login->isVisible(); }));
  EXPECT_EQ(call.host.st().NodeUserTable[static_cast<size_t>(call.hostLine)][5], "DEMO");
  EXPECT_EQ(call.caller.st().MenuChoiceTable[1].keyword, "HELLO");

  call.Type("news");  // a page
  ASSERT_TRUE(call.Shows("BOARD NEWS"));
  call.Type("menu");
  ASSERT_TRUE(call.Shows("MAIN MENU"));

  call.Type("hello");  // a QBasic file, into the caller's QBASIC folder
  const std::string hello = call.host.temp.Read("qbasic/HELLO.BAS");
  ASSERT_TRUE(call.RunUntil([&] {
    return call.caller.st().QbasicDownload.line < 0 && call.caller.temp.Exists("QBASIC/HELLO.BAS");
  }));
  EXPECT_EQ(call.caller.temp.Read("QBASIC/HELLO.BAS"), hello);
  EXPECT_TRUE(call.Shows("RETRIVING HELLO.BAS  FOR QBASIC"));

  call.Type("demo");  // a program, into the caller's program store
  ASSERT_TRUE(call.RunUntil([&] { return call.caller.st().LastProgramLine == 40; }));
  EXPECT_EQ(call.caller.st().ProgramLines[10], "PRINT \"DEMO PROGRAM FROM THE BOARD\" ");
  EXPECT_EQ(call.caller.st().ProgramLines[20], "LET A=5 ");
  EXPECT_EQ(call.caller.st().ProgramLines[40], "END ");

  // A music share opens on the host for the caller's line (its state stays set once it
  // opened; a one-line share may have closed again by the time anyone looks).
  call.Type("tune");
  ASSERT_TRUE(call.RunUntil([&] { return !call.host.st().MusicShareTable[0].state.empty(); }));
  EXPECT_NE(call.host.st().BbsWindowText.find("STARTING DOWNLOAD OF TUNE.MID FROM VBTERM"),
            std::string::npos);
  // The node list's pump streams it; the caller writes it into its MUSIC folder.
  ASSERT_TRUE(call.RunUntil([&] {
    return call.caller.st().MusicDownload.line < 0 && call.caller.temp.Exists("MUSIC/TUNE.MID");
  }));
  EXPECT_EQ(call.caller.temp.Read("MUSIC/TUNE.MID"), call.host.temp.Read("MUSIC/TUNE.MID"));

  call.caller.st().NodeOutput[1] += "BBS@REQUESTPAGE nothere.txt\r\n";
  ASSERT_TRUE(call.Shows("ERROR 404 PAGE nothere.txt    DOES NOT EXIST  \r\n"));

  // The password crossed the line once, and shows nowhere on either side.
  EXPECT_TRUE(HoldsPassword(call.traffic));
  for (Side* side : {&call.host, &call.caller}) {
    ExpectNoPasswordShown(*side);
    ExpectNoPasswordInFiles(side->temp.path());
  }
}

TEST(Call, DemoBoardEndToEndOverTheLineTables) {
  TableCall call;
  RunDemoCall(call);
}

TEST(Call, DemoBoardEndToEndOverASerialLine) {
  PtyCall call;
  ASSERT_TRUE(call.hostPty.ok() && call.callerPty.ok());
  RunDemoCall(call);
  for (TerminalWindow* t : {call.hostTerminal, call.callerTerminal})
    EXPECT_FALSE(HoldsPassword(FromQString(t->Term()->toPlainText())));

  // The host's operator ends the program: the notice reaches the caller with its time
  // whole, and the caller's stored program keeps its lines.
  call.caller.st().ProgramLines[9] = "PRINT 9";
  ASSERT_NO_FATAL_FAILURE(call.HostSaysBye());
  EXPECT_TRUE(call.RunUntil([&] {
    const std::string& t = call.caller.st().BbsWindowText;
    size_t at = t.rfind("port closed at ");
    return at != std::string::npos && t.find("\r\n", at) != std::string::npos;
  }));
  const std::string& shown = call.caller.st().BbsWindowText;
  std::string time = shown.substr(shown.rfind("port closed at ") + 15, 8);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
  EXPECT_EQ(call.caller.st().ProgramLines[9], "PRINT 9");
  for (int n = 0; n <= 59; ++n)
    if (n != 9 && n != 10 && n != 20 && n != 30 && n != 40) {
      EXPECT_EQ(call.caller.st().ProgramLines[static_cast<size_t>(n)], "") << n;
    }

  // Ending the program releases the port: it opens again at once.
  const fs::path callerRoot = call.caller.temp.path();
  call.cable.stop();
  call.caller.app.reset();
  SerialControl again(callerRoot);
  std::string error;
  ASSERT_TRUE(again.SetCommPort(1, error)) << error;
  EXPECT_TRUE(again.SetPortOpen(true, error)) << error;
}

// A 24-line host calls VorlashBBS on its line 1 and on its line 2, served by its one
// 300 ms pump and its node list's music pump; then VorlashBBS's operator ends it.
TEST(Call, VorlashBoardEndToEndOnLinesOneAndTwo) {
  for (int line : {1, 2}) {
    SCOPED_TRACE("line " + std::to_string(line));
    PtyCall call(line);
    ASSERT_TRUE(call.hostPty.ok() && call.callerPty.ok());
    RunDemoCall(call);
    if (HasFatalFailure()) return;

    call.host.st().win.debugText = "debug kept\r\n";
    ASSERT_NO_FATAL_FAILURE(call.HostSaysBye());
    EXPECT_EQ(call.host.temp.Read("DEBUG.TXT"), "debug kept\r\n\r\n");
    ASSERT_FALSE(call.host.dialogs.shown.empty());
    EXPECT_NE(call.host.dialogs.shown.back().text.find("closing all nodes"), std::string::npos);
  }
}

}  // namespace
}  // namespace vor
