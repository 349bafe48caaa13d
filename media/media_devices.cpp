/*
 * Holds the MIDI, joystick and tone devices of a host and feeds callers' PLAY strings to the
 * shared player. QueueCallerMusic parses a string on arrival, and StepCallerMusic plays what is
 * due later, so the caller does not wait. Both read the same monotonic clock.
 */
#include "media_devices.h"

#include "host.h"
#include "joystick_poll.h"

namespace vor {

// Members are built in the order the class declares them, not the order written here: midiPort_
// has to stay declared before midi, and midi before player, as each is handed to the next.
MediaDevices::MediaDevices(Host& host, std::unique_ptr<MidiOutput> midiPort,
                           std::unique_ptr<JoystickSource> joysticks,
                           std::unique_ptr<TonePlayer> tone)
    : host_(host),
      midiPort_(midiPort ? std::move(midiPort)
                         : std::make_unique<RtMidiOutput>(host.profile.deviceNotice)),
      joysticks_(joysticks ? std::move(joysticks) : std::make_unique<LinuxJoysticks>()),
      tone_(tone ? std::move(tone) : std::make_unique<AlsaTone>(host.profile.deviceNotice)),
      midi(*midiPort_, host.dialogs),
      player(
          midi, [&host](int ms) { host.events.Wait(ms); }, [&host] { host.events.RunPending(); }) {}

// The assignment destroys the old port, so midi must be pointed at the new one before its next
// call. port must not be null, since it is dereferenced here.
void MediaDevices::UseMidiPort(std::unique_ptr<MidiOutput> port) {
  midiPort_ = std::move(port);
  midi.SetPort(*midiPort_);
}

void MediaDevices::UseJoysticks(std::unique_ptr<JoystickSource> joysticks) {
  joysticks_ = std::move(joysticks);
}

void MediaDevices::PollJoysticks() { getjoyvalues(host_.state, *joysticks_); }

bool MediaDevices::QueueCallerMusic(const std::string& channel, const std::string& text) {
  if (callerMusic.Add(channel, ReadPlayString(text, player.settings), host_.clock.MonotonicMs()))
    return true;
  AppendConsoleLine(host_.state, channel + " PLAY: music waiting already, this string was dropped");
  return false;
}

int MediaDevices::StepCallerMusic() {
  if (callerMusic.Empty()) return -1;
  // The operator's own PLAY is under way (this runs inside its wait): the queue holds.
  if (player.Playing()) return 10;
  // Nobody answers a box for a caller's music; each string says its first one once.
  return callerMusic.Step(host_.clock.MonotonicMs(), player,
                          [this](const std::string& channel, bool& said,
                                 const std::function<void()>& step) {
                            AskerScope caller(host_, Asker::Line, channel, "PLAY", &said);
                            step();
                          });
}

}  // namespace vor
