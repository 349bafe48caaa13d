// The source editor, the second console and the monitor windows, on a whole host under
// the offscreen platform.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "debug_window.h"
#include "dispatcher.h"
#include "host_app.h"
#include "second_console_window.h"
#include "source_editor_window.h"
#include "source_runner.h"
#include "live_host.h"
#include "menus.h"
#include "test_host.h"
#include "timer_program_window.h"
#include "variables_window.h"

namespace vor {
namespace {

using test::LiveHost;

// Exercises the editor, second console and monitor windows as real widgets inside a running host.
// A test takes the window loaded at start-up or opens one with a console statement, then looks it
// up by its WindowId. Input goes in through menu entries, key and mouse events or direct writes to
// the host state, and the checks read both the widgets and that same state. Where the number of
// ticks matters, the window's timer is stopped first and its tick is called by hand.
QAction* MenuEntry(QMainWindow* w, const QString& menu, const QString& entry) {
  return test::MenuEntry(w->menuBar(), menu, entry);
}

void Save(QWidget* w, const char* name) {
  w->grab().toImage().save(QString::fromStdString(test::ArtifactPath(name).string()));
}

TEST(SourceEditorWindow, StartUpLoadsItWithItsTextAndTimer) {
  LiveHost h;
  auto* w = h.Get<SourceEditorWindow>(WindowId::SourceEditor);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "SOURCE");
  EXPECT_EQ(w->TextBox()->toPlainText().toStdString(), EditBoxText(kInitialSourceText));
  EXPECT_TRUE(w->Timer().isActive());
  EXPECT_EQ(w->Timer().interval(), 200);
  Save(w, "source_editor.png");
}

TEST(SourceEditorWindow, RunsItsInitialTextOverThreeTicksAndStopsAtEnd) {
  LiveHost h;
  auto* w = h.Get<SourceEditorWindow>(WindowId::SourceEditor);
  ASSERT_NE(w, nullptr);
  w->Timer().stop();  // the ticks are counted here
  // Start from a hidden graphics window, so that seeing it after the first tick proves the GR line
  // ran.
  h.app.windows().Hide(WindowId::Graphics, 0);
  h.Run("SRUN");
  w->Tick();
  EXPECT_TRUE(h.app.windows().Existing(WindowId::Graphics)->isVisible());  // GR
  EXPECT_EQ(h.st().RunStatusWord, "RUN");
  w->Tick();
  EXPECT_EQ(h.st().LastCommandText.substr(0, 10), "DRAW S1;C&");
  EXPECT_EQ(h.st().RunStatusWord, "RUN");
  w->Tick();
  EXPECT_EQ(h.st().LastCommandText, "END");
  EXPECT_EQ(h.st().RunStatusWord, "BREAK");
  // END leaves the place just after its line. A further tick while the status word is BREAK must
  // not move it, or a later run would go on from elsewhere.
  const long stopped = w->SourceRunPosition();
  w->Tick();
  EXPECT_EQ(w->SourceRunPosition(), stopped);
}

TEST(SourceEditorWindow, TypedTextRunsUpperCasedOnItsOwnTimer) {
  LiveHost h;
  auto* w = h.Get<SourceEditorWindow>(WindowId::SourceEditor);
  ASSERT_NE(w, nullptr);
  w->TextBox()->setPlainText("let a=1\nlet b=2\nend\nlet c=3\n");
  // Editing the box updates the host state at once, with each LF turned into CRLF, which the
  // runner needs because it ends a line at a CR.
  EXPECT_EQ(h.st().win.sourceEditorText, "let a=1\r\nlet b=2\r\nend\r\nlet c=3\r\n");
  QElapsedTimer t;
  t.start();
  ASSERT_NE(MenuEntry(w, "RUN", "RUN PROGRAM"), nullptr);
  MenuEntry(w, "RUN", "RUN PROGRAM")->trigger();
  ASSERT_TRUE(h.RunUntil([&] { return h.st().RunStatusWord == "BREAK"; }));
  // Three lines run up to END, so two 200 ms intervals lie between the first and the last tick;
  // the 50 ms taken off leave room for timer jitter, giving 350 ms.
  EXPECT_GE(t.elapsed(), 2 * 200 - 50);  // one line a tick: the first may come at once
  EXPECT_EQ(h.Var("A"), "1");            // the name was upper-cased with its line
  EXPECT_EQ(h.Var("B"), "2");
  // The condition never holds, so this simply lets 450 ms pass, longer than two timer intervals,
  // in which a run that had not stopped would have reached the fourth line.
  h.RunUntil([] { return false; }, 450);
  EXPECT_EQ(h.Var("C"), "<unset>");
  // A second run goes on after END. Had it begun at the top again, END would stop it before the
  // last line and C would stay unset.
  MenuEntry(w, "RUN", "RUN PROGRAM")->trigger();
  ASSERT_TRUE(h.RunUntil([&] { return h.Var("C") == "3"; }));
  MenuEntry(w, "RUN", "BREAK")->trigger();
  EXPECT_EQ(h.st().RunStatusWord, "BREAK");
}

TEST(SourceEditorWindow, ShowsTextAppendedByStatementsAndPastesIntoTheConsoleLine) {
  LiveHost h;
  auto* w = h.Get<SourceEditorWindow>(WindowId::SourceEditor);
  ASSERT_NE(w, nullptr);
  // How the program listing reaches the editor: appended to its text, then told.
  h.st().win.sourceEditorText += " 10 PRINT 1\r\n";
  h.app.windows().TextChanged(WindowId::SourceEditor);
  EXPECT_TRUE(w->TextBox()->toPlainText().endsWith("END\n 10 PRINT 1\n"));

  QGuiApplication::clipboard()->setText("PRINT 9");
  h.st().ConsoleInputLine = "X:";
  MenuEntry(w, "EDIT", "PASTE PROMPT")->trigger();
  EXPECT_EQ(h.st().ConsoleInputLine, "X:PRINT 9");

  MenuEntry(w, "WIN", "Variables")->trigger();
  EXPECT_NE(h.Get<VariablesWindow>(WindowId::Variables), nullptr);
  MenuEntry(w, "WIN", "Program Data Base")->trigger();
  EXPECT_NE(h.Get<TimerProgramWindow>(WindowId::TimerProgramViewer), nullptr);

  bool selfTest = false;
  w->getHttp = [&] { selfTest = true; };
  MenuEntry(w, "Action", "get http")->trigger();
  EXPECT_TRUE(selfTest);

  MenuEntry(w, "FILE", "EXIT")->trigger();
  EXPECT_TRUE(h.ended);
  ASSERT_FALSE(h.dialogs.shown.empty());
  EXPECT_EQ(h.dialogs.shown.back().text, " closing all nodes .");
}

TEST(SecondConsoleWindow, TypedKeysLatchesAndEnter) {
  LiveHost h;
  h.Run("PROMPT2");
  auto* w = h.Get<SecondConsoleWindow>(WindowId::SecondConsole);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Prompt Two (prompt2)");
  EXPECT_EQ(w->Timer().interval(), 32);
  w->Timer().stop();
  PromptTwoState& s = w->State();

  // Keys reach the line at the next repaint; Backspace is a character like any other.
  for (int key : {Qt::Key_L, Qt::Key_E, Qt::Key_T, Qt::Key_Backspace, Qt::Key_Tab}) {
    QTest::keyClick(w, static_cast<Qt::Key>(key));
    w->Tick();
  }
  EXPECT_EQ(s.line, "let\b\t");

  // The mouse types a key only with the left button held and strictly inside it.
  const int top = w->HeightTwips() - kPromptTwoKeyboardHeight;
  auto drag = [&](int x, int y, Qt::MouseButtons buttons) {
    QPoint px = w->ToPixels(x, y);
    // A move event names no causing button; the ones held down are passed separately in buttons.
    // sendEvent delivers before it returns, so the Tick after it already sees the new pointer
    // position.
    QMouseEvent e(QEvent::MouseMove, QPointF(px), w->mapToGlobal(QPointF(px)), Qt::NoButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
    w->Tick();
  };
  s.line.clear();
  drag(0, top, Qt::LeftButton);  // the key's corner is not inside it
  EXPECT_EQ(s.line, "");
  drag(0, top, Qt::NoButton);
  drag(150, top + 150, Qt::LeftButton);  // Q
  drag(160, top + 160, Qt::LeftButton);  // still held: once
  EXPECT_EQ(s.line, "Q");
  EXPECT_EQ(s.printed.substr(0, 9), "Ready 1\r\n");
  drag(160, top + 160, Qt::NoButton);
  // M's key starts 2101 across and 601 below the keyboard's top, so this point is 99 in from both
  // edges.
  drag(2200, top + 700, Qt::LeftButton);  // M
  EXPECT_EQ(s.line, "QM");

  // The joystick cursor over a key with the button down types it once.
  drag(2200, top + 700, Qt::NoButton);
  // 32767 lies between the two movement thresholds, so the cursor stays on Q where it is put
  // below. The button counts from the repaint after the one that reads it: the second tick types
  // Q, and the third and fourth find it still held.
  h.st().win.joystickLabels[0][0] = "32767";
  h.st().win.joystickLabels[0][1] = "32767";
  h.st().win.joystickLabels[0][2] = "1";
  s.cursorX = 160;
  s.cursorY = static_cast<int16_t>(top + 160);
  for (int i = 0; i < 4; ++i) w->Tick();
  EXPECT_EQ(s.line, "QMQ");
  Save(w, "second_console.png");

  s.line = "LET Q=4";
  QTest::keyClick(w, Qt::Key_Return);
  EXPECT_EQ(h.Var("Q"), "4");
  EXPECT_EQ(s.line, "");

  h.st().ProgramRunning = 1;
  // Escape works twice: it pauses the running program at once, and the next tick also appends it
  // to the line as character 27.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_EQ(h.st().RunStatusWord, "Pause");
  EXPECT_EQ(h.st().ProgramRunning, 0);
  w->Tick();
  EXPECT_EQ(s.line, "\x1b");
}

TEST(VariablesWindow, ShowsTheExactLinesOfItsMode) {
  LiveHost h;
  h.Run("LET A=5:LET NAME=bob");
  h.st().MenuChoiceTable[0] = {"GAMES", "games.txt", "PAGE"};
  h.Run("VARIABLES");
  auto* w = h.Get<VariablesWindow>(WindowId::Variables);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Timer().interval(), 100);
  EXPECT_EQ(w->ModeWord()->text(), "bBS");
  w->VariablesMonitorTick();
  const std::string& bbs = w->ListText();
  EXPECT_EQ(bbs.substr(0, 26), "GAMES __ games.txt\\/PAGE\r\n");
  EXPECT_EQ(std::count(bbs.begin(), bbs.end(), '\n'), 101);

  MenuEntry(w, "veiw", "basic variables")->trigger();
  EXPECT_EQ(w->ModeWord()->text(), "BASIC");
  w->VariablesMonitorTick();
  // The first rows hold the interpreter's own variables; ours follow in order.
  const std::string& basic = w->ListText();
  EXPECT_NE(basic.find("\r\nA >-< 5\r\nNAME >-< bob\r\n"), std::string::npos);
  EXPECT_EQ(std::count(basic.begin(), basic.end(), '\n'), 200);
  EXPECT_EQ(w->List()->toPlainText().toStdString(), EditBoxText(basic));
  Save(w, "variables.png");

  w->ModeWord()->setText("nothing");
  w->VariablesMonitorTick();
  EXPECT_EQ(w->List()->toPlainText(), "");
}

TEST(DebugWindow, TrimsAThirtyLineTextToItsLastLines) {
  LiveHost h;
  h.Run("DEBUGSHOW");
  auto* w = h.Get<DebugWindow>(WindowId::Debug);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "BBS Debug Window");
  EXPECT_EQ(w->Timer().interval(), 78);
  EXPECT_EQ(h.st().win.debugText, "Text1");
  w->Timer().stop();
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "L" + std::to_string(i) + "\r\n";
  h.st().win.debugText = text;
  w->Tick();
  EXPECT_EQ(h.st().win.debugText, text.substr(text.find("L7\r\n")));
  EXPECT_TRUE(w->TextBox()->toPlainText().startsWith("L7\nL8\n"));
  w->Tick();
  // With exactly 24 line ends a tick takes a single character, here the L of L7.
  EXPECT_TRUE(w->TextBox()->toPlainText().startsWith("7\nL8\n"));
  h.Run("DEBUG MORE");  // appends, shown after the running handler; the next tick cuts back
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->TextBox()->toPlainText().endsWith("MORE \n"));
  w->Timer().start();
  // L8 to L30 and MORE make 24 lines again. Three ticks then take L, 8 and the CR, and with 23 CRs
  // left the text settles, starting at the leftover LF.
  ASSERT_TRUE(h.RunUntil([&] { return h.st().win.debugText.substr(0, 4) == "\nL9\r"; }));
}

