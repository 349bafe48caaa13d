// The logic under the source editor, the second console and the monitor windows.
#include <gtest/gtest.h>

#include "host_state.h"
#include "monitors.h"
#include "prompt_two.h"
#include "source_runner.h"
#include "test_host.h"

namespace vor {
namespace {

// Checks the logic behind the source editor, second console and monitors with no window at all:
// the tests call the tick, repaint, trim and listing functions directly. What must last between
// calls, such as the source text with its place, the debug text or a PromptTwoState, is mostly a
// local variable here and is passed in again each time. HostState carries the rest: the status
// word that lets the source runner work, the tables that are listed and the joystick labels. The
// order and number of calls matter, since typed characters and the joystick button take effect at
// a later repaint.
int CountCr(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\r')); }

std::string Lines(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += "line" + std::to_string(i) + "\r\n";
  return out;
}

// Source runner

TEST(SourceRunner, RunsOneLinePerTickAndStopsAtEnd) {
  test::TestHost t;
  HostState& st = t.host.state;
  // Places count from 1, and a take stops just past the CR, on the LF that the next take drops.
  // The CRs here are characters 8, 17, 22 and 31, so the place goes 9, 18, 23 and then 32, the
  // length of the text.
  const std::string text = "LET A=1\r\nLET B=2\r\nEND\r\nLET C=3\r\n";
  long pos = 0;
  t.Run("SRUN");
  SourceRunTick(t.host, text, pos);
  EXPECT_EQ(t.Var("A"), "1");
  EXPECT_EQ(t.Var("B"), "<unset>");
  SourceRunTick(t.host, text, pos);
  EXPECT_EQ(t.Var("B"), "2");
  SourceRunTick(t.host, text, pos);
  EXPECT_EQ(st.RunStatusWord, "BREAK");
  const long stoppedAt = pos;
  SourceRunTick(t.host, text, pos);  // stopped: nothing runs, the place is kept
  EXPECT_EQ(t.Var("C"), "<unset>");
  EXPECT_EQ(pos, stoppedAt);
  t.Run("SRUN");
  SourceRunTick(t.host, text, pos);  // goes on after the last line run
  EXPECT_EQ(t.Var("C"), "3");
  EXPECT_EQ(pos, static_cast<long>(text.size()));  // the last LF is still to be taken
  SourceRunTick(t.host, text, pos);                // it runs as an empty line
  EXPECT_EQ(pos, 1);                               // past the end: the text starts again
}

TEST(SourceRunner, RunsOnlyWhileTheStatusWordIsExactlyRun) {
  {
    test::TestHost t;
    t.host.state.RunStatusWord = "RUN";
    EXPECT_FALSE(SourceRunTickIdle(t.host.state, 1));
  }
  for (const char* word : {"", "BREAK", "Pause", "run", "RUN "}) {
    test::TestHost t;
    t.host.state.RunStatusWord = word;
    t.host.state.ConsoleInputLine = "typed";
    long pos = 0;
    EXPECT_FALSE(SourceRunTickIdle(t.host.state, pos)) << word;  // the first tick sets the place
    SourceRunTick(t.host, "LET A=1\r\n", pos);
    EXPECT_TRUE(SourceRunTickIdle(t.host.state, pos)) << word;  // its timer may rest
    EXPECT_EQ(t.Var("A"), "<unset>") << word;
    EXPECT_EQ(pos, 1) << word;  // 0 is taken as 1 all the same
    EXPECT_EQ(t.host.state.ConsoleInputLine, "typed") << word;
  }
}

TEST(SourceRunner, LowerCaseLinesRunUpperCased) {
  test::TestHost t;
  t.host.state.RunStatusWord = "RUN";
  long pos = 1;
  SourceRunTick(t.host, "print \"abc\"\r\n", pos);
  EXPECT_EQ(t.host.state.ConsoleMessage.substr(0, 3), "ABC");
}

TEST(SourceRunner, TakesLinesByTheirLineEnds) {
  struct Case {
    const char* text;
    long from;
    const char* line;  // what the console's typed line held while it ran
    long next;
  } cases[] = {
      {"A\r\n\r\nB", 3, "", 5},   // an empty line runs empty; its LF goes with the next take
      {"A\r\n\r\nB", 5, "B", 1},  // the last line without a line end, then back to the start
      {"A\r\nB\r\n", 3, "B", 6},  // the LF that starts a line is dropped
      {"A\nB\r\n", 1, "AB", 5},   // a lone LF is no line end
      {"A\rB", 1, "A", 3},        // a lone CR is one
      {"A\r\n", 40, "", 1},       // a place past the end of an edited text runs nothing
      {"", 1, "", 1},
  };
  // Take the first case: A, CR, LF, CR, LF, B, starting at 3. The LF at 3 is dropped, the CR at 4
  // ends an empty line, and the next place is 5.
  for (const Case& c : cases) {
    test::TestHost t;
    HostState& st = t.host.state;
    st.RunStatusWord = "RUN";
    st.ConsoleInputLine = "half typed";  // replaced by the runner's line
    long pos = c.from;
    SourceRunTick(t.host, c.text, pos);
    EXPECT_EQ(pos, c.next) << c.text << " from " << c.from;
    EXPECT_EQ(st.ConsoleInputLine, "") << "the line is consumed as it runs";
    EXPECT_EQ(st.LastCommandText, c.line[0] ? c.line : "") << c.text << " from " << c.from;
  }
}

TEST(SourceRunner, EditBoxTextRoundTripsLineEnds) {
  EXPECT_EQ(EditBoxText("GR\r\nEND\r\n"), "GR\nEND\n");
  EXPECT_EQ(TextFromEditBox("GR\nEND\n"), "GR\r\nEND\r\n");
  // The runner finds line ends by their CR, so the text must come back from the edit box with its
  // CRLFs restored, or its lines would run together.
  EXPECT_EQ(TextFromEditBox(EditBoxText(kInitialSourceText)), kInitialSourceText);
}

// Debug text

TEST(DebugTrim, ThirtyLinesKeepTheLastTwentyFourThenLoseOneCharacterATick) {
  std::string text = Lines(1, 30);
  DebugTrimTick(text);
  EXPECT_EQ(text, Lines(7, 30));
  // Exactly 24 line ends: one character a tick until the first line and its CR are gone.
  const std::string first = "line7\r";
  for (size_t i = 1; i <= first.size(); ++i) {
    DebugTrimTick(text);
    EXPECT_EQ(text, Lines(7, 30).substr(i));
  }
  // 23 CRs are below the count at which the tick cuts, so the leftover LF at the front stays and
  // the text no longer changes.
  EXPECT_EQ(CountCr(text), 23);
  EXPECT_EQ(text, "\n" + Lines(8, 30));
  const std::string settled = text;
  DebugTrimTick(text);
  EXPECT_EQ(text, settled);
}

TEST(DebugTrim, ShortTextsStay) {
  // 23 line ends is the largest count left alone. The tick goes by line ends and not by length, so
  // 5000 characters without one stay too.
  for (std::string text :
       {std::string(), std::string("Text1"), Lines(1, 23), std::string(5000, 'x')}) {
    const std::string before = text;
    DebugTrimTick(text);
    EXPECT_EQ(text, before);
  }
}

TEST(DebugTrim, AFloodOfDebugLinesStaysBoundedWithoutTicks) {
  test::TestHost t;
  // The statement itself bounds the text as it appends, with no tick run. Of L0 to L4999 the last
  // 24 remain, which start at L4976.
  for (int i = 0; i < 5000; ++i) t.Run("DEBUG L" + std::to_string(i));
  const std::string& text = t.host.state.win.debugText;
  EXPECT_EQ(CountCr(text), 24);
  EXPECT_EQ(text.substr(0, 6), "L4976 ");
  EXPECT_EQ(text.substr(text.size() - 8), "L4999 \r\n");
}

TEST(DebugTrim, TextWithoutLineEndsIsHeldToTheLimitKeepingTheNewest) {
  // Ten characters over the limit are built here: with no line end to cut at, ten of the oldest go
  // from the front.
  std::string text(kDebugTextLimit, 'a');
  text += "SAY newest";
  BoundDebugText(text);
  EXPECT_EQ(text.size(), kDebugTextLimit);
  EXPECT_EQ(text.substr(text.size() - 10), "SAY newest");
  std::string few = Lines(1, 10);
  BoundDebugText(few);
  EXPECT_EQ(few, Lines(1, 10));
}

// Variables and timer-program lists

TEST(VariablesMonitor, ListsVariablesOrMenuChoicesByModeWord) {
  HostState st;
  st.VariableTable[0] = {"A", "5"};
  st.VariableTable[1] = {"NAME", "bob"};
  // Row 2 is left empty on purpose: a gap is listed as a bare row, so Z keeps its place as the
  // fourth.
  st.VariableTable[3] = {"Z", ""};
  st.MenuChoiceTable[0] = {"GAMES", "games.txt", "PAGE"};
  st.MenuChoiceTable[1] = {"TUNE", "song.mid", "MUSIC"};

  std::string basic = "A >-< 5\r\nNAME >-< bob\r\n >-< \r\nZ >-< \r\n";
  for (int i = 4; i < kVariableRows; ++i) basic += " >-< \r\n";
  EXPECT_EQ(VariablesMonitorText(st, "BASIC"), basic);
  EXPECT_EQ(VariablesMonitorText(st, "basic"), basic);

  std::string bbs = "GAMES __ games.txt\\/PAGE\r\nTUNE __ song.mid\\/MUSIC\r\n";
  for (int i = 2; i <= 100; ++i) bbs += " __ \\/\r\n";
  EXPECT_EQ(VariablesMonitorText(st, "bBS"), bbs);

  for (const char* other : {"", "VARS", "BASIC ", "bb"})
    EXPECT_EQ(VariablesMonitorText(st, other), "") << other;
}

TEST(TimerProgramList, ListsTheFirstTwentyOneRowsOfASlot) {
  HostState st;
  st.TimerPrograms[3][0] = "PRINT 1";
  st.TimerPrograms[3][2] = "PRINT 3";
  // Rows 0 to 20 are listed; this text sits in the first row beyond them, so it would show up if
  // the list ran one too far.
  st.TimerPrograms[3][21] = "not listed";
  std::string expected = ",PRINT 1\r\n,\r\n,PRINT 3\r\n";
  for (int i = 3; i <= 20; ++i) expected += ",\r\n";
  EXPECT_EQ(TimerProgramListText(st, 3), expected);
  st.TimerPrograms[80][0] = "spare";
  EXPECT_EQ(TimerProgramListText(st, 80).substr(0, 8), ",spare\r\n");
}

TEST(TimerProgramList, SlotFieldIsHeldToTheSlots) {
  struct Case {
    const char* field;
    int slot;
  } cases[] = {{"0", 0},  {"80", 80}, {"81", 80},  {"-3", 0}, {"abc", 0},
               {" 7", 7}, {"2.5", 2}, {"1e9", 80}, {"", 0}};
  // Numbers outside 0 to 80 are pulled to the nearer end and text without a number reads as 0,
  // which keeps the result usable as an index into TimerPrograms.
  for (const Case& c : cases) EXPECT_EQ(TimerSlotFromField(c.field), c.slot) << c.field;
}

// Second console

constexpr int kW = 4800, kH = 6600, kTop = kH - kPromptTwoKeyboardHeight;

void Stick(HostState& st, const char* x, const char* y, const char* buttons) {
  st.win.joystickLabels[0][0] = x;
  st.win.joystickLabels[0][1] = y;
  st.win.joystickLabels[0][2] = buttons;
}

TEST(PromptTwo, KeyboardStandsWhereTheRowsSay) {
  auto keys = PromptTwoKeys(kTop);
  EXPECT_EQ(keys[0].label, 'Q');
  EXPECT_EQ(keys[9].x, 2701);
  EXPECT_EQ(keys[9].label, 'P');
  EXPECT_EQ(keys[10].x, 150);
  EXPECT_EQ(keys[10].y, kTop + 300);
  EXPECT_EQ(keys[25].label, 'M');
  EXPECT_EQ(keys[25].x, 2101);
  EXPECT_EQ(keys[25].y, kTop + 601);
}

TEST(PromptTwo, JoystickCursorStopsAtTheEdgesAndRestsAtTheThresholds) {
  HostState st;
  PromptTwoState s;
  PromptTwoLoad(s, kW, kH);
  EXPECT_EQ(s.cursorX, kW / 2);
  EXPECT_EQ(s.cursorY, kH / 2);
  // Readings of exactly 16383 and 49151 still let the cursor rest; one below the first moves it
  // back by 10, and one above the second moves it on by 10.
  Stick(st, "16383", "49151", "");
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.cursorX, kW / 2);
  EXPECT_EQ(s.cursorY, kH / 2);
  Stick(st, "16382", "49152", "");
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.cursorX, kW / 2 - 10);
  EXPECT_EQ(s.cursorY, kH / 2 + 10);
  Stick(st, "0", "0", "");
  // A thousand steps of 10 are far more than a 4800 by 6600 window needs, so the cursor must have
  // been stopped by the limit: 10 at the low end, the full size at the high end.
  for (int i = 0; i < 1000; ++i) PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.cursorX, 10);
  EXPECT_EQ(s.cursorY, 10);
  Stick(st, "65535", "65535", "");
  for (int i = 0; i < 1000; ++i) PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.cursorX, kW);
  EXPECT_EQ(s.cursorY, kH);
  Stick(st, "Label1", "Label2", "Label3");  // captions before the first poll read as 0
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.cursorX, kW - 10);
}

