// The preview interpreter: what page lines do, and following a page's links.
#include <gtest/gtest.h>

#include "host.h"
#include "manager_fixture.h"
#include "previewer.h"

namespace vor {
namespace {

using test::Manager;

TEST(Previewer, StatementsActDoNothingOrFail) {
  struct Case {
    const char* line;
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
    Manager m;
    EXPECT_EQ(PreviewExecute(m.t.host, c.line), c.ok) << c.line;
    EXPECT_TRUE(m.t.launcher.started.empty()) << c.line;
  }
  Manager m;
  PreviewExecute(m.t.host, "BBS@TEXT hi");
  PreviewExecute(m.t.host, "PRINT \"more\"");
  PreviewExecute(m.t.host, "CLS");
  EXPECT_EQ(m.pm.PreviewText, "hi \r\n");
  EXPECT_FALSE(m.t.temp.Exists("basic/X.COB"));

  PreviewExecute(m.t.host, "LET N 32767");
  EXPECT_TRUE(PreviewExecute(m.t.host, "INCVAR N 1"));  // no 16-bit limit here
  EXPECT_EQ(test::VariableValue(m.t.host.state, "N"), " 32768");

  struct Operand {
    const char* operand;
    const char* value;
  };
  for (const Operand& o : {Operand{"BIGINT", ""}, Operand{"MOUSEX", " 0"}, Operand{"grbutton", " 0"},
                           Operand{"JOY0HVAL", "JOY0HVAL"}}) {
    std::string op = o.operand, value;
    OperandValue(m.t.host, op, value);
    EXPECT_EQ(value, o.value) << o.operand;
  }
}

TEST(Previewer, ClsEmptiesTextAndEveryChoiceColumn) {
  Manager m;
  m.pm.MenuChoiceTable[3] = {"K", "t", "PAGE", "4", "5"};
  m.pm.ProcessBbsPage("BBS@TEXT title\r\nBBS@CLS\r\nBBS@TEXT one\r\nBBS@TEXT two\r\n"
                      "BBS@CHOICE A a.txt PAGE\r\n");
  EXPECT_EQ(m.pm.PreviewText, "one \r\ntwo \r\n");
  EXPECT_EQ(m.pm.MenuChoiceTable[3].word5, "");
  EXPECT_EQ(m.pm.MenuChoiceTable[0].keyword, "A");
}

TEST(Previewer, DownloadLinesInAPageWriteNothing) {
  Manager m;
  m.pm.ProcessBbsPage("BBS@QBASICNAME evil.bas\r\nBBS@QBASIC 10 PRINT\r\nBBS@QBASICEND\r\n"
                      "BBS@RBASIC 10 PRINT\r\nBBS@REQUESTMUSIC TUNE.MID\r\n");
  EXPECT_FALSE(m.t.temp.Exists("evil.bas"));
  EXPECT_FALSE(m.t.temp.Exists("qbasic/evil.bas"));
}

struct LinkedBoard : Manager {
  LinkedBoard() {
    Write("menu.txt", "BBS@CLS\r\nBBS@TEXT Main menu\r\nBBS@CHOICE NEWS news.txt PAGE\r\n"
                      "BBS@CHOICE NEW fresh.txt PAGE\r\nBBS@CHOICE UP ../up.txt PAGE\r\n"
                      "BBS@CHOICE HI hi.bas QUPLOAD\r\nBBS@CHOICE PRG p.cob RUPLOAD\r\n"
                      "BBS@CHOICE TUNE t.mid MUSICSHARE\r\nBBS@CHOICE W welcome.txt PAGE\r\n");
    Write("news.txt", "BBS@CLS\r\nBBS@TEXT Today's news\r\nBBS@CHOICE BACK menu.txt PAGE\r\n");
    Write("welcome.txt", "BBS@CLS\r\nBBS@TEXT Welcome\r\nBBS@LOGIN\r\n");
    EXPECT_TRUE(pm.OpenPageFile("menu.txt", "OPEN"));
  }
};

TEST(Previewer, FollowingALinkPreviewsThePageAndMakesItTheSaveTarget) {
  LinkedBoard b;
  EXPECT_EQ(b.pm.TextLineTable[0], "Main menu ");
  for (char c : std::string("news\r")) b.pm.ManagerKeyPress(c);
  EXPECT_EQ(b.pm.MenuKeyword, "");
  EXPECT_EQ(b.pm.PreviewText, "Today's news \r\n");
  EXPECT_EQ(b.pm.TextLineTable[0], "Today's news ");
  EXPECT_EQ(b.pm.TextLineTable[1], "");
  EXPECT_EQ(b.pm.pageFileLabel, "news.txt");
  EXPECT_EQ(b.pm.MenuChoiceTable[0].keyword, "BACK");
}

TEST(Previewer, MissingPageIsCreatedInsideThePageFolderOnly) {
  LinkedBoard b;
  EXPECT_FALSE(PreviewRequestMenuChoice(b.pm, "VBTERM", "NEW"));
  EXPECT_EQ(b.Read("fresh.txt"), "BBS@TEXT\r\nBBS@TEXT NEWPAGE\r\n");
  EXPECT_EQ(b.pm.TextLineTable[0], "Main menu ");  // nothing new shown
  EXPECT_TRUE(PreviewRequestMenuChoice(b.pm, "VBTERM", "new"));
  EXPECT_EQ(b.pm.PreviewText, "Main menu \r\n \r\nNEWPAGE \r\n");

  LinkedBoard c;
  EXPECT_FALSE(PreviewRequestMenuChoice(c.pm, "VBTERM", "UP"));
  EXPECT_FALSE(std::filesystem::exists(c.t.temp.path().parent_path() / "up.txt"));
  EXPECT_FALSE(c.t.temp.Exists("up.txt"));
  EXPECT_FALSE(PreviewRequestMenuChoice(c.pm, "VBTERM", ""));  // empty target: nothing written
  EXPECT_EQ(c.pm.pageFileLabel, "newpage.txt");
}

TEST(Previewer, UploadAndMusicChoicesRequestNothing) {
  LinkedBoard b;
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
  EXPECT_FALSE(PreviewRequestMenuChoice(b.pm, "VBTERM", "W"));  // its BBS@LOGIN fails
  EXPECT_EQ(b.pm.TextLineTable[0], "");
  EXPECT_EQ(b.pm.pageFileLabel, "menu.txt");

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

TEST(Previewer, BuiltInLoginUsesTheConfiguredPassword) {
  Manager m;
  EXPECT_EQ(PreviewLoginPassword(m.t.data), "tuvenkorim");
  m.Write("VORMNGR.INI", "; page manager\r\nPreviewLoginPassword=sesame\r\n");
  EXPECT_EQ(PreviewLoginPassword(m.t.data), "sesame");
  m.Write("USERS/mainusers.txt", "qbasic sesame\r\n");
  m.Write("BBS/MAINMENU.TXT", "BBS@TEXT menu\r\n");
  std::string text = "BBS@LOGIN\r", reply;
  EXPECT_TRUE(ExecuteCommandText(m.t.host, "QBASIC", text, reply, false, PreviewStatements()));
  EXPECT_EQ(m.pm.PreviewText, "");  // nothing of a login reaches the preview
  EXPECT_EQ(reply.find("sesame"), std::string::npos);
}

}  // namespace
}  // namespace vor
