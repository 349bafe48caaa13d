// The 21-line host's statements, SYS words and forwarded graphics, as command texts
// with what they leave in the tables, the files and the window calls.
#include <gtest/gtest.h>

#include <set>

#include "conversation.h"
#include "host21_fixture.h"
#include "tokens.h"

namespace vor {
namespace {

using test::Host21;

TEST(Host21Statements, RndDrawsOneToN) {
  Host21 h;
  std::set<std::string> seen;
  // With even draws, 200 rounds miss one of the six numbers with a chance of about one in 10 to
  // the 15th, so the test needs no fixed seed. Values are stored with a blank in the place of the
  // sign.
  for (int i = 0; i < 200; ++i) {
    h.Run("RND D 6");
    seen.insert(h.Var("D"));
  }
  EXPECT_EQ(seen, (std::set<std::string>{" 1", " 2", " 3", " 4", " 5", " 6"}));
  // A limit of 1 leaves one possible result, and a limit of 0 is answered with 1 as well.
  for (const char* n : {"1", "0"}) {
    h.Run(std::string("RND E ") + n);
    EXPECT_EQ(h.Var("E"), " 1") << n;
  }
}

TEST(Host21Statements, IncVarAddsAndFailsBeyondSixteenBits) {
  Host21 h;
  h.Run("INCVAR A 5");
  EXPECT_EQ(h.Var("A"), " 5");
  h.Run("INCVAR A -7");
  EXPECT_EQ(h.Var("A"), "-2");
  h.Run("LET B 32767");
  // 32767 + 1 does not fit in sixteen bits. The statement fails, B keeps its value and the rest of
  // the text is not run, so AFTER stays unset.
  h.Run("INCVAR B 1:LET AFTER 1");
  EXPECT_EQ(h.Var("B"), "32767");
  EXPECT_EQ(h.Var("AFTER"), "<unset>");
}

TEST(Host21Statements, QuotedTokensKeepTheirQuotes) {
  Host21 h;
  // PRINT drops the blank inside the quotes and puts one after each item: the quoted ab, the empty
  // item and c. That gives two blanks before c and one at the end. LET, further down, keeps the
  // inner blank.
  const std::string reply = h.Run("PRINT \"a b\" c", "TIMER");
  // The quoted token ends where its quote closes: the blank after it is an empty item.
  EXPECT_EQ(reply, "\"ab\"  c \r\n");
  EXPECT_EQ(h.st().ConsoleMessage, "\"ab\"  c ");
  h.Run("LET Q \"x y\":PRINT 1", "NODE4");
  EXPECT_EQ(h.Var("Q"), "\"x y\"");
  EXPECT_EQ(h.st().ConsoleMessage, "\"ab\"  c ");  // a line's PRINT stays off the console
}

TEST(Host21Statements, ClsKeepsOnlyTheNewestHistoryLine) {
  Host21 h;
  for (size_t i = 0; i < h.st().ConsoleHistory.size(); ++i) h.st().ConsoleHistory[i] = "old";
  h.st().ConsoleHistory[0] = "CLS";
  for (const char* word : {"CLS", "TEXT", "AUDIO"}) {
    // Refilled for each word, since the word before has already emptied the entries; otherwise
    // TEXT and AUDIO would pass without clearing anything.
    h.st().ConsoleHistory[5] = "old";
    h.Run(word);
    EXPECT_EQ(h.st().ConsoleScreenText, "READY\r\n");
    EXPECT_EQ(h.st().ConsoleHistory[0], "CLS");
    for (size_t i = 1; i < h.st().ConsoleHistory.size(); ++i) EXPECT_EQ(h.st().ConsoleHistory[i], "");
  }
}

TEST(Host21Statements, NodeDialogsAndHigherSendNodes) {
  Host21 h;
  struct Case {
    const char* text;
    const char* call;  // "" : no window call
  } cases[] = {
      {"NODE21SHOW", "show PortSettings 21"}, {"NODE8SHOW", "show PortSettings 8"},
      {"NODE2SHOW", "show PortSettings 2"},   {"NODE1SHOW", "show PortSettings 1"},
      {"VBTERM", "show PortSettings 1"},      {"MSCOMM", "show PortSettings 1"},
      {"NODE22SHOW", ""},                      {"SHOWSETTINGS 3", ""},
      {"SHOWTERMINAL 2", ""},                  {"SHOWMENU", ""},
      {"SAVENODESETTINGS", ""},                {"BBSTIMER", "show BbsTimer 0"},
      {"BBSTIMERSHOW", "show BbsTimer 0"},     {"VBTERMOPEN", "toggle 1"},
      {"NODE1OPEN", "toggle 1"},
  };
  for (const Case& c : cases) {
    h.hub.calls.clear();
    h.Run(c.text);
    const std::vector<std::string> calls = *c.call ? std::vector<std::string>{c.call}
                                                   : std::vector<std::string>{};
    EXPECT_EQ(h.hub.calls, calls) << c.text;
  }
  // Text already waiting shows that SENDNODE11 replaces the line's output, where VBTERMLOGIN
  // appends to it.
  h.st().NodeOutput[11] = "waiting";
  h.Run("SENDNODE11 hello");
  EXPECT_EQ(h.st().NodeOutput[11], "hello \r");
  h.Run("SENDNODE8 x");
  EXPECT_EQ(h.st().NodeOutput[8], "x \r");
  h.Run("SENDNODE12 y");
  for (const auto& out : {h.st().NodeOutput[0], h.st().NodeOutput[1], h.st().NodeOutput[12]})
    EXPECT_EQ(out, "");
}

TEST(Host21Statements, ForceLoginQueuesOpenForLineOne) {
  Host21 h;
  h.Run("VBTERMLOGIN");
  h.Run("VBTERMLOGIN");
  // The second login is added behind the first, so a repeated statement loses nothing that is
  // still waiting.
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@OPEN\r\nBBS@OPEN\r\n");
  EXPECT_EQ(h.hub.calls[0], "show BbsWindow 0");
}

TEST(Host21Statements, LoadTimerNotesAMissingFileAndStops) {
  Host21 h;
  // Puts a file in the basic folder, so that the program file is what is missing and not the
  // folder.
  h.temp.Write("basic/keep.txt", "");
  h.Run("LOADTIMER nosuch:LET AFTER 1");  // the statement's ":" is part of its rest
  EXPECT_EQ(h.st().ConsoleMessage, " error nosuch:.COB not found.\r\n");
  EXPECT_EQ(h.Var("AFTER"), "<unset>");
  h.st().ConsoleMessage.clear();
  // A name that already has its extension is used as it stands, while the one above had .COB
  // added.
  h.Run("INCERTTIMER other.COB");
  EXPECT_EQ(h.st().ConsoleMessage, " error other.COB not found.\r\n");
}

TEST(Host21Statements, SayEvaluatesItsTextAndLogsIt) {
  Host21 h;
  h.Run("LET N 7");
  h.Run("SAY hello N");
  // N is replaced by its value first, and the same evaluated text then goes to the log, the speech
  // field and the window call.
  EXPECT_EQ(h.st().win.debugText, "SAY hello 7  ");
  EXPECT_EQ(h.st().win.speechText, "hello 7  ");
  EXPECT_FALSE(h.st().win.speechFromCaller);
  EXPECT_EQ(h.hub.calls.back(), "say hello 7  ");
}

TEST(Host21Text, NextWordKeepsColonsAndDropsPunctuation) {
  struct Case {
    std::string text, word;
    // Positions count from 1 and end just past the blank that closes the word. The first word
    // takes places 1 to 8 and its blank place 9, so reading goes on at 10. Dropped punctuation
    // still counts: (9:30), fills seven places, so the end is 9.
    int end;
  } cases[] = {
      {"14:30:00 SAY hello ", "14:30:00", 10},
      {"(9:30), PROCESS ", "9:30", 9},
      {"a=b PRINT ", "ab", 5},
  };
  for (const Case& c : cases) {
    std::string word;
    int pos = 1;
    host21::NextWord(c.text, word, pos);
    EXPECT_EQ(word, c.word) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

TEST(Host21Text, ReadTextFileJoinsLinesOrNotesTheFailure) {
  Host21 h;
  h.temp.Write("two.txt", "first\r\nsecond\r\n");
  h.temp.Write("empty.txt", "");
  // Stale content shows that the text is replaced, not added to. Lines are joined with nothing
  // between them.
  std::string text = "stale";
  host21::ReadTextFile(h.host, "\\two.txt", text);
  EXPECT_EQ(text, "firstsecond");
  EXPECT_EQ(h.st().ConsoleMessage, "");
  // An empty file clears the text but is reported with the same note as a missing one.
  host21::ReadTextFile(h.host, "\\empty.txt", text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(h.st().ConsoleMessage, " error file \\empty.txt not found.");
  h.st().ConsoleMessage.clear();
  host21::ReadTextFile(h.host, "\\none.txt", text);
  EXPECT_EQ(h.st().ConsoleMessage, " error file \\none.txt not found.");
}

TEST(Host21Sys, SubCommandsActOnTheirState) {
  Host21 h;
  h.Run("SYS WA");
  h.Run("SYS WINAMP.PLAY");
  h.Run("SYS winampstop");
  // The calls are compared as a whole list, so PLAY and STOP each send one press and do not show
  // the window again.
  EXPECT_EQ(h.hub.calls, (std::vector<std::string>{"show MediaRemote 0", "remote Play", "remote Stop"}));
  h.st().SceneDirectionH = h.st().SceneDirectionV = "LEFT";
  h.Run("SYS still");
  EXPECT_EQ(h.st().SceneDirectionH, "STILL");
  EXPECT_EQ(h.st().SceneDirectionV, "STILL");
  h.Run("LET V 70");
  h.Run("SYS SPEED V");  // the number word is read as written: a name gives 0
  EXPECT_EQ(h.st().win.sceneIntervalMs, 0);
  h.Run("SYS SPEED 50");
  EXPECT_EQ(h.st().win.sceneIntervalMs, 50);
  EXPECT_EQ(h.st().ConsoleMessage, "SYS TIMER SET TO  50");
  h.Run("SYS RAYON");
  EXPECT_EQ(h.st().SceneMode, 2);
  h.Run("SYS CADRON");
  EXPECT_EQ(h.st().CadSpin, 1);
  h.Run("SYS CADROFF");
  EXPECT_EQ(h.st().CadSpin, 0);
  h.Run("SYS msagentsay hello there");
  // The words for the agent are put in upper case and end in a blank, as the character text below
  // does.
  EXPECT_EQ(h.st().AgentSpeechQueue, "HELLO THERE ");
  h.hub.calls.clear();
  h.Run("SYS lasay hi");
  EXPECT_EQ(h.st().win.characterText, "HI ");
  EXPECT_EQ(h.hub.calls, std::vector<std::string>{"character speak"});
  h.Run("SYS CADSHOW");
  h.Run("SYS LIVINGACTOR");
  EXPECT_EQ(h.hub.calls.back(), "show Character 0");

  h.hub.calls.clear();
  // Taken before the unknown word and the bare SYS, to show that both leave the message, the
  // graphics target and the windows as they were.
  const std::string message = h.st().ConsoleMessage, target = h.st().GrconTarget;
  h.Run("SYS NOSUCHWORD 5");
  h.Run("SYS");
  EXPECT_TRUE(h.hub.calls.empty());
  EXPECT_EQ(h.st().ConsoleMessage, message);
  EXPECT_EQ(h.st().GrconTarget, target);
}

TEST(Host21Sys, FunctionKeysAndGraphicsTarget) {
  Host21 h;
  // StartUp fills in the default macros that the listings expect, such as F1. The message is
  // cleared next so that the listing is compared alone.
  host21::StartUp(h.host);
  h.st().ConsoleMessage.clear();
  h.Run("SYS FKEY");
  std::string listing = "<F1> RUN DEMO.COB\r\n";
  for (int n = 2; n <= 12; ++n) listing += "<F" + std::to_string(n) + "> \r\n";
  EXPECT_EQ(h.st().ConsoleMessage, listing);
  h.Run("SYS SETF2 print 5");
  // Key n is kept at index n - 1, so F2 is entry 1 and F28, the last key, is entry 27.
  EXPECT_EQ(h.st().FunctionKeyMacros[1], "PRINT 5 ");
  h.Run("SYS SETF28 x");
  EXPECT_EQ(h.st().FunctionKeyMacros[27], "X ");
  // 29 and 0 lie just outside the keys 1 to 28. The listing afterwards still has an empty F13 and
  // the X of F28.
  h.Run("SYS SETF29 x");
  h.Run("SYS SETF0 x");
  h.st().ConsoleMessage.clear();
  h.Run("SYS FKEYB");
  EXPECT_NE(h.st().ConsoleMessage.find("<F27> BBSTIMERSHOW\r\n<F28> X \r\n"), std::string::npos);
  EXPECT_TRUE(h.st().ConsoleMessage.starts_with("<F13> \r\n"));

  // The words after GRCON are joined without their blank and put in upper case, so node 5 becomes
  // NODE5. With no words the target is emptied.
  h.Run("SYS GRCON node 5");
  EXPECT_EQ(h.st().GrconTarget, "NODE5");
  h.Run("SYS GRCON");
  EXPECT_EQ(h.st().GrconTarget, "");
}

TEST(Host21Sys, FilesItWrites) {
  Host21 h;
  h.Run("SYS APPPATHLOG");
  EXPECT_EQ(h.temp.Read("APPPATH.TXT"),
            "this file is created by the VorlashBBS\r\n[ SYS APPPATHLOG ] command word\r\n"
            "the application path is -> " + h.temp.path().string() + "\r\nend of line\r\n");
  EXPECT_EQ(h.st().ConsoleMessage, "logging exicutible path to disk\r\n");
  h.st().ConsoleMessage.clear();
  h.Run("SYS SETGREETING welcome back");
  EXPECT_EQ(h.temp.Read("GREETING.TXT"), "WELCOME BACK \r\n");
  // The message holds a fixed time, so this test relies on the fixture's clock standing still at
  // that moment.
  EXPECT_EQ(h.st().ConsoleMessage, "GREETING HAS BEEN CHANGED 09:05:07 - 12-16-2026\r\n");
}

TEST(Host21Graphics, ForwardsToTheTargetLineOrDrawsHere) {
  struct Case {
    const char* target;
    const char* text;
    // The forwarded form has commas between the numbers and ends in CR LF CR. CIRCLE also leaves a
    // comma after its last number, LINE does not, and GRPRINT goes out as GR?.
    const char* queued;  // for line 3
    const char* drawn;   // "" : nothing drawn here
  } cases[] = {
      {"NODE3", "CIRCLE 100 50 20 4", "CIRCLE,100,50,20,4,\r\n\r", ""},
      {"node3", "LINE 10 -20 30 40 2", "LINE,10,-20,30,40,2\r\n\r", ""},
      {"3", "GRPRINT 5 6 7 hello world", "GR? 5,6,7,hello world \r\n\r", ""},
      {"GR", "GR? 5 6 7 hi", "", "print 5 6 7 hi "},
      {"gr", "C 1 2 3 4", "", "circle 1 2 3 4"},
      {"", "CIRCLE 1 2 3 4", "", ""},
      {"NODE22", "LINE 1 2 3 4 5", "", ""},
  };
  for (const Case& c : cases) {
    // A fresh host for each case, so what is queued or drawn comes from this one statement.
    // Targets outside the lines, like NODE22, and an empty target do neither.
    Host21 h;
    h.st().GrconTarget = c.target;
    h.Run(c.text);
    EXPECT_EQ(h.st().NodeOutput[3], c.queued) << c.text;
    const std::vector<std::string> drawn = *c.drawn ? std::vector<std::string>{c.drawn}
                                                    : std::vector<std::string>{};
    EXPECT_EQ(h.hub.calls, drawn) << c.text;
    for (size_t n = 0; n < h.st().NodeOutput.size(); ++n)
      if (n != 3) {
        EXPECT_EQ(h.st().NodeOutput[n], "") << c.text << " line " << n;
      }
  }
}

// Several strokes in one pump period all reach the line: the queue appends.
TEST(Host21Graphics, StrokesOfOneTextAllQueue) {
  Host21 h;
  h.st().GrconTarget = "NODE3";
  h.Run("LINE 1 2 3 4 5:LINE 6 7 8 9 10");
  EXPECT_EQ(h.st().NodeOutput[3], "LINE,1,2,3,4,5\r\n\rLINE,6,7,8,9,10\r\n\r");
}

TEST(Host21Conversation, QueueNodeOutputNamesLinesOneToTwentyOne) {
  struct Case {
    const char* name;
    int line;  // -1: nothing queued
  } cases[] = {{"node7", 7}, {"NODE13", 13}, {"21", 21}, {"vbterm", 1}, {"prompt", 1},
               {"1", 1},     {"22", -1},     {"NODE22", -1}, {"NODE1", -1}, {"x", -1}};
  for (const Case& c : cases) {
    Host21 h;
    host21::QueueNodeOutput(h.host, c.name, "t");
    for (int n = 0; n < kLineEntries; ++n)
      EXPECT_EQ(h.st().NodeOutput[static_cast<size_t>(n)], n == c.line ? "t\r" : "") << c.name;
  }
  Host21 h;
  h.st().NodeOutput[0] = "a\r";
  host21::QueueNodeOutput(h.host, "0", "b");
  EXPECT_EQ(h.st().NodeOutput[0], "a\rb\r");
}

}  // namespace
}  // namespace vor
