/*
 * Fills the window table with a maker for each media window and sets the hooks through which
 * statements reach the devices and those windows. The makers and hooks run long after this call
 * and hold host and windows by reference, so both must outlive them. Most device hooks check
 * host.media when they run and do nothing without it. Callers' music goes through a queue and a
 * timer, while the operator's PLAY goes straight to the player.
 */
#include "media_registry.h"

#include <QPointer>
#include <QTimer>

#include "calculator_window.h"
#include "host.h"
#include "host_windows.h"
#include "joystick_window.h"
#include "media_devices.h"
#include "midi_window.h"
#include "keyboard_window.h"
#include "play_window.h"
#include "program_picker_window.h"
#include "speech_window.h"
#include "spreadsheet_window.h"
#include "tone_window.h"

namespace vor {

namespace {

// Makes a window and lets it hear when a statement changed what it shows.
template <class W>
void RegisterShowing(Host& host, HostWindows& windows, WindowId which) {
  windows.Register(which, [&host, &windows, which](int) -> QWidget* {
    auto* w = new W(host);
    // The listener stays in the list after its window is gone; QPointer turns null then, so the
    // test below skips a deleted window.
    QPointer<W> p(w);
    windows.textListeners.push_back([p, which](WindowId id) {
      if (p && id == which) p->TextStoreChanged();
    });
    return w;
  });
}

}  // namespace

void RegisterMediaWindows(Host& host, HostWindows& windows, const MediaBuild& build) {
  // Devices already set on the host are kept; the real ones are made just when there are none.
  if (!host.media) host.media = std::make_shared<MediaDevices>(host);

  windows.hooks.playMusic = [&host](const std::string& music) {
    if (host.media) host.media->player.PlayString(music);
  };
  // One timer plays the callers' queued music; it runs only while something waits.
  auto musicTimer = std::make_shared<QTimer>();
  musicTimer->setSingleShot(true);
  musicTimer->setTimerType(Qt::PreciseTimer);
  // The slot holds a plain pointer: a shared_ptr here would make the timer own itself and never be
  // freed. The queueMusic hook below holds the shared_ptr that keeps it alive.
  QObject::connect(musicTimer.get(), &QTimer::timeout, [&host, t = musicTimer.get()] {
    const int next = host.media ? host.media->StepCallerMusic() : -1;
    // The timer is single-shot, so it has to be started again for the next step. While the
    // operator's PLAY runs the answer is 10 and the queue is looked at again in 10 ms; -1 lets the
    // timer stop.
    if (next >= 0) t->start(next);
  });
  windows.hooks.queueMusic = [&host, musicTimer](const std::string& channel,
                                                 const std::string& music) {
    // A running timer keeps its due time. Otherwise 0 ms plays the first step from the event loop,
    // after this hook has returned.
    if (host.media && host.media->QueueCallerMusic(channel, music) && !musicTimer->isActive())
      musicTimer->start(0);
  };
  windows.hooks.closeMidiOutput = [&host] {
    if (host.media) host.media->midi.MidiOutCloseDevice();
  };
  windows.hooks.playTone = [&host](int hz, int ms) {
    return host.media ? host.media->tone().Start(hz, ms) : true;
  };
  windows.hooks.pollJoysticks = [&host, &windows] {
    if (!host.media) return;
    // Polling comes first so that the window shows the new values. With no joystick window the
    // cast gives null and the poll still counts.
    host.media->PollJoysticks();
    if (auto* w = dynamic_cast<JoystickWindow*>(windows.Existing(WindowId::Joystick)))
      w->TextStoreChanged();
  };

  // build is captured by copy because the default argument is a temporary that is gone when the
  // window is made.
  windows.Register(WindowId::Midi, [&host, &windows, build](int) -> QWidget* {
    auto* w = new MidiWindow(host, windows);
    // Ending the program from here runs the shut-down, so callers get their notice
    // and the debug text is saved.
    if (build.midiExitEndsProgram)
      w->onExit = [&host] {
        if (host.profile.shutDown) host.profile.shutDown(host);
      };
    return w;
  });
  windows.hooks.midiNoteChanged = [&windows] {
    if (auto* w = dynamic_cast<MidiWindow*>(windows.Existing(WindowId::Midi))) w->TextStoreChanged();
  };

  windows.Register(WindowId::Tone, [&host](int) -> QWidget* { return new ToneWindow(host); });
  RegisterShowing<JoystickWindow>(host, windows, WindowId::Joystick);
  RegisterShowing<CalculatorWindow>(host, windows, WindowId::Calculator);
  RegisterShowing<PlayWindow>(host, windows, WindowId::Play);

  windows.Register(WindowId::Keyboard, [&host, &windows](int) -> QWidget* {
    return new KeyboardWindow(host, windows);
  });
  windows.Register(WindowId::Speech, [&host, build](int) -> QWidget* {
    return new SpeechWindow(host, build.speechRoutes);
  });
  windows.hooks.say = [&host, &windows](const std::string& text) {
    if (auto* w = dynamic_cast<SpeechWindow*>(windows.Window(WindowId::Speech)))
      w->SayText(text, host.state.win.speechFromCaller);
  };
  windows.Register(WindowId::SpreadsheetLink,
                   [&host](int) -> QWidget* { return new SpreadsheetWindow(host); });
  windows.hooks.excelSend = [&windows] {
    auto* w = dynamic_cast<SpreadsheetWindow*>(windows.Window(WindowId::SpreadsheetLink));
    if (!w) return true;
    w->TextStoreChanged();
    return w->LinkSpreadsheetCell();
  };
  windows.Register(WindowId::ProgramPicker,
                   [&host](int) -> QWidget* { return new ProgramPickerWindow(host); });
}

}  // namespace vor
