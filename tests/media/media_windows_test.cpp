// The media windows and hooks on a whole host under the offscreen platform, with a
// recording MIDI device and hand-set joysticks in place of the hardware.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <utility>

#include "calculator.h"
#include "calculator_window.h"
#include "dispatcher.h"
#include "graphics_window.h"
#include "host_app.h"
#include "joystick_window.h"
#include "media_devices.h"
#include "own_time.h"
#include "play_window.h"
#include "live_host.h"
#include "test_host.h"

namespace vor {
namespace {

struct LiveHost : test::LiveHost {
  RecordingMidiOutput* midi = nullptr;
  FixedJoysticks* joysticks = nullptr;
  LiveHost() : test::LiveHost(false) {
    auto port = std::make_unique<RecordingMidiOutput>();
    port->devices = {"Synth"};
    midi = port.get();
    media().UseMidiPort(std::move(port));
    auto joy = std::make_unique<FixedJoysticks>();
    joysticks = joy.get();
    media().UseJoysticks(std::move(joy));
    Start();
  }
  MediaDevices& media() { return *app.host().media; }
  template <class W>
  W* Show(WindowId id) {
    app.windows().Show(id, 0);
    return Get<W>(id);
  }
};

TEST(MediaHooks, CallersPlayIsQueuedAndAFailureIsOneConsoleNoteNotABox) {
  LiveHost h;  // no output open: every note fails
  test::OwnTime t;
  h.Run("PLAY T240CDEFG", "NODE2");
  EXPECT_TRUE(t.Within(100));  // the statement does not wait for the music
  ASSERT_TRUE(h.RunUntil([&] { return h.media().callerMusic.Empty(); }));
  EXPECT_TRUE(h.dialogs.shown.empty());
  int notes = h.st().ConsoleMessage.find("NODE2 PLAY:") == 0 ? 1 : 0;
  for (const std::string& line : h.st().ConsoleHistory) notes += line.find("NODE2 PLAY:") == 0;
  EXPECT_EQ(notes, 1);  // once for the statement, not once a note

  // With an output the queued notes play in order; a channel has a few strings at most.
  ASSERT_TRUE(h.media().midi.MidiOutOpenDevice(0));
  h.midi->sent.clear();
  h.Run("PLAY L0CE", "NODE3");
  for (int i = 0; i < 6; ++i) h.Run("PLAY T60CC", "NODE4");
  EXPECT_NE(test::ConsoleSaid(h.st()).find("NODE4 PLAY: music waiting already"), std::string::npos);
  ASSERT_TRUE(h.RunUntil([&] { return h.midi->Messages().size() >= 2; }));
  EXPECT_EQ(h.midi->Messages()[0], 145u + 60 * 256 + 127 * 65536);
  EXPECT_EQ(h.midi->Messages()[1], 145u + 64 * 256 + 127 * 65536);

  // The operator's own PLAY still reports each failing note in its box.
  h.media().midi.MidiOutCloseDevice();
  h.Run("PLAY L0CD");
  EXPECT_EQ(h.dialogs.shown.size(), 2u);
}

// Who asks is put back however a step of a caller's music is left: here the device
// layer throws in the middle of a note, and the operator's next box still shows.
TEST(MediaHooks, ACallersMusicStepLeftEarlyGivesTheOperatorItsBoxesBack) {
  struct FailingSynth : RecordingMidiOutput {
    bool failNext = false;
    int ShortMessage(MidiHandle handle, uint32_t word) override {
      if (std::exchange(failNext, false)) throw std::runtime_error("the synthesiser went away");
      return RecordingMidiOutput::ShortMessage(handle, word);
    }
  };
  LiveHost h;
  auto port = std::make_unique<FailingSynth>();
  port->devices = {"Synth"};
  FailingSynth* synth = port.get();
  h.media().UseMidiPort(std::move(port));
  ASSERT_TRUE(h.media().midi.MidiOutOpenDevice(0));
  h.Run("PLAY L0C", "NODE2");
  synth->failNext = true;
  EXPECT_THROW(h.media().StepCallerMusic(), std::runtime_error);
  EXPECT_TRUE(h.host().guardedDialogs.OperatorAsking());
  h.Run("NEW");
  ASSERT_EQ(h.dialogs.shown.size(), 1u);
  EXPECT_EQ(h.dialogs.shown[0].text, "PROGRAM CLEARED");

  // A scope keeps its own copy of whom it names: the strings it was given may go first.
  {
    AskerScope caller(h.host(), Asker::Line, std::string("NODE5"), std::string("TONE"));
    h.host().dialogs.Message("held back", "title");
  }
  EXPECT_TRUE(test::ConsoleShowed(h.st(), "NODE5 TONE: held back"));
  EXPECT_EQ(h.dialogs.shown.size(), 1u);
}

TEST(MediaHooks, PlayStatementPlaysOnTheHostsOutputAndFillsThePlayWindow) {
  LiveHost h;
  ASSERT_TRUE(h.media().midi.MidiOutOpenDevice(0));
  auto* play = h.Show<PlayWindow>(WindowId::Play);
  ASSERT_NE(play, nullptr);
  h.Run("PLAY L0CEG");
  EXPECT_EQ(h.midi->Messages(), (std::vector<uint32_t>{145 + 60 * 256 + 127 * 65536,
                                                       145 + 64 * 256 + 127 * 65536,
                                                       145 + 67 * 256 + 127 * 65536}));
  EXPECT_EQ(play->TextBox()->text(), "L0CEG ");  // the statement's rest, as it ran

  // The window's own button plays what its box holds.
  h.midi->sent.clear();
  play->TextBox()->setText("O4C");
  QTest::mouseClick(play->PlayButton(), Qt::LeftButton);
  EXPECT_EQ(h.midi->Messages(), (std::vector<uint32_t>{145 + 72 * 256 + 127 * 65536}));
}

TEST(MediaHooks, ShutDownClosesTheMidiOutput) {
  LiveHost h;
  ASSERT_TRUE(h.media().midi.MidiOutOpenDevice(-1));
  h.Run("BYE");
  EXPECT_TRUE(h.ended);
  EXPECT_EQ(h.media().midi.MidiOutHandle, 0u);
  EXPECT_EQ(h.midi->sent.back().kind, RecordingMidiOutput::Sent::Close);
}

TEST(JoystickMonitor, PollFillsTheCaptionsThatOperandsRead) {
  LiveHost h;
  auto* mon = h.Show<JoystickWindow>(WindowId::Joystick);
  ASSERT_NE(mon, nullptr);
  EXPECT_EQ(mon->windowTitle(), "Joystick / debug calls");
  EXPECT_EQ(mon->SelectionBox()->text(), "0");
  h.joysticks->plugged[0] = {100, 65535, 1};
  h.joysticks->plugged[3] = {7, 8, 5};
  h.app.windows().PollJoysticks();
  EXPECT_EQ(mon->Caption(1)->text(), "100");
  EXPECT_EQ(mon->Caption(2)->text(), "65535");
  EXPECT_EQ(mon->Caption(3)->text(), "1");
  EXPECT_EQ(mon->Caption(11)->text(), "7");
  EXPECT_EQ(mon->Caption(13)->text(), "5");
  EXPECT_EQ(mon->Caption(5)->text(), "0");  // joystick 1 is not there
  EXPECT_EQ(mon->Caption(7)->text(), "");
  EXPECT_EQ(h.Run("PRINT JOY0HVAL"), "100 \r\n");
  EXPECT_EQ(h.Run("PRINT JOYBUT0"), "1 \r\n");

  h.Run("MAINJOYSTICK 2");
  EXPECT_EQ(mon->SelectionBox()->text(), "2");
  EXPECT_EQ(h.st().win.joystickTextBox, "2");
  QTest::keyClicks(mon->SelectionBox(), "1");
  EXPECT_EQ(h.st().win.joystickTextBox, "21");
  mon->grab().save(QString::fromStdString(test::ArtifactPath("joystick_monitor.png").string()));
}

TEST(MediaHooks, GraphicsTicksPollTheJoysticksAndSoundThePendingTone) {
  LiveHost h;
  auto tone = std::make_unique<RecordingTone>();
  RecordingTone* beeps = tone.get();
  h.media().UseTone(std::move(tone));
  auto* gr = dynamic_cast<GraphicsWindow*>(h.app.windows().Window(WindowId::Graphics));
  ASSERT_NE(gr, nullptr);
  gr->SceneTimer().stop();
  gr->ToneTimer().stop();
  h.joysticks->plugged[2] = {40000, 30000, 4};
  gr->SceneTimerTick();
  EXPECT_EQ(h.st().win.joystickLabels[2][0], "40000");
  EXPECT_EQ(h.st().win.joystickLabels[2][2], "4");
  beeps->beeps.clear();
  h.Run("TONE 440,30");
  gr->ToneTimerTick();
  EXPECT_EQ(beeps->beeps, (std::vector<std::pair<int, int>>{{440, 30}}));
}

TEST(MediaHooks, SceneFollowsTheJoystickThatMainjoystickNames) {
  LiveHost h;
  auto* gr = dynamic_cast<GraphicsWindow*>(h.app.windows().Window(WindowId::Graphics));
  ASSERT_NE(gr, nullptr);
  gr->SceneTimer().stop();
  gr->ToneTimer().stop();
  // Joystick 0 pushed right and down, joystick 2 pushed left and up, 3 resting mid-way.
  h.joysticks->plugged[0] = {60000, 60000, 0};
  h.joysticks->plugged[2] = {10000, 10000, 0};
  h.joysticks->plugged[3] = {32000, 32000, 0};
  struct Case {
    const char* box;
    double dx, dz;  // camera move of one tick
    const char* key;
  } cases[] = {
      {"0", -100, -100, "M"},
      {"2", 100, 100, "I"},
      {"3", 0, 0, "I"},     // no move: the last key stays
      {"12", -100, -100, "M"},  // outside 0 to 9: joystick 0
      {"x", -100, -100, "M"},
  };
  for (const Case& c : cases) {
    h.Run(std::string("MAINJOYSTICK ") + c.box);
    const double x = gr->Scene().SceneCameraX, z = gr->Scene().SceneCameraZ;
    gr->SceneTimerTick();
    EXPECT_EQ(gr->Scene().SceneCameraX - x, c.dx) << c.box;
    EXPECT_EQ(gr->Scene().SceneCameraZ - z, c.dz) << c.box;
    EXPECT_EQ(h.st().LastKeyText, c.key) << c.box;
  }
}

TEST(Calculator, KeysBuildTheExpressionAndEqualsShowsResultAndBinary) {
  LiveHost h;
  auto* calc = h.Show<CalculatorWindow>(WindowId::Calculator);
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->windowTitle(), "DaZirivuviro");
  for (const char* k : {"1", "+", "2", "*", "3"}) QTest::mouseClick(calc->Key(k), Qt::LeftButton);
  EXPECT_EQ(calc->ExpressionBox()->toPlainText(), "1+2*3");
  EXPECT_EQ(h.st().win.calcExpression, "1+2*3");
  QTest::mouseClick(calc->Key("="), Qt::LeftButton);
  const std::string result = "7";  // times before plus
  EXPECT_EQ(calc->ResultBox()->text().toStdString(), result);
  EXPECT_EQ(h.st().win.calcResult, result);
  EXPECT_EQ(calc->BinaryBox()->text().toStdString(), std::to_string(ConvertFromBinary(result)));

