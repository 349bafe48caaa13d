// MIDI output devices. The interface keeps the old multimedia calls' shape (device
// count, capabilities, open by id with -1 for the mapper, short message, reset, error
// text from a result code), so the MIDI layer above it reads as its callers expect.
// RtMidiOutput drives ALSA sequencer ports through RtMidi; RecordingMidiOutput stands
// in where no synthesiser exists (tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vor {

using MidiHandle = uintptr_t;  // 0: none

// Result codes (0 is success).
constexpr int kMidiOk = 0;
constexpr int kMidiError = 1;          // the device refused or failed
constexpr int kMidiBadDeviceId = 2;    // no such device
constexpr int kMidiInvalidHandle = 5;  // no output open under that handle
constexpr int kMidiMapper = -1;

class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  virtual int DeviceCount() = 0;
  // The product name of device id (-1: the mapper); nullopt when it cannot be read.
  virtual std::optional<std::string> DeviceName(int id) = 0;
  virtual int Open(int id, MidiHandle& handle) = 0;
  virtual int Close(MidiHandle handle) = 0;
  virtual int ShortMessage(MidiHandle handle, uint32_t word) = 0;
  // Turns off every sounding note on every channel.
  virtual int Reset(MidiHandle handle) = 0;
  virtual std::string ErrorText(int code) = 0;
};

// ALSA sequencer ports through RtMidi. The mapper is the first port. With no
// sequencer or no port, every open fails with an error text; notice (if given) hears
// once, at construction, that there is no output.
class RtMidiOutput : public MidiOutput {
 public:
  explicit RtMidiOutput(const std::function<void(const std::string&)>& notice = {});
  ~RtMidiOutput() override;
  int DeviceCount() override;
  std::optional<std::string> DeviceName(int id) override;
  int Open(int id, MidiHandle& handle) override;
  int Close(MidiHandle handle) override;
  int ShortMessage(MidiHandle handle, uint32_t word) override;
  int Reset(MidiHandle handle) override;
  std::string ErrorText(int code) override;

  struct Impl;  // RtMidi's port and the last failure (named here for its error callback)

 private:
  std::unique_ptr<Impl> impl_;
};

// Records what was sent. Devices are named by the test; the mapper exists when at
// least one device does, as on the old platform.
class RecordingMidiOutput : public MidiOutput {
 public:
  struct Sent {
    enum Kind { Open, Close, Message, Reset } kind;
    int value = 0;        // device id for Open
    uint32_t word = 0;    // packed message for Message
    bool operator==(const Sent&) const = default;
  };
  int DeviceCount() override { return static_cast<int>(devices.size()); }
  std::optional<std::string> DeviceName(int id) override;
  int Open(int id, MidiHandle& handle) override;
  int Close(MidiHandle handle) override;
  int ShortMessage(MidiHandle handle, uint32_t word) override;
  int Reset(MidiHandle handle) override;
  std::string ErrorText(int code) override;

  std::vector<std::string> devices;
  std::vector<int> unreadable;      // ids whose capabilities cannot be read
  int failNextClose = kMidiOk;      // result of the next close
  std::vector<Sent> sent;
  MidiHandle open = 0;
  MidiHandle nextHandle = 0x100;

  // The message words sent, in order.
  std::vector<uint32_t> Messages() const;
};

// Text of a result code, shared by both backends.
std::string MidiResultText(int code);

}  // namespace vor
