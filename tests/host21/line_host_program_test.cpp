// VorlashBBS's own console, settings dialogs, pump and node list on the real program's
// windows under the offscreen platform, its lines on pseudo-terminal pairs.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <map>
#include <memory>

#include "console_logic.h"
#include "console_window.h"
#include "dispatcher.h"
#include "help_window.h"
#include "host_app.h"
#include "line_host_app.h"
#include "menus.h"
#include "node_list_window.h"
#include "port_pool.h"
#include "port_settings_dialog.h"
#include "pty_pair.h"
#include "run_events.h"
#include "serial.h"
#include "test_host.h"

namespace vor {
namespace {

// The program on a temporary data folder whose com ports 1..ptys are pseudo-terminals.
struct Program {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  RecordingSpeech* voice = nullptr;
  std::vector<std::unique_ptr<test::PtyPair>> ptys;
  std::unique_ptr<HostApp> app;
  bool ended = false;

  explicit Program(int ptyCount = 0, const std::string& extraIni = "",
                   const std::map<std::string, std::string>& files = {}) {
    for (const auto& [name, bytes] : files) temp.Write(name, bytes);
    std::string ini = extraIni;
    for (int i = 0; i < ptyCount; ++i) {
      ptys.push_back(std::make_unique<test::PtyPair>());
      ini += "COM" + std::to_string(i + 1) + "=" + ptys.back()->device() + "\n";
    }
    if (!ini.empty()) temp.Write("comports.ini", ini);
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher, nullptr,
                                    test::QuietLineHostProfile(&voice));
    app->windows().onEndProgram = [this] { ended = true; };
    app->Start();
  }
  HostState& st() { return app->state(); }
  Host& host() { return app->host(); }
  PortSettingsDialog* Dialog(int n) { return NodeSettingsDialog(app->windows(), n); }
  PortSettingsDialog* Loaded(int n) {
    return qobject_cast<PortSettingsDialog*>(app->windows().Existing(WindowId::PortSettings, n));
  }
  SerialControl& Port(int n) { return PortsOf(host()).Control(n); }
  NodeListWindow* NodeList() {
    return qobject_cast<NodeListWindow*>(app->windows().Window(WindowId::NodeList));
  }
  std::string Run(const std::string& text, const std::string& channel = "PROMPT") {
    std::string t = text, reply;
    ExecuteCommandText(host(), channel, t, reply);
    return reply;
  }
  QAction* ConsoleEntry(const QString& menu, const QString& entry) {
    return test::MenuEntry(app->console().MenuBar(), menu, entry);
  }
  // Waits until the far end of port n has heard text; returns all it heard.
  std::string Hear(int n, const std::string& text, int ms = 3000) {
    std::string got;
    test::RunEventsUntil(
        [&] {
          got += ptys[static_cast<size_t>(n - 1)]->ReadAvailable();
          return got.find(text) != std::string::npos;
        },
        ms);
    return got;
  }
};

TEST(VorlashConsole, HasItsCaptionTimersMenusAndNoTerminals) {
  Program p;
  ConsoleWindow& console = p.app->console();
  EXPECT_EQ(console.windowTitle().toStdString(), "Vorlash BBS basic prompt");
  EXPECT_TRUE(console.Heartbeat().isActive());
  EXPECT_TRUE(console.BridgeTimer().isActive());
  EXPECT_EQ(console.BridgeTimer().interval(), 240);
  // One pump for every line, every 300 ms.
  EXPECT_EQ(&PortsOf(p.host()).PumpTimer(1), &PortsOf(p.host()).PumpTimer(21));
  EXPECT_EQ(PortsOf(p.host()).PumpTimer(1).interval(), 300);
  const std::pair<const char*, const char*> entries[] = {{"File", "Exit"},  {"Node", "Node1"},
                                                         {"Node", "node2"}, {"Node", "Node3"},
                                                         {"Node", "Node4"}, {"BBS", "Answer"}};
  for (const auto& [menu, entry] : entries)
    EXPECT_NE(p.ConsoleEntry(menu, entry), nullptr) << entry;
  p.ConsoleEntry("Node", "Node3")->trigger();
  ASSERT_NE(p.Loaded(3), nullptr);
  EXPECT_TRUE(p.Loaded(3)->isVisible());
  for (WindowId id : {WindowId::Terminal, WindowId::Listener})
    for (int n : {0, 1, 2, 21}) EXPECT_EQ(p.app->windows().Window(id, n), nullptr);
  EXPECT_EQ(p.app->windows().Window(WindowId::PortSettings, 0), nullptr);
  EXPECT_EQ(p.app->windows().Window(WindowId::PortSettings, 22), nullptr);

  // The second screen line tells where graphics draw; Esc notes the break.
  ASSERT_TRUE(test::RunEventsUntil([&] { return !p.st().ConsolePrinted.empty(); }, 10000));
  const std::string& screen = p.st().ConsolePrinted;
  EXPECT_EQ(screen.substr(screen.find("\r\n") + 2, 10), "GR Con GR ") << screen;
  p.st().ConsoleMessage.clear();
  ConsoleKeyPress(p.host(), 27);
  EXPECT_EQ(p.st().ConsoleMessage, "Break\r\n");
  EXPECT_EQ(p.st().RunStatusWord, "Pause");
}

// A weekly schedule with six rows that never fire, one of them a word wider than the
// console: each row's note reaches the history whole and in order, though together they
// take more lines than the screen's twelve; what scrolled out is one Page Up away, and a
// typed key shows the newest lines again.
TEST(VorlashConsole, EveryNoteOfAScheduleReachesTheHistoryWhole) {
  const std::vector<std::string> times = {"ab:cd", "::", "O9:30",
                                          "25:00", std::string(300, 'x'), "12"};
  std::string rows;
  for (const std::string& time : times) rows += time + " PROCESS PRINT 1\r\n";
  Program p(0, "", {{"TIMER/WEEKLY/monday.ini", rows}});
  ConsoleWindow& console = p.app->console();
  ASSERT_TRUE(test::RunEventsUntil([&] { return !p.st().ConsolePrinted.empty(); }, 10000));
  auto* timer = p.app->windows().Existing(WindowId::BbsTimer);
  ASSERT_NE(timer, nullptr);
  QAction* monday = test::MenuEntry(timer->findChild<QMenuBar*>(), "Weekday", "Monday");
  ASSERT_NE(monday, nullptr);
  monday->trigger();

  // Each note as the console lays it out, in the order of the rows.
  const LineFit fit = [&](const std::string& line) { return console.LineFit(line); };
  std::vector<std::string> expected;
  for (size_t row = 0; row < times.size(); ++row)
    for (std::string& line :
         ConsoleNoteLines("\\timer\\weekly\\monday.ini line " + std::to_string(row + 1) +
                              " never fires: \"" + times[row] + "\" is not a time of day (hh:mm)",
                          fit))
      expected.push_back(std::move(line));
  ASSERT_GT(expected.size(), p.st().ConsoleHistory.size());  // more than the screen holds
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.st().ConsoleNotes.empty(); }, 10000));
  // What the history and its back-log keep, oldest first: the notes' lines come last.
  std::vector<std::string> kept(p.st().consoleBacklog.rbegin(), p.st().consoleBacklog.rend());
  kept.insert(kept.end(), p.st().ConsoleHistory.rbegin(), p.st().ConsoleHistory.rend());
  ASSERT_GE(kept.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(kept.end() - static_cast<long>(expected.size()), kept.end()),
            expected);

  // The first row's note scrolled out of the screen; Page Up brings it back into view.
  const std::string head = "\r\n" + expected[0] + "\r\n";
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.st().ConsoleMessage.empty(); }, 10000));
  ASSERT_TRUE(test::RunEventsUntil(
      [&] { return p.st().ConsolePrinted.find(expected.back()) != std::string::npos; }, 10000));
  EXPECT_EQ(p.st().ConsolePrinted.find(head), std::string::npos);
  QTest::keyClick(&console, Qt::Key_PageUp);
  EXPECT_TRUE(test::RunEventsUntil(
      [&] { return p.st().ConsolePrinted.find(head) != std::string::npos; }, 10000))
      << p.st().ConsolePrinted;
  const std::string shot = test::ArtifactPath("vorlash_console_back.png").string();
  console.grab().save(QString::fromStdString(shot));
  QTest::keyClick(&console, Qt::Key_A);
  EXPECT_TRUE(test::RunEventsUntil(
      [&] { return p.st().ConsolePrinted.find(head) == std::string::npos; }, 10000));
  EXPECT_NE(p.st().ConsolePrinted.find(expected.back()), std::string::npos);
}

