// The sound and joystick devices of one host and the state that goes with them: the
// MIDI output with its note log, the PLAY settings, the joysticks. One per host; the
// media windows and the interpreter's hooks reach them through Host::media.
#pragma once

#include <memory>

#include "dde_link.h"
#include "joystick.h"
#include "midi.h"
#include "midi_out.h"
#include "play_music.h"
#include "tone.h"

namespace vor {

struct Host;

class MediaDevices {
 public:
  // Devices left null get the real ones (RtMidi over ALSA, /dev/input/js*).
  explicit MediaDevices(Host& host, std::unique_ptr<MidiOutput> midiPort = nullptr,
                        std::unique_ptr<JoystickSource> joysticks = nullptr,
                        std::unique_ptr<TonePlayer> tone = nullptr);
  MediaDevices(const MediaDevices&) = delete;
  MediaDevices& operator=(const MediaDevices&) = delete;

  // Replaces a device (tests); an open MIDI output is forgotten.
  void UseMidiPort(std::unique_ptr<MidiOutput> port);
  void UseJoysticks(std::unique_ptr<JoystickSource> joysticks);
  void UseTone(std::unique_ptr<TonePlayer> tone) { tone_ = std::move(tone); }
  void UseSpreadsheet(std::unique_ptr<DdeLink> link) { spreadsheet_ = std::move(link); }

  void PollJoysticks();

  // A caller's PLAY: read now (its settings take effect at once), played later by
  // StepCallerMusic; a string the queue has no room for is dropped with a console note.
  // True when something was queued (the owner's timer should run).
  bool QueueCallerMusic(const std::string& channel, const std::string& text);
  // Plays what is due; the ms until the next step, or -1 when nothing waits. A failure
  // (no MIDI output) shows no box: it is said as a console note once per string.
  int StepCallerMusic();

  MidiOutput& midiPort() { return *midiPort_; }
  JoystickSource& joysticks() { return *joysticks_; }
  // The speaker: returns when the tone has ended.
  TonePlayer& tone() { return *tone_; }
  // The outside spreadsheet the spreadsheet link window reaches.
  DdeLink& spreadsheet() { return *spreadsheet_; }

 private:
  Host& host_;
  std::unique_ptr<MidiOutput> midiPort_;
  std::unique_ptr<JoystickSource> joysticks_;
  std::unique_ptr<TonePlayer> tone_;
  std::unique_ptr<DdeLink> spreadsheet_ = std::make_unique<NoDdeServer>();

 public:
  MidiOut midi;
  MusicPlayer player;
  PlayQueue callerMusic;
};

}  // namespace vor
