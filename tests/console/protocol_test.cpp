/*
 * Drives the BBS@ line protocol from both ends against a host with a temporary data folder. Run
 * feeds text in as if a named line had sent it and returns the direct reply, while login answers
 * and menu requests land in NodeOutput and are read from there. The later tests play the calling
 * side: RequestMenuChoice has to ask for a download first, and only then do the answer lines fed
 * through Run create files. State builds up within a test, so queues and messages are cleared
 * between checks.
 */
#include "protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "bridges.h"
#include "console_logic.h"
#include "dispatcher.h"
#include "test_host.h"

namespace vor {
namespace {

// A host with a users file and a main menu.
struct BoardHost : test::TestHost {
  BoardHost() {
    // Each row is a name, a blank and a password. The empty row must match no login, not even one
    // with two empty strings, and the second blank after ann leaves that account an empty
    // password.
    temp.Write("USERS/mainusers.txt", "Bob Secret\r\n\r\nann  \r\ncarl pw\r\n");
    temp.Write("BBS/MAINMENU.TXT", "BBS@CLS\r\nBBS@CHOICE NEWS NEWS.TXT PAGE\r\n");
    temp.Write("BBS/welcome.txt", "BBS@TEXT hi\r\nBBS@LOGIN\r\n");
    temp.Write("BBS/NEWS.TXT", "BBS@TEXT news\r\n");
  }
  HostState& st() { return host.state; }
};

// The whole queued answer: the greeting with the name in upper case, then the text of the main
// menu file, so the menu arrives without a second request. The final \r is the one QueueNodeOutput
// puts behind each text.
const std::string kAccept =
    "BBS@TEXT *********\r\nBBS@TEXT username & password accepted \r\n"
    "BBS@TEXT YOU ARE LOGGED IN BOB\r\n-------------------------------------\r\n"
    "BBS@LOGINHIDE\r\nBBS@CLS\r\nBBS@CHOICE NEWS NEWS.TXT PAGE\r\n\r\n\r\n\r";

// A bare number or NODE plus a number picks the entry, and PROMPT and VBTERM share entry 1. A
// second text is appended behind the first, each closed by \r, so "a" and "b" give "a\rb\r".
TEST(Protocol, QueueNodeOutputRoutesByNameAndKeepsWaitingText) {
  BoardHost h;
  struct Case { const char* name; int entry; } cases[] = {
      {"0", 0}, {"1", 1}, {"PROMPT", 1}, {"VBTERM", 1}, {"2", 2}, {"NODE12", 12},
      {"24", 24}, {"NODE24", 24}};
  for (const Case& c : cases) {
    h.st().NodeOutput.fill("");
    QueueNodeOutput(h.host, c.name, "a");
    QueueNodeOutput(h.host, c.name, "b");
    EXPECT_EQ(h.st().NodeOutput[static_cast<size_t>(c.entry)], "a\rb\r") << c.name;
  }
  h.st().NodeOutput.fill("");
  // 25 is past the last entry, 02 has a leading zero, node2 has the wrong case, and NODE0 is
  // refused although plain 0 is valid. The next loop reads every entry to show that none of these
  // fell back to another line.
  for (const char* bad : {"25", "NODE0", "node2", "NODE", "02", "x", ""}) QueueNodeOutput(h.host, bad, "z");
  for (const auto& out : h.st().NodeOutput) EXPECT_EQ(out, "");
}

TEST(Protocol, LoginAcceptedWithoutRegardToCaseAndRecorded) {
  BoardHost h;
  EXPECT_EQ(h.Run("BBS@USERNAME bob SECRET", "NODE3"), "");
  EXPECT_EQ(h.st().NodeOutput[3], kAccept);
  EXPECT_EQ(h.st().NodeUserTable[3][5], "BOB");
  EXPECT_EQ(h.st().NodeMode[3], "BBS");

  h.Run("BBS@USERNAME bob secret", "NODE9");  // answered, but only lines 1 to 7 are recorded
  EXPECT_EQ(h.st().NodeOutput[9], kAccept);
  EXPECT_EQ(h.st().NodeUserTable[9][5], "");

  h.Run("BBS@USERNAME bob secret", "VBTERM");
  EXPECT_EQ(h.st().NodeUserTable[1][5], "BOB");
  // The command text stays in the state after the run, so the password has to be gone from it.
  EXPECT_EQ(h.st().LastCommandText.find("secret"), std::string::npos);
}

// A refusal is silent: nothing is queued, whether the name or the password was wrong. bobx shows
// that a name must match whole, not just by its beginning.
TEST(Protocol, LoginRefusals) {
  BoardHost h;
  struct Case { const char* line; } cases[] = {
      {"BBS@USERNAME bob wrong"}, {"BBS@USERNAME bobx secret"}, {"BBS@USERNAME"},
      {"BBS@USERNAME \"\" \"\""}, {"BBS@USERNAME  "}, {"BBS@USERNAME ann x"}};
  for (const Case& c : cases) {
    h.Run(c.line, "NODE2");
    EXPECT_EQ(h.st().NodeOutput[2], "") << c.line;
  }
  // Two blanks in the file make an empty password: that account never logs in.
  h.Run("BBS@USERNAME ann \"\"", "NODE4");
  EXPECT_EQ(h.st().NodeOutput[4], "");
  for (auto& row : h.st().NodeUserTable) EXPECT_EQ(row[5], "");
}

// The PRINT behind the colon is the probe: had the failed login let the statements after it run,
// the reply would hold "1 \r\n" instead of being empty.
TEST(Protocol, LoginWithoutUsersFileOrMenuFailsTheRest) {
  test::TestHost h;
  EXPECT_EQ(h.Run("BBS@USERNAME a b:PRINT 1", "NODE2"), "");
  h.temp.Write("USERS/mainusers.txt", "a b\r\n");
  EXPECT_EQ(h.Run("BBS@USERNAME a b:PRINT 1", "NODE2"), "");  // no main menu
  // The second attempt had the right name and password, so a login that fails for want of the menu
  // must leave neither a queued answer nor a recorded user.
  EXPECT_EQ(h.host.state.NodeOutput[2], "");
  EXPECT_EQ(h.host.state.NodeUserTable[2][5], "");
}

TEST(Protocol, PagesAndThe404Answer) {
  BoardHost h;
  EXPECT_EQ(h.Run("BBS@OPEN", "NODE2"), "BBS@TEXT hi\r\nBBS@LOGIN\r\n\r\n");
  EXPECT_EQ(h.Run("BBS@REQUESTPAGE news.txt", "NODE2"), "BBS@TEXT news\r\n\r\n");
  // Names that try to leave the BBS folder, name a drive or hold a control character get the same
  // answer as a file that is simply absent.
  const char* missing[] = {"nope.txt", "..\\USERS\\mainusers.txt", "..", "a/b",
                           "mainmenu.txt\\..\\..\\USERS\\mainusers.txt", "c:x", "\x01news.txt"};
  for (const char* name : missing) {
    std::string line = std::string("BBS@REQUESTPAGE ") + name;
    std::string reply = h.Run(line + "\r\nPRINT 5", "NODE2");
    // "BBS@REQUESTPAGE " is 16 characters long, so this leaves the bare name. For "c:x" the
    // expected echo is then "c:", since the colon ended the statement, and for "nope.txt" it is
    // the name plus one blank.
    std::string rest = line.substr(16);
    // The name as received, up to the ":" or the line's blank that ended the statement.
    if (auto colon = rest.find(':'); colon != std::string::npos) rest = rest.substr(0, colon + 1);
    else rest += " ";
    EXPECT_EQ(reply, "BBS@TEXT ERROR 404 PAGE " + rest + "   DOES NOT EXIST \r\n") << name;
  }
  // A page file without content counts as missing. An empty welcome page, by contrast, gives no
  // 404 text, but it too keeps the following PRINT from running.
  h.temp.Write("BBS/empty.txt", "");
  EXPECT_NE(h.Run("BBS@REQUESTPAGE empty.txt", "NODE2").find("ERROR 404"), std::string::npos);
  h.temp.Write("BBS/welcome.txt", "");
  EXPECT_EQ(h.Run("BBS@OPEN:PRINT 2", "NODE2"), "");
}

// A QBASIC file goes out line by line, each line behind its own BBS@QBASIC and framed by a name
// and an end command. An RBASIC file goes out as it is, because its numbered lines store
// themselves on arrival.
TEST(Protocol, ProgramRequestsAnswerWithTheFile) {
  BoardHost h;
  h.temp.Write("qbasic/HELLO.BAS", "CLS\r\n PRINT 1\r\n");
  h.temp.Write("basic/DEMO.COB", " 10 PRINT 1\r\n 20 END\r\n");
  EXPECT_EQ(h.Run("BBS@REQUESTQBASIC hello.bas", "NODE4"),
            "BBS@TEXT TIME STARTED 09:05:07\r\nBBS@TEXT RETRIVING hello.bas  FOR QBASIC\r\n"
            "BBS@QBASICNAME hello.bas \r\nBBS@QBASIC CLS\r\nBBS@QBASIC  PRINT 1\r\n\r\n"
            "BBS@QBASICEND\r\n");
  EXPECT_EQ(h.st().ConsoleMessage, "SENDING hello.bas  TO NODE4");
  EXPECT_EQ(h.Run("BBS@REQUESTRBASIC demo.cob", "NODE4"),
            "BBS@TEXT RETRIVINGdemo.cob \r\n 10 PRINT 1\r\n 20 END\r\n\r\n");
  h.st().ConsoleMessage.clear();
  h.temp.Write("qbasic/incom.txt", "PRINT 1");
  // incom.txt exists in the folder, so its empty reply comes from the refused name, in either
  // letter case, and not from a missing file.
  for (const char* name : {"missing.bas", "incom.txt", "INCOM.TXT", "..\\USERS\\mainusers.txt"})
    EXPECT_EQ(h.Run(std::string("BBS@REQUESTQBASIC ") + name, "NODE4"), "") << name;
}

TEST(Protocol, TextAnswersAndTimesKeepTheProgram) {
  BoardHost h;
  h.st().ProgramLines[5] = "PRINT 5";
  h.st().ProgramLines[7] = "PRINT 7";
  h.st().ProgramLines[9] = "PRINT 9";
  h.Run("BBS@TEXT TIME STARTED 09:05:07\r\nBBS@TEXT port closed at 10:07:09\r\n", "VBTERM");
  EXPECT_EQ(h.st().BbsWindowText,
            "TIME STARTED 09:05:07 \r\nport closed at 10:07:09 \r\n");
  EXPECT_EQ(h.st().ProgramLines[5], "PRINT 5");
  EXPECT_EQ(h.st().ProgramLines[7], "PRINT 7");
  EXPECT_EQ(h.st().ProgramLines[9], "PRINT 9");
  EXPECT_EQ(h.st().ProgramLines[10], "");

  h.st().BbsWindowText.clear();
  EXPECT_EQ(h.Run("BBS@TEXT Hello: PRINT 4", "VBTERM"), "4 \r\n");  // ":" ends the statement
  EXPECT_EQ(h.st().BbsWindowText, "Hello:\r\n");
  // 99999 does not fit into 16 bits, yet inside a text it is only shown, so it must not stop the
  // command.
  EXPECT_EQ(h.Run("BBS@TEXT huge 99999 number", "VBTERM"), "");
  EXPECT_EQ(h.st().BbsWindowText, "Hello:\r\nhuge 99999 number \r\n");
  h.Run("BBS@CLS", "VBTERM");
  EXPECT_EQ(h.st().BbsWindowText, "");
}

TEST(Protocol, MenuChoicesAndRequests) {
  BoardHost h;
  // The third command repeats the keyword MENU and so replaces row 0 instead of taking a new one;
  // GET holds row 1 and row 2 stays free. The kind is stored with its blanks and its own letter
  // case, and still works as PAGE below.
  h.Run("BBS@CHOICE MENU main.txt PAGE\r\nBBS@CHOICE GET hello.bas QUPLOAD\r\n"
        "BBS@CHOICE MENU other.txt  page \r\n", "VBTERM");
  EXPECT_EQ(h.st().MenuChoiceTable[0].target, "other.txt");
  EXPECT_EQ(h.st().MenuChoiceTable[0].kind, " page  ");
  EXPECT_EQ(h.st().MenuChoiceTable[2].keyword, "");

  RequestMenuChoice(h.host, "VBTERM", "menu");
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@REQUESTPAGE other.txt\r\n\r");
  h.st().NodeOutput[1].clear();
  RequestMenuChoice(h.host, "VBTERM", "MENU ");  // a trailing blank matches nothing
  EXPECT_EQ(h.st().NodeOutput[1], "");
  RequestMenuChoice(h.host, "VBTERM", "get");
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@REQUESTQBASIC hello.bas\r\n\r");

  h.Run("BBS@CLS", "VBTERM");  // keywords and targets go, the kind stays
  EXPECT_EQ(h.st().MenuChoiceTable[0].keyword, "");
  EXPECT_EQ(h.st().MenuChoiceTable[0].kind, " page  ");
  h.st().NodeOutput[1].clear();
  // The empty keyword equals the cleared one in row 0, whose kind still says page. That is why a
  // page request with an empty target goes out.
  RequestMenuChoice(h.host, "VBTERM", "");  // Enter on an empty line: the first free row
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@REQUESTPAGE \r\n\r");

  // BBS@CLS left the table free from row 0, so K0 to K99 fill rows 0 to 99 and K100 is dropped,
  // although a row 100 exists.
  for (int i = 0; i < 101; ++i) AddMenuChoice(h.st(), "K" + std::to_string(i), "t", "k");
  EXPECT_EQ(h.st().MenuChoiceTable[99].keyword, "K99");
  EXPECT_EQ(h.st().MenuChoiceTable[100].keyword, "");
}

// Downloads as the caller sees them, asked for through the menu.
struct Caller : BoardHost {
  Caller() {
    // Writing a dummy file creates the qbasic folder that the downloads go into.
    temp.Write("qbasic/.keep", "");
    Run("BBS@CHOICE Q HELLO.BAS QUPLOAD\r\nBBS@CHOICE R DEMO.COB RUPLOAD\r\n"
        "BBS@CHOICE M TUNE.MID MUSICSHARE\r\nBBS@CHOICE M2 OTHER.MID MUSICSHARE\r\n", "VBTERM");
  }
};

TEST(Protocol, UnrequestedDownloadAnswersWriteNothing) {
  Caller c;
  c.temp.Write("qbasic/incom.txt", " ");
  const char* answers[] = {
      "BBS@QBASICNAME evil.bas\r\nBBS@QBASIC PRINT 1\r\nBBS@QBASICEND\r\n",
      "BBS@RBASIC 10 DOSPROMPT\r\n",
      "BBS@MUSICDATA abc\r\nBBS@MUSICEND\r\n",
  };
  for (const char* a : answers) c.Run(a, "VBTERM");
  EXPECT_FALSE(c.temp.Exists("qbasic/evil.bas"));
  EXPECT_EQ(c.st().ProgramLines[10], "");
  EXPECT_FALSE(c.temp.Exists("MUSIC"));

  RequestMenuChoice(c.host, "VBTERM", "Q");  // asked on line 1: other lines still count nothing
  c.Run("BBS@QBASICNAME evil.bas\r\nBBS@QBASIC PRINT 1\r\n", "NODE2");
  // PROMPT shares output entry 1 with VBTERM, but an answer from it still does not count as coming
  // from the line that asked.
  c.Run("BBS@QBASICNAME evil.bas\r\n", "PROMPT");
  EXPECT_FALSE(c.temp.Exists("qbasic/evil.bas"));
  for (const char* name : {"incom.txt", "OUTCOM.TXT", "joyout.txt", "..", "a\\b", "x\x01y"})
    c.Run(std::string("BBS@QBASICNAME ") + name + "\r\nBBS@QBASIC PRINT 1\r\n", "VBTERM");
  EXPECT_EQ(c.temp.Read("qbasic/incom.txt"), " ");
  // Both spellings are checked because a case-sensitive file system would keep them as two files.
  EXPECT_FALSE(c.temp.Exists("qbasic/outcom.txt"));
  EXPECT_FALSE(c.temp.Exists("qbasic/OUTCOM.TXT"));
}

TEST(Protocol, QbasicDownloadWritesEachLineOnce) {
  Caller c;
  RequestMenuChoice(c.host, "VBTERM", "q");
  c.Run("BBS@QBASICNAME hello.bas \r\nBBS@QBASIC  PRINT 1\r\nBBS@QBASIC PRINT \"a:b\": PRINT 2\r\n"
        "BBS@QBASIC X = 100000\r\n\r\nBBS@QBASICEND\r\nBBS@QBASIC late\r\n", "VBTERM");
  // One blank after BBS@QBASIC is the separator and the rest is kept as sent, so two blanks leave
  // " PRINT 1". Colons, quotes and 100000 pass untouched, the empty line adds nothing, and "late"
  // comes after the end command.
  EXPECT_EQ(c.temp.Read("qbasic/hello.bas"),
            " PRINT 1\r\nPRINT \"a:b\": PRINT 2\r\nX = 100000\r\n");
  c.Run("BBS@QBASICNAME again.bas\r\n", "VBTERM");  // finished: no longer awaited
  EXPECT_FALSE(c.temp.Exists("qbasic/again.bas"));
}

// Every file the host writes for a line or a program outside it is written only as
// itself: a link under its name to a file outside the data folder (there or gone) is
// refused, the outside file stays as it was, and the console says so once.
TEST(Protocol, FilesForALineAreNeverWrittenThroughALink) {
  namespace fs = std::filesystem;
  // One way of writing a file. Each write function tries at least twice, so that a warning
  // repeated on the second try would be noticed.
  struct Writer {
    const char* name;
    const char* link;  // under the data folder
    std::function<void(Caller&)> write;
    const char* said;
  };
  const Writer writers[] = {
      {"QBasic download", "qbasic/HELLO.BAS",
       [](Caller& c) {
         RequestMenuChoice(c.host, "VBTERM", "Q");
         c.Run("BBS@QBASICNAME hello.bas\r\nBBS@QBASIC PRINT 1\r\nBBS@QBASICEND\r\n", "VBTERM");
         c.Run("BBS@QBASICNAME hello.bas\r\nBBS@QBASIC PRINT 2\r\n", "VBTERM");
       },
       "file \\QBASIC\\hello.bas not written: it is a link"},
      {"music download", "MUSIC/TUNE.MID",
       [](Caller& c) {
         RequestMenuChoice(c.host, "VBTERM", "M");
         c.Run("BBS@MUSICDATA abc\r\nBBS@MUSICDATA def\r\nBBS@MUSICEND\r\n", "VBTERM");
       },
       "file \\MUSIC\\TUNE.MID not written: it is a link"},
      {"exchange reply", "EVORLASH/INTXT.TXT",
       [](Caller& c) {
         c.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 6\r\n");
         ExchangeFolderStep(c.host);
         c.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 7\r\n");
         ExchangeFolderStep(c.host);
       },
       "file \\EVORLASH\\INTXT.TXT not written: it is a link"},
  };
  for (const Writer& w : writers) {
    // A link to a missing file needs its own round: opening it for writing in the ordinary way
    // would create the file at its far end.
    for (bool targetThere : {true, false}) {
      SCOPED_TRACE(std::string(w.name) + (targetThere ? ", link to a file" : ", link to none"));
      Caller c;
      test::TempDataFolder outside;
      if (targetThere) outside.Write("precious.txt", "keep");
      const fs::path link = c.temp.path() / w.link;
      fs::create_directories(link.parent_path());
      fs::create_symlink(outside.path() / "precious.txt", link);
      c.st().ConsoleMessage.clear();
      c.st().ConsoleNotes.clear();
      w.write(c);
      // Read gives an empty string for a missing file, so Exists is needed to tell "never created"
      // from "created empty".
      EXPECT_EQ(outside.Read("precious.txt"), targetThere ? "keep" : "");
      EXPECT_EQ(outside.Exists("precious.txt"), targetThere);
      EXPECT_TRUE(fs::is_symlink(link));
      const std::string said = test::ConsoleSaid(c.st());
      const size_t at = said.find(w.said);
      EXPECT_NE(at, std::string::npos) << said;
      // The search goes on one character behind the first hit. If there was none, npos + 1 wraps
      // to 0 and the search fails again, so only the check above reports it.
      EXPECT_EQ(said.find(w.said, at + 1), std::string::npos) << said;  // said once
    }
  }
}

TEST(Protocol, ProgramDownloadStoresLines) {
  Caller c;
  RequestMenuChoice(c.host, "VBTERM", "R");
  EXPECT_EQ(c.st().NodeOutput[1], "BBS@REQUESTRBASIC DEMO.COB\r\n\r");
  c.Run("BBS@TEXT RETRIVINGDEMO.COB \r\n 10 PRINT 1\r\n 20 END\r\nBBS@RBASIC 30 LET A=1\r\n\r\n",
        "VBTERM");
  EXPECT_EQ(c.st().ProgramLines[10], "PRINT 1 ");
  EXPECT_EQ(c.st().ProgramLines[20], "END ");
  EXPECT_EQ(c.st().ProgramLines[30], "LET A=1 ");
  EXPECT_EQ(c.st().LastProgramLine, 20);
}

// A request alone opens no file, so an unanswered one does not block the next. The first data line
// starts the download, and from then until BBS@MUSICEND a further music request is dropped without
// queuing anything.
TEST(Protocol, MusicRequestTheHostCannotServeLeavesNothingOpen) {
  Caller c;
  RequestMenuChoice(c.host, "VBTERM", "M");
  EXPECT_EQ(c.st().NodeOutput[1],
            "BBS@TEXT STARTING DOWNLOAD OF TUNE.MID FROM VBTERM\r\nBBS@REQUESTMUSIC TUNE.MID\r\n\r");
  EXPECT_FALSE(c.temp.Exists("MUSIC/TUNE.MID"));  // the host answered nothing
  c.st().NodeOutput[1].clear();
  RequestMenuChoice(c.host, "VBTERM", "M2");
  EXPECT_NE(c.st().NodeOutput[1].find("BBS@REQUESTMUSIC OTHER.MID"), std::string::npos);
  // Data pieces are joined without a line break and a colon is part of the data, so "ab:c" and
  // "de" become "ab:cde".
  c.Run("BBS@MUSICDATA ab:c\r\nBBS@MUSICDATA de\r\n", "VBTERM");
  c.st().NodeOutput[1].clear();
  RequestMenuChoice(c.host, "VBTERM", "M");  // one music download at a time
  EXPECT_EQ(c.st().NodeOutput[1], "");
  c.Run("BBS@MUSICEND\r\n", "VBTERM");
  EXPECT_EQ(c.temp.Read("MUSIC/OTHER.MID"), "ab:cde");
  EXPECT_EQ(c.st().ConsoleMessage.substr(c.st().ConsoleMessage.size() - 25),
            " MUSIC DOWNLOAD FINISHED.");
  EXPECT_FALSE(c.temp.Exists("MUSIC/TUNE.MID"));
}

TEST(Protocol, MusicSharesTakeFreeSlotsForReadableFiles) {
  BoardHost h;
  h.temp.Write("MUSIC/a.mid", "x");
  h.Run("BBS@REQUESTMUSIC nope.mid", "NODE2");
  h.Run("BBS@REQUESTMUSIC ..\\USERS\\mainusers.txt", "NODE2");
  EXPECT_EQ(h.st().MusicShareTable[0].channel, "");
  // The same file can be shared repeatedly, each share taking the next row with its own open file.
  // The slot text is the row number behind a blank, as in " 9".
  for (int i = 0; i < 11; ++i) h.Run("BBS@REQUESTMUSIC A.MID", "NODE2");
  EXPECT_EQ(h.st().MusicShareTable[0].fileName, "A.MID ");
  EXPECT_EQ(h.st().MusicShareTable[0].slot, " 0");
  EXPECT_EQ(h.st().MusicShareTable[9].slot, " 9");
  EXPECT_EQ(h.st().MusicShareTable[9].state, "OPEN");
  EXPECT_TRUE(h.st().MusicShareTable[9].file);
}

TEST(Protocol, PageProcessingAndNodeUserListing) {
  BoardHost h;
  ProcessBbsPage(h.host, "BBS@TEXT one\r\nbbs@text two\r\nBBS@BASIC LET Q=3\r\nBBS@END\r");
  EXPECT_EQ(h.st().BbsWindowText, " one\r two\r");
  EXPECT_EQ(h.Var("Q"), "3");
  h.st().NodeUserTable[126][5] = "BOB";
  // The listing must clear this column before printing: "gone" is absent from the output as well
  // as from the table afterwards. Starting at row 126 keeps the listing to two rows.
  h.st().NodeUserTable[126][2] = "gone";
  h.st().NodeUserTable[127][3] = "ON";
  EXPECT_EQ(ShowNodeUserTable(h.st(), 126),
            "BOB - ON [ 126]     \r\n - ON [ 127]    ON \r\n");
  EXPECT_EQ(h.st().NodeUserTable[126][2], "");
}

}  // namespace
}  // namespace vor
