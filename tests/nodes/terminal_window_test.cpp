/*
 * Drives the terminal windows against ptys that stand in for the serial peer. Bytes written to a
 * pty reach the window's line in the shared NodeInput table, and once a line is complete its
 * answer goes into NodeOutput, from where the window's pump timer sends it out on its port. In
 * Terminal(n, p) and Opened(n, p) the first number picks the window and the second the port;
 * Terminal leaves the port closed, Opened hands it over open, and MOpen_Click toggles it. Answers
 * need a running event loop, so the tests wait with RunEventsUntil or a pty read that has a limit.
 * Input boxes take their answers in order from dialogs.texts, and the boxes raised are collected
 * in dialogs.shown.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include "dispatcher.h"
#include "own_time.h"
#include "protocol.h"
#include "terminal_fixture.h"

namespace vor {
namespace {

using test::RunEventsUntil;
using test::TerminalHost;

TEST(TerminalWindow, RemoteLineIsRunAndAnsweredOnThatLine) {
  TerminalHost h;
  TerminalWindow& t2 = h.Opened(2, 2);
  EXPECT_TRUE(t2.Action("Port &Open")->isChecked());
  EXPECT_TRUE(t2.Action("&Hang Up Phone")->isEnabled());
  EXPECT_TRUE(t2.Action("&Transmit Text File...")->isEnabled());

  // Nothing queued: nothing sent.
  EXPECT_EQ(h.pty(2).ReadFor(1, 100), "");

  h.pty(2).Write("PRINT 7\r");
  EXPECT_EQ(h.pty(2).ReadFor(4), "7 \r\n");
  EXPECT_EQ(h.st().NodeOutput[2], "");
  EXPECT_EQ(h.st().NodeInput[2], "");

  // Received text is appended even when nothing was sent; the line waits for its end.
  h.pty(2).Write("PRINT");
  // Waiting until "PRINT" is seen in the queue keeps the two writes apart. Without it they could
  // arrive together as "PRINT 8\r" and the half line would go untested.
  ASSERT_TRUE(RunEventsUntil([&] { return h.st().NodeInput[2] == "PRINT"; }));
  h.pty(2).Write(" 8\r");
  EXPECT_EQ(h.pty(2).ReadFor(4), "8 \r\n");
}

TEST(TerminalWindow, TerminalsZeroAndOneBothPumpLineOne) {
  TerminalHost h;
  h.Opened(0, 1);
  h.Opened(1, 2);
  // Whichever pump ticks first sends line 1's answer, on its own port.
  auto answer = [&] {
    // Gathers text from both ports until four bytes are there, the length of "1 \r\n". The second
    // question is asked only after this has returned, so the two answers cannot mix in the count.
    std::string got;
    RunEventsUntil([&] {
      got += h.pty(1).ReadAvailable() + h.pty(2).ReadAvailable();
      return got.size() >= 4;
    }, 5000);
    return got;
  };
  h.pty(1).Write("PRINT 1\r");
  EXPECT_EQ(answer(), "1 \r\n");
  h.pty(2).Write("PRINT 2\r");
  EXPECT_EQ(answer(), "2 \r\n");
}

TEST(TerminalWindow, CaptionsAndFamilyMenus) {
  TerminalHost h(0);
  // Captions are compared character by character, with their uneven blanks and spellings, so
  // tidying one in the window breaks this table. The nine windows can all be given port 1 because
  // none of them opens it here.
  struct Case {
    int n;
    const char* caption;
    const char* only;     // an entry this family alone has
  } cases[] = {
      {0, "Com Port Terminal (main Terminal #1)", "Force Login"},
      {1, "Com Port Terminal (main Terminal #1)", "forceconnect"},
      {2, "MSComm Terminal ( NODE 2 TWO)", "&Open Log File..."},
      {3, "MSComm Terminal (NODE 3 THREE )", "&Open Log File..."},
      {4, "MSComm Terminal (NODE 4 FOUR)", "&Open Log File..."},
      {5, "Com port Terminal (NODE 5 FIVE)", "Apply_at_command"},
      {8, "Com port Terminal (NODE 8 EAGHT)", "Apply_at_command"},
      {18, "Com port Terminal (NODE 18 eaghtteen)", "Apply_at_command"},
      {24, "Com port Terminal (NODE 24 twentyfour)", "Apply_at_command"},
  };
  for (const auto& c : cases) {
    TerminalWindow& w = h.Terminal(c.n, 1);
    EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
    EXPECT_NE(w.Action(c.only), nullptr) << c.n;
    EXPECT_EQ(w.Line(), c.n <= 1 ? 1 : c.n);
    EXPECT_FALSE(w.Action("&Close Log File")->isEnabled());
    EXPECT_FALSE(w.Action("&Hang Up Phone")->isEnabled());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
  }
  // The reverse of the table: an entry of one family must be absent from another, and Action
  // answers nullptr for it.
  EXPECT_EQ(h.Terminal(5, 1).Action("Force Login"), nullptr);
  EXPECT_EQ(h.Terminal(2, 1).Action("Apply_at_command"), nullptr);
  // The statements reach the windows; a number outside 0..24 shows nothing.
  std::string reply, text = "NODE3SHOW:SHOWTERMINAL 7:SHOWTERMINAL 30";
  // Colons part the text into three statements. Window 3 exists from the loop above, but 7 does
  // not, so its statement has to create the window as well as show it.
  ExecuteCommandText(h.app->host(), "PROMPT", text, reply);
  EXPECT_TRUE(h.app->windows().Existing(WindowId::Terminal, 3)->isVisible());
  EXPECT_TRUE(h.app->windows().Existing(WindowId::Terminal, 7)->isVisible());
  EXPECT_EQ(h.app->windows().Existing(WindowId::Terminal, 30), nullptr);
  // VBTERMOPEN and VBTERMLOGIN enable the main terminal's entries.
  TerminalWindow& main = h.Terminal(0, 1);
  // Both entries are switched off first, so finding them enabled below can only be the work of the
  // two statements.
  main.Action("Port &Open")->setEnabled(false);
  main.Action("Force Login")->setEnabled(false);
  text = "VBTERMOPEN:VBTERMLOGIN";
  ExecuteCommandText(h.app->host(), "PROMPT", text, reply);
  EXPECT_TRUE(main.Action("Port &Open")->isEnabled());
  EXPECT_TRUE(main.Action("Force Login")->isEnabled());
  // The picture is for looking at afterwards; the result of save is not checked, so a failed write
  // does not fail the test.
  QImage shot = h.Terminal(2, 1).grab().toImage();
  shot.save(QString::fromStdString(test::ArtifactPath("terminal2.png").string()));
}

TEST(TerminalWindow, BusyPortShowsTheErrorAndKeepsTheWindowsState) {
  TerminalHost h;
  SerialControl other(h.temp.path());
  std::string error;
  // A second control in the same folder takes port 2 before the window tries it. These are ASSERTs
  // because with the port free the window would open it and the checks below would mean nothing.
  ASSERT_TRUE(other.SetCommPort(2, error));
  ASSERT_TRUE(other.SetPortOpen(true, error));

  TerminalWindow& t = h.Terminal(3, 2);
  t.MOpen_Click();
  // Stops here unless exactly one box was raised, since the next two checks index element 0.
  ASSERT_EQ(h.dialogs.shown.size(), 1u);
  EXPECT_EQ(h.dialogs.shown[0].icon, DialogIcon::Exclamation);
  EXPECT_NE(h.dialogs.shown[0].text.find("in use"), std::string::npos);
  // The port, the menu tick, the hang-up entry and the pump timer must agree that nothing was
  // opened.
  EXPECT_FALSE(t.Comm().PortOpen());
  EXPECT_FALSE(t.Action("Port &Open")->isChecked());
  EXPECT_FALSE(t.Action("&Hang Up Phone")->isEnabled());
  EXPECT_FALSE(t.PumpTimer().isActive());
}

// User plus system time of the whole process so far: 1 s and 250000 us of user time with 250000 us
// of system time gives 1.5. Only the difference of two calls is useful, as the total includes
// earlier tests. Elapsed time would not tell a spinning loop from an idle wait.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST(TerminalWindow, PeerClosingShowsTheCarrierChangeOnceWithoutSpinning) {
  TerminalHost h;
  TerminalWindow& t = h.Opened(2, 2);
  // A condition that stays false makes this run events for the full 200 ms, so start-up work is
  // spent before cpu0 is taken.
  RunEventsUntil([] { return false; }, 200);  // the host settles
  h.pty(2).CloseMaster();
  const double cpu0 = CpuSeconds();
  RunEventsUntil([] { return false; }, 600);
  // A loop spinning through the 600 ms above would use close to 0.6 s of processor time, well over
  // the limit.
  EXPECT_LT(CpuSeconds() - cpu0, 0.4);  // the heartbeat's own cost, no spinning port
  // A busy machine may take longer than that to tell.
  RunEventsUntil([&] { return t.StatusText() == "Change in CD Detected"; }, 10000);
  EXPECT_EQ(t.StatusText(), "Change in CD Detected");
  EXPECT_TRUE(h.dialogs.shown.empty());
  // The caller's reply still goes nowhere quietly, and E&xit does not wait for it.
  h.st().NodeOutput[2] = "late\r\n";
  // With the peer gone nobody reads the text, yet the pump must still take it off the queue, or
  // the line's output would pile up.
  EXPECT_TRUE(RunEventsUntil([&] { return h.st().NodeOutput[2].empty(); }, 10000));
  EXPECT_EQ(t.Comm().OutBufferCount(), 0);
  test::OwnTime clock;
  // The time limit catches a drain that waits for a departed peer to read.
  EXPECT_TRUE(t.DrainAndClosePort());
  EXPECT_TRUE(clock.Within(1000));
  EXPECT_FALSE(t.Comm().PortOpen());
  EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST(TerminalWindow, DialOpensThePortAndSendsTheNumber) {
  TerminalHost h;
  TerminalWindow& t = h.Terminal(5, 3);
  // The scripted answer to the number prompt. It goes out as "ATDT", the seven digits and a line
  // end, 4 + 7 + 2 = 13 bytes. The window starts closed, so DialNumber has to open the port
  // itself.
  h.dialogs.texts.push_back(std::string("5551234"));
  t.DialNumber();
  EXPECT_TRUE(t.Comm().PortOpen());
  EXPECT_TRUE(t.Action("Port &Open")->isChecked());
  EXPECT_EQ(h.pty(3).ReadFor(13), "ATDT5551234\r\n");
  EXPECT_EQ(t.LastDialled(), "5551234");

  h.dialogs.texts.push_back(std::nullopt);  // cancelled: forgets the number, sends nothing
  t.DialNumber();
  EXPECT_EQ(t.LastDialled(), "");
  EXPECT_EQ(h.pty(3).ReadFor(1, 100), "");

  t.SendAtCommandText();  // no settings dialog text yet: the line end alone
  EXPECT_EQ(h.pty(3).ReadFor(2), "\r\n");
}

TEST(TerminalWindow, AnswerTestAndBasicCommandTexts) {
  TerminalHost h;
  TerminalWindow& t = h.Terminal(0, 1);
  // Had this been kept for later, the five-byte read below would take it and the second "ATA\r\n"
  // would spoil the "PRINT 9\r" read, so the order of the reads proves it was dropped.
  t.SendAnswer();  // closed: nothing
  t.MOpen_Click();
  t.SendAnswer();
  EXPECT_EQ(h.pty(1).ReadFor(5), "ATA\r\n");
  h.dialogs.texts.push_back(std::string("PRINT 9"));
  t.BasicCommand();
  // A typed command ends with a carriage return alone, 7 + 1 = 8 bytes, where the modem texts end
  // with "\r\n".
  EXPECT_EQ(h.pty(1).ReadFor(8), "PRINT 9\r");
  t.TestMessage();
  // Five characters of "time ", eight of clock text and two of line end make 15. The clock text
  // varies, so only its length is held.
  const std::string time = h.pty(1).ReadFor(15);
  EXPECT_EQ(time.substr(0, 5), "time ");
  EXPECT_EQ(time.size(), 15u);
  EXPECT_EQ(time.substr(13), "\r\n");
}

TEST(TerminalWindow, ForceLoginQueuesOpenEvenWithThePortClosed) {
  TerminalHost h;
  h.st().NodeOutput[1].clear();
  TerminalWindow& t = h.Terminal(0, 1);
  t.Action("Force Login")->trigger();
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@OPEN\r\n");
  EXPECT_EQ(h.pty(1).ReadFor(1, 100), "");
  t.MOpen_Click();
  EXPECT_EQ(h.pty(1).ReadFor(10), "BBS@OPEN\r\n");
}

TEST(TerminalWindow, OutputOfAFinishedCallGoesButTextQueuedWhileClosedStays) {
  TerminalHost h;
  TerminalWindow& t = h.Opened(2, 2);
  h.st().NodeOutput[2] = "the last caller's music\r\n";
  // The port was open, so this click closes it. No events ran since the text was queued, and if it
  // stayed the next caller would receive it.
  t.MOpen_Click();  // closed before the pump took it: it goes with the call
  EXPECT_EQ(h.st().NodeOutput[2], "");
  // Queued with the port closed, this belongs to the coming call and survives the opening. It is
  // sent with a carriage return added, 8 + 1 = 9 bytes.
  QueueNodeOutput(h.app->host(), "NODE2", "BBS@OPEN");
  t.MOpen_Click();
  EXPECT_EQ(h.pty(2).ReadFor(9), "BBS@OPEN\r");
}

TEST(TerminalWindow, HangUpHoldsDtrLowThenRestoresIt) {
  TerminalHost h;
  TerminalWindow& t = h.Terminal(2, 2);
  // The recorder goes in before the port is opened, and the list is cleared after opening so that
  // only the changes made by the hang-up are counted.
  auto lines = std::make_shared<RecordingModemLines>();
  t.Comm().SetModemLines(lines);
  t.MOpen_Click();
  lines->dtrChanges.clear();
  t.Action("&Hang Up Phone")->trigger();
  ASSERT_EQ(lines->dtrChanges.size(), 3u);
  EXPECT_TRUE(lines->dtrChanges[0].on);
  EXPECT_FALSE(lines->dtrChanges[1].on);
  EXPECT_TRUE(lines->dtrChanges[2].on);
  // The time between the second and third change is how long DTR was held low: off at 1000 and on
  // again at 1240 just passes. A shorter drop might go unnoticed by a modem.
  EXPECT_GE(lines->dtrChanges[2].ms - lines->dtrChanges[1].ms, 240);
  EXPECT_TRUE(t.Comm().DTREnable());

  // With DTR off beforehand it stays off afterwards.
  t.Action("&DTREnable")->trigger();
  EXPECT_FALSE(t.Action("&DTREnable")->isChecked());
  lines->dtrChanges.clear();
  t.HangUpByDtr();
  EXPECT_FALSE(lines->dtrChanges.back().on);
  EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST(TerminalWindow, TypedKeysAreSentAndShownOnlyWithLocalEcho) {
  TerminalHost h;
  TerminalWindow& t = h.Terminal(2, 2);
  t.show();
  QTest::keyClicks(t.Term(), "ab");  // closed: the box takes the keys
  EXPECT_EQ(t.Term()->toPlainText(), "ab");
  t.MOpen_Click();
  // With the port open the keys go to the line and not into the box. Return is sent as "\r", so
  // three bytes arrive while the box still shows "ab".
  QTest::keyClicks(t.Term(), "cd");
  QTest::keyClick(t.Term(), Qt::Key_Return);
  EXPECT_EQ(h.pty(2).ReadFor(3), "cd\r");
  EXPECT_EQ(t.Term()->toPlainText(), "ab");
  // The flag is set while the port is already open and counts from the next key, which is now both
  // sent and shown.
  h.st().LocalEchoFlag = true;
  QTest::keyClicks(t.Term(), "e");
  EXPECT_EQ(h.pty(2).ReadFor(1), "e");
  EXPECT_EQ(t.Term()->toPlainText(), "abe");
}

TEST(TerminalWindow, ReceiveDisplayShowsARedactedCopyAndTheLineKeepsEverything) {
  TerminalHost h;
  TerminalWindow& t = h.Terminal(3, 2);
  // With a threshold of 1 a single received character is enough to raise the receive event that
  // feeds the display.
  t.Comm().SetRThreshold(1);
  t.MOpen_Click();
  h.st().NodeMode[3] = "";  // the heartbeat leaves the line's input alone
  h.st().ConsoleMessage.clear();
  // The last word is split across two writes, 20 characters and then 7 more to make 27. Hiding it
  // within each piece separately would let "ret" through.
  h.pty(2).Write("BBS@USERNAME bob sec");
  ASSERT_TRUE(RunEventsUntil([&] { return h.st().NodeInput[3].size() == 20; }));
  h.pty(2).Write("ret\r\nhi");
  ASSERT_TRUE(RunEventsUntil([&] { return h.st().NodeInput[3].size() == 27; }));
  EXPECT_EQ(h.st().NodeInput[3], "BBS@USERNAME bob secret\r\nhi");
  // The display drops the third word with the blank before it but keeps the line end and what
  // follows. The line's own input above keeps all 27 characters.
  EXPECT_EQ(t.Display().box, "BBS@USERNAME bob\r\nhi");
  EXPECT_EQ(t.Term()->toPlainText(), "BBS@USERNAME bob\nhi");
  EXPECT_EQ(h.st().ConsoleMessage.find("secret"), std::string::npos);
  EXPECT_NE(h.st().ConsoleMessage.find("BBS@USERNAME bob\r\nhi"), std::string::npos);
  t.show();
  t.grab().toImage().save(QString::fromStdString(test::ArtifactPath("terminal3_received.png").string()));

  // The main terminals show nothing.
  TerminalWindow& t0 = h.Terminal(0, 1);
  // Uses the same threshold as window 3, so the empty box comes from the kind of window and not
  // from a receive event that was never raised.
  t0.Comm().SetRThreshold(1);
  t0.MOpen_Click();
  h.pty(1).Write("x");
  ASSERT_TRUE(RunEventsUntil([&] { return h.st().NodeInput[1] == "x"; }));
  EXPECT_EQ(t0.Term()->toPlainText(), "");
}

TEST(TerminalWindow, PropertiesEntries) {
  TerminalHost h;
  TerminalWindow& t = h.Terminal(6, 1);
  // Five answers for the five Ask calls below, taken in this order. A number is read from the
  // front of the text, so "12abc" gives 12, and the parity character is the first one, so "xyz"
  // gives 'x'.
  h.dialogs.texts = {std::string("12abc"), std::string(""), std::string("-5"), std::string("xyz"),
                     std::string("7")};
  t.AskInputLen();
  EXPECT_EQ(t.Comm().InputLen(), 12);
  t.AskInputLen();  // empty: nothing changes
  EXPECT_EQ(t.Comm().InputLen(), 12);
  t.AskRThreshold();  // refused: error box, old value kept
  EXPECT_EQ(t.Comm().RThreshold(), 0);
  ASSERT_FALSE(h.dialogs.shown.empty());
  EXPECT_EQ(h.dialogs.shown.back().icon, DialogIcon::Exclamation);
  EXPECT_NE(h.dialogs.shown.back().text.find("-5"), std::string::npos);
  t.AskParityReplace();
  EXPECT_EQ(t.Comm().ParityReplace(), 'x');
  t.AskSThreshold();
  EXPECT_EQ(t.Comm().SThreshold(), 7);
  t.ShowHolding("CDHolding");
  EXPECT_EQ(h.dialogs.shown.back().text, "CDHolding = False");
}

// The port's own events never raise a box: an unattended host would stop on it. An
// error is shown as the status and told in the console message; the port stays open.
TEST(TerminalWindow, SerialEventTable) {
  TerminalHost h;
  struct Case {
    int code;
    const char* text;
    // Marks the codes whose text also goes to the console. Break, framing and parity show a status
    // only, while a code outside the known ones, such as 1005, counts as an error.
    bool error;
  } cases[] = {
      {kEvCts, "Change in CTS Detected", false}, {kEvDsr, "Change in DSR Detected", false},
      {kEvCd, "Change in CD Detected", false},   {kEvRing, "The Phone is Ringing", false},
      {kEvEof, "End of File Detected", false},   {kErBreak, "Break Received", false},
      {kErCtsTimeout, "CTS Timeout", true},      {kErDsrTimeout, "DSR Timeout", true},
      {kErFrame, "Framing Error", false},        {kErOverrun, "Overrun Error", true},
      {kErCdTimeout, "Carrier Detect Timeout", true}, {kErRxOver, "Receive Buffer Overflow", true},
      {kErRxParity, "Parity Error", false},      {kErTxFull, "Transmit Buffer Full", true},
      {1005, "Unknown error or event", true},
  };
  TerminalWindow& t = h.Opened(7, 1);
  for (const auto& c : cases) {
    // A note may stand in any of these three places, so all are emptied to judge each code alone.
    h.st().ConsoleMessage.clear();
    h.st().ConsoleNotes.clear();
    h.st().ConsoleHistory[0].clear();
    t.Comm().RaiseEvent(c.code);
    RunEventsUntil([&] { return t.StatusText() == c.text; }, 10000);
    EXPECT_EQ(t.StatusText(), c.text);
    // The note waits until the heartbeat moves it to the history.
    const std::string told = test::ConsoleSaid(h.st()) + h.st().ConsoleHistory[0];
    // A change of carrier detect that leaves it dropped is a lost carrier.
    const std::string note = c.error ? c.text : c.code == kEvCd ? "carrier lost" : "";
    // An overrun gives "NODE7 port: Overrun Error", the carrier event gives "NODE7 port: carrier
    // lost", and a CTS change gives nothing at all.
    EXPECT_EQ(told, note.empty() ? note : "NODE7 port: " + note) << c.code;
  }
  EXPECT_TRUE(h.dialogs.shown.empty());
  EXPECT_TRUE(t.Comm().PortOpen());
  // A burst of errors still shows none, and the line goes on answering.
  for (int i = 0; i < 50; ++i) t.Comm().RaiseEvent(i % 2 ? kErOverrun : kErRxOver);
  h.pty(1).Write("PRINT 5\r");
  EXPECT_EQ(h.pty(1).ReadFor(4), "5 \r\n");
  EXPECT_TRUE(h.dialogs.shown.empty());

  // A send event shows "send" on the main terminals only.
  TerminalWindow& t0 = h.Opened(0, 2);
  t0.Comm().RaiseEvent(kEvSend);
  // Gives window 7 a known status first; if it is still there after the send event, that event was
  // passed over.
  t.Comm().RaiseEvent(kErRxParity);
  t.Comm().RaiseEvent(kEvSend);
  RunEventsUntil([] { return false; }, 10);
  EXPECT_EQ(t0.StatusText(), "send");
  EXPECT_EQ(t.StatusText(), "Parity Error");  // other terminals show nothing for it
}

}  // namespace
}  // namespace vor
