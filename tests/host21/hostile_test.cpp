// A caller on a serial line of the 21-line host tries the words that would reach past
// its own line: ports, other lines' output, the operator's macros and targets, files,
// the media player and modal boxes. None of it may do anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "console_logic.h"
#include "conversation.h"
#include "host21_fixture.h"
#include "protocol.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

TEST(Host21HostileCaller, RefusedWordsDoNothing) {
  std::vector<std::string> lines = {
      "VBTERMOPEN", "NODE1OPEN", "VBTERMLOGIN", "NODEOUT 3 hello", "NODEOUT node3 hello",
      "SYS SETGREETING hacked", "SYS APPPATHLOG", "SYS GRCON NODE3", "SYS SPEED 1",
      "SYS SLOW", "SYS WA", "SYS WINAMP.LOAD", "SYS WINAMPPLAY", "SYS WAPA", "SYS WANET",
      "SYS WAPRT", "SYS WAST", "SYS winamp.stop", "BYE", "EXIT", "DOSPROMPT", "QBASIC",
      "LOADTIMER DEMO", "INCERTTIMER DEMO", "SAVE X", "CAD X", "RUN", "NEW",
      "VBTERMOPEN:NODE1OPEN", "PRINT 1:SYS SETF1 DOSPROMPT", "CHATNODE NODE3",
      "SENDCHAT hello", "PROGRAMTOSOURCE"};
  for (int n = 0; n <= 11; ++n) lines.push_back("SENDNODE" + std::to_string(n) + " hello");
  for (int n = 1; n <= 28; ++n) lines.push_back("SYS SETF" + std::to_string(n) + " DOSPROMPT");

  for (const char* channel : {"VBTERM", "NODE2", "NODE21"}) {
    test::Host21 h;
    fs::copy(VOR_DEMO_DIR, h.temp.path(), fs::copy_options::recursive);
    host21::StartUp(h.host);
    h.Run("10 LET OPERATOR 1");
    h.st().win.sourceEditorText = "LET S 1\r\n";
    h.hub.calls.clear();
    for (auto& out : h.st().NodeOutput) out.clear();
    h.st().ConsoleMessage.clear();
    const auto files = test::SnapshotFiles(h.temp.path());
    const auto macros = h.st().FunctionKeyMacros;
    const int interval = h.st().win.sceneIntervalMs;
    const auto win = h.st().win;
    for (const std::string& line : lines) h.Run(line + "\r\n", channel);

    EXPECT_EQ(test::SnapshotFiles(h.temp.path()), files) << channel;
    for (const auto& out : h.st().NodeOutput) EXPECT_EQ(out, "") << channel;
    EXPECT_EQ(h.st().FunctionKeyMacros, macros) << channel;
    EXPECT_EQ(h.st().GrconTarget, "GR") << channel;
    EXPECT_EQ(h.st().win.sceneIntervalMs, interval) << channel;
    EXPECT_EQ(h.st().win.chatLineBox, win.chatLineBox) << channel;
    EXPECT_EQ(h.st().win.chatMessageBox, win.chatMessageBox) << channel;
    EXPECT_EQ(h.st().win.sourceEditorText, win.sourceEditorText) << channel;
    EXPECT_EQ(test::ConsoleSaid(h.st()), "") << channel;
    EXPECT_TRUE(h.hub.calls.empty()) << channel << ": " << h.hub.calls.front();
    EXPECT_TRUE(h.dialogs.shown.empty()) << channel;
    EXPECT_TRUE(h.launcher.started.empty()) << channel;
    EXPECT_EQ(h.st().ProgramRunning, 0) << channel;
  }
}

// A caller's statements that reach for the host's windows and its stored program, and a
// burst of complete lines past what a line holds waiting: no box, no program started,
// nothing sent to another line, and the line answers its next line.
TEST(Host21HostileCaller, WindowStatementsAndABurstLeaveTheLineAnswering) {
  test::Host21 h;
  fs::copy(VOR_DEMO_DIR, h.temp.path(), fs::copy_options::recursive);
  host21::StartUp(h.host);
  for (auto& out : h.st().NodeOutput) out.clear();
  const std::string mix =
      "PRINT 99999\r\nLET B=-32768:MOVE B 32767 -32768\r\nMIDI 200\r\nFONTSIZE 1\r\nCLS\r\n"
      "HELP\r\nTASK\r\nSRUN\r\nEND\r\n";
  EXPECT_NE(h.Run(mix, "NODE2").find("99999 \r\n"), std::string::npos);
  std::string burst;
  for (int i = 0; i < 3000; ++i) burst += "SAY " + std::string(1000, 'x') + "\r";
  ReceiveNodeInput(h.host, 2, burst);
  EXPECT_LE(h.st().NodeInput[2].size(), kInputWaitingLimit);
  for (int tick = 0; tick < 400 && !h.st().NodeInput[2].empty(); ++tick) ConsoleHeartbeat(h.host);
  EXPECT_EQ(h.st().NodeInput[2], "");
  h.st().NodeOutput[2].clear();
  for (int n = 0; n < kLineEntries; ++n)
    EXPECT_EQ(h.st().NodeOutput[static_cast<size_t>(n)], "") << n;
  ReceiveNodeInput(h.host, 2, "PRINT 1\r");
  ConsoleHeartbeat(h.host);
  EXPECT_EQ(h.st().NodeOutput[2], "1 \r\n");
  EXPECT_TRUE(h.dialogs.shown.empty());
  EXPECT_TRUE(h.launcher.started.empty());
  EXPECT_EQ(h.st().ProgramRunning, 0);
}

// Two hosts whose targets name each other: a forwarded statement arrives as a caller's
// and is drawn where it arrives, never sent on.
TEST(Host21HostileCaller, GraphicsAndSpeechAreNotSentOn) {
  test::Host21 h;
  h.st().GrconTarget = "NODE3";
  for (const char* line : {"CIRCLE,100,50,20,4,", "LINE,1,2,3,4,5", "GR? 5,6,7,hello",
                           "CIRCLE 1 2 3 4:LINE 1 2 3 4 5:GRPRINT 1 2 3 x"}) {
    h.hub.calls.clear();
    h.Run(std::string(line) + "\r\n", "NODE3");
    EXPECT_FALSE(h.hub.calls.empty()) << line;
    for (const auto& out : h.st().NodeOutput) EXPECT_EQ(out, "") << line;
  }
  h.Run("SAY hello\r\n", "NODE3");
  EXPECT_TRUE(h.st().win.speechFromCaller);
  h.Run("SYS MSAGENTSAY hello\r\n", "NODE3");
  for (const auto& out : h.st().NodeOutput) EXPECT_EQ(out, "");
  EXPECT_EQ(h.st().GrconTarget, "NODE3");
}

}  // namespace
}  // namespace vor