TEST(VorlashConsole, GreetsThroughTheAgentCharacter) {
  Program p(0, "", {{"greeting.txt", "hello\r\noperator\r\n"}});
  ASSERT_TRUE(test::RunEventsUntil(
      [&] {
        return std::find(p.voice->spoken.begin(), p.voice->spoken.end(), "hellooperator") !=
               p.voice->spoken.end();
      },
      3000));
  EXPECT_TRUE(p.st().AgentSpeechQueue.empty());
  EXPECT_TRUE(p.dialogs.shown.empty());
}

TEST(VorlashConsole, F1ShowsTheHelpFileOrSaysItIsMissing) {
  Program p;
  auto viewerText = [&] {
    auto* viewer = dynamic_cast<HelpWindow*>(p.app->windows().Existing(WindowId::HelpViewer));
    return viewer && viewer->isVisible() ? viewer->Browser()->toPlainText().toStdString() : std::string();
  };
  QTest::keyClick(&p.app->console(), Qt::Key_F1);
  EXPECT_NE(viewerText().find("vorlashbbshelp.hlp is missing"), std::string::npos) << viewerText();
  EXPECT_TRUE(p.dialogs.shown.empty());
  p.temp.Write("VorlashBBSHelp.hlp", "<html><body><h2>Lines</h2>one to 21</body></html>");
  QTest::keyClick(&p.app->console(), Qt::Key_F1);
  EXPECT_NE(viewerText().find("one to 21"), std::string::npos) << viewerText();
}

