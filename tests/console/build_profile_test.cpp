// A program's build profile steers the shared interpreter and heartbeat; the default
// profile is the 24-line host.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "console_logic.h"
#include "dispatcher.h"
#include "protocol.h"
#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

// Keeps every Show call in order as window and number, which lets a test see the line number a
// show statement passed on.
struct ShowHub : WindowHub {
  std::vector<std::pair<WindowId, int>> shown;
  void Show(WindowId id, int n) override { shown.emplace_back(id, n); }
};

TEST(BuildProfile, QuoteRuleKeepsQuotesAndMovesPastTheClosingOne) {
  struct Case {
    const char* text;
    int from;
    QuoteRule rule;
    const char* token;
    // Positions count from 1. In the first text the closing quote is character 5 and the blank
    // after it 6: Drop stops on the quote, Keep on the blank. An unclosed quote runs to the end
    // under both rules, 13 characters and so position 14. A plain word also takes the blank that
    // ends it, which puts "plain" at 7.
    int position;
  } cases[] = {
      {"\"a b\" c ", 1, QuoteRule::Drop, "a b", 5},
      {"\"a b\" c ", 1, QuoteRule::Keep, "\"a b\"", 6},
      {"X \"a:b,c\"=1 ", 3, QuoteRule::Keep, "\"a:b,c\"", 10},
      {"\"open to end ", 1, QuoteRule::Keep, "\"open to end ", 14},
      {"\"open to end ", 1, QuoteRule::Drop, "open to end ", 14},
      {"plain word ", 1, QuoteRule::Keep, "plain", 7},
  };
  for (const Case& c : cases) {
    std::string token;
    int pos = c.from;
    NextToken(c.text, token, pos, c.rule);
    EXPECT_EQ(token, c.token) << c.text;
    EXPECT_EQ(pos, c.position) << c.text;
  }
}

// A table of the test's own that records what a statement was given.
bool StRecord(Host& h, Statement& s, std::string& reply) {
  // rest3 is the raw text after the first three words, its closing blank included.
  h.state.ConsoleMessage = s.words[0] + "|" + std::string(s.rest3);
  reply += "recorded\r\n";
  return true;
}

// The profile holds a bare pointer to its table, so the table is a function static: built on the
// first call and alive longer than the hosts that point at it.
const StatementTable& RecordingTable() {
  static const StatementTable t = [] {
    StatementTable table = StandardStatements();
    table.erase("BEEP");
    table["REC"] = StRecord;
    return table;
  }();
  return t;
}

TEST(BuildProfile, StatementsRunUnderTheProfilesTableAndQuoteRule) {
  test::TestHost t;
  t.host.profile.statements = &RecordingTable();
  t.host.profile.quotes = QuoteRule::Keep;
  // The blank after the closing quote ends an empty second word.
  EXPECT_EQ(t.Run("REC \"a b\" 2 3 the rest"), "recorded\r\n");
  // Under Keep, reading resumes on the blank after the quote. The three words are then the quoted
  // one, an empty one and 2, which leaves the rest to start at 3.
  EXPECT_EQ(t.host.state.ConsoleMessage, "\"a b\"|3 the rest ");
  // The print list resolves a quoted word to itself, its blanks removed.
  EXPECT_EQ(t.Run("PRINT \"a b\" 5"), "\"ab\"  5 \r\n");
  // The stored program's step runs under the same table.
  t.Run("10 REC x y z stored");
  t.Run("RUN");
  ConsoleHeartbeat(t.host);
  // x, y and z are the three words. Storing the line left one blank after "stored", and running it
  // added the second.
  EXPECT_EQ(t.host.state.ConsoleMessage, "x|stored  ");
}

// A refusal needs both a word in refusedFromCaller and a channel that isSerialChannel accepts.
// Replacing the function moves the refusal from NODE3 to LINEX while the list stays the same.
TEST(BuildProfile, RefusalsAndSerialChannelsComeFromTheProfile) {
  test::TestHost t;
  t.host.profile.statements = &RecordingTable();
  t.host.profile.refusedFromCaller.insert("REC");
  EXPECT_EQ(t.Run("REC a", "NODE3"), "");
  EXPECT_EQ(t.Run("REC a", "PROMPT"), "recorded\r\n");
  t.host.profile.isSerialChannel = [](std::string_view c) { return c == "LINEX"; };
  EXPECT_EQ(t.Run("REC a", "LINEX"), "");
  EXPECT_EQ(t.Run("REC a", "NODE3"), "recorded\r\n");
}

