// A window's menu bar and the keyboard: each menu opens with Alt and its letter, and once
// a menu has closed every key goes to the window's own input again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "menus.h"
#include "window_parts.h"

namespace vor {
namespace {

// A window with a bar of three menus, each with one entry, and a field for typing.
struct MenuWindow {
  QWidget window;
  QMenuBar* bar = NewMenuBar(&window);
  QLineEdit* input = new QLineEdit(&window);
  int ran = 0;  // entries run
  MenuWindow() {
    for (const char* title : {"File", "Node", "BBS"})
      QObject::connect(bar->addMenu(title)->addAction("Entry"), &QAction::triggered,
                       [this] { ++ran; });
    auto* layout = new QVBoxLayout(&window);
    layout->setMenuBar(bar);
    layout->addWidget(input);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    input->setFocus();
  }
  QAction* Title(int i) const { return bar->actions().at(i); }
};

TEST(MenuBar, TitlesTakeTheirFirstFreeLetter) {
  QWidget window;
  QMenuBar* bar = NewMenuBar(&window);
  for (const char* title : {"File", "Fonts", "view", "&CommPort", "Chat", "2 lines", "--"})
    bar->addMenu(title);
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "F&onts", "&view", "&CommPort", "C&hat", "&2 lines", "--"}));
  for (QAction* a : bar->actions()) EXPECT_EQ(test::Caption(a), QString(a->text()).remove('&'));
}

TEST(MenuBar, EachMenuOpensWithAltAndItsLetter) {
  MenuWindow w;
  for (int i = 0; i < 3; ++i) {
    const char letter = "fnb"[i];
    QTest::keyClick(&w.window, letter, Qt::AltModifier);
    QApplication::processEvents();
    QWidget* open = QApplication::activePopupWidget();
    ASSERT_EQ(open, w.Title(i)->menu()) << letter;
    QTest::keyClick(open, Qt::Key_Escape);
    QApplication::processEvents();
  }
  EXPECT_EQ(w.input->text(), "");  // no letter went to the field
  EXPECT_EQ(w.ran, 0);
}

TEST(MenuBar, KeysGoBackToTheInputOnceAMenuHasClosed) {
  struct Case {
    const char* how;
    std::function<void(MenuWindow&, int)> open;
  };
  const Case cases[] = {
      {"a click on its title",
       [](MenuWindow& w, int i) {
         QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.bar->actionGeometry(w.Title(i)).center());
       }},
      {"Alt and its letter",
       [](MenuWindow& w, int i) { QTest::keyClick(&w.window, "fnb"[i], Qt::AltModifier); }},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 3; ++i) {
      MenuWindow w;
      c.open(w, i);
      QApplication::processEvents();  // the menu comes up
      QWidget* open = QApplication::activePopupWidget();
      ASSERT_EQ(open, w.Title(i)->menu()) << c.how << " " << i;
      QTest::keyClick(open, Qt::Key_Escape);
      QApplication::processEvents();
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.how << " " << i;
      // Letters, the blank and Enter all reach the field; no menu opens, no entry runs.
      QTest::keyClicks(QApplication::focusWidget(), "PRINT 7");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      QApplication::processEvents();
      EXPECT_EQ(w.input->text(), "PRINT 7 ") << c.how << " " << i;
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.how << " " << i;
      EXPECT_EQ(w.ran, 0) << c.how << " " << i;
      // Still, the menu opens again and its entry runs when chosen.
      c.open(w, i);
      QApplication::processEvents();
      ASSERT_NE(QApplication::activePopupWidget(), nullptr) << c.how << " " << i;
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
      EXPECT_EQ(w.ran, 1) << c.how << " " << i;
    }
}

TEST(MenuBar, ArrowKeysStillWalkFromMenuToMenu) {
  MenuWindow w;
  QTest::keyClick(&w.window, 'f', Qt::AltModifier);
  QApplication::processEvents();
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activePopupWidget(), w.Title(1)->menu());
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(w.input->text(), " ");
}

}  // namespace
}  // namespace vor
