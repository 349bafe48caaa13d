// What one caller can do to the host and what it cannot: program lines only as the
// answer to this side's own request, bounded input and output per line, a bounded tick,
// slow password guessing, and MOVE's 16-bit range.
#include <gtest/gtest.h>

#include "console_logic.h"
#include "dispatcher.h"
#include "protocol.h"
#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

struct Board : test::TestHost {
  Board() {
    temp.Write("USERS/mainusers.txt", "Bob Secret\r\nann  \r\nnopass\r\n");
    temp.Write("BBS/MAINMENU.TXT", "BBS@CLS\r\n");
    AddMenuChoice(host.state, "R", "DEMO.COB", "RUPLOAD");
  }
  HostState& st() { return host.state; }
};

TEST(CallerLimits, SerialLineStoresProgramLinesOnlyWhileItsDownloadIsAwaited) {
  Board h;
  h.Run("700 DOSPROMPT\r\n", "NODE2");  // nothing asked: the line does nothing
  EXPECT_EQ(h.st().ProgramLines[700], "");
  EXPECT_EQ(h.st().LastProgramLine, 0);

  RequestMenuChoice(h.host, "NODE2", "R");
  h.Run("10 PRINT 1\r\n", "NODE3");  // another line's answer does not count
  EXPECT_EQ(h.st().ProgramLines[10], "");
  h.Run("BBS@TEXT RETRIVINGDEMO.COB \r\n 10 PRINT 1\r\n 20 GOTO 10\r\n\r\n 30 NEW\r\n", "NODE2");
  EXPECT_EQ(h.st().ProgramLines[10], "PRINT 1 ");
  EXPECT_EQ(h.st().ProgramLines[20], "GOTO 10 ");
  EXPECT_EQ(h.st().ProgramLines[30], "");  // after the answer's closing empty line
  EXPECT_TRUE(h.st().ProgramLineFromCaller[10]);

  // The operator's own request, and a quiet line that lets the download lapse.
  h.Run("NODEOUT 2 BBS@REQUESTRBASIC OTHER.COB", "PROMPT");
  h.Run("40 PRINT 4\r\n", "NODE2");
  EXPECT_EQ(h.st().ProgramLines[40], "PRINT 4 ");
  h.clock.ms += 31000;
  h.Run("50 PRINT 5\r\n", "NODE2");
  EXPECT_EQ(h.st().ProgramLines[50], "");
  h.Run("60 PRINT 6", "PROMPT");  // the console stores lines as always
  EXPECT_EQ(h.st().ProgramLines[60], "PRINT 6 ");
}

TEST(CallerLimits, LoginsNeedAPasswordAndGuessingIsSlowed) {
  Board h;
  for (const char* line : {"BBS@USERNAME ann \"\"", "BBS@USERNAME nopass \"\"",
                           "BBS@USERNAME nopass x"}) {
    h.st().loginThrottle = {};
    h.Run(line, "NODE2");
    EXPECT_EQ(h.st().NodeOutput[2], "") << line;
  }
  h.st().loginThrottle = {};
  h.st().ConsoleMessage.clear();
  h.Run("BBS@USERNAME bob a\r\nBBS@USERNAME bob b\r\nBBS@USERNAME bob c\r\n", "NODE2");
  EXPECT_NE(test::ConsoleSaid(h.st()).find("failed logins"), std::string::npos);
  h.Run("BBS@USERNAME bob secret", "NODE2");  // ignored for a while, even when right
  EXPECT_EQ(h.st().NodeOutput[2], "");
  h.Run("BBS@USERNAME bob secret", "NODE3");  // other lines are not held
  EXPECT_NE(h.st().NodeOutput[3].find("LOGGED IN BOB"), std::string::npos);
  h.clock.ms += 31000;
  h.Run("BBS@USERNAME bob secret", "NODE2");
  EXPECT_NE(h.st().NodeOutput[2].find("LOGGED IN BOB"), std::string::npos);

  // The users file is read again only when it changed.
  h.temp.Write("USERS/mainusers.txt", "Bob Other\r\n");
  h.st().NodeOutput.fill("");
  h.Run("BBS@USERNAME bob other", "NODE4");
  EXPECT_NE(h.st().NodeOutput[4].find("LOGGED IN BOB"), std::string::npos);
  h.Run("BBS@USERNAME bob secret", "NODE5");
  EXPECT_EQ(h.st().NodeOutput[5], "");
}