TEST(VorlashConsole, ExitAndClosingTheConsoleRunTheShutDown) {
  for (bool byMenu : {true, false}) {
    SCOPED_TRACE(byMenu ? "File > Exit" : "close");
    Program p;
    p.st().win.debugText = "kept\r\n";
    if (byMenu) p.ConsoleEntry("File", "Exit")->trigger();
    else p.app->console().close();
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.temp.Read("DEBUG.TXT"), "kept\r\n\r\n");
    ASSERT_EQ(p.dialogs.shown.size(), 1u);
    EXPECT_NE(p.dialogs.shown[0].text.find("closing all nodes"), std::string::npos);
  }
}

TEST(VorlashDialogs, CaptionsAndControls) {
  Program p;
  const struct {
    int n;
    const char* caption;
  } rows[] = {
      {1, "Communication Settings node1"},
      {2, "Communication Settings NODE 2 TWO"},
      {7, "Communication Settings NODE 7 SEVEN"},
      {8, "Communication Settings ( NODE 8)"},
      {9, "Communication Settings NODE 9  Nine"},
      {15, "Communication Settings node 15"},
      {20, "Communication Settings NODE 20 Tweenty"},
      {21, "Communication Settings NODE 21 Tweentyone"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(p.Dialog(r.n)->windowTitle().toStdString(), r.caption) << r.n;
  for (int n = 1; n <= 21; ++n) {
    PortSettingsDialog* d = p.Dialog(n);
    ASSERT_NE(d, nullptr) << n;
    EXPECT_EQ(d->OpenButton() != nullptr, n <= 2) << n;
    EXPECT_EQ(d->StatusLabel() != nullptr, n <= 2) << n;
    EXPECT_EQ(d->LoginButton() != nullptr, n == 1) << n;
    EXPECT_TRUE(d->findChild<QRadioButton*>("echoOff")->isChecked()) << n;
    EXPECT_FALSE(d->isVisible()) << n;
  }
  // Echo does nothing in this build.
  p.Dialog(3)->findChild<QRadioButton*>("echoOn")->click();
  EXPECT_FALSE(p.st().LocalEchoFlag);
}

TEST(VorlashDialogs, OkWithANewPortKeepsTheLineOpenOrClosed) {
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    Program p(2);
    PortSettingsDialog* d = p.Dialog(2);
    std::string error;
    ASSERT_TRUE(p.Port(2).SetCommPort(1, error)) << error;
    if (open) {
      d->OpenButton()->click();
      ASSERT_TRUE(p.Port(2).PortOpen());
    }
    d->show();
    d->SetComPortText("2");
    EXPECT_TRUE(d->ApplyPortSettings());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(p.Port(2).CommPort(), 2);
    EXPECT_EQ(p.Port(2).PortOpen(), open);
    EXPECT_EQ(p.st().NodeLineSettings[2], "9600,N,8,1");
    EXPECT_TRUE(p.dialogs.shown.empty());
    if (open) {
      p.st().NodeOutput[2] = "moved\r\n";
      EXPECT_NE(p.Hear(2, "moved\r\n").find("moved\r\n"), std::string::npos);
    }
    // The same port again only applies the settings.
    d->show();
    d->findChild<QRadioButton*>("baud38400")->click();
    EXPECT_TRUE(d->ApplyPortSettings());
    EXPECT_EQ(p.Port(2).PortOpen(), open);
    EXPECT_EQ(p.Port(2).Settings(), "38400,N,8,1");
  }
}

TEST(VorlashDialogs, CancelThenShowReadsTheLineAgain) {
  Program p;
  PortSettingsDialog* d = p.Dialog(4);
  d->show();
  d->SetComPortText("3");
  d->findChild<QRadioButton*>("baud38400")->click();
  ASSERT_TRUE(d->ApplyPortSettings());
  d->show();
  d->findChild<QRadioButton*>("baud300")->click();
  d->SetComPortText("7");
  d->findChild<QPushButton*>("Cancel")->click();
  EXPECT_FALSE(d->isVisible());
  d->show();
  // The box shows the line's port, so OK after a Cancel keeps the line where it is.
  EXPECT_EQ(d->ComPortText(), "3");
  EXPECT_TRUE(d->findChild<QRadioButton*>("baud38400")->isChecked());
  ASSERT_TRUE(d->ApplyPortSettings());
  EXPECT_EQ(p.Port(4).CommPort(), 3);
  EXPECT_EQ(p.st().NodeLineSettings[4], "38400,N,8,1");
}

TEST(VorlashDialogs, OpenTogglesThePortAndItsLabel) {
  Program p(1, "COM9=/nonexistent/vorlash-port\n");
  PortSettingsDialog* d = p.Dialog(1);
  d->OpenButton()->click();
  EXPECT_TRUE(p.Port(1).PortOpen());
  EXPECT_EQ(d->StatusLabel()->text().toStdString(), "port opened.");
  d->OpenButton()->click();
  EXPECT_FALSE(p.Port(1).PortOpen());
  EXPECT_EQ(d->StatusLabel()->text().toStdString(), " port Closed.");
  // The operator's VBTERMOPEN and NODE1OPEN press the same button.
  p.Run("VBTERMOPEN");
  EXPECT_TRUE(p.Port(1).PortOpen());
  p.Run("NODE1OPEN");
  EXPECT_FALSE(p.Port(1).PortOpen());
  EXPECT_TRUE(p.dialogs.shown.empty());

  // A port that will not open says why and stays closed.
  std::string error;
  ASSERT_TRUE(p.Port(2).SetCommPort(9, error));
  p.Dialog(2)->OpenButton()->click();
  EXPECT_FALSE(p.Port(2).PortOpen());
  ASSERT_EQ(p.dialogs.shown.size(), 1u);
  EXPECT_EQ(p.dialogs.shown[0].icon, DialogIcon::Exclamation);
  EXPECT_EQ(p.Dialog(2)->StatusLabel()->text().toStdString(), " port Closed.");

  // --open N at start presses line N's "Open": lines 3..21 have none.
  ASSERT_TRUE(p.Port(2).SetCommPort(1, error));
  EXPECT_TRUE(p.app->OpenTerminalPort(2, error)) << error;
  EXPECT_EQ(p.Dialog(2)->StatusLabel()->text().toStdString(), "port opened.");
  EXPECT_FALSE(p.app->OpenTerminalPort(3, error));
  EXPECT_EQ(error, "no Open button (only lines 1 and 2 have one)");
  EXPECT_FALSE(p.Port(3).PortOpen());
  EXPECT_EQ(p.dialogs.shown.size(), 1u);
  // The operator reads it on the console as a note of its own.
  EXPECT_EQ(p.st().ConsoleNotes.back(), "line 3: " + error);
}

TEST(VorlashDialogs, ForceLoginWaitsForLineOnesPort) {
  Program p(1);
  p.Run("VBTERMLOGIN");
  EXPECT_EQ(p.st().NodeOutput[1], "BBS@OPEN\r\n");
  auto* bbs = p.app->windows().Existing(WindowId::BbsWindow);
  ASSERT_NE(bbs, nullptr);
  EXPECT_TRUE(bbs->isVisible());
  test::RunEventsFor(700);  // two pump ticks pass a closed port by
  EXPECT_EQ(p.st().NodeOutput[1], "BBS@OPEN\r\n");
  p.Dialog(1)->OpenButton()->click();
  EXPECT_NE(p.Hear(1, "BBS@OPEN\r\n").find("BBS@OPEN\r\n"), std::string::npos);
  EXPECT_EQ(p.st().NodeOutput[1], "");
  // Its "login" button does the same.
  p.Dialog(1)->LoginButton()->click();
  EXPECT_NE(p.Hear(1, "BBS@OPEN\r\n").find("BBS@OPEN\r\n"), std::string::npos);
}

TEST(VorlashPump, ServesOpenLinesAndPassesClosedOnesBy) {
  Program p(3);
  std::string error;
  for (int n : {1, 3}) {
    ASSERT_TRUE(p.Port(n).SetCommPort(n, error)) << error;
    ASSERT_TRUE(p.Port(n).SetPortOpen(true, error)) << error;
  }
  ASSERT_TRUE(p.Port(2).SetCommPort(2, error));
  EXPECT_TRUE(PortsOf(p.host()).PumpTimer(1).isActive());
  p.st().NodeOutput[1] = "one\r\n";
  p.st().NodeOutput[2] = "two\r\n";
  p.st().NodeOutput[3] = "three\r\n";
  PortsOf(p.host()).PumpAll();
  EXPECT_EQ(p.st().NodeOutput[1], "");
  EXPECT_EQ(p.st().NodeOutput[2], "two\r\n");  // waits for its port
  EXPECT_EQ(p.st().NodeOutput[3], "");
  EXPECT_EQ(p.Hear(1, "one\r\n"), "one\r\n");
  EXPECT_EQ(p.Hear(3, "three\r\n"), "three\r\n");
  test::RunEventsFor(400);
  EXPECT_EQ(p.st().NodeOutput[2], "two\r\n");
  EXPECT_EQ(p.ptys[1]->ReadAvailable(), "");

  // A line without its end waits in the line's input; its end runs it.
  p.ptys[2]->Write("PRINT 5");
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.st().NodeInput[3] == "PRINT 5"; }, 10000));
  test::RunEventsFor(400);
  EXPECT_EQ(p.st().NodeInput[3], "PRINT 5");
  p.ptys[2]->Write("\r");
  EXPECT_NE(p.Hear(3, "5 \r\n").find("5 \r\n"), std::string::npos);

  // Once the port opens, what waited goes out.
  ASSERT_TRUE(p.Port(2).SetPortOpen(true, error)) << error;
  EXPECT_EQ(p.Hear(2, "two\r\n"), "two\r\n");
  EXPECT_EQ(p.st().NodeOutput[2], "");
}

