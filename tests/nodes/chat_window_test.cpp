/*
 * Checks chat in both directions. An outgoing message is logged and, if the line box names a line,
 * queued as a CHAT statement in that line's NodeOutput. An incoming one waits in ChatInbox in the
 * host state until a tick moves it to the log, speaks it if asked to, and trims the log. The last
 * test takes the same paths through the real window, where statements fill the boxes and the inbox
 * is emptied while events run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <algorithm>

#include "chat.h"
#include "run_events.h"
#include "chat_window.h"
#include "dispatcher.h"
#include "host_app.h"
#include "test_host.h"

namespace vor {
namespace {

// Runs events until pred holds or ms pass and gives back whether it held; the window's timers need
// the event loop to fire.
template <class Pred>
bool PumpUntil(Pred pred, int ms = 3000) {
  return test::RunEventsUntil(pred, ms);
}

TEST(Chat, SendQueuesToTheNamedLineAndAlwaysLogs) {
  struct Case {
    const char* lineBox;
    int line;  // -1: nothing queued
    const char* queued;
  } cases[] = {{"Text3", -1, ""},
               {"NODE2 ", 2, "CHAT,NODE2,hi\r"},
               {"NODE2:", 2, "CHAT,NODE2,hi\r"},
               {"1", 1, "CHAT,1,hi\r"},
               {"VBTERM", 1, "CHAT,VBTERM,hi\r"},
               {"node2", -1, ""},
               {"", -1, ""}};
  for (const Case& c : cases) {
    test::TestHost t;
    std::string message = "hi", log = "old\r\n";
    SendChat(t.host, c.lineBox, message, log);
    EXPECT_EQ(message, "");
    EXPECT_EQ(log, "old\r\nhi\r\n");
    // All entries from 1 up are compared, so a message queued on a second line as well would also
    // fail.
    for (int i = 1; i < kLineEntries; ++i)
      EXPECT_EQ(t.host.state.NodeOutput[i], i == c.line ? c.queued : "") << c.lineBox << " " << i;
  }
}

struct SpeechHub : WindowHub {
  std::vector<std::string> said;
  void Say(const std::string& text) override { said.push_back(text); }
};

// The idle check and the tick have to agree: idle means an empty inbox and at most fifteen line
// ends in the log. If it said idle too early, a resting timer would leave text unshown. The tick
// itself returns true only when it took something from the inbox.
TEST(Chat, InboxTickLogsSpeaksOnlyOnTtsAndKeepsFifteenLineEnds) {
  for (const char* label : {"silence", "SILENCE", "TTS", "tts"}) {
    test::TestHost t;
    SpeechHub hub;
    t.host.hub = &hub;
    std::string log;
    EXPECT_TRUE(ChatInboxTickIdle(t.host.state, log));  // its timer may rest
    t.host.state.ChatInbox = "hello\r\n";
    EXPECT_FALSE(ChatInboxTickIdle(t.host.state, log));
    EXPECT_TRUE(ChatInboxTick(t.host, log, label));
    EXPECT_TRUE(ChatInboxTickIdle(t.host.state, log));
    EXPECT_EQ(log, "hello\r\n\r\n");  // a text ending in CR LF shows an empty line after it
    EXPECT_EQ(t.host.state.ChatInbox, "");
    // Only the exact label "TTS" speaks; "tts" is silent like the rest.
    EXPECT_EQ(hub.said.size(), std::string(label) == "TTS" ? 1u : 0u) << label;
    EXPECT_FALSE(ChatInboxTick(t.host, log, label));
  }

  test::TestHost t;
  std::string log;
  for (int i = 1; i <= 15; ++i) log += "line" + std::to_string(i) + "\r\n";
  EXPECT_TRUE(ChatInboxTickIdle(t.host.state, log));
  EXPECT_FALSE(ChatInboxTickIdle(t.host.state, log + "16\r\n"));  // a line to drop
  // The tick adds its own line end, so "sixteen" brings the count from 15 to 16 and line1 has to
  // go.
  t.host.state.ChatInbox = "sixteen";
  ChatInboxTick(t.host, log, "silence");
  EXPECT_EQ(log.substr(0, 7), "line2\r\n");  // the sixteenth line end drops the first line
  EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), 15);

  std::string many;
  // The 40 lines plus the tick's own line end make 41, on top of the 15 in the log. One tick must
  // drop 41 of these 56 to be back at 15.
  for (int i = 0; i < 40; ++i) many += "m" + std::to_string(i) + "\r\n";
  t.host.state.ChatInbox = many;
  ChatInboxTick(t.host, log, "silence");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\r'), 15);  // not one line a tick
  EXPECT_EQ(log.substr(log.size() - 7), "m39\r\n\r\n");
}

TEST(ChatWindow, StatementsSendAndAnIncomingChatIsShown) {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  HostApp app(temp.path(), &dialogs, &launcher);
  app.Start();
  auto* chat = qobject_cast<ChatWindow*>(app.windows().Existing(WindowId::Chat));
  ASSERT_NE(chat, nullptr);
  EXPECT_TRUE(chat->isVisible());
  EXPECT_EQ(chat->windowTitle().toStdString(), "BBS Chat window");
  EXPECT_EQ(chat->LineBox().text().toStdString(), "Text3");
  EXPECT_EQ(chat->InboxTimer().interval(), 70);
  auto run = [&](const std::string& text, const std::string& channel) {
    std::string t = text, reply;
    ExecuteCommandText(app.host(), channel, t, reply);
  };

  run("SENDCHAT nobody", "PROMPT");  // the line box still reads "Text3": logged only
  EXPECT_EQ(chat->Log(), "nobody \r\n");

  run("CHATNODE NODE2", "PROMPT");
  EXPECT_EQ(chat->LineBox().text().toStdString(), "NODE2 ");
  run("SENDCHAT hi", "PROMPT");
  // The statement's text arrives with a blank at its end, which is why "hi " stands before the CR.
  EXPECT_EQ(app.state().NodeOutput[2], "CHAT,NODE2,hi \r");
  EXPECT_EQ(chat->MessageBox().text().toStdString(), "");

  run("CHAT,1,hello", "VBTERM");
  // Both statements run before the wait, so by the time "hello" shows, this one would have had its
  // chance to appear. The same text form is taken from VBTERM but not from NODE3.
  run("CHAT,1,ignored", "NODE3");
  ASSERT_TRUE(PumpUntil([&] { return chat->Log().find("hello") != std::string::npos; }));
  EXPECT_EQ(chat->Log().find("ignored"), std::string::npos);
  EXPECT_NE(chat->LogBox().toPlainText().toStdString().find("hello"), std::string::npos);
  EXPECT_EQ(app.state().ChatInbox, "");

  QMenu* speech = chat->findChild<QMenuBar*>()->actions().at(0)->menu();
  speech->actions().at(0)->trigger();
  EXPECT_EQ(chat->SpeechLabel().text().toStdString(), "TTS");
  speech->actions().at(1)->trigger();
  EXPECT_EQ(chat->SpeechLabel().text().toStdString(), "SILENCE");

  QImage shot = chat->grab().toImage();
  shot.save(QString::fromStdString(test::ArtifactPath("chat.png").string()));
}

}  // namespace
}  // namespace vor