TEST(TimerProgramWindow, ListsASlotAndSwitchesTheTimerPrograms) {
  LiveHost h;
  h.st().TimerPrograms[0][0] = "PRINT 0";
  h.st().TimerPrograms[80][1] = "SPARE";
  h.Run("PROGRAMDATABASESHOW");
  auto* w = h.Get<TimerProgramWindow>(WindowId::TimerProgramViewer);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "program data base");
  EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(w->SlotField()->text(), "0");
  EXPECT_EQ(w->ListText().substr(0, 10), ",PRINT 0\r\n");
  QTest::mouseClick(w->Previous(), Qt::LeftButton);
  EXPECT_EQ(w->SlotField()->text(), "0");
  // 80 is the last slot, so Next must stay there. The number is typed into the field directly,
  // which shows that the buttons work from the field's text.
  w->SlotField()->setText("80");
  QTest::mouseClick(w->Next(), Qt::LeftButton);
  EXPECT_EQ(w->SlotField()->text(), "80");
  EXPECT_EQ(w->ListText().substr(0, 11), ",\r\n,SPARE\r\n");
  h.st().TimerPrograms[80][0] = "NEW ROW";
  QTest::mouseClick(w->Update(), Qt::LeftButton);
  EXPECT_EQ(w->ListText().substr(0, 10), ",NEW ROW\r\n");

  MenuEntry(w, "Timer", "Run Timer")->trigger();
  EXPECT_EQ(h.st().TimerProgramsOn, 1);
  MenuEntry(w, "Timer", "Stop Timer")->trigger();
  EXPECT_EQ(h.st().TimerProgramsOn, 0);
}

TEST(MonitorWindows, TextWrittenBeforeTheirLoadStandsInPlaceOfTheDesignText) {
  test::TestHost t;
  DebugWindow fresh(t.host);
  EXPECT_EQ(t.host.state.win.debugText, "Text1");
  t.host.state.win.debugText = "A \r\n";
  DebugWindow later(t.host);
  EXPECT_EQ(later.TextBox()->toPlainText(), "A \n");

  t.host.state.win.sourceEditorText = " 10 PRINT 1\r\n";
  SourceEditorWindow editor(t.host);
  EXPECT_EQ(editor.TextBox()->toPlainText(), " 10 PRINT 1\n");
  // An empty text counts as nothing written yet, so loading the editor puts the initial program
  // into the state again.
  t.host.state.win.sourceEditorText.clear();
  SourceEditorWindow designed(t.host);
  EXPECT_EQ(t.host.state.win.sourceEditorText, kInitialSourceText);
}

}  // namespace
}  // namespace vor