TEST(VorlashPump, LineOneErrorsAreToldWithoutABoxAndOtherLinesStayQuiet) {
  Program p(2);
  std::string error;
  for (int n : {1, 2}) {
    ASSERT_TRUE(p.Port(n).SetCommPort(n, error));
    p.Dialog(n)->OpenButton()->click();
    ASSERT_TRUE(p.Port(n).PortOpen());
  }
  p.Port(1).RaiseEvent(kEvRing);
  ASSERT_TRUE(test::RunEventsUntil(
      [&] { return p.Dialog(1)->StatusLabel()->text() == "The Phone is Ringing"; }, 2000));
  for (int code : {int(kErOverrun), int(kEvRing), 9999}) p.Port(2).RaiseEvent(code);
  test::RunEventsFor(100);
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_EQ(p.Dialog(2)->StatusLabel()->text().toStdString(), "port opened.");

  // An error is told in the status label and on the console; no box stops the host,
  // and the port stays open.
  p.Port(1).RaiseEvent(kErOverrun);
  ASSERT_TRUE(test::RunEventsUntil(
      [&] { return p.Dialog(1)->StatusLabel()->text() == "Overrun Error"; }, 2000));
  // Said on the console, whether or not a repaint has moved it into the history yet.
  const auto& history = p.st().ConsoleHistory;
  const auto& notes = p.st().ConsoleNotes;
  EXPECT_TRUE(std::find(notes.begin(), notes.end(), "VBTERM port: Overrun Error") != notes.end() ||
              std::find(history.begin(), history.end(), "VBTERM port: Overrun Error") != history.end());
  EXPECT_TRUE(p.dialogs.shown.empty());
  EXPECT_TRUE(p.Port(1).PortOpen());
  std::string closeError;
  ASSERT_TRUE(p.Port(1).SetPortOpen(false, closeError));
  // The pump passes the closed line by: its text waits.
  p.st().NodeOutput[1] = "later\r\n";
  test::RunEventsFor(400);
  EXPECT_EQ(p.st().NodeOutput[1], "later\r\n");
}

