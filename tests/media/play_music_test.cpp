// PLAY strings turned into notes, waits and resets, in the order the player does them.
#include <gtest/gtest.h>

#include "dialogs.h"
#include "midi.h"
#include "midi_out.h"
#include "play_music.h"

namespace vor {
namespace {

// One line of what the player did: "60" a note started, "w500" a wait, "R" a reset.
// Pending-event runs are left out of the trace but counted.
struct Trace : RecordingMidiOutput {
  std::vector<std::string> steps;
  int ShortMessage(MidiHandle h, uint32_t word) override {
    if ((word & 0xFF) == 145) steps.push_back(std::to_string((word >> 8) & 0xFF));
    else steps.push_back("msg" + std::to_string(word));
    return RecordingMidiOutput::ShortMessage(h, word);
  }
  int Reset(MidiHandle h) override {
    steps.push_back("R");
    return RecordingMidiOutput::Reset(h);
  }
};

struct PlayFixture : ::testing::Test {
  Trace port;
  ScriptedDialogs dialogs;
  MidiOut midi{port, dialogs};
  int pendingRuns = 0;
  std::function<void()> duringWait;  // a PLAY run by an event while the player waits
  MusicPlayer player{midi,
                     [this](int ms) {
                       port.steps.push_back("w" + std::to_string(ms));
                       if (duringWait) std::exchange(duringWait, nullptr)();
                     },
                     [this] { ++pendingRuns; }};
  PlayFixture() {
    port.devices = {"Synth"};
    midi.MidiOutOpenDevice(0);
  }
  std::string Play(const std::string& text) {
    port.steps.clear();
    player.PlayString(text);
    std::string out;
    for (const auto& s : port.steps) out += (out.empty() ? "" : " ") + s;
    return out;
  }
};

TEST_F(PlayFixture, StringsGiveTheirNotesWaitsAndResets) {
  struct Case { const char* text; const char* steps; };
  const Case cases[] = {
      {"CDE", "60 w500 62 w500 64 w1"},
      {"cde", "60 w500 62 w500 64 w1"},
      {"T60C", "60 w1"},                    // the last entry gets no wait
      {"T60CD", "60 w1000 62 w1"},
      {"C#C+C-", "61 w500 61 w500 59 w1"},
      {"O4C", "72 w1"},
      {"N1N61", "24 w500 84 w1"},
      {"N0C", "w500 60 w1"},               // N0 is a rest
      {"NC", "60 w1"},                     // N without digits does nothing
      {"PC", "w500 60 w1"},                // P alone rests the current length
      {"P8C", "w250 60 w1"},
      {"L8C.D", "60 w400 62 w1"},          // 8 / 1.5 rounds to 5
      {"C..D", "60 w1000 62 w1"},          // 4 -> 3 -> 2
      {".C", "60 w1"},                     // a dot before any entry does nothing
      {"MSCD", "60 w250 R w250 62 w1"},
      {"MNCD", "60 w438 R w63 62 w1"},     // 437.5 and 62.5 round half up
      {"MLCD", "60 w500 R w1 62 w1"},
      {"L0CEG", "60 64 67 w1"},            // length 0: a chord
      {"O7C", "60 w1"},                    // O takes no 7: the 7 is skipped
      {"OC", "60 w1"},
      {"C4", "60 w1"},                     // the digit is no length
      {"HXC Z!", "60 w1"},
      {"VFCVQD", "60 w500 62 w1"},         // volume marks change nothing
      {"MXC", "60 w1"},
      {"", "w1"},
      {"CT60D", "60 w1000 62 w1"},         // the last T sets every note's tempo
  };
  for (const Case& c : cases) {
    player.settings = PlaySettings{};
    EXPECT_EQ(Play(c.text), c.steps) << c.text;
  }
}

TEST_F(PlayFixture, SettingsLastFromOneStringToTheNext) {
  Play("O2");
  EXPECT_EQ(Play("C"), "48 w1");
  Play("T240L8MS");
  EXPECT_EQ(Play("CC"), "48 w63 R w63 48 w1");
  EXPECT_EQ(player.settings.tempo, 240);
}

TEST_F(PlayFixture, EachEntryLetsEventsRunAndLogsTwoLines) {
  Play("CP");
  EXPECT_EQ(pendingRuns, 2);
  EXPECT_EQ(midi.MidiEventLog, " 145, 60, 127\r\n1 60 127\r\n");
}

TEST_F(PlayFixture, NotesAboveTheMidiRangeAreLoggedButNotSent) {
  EXPECT_EQ(Play("N105C"), "w500 60 w1");
  EXPECT_EQ(midi.MidiEventLog.rfind(" 145, 128, 127\r\n1 128 127\r\n 145, 60,", 0), 0u);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PlayFixture, OutOfRangeNumbersNeitherStallNorOverflow) {
  EXPECT_EQ(Play("T0CD"), "60 w500 62 w1");  // tempo 0 is refused, not divided by
  player.settings = PlaySettings{};
  EXPECT_EQ(Play("T99999999999CD"), "60 w2 62 w1");  // saturates at 32767
  player.settings = PlaySettings{};
  Play("N99999999999");
  EXPECT_NE(midi.MidiEventLog.find("1 32790 127"), std::string::npos);
}

TEST_F(PlayFixture, APlayStartedDuringAWaitChangesTheRemainingTempo) {
  duringWait = [this] { player.PlayString("T60"); };
  EXPECT_EQ(Play("CDE"), "60 w500 w1 62 w1000 64 w1");
}

TEST_F(PlayFixture, WithNoOutputEveryNoteShowsTheErrorBox) {
  midi.MidiOutCloseDevice();
  Play("CDE");
  EXPECT_EQ(dialogs.shown.size(), 3u);
}

}  // namespace
}  // namespace vor
