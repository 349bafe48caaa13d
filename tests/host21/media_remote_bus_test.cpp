// The media player remote against a small MPRIS player of the test's own on the
// private session bus: each button and each statement press sends its call.
#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVariantMap>

#include "media_player.h"
#include "media_remote.h"
#include "media_remote_window.h"
#include "run_events.h"
#include "test_host.h"

namespace vor {

// The player's side of MPRIS: records every call it receives.
class TestPlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)

 public:
  explicit TestPlayerAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
  double Volume() const { return volume; }
  // A write of the Volume property on the bus arrives here and is listed like a method call, so a
  // test can wait for it through the same calls list. The value is stored before the entry is
  // added, so whoever sees the entry also sees the new volume.
  void SetVolume(double v) {
    volume = v;
    calls << "SetVolume";
  }
  // MPRIS counts the position in microseconds, so a test that wants 754 seconds has to set 754
  // times 1000000.
  qlonglong Position() const { return position; }
  QVariantMap Metadata() const {
    return {{"xesam:artist", QStringList{"The Testers"}}, {"xesam:title", "Green Bar"}};
  }

  // Holds the calls in order of arrival. Tests clear it between steps, so each expected list
  // covers just the step before it.
  QStringList calls;
  double volume = 0.5;
  qlonglong position = 0;

 public slots:
  // Public slots of the adaptor become D-Bus methods under their own names, so renaming one of
  // these takes the method off the bus.
  void Play() { calls << "Play"; }
  void Pause() { calls << "Pause"; }
  void Stop() { calls << "Stop"; }
  void Next() { calls << "Next"; }
  void Previous() { calls << "Previous"; }
};

namespace {

bool HaveBus() { return QDBusConnection::sessionBus().isConnected(); }

// The player on a connection of its own, as another program would be.
struct TestPlayer {
  // Owns the adaptor as its Qt parent, so the raw pointer below needs no delete. It must be
  // declared first because the adaptor is built on it.
  QObject root;
  TestPlayerAdaptor* adaptor = new TestPlayerAdaptor(&root);
  // A named connection separate from sessionBus(), so the remote's calls travel over the bus. The
  // destructor has to close it under the same name.
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "testplayer");
  TestPlayer() {
    // The object goes up before the service name, so a client that sees the name already finds the
    // player behind it. The default registration options export the adaptors of root.
    bus.registerObject("/org/mpris/MediaPlayer2", &root);
    bus.registerService("org.mpris.MediaPlayer2.vortest");
  }
  ~TestPlayer() {
    // Gives the name back first, so that the next test does not find this player; the test without
    // a player depends on that.
    bus.unregisterService("org.mpris.MediaPlayer2.vortest");
    bus.unregisterObject("/org/mpris/MediaPlayer2");
    QDBusConnection::disconnectFromBus("testplayer");
  }
  // Returns true once at least n calls have arrived, counted since the last clear, or false when
  // the limit runs out. Surplus calls do not make it fail, so callers compare the whole list
  // afterwards.
  bool WaitCalls(int n) {
    return test::RunEventsUntil([&] { return adaptor->calls.size() >= n; }, 3000);
  }
};

struct RemoteFixture : ::testing::Test {
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests below can take a session bus
    // for granted.
    if (!HaveBus()) GTEST_SKIP() << "no session bus (dbus-run-session missing)";
  }
  test::TestHost t;
  MprisPlayer player;
  // Built from the player and the events of the test host, so it has to stay declared after both;
  // it is then also destroyed before them.
  MediaRemote remote{player, t.events};
};

