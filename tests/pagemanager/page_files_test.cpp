// Page files as the editor writes them, opens them and saves them again.
#include <gtest/gtest.h>

#include "host.h"
#include "manager_fixture.h"

namespace vor {
namespace {

using test::Manager;

// What a saved page begins and ends with. Filled rows and choices go between the two, and empty
// ones leave no trace.
constexpr const char* kHeader = "BBS@TEXT ------------------\r\nBBS@CLS\r\n";
constexpr const char* kEnd = "BBS@END\r\n\r\n";

TEST(PageFile, EmptyTablesWriteHeaderAndEnd) {
  Manager m;
  ASSERT_TRUE(m.pm.SavePageFile());
  EXPECT_EQ(m.Read("newpage.txt"), std::string(kHeader) + kEnd);
}

TEST(PageFile, InsertsRewriteTheLabelledFileWithRowsAndChoicesInOrder) {
  Manager m;
  // Row 5 is the only filled row, and the rows before it write nothing, so the file does not tell
  // which row the text came from.
  EXPECT_EQ(m.pm.InsertPageItem("TEXT", "5", "hello there"), InsertOutcome::Done);
  EXPECT_EQ(m.Read("newpage.txt"),
            std::string(kHeader) + "BBS@TEXT hello there\r\n\r\n" + kEnd);

  m.pm.InsertPageItem("TEXT", "2.4", "first");  // the row box is rounded
  // Choice 7 is inserted before choice 1, but the file follows the row numbers. Words that were
  // not given are written as empty, which is why the NEWS line ends in two blanks.
  m.pm.InsertPageItem("CHOICE", "7", "GAMES games.txt PAGE x y");
  m.pm.InsertPageItem("CHOICE", "1", "NEWS news.txt PAGE");
  EXPECT_EQ(m.pm.MenuChoiceTable[7].word5, "y");
  EXPECT_EQ(m.Read("newpage.txt"),
            std::string(kHeader) + "BBS@TEXT first\r\n\r\nBBS@TEXT hello there\r\n\r\n" +
                "BBS@CHOICE NEWS news.txt PAGE  \r\n\r\n" +
                "BBS@CHOICE GAMES games.txt PAGE x y\r\n\r\n" + kEnd);
}

TEST(PageFile, RowOutsideTheTableAbandonsTheInsert) {
  Manager m;
  // Rows 0 to 100 exist. "100.6" rounds to 101 and falls outside, while "100.5" below rounds to
  // 100 and is accepted.
  for (const char* row : {"-1", "101", "100.6", "1e9"}) {
    EXPECT_EQ(m.pm.InsertPageItem("TEXT", row, "x"), InsertOutcome::KeepOpen) << row;
  }
  // The row is checked before anything is saved, so a refused insert does not create the file
  // either.
  EXPECT_FALSE(m.t.temp.Exists("newpage.txt"));
  EXPECT_EQ(m.pm.InsertPageItem("TEXT", "100.5", "last"), InsertOutcome::Done);  // halves to even
  EXPECT_EQ(m.pm.TextLineTable[100], "last");
}

TEST(PageFile, FailedSaveSaysSoAndKeepsTheInsertedValue) {
  Manager m;
  // The folder does not exist, so the write fails. The outcome is still Done, because the value is
  // in the table and a later save can write it.
  m.pm.pageFileLabel = "\\missing\\page.txt";
  EXPECT_EQ(m.pm.InsertPageItem("TEXT", "0", "kept"), InsertOutcome::Done);
  EXPECT_EQ(m.pm.TextLineTable[0], "kept");
  ASSERT_EQ(m.dialogs().shown.size(), 1u);
  EXPECT_NE(m.dialogs().shown[0].text.find("could not be saved"), std::string::npos);
}

TEST(PageFile, NewPageWritesThreeLinesUnderTheBbsFolderAndBecomesTheTarget) {
  Manager m;
  // Only the first line is taken as the data root; the second has no effect.
  m.Write("VORPATH.INI", "\\\r\nignored\r\n");
  m.pm.InitManager();
  EXPECT_EQ(m.pm.BbsDataRoot, "\\");
  m.pm.InsertPageItem("TEXT", "0", "old");
  m.pm.PreviewText = "shown\r\n";
  EXPECT_EQ(m.pm.InsertPageItem("NEWPAGE", "0", "games.txt"), InsertOutcome::Done);
  EXPECT_EQ(m.Read("bbs/games.txt"),
            "BBS@TEXT -----------------\r\nBBS@TEXT ---- NEW PAGE ---\r\nBBS@END\r\n");
  // The root "\" is joined to "\bbs\" and the name, which gives the two leading backslashes. The
  // file is nevertheless found as bbs/games.txt in the data folder.
  EXPECT_EQ(m.pm.pageFileLabel, "\\\\bbs\\games.txt");
  // The tables and the preview are emptied, so the old row cannot be saved into the new page by
  // the next insert.
  EXPECT_EQ(m.pm.TextLineTable[0], "");
  EXPECT_EQ(m.pm.PreviewText, "");
}

TEST(PageFile, NewPageRefusesNamesThatLeaveTheFolderAndAsksBeforeReplacing) {
  Manager m;
  // Path separators, a drive letter, the two dot names and an empty name are refused. Each refusal
  // raises one box, so seven names give the count of 7 below.
  for (const char* name : {"../escape.txt", "a/b.txt", "a\\b.txt", "c:x.txt", "..", ".", ""}) {
    EXPECT_EQ(m.pm.InsertPageItem("NEWPAGE", "0", name), InsertOutcome::KeepOpen) << name;
  }
  EXPECT_FALSE(m.t.temp.Exists("escape.txt"));
  EXPECT_EQ(m.dialogs().shown.size(), 7u);
  EXPECT_EQ(m.pm.pageFileLabel, "newpage.txt");

  m.Write("bbs/main.txt", "mine");
  m.dialogs().shown.clear();
  m.dialogs().answers = {DialogAnswer::No};
  // The name differs from main.txt only in case and still counts as the same page, so the question
  // comes even where the file system tells the two apart. No keeps the bytes, Yes replaces them.
  EXPECT_EQ(m.pm.InsertPageItem("NEWPAGE", "0", "MAIN.TXT"), InsertOutcome::KeepOpen);
  EXPECT_EQ(m.Read("bbs/main.txt"), "mine");
  ASSERT_EQ(m.dialogs().shown.size(), 1u);
  EXPECT_EQ(m.dialogs().shown[0].buttons, DialogButtons::YesNo);
  m.dialogs().answers = {DialogAnswer::Yes};
  EXPECT_EQ(m.pm.InsertPageItem("NEWPAGE", "0", "MAIN.TXT"), InsertOutcome::Done);
  EXPECT_NE(m.Read("bbs/main.txt").find("NEW PAGE"), std::string::npos);
}

TEST(PageFile, OpenThenSaveKeepsWhatTheTablesHold) {
  Manager m;
  // Rows 3, 7, 9 and 11 come back as rows 0 to 3, because a page file stores the order of its rows
  // and not their numbers. Each also gains a trailing blank when it is read.
  m.pm.InsertPageItem("TEXT", "3", "first row");
  m.pm.InsertPageItem("TEXT", "7", "second row");
  m.pm.InsertPageItem("TEXT", "9", "x");  // one character: comes back with its blank
  m.pm.InsertPageItem("TEXT", "11", "see: below");
  // The same holds for choices: row 4 is read back into row 0.
  m.pm.InsertPageItem("CHOICE", "4", "GO go.txt PAGE four five");
  const std::string saved = m.Read("newpage.txt");
  EXPECT_NE(saved.find("BBS@TEXT x\r\n"), std::string::npos);

  ASSERT_TRUE(m.pm.OpenPageFile("newpage.txt", "open"));
  EXPECT_EQ(m.pm.TextLineTable[0], "first row ");
  EXPECT_EQ(m.pm.TextLineTable[1], "second row ");
  EXPECT_EQ(m.pm.TextLineTable[2], "x ");
  EXPECT_EQ(m.pm.TextLineTable[3], "see:");  // a ":" ends the statement
  EXPECT_EQ(m.pm.TextLineTable[4], "");
  EXPECT_EQ(m.pm.MenuChoiceTable[0].keyword, "GO");
  EXPECT_EQ(m.pm.MenuChoiceTable[0].target, "go.txt");
  EXPECT_EQ(m.pm.MenuChoiceTable[0].word4, "");  // columns 3 and 4 are not read back

  m.Write("bbs/welcome.txt", "BBS@CLS\r\nBBS@TEXT Hello\r\nBBS@LOGIN\r\n10 PRINT 1\r\nBBS@END\r\n");
  // Moves the save target away from newpage.txt, so the save below can be read on its own.
  m.pm.pageFileLabel = "out.txt";
  ASSERT_TRUE(m.pm.OpenPageFile("\\bbs\\welcome.txt", "OPEN"));
  m.pm.SavePageFile();
  // Saving writes the tables and not the opened text, so the login statement and the numbered
  // program line are gone.
  EXPECT_EQ(m.Read("out.txt"), std::string(kHeader) + "BBS@TEXT Hello \r\n\r\n" + kEnd);
}

TEST(PageFile, OpenOfAMissingOrEmptyFileEmptiesTheTablesAndStops) {
  Manager m;
  m.pm.TextLineTable[0] = "a row";
  m.pm.PagePath = "kept";
  m.Write("empty.txt", "");
  // The tables are emptied even when the page cannot be loaded, but PagePath changes only after a
  // load that worked.
  for (const char* chosen : {"nothere.txt", "empty.txt"}) {
    m.dialogs().texts = {std::string(chosen)};
    m.pm.OpenPageMenu();
    EXPECT_EQ(m.pm.TextLineTable[0], "");
    EXPECT_EQ(m.pm.PagePath, "kept");
  }
  m.dialogs().texts = {std::nullopt};  // a cancelled dialog
  m.pm.OpenPageMenu();
  EXPECT_EQ(m.pm.PagePath, "kept");
}

TEST(PageFile, MoreThan101RenderedLinesStopAtRow100AndSayWhy) {
  Manager m;
  std::string page;
  for (int i = 0; i < 105; ++i) page += "BBS@TEXT line " + std::to_string(i) + "\r\n";
  m.Write("long.txt", page);
  ASSERT_TRUE(m.pm.OpenPageFile("long.txt", "OPEN"));
  EXPECT_EQ(m.pm.TextLineTable[100], "line 100 ");
  ASSERT_EQ(m.dialogs().shown.size(), 1u);
  EXPECT_NE(m.dialogs().shown[0].text.find("101"), std::string::npos);
}

TEST(PageFile, ChoiceWordsNeverCarryALineBreakIntoThePage) {
  Manager m;
  m.pm.InsertPageItem("CHOICE", "0", "A B C");
  EXPECT_EQ(m.pm.MenuChoiceTable[0].word4, "");
  // A position equal to the header's length means the choice stands directly after the header.
  EXPECT_EQ(m.Read("newpage.txt").find("BBS@CHOICE A B C  \r\n"), std::string(kHeader).size());
  m.pm.InsertPageItem("CHOICE", "1", "\"GO ON\" next.txt PAGE");  // a quoted word keeps its quotes
  EXPECT_EQ(m.pm.MenuChoiceTable[1].keyword, "\"GO ON\"");
}

TEST(PageFile, FileNameFromPath) {
  // The name is what follows the last separator, be it a backslash or a slash; a text without one
  // comes back unchanged.
  EXPECT_EQ(FileNameFromPath("C:\\bbs\\main.txt"), "main.txt");
  EXPECT_EQ(FileNameFromPath("main.txt"), "main.txt");
  EXPECT_EQ(FileNameFromPath(""), "");
  EXPECT_EQ(FileNameFromPath("/srv/board/bbs/menu.txt"), "menu.txt");
}

TEST(PageFile, SaveProposesTheNameAndOpenModeLoadsFromTheChosenFolder) {
  Manager m;
  m.pm.PagePath = "C:\\bbs\\main.txt";
  // The menu only sets the mode and proposes a name. ConfirmLoadSave then does the work with the
  // chosen folder, and in SAVE mode that is no more than making the name the save target.
  m.pm.SavePageMenu();
  EXPECT_EQ(m.pm.loadSaveMode, "SAVE");
  EXPECT_EQ(m.pm.loadSaveName, "main.txt");
  m.pm.loadSaveName = "target.txt";
  m.pm.ConfirmLoadSave(m.t.temp.path().string());
  EXPECT_EQ(m.pm.pageFileLabel, "target.txt");
  EXPECT_FALSE(m.t.temp.Exists("target.txt"));  // "Save" writes nothing

  m.Write("bbs/menu.txt", "BBS@TEXT menu here\r\nBBS@CHOICE N news.txt PAGE\r\n");
  m.pm.loadSaveMode = "open";
  m.pm.loadSaveName = "menu.txt";
  const std::string folder = (m.t.temp.path() / "bbs").string();
  m.pm.ConfirmLoadSave(folder);
  EXPECT_EQ(m.pm.TextLineTable[0], "menu here ");
  // The folder is kept with a backslash added, and PagePath is that folder followed by the name.
  EXPECT_EQ(m.pm.PageDirectory, folder + "\\");
  EXPECT_EQ(m.pm.PagePath, folder + "\\menu.txt");
  // The label is the name as typed: the next insert writes "menu.txt" in the current
  // folder, not the page that was opened.
  EXPECT_EQ(m.pm.pageFileLabel, "menu.txt");
  m.pm.InsertPageItem("TEXT", "1", "added");
  EXPECT_EQ(m.Read("bbs/menu.txt"), "BBS@TEXT menu here\r\nBBS@CHOICE N news.txt PAGE\r\n");
  // The loaded row is written back with the trailing blank it gained on reading, and the new row
  // follows it.
  EXPECT_NE(m.Read("menu.txt").find("BBS@TEXT menu here \r\n\r\nBBS@TEXT added\r\n"),
            std::string::npos);

  // A page that cannot be read leaves the page folder as it was.
  m.pm.loadSaveName = "gone.txt";
  // This folder holds no gone.txt, so PageDirectory must still name the folder of the last page
  // that loaded.
  m.pm.ConfirmLoadSave(m.t.temp.path().string());
  EXPECT_EQ(m.pm.PageDirectory, folder + "\\");
}

TEST(PageFile, OpenLeavesTheFileThatInsertsRewrite) {
  Manager m;
  m.Write("bbs/news.txt", "BBS@CLS\r\nBBS@TEXT Today's news\r\n");
  m.dialogs().texts = {std::string("bbs/news.txt")};
  m.pm.OpenPageMenu();
  EXPECT_EQ(m.pm.PagePath, "bbs/news.txt");
  EXPECT_EQ(m.pm.PageDirectory, "bbs\\");  // its links are looked up beside it
  EXPECT_EQ(m.pm.pageFileLabel, "newpage.txt");
  m.pm.InsertPageItem("TEXT", "2", "more");
  // The opened page must keep its exact bytes; its row and the new one both go to newpage.txt
  // instead.
  EXPECT_EQ(m.Read("bbs/news.txt"), "BBS@CLS\r\nBBS@TEXT Today's news\r\n");
  EXPECT_EQ(m.Read("newpage.txt"), std::string(kHeader) + "BBS@TEXT Today's news \r\n\r\n" +
                                       "BBS@TEXT more\r\n\r\n" + kEnd);
}

}  // namespace
}  // namespace vor
