/*
 * Sends MIDI channel messages through a replaceable port. The free functions build a status byte
 * and data bytes and pass them to MidiOutSend, which checks the ranges, packs them into one number
 * and hands it to the port. MidiOut keeps one open handle, 0 meaning closed, and a failing call on
 * the port is shown by MidiOutShowError.
 */
#include "midi_out.h"

#include "dialogs.h"
#include "tokens.h"

namespace vor {

std::vector<MidiDeviceEntry> MidiOut::MidiOutListDevices() {
  std::vector<MidiDeviceEntry> list;
  if (auto name = port_->DeviceName(kMidiMapper)) list.push_back({*name, kMidiMapper});
  const int count = port_->DeviceCount();
  for (int id = 0; id < count; ++id)
    if (auto name = port_->DeviceName(id)) list.push_back({*name, id});
  return list;
}

bool MidiOut::MidiOutOpenDevice(int16_t deviceId) {
  MidiOutCloseDevice();
  MidiHandle handle = 0;
  const int r = port_->Open(deviceId, handle);
  if (r != kMidiOk) {
    MidiOutShowError(r);
    return false;
  }
  MidiOutHandle = handle;
  // A port that reports success but leaves the handle at 0 counts as not opened.
  return handle != 0;
}

void MidiOut::MidiOutCloseDevice() {
  if (MidiOutHandle == 0) return;
  const int r = port_->Close(MidiOutHandle);
  if (r != kMidiOk) MidiOutShowError(r);
  // The handle is forgotten even when closing failed, so a later open or close does not try it
  // again.
  MidiOutHandle = 0;
}

void MidiOut::MidiOutSend(int16_t status, int16_t data1, int16_t data2) {
  // A data byte above 127 (a PLAY note above 127) would reach the synthesiser as
  // another message's status byte: such a message is not sent.
  if (status < 128 || status > 255 || data1 < 0 || data1 > 127 || data2 < 0 || data2 > 127) return;
  const int r = port_->ShortMessage(MidiOutHandle, PackMidiMessage(status, data1, data2));
  if (r != kMidiOk) MidiOutShowError(r);
}

void MidiOut::MidiOutShowError(int resultCode) {
  std::string text = port_->ErrorText(resultCode);
  if (text.size() > 127) text.resize(127);  // the old text buffer held 128 characters
  dialogs_.Message(text, "", DialogButtons::Ok, DialogIcon::None);
}

void MidiOut::MidiOutReset() { port_->Reset(MidiOutHandle); }

// The status goes in the lowest byte: 144, 60, 127 gives 144 + 15360 + 8323072 = 8338576, or
// 0x7F3C90. The ranges must have been checked before, as MidiOutSend does.
uint32_t PackMidiMessage(int16_t status, int16_t data1, int16_t data2) {
  return static_cast<uint32_t>(status) + static_cast<uint32_t>(data1) * 256u +
         static_cast<uint32_t>(data2) * 65536u;
}

namespace {

// A channel past 15 would turn the message into another kind: it is not sent.
void SendOnChannel(MidiOut& m, int kind, int16_t channel, int16_t data1, int16_t data2) {
  // For instance, 144 + 16 would be 160, a key pressure message on channel 0.
  if (channel < 0 || channel > 15) return;
  m.MidiOutSend(static_cast<int16_t>(kind + channel), data1, data2);
}

}  // namespace

void SendNoteOnAndRecord(MidiOut& m, int16_t channel, int16_t note, int16_t velocity) {
  const int16_t status = static_cast<int16_t>(144 + channel);
  SendOnChannel(m, 144, channel, note, velocity);
  // The line is logged whether or not the message went out: note 130 is refused by MidiOutSend but
  // still logged as "144,130,127".
  m.MidiEventLog += DecimalText(status) + "," + DecimalText(note) + "," + DecimalText(velocity) + "\r\n";
}

void SendNoteOff(MidiOut& m, int16_t channel, int16_t note) {
  // In MIDI a note-on with velocity 0 ends the note.
  SendOnChannel(m, 144, channel, note, 0);
}

void SendControlChange(MidiOut& m, int16_t channel, int16_t controller, int16_t value) {
  SendOnChannel(m, 176, channel, controller, value);
}

void SelectBankAndProgram(MidiOut& m, int16_t channel, int16_t bank, int16_t program) {
  // The bank must go first, because a synthesiser applies it at the next program change. That
  // message has one data byte, so the last 0 is filler.
  SendControlChange(m, channel, 0, bank);
  SendOnChannel(m, 192, channel, program, 0);
}

void SplitFourteenBit(int32_t value, int16_t& high, int16_t& low) {
  low = static_cast<int16_t>(value & 127);
  // The mask keeps bits 7 to 14, so high can exceed 127: 16384 gives 128 and 0, which
  // SendPitchBend cuts to 0 and 0. The centre, 8192, gives 64 and 0.
  high = static_cast<int16_t>((value & 32640) / 128);
}

void SendPitchBend(MidiOut& m, int16_t channel, int32_t value) {
  int16_t high = 0, low = 0;
  SplitFourteenBit(value, high, low);
  // Bits above the fourteenth are dropped: 16384 bends like 0.
  SendOnChannel(m, 224, channel, static_cast<int16_t>(low & 127), static_cast<int16_t>(high & 127));
}

void SendPitchBendBytes(MidiOut& m, int16_t channel, int16_t low, int16_t high) {
  // Nothing is masked here: a byte above 127 makes MidiOutSend drop the message.
  SendOnChannel(m, 224, channel, low, high);
}

void SilenceAllChannels(MidiOut& m) {
  for (int16_t ch = 0; ch < 16; ++ch) {
    SendControlChange(m, ch, 120, 0);
    SendControlChange(m, ch, 123, 0);
  }
}

void SendAllSoundOff(MidiOut& m, int16_t channel) { SendControlChange(m, channel, 120, 0); }

void ResetAllControllers(MidiOut& m) {
  for (int16_t ch = 0; ch < 16; ++ch) SendControlChange(m, ch, 121, 0);
}

// status is the full status byte, such as 176 for channel 0, not a channel number. Controllers 101
// and 100 choose the parameter and must precede 6 and 38, which write its value.
void SetRegisteredParameter(MidiOut& m, int16_t status, int16_t numberHigh, int16_t numberLow,
                            int16_t dataHigh, int16_t dataLow) {
  m.MidiOutSend(status, 101, numberHigh);
  m.MidiOutSend(status, 100, numberLow);
  m.MidiOutSend(status, 6, dataHigh);
  m.MidiOutSend(status, 38, dataLow);
}

}  // namespace vor