TEST(CallerLimits, LineInputIsBoundedAndAnOverlongLineIsCut) {
  Board h;
  const std::string longLine(kInputLineLimit + 10, 'A');
  // An overlong line goes, up to and with its line end, wherever the reads split it.
  std::string kept = ReceiveNodeInput(h.host, 2, "PRINT 1\r" + longLine.substr(0, 100));
  EXPECT_EQ(kept, "PRINT 1\r" + longLine.substr(0, 100));
  kept = ReceiveNodeInput(h.host, 2, longLine.substr(100) + "TAIL\rPRINT 2\r");
  EXPECT_EQ(kept, "PRINT 2\r");
  EXPECT_EQ(h.st().NodeInput[2], "PRINT 1\rPRINT 2\r");
  h.clock.ms += kDropBurstQuietMs;
  NoteLineDrops(h.host);
  EXPECT_NE(test::ConsoleSaid(h.st()).find("NODE2: a line longer than"), std::string::npos);

  // A line of exactly the limit is kept, across reads; one character more cuts it.
  const std::string atLimit(kInputLineLimit, 'B');
  ReceiveNodeInput(h.host, 4, atLimit.substr(0, 10));
  EXPECT_EQ(ReceiveNodeInput(h.host, 4, atLimit.substr(10) + "\r"), atLimit.substr(10) + "\r");
  EXPECT_EQ(h.st().NodeInput[4].size(), kInputLineLimit + 1);
  EXPECT_EQ(ReceiveNodeInput(h.host, 5, atLimit + "B\rPRINT 5\r"), "PRINT 5\r");
  EXPECT_EQ(h.st().NodeInput[5], "PRINT 5\r");

  // Complete lines past the waiting bound are dropped too.
  std::string lines;
  while (lines.size() < kInputWaitingLimit + 100) lines += "PRINT 3\r";
  ReceiveNodeInput(h.host, 3, lines);
  EXPECT_LE(h.st().NodeInput[3].size(), kInputWaitingLimit);
}

// Lines of n bytes each, line end included, that add up to total bytes.
std::string LinesOf(size_t n, size_t total, const std::string& head = "REM ") {
  std::string line = head + std::string(n - head.size() - 1, 'x') + "\r", out;
  while (out.size() + n <= total) out += line;
  return out;
}

// Text in reads of at most n bytes, as a port may deliver it.
std::vector<std::string> InReads(const std::string& text, size_t n) {
  std::vector<std::string> reads;
  for (size_t i = 0; i < text.size(); i += n) reads.push_back(text.substr(i, n));
  return reads;
}