TEST(BuildProfile, PrintCopiesToTheConsoleOnTheProfilesChannels) {
  test::TestHost t;
  t.Run("PRINT 1", "TIMER");
  EXPECT_EQ(t.host.state.ConsoleMessage, "");
  // The channel names are a set the profile can extend; before this, TIMER got its reply without
  // touching the console message.
  t.host.profile.printToConsole.insert("TIMER");
  t.Run("PRINT 1", "TIMER");
  EXPECT_EQ(t.host.state.ConsoleMessage, "1 ");
}

// The count itself is still a valid line, so 24 of 24 is found and 22 of 21 gives -1, with or
// without the NODE prefix. NodeOutput has an entry 9 even when the profile has 7 lines, so the
// count, not the array, must stop the text.
TEST(BuildProfile, LineNamesFollowTheLineCount) {
  EXPECT_EQ(LineIndexOfName("NODE24", 24), 24);
  EXPECT_EQ(LineIndexOfName("NODE22", 21), -1);
  EXPECT_EQ(LineIndexOfName("21", 21), 21);
  EXPECT_EQ(LineIndexOfName("NODE8", 7), -1);
  EXPECT_EQ(LineIndexOfName("7", 7), 7);

  test::TestHost t;
  t.host.profile.lineCount = 7;
  t.Run("NODEOUT 9 hello");
  EXPECT_EQ(t.host.state.NodeOutput[9], "");
  t.Run("NODEOUT 7 hello");
  EXPECT_EQ(t.host.state.NodeOutput[7], "hello \r");
}

TEST(BuildProfile, LineKeywordsReadTheirWholeNumber) {
  test::TestHost t;
  ShowHub hub;
  t.host.hub = &hub;
  // On the 24-line host SENDNODE10 and NODE10SHOW are no statements at all.
  t.Run("SENDNODE10 x: NODE10SHOW");
  EXPECT_EQ(t.host.state.NodeOutput[0], "");
  EXPECT_EQ(t.host.state.NodeOutput[1], "");
  EXPECT_TRUE(hub.shown.empty());
  // A build that adds them reaches line 10, not entry 1 or 0.
  static const StatementTable wide = [] {
    StatementTable table = StandardStatements();
    // Both new words borrow the handler of a one-digit word, so the handler has to take the line
    // number from the keyword it was called by.
    table["SENDNODE10"] = table.at("SENDNODE1");
    table["NODE10SHOW"] = table.at("NODE2SHOW");
    return table;
  }();
  t.host.profile.statements = &wide;
  t.Run("SENDNODE10 x: NODE10SHOW: NODE1SHOW: NODE7SHOW");
  // The colon that ends the statement stays in its rest, where a last statement would have a
  // blank.
  EXPECT_EQ(t.host.state.NodeOutput[10], "x:\r");
  EXPECT_EQ(t.host.state.NodeOutput[0], "");
  ASSERT_EQ(hub.shown.size(), 3u);
  EXPECT_EQ(hub.shown[0].second, 10);
  EXPECT_EQ(hub.shown[1].second, 0);
  EXPECT_EQ(hub.shown[2].second, 7);
}

TEST(BuildProfile, LoginIsRecordedForTheProfilesLines) {
  test::TestHost t;
  t.temp.Write("USERS/mainusers.txt", "BOB pw\r\n");
  // A login fails when the users file or this page cannot be read, so both are written first.
  t.temp.Write("BBS/MAINMENU.TXT", "BBS@TEXT menu\r\n");
  t.host.profile.lineCount = 21;
  t.Run("BBS@USERNAME BOB pw", "NODE9");
  EXPECT_EQ(t.host.state.NodeUserTable[9][5], "");
  // lineCount lets NODE9 log in, but the user table is filled only up to loginRecordedLines, a
  // separate limit that has to be raised as well.
  t.host.profile.loginRecordedLines = 21;
  t.Run("BBS@USERNAME BOB pw", "NODE9");
  EXPECT_EQ(t.host.state.NodeUserTable[9][5], "BOB");
}