TEST(PromptTwo, JoystickButtonTypesOnceUntilReleased) {
  HostState st;
  PromptTwoState s;
  s.cursorX = 150;
  s.cursorY = static_cast<int16_t>(kTop + 150);  // over Q
  Stick(st, "32767", "32767", "1");
  PromptTwoRepaint(s, st, kW, kH);  // keys see the button of the repaint before
  EXPECT_EQ(s.line, "");
  PromptTwoRepaint(s, st, kW, kH);
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.line, "Q");
  // The release needs a repaint of its own to be recorded. The next press is then seen one repaint
  // late again, so two repaints follow before the second Q.
  Stick(st, "32767", "32767", "");
  PromptTwoRepaint(s, st, kW, kH);
  Stick(st, "32767", "32767", "1");
  PromptTwoRepaint(s, st, kW, kH);
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.line, "QQ");
}

TEST(PromptTwo, MouseTypesOnlyStrictlyInsideAKeyAndOncePerDrag) {
  struct Case {
    int x, y;
    const char* typed;
  } cases[] = {
      {150, kTop + 150, "Q"}, {1, kTop + 1, "Q"},     {299, kTop + 299, "Q"},
      {0, kTop + 150, ""},    {300, kTop + 150, ""},  {150, kTop, ""},
      {150, kTop + 300, ""},  {151, kTop + 301, "A"}, {2102, kTop + 700, "M"},
      {3500, kTop + 150, ""},
  };
  for (const Case& c : cases) {
    HostState st;
    // A centred stick keeps the joystick cursor still, so only the pointer can type.
    Stick(st, "32767", "32767", "");
    PromptTwoState s;
    PromptTwoPointerMove(s, c.x, c.y, 1);
    PromptTwoRepaint(s, st, kW, kH);
    PromptTwoRepaint(s, st, kW, kH);
    EXPECT_EQ(s.line, c.typed) << c.x << "," << c.y;
  }
  HostState st;
  Stick(st, "32767", "32767", "");
  PromptTwoState s;
  PromptTwoPointerMove(s, 150, kTop + 150, 1);
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.printed.substr(0, 9), "Ready 1\r\n");
  PromptTwoPointerMove(s, 160, kTop + 160, 1);  // still held: no second key
  PromptTwoRepaint(s, st, kW, kH);
  PromptTwoPointerMove(s, 160, kTop + 160, 2);  // right button types nothing
  PromptTwoRepaint(s, st, kW, kH);
  PromptTwoPointerMove(s, 170, kTop + 170, 0);  // released
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.printed.substr(0, 9), "Ready 0\r\n");
  PromptTwoPointerMove(s, 170, kTop + 170, 1);
  PromptTwoRepaint(s, st, kW, kH);
  // One Q for each of the two left presses; the drag, the right button and the release add none.
  EXPECT_EQ(s.line, "QQ");
}

