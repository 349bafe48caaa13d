// The host's one MIDI output and the channel messages built on it. MidiOut owns the
// open device (MidiOutHandle) and the note log (MidiEventLog); a failing platform call
// shows the platform's text in a message box and the caller carries on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midi.h"

namespace vor {

class Dialogs;

struct MidiDeviceEntry {
  std::string name;
  int id = 0;  // -1: the mapper
};

class MidiOut {
 public:
  MidiOut(MidiOutput& port, Dialogs& dialogs) : port_(&port), dialogs_(dialogs) {}

  // The device list: the mapper first when it can be read, then devices 0..count-1;
  // a device whose name cannot be read is left out.
  std::vector<MidiDeviceEntry> MidiOutListDevices();
  // Closes any open output, then opens the device; true when it opened.
  bool MidiOutOpenDevice(int16_t deviceId);
  void MidiOutCloseDevice();
  void MidiOutSend(int16_t status, int16_t data1, int16_t data2);
  void MidiOutShowError(int resultCode);
  void MidiOutReset();  // every sounding note off; its result is not looked at

  MidiHandle MidiOutHandle = 0;
  std::string MidiEventLog;

  // Swaps the device layer (the open output, if any, is forgotten, not closed).
  void SetPort(MidiOutput& port) {
    port_ = &port;
    MidiOutHandle = 0;
  }
  MidiOutput& Port() { return *port_; }

 private:
  MidiOutput* port_;
  Dialogs& dialogs_;
};

uint32_t PackMidiMessage(int16_t status, int16_t data1, int16_t data2);

// Channel messages (MIDI 1.0). Channel 0..15; notes, velocities, controllers, values 0..127.
void SendNoteOnAndRecord(MidiOut& m, int16_t channel, int16_t note, int16_t velocity);
void SendNoteOff(MidiOut& m, int16_t channel, int16_t note);
void SendControlChange(MidiOut& m, int16_t channel, int16_t controller, int16_t value);
void SelectBankAndProgram(MidiOut& m, int16_t channel, int16_t bank, int16_t program);
void SendPitchBend(MidiOut& m, int16_t channel, int32_t value);
void SplitFourteenBit(int32_t value, int16_t& high, int16_t& low);
void SendPitchBendBytes(MidiOut& m, int16_t channel, int16_t low, int16_t high);
void SilenceAllChannels(MidiOut& m);
void SendAllSoundOff(MidiOut& m, int16_t channel);
void ResetAllControllers(MidiOut& m);
void SetRegisteredParameter(MidiOut& m, int16_t status, int16_t numberHigh, int16_t numberLow,
                            int16_t dataHigh, int16_t dataLow);

}  // namespace vor
