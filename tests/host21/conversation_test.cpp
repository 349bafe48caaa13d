// The 21-line host's login, start-up and shut-down.
#include <gtest/gtest.h>

#include "conversation.h"
#include "digest.h"
#include "profile.h"
#include "host21_fixture.h"

namespace vor {
namespace {

using test::Host21;

// Writes the two files a successful login reads here: the list of users, and the menu whose text
// is sent after the accept block. The menu text is fixed, so a test can recognise it in the line's
// output.
void WriteBoard(const test::TempDataFolder& d, const std::string& users) {
  d.Write("USERS/mainusers.txt", users);
  d.Write("BBS/MAINMENU.TXT", "BBS@TEXT menu\r\n");
}

TEST(Host21Login, RecordsTheUserOfTheLineItCameFrom) {
  struct Case {
    const char* channel;
    int line;
  } cases[] = {{"NODE20", 20}, {"NODE21", 21}, {"PROMPT", 1}, {"VBTERM", 1}};
  for (const Case& c : cases) {
    Host21 h;
    // The file spells the name in small letters and the login in capitals, so the match must
    // ignore case. The name recorded is DEMO, not the file's demo.
    WriteBoard(h.temp, "demo visitor\r\n");
    h.Run("BBS@USERNAME DEMO visitor", c.channel);
    const size_t n = static_cast<size_t>(c.line);
    EXPECT_EQ(h.st().NodeUserTable[n][5], "DEMO") << c.channel;
    EXPECT_EQ(h.st().NodeMode[n], "BBS") << c.channel;
    EXPECT_NE(h.st().NodeOutput[n].find("BBS@TEXT YOU ARE LOGGED IN DEMO\r\n"), std::string::npos);
    // The hide command must stand directly before the menu, with nothing between them. Searching
    // for the pair leaves other output around it free.
    EXPECT_NE(h.st().NodeOutput[n].find("BBS@LOGINHIDE\r\nBBS@TEXT menu\r\n"), std::string::npos);
  }
}

TEST(Host21Login, TwoMatchingLinesLeaveOneAcceptBlock) {
  Host21 h;
  WriteBoard(h.temp, "DEMO visitor\r\nDEMO visitor\r\n");
  h.Run("BBS@USERNAME DEMO visitor", "NODE5");
  const std::string& out = h.st().NodeOutput[5];
  // The first and last position of the phrase differ as soon as it is sent twice, so a second
  // accept block from the duplicate row fails here.
  EXPECT_EQ(out.find("LOGGED IN"), out.rfind("LOGGED IN"));
}

// This build's tokenizer ends a quoted word at its closing quote, so the blank after it
// reads as an empty word: a quoted name is followed by an empty password, in the users
// file and in the login line alike. An empty password never logs in.
TEST(Host21Login, AnEmptyPasswordNeverLogsIn) {
  for (const char* line : {"BBS@USERNAME \"Bob\" anything", "BBS@USERNAME \"Bob\"",
                           "BBS@USERNAME \"Bob\" \"\"", "BBS@USERNAME \"Bob\" secret",
                           "BBS@USERNAME Carol", "BBS@USERNAME Carol \"\""}) {
    Host21 h;
    // The rows cover a quoted name with a word after it, a quoted name alone, a bare name, and a
    // bare name followed by two blanks.
    WriteBoard(h.temp, "\"Bob\" secret\r\n\"Bob\"\r\nCarol\r\nCarol  pw\r\n");
    h.Run(line, "NODE4");
    // The caller gets no output at all, not even a refusal, and no name is recorded for the line.
    EXPECT_EQ(h.st().NodeOutput[4], "") << line;
    EXPECT_EQ(h.st().NodeUserTable[4][5], "") << line;
  }
}

TEST(Host21Login, AnUnreadableUsersFileIsNotedAndTheLineGoesOn) {
  Host21 h;
  // WriteBoard is left out on purpose, so there is no users file. The colon starts a second
  // statement, and AFTER shows that it still runs.
  h.Run("BBS@USERNAME DEMO visitor:LET AFTER 1", "NODE3");
  EXPECT_EQ(h.st().ConsoleMessage, " error accessing bbs user data.");
  EXPECT_EQ(h.Var("AFTER"), "1");
  EXPECT_EQ(h.st().NodeOutput[3], "");
}

TEST(Host21StartUp, AppliesThePortFileAndSetsItsDefaults) {
  Host21 h;
  h.temp.Write("PORTSETUP.INI",
               "VBTERM 4\r\n NODE3 2\r\n1 5\r\nNODE5 3\r\n6 7\r\nnode21 9\r\nNODE22 1\r\nNODE1 8\r\n");
  h.temp.Write("DEBUG.TXT", "earlier\r\n");
  h.temp.Write("TIMER/TIMERFUN.INI", "14:30:00 PROCESS PRINT HI\r\n09:00 say good morning\r\n");
  host21::StartUp(h.host);
  std::vector<std::string> ports;
  for (const std::string& c : h.hub.calls)
    if (c.starts_with("port ")) ports.push_back(c);
  EXPECT_EQ(ports, (std::vector<std::string>{"port 1 4", "port 5 3", "port 6 7", "port 21 9",
                                             "port 1 8"}));
  EXPECT_EQ(h.hub.calls.back(), "show Console 0");
  const HostState& st = h.st();
  EXPECT_EQ(st.GrconTarget, "GR");
  // The macro table counts from 0: entry 0 belongs to F1, entry 26 to F27 and entry 27 to F28.
  EXPECT_EQ(st.FunctionKeyMacros[0], "RUN DEMO.COB");
  EXPECT_EQ(st.FunctionKeyMacros[1], "");
  EXPECT_EQ(st.FunctionKeyMacros[26], "BBSTIMERSHOW");
  EXPECT_EQ(st.FunctionKeyMacros[27], "FONTSIZE 4");
  EXPECT_EQ(st.win.debugText, "earlier\r\n");
  // The bound is inclusive because entry 0 gets the mode as well. Entry 22, past the last line,
  // must stay empty.
  for (int n = 0; n <= host21::kLines; ++n) EXPECT_EQ(st.NodeMode[static_cast<size_t>(n)], "BBS");
  EXPECT_EQ(st.NodeMode[22], "");
  EXPECT_EQ(st.BbsWindowText, "< not connected >");
  EXPECT_EQ(st.TimerSchedule[0].time, "14:30:00");
  EXPECT_EQ(st.TimerSchedule[0].verb, "PROCESS");
  // The text is rebuilt with a blank after each word, hence the trailing blank here and the two
  // blanks before the 0 in the listing.
  EXPECT_EQ(st.TimerSchedule[0].text, "PRINT HI ");
  EXPECT_EQ(st.TimerSchedule[1].verb, "say");
  EXPECT_EQ(st.TimerScheduleListing,
            "time 14:30:00 - PROCESS PRINT HI  0\r\ntime 09:00 - say good morning  0\r\n");
  EXPECT_TRUE(st.ConsoleMessage.starts_with("Vorlash BASIC version 1.00"));
  EXPECT_TRUE(h.dialogs.shown.empty());
  EXPECT_FALSE(h.temp.Exists("PORTbaud.INI"));  // no port file is made
}

TEST(Host21StartUp, LongScheduleFillsTwoHundredAndOneRows) {
  Host21 h;
  std::string rows;
  // Row i gets minute i modulo 60, padded to two digits, so row 200 reads "10:20 SAY r200". The
  // four rows after it must not replace it.
  for (int i = 0; i < 205; ++i) rows += "10:" + std::string(i % 60 < 10 ? "0" : "") + std::to_string(i % 60) + " SAY r" + std::to_string(i) + "\r\n";
  h.temp.Write("TIMER/TIMERFUN.INI", rows);
  host21::StartUp(h.host);
  EXPECT_EQ(h.st().TimerSchedule[200].text, "r200 ");
}

TEST(Host21ShutDown, NoticesDebugTextAndTheClosingNote) {
  Host21 h;
  h.st().NodeOutput[1] = "earlier\r";
  h.Run("BYE");
  const std::string notice =
      "BBS@TEXT dissconnected from host \r\nBBS@TEXT port closed at 09:05:07\r\n\r";
  EXPECT_EQ(h.st().NodeOutput[1], "earlier\r" + notice);
  EXPECT_EQ(h.st().NodeOutput[2], notice);
  EXPECT_EQ(h.temp.Read("DEBUG.TXT"), "\r\n");
  // The farewell is only queued. No "agent" call appears among the hub calls below.
  EXPECT_EQ(h.st().AgentSpeechQueue, " good bye! ");
  ASSERT_EQ(h.dialogs.shown.size(), 1u);
  EXPECT_EQ(h.dialogs.shown[0].text, "time 09:05:07 closing all nodes .\r\nSAVING DEBUG TEXT.");
  // The whole list is compared, so MIDI must be closed before the program ends, and nothing else
  // may be asked of the windows.
  EXPECT_EQ(h.hub.calls, (std::vector<std::string>{"close midi", "end"}));
  EXPECT_EQ(h.st().ConsoleMessage, "");

  // The next start reads the saved line back, and each round adds one empty line.
  Host21 next;
  next.temp.Write("DEBUG.TXT", h.temp.Read("DEBUG.TXT"));
  host21::StartUp(next.host);
  EXPECT_EQ(next.st().win.debugText, "\r\n");
  next.Run("EXIT");
  EXPECT_EQ(next.temp.Read("DEBUG.TXT"), "\r\n\r\n");
}

TEST(Host21StartUp, ConsoleLoadGreetsWithoutABox) {
  for (bool withGreeting : {true, false}) {
    Host21 h;
    if (withGreeting) h.temp.Write("greeting.txt", "hello\r\nthere\r\n");
    h.temp.Write("DIGEST.INI", "USER=stored\r\nPASSWORD=secret\r\n");
    host21::ConsoleLoad(h.host);
    const std::string& msg = h.st().ConsoleMessage;
    EXPECT_TRUE(h.dialogs.shown.empty());
    EXPECT_EQ(h.st().AgentSpeechQueue, withGreeting ? "hellothere" : "");
    // Comparing two truth values covers both rounds: the note must be there without the file and
    // absent with it.
    EXPECT_EQ(msg.find(" error file \\greeting.txt not found.") != std::string::npos,
              !withGreeting);
    // The expected response is worked out from a default DigestAccount, not from the account
    // written to DIGEST.INI above.
    EXPECT_NE(msg.find("digest self-test " + DigestSelfTestResponse(DigestAccount{}) + "\r\n"),
              std::string::npos);
    EXPECT_TRUE(msg.ends_with(" press <F1> for help.\r\n"));
  }
}

TEST(Host21Bridge, SpeaksWhatWaitsAndKeepsToTheQbasicFolder) {
  Host21 h;
  h.st().AgentSpeechQueue = "first";
  h.st().AgentSpeechQueue = "second";  // every writer replaces it
  h.st().RamdiskActive = true;
  h.st().NodeMode[0] = "BBS";
  // Both folders hold a file of the same name but print different numbers, so the 4 in the reply
  // proves which one was read.
  h.temp.Write("qbasic/incom.txt", "PRINT 4\r\n");
  h.temp.Write("incom.txt", "PRINT 5\r\n");
  host21::BridgeTick(h.host);
  EXPECT_EQ(h.hub.calls, std::vector<std::string>{"agent second"});
  EXPECT_EQ(h.st().AgentSpeechQueue, "");
  EXPECT_EQ(h.temp.Read("qbasic/outcom.txt"), "QBASIC 4 \r\n\r\r\n");
  EXPECT_EQ(h.temp.Read("incom.txt"), "PRINT 5\r\n");
  EXPECT_FALSE(h.temp.Exists("outcom.txt"));
  host21::BridgeTick(h.host);
  // The first tick emptied the speech queue, so the second has nothing to say and the count stays
  // at one.
  EXPECT_EQ(h.hub.calls.size(), 1u);
}

}  // namespace
}  // namespace vor
