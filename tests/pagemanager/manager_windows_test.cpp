// The page manager's windows under the offscreen platform: what the painter and the
// lists show, typing a keyword, and the frame with its children.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include "host.h"
#include "manager_fixture.h"
#include "manager_windows.h"
#include "run_events.h"

namespace vor {
namespace {

using test::Manager;

TEST(ManagerText, PainterAndListsForAFixtureState) {
  Manager m;
  m.pm.PagePath = "\\bbs\\menu.txt";
  m.pm.PreviewText = "Main menu \r\n";
  m.pm.MenuKeyword = "NE";
  m.pm.cursorShown = true;
  // The parts come in a fixed order: mode, path, clock, preview text, an empty line, and the
  // keyword with its cursor.
  EXPECT_EQ(m.pm.PainterText("09:05:07"),
            "PAGE\r\n\\bbs\\menu.txt\r\nBBS:09:05:07\r\nMain menu \r\n\r\nNE_");
  // A hidden cursor is drawn as a blank, so the text keeps its length while the cursor blinks.
  m.pm.cursorShown = false;
  EXPECT_EQ(m.pm.PainterText("09:05:07").back(), ' ');
  // In a mode other than PAGE the preview and the keyword are left out, though both are still set.
  m.pm.EditorMode = "USERS";
  EXPECT_EQ(m.pm.PainterText("09:05:07"), "USERS\r\n\\bbs\\menu.txt\r\nBBS:09:05:07\r\n");

  m.pm.MenuChoiceTable[1] = {"NEWS", "news.txt", "PAGE", "a", "b"};
  m.pm.TextLineTable[2] = "row two";
  const std::string choices = m.pm.ChoiceListText();
  // Finding the text at position 0 is a test of how the list begins. An empty row shows five
  // blanks, one after the bracket and four between its five empty words. Rows run from 0 to 100.
  EXPECT_EQ(choices.rfind("choice data.\r\n0]     \r\n1] NEWS news.txt PAGE a b\r\n2]", 0), 0u);
  EXPECT_NE(choices.find("\r\n100]     \r\n"), std::string::npos);
  EXPECT_EQ(m.pm.TextRowsListText().rfind("0 > \r\n1 > \r\n2 > row two\r\n3 > \r\n", 0), 0u);
}

TEST(ManagerText, KeywordTypingBackspaceAndEnter) {
  Manager m;
  for (char c : std::string("NEWS\b")) m.pm.ManagerKeyPress(c);
  EXPECT_EQ(m.pm.MenuKeyword, "NEW");
  // Three of these four backspaces empty "NEW"; the fourth meets an empty keyword and must change
  // nothing.
  m.pm.ManagerKeyPress('\b');
  m.pm.ManagerKeyPress('\b');
  m.pm.ManagerKeyPress('\b');
  m.pm.ManagerKeyPress('\b');
  EXPECT_EQ(m.pm.MenuKeyword, "");
  m.pm.ManagerKeyPress('\r');  // an empty keyword still goes to the previewer
  EXPECT_EQ(m.pm.MenuKeyword, "");
}

// The Manager base is built before the frame member and destroyed after it, so the page manager
// and clock that the frame is given outlive it.
struct Frame : Manager {
  ManagerFrame frame{pm, t.clock};
  Frame() {
    frame.show();
    test::RunEventsFor(250);
  }
};

TEST(ManagerWindows, FrameHoldsTheEditorAndChoiceWindowsAndShowsTheState) {
  Frame f;
  f.Write("menu.txt", "BBS@CLS\r\nBBS@TEXT Main menu\r\nBBS@TEXT  NEWS  read the news\r\n"
                      "BBS@CHOICE NEWS news.txt PAGE\r\n");
  f.Write("news.txt", "BBS@CLS\r\nBBS@TEXT Today's news\r\n");
  // Scripted before the menu call, which takes it as the chosen file.
  f.dialogs().texts = {std::string("menu.txt")};
  f.pm.OpenPageMenu();
  EXPECT_EQ(f.frame.windowTitle(), "Vorlash Account Manager");
  QStringList titles;
  for (QMdiSubWindow* w : f.frame.mdi->subWindowList()) titles << w->windowTitle();
  EXPECT_EQ(titles, (QStringList{"Choice data", "MANAGER gr", "Vorlash bbs Manager"}));

  // Typing into the editor: the keyword shows as it is typed.
  f.frame.mdi->setActiveSubWindow(f.frame.editorSub);
  QTest::keyClicks(f.frame.editor->pane(), "newsx");
  QTest::keyClick(f.frame.editor->pane(), Qt::Key_Backspace);
  EXPECT_EQ(f.pm.MenuKeyword, "news");
  // The two refreshes are called by hand, so the checks below need not wait for a timer.
  f.frame.editor->PagePreviewTick();
  f.frame.choiceData->ChoiceListTick();
  EXPECT_TRUE(f.frame.choiceData->text1->toPlainText().startsWith(
      "choice data.\n0] NEWS news.txt PAGE   \n1]     \n"))
      << f.frame.choiceData->text1->toPlainText().left(60).toStdString();
  // Opening a page leaves the save target alone. Following the link below moves it to news.txt,
  // and the label shows that only after a later refresh, hence the wait.
  EXPECT_EQ(f.frame.choiceData->label1->text(), "newpage.txt");
  const QImage shot = f.frame.grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(test::ArtifactPath("pagemanager_frame.png"))));

  QTest::keyClick(f.frame.editor->pane(), Qt::Key_Return);  // follows NEWS
  EXPECT_EQ(f.pm.TextLineTable[0], "Today's news ");
  ASSERT_TRUE(test::RunEventsUntil(
      [&] { return f.frame.choiceData->label1->text() == "news.txt"; }, 1000));
}

TEST(ManagerWindows, InsertDialogStaysOpenOnABadRowAndClosesOnAGoodOne) {
  Frame f;
  f.frame.insert->ShowMode("TEXT", true);
  // Row 200 lies past the last row, 100, so Ok must leave the dialog up for a correction; row 4 is
  // then accepted and written to the page file.
  f.frame.insert->text2->setText("200");
  f.frame.insert->text1->setText("hello");
  f.frame.insert->Ok();
  EXPECT_TRUE(f.frame.insert->isVisible());
  f.frame.insert->text2->setText("4");
  f.frame.insert->Ok();
  EXPECT_FALSE(f.frame.insert->isVisible());
  EXPECT_EQ(f.Read("newpage.txt").find("BBS@TEXT hello\r\n") != std::string::npos, true);
}

}  // namespace
}  // namespace vor
