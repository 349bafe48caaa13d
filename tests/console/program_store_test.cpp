/*
 * Checks numbered lines from typing them through SAVE, LOAD, RUN and LIST, and then the table of
 * timer programs. Each test starts with a fresh host, hands it statements through Run, and
 * compares files, the line table, variables or screen text. RUN, LIST and RUNTIMER only start work
 * that ConsoleHeartbeat carries on, so their effects are checked after Ticks. Several tests reach
 * into HostState to set up conditions or to read table cells directly.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "console_logic.h"
#include "program_store.h"
#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

// A host whose data folder has the program folder.
struct ProgramHost : test::TestHost {
  // SAVE needs this folder to exist; FailuresEndTheRestOfTheText removes it to make SAVE fail.
  ProgramHost() { std::filesystem::create_directories(temp.path() / "basic"); }
  HostState& st() { return host.state; }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) ConsoleHeartbeat(host);
  }
};

TEST(ProgramFiles, SaveWritesNumberedLinesWithCrLfAndNeverLineZero) {
  ProgramHost t;
  t.Run("10 PRINT X");
  t.Run("0 BEEP");
  t.Run("5 LET A=1: PRINT A");
  t.Run("SAVE DEMO");
  EXPECT_EQ(t.temp.Read("basic/DEMO.COB"), " 5 LET A=1:\r\n 10 PRINT X \r\n");
  EXPECT_EQ(t.st().currentFolder, t.temp.path() / "basic");

  t.Run("20 BEEP");
  t.Run("SAVE DEMO.COB");  // same file
  EXPECT_EQ(t.temp.Read("basic/DEMO.COB"), " 5 LET A=1:\r\n 10 PRINT X \r\n 20 BEEP \r\n");
  t.Run("SAVE demo.cob");  // the extension is looked for with its case
  EXPECT_TRUE(t.temp.Exists("basic/demo.cob.COB"));

  t.Run("CAD SHIP");  // CAD writes into the current folder that SAVE left
  EXPECT_EQ(t.temp.Read("basic/CADOBJ.DAT"), " 0 \r\n 0 \r\n\"SHIP\"\r\n");
}

TEST(ProgramFiles, SaveLooksAtLineOneEvenWithoutAProgram) {
  ProgramHost t;
  // LastProgramLine is still 0 here, so a SAVE that trusted that mark alone would write nothing.
  t.st().ProgramLines[1] = "BEEP ";  // stored without raising LastProgramLine
  t.Run("SAVE ONE");
  EXPECT_EQ(t.temp.Read("basic/ONE.COB"), " 1 BEEP \r\n");
}

// Storing a line ends it with a blank, and the saved file keeps that blank, so loading adds
// another: "GOTO 10 " comes back as "GOTO 10  ". Each further round trip adds one more.
TEST(ProgramFiles, SaveThenLoadAddsOneTrailingBlankPerLine) {
  ProgramHost t;
  t.Run("10 MOVE Y 5 1");
  t.Run("20 GOTO 10");
  t.Run("30 PRINT \"A B\"");
  t.Run("SAVE RT");
  const std::string saved = t.temp.Read("basic/RT.COB");
  EXPECT_EQ(saved, " 10 MOVE Y 5 1 \r\n 20 GOTO 10 \r\n 30 PRINT \"A B\" \r\n");

  t.Run("NEW");
  // An ASSERT, since the next check indexes the first dialog.
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "PROGRAM CLEARED");
  EXPECT_EQ(t.st().LastProgramLine, 0);
  t.Run("LOAD RT");
  EXPECT_EQ(t.st().ProgramLines[10], "MOVE Y 5 1  ");
  EXPECT_EQ(t.st().LastProgramLine, 31);  // one past the last line read
  EXPECT_EQ(t.st().ConsoleScreenText, " getting RT");
  t.Run("SAVE RT2");
  EXPECT_EQ(t.temp.Read("basic/RT2.COB"),
            " 10 MOVE Y 5 1  \r\n 20 GOTO 10  \r\n 30 PRINT \"A B\"  \r\n");
}

TEST(ProgramFiles, LoadRunsUnnumberedLinesAndKeepsOtherLines) {
  ProgramHost t;
  // One file covers CR LF, a blank line, a bare LF and a last line with no line end. Numbered
  // lines are stored; LET Q=4 runs during the load.
  t.temp.Write("basic/AB.COB", " 10 PRINT 1\r\nLET Q=4\r\n\r\n 20 BEEP\n 30 BEEP");
  t.Run("500 BEEP");
  t.Run("LOAD A");  // a one-character name does nothing
  EXPECT_EQ(t.st().ProgramLines[10], "");
  EXPECT_EQ(t.st().ConsoleScreenText, "");
  t.Run("LOAD ab");  // names match without regard to case
  EXPECT_EQ(t.st().ProgramLines[10], "PRINT 1 ");
  EXPECT_EQ(t.st().ProgramLines[20], "BEEP ");
  EXPECT_EQ(t.st().ProgramLines[30], "BEEP ");
  EXPECT_EQ(t.Var("Q"), "4");
  EXPECT_EQ(t.st().ProgramLines[500], "BEEP ");  // LOAD does not clear the program
  EXPECT_EQ(t.st().LastProgramLine, 31);         // even below lines it left standing
}

TEST(ProgramFiles, LoadingLineEightHundredStaysInsideTheTable) {
  ProgramHost t;
  t.temp.Write("basic/BIG.COB", " 10 LET A=1\r\n 800 LET B=2\r\n 900 LET C=3\r\n 799 LET D=4\r\n");
  t.Run("LOAD BIG");
  EXPECT_EQ(t.st().ProgramLines[800], "LET B=2 ");
  EXPECT_EQ(t.st().ProgramLines[799], "LET D=4 ");  // a line past the table fails alone
  EXPECT_EQ(t.Var("C"), "<unset>");
  // The mark follows the last line stored, not the highest: 799 came after 800, so it is 799 + 1.
  EXPECT_EQ(t.st().LastProgramLine, 800);

  t.temp.Write("basic/END.COB", " 800 LET B=5\r\n");
  t.Run("LOAD END");
  // The mark now lies past the table's last line, 800, so SAVE, LIST and RUN below must each stop
  // at the table's end by themselves.
  EXPECT_EQ(t.st().LastProgramLine, 801);
  t.Run("SAVE OUT");
  EXPECT_EQ(t.temp.Read("basic/OUT.COB"),
            " 10 LET A=1 \r\n 799 LET D=4 \r\n 800 LET B=5 \r\n");
  t.Run("LIST");
  t.Ticks(805);
  EXPECT_EQ(t.st().ListingFlag, "0");
  EXPECT_EQ(t.st().ConsoleHistory[0], " 800 LET B=5 ");
  t.Run("RUN");
  t.Ticks(10);
  EXPECT_EQ(t.st().ProgramRunning, 0);
  EXPECT_EQ(t.Var("B"), "5");
}

TEST(ProgramFiles, FailuresEndTheRestOfTheText) {
  ProgramHost t;
  // The screen message is set even though the file is not found; the failure then drops the
  // statement after the colon.
  t.Run("LOAD NOPE:LET Z=1");
  EXPECT_EQ(t.Var("Z"), "<unset>");
  EXPECT_EQ(t.st().ConsoleScreenText, " getting NOPE");
  std::filesystem::remove_all(t.temp.path() / "basic");
  t.Run("10 BEEP");
  t.Run("SAVE X:LET Z=1");  // no program folder to write into
  EXPECT_EQ(t.Var("Z"), "<unset>");
}

TEST(ProgramFiles, ProgramFilesThatLoadThemselvesEnd) {
  ProgramHost t;
  // Two LOADs per pass double the work at each nested level, so a depth limit alone could still
  // take very long. The failure has to end the outer loads too, which the time check guards.
  t.temp.Write("basic/SELF.COB", " 10 MOVE N 1000 1\r\nLOAD SELF\r\nLOAD SELF\r\n");
  t.temp.Write("basic/VIA.COB", "INCERTLINE LOAD VIA\r\n");
  const auto start = std::chrono::steady_clock::now();
  t.Run("LOAD SELF:LET Z=1");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(t.Var("Z"), "<unset>");  // the loop is a failure of the LOAD
  // A depth left above 0 would count against later LOADs.
  EXPECT_EQ(t.st().loadDepth, 0);
  t.Run("LOAD VIA:LET Z=2");
  EXPECT_EQ(t.Var("Z"), "<unset>");

  t.temp.Write("basic/OK.COB", " 40 BEEP\r\n");
  std::string deep;
  // Nested INCERTLINE texts count toward the same limit as nested LOADs.
  for (int i = 0; i < 20; ++i) deep += "INCERTLINE ";
  t.Run(deep + "LOAD OK");  // too deep to load, even as the first LOAD
  EXPECT_EQ(t.st().ProgramLines[40], "");
  t.Run("LOAD OK:LET Z=3");  // and the next LOAD works again
  EXPECT_EQ(t.Var("Z"), "3");
  EXPECT_EQ(t.st().LastProgramLine, 41);
}

TEST(ProgramFiles, ProgramToSourceAppendsAListing) {
  ProgramHost t;
  InitInterpreterTables(t.st());
  t.st().win.sourceEditorText = "old\r\n";
  t.Run("0 BEEP");
  t.Run("800 PRINT 1");
  t.Run("PROGRAMTOSOURCE");
  EXPECT_EQ(t.st().win.sourceEditorText, "old\r\n 0 BEEP \r\n 800 PRINT 1 \r\n");
}

TEST(ProgramFiles, ListProgramToScreenRunsNumbersIntoLines) {
  ProgramHost t;
  t.st().ConsoleScreenText = "READY\r\n";
  t.Run("1 BEEP");
  t.Run("3 X");
  ListProgramToScreen(t.host);
  // After READY come the last line number, 3, and a line break, then number and text with nothing
  // between: " 1" and "BEEP ", " 2" with no text, " 3" and "X ".
  EXPECT_EQ(t.st().ConsoleScreenText, "READY\r\n 3\r\n 1BEEP  2 3X ");
}

TEST(ProgramRun, StopsAfterTheLastLine) {
  ProgramHost t;
  t.Run("10 MOVE A 100 1");
  t.Run("20 MOVE B 100 1");
  t.Run("RUN");
  t.Ticks(1);
  EXPECT_EQ(t.st().CurrentLineDisplay, "line [ 10] { MOVE A 100 1 }");
  // The tick that runs the last line also ends the run; the three ticks after it would raise A or
  // B if it did not.
  t.Ticks(1);
  EXPECT_EQ(t.st().ProgramRunning, 0);
  t.Ticks(3);
  EXPECT_EQ(t.Var("A"), " 1");
  EXPECT_EQ(t.Var("B"), " 1");

  t.Run("20 GOTO 1000");
  t.Run("RUN");
  t.Ticks(2);
  EXPECT_EQ(t.st().ProgramRunning, 0);
  EXPECT_EQ(t.Var("A"), " 2");
}

TEST(ProgramRun, CallersCannotRunOrLoadPrograms) {
  ProgramHost t;
  t.temp.Write("basic/T.COB", "BEEP\r\n");
  for (const char* text : {"RUN", "LOAD T1", "INCERTTIMER T", "LOADTIMER T", "RUNTIMER",
                           "SAVE X", "NEW"}) {
    t.Run(text, "NODE2");
    t.Run(text, "VBTERM");
  }
  EXPECT_EQ(t.st().ProgramRunning, 0);
  EXPECT_EQ(t.st().TimerProgramsOn, 0);
  EXPECT_EQ(t.st().TimerPrograms[0][kMaxProgramLine + 2], "");
  EXPECT_FALSE(t.temp.Exists("basic/X.COB"));
  // NEW reports with a dialog, so an empty list shows it was refused as well.
  EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST(TimerPrograms, IncertTimerFillsSlotsAndReportsOnTheScreen) {
  ProgramHost t;
  t.temp.Write("basic/DEMO.COB", "MOVE N 100 1\r\n 10 BEEP\r\n");
  t.Run("INCERTTIMER DEMO");
  EXPECT_EQ(t.st().ConsoleScreenText,
            "INCERTTIMER DEMO : PUTTING DEMO.COB INTO TIMER\rDEMO  IN TIMER MEMORY - 0");
  t.Run("LOADTIMER DEMO");
  // Both statements do the same and take the next free slot, so one program may sit in two. Rows
  // start at 1, and the name is kept in cell kMaxProgramLine + 2.
  for (size_t slot : {0u, 1u}) {
    const auto& rows = t.st().TimerPrograms[slot];
    EXPECT_EQ(rows[1], "MOVE N 100 1");
    EXPECT_EQ(rows[2], " 10 BEEP");  // rows keep their line numbers
    EXPECT_EQ(rows[kMaxProgramLine + 1], "0");
    EXPECT_EQ(rows[kMaxProgramLine + 2], "DEMO ");
  }
  EXPECT_EQ(t.st().TimerPrograms[2][kMaxProgramLine + 2], "");
}

TEST(TimerPrograms, OneRowProgramRunsOnEveryOtherTick) {
  ProgramHost t;
  t.temp.Write("basic/INC.COB", "MOVE N 100 1\r\n");
  t.Run("INCERTTIMER INC");
  t.Ticks(4);
  EXPECT_EQ(t.Var("N"), "<unset>");  // not before RUNTIMER
  t.Run("RUNTIMER");
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    t.Ticks(1);
    seen.push_back(t.Var("N"));
  }
  // N rises on ticks 1, 3 and 5 and holds on 2, 4 and 6.
  EXPECT_EQ(seen, (std::vector<std::string>{" 1", " 1", " 2", " 2", " 3", " 3"}));
  t.Run("STOPTIMER");
  t.Ticks(4);
  EXPECT_EQ(t.Var("N"), " 3");
}

TEST(TimerPrograms, SpareSlotRunsWhenTheOthersAreTaken) {
  ProgramHost t;
  // A name in its cell marks a slot as taken, so this leaves only slot 80.
  for (int slot = 0; slot < 80; ++slot) t.st().TimerPrograms[static_cast<size_t>(slot)][kMaxProgramLine + 2] = "X";
  t.temp.Write("basic/SPARE.COB", "MOVE S 100 1\r\n");
  // OTHER has three rows and SPARE one, so an empty row 2 afterwards proves the old rows were
  // cleared, not just partly overwritten.
  t.temp.Write("basic/OTHER.COB", "MOVE O 100 1\r\nMOVE O 100 1\r\nMOVE O 100 1\r\n");
  t.Run("INCERTTIMER OTHER");
  t.Run("INCERTTIMER SPARE");  // the spare slot is given again: the new program replaces it
  EXPECT_NE(t.st().ConsoleScreenText.str().find("SPARE  IN TIMER MEMORY - 80"), std::string::npos);
  EXPECT_EQ(t.st().TimerPrograms[80][1], "MOVE S 100 1");
  EXPECT_EQ(t.st().TimerPrograms[80][2], "");
  t.Run("RUNTIMER");
  t.Ticks(4);
  EXPECT_EQ(t.Var("S"), " 2");
  EXPECT_EQ(t.Var("O"), "<unset>");
}

TEST(TimerPrograms, MissingFileKeepsTheNamedSlotAndFails) {
  ProgramHost t;
  t.Run("INCERTTIMER GONE:LET Z=1");
  EXPECT_EQ(t.Var("Z"), "<unset>");
  // The name keeps the colon typed against it, and the slot is named before the file is found
  // missing, so it stays taken.
  EXPECT_EQ(t.st().TimerPrograms[0][kMaxProgramLine + 2], "GONE:");
  EXPECT_EQ(t.st().TimerPrograms[0][kMaxProgramLine + 1], "0");
  EXPECT_EQ(t.st().ConsoleScreenText, "INCERTTIMER GONE:: PUTTING GONE:.COB INTO TIMER");
}

}  // namespace
}  // namespace vor
