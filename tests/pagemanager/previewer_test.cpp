// The preview interpreter: what page lines do, and following a page's links.
#include "previewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>

#include "host.h"
#include "manager_fixture.h"

namespace vor {
namespace {

using test::Manager;

TEST(Previewer, StatementsActDoNothingOrFail) {
  struct Case {
    const char* line;
    // True means the line ended without a failure, not that something was done: DOSPROMPT gives
    // true and starts nothing.
    bool ok;
  };
  const Case cases[] = {
      {"BBS@TEXT hi", true},   {"BBS@END", true},          {"CLS", true},
      {"PRINT \"x\"", true},   {"DOSPROMPT", true},        {"QBASIC", true},
      {"SAVE X", true},        {"GRPRINT 1 1 1 hi", true}, {"SENDNODE3 hi", true},
      {"BBS@LOGIN", false},    {"FONTSIZE 4", false},      {"NODELIST", false},
      {"BBS@MUSICDATA abc", false}, {"BBS@REQUESTPAGE nothere.txt", false},
      {"BBS@OPEN", false},     {"VRCLS", false},
  };
  for (const Case& c : cases) {
    // A new manager for each line, so that what one statement leaves behind cannot change the
    // result of the next.
    Manager m;
    EXPECT_EQ(PreviewExecute(m.t.host, c.line), c.ok) << c.line;
    EXPECT_TRUE(m.t.launcher.started.empty()) << c.line;
  }
  Manager m;
  PreviewExecute(m.t.host, "BBS@TEXT hi");
  PreviewExecute(m.t.host, "PRINT \"more\"");
  PreviewExecute(m.t.host, "CLS");
  // Only BBS@TEXT reached the preview. PRINT added nothing and plain CLS did not empty it; BBS@CLS
  // is the statement that does.
  EXPECT_EQ(m.pm.PreviewText, "hi \r\n");
  EXPECT_FALSE(m.t.temp.Exists("basic/X.COB"));

  // 32767 is the largest 16-bit value, and adding 1 gives 32768 instead of a failure. The
  // calculated number carries a leading blank where a minus sign would stand.
  PreviewExecute(m.t.host, "LET N 32767");
  EXPECT_TRUE(PreviewExecute(m.t.host, "INCVAR N 1"));  // no 16-bit limit here
  EXPECT_EQ(test::VariableValue(m.t.host.state, "N"), " 32768");

  struct Operand {
    const char* operand;
    const char* value;
  };
  // Some names read as a fixed value whatever the machine is doing, in either case of letters, as
  // "grbutton" shows. A name that is not known, such as JOY0HVAL, is its own text.
  for (const Operand& o : {Operand{"BIGINT", ""}, Operand{"MOUSEX", " 0"}, Operand{"grbutton", " 0"},
                           Operand{"JOY0HVAL", "JOY0HVAL"}}) {
    std::string op = o.operand, value;
    OperandValue(m.t.host, op, value);
    EXPECT_EQ(value, o.value) << o.operand;
  }
}

// Every keyword the previewer knows is one it acts on, ignores, fails or refuses: the
// 21-line host's line dialogs and port switches are not statements here.
TEST(Previewer, KnowsExactlyItsOwnStatements) {
  std::set<std::string> expected = {
      // act
      "BBS@TEXT", "BBS@CLS", "BBS@CHOICE", "BBS@USERNAME", "BBS@LOGIN", "BBS@REQUESTPAGE",
      "BBS@REQUESTRBASIC", "BBS@REQUESTQBASIC", "BBS@QBASICNAME", "BBS@QBASIC",
      "BBS@QBASICEND", "BBS@RBASIC", "BBS@REQUESTMUSIC", "BBS@MUSICEND", "PRINT", "?", "LET",
      "MOVE", "RND", "INCVAR", "TESTNODES", "INCERTLINE", "CLIPBOARD", "BEEP", "GR", "GRCLS",
      // do nothing
      "CLS", "TEXT", "AUDIO", "SAY", "SPEECH", "MATH", "HELP", "TASK", "END", "GOTO", "PLAY",
      "SYS", "DRAW", "DRAWTA", "DRAWQA", "TONE", "SOUND", "STOPTIMER", "QBASICOUT", "CHAT",
      "NODEOUT", "GRPRINT", "GR?", "L", "LINE", "CIRCLE", "CIRC", "C", "GRMAX", "NOTEXT",
      "LIST", "LPRINT",
      // fail
      "BBSTIMER", "BBSTIMERSHOW", "FONTSIZE", "DEBUG", "DEBUGSHOW", "BBS@LOGINHIDE",
      "BBSWINDOW", "BBSSHOW", "EXCEL", "NODELIST", "MSCOMM", "VBTERM", "CHATNODE", "SENDCHAT",
      "PLAYFORMSHOW", "PROGRAMDATABASESHOW", "MIDISHOW", "MIDI", "SPEECHSHOW", "MAINJOYSTICK",
      "JOYSTICK", "PROMPT2", "QBASICFEED", "QBFEEDON", "QBASICFEEDOFF", "QBFEEDOFF",
      "PROGRAMTOSOURCE", "MATHINVAL", "MATHRETVAL", "VARIABLES", "FILES", "KEYBOARD", "DTA",
      "SOURCE", "VRCLS", "CADDATABASE", "BBS@OPEN", "BBS@MUSICDATA",
      // refused on "VBTERM"
      "DOSPROMPT", "QBASIC", "BYE", "EXIT", "NEW", "RUN", "SRUN", "RUNTIMER", "LOAD",
      "INCERTTIMER", "LOADTIMER", "SAVE", "CAD"};
  // Adds SENDNODE0 to SENDNODE11, twelve keywords.
  for (int n = 0; n <= 11; ++n) expected.insert("SENDNODE" + std::to_string(n));
  std::set<std::string> known;
  for (const auto& [keyword, handler] : PreviewStatements()) known.insert(keyword);
  // The sets are compared in both directions, so a failure names the keywords at fault: extra ones
  // are known but not listed above, missing ones the reverse. std::set keeps its keys sorted,
  // which set_difference requires. A statement added to the previewer must be added to the list
  // too.
  std::vector<std::string> extra, missing;
  std::set_difference(known.begin(), known.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  std::set_difference(expected.begin(), expected.end(), known.begin(), known.end(),
                      std::back_inserter(missing));
  EXPECT_TRUE(extra.empty()) << ::testing::PrintToString(extra);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The previewer's numbers: arguments 1-3 read 0 from eight characters on and fail out of
// 16 bits below that, arguments 4-8 never fail, an operand beyond 16 bits is its own
// value, line numbers fail above 5000, and MOVE and INCVAR pass 16 bits.
TEST(Previewer, NumberRules) {
  struct Case {
    const char* lines;  // "|" parts run as calls of their own; the last one's result counts
    bool ok;
    const char* variable;
    const char* value;
  };
  // "12345678" and "00000009" have eight characters and are read as 0, so both give the same
  // result; "99999" has five, is past 16 bits and fails before R is set. INCVAR with nine digits
  // adds 0 and stores " 5" as a calculated number, while 40000 fails and leaves the text "5"
  // untouched. The line number limit works upwards only, so -99999 passes. In the last case "0.5"
  // is taken as a number, not as the variable holding 7.
  const Case cases[] = {
      {"RND R 12345678", true, "R", " 1"},
      {"RND R 00000009", true, "R", " 1"},
      {"RND R 99999", false, "R", "<unset>"},
      {"LET N 5|INCVAR N 123456789", true, "N", " 5"},
      {"LET N 5|INCVAR N 40000", false, "N", "5"},
      {"LET N 32767|INCVAR N 1", true, "N", " 32768"},
      {"LET M -32768|MOVE M 0 -1", true, "M", "-32769"},
      {"LINE 1 1 1 99999 70000", true, "", ""},
      {"CIRCLE 1 1 1 -1e30", true, "", ""},
      {"5000 PRINT", true, "", ""},
      {"5001 PRINT", false, "", ""},
      {"99999 PRINT", false, "", ""},
      {"-99999 PRINT", true, "", ""},
      {"LET 0.5 7|LET V 0.5", true, "V", "0.5"},
  };
  for (const Case& c : cases) {
    Manager m;
    std::string all = c.lines;
    bool ok = true;
    // For "LET N 5|INCVAR N 40000" the bar is at 7, so characters 0 to 6 run first and the rest
    // runs from 8. On the last part find gives npos, and substr stops at the end of the text.
    for (size_t from = 0;;) {
      const size_t cut = all.find('|', from);
      ok = PreviewExecute(m.t.host, all.substr(from, cut - from));
      if (cut == std::string::npos) break;
      from = cut + 1;
    }
    EXPECT_EQ(ok, c.ok) << c.lines;
    // Cases with an empty variable name are judged by their result alone.
    if (*c.variable) {
      EXPECT_EQ(test::VariableValue(m.t.host.state, c.variable), c.value) << c.lines;
    }
  }
  // A page line "BBS@BASIC" runs whole, then again from its tenth character.
  Manager m;
  // "BBS@BASIC" has nine characters, so the second run starts at the colon and INCVAR is carried
  // out again: N goes from unset to 1 and then to 2.
  m.pm.ProcessBbsPage("BBS@BASIC:INCVAR N 1\r\n");
  EXPECT_EQ(test::VariableValue(m.t.host.state, "N"), " 2");
}

TEST(Previewer, ClsEmptiesTextAndEveryChoiceColumn) {
  Manager m;
  // Row 3 is filled beforehand and not touched by the page's own choice, which lands in row 0, so
  // only BBS@CLS can have emptied it. The title goes too, as it stands before that statement.
  m.pm.MenuChoiceTable[3] = {"K", "t", "PAGE", "4", "5"};
  m.pm.ProcessBbsPage("BBS@TEXT title\r\nBBS@CLS\r\nBBS@TEXT one\r\nBBS@TEXT two\r\n"
                      "BBS@CHOICE A a.txt PAGE\r\n");
  EXPECT_EQ(m.pm.PreviewText, "one \r\ntwo \r\n");
  EXPECT_EQ(m.pm.MenuChoiceTable[3].word5, "");
  EXPECT_EQ(m.pm.MenuChoiceTable[0].keyword, "A");
}

TEST(Previewer, DownloadLinesInAPageWriteNothing) {
  Manager m;
  // A whole download in the order a caller would send it: name, body, end. The file must appear
  // neither in the data folder nor in its qbasic folder.
  m.pm.ProcessBbsPage("BBS@QBASICNAME evil.bas\r\nBBS@QBASIC 10 PRINT\r\nBBS@QBASICEND\r\n"
                      "BBS@RBASIC 10 PRINT\r\nBBS@REQUESTMUSIC TUNE.MID\r\n");
  EXPECT_FALSE(m.t.temp.Exists("evil.bas"));
  EXPECT_FALSE(m.t.temp.Exists("qbasic/evil.bas"));
}

// A small board with its menu already open. NEWS leads to an existing page, NEW to one not yet
// there and UP out of the folder; HI, PRG and TUNE ask for something other than a page, and W
// leads to a page whose last statement fails.
struct LinkedBoard : Manager {
  LinkedBoard() {
    Write("menu.txt", "BBS@CLS\r\nBBS@TEXT Main menu\r\nBBS@CHOICE NEWS news.txt PAGE\r\n"
                      "BBS@CHOICE NEW fresh.txt PAGE\r\nBBS@CHOICE UP ../up.txt PAGE\r\n"
                      "BBS@CHOICE HI hi.bas QUPLOAD\r\nBBS@CHOICE PRG p.cob RUPLOAD\r\n"
                      "BBS@CHOICE TUNE t.mid MUSICSHARE\r\nBBS@CHOICE W welcome.txt PAGE\r\n");
    Write("news.txt", "BBS@CLS\r\nBBS@TEXT Today's news\r\nBBS@CHOICE BACK menu.txt PAGE\r\n");
    Write("welcome.txt", "BBS@CLS\r\nBBS@TEXT Welcome\r\nBBS@LOGIN\r\n");
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(pm.OpenPageFile("menu.txt", "OPEN"));
  }
};

TEST(Previewer, FollowingALinkPreviewsThePageAndMakesItTheSaveTarget) {
  LinkedBoard b;
  EXPECT_EQ(b.pm.TextLineTable[0], "Main menu ");
  // The keys go through the same path as typing. The carriage return follows the link, lower case
  // finds the choice NEWS, and the keyword is emptied afterwards.
  for (char c : std::string("news\r")) b.pm.ManagerKeyPress(c);
  EXPECT_EQ(b.pm.MenuKeyword, "");
  EXPECT_EQ(b.pm.PreviewText, "Today's news \r\n");
  EXPECT_EQ(b.pm.TextLineTable[0], "Today's news ");
  // The tables are filled from the new page alone, so no row or choice of the menu stays behind.
  EXPECT_EQ(b.pm.TextLineTable[1], "");
  EXPECT_EQ(b.pm.pageFileLabel, "news.txt");
  EXPECT_EQ(b.pm.MenuChoiceTable[0].keyword, "BACK");
}

TEST(Previewer, MissingPageIsCreatedInsideThePageFolderOnly) {
  LinkedBoard b;
  // The first request finds no page, writes a starter page and still answers false. The second one
  // finds and shows it.
  EXPECT_FALSE(PreviewRequestMenuChoice(b.pm, "VBTERM", "NEW"));
  EXPECT_EQ(b.Read("fresh.txt"), "BBS@TEXT\r\nBBS@TEXT NEWPAGE\r\n");
  EXPECT_EQ(b.pm.TextLineTable[0], "Main menu ");  // nothing new shown
  EXPECT_TRUE(PreviewRequestMenuChoice(b.pm, "VBTERM", "new"));
  // The starter page has no BBS@CLS, so its text is added below the menu: a row with only a blank
  // for the empty BBS@TEXT, then NEWPAGE.
  EXPECT_EQ(b.pm.PreviewText, "Main menu \r\n \r\nNEWPAGE \r\n");

  // A second board, so that the page made above and the save target it set cannot influence the
  // refusals.
  LinkedBoard c;
  EXPECT_FALSE(PreviewRequestMenuChoice(c.pm, "VBTERM", "UP"));
  EXPECT_FALSE(std::filesystem::exists(c.t.temp.path().parent_path() / "up.txt"));
  EXPECT_FALSE(c.t.temp.Exists("up.txt"));
  EXPECT_FALSE(PreviewRequestMenuChoice(c.pm, "VBTERM", ""));  // empty target: nothing written
  EXPECT_EQ(c.pm.pageFileLabel, "newpage.txt");
}

// A link in the page folder is read as the page it names (boards share pages that way),
// but the preview never makes a missing page through it.
TEST(Previewer, AMissingPageIsNeverMadeThroughALink) {
  namespace fs = std::filesystem;
  for (bool targetThere : {true, false}) {
    SCOPED_TRACE(targetThere ? "link to a page outside" : "link to a page gone");
    LinkedBoard b;
    test::TempDataFolder outside;
    if (targetThere) outside.Write("shared.txt", "BBS@CLS\r\nBBS@TEXT Shared\r\n");
    // With the target missing, the link exists but leads nowhere. Opening it for writing would
    // create shared.txt in the other folder, which is what the preview has to avoid.
    fs::create_symlink(outside.path() / "shared.txt", b.t.temp.path() / "fresh.txt");
    EXPECT_EQ(PreviewRequestMenuChoice(b.pm, "VBTERM", "NEW"), targetThere);
    // Looks at the link itself, so this also fails if the link was replaced by an ordinary file.
    EXPECT_TRUE(fs::is_symlink(b.t.temp.path() / "fresh.txt"));
    if (targetThere) {
      EXPECT_EQ(outside.Read("shared.txt"), "BBS@CLS\r\nBBS@TEXT Shared\r\n");
      EXPECT_EQ(b.pm.TextLineTable[0], "Shared ");
      EXPECT_TRUE(b.dialogs().shown.empty());
    } else {
      EXPECT_FALSE(outside.Exists("shared.txt"));
      ASSERT_EQ(b.dialogs().shown.size(), 1u);
      EXPECT_EQ(b.dialogs().shown[0].text, "The page \"fresh.txt\" was not made: it is a link.");
    }
  }
}

TEST(Previewer, UploadAndMusicChoicesRequestNothing) {
  LinkedBoard b;
  // The upload choice HI answers true and the other two false, but the result is the same: no page
  // is loaded, the save target stays, and no music share gets a file.
  EXPECT_TRUE(PreviewRequestMenuChoice(b.pm, "VBTERM", "HI"));
  EXPECT_FALSE(PreviewRequestMenuChoice(b.pm, "VBTERM", "PRG"));
  EXPECT_FALSE(PreviewRequestMenuChoice(b.pm, "VBTERM", "TUNE"));
  EXPECT_EQ(b.pm.TextLineTable[0], "Main menu ");
  EXPECT_EQ(b.pm.pageFileLabel, "newpage.txt");
  for (const MusicShare& s : b.t.host.state.MusicShareTable) EXPECT_EQ(s.file, nullptr);
}

TEST(Previewer, AFailedLinkKeepsTheSaveTargetAndTheNextInsertAsks) {
  LinkedBoard b;
  b.pm.pageFileLabel = "menu.txt";
  const std::string menu = b.Read("menu.txt");
  // The page runs until its login fails, by which time the tables are already empty. The save
  // target stays on menu.txt, so an insert now would write an almost empty page over the menu.
  EXPECT_FALSE(PreviewRequestMenuChoice(b.pm, "VBTERM", "W"));  // its BBS@LOGIN fails
  EXPECT_EQ(b.pm.TextLineTable[0], "");
  EXPECT_EQ(b.pm.pageFileLabel, "menu.txt");

  // This is why the next insert asks. No must leave both the file and the row as they were; Yes
  // stores and saves, and the question does not come back.
  b.dialogs().answers = {DialogAnswer::No};
  EXPECT_EQ(b.pm.InsertPageItem("TEXT", "0", "x y"), InsertOutcome::KeepOpen);
  EXPECT_EQ(b.Read("menu.txt"), menu);
  EXPECT_EQ(b.pm.TextLineTable[0], "");
  b.dialogs().answers = {DialogAnswer::Yes};
  EXPECT_EQ(b.pm.InsertPageItem("TEXT", "0", "x y"), InsertOutcome::Done);
  EXPECT_NE(b.Read("menu.txt"), menu);
  b.dialogs().shown.clear();
  b.pm.InsertPageItem("TEXT", "1", "again");  // asked once only
  EXPECT_TRUE(b.dialogs().shown.empty());
}

// The demo's pages as the README tells: File > Open of the menu, then its links, which
// are looked up beside the opened page.
TEST(Previewer, DemoBoardMenuFollowsItsLinksBesideTheOpenedPage) {
  Manager m;
  // The copy lets the test follow links without touching the demo's own files. Without options,
  // copy takes the files directly in the folder and no subfolders.
  std::filesystem::copy(VOR_DEMO_DIR "/BBS", m.t.temp.path() / "BBS");
  const std::string menu = (m.t.temp.path() / "BBS" / "MENU.TXT").string();
  m.dialogs().texts = {menu};
  m.pm.OpenPageMenu();
  EXPECT_EQ(m.pm.TextLineTable[0], "------------- MAIN MENU ------------- ");
  EXPECT_EQ(m.pm.MenuChoiceTable[0].keyword, "NEWS");
  for (char c : std::string("news\r")) m.pm.ManagerKeyPress(c);
  EXPECT_EQ(m.pm.TextLineTable[0], "------------- BOARD NEWS ------------- ");
  // The folder of the opened page is joined to the link's name with a backslash, even after a path
  // written with slashes.
  EXPECT_EQ(m.pm.pageFileLabel, (m.t.temp.path() / "BBS").string() + "\\NEWS.TXT");
  // The way back is a link on the news page itself, looked up in the same folder, and the menu's
  // rows must be there again.
  for (char c : std::string("MENU\r")) m.pm.ManagerKeyPress(c);
  EXPECT_EQ(m.pm.TextLineTable[1], " NEWS   read the board news ");
  EXPECT_FALSE(m.t.temp.Exists("NEWS.TXT"));  // no stray page beside the data folder
  EXPECT_FALSE(m.t.temp.Exists("MENU.TXT"));
}

TEST(Previewer, BuiltInLoginUsesTheConfiguredPassword) {
  Manager m;
  EXPECT_EQ(PreviewLoginPassword(m.t.data), "tuvenkorim");
  // The setting replaces the built-in value. The line starting with a semicolon has to be skipped
  // as a comment.
  m.Write("VORMNGR.INI", "; page manager\r\nPreviewLoginPassword=sesame\r\n");
  EXPECT_EQ(PreviewLoginPassword(m.t.data), "sesame");
  // The users file pairs a name with a password. The built-in login signs in as qbasic with the
  // configured one, so the two files must agree for it to succeed.
  m.Write("USERS/mainusers.txt", "qbasic sesame\r\n");
  m.Write("BBS/MAINMENU.TXT", "BBS@TEXT menu\r\n");
  std::string text = "BBS@LOGIN\r", reply;
  EXPECT_TRUE(ExecuteCommandText(m.t.host, "QBASIC", text, reply, false, PreviewStatements()));
  EXPECT_EQ(m.pm.PreviewText, "");  // nothing of a login reaches the preview
  // The password must not come back in the reply either.
  EXPECT_EQ(reply.find("sesame"), std::string::npos);

  // The user is recorded in the previewer's own rows: 0 for the bridge, 1 for "VBTERM",
  // n for "NODEn" up to 21; no line gets a mode.
  EXPECT_EQ(m.t.host.state.NodeUserTable[0][5], "QBASIC");
  // Keeps the first user and adds a second, so the other rows can be told apart by name. Names are
  // recorded in capitals in column 5.
  m.Write("USERS/mainusers.txt", "qbasic sesame\r\ndemo visitor\r\n");
  EXPECT_TRUE(PreviewExecute(m.t.host, "BBS@USERNAME demo visitor"));
  EXPECT_EQ(m.t.host.state.NodeUserTable[1][5], "DEMO");
  text = "BBS@USERNAME demo visitor\r";
  ExecuteCommandText(m.t.host, "NODE21", text, reply, false, PreviewStatements());
  EXPECT_EQ(m.t.host.state.NodeUserTable[21][5], "DEMO");
  // Signing in through the previewer must not make a real line look busy.
  for (const std::string& mode : m.t.host.state.NodeMode) EXPECT_EQ(mode, "");
  EXPECT_EQ(m.pm.PreviewText, "");
}

}  // namespace
}  // namespace vor
