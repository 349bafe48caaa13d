#include "midi.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <algorithm>

#include "notices.h"

namespace vor {

std::string MidiResultText(int code) {
  switch (code) {
    case kMidiOk: return "The MIDI call succeeded.";
    case kMidiBadDeviceId: return "There is no MIDI output device with that number.";
    case kMidiInvalidHandle: return "No MIDI output device is open.";
    default: return "The MIDI output device reported an error.";
  }
}

// RtMidi

struct RtMidiOutput::Impl {
  std::unique_ptr<RtMidiOut> out;
  std::string lastError;  // the sequencer's own words for the last failure
  bool failed = false;
  MidiHandle open = 0;
  MidiHandle next = 1;

  // Runs one RtMidi call; its errors and warnings come back through the callback
  // (or, from the constructor, as exceptions) and count as a failure of the call.
  template <class F>
  int Guard(F f) {
    failed = false;
    try {
      f();
    } catch (const RtMidiError& e) {
      lastError = e.getMessage();
      failed = true;
    }
    return failed ? kMidiError : kMidiOk;
  }
};

namespace {
void OnRtMidiError(RtMidiError::Type type, const std::string& text, void* user) {
  if (type == RtMidiError::DEBUG_WARNING) return;
  auto* impl = static_cast<RtMidiOutput::Impl*>(user);
  impl->lastError = text;
  impl->failed = true;
}
}  // namespace

namespace {
// Whether the ALSA sequencer opens; why not, in ALSA's words, when it does not. RtMidi
// would print its own lines about it before it throws, so it is asked only when there
// is a sequencer to talk to.
bool SequencerOpens(std::string& why) {
  AlsaErrorCapture alsa;
  snd_seq_t* seq = nullptr;
  const int rc = snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0);
  if (rc >= 0) {
    snd_seq_close(seq);
    return true;
  }
  why = "the ALSA sequencer does not open (" + alsa.Why(rc) + ")";
  return false;
}
}  // namespace