TEST(VorlashNodeList, AllViewOfAFreshStart) {
  Program p;
  NodeListWindow* list = p.NodeList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Timer1().interval(), 880);
  EXPECT_EQ(list->Entry("Show"), nullptr);  // no listener, no "Telnet" menu
  p.st().NodeUserTable[3][5] = "DEMO";
  list->NodeListTick();
  std::string expected =
      "winsock [ 0\r\n\r\n"
      "Ramdisk Currently Off\r\n"
      "ramdisk1 [ \r\n"
      " [0 QBASIC ] BBS ] active ]  [ [  : \r\n";
  for (int n = 1; n <= 21; ++n) {
    expected += (n == 3 ? "DEMO" : "") + std::string(" [") + std::to_string(n) + "]  ] BBS [ ] PORT" +
                (n <= 7 ? "1" : "") + " ] " + (n == 2 ? " " : "") + "\r\n";
  }
  EXPECT_EQ(list->StatusText(), expected);
  // Reading the boxes loaded every dialog, none shown.
  for (int n = 1; n <= 21; ++n) {
    ASSERT_NE(p.Loaded(n), nullptr) << n;
    EXPECT_FALSE(p.Loaded(n)->isVisible()) << n;
  }
}

TEST(VorlashNodeList, AnswerAndAthFillTheAtBoxes) {
  Program p;
  p.ConsoleEntry("BBS", "Answer")->trigger();
  EXPECT_EQ(p.Loaded(1), nullptr);
  for (int n = 2; n <= 21; ++n) {
    ASSERT_NE(p.Loaded(n), nullptr) << n;
    EXPECT_EQ(p.Loaded(n)->AtCommandsText(), "ATD<CR>") << n;
    EXPECT_FALSE(p.Loaded(n)->isVisible()) << n;
  }
  p.NodeList()->Entry("Set nodes2 xx to answer")->trigger();
  for (int n = 2; n <= 21; ++n) {
    EXPECT_EQ(p.Loaded(n)->AtCommandsText(), "ATH") << n;
    EXPECT_TRUE(p.Loaded(n)->isVisible()) << n;
  }
  EXPECT_EQ(p.Loaded(1), nullptr);
}

