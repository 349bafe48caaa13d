// The 21-line build's keyboard keys on the console's tables and the bridge file.
#include <gtest/gtest.h>

#include "conversation.h"
#include "host21_fixture.h"
#include "keyboard_keys.h"

namespace vor {
namespace {

using test::Host21;

TEST(Host21Keys, FunctionKeysRunTheirMacroAndDropTheTypedLine) {
  Host21 h;
  host21::StartUp(h.host);
  h.Run("SYS SETF2 let k 5");
  // Seeds the newest history row, so the later check shows that the half-typed line was dropped
  // and not filed as if entered.
  h.st().ConsoleHistory[0] = "before";
  h.st().ConsoleInputLine = "half typed";
  host21::RunFunctionKey(h.host, 2);
  EXPECT_EQ(h.Var("K"), "5");
  EXPECT_EQ(h.st().ConsoleInputLine, "");
  EXPECT_EQ(h.st().ConsoleHistory[0], "before");
  h.st().ConsoleInputLine = "half typed";
  host21::RunFunctionKey(h.host, 5);  // an empty macro runs nothing
  EXPECT_EQ(h.st().ConsoleInputLine, "");
  // The log is compared whole below, so calls from the start-up and earlier keys must go first.
  h.hub.calls.clear();
  host21::RunFunctionKey(h.host, 27);
  EXPECT_EQ(h.hub.calls, std::vector<std::string>{"show BbsTimer 0"});
}

TEST(Host21Keys, EnterRunsAtTheConsoleOrFeedsTheBridge) {
  Host21 h;
  h.st().ConsoleInputLine = "LET A 1";
  host21::KeyboardEnter(h.host, false);
  EXPECT_EQ(h.Var("A"), "1");
  EXPECT_EQ(h.st().ConsoleHistory[0], "LET A 1");
  EXPECT_EQ(h.st().ConsoleInputLine, "");

  h.temp.Write("qbasic/incom.txt", " \r\n");
  h.st().ConsoleInputLine = "LET B 2";
  host21::KeyboardEnter(h.host, true);
  EXPECT_EQ(h.temp.Read("qbasic/outcom.txt"), "QBASIC LET B 2\r\r\n");
  EXPECT_TRUE(h.st().RamdiskActive);
  // B stays unset because the line was only handed over; running it here too would execute it
  // twice.
  EXPECT_EQ(h.Var("B"), "<unset>");
  EXPECT_EQ(h.st().ConsoleInputLine, "");
}

TEST(Host21Keys, BbsEnterSendsTheMenuChoiceOnLineOne) {
  Host21 h;
  // The choice is registered as a capital N, yet the typed small n below still finds it.
  h.Run("BBS@CHOICE N NEWS.TXT PAGE", "VBTERM");
  h.st().ConsoleInputLine = "n";
  host21::KeyboardBbsEnter(h.host);
  EXPECT_EQ(h.st().BbsWindowText, "n\r\n");
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@REQUESTPAGE NEWS.TXT\r\n\r");
  EXPECT_EQ(h.st().NodeInput[1], "");
  EXPECT_EQ(h.st().ConsoleInputLine, "");
}

TEST(Host21Keys, BreakStopsTheProgramWithANote) {
  Host21 h;
  h.st().ProgramRunning = 1;
  host21::KeyboardBreak(h.host);
  EXPECT_EQ(h.st().ProgramRunning, 0);
  EXPECT_EQ(h.st().RunStatusWord, "Break");
  EXPECT_EQ(h.st().ConsoleMessage, "Break\r\n");
}

}  // namespace
}  // namespace vor
