// Nobody answers a box for a caller: a caller's statement raises none on the host's
// screen, neither while it runs nor from a window's timer that acts for it afterwards,
// and a console note says what the box would have said. The operator's own
// statements keep their boxes.
#include <gtest/gtest.h>

#include <filesystem>

#include "live_host.h"
#include "midi_window.h"
#include "no_box_table.h"

namespace vor {
namespace {

// The whole 24-line host on a copy of the demo folder, with no MIDI output.
struct DemoHost : test::LiveHost {
  DemoHost() : LiveHost(false) {
    namespace fs = std::filesystem;
    fs::copy(VOR_DEMO_DIR, temp.path(), fs::copy_options::recursive);
    Start();
    host().media->UseMidiPort(std::make_unique<RecordingMidiOutput>());
    dialogs.shown.clear();  // what start-up showed was the operator's
  }
  // Said on the console: still waiting, or in the history since.
  bool ConsoleSaid(const std::string& text) { return test::ConsoleShowed(st(), text); }
  // Lets the MIDI window's tick play what a statement left.
  bool NotePlayed() {
    return RunUntil([&] { return st().win.midiNoteLabel == "0"; }, 2000);
  }
};

TEST(CallerBoxes, NoStatementOfTheTableRaisesABoxFromASerialLine) {
  DemoHost h;
  test::ExpectNoBoxFromAnyStatement(h.host(), h.dialogs, "NODE3");
}

TEST(CallerBoxes, ACallersNotePlaysWithoutABoxAndTheConsoleSaysWhy) {
  DemoHost h;
  ASSERT_TRUE(h.Get<MidiWindow>(WindowId::Midi));
  const std::string text = "No MIDI output device is open.";

  h.Run("MIDI 200\r", "NODE3");  // played on the window's next tick, after the statement
  ASSERT_TRUE(h.NotePlayed());
  EXPECT_TRUE(h.dialogs.shown.empty());
  EXPECT_TRUE(h.ConsoleSaid("NODE3 MIDI: " + text));

  // A stored line that came from a caller is the caller's too.
  h.st().ProgramLines[10] = "MIDI 60 ";
  h.st().ProgramLineFromCaller[10] = true;
  h.st().LastProgramLine = 10;
  h.Run("RUN");
  ASSERT_TRUE(h.RunUntil([&] { return h.ConsoleSaid("PROMPT$ MIDI: " + text); }));
  EXPECT_TRUE(h.dialogs.shown.empty());

  // The operator's own note and NEW keep their boxes.
  h.Run("MIDI 60");
  ASSERT_TRUE(h.NotePlayed());
  h.Run("NEW");
  ASSERT_EQ(h.dialogs.shown.size(), 2u);
  EXPECT_EQ(h.dialogs.shown[0].text, text);
  EXPECT_EQ(h.dialogs.shown[1].text, "PROGRAM CLEARED");
}

}  // namespace
}  // namespace vor
