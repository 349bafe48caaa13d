// The on-screen keyboard, the speech window, the spreadsheet link and the program
// picker on a whole host under the offscreen platform; the spreadsheet is a recording
// stand-in behind the link layer.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "console_logic.h"
#include "dispatcher.h"
#include "host_app.h"
#include "keyboard_window.h"
#include "media_devices.h"
#include "program_picker_window.h"
#include "speech_window.h"
#include "spreadsheet_window.h"
#include "live_host.h"
#include "test_host.h"

namespace vor {
namespace {

// Runs desk windows on a live host and checks what their buttons and the matching console
// statements leave in the host state, the clipboard and the windows' own widgets. Input arrives
// either as a mouse click on a real button or as a statement given to Run, and both routes meet in
// the shared state. The spreadsheet is replaced by a recording server that the host holds, while
// the fixture keeps a plain pointer to script cells and read the steps taken.
struct DeskHost : test::LiveHost {
  RecordingDdeServer* sheet = nullptr;
  DeskHost() {
    auto s = std::make_unique<RecordingDdeServer>();
    // Taken before the move, since s no longer holds the server afterwards. The pointer owns
    // nothing and must not be used once the host has dropped the server.
    sheet = s.get();
    app.host().media->UseSpreadsheet(std::move(s));
  }
  // Gives null when the window does not exist or is of another type, so callers assert on the
  // result before using it.
  template <class W>
  W* Show(WindowId id) {
    app.windows().Show(id, 0);
    return dynamic_cast<W*>(app.windows().Existing(id));
  }
  // Returns void because ASSERT_NE needs it. A missing key ends only this helper; the test that
  // called it carries on, and the caption in the message tells which key was absent.
  void Click(KeyboardWindow* k, const char* caption) {
    QPushButton* b = k->Key(caption);
    ASSERT_NE(b, nullptr) << caption;
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

TEST(KeyboardWindow, StatementKeyThenLettersTypeTheLineOverHeartbeatTicks) {
  DeskHost h;
  auto* k = h.Show<KeyboardWindow>(WindowId::Keyboard);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->windowTitle(), "Keyboard");
  EXPECT_FALSE(k->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_NE(h.app.windows().Existing(WindowId::Calculator), nullptr);  // its load shows it
  EXPECT_EQ(k->Timer().interval(), 200);
  EXPECT_TRUE(k->Timer().isActive());
  h.st().ConsoleInputLine.clear();

  h.Click(k, "SAY");
  // Statement keys write to the input line directly. A letter key only sets PendingKey, and the
  // next ConsoleHeartbeat moves it to the line, hence a heartbeat after each letter.
  EXPECT_EQ(h.st().ConsoleInputLine, "SAY ");  // at once
  h.Click(k, "H");
  ConsoleHeartbeat(h.app.host());
  h.Click(k, "I");
  ConsoleHeartbeat(h.app.host());
  EXPECT_EQ(h.st().ConsoleInputLine, "SAY HI");

  // Two clicks within one tick keep only the second.
  h.Click(k, "1");
  // PendingKey holds one key, so "2" replaces the waiting "1" before the heartbeat can take it.
  h.Click(k, "2");
  ConsoleHeartbeat(h.app.host());
  EXPECT_EQ(h.st().ConsoleInputLine, "SAY HI2");

  h.st().BlinkCursor = "_";
  // Called directly, so the test need not wait for the 200 ms timer. The label is the line, the
  // blink cursor and a space.
  k->KeyboardTick();
  EXPECT_EQ(k->LineLabel()->text(), "SAY HI2_ ");
}

// Character keys fill PendingKey and leave the line alone; statement keys append their word and a
// space and leave PendingKey empty. BACKSP cuts the line at once, "AB" to "A", and ENTER and END
// change neither. VBTERM is the one that appends lower case.
TEST(KeyboardWindow, KeysTable) {
  struct Case { const char* caption; std::string pending; std::string line; };
  const Case cases[] = {
      {"Q", "Q", "AB"},   {"0", "0", "AB"},        {"\\", "\\", "AB"},   {"*", "*", "AB"},
      {"SPACEBAR", " ", "AB"}, {"BACKSP", "", "A"}, {"DRAW", "", "ABDRAW "},
      {"Play", "", "ABPLAY "}, {"Midi", "", "ABMIDI "}, {"SYS", "", "ABSYS "},
      {"CAD", "", "ABCAD "}, {"Incerttimer", "", "ABINCERTTIMER "},
      {"VBTERM", "", "ABvbterm "}, {"ENTER", "", "AB"}, {"END", "", "AB"},
  };
  DeskHost h;
  auto* k = h.Show<KeyboardWindow>(WindowId::Keyboard);
  for (const Case& c : cases) {
    h.st().ConsoleInputLine = "AB";
    // Both fields are reset for each row. Otherwise the " " left by SPACEBAR would still be
    // pending when BACKSP expects nothing.
    h.st().PendingKey.clear();
    h.Click(k, c.caption);
    EXPECT_EQ(h.st().PendingKey, c.pending) << c.caption;
    EXPECT_EQ(h.st().ConsoleInputLine, c.line) << c.caption;
  }
  // Backspace on an empty line does nothing; Enter runs nothing.
  h.st().ConsoleInputLine.clear();
  h.Click(k, "BACKSP");
  EXPECT_EQ(h.st().ConsoleInputLine, "");
  h.st().ConsoleInputLine = "CLIPBOARD X";
  h.st().win.clipboardText.clear();
  h.Click(k, "ENTER");
  // CLIPBOARD would fill clipboardText if it ran, so the empty text after a heartbeat shows that
  // ENTER did not start the line.
  ConsoleHeartbeat(h.app.host());
  EXPECT_EQ(h.st().ConsoleInputLine, "CLIPBOARD X");
  EXPECT_EQ(h.st().win.clipboardText, "");

  h.Click(k, "Pause");
  EXPECT_EQ(h.st().SceneMode, 1);
  h.Click(k, "Resume");
  EXPECT_EQ(h.st().SceneMode, 0);
  h.Click(k, "Gr");
  ASSERT_NE(h.app.windows().Existing(WindowId::Graphics), nullptr);
  EXPECT_TRUE(h.app.windows().Existing(WindowId::Graphics)->isVisible());
}

TEST(SpeechWindow, SayPutsTheTextOnTheClipboardOnlyWithHealpread) {
  DeskHost h;
  QClipboard* clip = QGuiApplication::clipboard();
  // A known text first, so that the next check proves the statement replaced it.
  clip->setText("before");
  h.Run("SAY HELLO");
  EXPECT_EQ(clip->text(), "HELLO ");  // the statement's rest, as it ran
  auto* w = dynamic_cast<SpeechWindow*>(h.app.windows().Existing(WindowId::Speech));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Speech");
  EXPECT_TRUE(w->Healpread()->isChecked());
  EXPECT_EQ(w->TextBox()->toPlainText(), "HELLO ");

  // Choosing this option clears Healpread, which the assertion confirms before the clipboard is
  // expected to stay "kept".
  w->WinXp()->setChecked(true);
  ASSERT_FALSE(w->Healpread()->isChecked());
  clip->setText("kept");
  h.Run("SPEECH OTHER");
  EXPECT_EQ(clip->text(), "kept");

  w->Healpread()->setChecked(true);
  w->TextBox()->setPlainText("typed");
  QTest::mouseClick(w->SayButton(), Qt::LeftButton);
  // The button takes the box's text as it stands, without the trailing space a statement's text
  // carries.
  EXPECT_EQ(clip->text(), "typed");
}

TEST(SpreadsheetWindow, SendLinksTheFirstCellAndFollowsIt) {
  DeskHost h;
  // Set before the statement, so the new link has a value to deliver at once.
  h.sheet->SetCell("Excel|Sheet1", "R1C1", "42");
  h.Run("EXCEL B 7 some text");
  auto* w = dynamic_cast<SpreadsheetWindow*>(h.app.windows().Existing(WindowId::SpreadsheetLink));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Excel");
  // The order matters: "none" is recorded before the automatic link to R1C1 is made.
  EXPECT_EQ(h.sheet->steps, (std::vector<std::string>{"none", "auto Excel|Sheet1 R1C1"}));
  EXPECT_EQ(w->Box(0)->text(), "42");  // the row box shows the cell, whatever row was asked
  EXPECT_EQ(w->Box(1)->text(), "7");
  h.sheet->SetCell("Excel|Sheet1", "R1C1", "hello");
  EXPECT_EQ(w->Box(0)->text(), "hello");
  h.sheet->SetCell("Excel|Sheet1", "R2C1", "other");
  // R2C1 is not the linked cell, so its change leaves the row box alone.
  EXPECT_EQ(w->Box(0)->text(), "hello");
}

TEST(SpreadsheetWindow, NoSpreadsheetFailsTheExcelStatement) {
  DeskHost h;
  h.sheet->running = false;
  h.st().win.clipboardText.clear();
  // The failing statement ends the rest of the text.
  h.Run("EXCEL A 1 x:CLIPBOARD after");
  EXPECT_EQ(h.st().win.clipboardText, "");
  auto* w = dynamic_cast<SpreadsheetWindow*>(h.app.windows().Existing(WindowId::SpreadsheetLink));
  ASSERT_NE(w, nullptr);
  // The row box was filled with the requested "A" even though the link failed; with a working link
  // the cell's value would replace it.
  EXPECT_EQ(w->Box(0)->text(), "A");
  w->show();
  QTest::mouseClick(w->SendButton(), Qt::LeftButton);  // the button's click just ends
  QTest::mouseClick(w->GrabButton(), Qt::LeftButton);  // no action
  EXPECT_EQ(w->Box(0)->text(), "A");

  // The same text with the spreadsheet running reaches CLIPBOARD, which shows that the failure
  // alone stopped it before.
  h.sheet->running = true;
  h.Run("EXCEL A 1 x:CLIPBOARD after");
  EXPECT_EQ(h.st().win.clipboardText, "after ");
}

TEST(ProgramPickerWindow, ListsTheProgramFolderAndLoadsTheChosenFile) {
  DeskHost h;
  std::filesystem::create_directories(h.app.host().data.Resolve("\\basic"));
  ASSERT_TRUE(h.app.host().data.WriteAll("\\basic\\HELLO.COB",
                                         "10 PRINT HI\r\n"));
  ASSERT_TRUE(h.app.host().data.WriteAll("\\basic\\ABC.COB",
                                         "10 CLS\r\n"));
  h.Run("FILES");
  auto* w = dynamic_cast<ProgramPickerWindow*>(h.app.windows().Existing(WindowId::ProgramPicker));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "filepad2");
  EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
  ASSERT_EQ(w->FileList()->count(), 2);
  // HELLO.COB was written first, yet ABC.COB leads: the list is in name order. Row 1 below is
  // therefore HELLO.COB.
  EXPECT_EQ(w->FileList()->item(0)->text(), "ABC.COB");

  // Nothing chosen: the load fails and nothing is announced.
  h.st().ConsoleMessage.clear();
  QTest::mouseClick(w->LoadButton(), Qt::LeftButton);
  EXPECT_EQ(h.st().ConsoleMessage, "");

  w->FileList()->setCurrentRow(1);
  QTest::mouseClick(w->LoadButton(), Qt::LeftButton);
  EXPECT_EQ(h.st().ConsoleMessage, "\r\nHELLO.COB loaded\r\n");
  // The leading 10 becomes the index; the stored line loses its line break and gains a trailing
  // space.
  EXPECT_EQ(h.st().ProgramLines[10], "PRINT HI ");

  w->resize(200, 150);
  // The list fills the window's whole area, with no margin.
  EXPECT_EQ(w->FileList()->size(), QSize(200, 150));
}

}  // namespace
}  // namespace vor