// Whatever a caller sends, the bound takes whole lines only, so the input always goes on
// from the start of a line: once the heartbeat has run what waits, the caller's next
// line is answered.
TEST(CallerLimits, TheInputBoundDropsWholeLinesAndTheLineGoesOn) {
  const std::string burst = LinesOf(1005, 300 * 1005);  // 300 lines of 1 KB: past the bound
  const std::string bound = LinesOf(1005, kInputWaitingLimit);
  const std::string fill = bound + std::string(kInputWaitingLimit - bound.size() - 1, 'y') + "\r";
  const std::string overlong(kInputLineLimit + 1, 'A');
  const std::string nearlyFull = LinesOf(1005, kInputWaitingLimit - 1100);
  const std::string nearlyFullPad =
      nearlyFull + std::string(kInputWaitingLimit - 10 - nearlyFull.size() - 1, 'z') + "\r";
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    std::string input;  // what waits afterwards
    const char* note;   // in the console's note
    bool onlyCr = false;
  } cases[] = {
      {"burst past the bound in one read",
       {burst},
       burst.substr(0, 260 * 1005),
       "NODE2: input waiting over 262144 bytes, 40 lines dropped"},
      {"burst past the bound in 4 KB reads", InReads(burst, 4096), burst.substr(0, 260 * 1005),
       "NODE2: input waiting over 262144 bytes, 40 lines dropped"},
      {"3,000 SAY lines",
       {LinesOf(1005, 3000 * 1005, "SAY ")},
       LinesOf(1005, 260 * 1005, "SAY "),
       "2740 lines dropped"},
      {"exactly the bound", {fill}, fill, ""},
      {"one byte past the bound", {fill, "\r"}, fill, "1 line dropped"},
      {"several lines, the last in two reads",
       {"PRINT 1\rPRINT 2\rPRI", "NT 3\r"},
       "PRINT 1\rPRINT 2\rPRINT 3\r",
       ""},
      {"a waiting part line that the rest takes past the bound",
       {nearlyFullPad, "PRINT", "ABCDEFGHIJ\rPRINT 9\r"},
       nearlyFullPad + "PRINT 9\r",
       "1 line dropped"},
      {"a line longer than the cut, across reads",
       InReads("PRINT 1\r" + overlong + "TAIL\rPRINT 2\r", 4096), "PRINT 1\rPRINT 2\r",
       "NODE2: a line longer than 32768 characters without a line end was cut"},
      {"a cut line still on its way", {"PRINT 1\r" + overlong}, "PRINT 1\r", "was cut"},
      {"LF ends a line where the line runs on LF",
       {LinesOf(1005, 40 * 1005) + "\n"},
       LinesOf(1005, 40 * 1005) + "\n",
       ""},
      {"LF ends no line where a line runs on CR alone",
       {std::string(kInputLineLimit / 2, 'L') + "\n" + std::string(kInputLineLimit / 2, 'L') +
        "\nPRINT 4\r"},
       "",
       "was cut",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board h;
    h.st().NodeMode[2] = "BBS";
    h.host.profile.lineRunsOnlyOnCr = c.onlyCr;
    std::string shown;
    for (const std::string& read : c.reads) shown += ReceiveNodeInput(h.host, 2, read);
    EXPECT_EQ(h.st().NodeInput[2], c.input);
    EXPECT_LE(h.st().NodeInput[2].size(), kInputWaitingLimit);
    // However many reads the text came in, one note says it, once the line is quiet.
    h.clock.ms += kDropBurstQuietMs;
    NoteLineDrops(h.host);
    if (*c.note) {
      ASSERT_EQ(h.st().ConsoleNotes.size(), 1u);
      EXPECT_NE(h.st().ConsoleNotes[0].find(c.note), std::string::npos) << h.st().ConsoleNotes[0];
    } else {
      EXPECT_TRUE(h.st().ConsoleNotes.empty());
    }
    EXPECT_EQ(h.st().ConsoleMessage, "");
    // The heartbeat runs what waits, a bounded number of lines a tick, and the line
    // answers its caller's next line.
    for (int tick = 0; tick < 400 && !h.st().NodeInput[2].empty(); ++tick) ConsoleHeartbeat(h.host);
    EXPECT_EQ(h.st().NodeInput[2], "");
    h.st().NodeOutput[2].clear();
    ReceiveNodeInput(h.host, 2, "\rPRINT 1\r");
    ConsoleHeartbeat(h.host);
    EXPECT_EQ(h.st().NodeOutput[2], "1 \r\n");
  }
}

// Reads past the bound, however many, are one note with their total once the line has
// been quiet a while; a flood that goes on is said every so often with what went since.
TEST(CallerLimits, ABurstOfDroppedInputIsOneNoteWithItsTotal) {
  Board h;
  const std::string bound = LinesOf(1005, kInputWaitingLimit);
  ReceiveNodeInput(h.host, 2, bound + std::string(kInputWaitingLimit - bound.size() - 1, 'y') + "\r");
  for (int read = 0; read < 4; ++read) {
    h.clock.ms += 100;
    ReceiveNodeInput(h.host, 2, "PRINT 1\rPRINT 2\r");
    NoteLineDrops(h.host);
  }
  EXPECT_TRUE(h.st().ConsoleNotes.empty());  // still under way
  h.clock.ms += kDropBurstQuietMs;
  NoteLineDrops(h.host);
  NoteLineDrops(h.host);
  EXPECT_EQ(h.st().ConsoleNotes,
            std::vector<std::string>{"NODE2: input waiting over 262144 bytes, 8 lines dropped"});

  h.st().ConsoleNotes.clear();
  for (int read = 1; read <= 21; ++read) {
    h.clock.ms += kDropBurstLongestMs / 20;
    ReceiveNodeInput(h.host, 2, "PRINT 1\r");
    NoteLineDrops(h.host);
  }
  EXPECT_EQ(h.st().ConsoleNotes,
            std::vector<std::string>{"NODE2: input waiting over 262144 bytes, 21 lines dropped"});
}