  // On/Ce empties the expression only; Enter in the expression box presses "=".
  calc->ResultBox()->setText("11");
  calc->BinaryBox()->setText("3");
  QTest::mouseClick(calc->Key("On/Ce"), Qt::LeftButton);
  EXPECT_EQ(calc->ExpressionBox()->toPlainText(), "");
  EXPECT_EQ(calc->ResultBox()->text(), "11");
  EXPECT_EQ(calc->BinaryBox()->text(), "3");
  QTest::keyClick(calc->ExpressionBox(), Qt::Key_Return);
  EXPECT_EQ(calc->ResultBox()->text(), "*ERR-?");
  EXPECT_EQ(calc->BinaryBox()->text(), "0");
  EXPECT_EQ(calc->ExpressionBox()->toPlainText(), "");
  calc->grab().save(QString::fromStdString(test::ArtifactPath("calculator.png").string()));
}

TEST(Calculator, MathStatementsWriteTheBoxesAndReadTheResultBack) {
  LiveHost h;
  auto* calc = h.Show<CalculatorWindow>(WindowId::Calculator);
  h.Run("MATHINVAL \"4/2\"");
  EXPECT_EQ(calc->ExpressionBox()->toPlainText().toStdString(), h.st().win.calcExpression);
  EXPECT_EQ(h.st().win.calcExpression.rfind("4/2", 0), 0u);
  QTest::keyClicks(calc->ResultBox(), "101");
  h.Run("MATHRETVAL R");
  std::string t = "PRINT R", reply;
  ExecuteCommandText(h.app.host(), "PROMPT", t, reply);
  EXPECT_EQ(reply, "101 \r\n");
}

TEST(CalculatorBinary, ConvertsBothWays) {
  struct Case { const char* text; int32_t value; };
  for (Case c : {Case{"101", 5}, Case{"12", 2}, Case{"7", 0}, Case{"11", 3}, Case{"*ERR-?", 0},
                 Case{"", 0}, Case{"1x1", 5}})
    EXPECT_EQ(ConvertFromBinary(c.text), c.value) << c.text;
  EXPECT_EQ(ConvertFromBinary(std::string(40, '1')), -1);  // wraps, never overflows
  EXPECT_EQ(ConvertToBinary(5, 8), "00000101");
  EXPECT_EQ(ConvertToBinary(0, 3), "000");
  EXPECT_EQ(ConvertToBinary(-3, 4), "0011");  // halving towards zero, odd by remainder
}

}  // namespace
}  // namespace vor
