// The speaker tone and the tone keyboard.
#include "tone.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <mutex>
#include <string>
#include <vector>

#include "host_app.h"
#include "live_host.h"
#include "media_devices.h"
#include "midi.h"
#include "own_time.h"
#include "test_host.h"
#include "tone_window.h"

namespace vor {
namespace {

// Two requests that make no sound follow the timed one. If either waited for its duration, the 500
// ms tone at 20 Hz alone would break the 100 ms limit.
TEST(AlsaTone, LastsItsDurationWithOrWithoutASoundDevice) {
  AlsaTone tone;
  QElapsedTimer t;
  t.start();
  tone.Beep(440, 40);
  // The bound is 39 and not 40 because elapsed() gives whole milliseconds, which leaves room for
  // rounding at the edge.
  EXPECT_GE(t.elapsed(), 39);
  test::OwnTime own;
  tone.Beep(20, 500);   // below the speaker's range: no tone, no wait
  tone.Beep(440, 0);
  EXPECT_TRUE(own.Within(100));
}

TEST(AlsaTone, StartReturnsAtOnceAndRefusesWhileAToneSounds) {
  test::OwnTime t;
  {
    AlsaTone tone;
    // At 32000 ms the tone outlasts each limit in this test, so it is sure to be sounding at the
    // second Start, and a destructor that waited for its end would fail the last check.
    EXPECT_TRUE(tone.Start(37, 32000));
    EXPECT_TRUE(t.Within(50));  // the caller goes on while it sounds
    EXPECT_TRUE(tone.Sounding());
    EXPECT_FALSE(tone.Start(440, 10));  // the first tone still sounds
  }  // ending the player cuts the long tone short
  EXPECT_TRUE(t.Within(1000));
}

// Where no sound device or sequencer exists, the layers say so once each through their
// notice and ALSA's own lines stay off standard error.
TEST(MissingDevices, AreOneNoticeEachAndAlsaPrintsNothing) {
  // The lock guards tones in case the notice runs on another thread than the test's. The list is
  // read without it further down, after the block has ended the player.
  std::mutex m;
  std::vector<std::string> tones, midis;
  // Capturing starts before the two objects exist and stops after the block has destroyed them, so
  // lines printed while they open or close count as well.
  testing::internal::CaptureStderr();
  {
    AlsaTone tone([&](const std::string& t) {
      std::lock_guard lock(m);
      tones.push_back(t);
    });
    // Two beeps are needed: a notice given per call instead of per player would put two entries in
    // the list.
    tone.Beep(440, 5);
    tone.Beep(440, 5);
    RtMidiOutput midi([&](const std::string& t) { midis.push_back(t); });
    MidiHandle h = 0;
    EXPECT_NE(midi.Open(kMidiMapper, h), kMidiOk);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  // The skip needs both lists empty. With only one device present its list stays empty, and the
  // checks below pass for it without looking at anything.
  if (tones.empty() && midis.empty()) GTEST_SKIP() << "a sound device and a MIDI port exist here";
  EXPECT_LE(tones.size(), 1u);
  EXPECT_LE(midis.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
  // the reason in the brackets is left open.
  for (const auto& t : tones) EXPECT_EQ(t.rfind("no sound device (", 0), 0u) << t;
  for (const auto& t : midis) EXPECT_EQ(t.rfind("no MIDI output: ", 0), 0u) << t;
  EXPECT_EQ(err, "");
}

// The recording tone has to be in place before Start(). Ownership moves to the host's media
// object, so the raw pointer is for reading the beeps and is valid only while that object keeps
// the tone.
struct ToneHost : test::LiveHost {
  RecordingTone* tone = nullptr;
  ToneWindow* w = nullptr;
  ToneHost() : test::LiveHost(false) {
    auto t = std::make_unique<RecordingTone>();
    tone = t.get();
    app.host().media->UseTone(std::move(t));
    Start();
    w = Get<ToneWindow>(WindowId::Tone);
  }
};

TEST(ToneWindow, LoadShowsTheLineLimitAndFirstSettings) {
  ToneHost h;
  ASSERT_NE(h.w, nullptr);
  EXPECT_EQ(h.w->windowTitle(), "tone.");
  EXPECT_EQ(h.w->LimitLabel()->text(), "MAXIMUM PROGRAM ARRAY 800");
  EXPECT_EQ(h.w->FrequencyLabel()->text(), "2600");
  EXPECT_EQ(h.w->TimeLabel()->text(), "20");
  EXPECT_EQ(h.app.state().ProgramLineLimit, 800);
}

// Each letter lies 100 Hz below the one before: a gives the base 2600, z gives 2600 - 25 * 100 =
// 100. The capital typed last adds no beep.
TEST(ToneWindow, LettersBeepDownwardsFromTheBaseAndCapitalsAreDropped) {
  ToneHost h;
  QTest::keyClicks(h.w->TextBox(), "azA");
  EXPECT_EQ(h.tone->beeps, (std::vector<std::pair<int, int>>{{2600, 20}, {100, 20}}));
  EXPECT_EQ(h.w->TextBox()->text(), "");  // each key up empties the box
  h.tone->beeps.clear();
  // Press and release are sent apart from here on, to show that a capital is already gone at the
  // press and that a bar is red only while its key is down.
  QTest::keyPress(h.w->TextBox(), 'A');
  EXPECT_TRUE(h.tone->beeps.empty());
  EXPECT_EQ(h.w->TextBox()->text(), "");
  QTest::keyPress(h.w->TextBox(), Qt::Key_C);
  EXPECT_EQ(h.w->windowTitle(), "c");
  EXPECT_EQ(h.w->TextBox()->text(), "c");
  EXPECT_EQ(h.w->Bar(2)->palette().color(QPalette::Window), QColor(Qt::red));
  QTest::keyRelease(h.w->TextBox(), Qt::Key_C);
  EXPECT_NE(h.w->Bar(2)->palette().color(QPalette::Window), QColor(Qt::red));
  EXPECT_EQ(h.w->windowTitle(), "");
}

// With the bar at its maximum the base is 4100, so the sweep ends at 4100 - 25 * 100 = 1600. Title
// and box still show z and the blank because the key is never released.
TEST(ToneWindow, SpaceSweepsAllTwentySixTones) {
  ToneHost h;
  h.w->FrequencyBar()->setValue(h.w->FrequencyBar()->maximum());
  h.w->TimeBar()->setValue(50);
  EXPECT_EQ(h.w->FrequencyLabel()->text(), "4100");
  QTest::keyPress(h.w->TextBox(), Qt::Key_Space);
  ASSERT_EQ(h.tone->beeps.size(), 26u);
  EXPECT_EQ(h.tone->beeps.front(), std::make_pair(4100, 50));
  EXPECT_EQ(h.tone->beeps.back(), std::make_pair(1600, 50));
  EXPECT_EQ(h.w->windowTitle(), "z");
  EXPECT_EQ(h.w->TextBox()->text(), " ");
}

}  // namespace
}  // namespace vor