TEST(CallerLimits, OneTickRunsABoundedNumberOfALinesLines) {
  Board h;
  for (int i = 1; i < kLineEntries; ++i) h.st().NodeMode[static_cast<size_t>(i)] = "BBS";
  std::string lines;
  for (int i = 1; i <= 40; ++i) lines += "PRINT " + std::to_string(i) + "\r\n";
  h.st().NodeInput[2] = lines;
  h.st().NodeInput[3] = "PRINT 7\r\nPRINT 8\r\n";
  ConsoleHeartbeat(h.host);
  EXPECT_EQ(h.st().NodeOutput[2], "16 \r\n");  // one run, one reply
  EXPECT_EQ(h.st().NodeInput[2].substr(0, 11), "PRINT 17\r\nP");
  EXPECT_EQ(h.st().NodeOutput[3], "8 \r\n");  // two lines in one tick: one call, as before
  ConsoleHeartbeat(h.host);
  ConsoleHeartbeat(h.host);
  EXPECT_EQ(h.st().NodeInput[2], "");
  EXPECT_EQ(h.st().NodeOutput[2], "16 \r\n32 \r\n40 \r\n");
}

TEST(CallerLimits, WaitingOutputIsBoundedAndQueuedTextAppends) {
  Board h;
  QueueNodeOutput(h.host, "NODE2", "first");
  QueueNodeOutput(h.host, "NODE2", "second");  // appended: a waiting reply is not lost
  EXPECT_EQ(h.st().NodeOutput[2], "first\rsecond\r");
  const std::string big(kNodeOutputLimit / 2, 'x');
  QueueNodeOutput(h.host, "NODE2", big);
  QueueNodeOutput(h.host, "NODE2", big);  // no room: dropped whole, with a note
  QueueNodeOutput(h.host, "NODE2", big);
  EXPECT_EQ(h.st().NodeOutput[2].size(), 13 + big.size() + 1);
  h.clock.ms += kDropBurstQuietMs;
  NoteLineDrops(h.host);
  EXPECT_EQ(h.st().ConsoleNotes, std::vector<std::string>{"Line 2: output waiting over 262144 bytes, " +
                                                          std::to_string(2 * (big.size() + 1)) +
                                                          " bytes dropped"});
  DiscardNodeOutput(h.host, 2);
  EXPECT_EQ(h.st().NodeOutput[2], "");
}

// A caller's chat and page text wait for windows that may never take them: they keep
// their newest text within a bound, starting at a whole line.
TEST(CallerLimits, ChatInboxAndBbsWindowTextKeepTheirNewestText) {
  Board h;
  const std::string chunk(30000, 'c');
  for (int i = 0; i < 10; ++i) h.Run("CHAT BOB " + std::to_string(i) + chunk + "\r", "VBTERM");
  h.Run("CHAT BOB last\r", "VBTERM");
  const std::string& inbox = h.st().ChatInbox;
  EXPECT_LE(inbox.size(), kWindowTextLimit);
  EXPECT_EQ(inbox.substr(0, 2), "8c");  // the oldest lines went whole
  EXPECT_EQ(inbox.substr(inbox.size() - 7), "last \r\n");

  for (int i = 0; i < 10; ++i) h.Run("BBS@TEXT " + std::to_string(i) + chunk + "\r", "VBTERM");
  EXPECT_LE(h.st().BbsWindowText.size(), kWindowTextLimit);
  EXPECT_EQ(h.st().BbsWindowText.substr(0, 2), "8c");
  // One line longer than the bound keeps its end.
  h.Run("BBS@TEXT " + std::string(kWindowTextLimit + 5, 'x') + "END\r", "VBTERM");
  EXPECT_EQ(h.st().BbsWindowText.size(), kWindowTextLimit);
  EXPECT_EQ(h.st().BbsWindowText.substr(kWindowTextLimit - 6), "END \r\n");

  std::string text = "abc\r\nd";
  AppendKeepingNewest(text, "ef", 5);  // cut mid-line: starts at the next whole line
  EXPECT_EQ(text, "def");
  text = "a\r\nb\r\n";
  AppendKeepingNewest(text, "cd", 5);  // cut at a line end: nothing more goes
  EXPECT_EQ(text, "b\r\ncd");
  text = "ab";
  AppendKeepingNewest(text, "cd", 4);  // within the bound: nothing goes
  EXPECT_EQ(text, "abcd");
}

