#include "media_devices.h"

#include "host.h"
#include "joystick_poll.h"

namespace vor {

MediaDevices::MediaDevices(Host& host, std::unique_ptr<MidiOutput> midiPort,
                           std::unique_ptr<JoystickSource> joysticks,
                           std::unique_ptr<TonePlayer> tone)
    : host_(host),
      midiPort_(midiPort ? std::move(midiPort) : std::make_unique<RtMidiOutput>()),
      joysticks_(joysticks ? std::move(joysticks) : std::make_unique<LinuxJoysticks>()),
      tone_(tone ? std::move(tone) : std::make_unique<AlsaTone>()),
      midi(*midiPort_, host.dialogs),
      player(
          midi, [&host](int ms) { host.events.Wait(ms); }, [&host] { host.events.RunPending(); }) {}

void MediaDevices::UseMidiPort(std::unique_ptr<MidiOutput> port) {
  midiPort_ = std::move(port);
  midi.SetPort(*midiPort_);
}

void MediaDevices::UseJoysticks(std::unique_ptr<JoystickSource> joysticks) {
  joysticks_ = std::move(joysticks);
}

void MediaDevices::PollJoysticks() { getjoyvalues(host_.state, *joysticks_); }

}  // namespace vor
