// The host's windows joined to the interpreter: the one place where WindowHub calls
// become window operations. Windows of each subsystem register here; a window that
// is not built yet is shown as an empty placeholder with its caption.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "window_hub.h"

namespace vor {

struct Host;
class ConsoleWindow;

class HostWindows : public WindowHub {
 public:
  explicit HostWindows(Host& host);
  ~HostWindows() override;

  using Factory = std::function<QWidget*(int number)>;
  // Registers how a window is made; it is made on first use and kept.
  void Register(WindowId id, Factory factory);
  // The window, made if needed (nullptr only when it cannot be made).
  QWidget* Window(WindowId id, int number = 0);
  QWidget* Existing(WindowId id, int number = 0) const;

  // Calls back for hub operations that later windows take over. onEndProgram is what
  // the program does when it ends (main() ends its process); empty: nothing, so an app
  // object never ends a process that is not its own.
  std::function<void()> onEndProgram;
  // Told of every window the hub makes (a program that lives in another's process
  // marks them so they never quit it).
  std::function<void(QWidget*)> onMade;
  std::vector<std::function<void(WindowId)>> textListeners;

  ConsoleWindow* console = nullptr;

  void Show(WindowId id, int number) override;
  void ShowInCall(WindowId id) override;
  void Hide(WindowId id, int number) override;
  void ClearConsoleWindow() override;
  void ConsoleFontChanged() override;
  void BridgeTimerChanged() override;
  void Beep() override;
  void ClipboardChanged() override;
  size_t ConsoleLineFit(const std::string& line) override;
  void TextChanged(WindowId id) override;
  void EndProgram() override;

  // Overridable by later subsystems without touching this class.
  struct Hooks {
    std::function<void()> graphicsClear;
    std::function<void(int, int, int, int, int)> graphicsLine;
    std::function<void(int, int, int, int)> graphicsCircle;
    std::function<void(const std::string&, DrawPen&)> runDraw;
    std::function<void()> sceneIntervalChanged;
    std::function<void(const std::string&)> playMusic;
    std::function<void(const std::string&, const std::string&)> queueMusic;
    std::function<void()> midiNoteChanged;
    std::function<void()> closeMidiOutput;
    std::function<void()> pollJoysticks;
    std::function<bool(int, int)> playTone;
    std::function<void(const std::string&)> say;
    std::function<void(const std::string&)> mediaRemoteButton;
    std::function<void()> characterSpeak;
    std::function<void(const std::string&)> agentSpeak;
    std::function<bool()> excelSend;
    std::function<void()> chatSend;
    std::function<void()> saveNodeSettings;
    std::function<void()> portMenuChanged;
    std::function<std::string(const std::string&, const std::string&)> applyPortSettingsLine;
    std::function<void()> sendWaitingOutput;
    std::function<bool()> outputWaiting;
    std::function<void(int, const std::string&)> setNodeComPort;
    std::function<void(int)> togglePortOpen;
    // The operator's requests from the command line (--open N, --login); empty: the
    // 24-line host's terminals serve them.
    std::function<bool(int, std::string&)> openPort;
    std::function<void()> forceLogin;
  } hooks;

  void GraphicsClear() override { if (hooks.graphicsClear) hooks.graphicsClear(); }
  void GraphicsLine(int a, int b, int c, int d, int e) override {
    if (hooks.graphicsLine) hooks.graphicsLine(a, b, c, d, e);
  }
  void GraphicsCircle(int a, int b, int c, int d) override {
    if (hooks.graphicsCircle) hooks.graphicsCircle(a, b, c, d);
  }
  void RunDraw(const std::string& s, DrawPen& p) override { if (hooks.runDraw) hooks.runDraw(s, p); }
  void SceneIntervalChanged() override { if (hooks.sceneIntervalChanged) hooks.sceneIntervalChanged(); }
  void PlayMusic(const std::string& s) override { if (hooks.playMusic) hooks.playMusic(s); }
  void QueueMusic(const std::string& c, const std::string& s) override {
    if (hooks.queueMusic) hooks.queueMusic(c, s);
  }
  void MidiNoteChanged() override { if (hooks.midiNoteChanged) hooks.midiNoteChanged(); }
  void CloseMidiOutput() override { if (hooks.closeMidiOutput) hooks.closeMidiOutput(); }
  void PollJoysticks() override { if (hooks.pollJoysticks) hooks.pollJoysticks(); }
  bool PlayTone(int hz, int ms) override { return hooks.playTone ? hooks.playTone(hz, ms) : true; }
  void Say(const std::string& s) override { if (hooks.say) hooks.say(s); }
  void MediaRemoteButton(const std::string& b) override {
    if (hooks.mediaRemoteButton) hooks.mediaRemoteButton(b);
  }
  void CharacterSpeak() override { if (hooks.characterSpeak) hooks.characterSpeak(); }
  void AgentSpeak(const std::string& s) override { if (hooks.agentSpeak) hooks.agentSpeak(s); }
  bool ExcelSend() override { return hooks.excelSend ? hooks.excelSend() : true; }
  void ChatSend() override { if (hooks.chatSend) hooks.chatSend(); }
  void SaveNodeSettings() override { if (hooks.saveNodeSettings) hooks.saveNodeSettings(); }
  void PortMenuChanged() override { if (hooks.portMenuChanged) hooks.portMenuChanged(); }
  void SendWaitingOutput() override { if (hooks.sendWaitingOutput) hooks.sendWaitingOutput(); }
  bool OutputWaiting() override { return hooks.outputWaiting && hooks.outputWaiting(); }
  void SetNodeComPort(int line, const std::string& port) override {
    if (hooks.setNodeComPort) hooks.setNodeComPort(line, port);
  }
  void TogglePortOpen(int line) override { if (hooks.togglePortOpen) hooks.togglePortOpen(line); }
  std::string ApplyPortSettingsLine(const std::string& f, const std::string& l) override {
    return hooks.applyPortSettingsLine ? hooks.applyPortSettingsLine(f, l) : std::string();
  }

 private:
  QWidget* MakePlaceholder(WindowId id, int number);
  // Shows w; behind: not raised, and not given the keyboard.
  void Present(QWidget* w, bool behind);
  // The operator's keyboard is in a window of the call on line 1.
  bool OperatorInCall() const;

  Host& host_;
  std::map<WindowId, Factory> factories_;
  std::map<std::pair<WindowId, int>, QPointer<QWidget>> windows_;
};

// The caption a window has (also the placeholder's).
const char* WindowCaption(WindowId id);

}  // namespace vor