TEST(CallerLimits, MoveOutsideSixteenBitsFailsTheStatement) {
  test::TestHost h;
  struct Case { const char* text; const char* value; } cases[] = {
      {"LET V=-32768:MOVE V 32767 -32768:LET W=1", "-32768"},  // the value stays ...
      {"LET V=32767:MOVE V -32768 -1:LET W=1", "32767"},
      {"LET V=5:MOVE V 32767 1:LET W=1", " 6"},
  };
  for (const Case& c : cases) {
    h.Run("LET W=0");
    h.Run(c.text);
    EXPECT_EQ(h.Var("V"), c.value) << c.text;
    // ... and the rest of the text is not run.
    EXPECT_EQ(h.Var("W"), std::string(c.value) == " 6" ? "1" : "0") << c.text;
  }
}

TEST(CallerLimits, NestingLimitSaysWhenItCutsAText) {
  test::TestHost h;
  std::string text = "PRINT 1";
  for (int i = 0; i < 40; ++i) text = "INCERTLINE " + text;
  h.Run(text);
  EXPECT_NE(h.host.state.ConsoleMessage.find("nested deeper than"), std::string::npos);
}

TEST(LoginRedaction, WhatTheDispatcherRunsAsALoginShowsNoPassword) {
  struct Case { const char* text; const char* shown; } cases[] = {
      {"BBS@USERNAME DEMO visitor", "BBS@USERNAME DEMO"},
      {"BBS@USER()NAME DEMO visitor", "BBS@USER()NAME DEMO"},
      {"bbs@username DEMO visitor\r\nPRINT 1", "bbs@username DEMO\r\nPRINT 1"},
      // The tokenizer reads a quoted keyword's closing quote again as the next token's
      // opening one: the name is the blank, and "DEMO" the password.
      {"\"BBS@USERNAME\" \"DEMO\" visitor", "\"BBS@USERNAME\""},
      {"BBS@USER\nNAME DEMO visitor", "BBS@USER\nNAME DEMO"},
      {"PRINT 1:BBS@USERNAME DEMO visitor", "PRINT 1:BBS@USERNAME DEMO"},
      {"INCERTLINE BBS@USERNAME DEMO visitor", "INCERTLINE BBS@USERNAME DEMO"},
      {"   (BBS@USERNAME) DEMO=visitor", "   (BBS@USERNAME) DEMO"},
      {"BBS@USERNAMEX DEMO visitor", "BBS@USERNAMEX DEMO visitor"},
      {"PRINT BBS@USERNAME DEMO visitor", "PRINT BBS@USERNAME DEMO visitor"},
      // Corrected as a screen renders it: no login for the dispatcher, but one for whoever
      // reads it. All from the first character taken back is hidden.
      {"BBS@USERNAMX\bE DEMO secretpw2", "BBS@USERNAM"},
      {"BBS@USERNAMX\177E DEMO secretpw2\r\nPRINT 1", "BBS@USERNAM\r\nPRINT 1"},
      {"bbs@usernamx\b\bme demo pw", "bbs@usernam"},
      {"PRINT 1:BBS@USERNAMX\bE DEMO pw", "PRINT 1:BBS@USERNAM"},
      {"BBS@USERNAME DEMO wrong\b\b\b\b\bsecretpw2", "BBS@USERNAME DEMO"},
      {"BBS@USERNAME\b\b\b\bXYZW DEMO pw", "BBS@USERNAME\b\b\b\bXYZW DEMO pw"},
  };
  for (const Case& c : cases) EXPECT_EQ(RedactLogin(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace vor