TEST(BuildProfile, HeartbeatLeavesOutTheStepsTheProfileTurnsOff) {
  test::TestHost t;
  t.host.profile.heartbeat.exchangeFolder = false;
  t.host.profile.heartbeat.trafficDump = false;
  t.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 5\r\r\n");
  t.host.state.NodeInput[2] = "traffic\r";
  // With no mode set, the line's input is not run as commands and is still there for the second
  // heartbeat to dump.
  t.host.state.NodeMode[2] = "";
  t.host.state.win.nodeListNumber = 2;
  ConsoleHeartbeat(t.host);
  EXPECT_EQ(t.temp.Read("EVORLASH/OUTCOM.TXT"), "PRINT 5\r\r\n");
  EXPECT_FALSE(t.temp.Exists("EVORLASH/INTXT.TXT"));
  EXPECT_EQ(t.host.state.NodeTrafficDump, "");

  t.host.profile.heartbeat = HeartbeatSteps{};
  ConsoleHeartbeat(t.host);
  // The file holds the reply "5 \r\n" and one more line end.
  EXPECT_EQ(t.temp.Read("EVORLASH/INTXT.TXT"), "5 \r\n\r\n");
  EXPECT_NE(t.host.state.NodeTrafficDump, "");
}

TEST(BuildProfile, SerialLinesPastTheCountAreNotServed) {
  test::TestHost t;
  t.host.profile.lineCount = 7;
  for (auto& m : t.host.state.NodeMode) m = "BBS";
  t.host.state.NodeInput[7] = "PRINT 7\r";
  t.host.state.NodeInput[8] = "PRINT 8\r";
  ConsoleHeartbeat(t.host);
  EXPECT_EQ(t.host.state.NodeOutput[7], "7 \r\n");
  EXPECT_EQ(t.host.state.NodeInput[8], "PRINT 8\r");
  EXPECT_EQ(t.host.state.NodeOutput[8], "");
}

TEST(BuildProfile, ShutDownIsTheProfilesStrategy) {
  test::TestHost t;
  int ended = 0;
  t.host.profile.shutDown = [&ended](Host&) { ++ended; };
  t.Run("BYE");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(t.host.state.NodeOutput[1], "");  // the 24-line notices were not sent
}

// Numbers read and write with a decimal point whatever LC_NUMERIC says: a library
// build lives in a client's process, whose locale is the client's.
TEST(BuildProfile, NumbersIgnoreTheProcessLocale) {
  test::TempDataFolder dir;
  const std::string locales = (dir.path() / "loc").string();
  const std::string cmd = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  std::filesystem::create_directories(locales);
  const char* oldPath = std::getenv("LOCPATH");
  // The value is copied before setenv runs, since that call may invalidate the pointer getenv
  // returned. Afterwards oldPath only tells whether the variable was set.
  std::string saved = oldPath ? oldPath : "";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no locale with a decimal comma can be made";
  setenv("LOCPATH", locales.c_str(), 1);
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  if (!comma) {
    if (oldPath) setenv("LOCPATH", saved.c_str(), 1); else unsetenv("LOCPATH");
    GTEST_SKIP() << "the made locale does not load";
  }
  // A reader that followed the locale would stop at the point and give 2. The D in "-1D-1" marks
  // an exponent like E, hence -0.1.
  EXPECT_DOUBLE_EQ(LeadingNumber("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(LeadingNumber("1.5E2"), 150.0);
  EXPECT_DOUBLE_EQ(LeadingNumber("-1D-1"), -0.1);
  EXPECT_EQ(CNumberText(2.25, false, 15), "2.25");
  EXPECT_EQ(CNumberText(-3.0, true, 0), "-3");
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // checks above are EXPECTs, which let a failing run still get here.
  std::setlocale(LC_NUMERIC, "C");
  if (oldPath) setenv("LOCPATH", saved.c_str(), 1); else unsetenv("LOCPATH");
}

TEST(BuildProfile, CNumbersReadLikeTheCLocale) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12.5", 12.5}, {"+3", 3}, {"-.5", -0.5}, {"1e3", 1000}, {"7.", 7},
               {"1e-400", 0}, {"", 0}, {"--1", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadCNumber(c.text), c.value) << c.text;
  // Overflow gives infinity with the text's sign, whereas 1e-400 above underflows to 0. isinf
  // accepts both signs, so the negative case also compares with 0.
  EXPECT_TRUE(std::isinf(ReadCNumber("1e999")));
  EXPECT_TRUE(std::isinf(ReadCNumber("-1e999")) && ReadCNumber("-1e999") < 0);
  EXPECT_EQ(CNumberText(1e20, false, 15), "1e+20");
  EXPECT_EQ(CNumberText(0.1, false, 15), "0.1");
}

}  // namespace
}  // namespace vor
