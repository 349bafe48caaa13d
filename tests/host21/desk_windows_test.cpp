// The 21-line host's desk on a whole host with its own profile, under the offscreen
// platform: the command-pad keyboard, the second console's drawn CR key and space bar,
// the BBS window's own menus, the source editor with its help file, the chat and debug
// windows with this build's timers, and what a caller cannot reach through them.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "chat_window.h"
#include "console_window.h"
#include "debug_window.h"
#include "dispatcher.h"
#include "help_window.h"
#include "host_app.h"
#include "line_host_desk_window.h"
#include "line_host_registry.h"
#include "profile.h"
#include "recording_player.h"
#include "second_console_window.h"
#include "source_editor_window.h"
#include "speech.h"
#include "live_host.h"
#include "menus.h"
#include "test_host.h"

namespace vor {
namespace {

// A complete host with this build's profile, whose speech and player are recording objects. The
// windows are registered before Start, so start-up already finds them.
struct DeskHost : test::LiveHost {
  std::unique_ptr<LineHostDevices> devices;

  DeskHost() : LiveHost(host21::Profile(), false) {
    devices = std::make_unique<LineHostDevices>(app.host(), std::make_unique<RecordingSpeech>(),
                                                std::make_unique<test::RecordingPlayer>());
    RegisterLineHostWindows(app.host(), app.windows(), *devices);
    Start();
  }
  // Gives null when the window under this id is not of class W, so tests check the pointer before
  // they use it.
  template <class W>
  W* Window(WindowId id, int n = 0) {
    return dynamic_cast<W*>(app.windows().Window(id, n));
  }
  // Looks only at windows that already exist. One that was never made counts as not shown.
  bool Shown(WindowId id, int n = 0) {
    QWidget* w = app.windows().Existing(id, n);
    return w && w->isVisible();
  }
  // Hides the top-level widgets of the whole application. Called before a key or menu entry is
  // tried, it makes a later Shown prove that this action opened the window.
  void HideAll() {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  }
  LineHostKeyboardWindow* Keyboard() { return Window<LineHostKeyboardWindow>(WindowId::Keyboard); }
  void Press(const QString& key) {
    QPushButton* b = Keyboard()->Key(key);
    // A failed ASSERT leaves only this helper, not the calling test. The failure is still
    // recorded, and no click goes to a null button.
    ASSERT_TRUE(b) << key.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

// Keyboard

TEST(LineHostKeyboard, IsACommandPadWithoutWindowButtons) {
  DeskHost h;
  LineHostKeyboardWindow* k = h.Keyboard();
  ASSERT_TRUE(k);
  EXPECT_EQ(k->windowTitle(), "Keyboard");
  const Qt::WindowFlags f = k->windowFlags();
  // The flags are combined into one mask, so a single one of the four buttons or hints being set
  // fails the check.
  EXPECT_FALSE(f & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
  EXPECT_TRUE(k->PromptOption()->isChecked());
  EXPECT_FALSE(k->QbasicOption()->isChecked());
  EXPECT_EQ(k->Timer().interval(), 200);
  // No key has been pressed yet, so the calculator is visible without the operator asking for it.
  EXPECT_TRUE(h.Shown(WindowId::Calculator));
  for (const char* key : {"F1", "F28", "Run", "LIST", "Break", "BBS<CR>", "ENTER", "Q", "SAY"})
    EXPECT_TRUE(k->Key(key)) << key;
  // The picture is kept for looking at. Nothing in the test depends on it.
  k->grab().save(QString::fromStdString(test::ArtifactPath("line_host_keyboard.png").string()));
}

TEST(LineHostKeyboard, FunctionKeysRunTheOperatorsMacros) {
  DeskHost h;
  // Start-up's own macros.
  EXPECT_EQ(h.st().FunctionKeyMacros[0], "RUN DEMO.COB");
  h.HideAll();
  h.Press("F27");
  EXPECT_TRUE(h.Shown(WindowId::BbsTimer));
  h.Press("F28");
  EXPECT_EQ(h.st().win.consoleFontPoints, 4);
  // Every other key runs what the operator set, on the console's channel: the typed
  // line is dropped, the history is not pushed and the option buttons play no part.
  h.Keyboard()->QbasicOption()->setChecked(true);
  // F1, F27 and F28 are left out because they hold start-up's macros. For n = 2 the macro is "LET
  // K2 2", and pressing F2 must set K2 to 2.
  for (int n = 2; n <= 26; ++n) {
    const std::string name = "K" + std::to_string(n);
    h.Run("SYS SETF" + std::to_string(n) + " LET " + name + " " + std::to_string(n));
    // Both values are markers. The history entry must survive the key press, while the half-typed
    // line must be gone.
    h.st().ConsoleHistory[0] = "before";
    h.st().ConsoleInputLine = "half typed";
    h.Press(QString("F%1").arg(n));
    EXPECT_EQ(h.Var(name), std::to_string(n)) << n;
    EXPECT_EQ(h.st().ConsoleInputLine, "") << n;
    EXPECT_EQ(h.st().ConsoleHistory[0], "before") << n;
  }
  // The bridge's reply file need not exist. If it does, it must hold none of the macros, which
  // would mean that the checked QBasic option had redirected them.
  EXPECT_FALSE(h.temp.Exists("qbasic/outcom.txt") &&
               h.temp.Read("qbasic/outcom.txt").find("LET K") != std::string::npos);
  // An empty macro runs nothing and still empties the typed line.
  h.Run("SYS SETF5");
  // A valid statement waits in the input line, so Z would be set if the empty macro fell back to
  // running the typed text.
  h.st().ConsoleInputLine = "LET Z 1";
  h.Press("F5");
  EXPECT_EQ(h.st().ConsoleInputLine, "");
  EXPECT_EQ(h.Var("Z"), "<unset>");
}

TEST(LineHostKeyboard, EnterGoesWhereTheOptionSays) {
  // One typed line, LET A 1, is sent both ways. Under the prompt option it runs here and A becomes
  // 1. Under the QBasic option A stays unset and the line goes to the reply file with QBASIC in
  // front.
  struct Case {
    bool qbasic;
    const char* var;   // what the line sets when it runs here
    const char* file;  // the bridge's reply file afterwards
    bool gate;
  } cases[] = {
      {false, "1", "", false},
      {true, "<unset>", "QBASIC LET A 1\r\r\n", true},
  };
  for (const Case& c : cases) {
    DeskHost h;
    // The file is made empty beforehand, so the prompt case can compare it with an empty string
    // and show that nothing was written.
    h.temp.Write("qbasic/outcom.txt", "");
    // The gate starts closed. Sending a line to the bridge has to open it, and running one locally
    // has to leave it alone.
    h.st().RamdiskActive = false;
    (c.qbasic ? h.Keyboard()->QbasicOption() : h.Keyboard()->PromptOption())->setChecked(true);
    h.st().ConsoleInputLine = "LET A 1";
    h.Press("ENTER");
    EXPECT_EQ(h.Var("A"), c.var) << c.qbasic;
    EXPECT_EQ(h.temp.Read("qbasic/outcom.txt"), c.file) << c.qbasic;
    EXPECT_EQ(h.st().RamdiskActive, c.gate) << c.qbasic;
    // The history takes the line only when it ran on the console, so this equality must hold
    // exactly when the QBasic option is off.
    EXPECT_EQ(h.st().ConsoleHistory[0] == "LET A 1", !c.qbasic) << c.qbasic;
    EXPECT_EQ(h.st().ConsoleInputLine, "") << c.qbasic;
  }
}

TEST(LineHostKeyboard, ProgramKeysAndWindowKeys) {
  DeskHost h;
  // A leading number stores the line as program text, which gives the Run key something to start.
  h.Run("10 LET R 1");
  h.Press("Run");
  EXPECT_EQ(h.st().ProgramRunning, 1);
  EXPECT_EQ(h.st().ProgramCounter, 0);
  h.st().ConsoleMessage.clear();
  h.Press("Break");
  EXPECT_EQ(h.st().ProgramRunning, 0);
  EXPECT_EQ(h.st().RunStatusWord, "Break");
  EXPECT_EQ(h.st().ConsoleMessage, "Break\r\n");
  h.Press("LIST");
  EXPECT_EQ(h.st().ListingFlag, "1");

  // The number matters only for the port settings, where each line has its own window. The other
  // entries use 0.
  struct Show {
    const char* key;
    WindowId id;
    int number;
  } shows[] = {
      {"prompt2", WindowId::SecondConsole, 0}, {"BBS", WindowId::BbsWindow, 0},
      {"Nodelist", WindowId::NodeList, 0},     {"Calc", WindowId::Calculator, 0},
      {"Node2", WindowId::PortSettings, 2},    {"Node3", WindowId::PortSettings, 3},
      {"Node4", WindowId::PortSettings, 4},    {"Prompt", WindowId::Console, 0},
  };
  for (const Show& s : shows) {
    h.HideAll();
    h.Press(s.key);
    // The console belongs to the application object and is checked there, not through Shown.
    if (s.id == WindowId::Console) EXPECT_TRUE(h.app.console().isVisible());
    else EXPECT_TRUE(h.Shown(s.id, s.number)) << s.key;
  }

  // BBS<CR>: the typed line picks a menu choice of line 1's page.
  h.Run("BBS@CHOICE N NEWS.TXT PAGE", "VBTERM");
  // The choice statement itself may have produced output, so both texts are cleared and the checks
  // below see only what the key does.
  h.st().NodeOutput[1].clear();
  h.st().BbsWindowText.clear();
  h.st().ConsoleInputLine = "n";
  h.Press("BBS<CR>");
  EXPECT_EQ(h.st().BbsWindowText, "n\r\n");
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@REQUESTPAGE NEWS.TXT\r\n\r");
  EXPECT_EQ(h.st().ConsoleInputLine, "");
}

// Second console

struct Prompt2 {
  SecondConsoleWindow* w;
  // A drag of the left button inside the key with this label, then the release.
  void Point(char label) {
    // The drawn keyboard sits at the bottom of the window, so its top edge is the window's height
    // less the keyboard's.
    const int top = w->HeightTwips() - kPromptTwoKeyboardHeight;
    for (const PromptTwoKey& k : PromptTwoKeys(top, true)) {
      if (k.label != label) continue;
      // The point lies 150 units in from the key's corner. One tick sees the button down and a
      // second sees it released, so the same key can be struck again at once, as a double letter
      // needs.
      PromptTwoPointerMove(w->State(), k.x + 150, k.y + 150, 1);
      w->Tick();
      PromptTwoPointerMove(w->State(), k.x + 150, k.y + 150, 0);
      w->Tick();
      return;
    }
    // Reached only when no key carries the label, since a found key returns from inside the loop.
    ADD_FAILURE() << "no key " << label;
  }
  void Type(const std::string& text) {
    for (char c : text) Point(c);
  }
};

TEST(LineHostSecondConsole, DrawnKeysTypeABlankAndCrRunsTheLine) {
  DeskHost h;
  auto* w = h.Window<SecondConsoleWindow>(WindowId::SecondConsole);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Timer().interval(), 98);
  // With the second argument true the layout has 28 keys, the last two being CR and the blank.
  // With the top at 1000, their heights of 1601 and 2201 mean offsets of 601 and 1201.
  const auto keys = PromptTwoKeys(1000, true);
  ASSERT_EQ(keys.size(), 28u);
  EXPECT_EQ(keys[26].x, 2571);
  EXPECT_EQ(keys[26].y, 1601);
  EXPECT_EQ(keys[26].label, '\r');
  EXPECT_EQ(keys[27].x, 1571);
  EXPECT_EQ(keys[27].y, 2201);
  EXPECT_EQ(keys[27].label, ' ');

  Prompt2 p{w};
  // B is given a value first, so "LET A B" yields 7 only if the drawn blanks really separate the
  // words.
  h.Run("LET B 7");
  // Fixing the cursor character makes the printed text predictable: the underscore follows the
  // typed line.
  h.st().BlinkCursor = "_";
  p.Type("LET A B");
  EXPECT_EQ(w->State().line, "LET A B");
  EXPECT_EQ(w->State().printed, "Ready 0\r\n\r\nLET A B_\r\n");
  w->grab().save(QString::fromStdString(test::ArtifactPath("line_host_prompt2.png").string()));
  // The console gets a different text of its own, so a mix-up between the two input lines would
  // show.
  h.st().ConsoleInputLine = "console line";
  p.Point('\r');
  EXPECT_EQ(h.Var("A"), "7");
  EXPECT_EQ(w->State().line, "");
  EXPECT_EQ(h.st().ConsoleInputLine, "console line");  // the console's own line is kept
  p.Point('\r');  // an empty line runs nothing
  EXPECT_EQ(w->State().line, "");

  // The joystick types the CR key too.
  h.Run("LET B 8");
  p.Type("LET C B");
  const int top = w->HeightTwips() - kPromptTwoKeyboardHeight;
  // Puts the cursor inside the CR key using the layout checked above: 2571 across and 601 below
  // the keyboard's top, each plus 150.
  w->State().cursorX = 2571 + 150;
  w->State().cursorY = static_cast<int16_t>(top + 601 + 150);
  // All labels of the first joystick get the same value, and then only entry 2 changes, so that
  // one entry is what presses the key.
  for (auto& label : h.st().win.joystickLabels[0]) label = "32767";
  h.st().win.joystickLabels[0][2] = "1";
  w->Tick();  // reads the button
  w->Tick();  // the key sees it
  EXPECT_EQ(h.Var("C"), "8");
  EXPECT_EQ(w->State().line, "");
}

// BBS window

TEST(LineHostBbsWindow, CarriesItsOwnMenus) {
  DeskHost h;
  h.HideAll();
  auto* w = h.Window<LineHostBbsWindow>(WindowId::BbsWindow);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "bbs window");
  EXPECT_EQ(w->RepaintTimer().interval(), 234);
  w->show();
  // This window carries its menus itself, so no separate menu bar window may have been made.
  EXPECT_EQ(h.app.windows().Existing(WindowId::MenuBar), nullptr);

  struct Entry {
    const char* menu;
    const char* entry;
    WindowId shows;
  } entries[] = {
      {"Prompt", "Source Form", WindowId::SourceEditor},
      {"Prompt", "Keyboard", WindowId::Keyboard},
      {"Prompt", "Prompt2", WindowId::SecondConsole},
      {"Radio", "BBSTimer", WindowId::BbsTimer},
  };
  for (const Entry& e : entries) {
    // Hiding everything before each entry keeps a window opened by an earlier one from passing the
    // check.
    h.HideAll();
    QAction* a = test::MenuEntry(w->findChild<QMenuBar*>(), e.menu, e.entry);
    ASSERT_TRUE(a) << e.entry;
    a->trigger();
    EXPECT_TRUE(h.Shown(e.shows)) << e.entry;
  }
  h.HideAll();
  test::MenuEntry(w->findChild<QMenuBar*>(), "Prompt", "Prompt show")->trigger();
  EXPECT_TRUE(h.app.console().isVisible());

  h.st().BbsWindowText = "WELCOME\r\nNEWS  MENU\r\n";
  w->Repaint();
  w->show();
  w->grab().save(QString::fromStdString(test::ArtifactPath("line_host_bbs_window.png").string()));
  // Pause and Run are told apart by the scene mode, which goes to 1 and back to 0.
  test::MenuEntry(w->findChild<QMenuBar*>(), "Prompt", "Pause")->trigger();
  EXPECT_EQ(h.st().SceneMode, 1);
  test::MenuEntry(w->findChild<QMenuBar*>(), "Prompt", "Run")->trigger();
  EXPECT_EQ(h.st().SceneMode, 0);
}

TEST(LineHostBbsWindow, ModemLoginQueuesForLineOneWithoutShowingTheWindow) {
  DeskHost h;
  auto* w = h.Window<LineHostBbsWindow>(WindowId::BbsWindow);
  w->hide();
  h.st().NodeOutput[1].clear();
  QAction* login = test::MenuEntry(w->findChild<QMenuBar*>(), "modem", "Login");
  ASSERT_TRUE(login);
  // Triggered twice so that the check tells queuing from replacing: both BBS@OPEN lines must be
  // waiting, in a row.
  login->trigger();
  login->trigger();
  QTest::qWait(20);  // the port stays closed: nothing is sent
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@OPEN\r\nBBS@OPEN\r\n");
  EXPECT_FALSE(w->isVisible());
}

// Source editor and help

TEST(LineHostSourceEditor, StartsEmptyWithThisBuildsWindows) {
  DeskHost h;
  auto* w = h.Window<SourceEditorWindow>(WindowId::SourceEditor);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->TextBox()->toPlainText(), "");
  QStringList entries;
  QMenu* win = nullptr;
  // The menu is found by its caption, and win stays null if there is none, which the ASSERT below
  // catches.
  for (QAction* m : w->menuBar()->actions())
    if (test::Caption(m) == "WIN") win = m->menu();
  ASSERT_TRUE(win);
  for (QAction* a : win->actions()) entries << a->text();
  EXPECT_FALSE(entries.contains("Comterm"));
  for (auto [caption, id] : {std::pair{"Cadshow", WindowId::DrawingPreview},
                             std::pair{"Living Actor", WindowId::Character}}) {
    h.HideAll();
    ASSERT_TRUE(entries.contains(caption)) << caption;
    // The list of captions was filled in the order of the menu's actions, so a caption's position
    // there is also its action's index.
    win->actions()[static_cast<int>(entries.indexOf(caption))]->trigger();
    EXPECT_TRUE(h.Shown(id)) << caption;
  }
  // "RUN PROGRAM" right after start runs nothing: the text is empty.
  h.st().RunStatusWord = "RUN";
  // The editor's tick acts on the word RUN by running its own text. That text is empty, and the
  // statement waiting on the console must not be run in its place.
  h.st().ConsoleInputLine = "LET X 1";
  w->Tick();
  EXPECT_EQ(h.Var("X"), "<unset>");
}

TEST(LineHostHelp, F1InTheEditorShowsTheHelpFileOrSaysWhy) {
  // The four cases are an HTML file, a plain text file, no file at all and a binary file. The last
  // two must explain themselves inside the help window.
  struct Case {
    const char* bytes;  // nullptr: no file
    bool html;
    const char* shows;
  } cases[] = {
      {"<html><body><h1>Keys</h1></body></html>", true, "Keys"},
      {"plain help\r\n", false, "plain help"},
      {nullptr, false, "The help file vorlashbbshelp.hlp is missing from the data folder."},
      {"?_\x03", false, "is not a text or HTML file"},
  };
  for (const Case& c : cases) {
    DeskHost h;
    if (c.bytes) {
      std::string bytes = c.bytes;
      // A string copied from a char pointer ends at its first zero byte, so the zero byte that
      // makes this content binary has to be added afterwards.
      if (bytes.starts_with("?_")) bytes += std::string(1, '\0') + "binary";
      h.temp.Write("vorlashbbshelp.hlp", bytes);
    }
    h.HideAll();
    auto* w = h.Window<SourceEditorWindow>(WindowId::SourceEditor);
    h.st().win.helpFile.clear();
    w->show();
    w->activateWindow();
    // The key click is meant for the active window, so the test waits for activation before it
    // presses F1.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F1);  // no help file named yet: nothing
    EXPECT_FALSE(h.Shown(WindowId::HelpViewer));
    QAction* help = nullptr;
    for (QAction* a : w->menuBar()->actions())
      if (test::Caption(a) == "Help") help = a;
    ASSERT_TRUE(help);
    // Choosing Help in the menu sets the file name. The same F1 that did nothing before now opens
    // the viewer.
    help->trigger();
    EXPECT_EQ(h.st().win.helpFile, "vorlashbbshelp.hlp");
    QTest::keyClick(w, Qt::Key_F1);
    ASSERT_TRUE(h.Shown(WindowId::HelpViewer)) << (c.bytes ? c.bytes : "missing");
    auto* viewer = h.Window<HelpWindow>(WindowId::HelpViewer);
    EXPECT_NE(viewer->Browser()->toPlainText().toStdString().find(c.shows), std::string::npos)
        << viewer->Browser()->toPlainText().toStdString();
    // The heading tag survives in the browser's document only if the file was loaded as HTML, so
    // this tells the two ways of loading apart.
    EXPECT_EQ(viewer->Browser()->toHtml().contains("<h1", Qt::CaseInsensitive), c.html);
    EXPECT_TRUE(h.dialogs.shown.empty());
  }
}

TEST(LineHostHelp, OnlyAPlainNameInTheDataFolderIsRead) {
  DeskHost h;
  // A climb to the parent folder, an absolute path, a subfolder and an empty name. Each must be
  // turned down as a name, with the same message.
  for (const char* name : {"../secret.txt", "/etc/hostname", "a/b.hlp", ""}) {
    const HelpText t = LoadHelpText(h.app.host(), name);
    EXPECT_FALSE(t.html) << name;
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // message begins.
    EXPECT_EQ(t.text.rfind("No help file is named", 0), 0u) << name;
  }
}

// Chat and debug

TEST(LineHostChat, TimersAndSendReachAllTwentyOneLines) {
  DeskHost h;
  auto* chat = h.Window<ChatWindow>(WindowId::Chat);
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->InboxTimer().interval(), 2050);
  EXPECT_EQ(h.Window<DebugWindow>(WindowId::Debug)->Timer().interval(), 1050);

