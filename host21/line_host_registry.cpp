/*
 * Fills in the speech and media devices, then registers the windows and hooks that use them: the
 * shared graphics and media windows with this build's settings first, the host's own windows after
 * them. The factories and hooks hold host, windows and devices by reference, so all three must
 * outlive every registration. Hooks that act on a window look it up when they run and do nothing
 * if the lookup gives no window of the expected type.
 */
#include "line_host_registry.h"

#include <QPushButton>

#include "bbs_timer_window.h"
#include "character_window.h"
#include "drawing_preview_window.h"
#include "graphics_registry.h"
#include "host.h"
#include "host_windows.h"
#include "line_host_desk_window.h"
#include "media_player.h"
#include "media_registry.h"
#include "media_remote_window.h"
#include "forwarded_graphics.h"
#include "speech.h"
#include "speech_routes.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr int kSceneIntervalMs = 150;

}  // namespace

LineHostDevices::LineHostDevices(Host& host, std::unique_ptr<SpeechEngine> s,
                                 std::unique_ptr<MediaPlayer> p)
    : speech(std::move(s)), player(std::move(p)) {
  if (!speech) speech = std::make_unique<EspeakSpeech>(host.profile.deviceNotice);
  if (!player) player = std::make_unique<MprisPlayer>();
  // The remote keeps a reference to *player, so this must follow the fallbacks above. Members are
  // destroyed in reverse order, so the remote goes before the player it refers to.
  remote = std::make_unique<MediaRemote>(*player, host.events);
  agent = std::make_unique<AgentWindow>(*speech);
}

// Defined here because the header only forward-declares the device classes, and unique_ptr needs
// the complete types to delete them.
LineHostDevices::~LineHostDevices() = default;

void RegisterLineHostWindows(Host& host, HostWindows& windows, LineHostDevices& devices) {
  GraphicsBuild graphics;
  graphics.sceneIntervalMs = kSceneIntervalMs;
  graphics.drawingEditorToolBox = false;
  graphics.missingSprite = MissingSprite::GoesOn;  // the load notes it and reads the next
  graphics.forwardStrokes = [&host](int x1, int y1, int x2, int y2, int c) {
    host21::DrawLineOrSend(host, x1, y1, x2, y2, c, false);
  };
  RegisterGraphicsWindows(host, windows, graphics);

  MediaBuild media;
  // The character window is looked up at each say, not captured, so no pointer to it can go stale
  // between texts.
  media.speechRoutes = LineHostSpeechRoutes(host, [&windows](const std::string& text) {
    if (auto* w = dynamic_cast<CharacterWindow*>(windows.Window(WindowId::Character)))
      w->SayText(text);
  });
  media.midiExitEndsProgram = true;
  RegisterMediaWindows(host, windows, media);

  windows.Register(WindowId::BbsTimer, [&host](int) -> QWidget* { return new BbsTimerWindow(host); });
  windows.Register(WindowId::MediaRemote, [&host, &devices](int) -> QWidget* {
    return new MediaRemoteWindow(host, *devices.remote);
  });
  windows.Register(WindowId::Character, [&host, &devices](int) -> QWidget* {
    return new CharacterWindow(host, *devices.speech);
  });
  windows.Register(WindowId::DrawingPreview,
                   [&host](int) -> QWidget* { return new DrawingPreviewWindow(host); });
  RegisterLineHostDeskWindows(host, windows);

  // Statements press the remote's buttons by caption; callers never reach them.
  windows.hooks.mediaRemoteButton = [&windows](const std::string& caption) {
    // The caption must match exactly: "pause" in small letters, ">" for next and "<" for previous.
    // The volume and Info buttons are not in the list below, so their captions press nothing.
    auto* w = dynamic_cast<MediaRemoteWindow*>(windows.Window(WindowId::MediaRemote));
    if (!w) return;
    for (RemoteButton b : {RemoteButton::Play, RemoteButton::Pause, RemoteButton::Stop,
                           RemoteButton::Next, RemoteButton::Previous})
      if (w->Button(b)->text().toStdString() == caption) return w->Press(b);
  };
  windows.hooks.agentSpeak = [&devices](const std::string& text) { devices.agent->Speak(text); };
  // The text is read from the host state when the hook runs, so it must be stored there before the
  // call.
  windows.hooks.characterSpeak = [&host, &windows] {
    if (auto* w = dynamic_cast<CharacterWindow*>(windows.Window(WindowId::Character)))
      w->SayText(host.state.win.characterText);
  };
}

}  // namespace vor