TEST(VorlashNodeList, NodeViewAndRamdiskFailures) {
  Program p;
  NodeListWindow* list = p.NodeList();
  list->ViewWordBox()->setText("NODE");
  list->LineNumberBox()->setText("21");
  p.st().NodeInput[21] = "ABC";
  ASSERT_TRUE(test::RunEventsUntil([&] { return !p.st().NodeTrafficDump.empty(); }, 10000));
  const std::string dump = p.st().NodeTrafficDump;
  EXPECT_EQ(dump.substr(0, 5), "ABC\r\n");
  // Past line 21 no new dump is built.
  list->LineNumberBox()->setText("22");
  p.st().NodeInput[21] = "CDE";
  test::RunEventsFor(200);
  EXPECT_EQ(p.st().NodeTrafficDump, dump);

  // A ramdisk list that cannot be written is noted, and the list is unchanged.
  p.temp.Write("ramdrives/disklist.txt/blocked", "");
  p.dialogs.texts.push_back(std::string("R"));
  p.st().ConsoleMessage.clear();
  list->Entry("Setramdisk1")->trigger();
  EXPECT_EQ(p.st().ConsoleMessage, " error disklist.txt not found.");
  EXPECT_EQ(p.st().RamdiskList, "");
}

TEST(VorlashCallers, CannotPressTheWindowsStatements) {
  Program p(1);
  std::string error;
  ASSERT_TRUE(p.Port(1).SetCommPort(1, error));
  for (const char* channel : {"VBTERM", "NODE2", "NODE21"}) {
    for (const char* text : {"VBTERMOPEN", "NODE1OPEN", "VBTERMLOGIN"}) {
      p.Run(text, channel);
      EXPECT_FALSE(p.Port(1).PortOpen()) << channel << " " << text;
      EXPECT_EQ(p.st().NodeOutput[1], "") << channel << " " << text;
    }
  }
  EXPECT_TRUE(p.dialogs.shown.empty());
}

}  // namespace
}  // namespace vor