RtMidiOutput::RtMidiOutput(const std::function<void(const std::string&)>& notice)
    : impl_(std::make_unique<Impl>()) {
  // With no sequencer there are no devices, and every open fails.
  if (!SequencerOpens(impl_->lastError)) {
    if (notice) notice("no MIDI output: " + impl_->lastError);
    return;
  }
  impl_->Guard([&] { impl_->out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Vornodeterm"); });
  if (impl_->out) impl_->out->setErrorCallback(&OnRtMidiError, impl_.get());
  if (notice && DeviceCount() == 0)
    notice("no MIDI output: the ALSA sequencer has no output port" +
           (impl_->lastError.empty() ? std::string() : " (" + impl_->lastError + ")"));
}

RtMidiOutput::~RtMidiOutput() = default;

int RtMidiOutput::DeviceCount() {
  if (!impl_->out) return 0;
  unsigned count = 0;
  if (impl_->Guard([&] { count = impl_->out->getPortCount(); }) != kMidiOk) return 0;
  return static_cast<int>(count);
}

std::optional<std::string> RtMidiOutput::DeviceName(int id) {
  const int count = DeviceCount();
  if (id == kMidiMapper) {
    if (count < 1) return std::nullopt;
    return std::string("MIDI Mapper");
  }
  if (id < 0 || id >= count) return std::nullopt;
  std::string name;
  if (impl_->Guard([&] { name = impl_->out->getPortName(static_cast<unsigned>(id)); }) != kMidiOk ||
      name.empty())
    return std::nullopt;
  return name.substr(0, 31);  // the old capability record held 32 characters
}

int RtMidiOutput::Open(int id, MidiHandle& handle) {
  handle = 0;
  const int count = DeviceCount();
  const int port = id == kMidiMapper ? 0 : id;
  if (!impl_->out || port < 0 || port >= count) return kMidiBadDeviceId;
  const int r = impl_->Guard([&] {
    if (impl_->out->isPortOpen()) impl_->out->closePort();
    impl_->out->openPort(static_cast<unsigned>(port), "Vornodeterm output");
  });
  if (r != kMidiOk || !impl_->out->isPortOpen()) return kMidiError;
  impl_->open = impl_->next++;
  handle = impl_->open;
  return kMidiOk;
}

int RtMidiOutput::Close(MidiHandle handle) {
  if (!impl_->out || handle == 0 || handle != impl_->open) return kMidiInvalidHandle;
  impl_->open = 0;
  return impl_->Guard([&] { impl_->out->closePort(); });
}

int RtMidiOutput::ShortMessage(MidiHandle handle, uint32_t word) {
  if (!impl_->out || handle == 0 || handle != impl_->open) return kMidiInvalidHandle;
  const unsigned char status = word & 0xFF;
  std::vector<unsigned char> bytes{status, static_cast<unsigned char>((word >> 8) & 0xFF)};
  // Program change and channel pressure carry one data byte; the rest two.
  const unsigned kind = status & 0xF0;
  if (kind != 0xC0 && kind != 0xD0) bytes.push_back(static_cast<unsigned char>((word >> 16) & 0xFF));
  return impl_->Guard([&] { impl_->out->sendMessage(&bytes); });
}

int RtMidiOutput::Reset(MidiHandle handle) {
  if (!impl_->out || handle == 0 || handle != impl_->open) return kMidiInvalidHandle;
  // A sequencer port has no reset of its own: all notes off and all sound off on
  // every channel silence it the same way.
  for (unsigned char ch = 0; ch < 16; ++ch) {
    for (unsigned char controller : {123, 120}) {
      std::vector<unsigned char> bytes{static_cast<unsigned char>(0xB0 | ch), controller, 0};
      if (impl_->Guard([&] { impl_->out->sendMessage(&bytes); }) != kMidiOk) return kMidiError;
    }
  }
  return kMidiOk;
}

std::string RtMidiOutput::ErrorText(int code) {
  std::string text = MidiResultText(code);
  if (code == kMidiBadDeviceId && DeviceCount() == 0) text += " No MIDI output port is available.";
  if (code != kMidiOk && !impl_->lastError.empty()) text += " " + impl_->lastError;
  return text;
}

// Recording

std::optional<std::string> RecordingMidiOutput::DeviceName(int id) {
  if (std::find(unreadable.begin(), unreadable.end(), id) != unreadable.end()) return std::nullopt;
  if (id == kMidiMapper) {
    if (devices.empty()) return std::nullopt;
    return std::string("MIDI Mapper");
  }
  if (id < 0 || id >= DeviceCount()) return std::nullopt;
  return devices[static_cast<size_t>(id)];
}

int RecordingMidiOutput::Open(int id, MidiHandle& handle) {
  sent.push_back({Sent::Open, id, 0});
  handle = 0;
  if (id < kMidiMapper || id >= DeviceCount() || devices.empty()) return kMidiBadDeviceId;
  open = handle = nextHandle++;
  return kMidiOk;
}

int RecordingMidiOutput::Close(MidiHandle handle) {
  sent.push_back({Sent::Close, 0, 0});
  if (handle == 0 || handle != open) return kMidiInvalidHandle;
  open = 0;
  const int r = failNextClose;
  failNextClose = kMidiOk;
  return r;
}

int RecordingMidiOutput::ShortMessage(MidiHandle handle, uint32_t word) {
  sent.push_back({Sent::Message, 0, word});
  return handle != 0 && handle == open ? kMidiOk : kMidiInvalidHandle;
}

int RecordingMidiOutput::Reset(MidiHandle handle) {
  sent.push_back({Sent::Reset, 0, 0});
  return handle != 0 && handle == open ? kMidiOk : kMidiInvalidHandle;
}

std::string RecordingMidiOutput::ErrorText(int code) { return MidiResultText(code); }

std::vector<uint32_t> RecordingMidiOutput::Messages() const {
  std::vector<uint32_t> words;
  for (const Sent& s : sent)
    if (s.kind == Sent::Message) words.push_back(s.word);
  return words;
}

}  // namespace vor