  struct Case {
    const char* box;
    int line;  // -1: sent nowhere
  } cases[] = {{"node21", 21}, {"NODE2", 2}, {"VBTERM", 1}, {"node22", -1}, {"Text3", -1}};
  for (const Case& c : cases) {
    // Emptied before each round, so a message left from the previous box cannot be taken for a new
    // one.
    for (auto& out : h.st().NodeOutput) out.clear();
    chat->LineBox().setText(c.box);
    chat->MessageBox().setText("hi");
    QTest::mouseClick(&chat->SendButton(), Qt::LeftButton);
    for (int n = 0; n < static_cast<int>(h.st().NodeOutput.size()); ++n)
      EXPECT_EQ(h.st().NodeOutput[static_cast<size_t>(n)],
                n == c.line ? "CHAT," + std::string(c.box) + ",hi\r" : "")
          << c.box << " line " << n;
    // The window logs the message even when the name matched no line.
    EXPECT_TRUE(chat->Log().ends_with("hi\r\n")) << c.box;
  }
}

// Callers

TEST(LineHostDeskCaller, CannotReachTheDeskThroughStatements) {
  DeskHost h;
  auto* chat = h.Window<ChatWindow>(WindowId::Chat);
  // Run without a channel speaks for the operator, so this sets the line box that the callers
  // below try to change.
  h.Run("CHATNODE NODE3");
  // The editor's text and the stored program differ, so a PROGRAMTOSOURCE that got through would
  // show as changed text.
  h.st().win.sourceEditorText = "LET OP 1\r\n";
  h.Run("10 LET STORED 1");
  for (auto& out : h.st().NodeOutput) out.clear();
  // A copy, taken before the callers' statements, so that the later comparison covers the whole
  // table.
  const auto macros = h.st().FunctionKeyMacros;
  for (const char* channel : {"VBTERM", "NODE2", "NODE21"}) {
    for (const char* line : {"CHATNODE NODE4", "SENDCHAT hello", "PROGRAMTOSOURCE",
                             "SYS SETF2 LET P 1", "VBTERMLOGIN"})
      h.Run(std::string(line) + "\r\n", channel);
  }
  for (const auto& out : h.st().NodeOutput) EXPECT_EQ(out, "");
  EXPECT_EQ(chat->LineBox().text(), "NODE3 ");
  EXPECT_EQ(h.st().win.sourceEditorText, "LET OP 1\r\n");
  EXPECT_EQ(h.st().FunctionKeyMacros, macros);
  // Checks the effect as well as the table: pressing the key must not run the statement a caller
  // tried to store under it.
  h.Press("F2");
  EXPECT_EQ(h.Var("P"), "<unset>");
  EXPECT_TRUE(h.dialogs.shown.empty());
}

}  // namespace
}  // namespace vor