TEST_F(RemoteFixture, EachButtonAndPictureSendsItsCall) {
  TestPlayer p;
  MediaRemoteWindow w(t.host, remote);
  w.show();
  EXPECT_TRUE(t.dialogs.shown.empty());  // a player answers: no question
  struct Case {
    RemoteButton b;
    const char* call;
  } cases[] = {{RemoteButton::Pause, "Pause"}, {RemoteButton::Stop, "Stop"},
               {RemoteButton::Next, "Next"}, {RemoteButton::Previous, "Previous"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    p.adaptor->calls.clear();
    w.Button(c.b)->click();
    // The count is cumulative: one call after the button, two after the picture. Waiting in
    // between shows that the button sent its call by itself.
    ASSERT_TRUE(p.WaitCalls(1));
    w.Picture(c.b)->click();
    ASSERT_TRUE(p.WaitCalls(2));
    EXPECT_EQ(p.adaptor->calls, (QStringList{c.call, c.call}));
  }
  // The first Play starts the player with play, pause, play; later ones just play.
  p.adaptor->calls.clear();
  w.Button(RemoteButton::Play)->click();
  ASSERT_TRUE(p.WaitCalls(3));
  EXPECT_EQ(p.adaptor->calls, (QStringList{"Play", "Pause", "Play"}));
  p.adaptor->calls.clear();
  w.Picture(RemoteButton::Play)->click();
  ASSERT_TRUE(p.WaitCalls(1));
  // WaitCalls returns at the first call, so events run a little longer to let an unwanted Pause or
  // second Play show up.
  test::RunEventsFor(100);
  EXPECT_EQ(p.adaptor->calls, QStringList{"Play"});
}

TEST_F(RemoteFixture, AVolumePressMovesElevenSteps) {
  TestPlayer p;
  MediaRemoteWindow w(t.host, remote);
  w.show();
  w.Button(RemoteButton::VolumeUp)->click();
  ASSERT_TRUE(test::RunEventsUntil([&] { return p.adaptor->calls.contains("SetVolume"); }));
  // One press is eleven steps of a hundredth: 0.50 + 0.11 = 0.61.
  EXPECT_NEAR(p.adaptor->volume, 0.61, 1e-9);
  p.adaptor->calls.clear();
  w.Picture(RemoteButton::VolumeDown)->click();
  // No events run between the two presses, so the second must build on the first: 0.61 - 0.11 -
  // 0.11 = 0.39. If both started from 0.61, the result would be 0.50.
  w.Picture(RemoteButton::VolumeDown)->click();
  ASSERT_TRUE(test::RunEventsUntil([&] { return !p.adaptor->calls.isEmpty(); }));
  test::RunEventsFor(200);
  EXPECT_NEAR(p.adaptor->volume, 0.39, 1e-9);
}

TEST_F(RemoteFixture, CaptionShowsThePolledPosition) {
  TestPlayer p;
  // 754 seconds are 12 minutes and 34 seconds, which the caption writes with a blank before the
  // colon.
  p.adaptor->position = 754LL * 1000000;
  MediaRemoteWindow w(t.host, remote);
  w.show();
  w.PositionTimer().setInterval(20);
  ASSERT_TRUE(test::RunEventsUntil([&] { return w.windowTitle() == "12 :34/00 :00"; }));
  w.grab().save(QString::fromStdString(test::ArtifactPath("media_remote_window.png").string()));
  // Info shows the track in a box.
  w.Button(RemoteButton::Info)->click();
  ASSERT_TRUE(test::RunEventsUntil([&] { return !t.dialogs.shown.empty(); }));
  EXPECT_EQ(t.dialogs.shown[0].text, "The Testers - Green Bar");
  EXPECT_EQ(t.dialogs.shown[0].title, "Artist - Track");
}

TEST_F(RemoteFixture, WithoutAPlayerTheOperatorIsAskedButACallerNever) {
  {
    // Declared before the window, so the window is built, pressed and destroyed while the caller
    // is still the asker.
    AskerScope caller(t.host, Asker::Line, "NODE2", "SYS");
    MediaRemoteWindow w(t.host, remote);
    w.Press(RemoteButton::Stop);
    EXPECT_TRUE(w.Loaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(t.dialogs.shown.empty());
    w.Button(RemoteButton::VolumeUp)->click();  // goes nowhere, says nothing
    EXPECT_TRUE(t.dialogs.shown.empty());
  }
  // The question a caller would have raised becomes a console note with the line and word in
  // front. Two presses leave just one note, so the window asks once.
  EXPECT_EQ(t.host.state.ConsoleNotes,
            std::vector<std::string>{"NODE2 SYS: Would you like to run Winamp now?"});
  MediaRemoteWindow w(t.host, remote);
  w.show();
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "Would you like to run Winamp now?");
  EXPECT_EQ(t.dialogs.shown[0].title, "Winamp is not Running");
  EXPECT_EQ(t.dialogs.shown[0].icon, DialogIcon::Question);
  // The window stays on top from show until close, which takes the flag away again.
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  w.close();
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(t.launcher.started.empty());
}

TEST_F(RemoteFixture, ClosingTheWindowDuringPlaysWaitIsSafe) {
  TestPlayer p;
  auto* w = new MediaRemoteWindow(t.host, remote);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  // The window is the timer's context object, so the timer cannot fire on a window that is already
  // gone.
  QTimer::singleShot(100, w, [w] { w->close(); });
  // The wait lets the close run (and the window go); the sequence ends on the player.
  QPointer<MediaRemoteWindow> guard(w);
  w->Press(RemoteButton::Play);
  // Deletion on close is a deferred event that may still be pending after the nested wait, so it
  // is delivered by hand. From here on w may dangle and only the guard is looked at.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  ASSERT_TRUE(p.WaitCalls(3));
  EXPECT_EQ(p.adaptor->calls, (QStringList{"Play", "Pause", "Play"}));
}

// The MPRIS plugin of mpv where Debian and other systems put it.
QString MpvMprisPlugin() {
  for (const char* p : {"/usr/lib/mpv-mpris/mpris.so", "/etc/mpv/scripts/mpris.so",
                        "/usr/lib/x86_64-linux-gnu/mpv/scripts/mpris.so"})
    if (QFile::exists(p)) return p;
  // An empty path means no plugin was found, which makes the test below skip.
  return {};
}

// A real player from the system (scripts/setup installs it): no display, no sound, no
// terminal and no user configuration; every wait is bounded and the player is ended.
TEST(RealPlayerSmokeTest, MpvAnswersPauseAndPosition) {
  if (!HaveBus()) GTEST_SKIP() << "no session bus";
  const QString mpv = QStandardPaths::findExecutable("mpv");
  const QString plugin = MpvMprisPlugin();
  if (mpv.isEmpty() || plugin.isEmpty()) GTEST_SKIP() << "mpv with MPRIS not installed";
  QProcess proc;
  proc.setStandardInputFile(QProcess::nullDevice());
  proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  proc.setStandardOutputFile(QProcess::nullDevice());
  // Idle mode keeps mpv running with no file to play, and the script option loads the plugin that
  // puts it on the bus.
  proc.start(mpv, {"--idle=yes", "--no-config", "--vo=null", "--ao=null", "--no-terminal",
                   "--audio-display=no", "--script=" + plugin});
  ASSERT_TRUE(proc.waitForStarted(5000));
  MprisPlayer player;
  // The result is kept instead of asserted here, because a failed ASSERT returns at once and would
  // pass over the orderly end of the process below.
  const bool found = test::RunEventsUntil([&] { return player.Available(); }, 10000);
  bool answered = false;
  if (found) {
    player.Pause();
    player.RequestPosition([&](int64_t) { answered = true; });
    test::RunEventsUntil([&] { return answered; }, 5000);
  }
  proc.terminate();
  // Asks politely first and kills after three seconds, so a hanging player cannot hold up the run.
  if (!proc.waitForFinished(3000)) {
    proc.kill();
    proc.waitForFinished(3000);
  }
  ASSERT_TRUE(found);
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace vor

#include "media_remote_bus_test.moc"
