// The MIDI layer: channel messages as packed words on a recording device, the device
// list, open/close and the error boxes of failing calls.
#include <gtest/gtest.h>

#include "dialogs.h"
#include "midi.h"
#include "midi_out.h"

namespace vor {
namespace {

// Packs a short MIDI message as the device layer gets it: the status in the lowest byte, the first
// data byte above it, then the second. Word(144, 60, 127) is 144 + 15360 + 8323072 = 8338576.
uint32_t Word(int status, int d1, int d2) { return static_cast<uint32_t>(status + d1 * 256 + d2 * 65536); }

// The members are built in the order they stand, so port and dialogs must come before midi, which
// is given both and goes on using them.
struct MidiFixture : ::testing::Test {
  RecordingMidiOutput port;
  ScriptedDialogs dialogs;
  MidiOut midi{port, dialogs};
  // Clears the record after opening, so a test sees only its own messages. A failed ASSERT here
  // leaves this helper only, and the calling test runs on.
  void OpenFirst() {
    port.devices = {"Synth A", "Synth B"};
    ASSERT_TRUE(midi.MidiOutOpenDevice(0));
    port.sent.clear();
  }
};

TEST_F(MidiFixture, PitchBendSplitsFourteenBitsIntoTwoDataBytes) {
  OpenFirst();
  struct Case { int32_t value; int low, high; };
  // The low seven bits go first: 129 is 1 * 128 + 1 and gives 1, 1, while 8192 is 64 * 128 and
  // gives 0, 64. 16384 needs a fifteenth bit, which is dropped, so it gives 0, 0.
  for (Case c : {Case{8192, 0, 64}, Case{16383, 127, 127}, Case{16384, 0, 0}, Case{0, 0, 0}, Case{129, 1, 1}}) {
    port.sent.clear();
    SendPitchBend(midi, 3, c.value);
    EXPECT_EQ(port.Messages(), std::vector<uint32_t>{Word(227, c.low, c.high)}) << c.value;
  }
}

TEST_F(MidiFixture, ChannelMessagesPackStatusAndDataBytes) {
  OpenFirst();
  SendNoteOff(midi, 2, 60);
  SelectBankAndProgram(midi, 0, 0, 5);
  // Takes a whole status byte where the calls around it take a channel: 0xB4 is 176 + 4, a control
  // change on channel 4.
  SetRegisteredParameter(midi, 0xB4, 0, 1, 2, 3);
  SendAllSoundOff(midi, 15);
  EXPECT_EQ(port.Messages(), (std::vector<uint32_t>{
                                 Word(146, 60, 0),                     // note off is a note on at 0
                                 Word(176, 0, 0), Word(192, 5, 0),     // bank, then program
                                 Word(0xB4, 101, 0), Word(0xB4, 100, 1), Word(0xB4, 6, 2),
                                 Word(0xB4, 38, 3),                    // status taken as given
                                 Word(191, 120, 0)}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MidiFixture, SilenceAndResetCoverAllSixteenChannels) {
  OpenFirst();
  SilenceAllChannels(midi);
  ResetAllControllers(midi);
  auto words = port.Messages();
  // Two messages for each of 16 channels from the silencing and one each from the reset: 32 + 16 =
  // 48. Each channel gets 120 and then 123 before the next one's turn, so words[31] is channel
  // 15's 123.
  ASSERT_EQ(words.size(), 48u);
  EXPECT_EQ(words[0], Word(176, 120, 0));
  EXPECT_EQ(words[1], Word(176, 123, 0));
  EXPECT_EQ(words[31], Word(191, 123, 0));
  EXPECT_EQ(words[32], Word(176, 121, 0));
  EXPECT_EQ(words[47], Word(191, 121, 0));
}

TEST_F(MidiFixture, NoteOnIsLoggedAfterTheSendEvenWhenItFails) {
  SendNoteOnAndRecord(midi, 0, 60, 127);  // no output open
  EXPECT_EQ(midi.MidiEventLog, " 144, 60, 127\r\n");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, port.ErrorText(kMidiInvalidHandle));
  EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
}

TEST_F(MidiFixture, WithNoOutputEachMessageShowsItsOwnBox) {
  SilenceAllChannels(midi);
  // Two messages on each of 16 channels; a failed send does not end the loop.
  EXPECT_EQ(dialogs.shown.size(), 32u);
}

TEST_F(MidiFixture, DataOutsideTheSevenBitRangeIsNotSent) {
  OpenFirst();
  SendNoteOnAndRecord(midi, 1, 128, 127);
  SendNoteOnAndRecord(midi, 16, 60, 127);  // status 160 is another kind of message
  SendControlChange(midi, 0, 7, -1);
  // Out-of-range data is dropped without a box, unlike a send with no output open. The two notes
  // are still logged, the control change is not.
  EXPECT_TRUE(port.Messages().empty());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(midi.MidiEventLog, " 145, 128, 127\r\n 160, 60, 127\r\n");
}

TEST_F(MidiFixture, DeviceListPutsTheMapperFirstAndSkipsUnreadableDevices) {
  port.devices = {"Synth A", "Broken", "Synth C"};
  port.unreadable = {1};
  auto list = midi.MidiOutListDevices();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, -1);
  EXPECT_EQ(list[1].name, "Synth A");
  // The id is the device's own number, not its place in the list: Synth C stays 2 although device
  // 1 was skipped.
  EXPECT_EQ(list[2].id, 2);
  EXPECT_TRUE(dialogs.shown.empty());

  port.devices.clear();
  // With no devices the mapper entry is left out too.
  EXPECT_TRUE(midi.MidiOutListDevices().empty());
}

TEST_F(MidiFixture, OpeningClosesTheOpenOutputFirst) {
  port.devices = {"Synth A"};
  ASSERT_TRUE(midi.MidiOutOpenDevice(-1));
  ASSERT_TRUE(midi.MidiOutOpenDevice(0));
  using S = RecordingMidiOutput::Sent;
  EXPECT_EQ(port.sent, (std::vector<S>{{S::Open, -1, 0}, {S::Close, 0, 0}, {S::Open, 0, 0}}));
  EXPECT_EQ(midi.MidiOutHandle, port.open);
}

TEST_F(MidiFixture, FailedOpenShowsTheTextAndLeavesNoOutput) {
  EXPECT_FALSE(midi.MidiOutOpenDevice(-1));  // no devices at all
  EXPECT_EQ(midi.MidiOutHandle, 0u);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, MidiResultText(kMidiBadDeviceId));
}

TEST_F(MidiFixture, FailedCloseStillForgetsTheOutputAndASecondCloseDoesNothing) {
  OpenFirst();
  port.failNextClose = kMidiError;
  midi.MidiOutCloseDevice();
  EXPECT_EQ(midi.MidiOutHandle, 0u);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  midi.MidiOutCloseDevice();
  // OpenFirst cleared the record, so the single entry is the first close. The handle was already 0
  // at the second call, which therefore reaches neither the device nor the dialogs.
  EXPECT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

// The real backend over the ALSA sequencer. Where no sequencer or port exists (as on a
// build machine), opening fails with a readable text and the failure path runs.
TEST(RtMidiBackend, WithoutPortsOpeningFailsWithAnErrorText) {
  RtMidiOutput port;
  if (port.DeviceCount() > 0) GTEST_SKIP() << "a MIDI output port exists here";
  ScriptedDialogs dialogs;
  MidiOut midi(port, dialogs);
  EXPECT_TRUE(midi.MidiOutListDevices().empty());
  EXPECT_FALSE(midi.MidiOutOpenDevice(-1));
  SendNoteOnAndRecord(midi, 0, 60, 127);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_NE(dialogs.shown[0].text.find("No MIDI output port"), std::string::npos);
  // rfind with position 0 tests how the text begins, so the backend may add details after the
  // common message.
  EXPECT_EQ(dialogs.shown[1].text.rfind(MidiResultText(kMidiInvalidHandle), 0), 0u);
}

}  // namespace
}  // namespace vor