TEST(PromptTwo, KeysAreAppendedAsTheirCharactersAndEnterRunsTheLine) {
  test::TestHost t;
  HostState& st = t.host.state;
  PromptTwoState s;
  for (const std::string key : {"L", "E", "T", " ", "X", "\b", "Z", "=", "7"}) {
    // A press only leaves the character pending; the repaint moves it to the line, so each key
    // gets one before the next press.
    PromptTwoKeyPress(t.host, s, key);
    PromptTwoRepaint(s, st, kW, kH);
  }
  EXPECT_EQ(s.line, "LET X\bZ=7");  // Backspace is a character like any other
  st.BlinkCursor = "_";
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.printed, "Ready 0\r\nLET X\bZ=7_\r\n");

  s.line = "LET Z=7";
  // Enter is handled within the key press and leaves nothing pending, so no CR turns up in the
  // line at a later repaint.
  PromptTwoKeyPress(t.host, s, "\r");
  EXPECT_EQ(t.Var("Z"), "7");
  EXPECT_EQ(s.line, "");
  EXPECT_EQ(s.pendingKey, "");

  st.RunStatusWord = "RUN";
  st.ProgramRunning = 1;
  PromptTwoKeyPress(t.host, s, "\x1b");
  EXPECT_EQ(st.RunStatusWord, "Pause");
  EXPECT_EQ(st.ProgramRunning, 0);
  PromptTwoRepaint(s, st, kW, kH);
  EXPECT_EQ(s.line, "\x1b");
}

}  // namespace
}  // namespace vor
