// What the interpreter asks of windows. The host's windows implement it; a window that
// is not built yet simply leaves the default, which does nothing. Values that a window
// shows live in HostState::win, so statements change them whether or not it is open.
#pragma once

#include <string>

namespace vor {

enum class WindowId {
  Console, SourceEditor, SecondConsole, Variables, Debug, TimerProgramViewer,
  Terminal,        // with a terminal number 0..24
  PortSettings,    // with a terminal number 0..24
  NodeList, BbsWindow, MenuBar, LoginDialog, Chat, Listener, SpreadsheetLink,
  Graphics, DrawingEditor, SceneBrowser,
  Midi, Tone, Play, Speech, Joystick, Calculator, Keyboard, ProgramPicker,
  TerminalLauncher,
  // 21-line build; its port settings dialogs are PortSettings with the line number 1..21
  BbsTimer, MediaRemote, Character, DrawingPreview,
  HelpViewer,  // the program's help file (F1)
};

// The pen of a DRAW text: it continues from one DRAW to the next within one command text.
struct DrawPen {
  double x = 0, y = 0;
  bool failed = false;  // the string failed part-way: the DRAW statement fails
  bool fromCaller = false;  // a caller's DRAW is drawn here, never sent on to a line
};

class WindowHub {
 public:
  virtual ~WindowHub() = default;
  // Shows a window, in front for the operator's work; for work nobody at the desk asked
  // for (a caller's statement, a scheduled row) behind what the operator works in.
  virtual void Show(WindowId, int /*number*/ = 0) {}
  // A window of the call on line 1 (the BBS window, the login dialog): in front with the
  // keyboard when the operator asks, and when the board asks while the operator works in
  // that call's windows; otherwise as Show.
  virtual void ShowInCall(WindowId id) { Show(id, 0); }
  virtual void Hide(WindowId, int /*number*/ = 0) {}

  // Console
  virtual void ClearConsoleWindow() {}
  virtual void ConsoleFontChanged() {}
  virtual void BridgeTimerChanged() {}  // win.bridgeTimerOn was switched
  virtual void Beep() {}
  virtual void ClipboardChanged() {}    // win.clipboardText was set
  // How many bytes of a line, from its start, fit across the console as it is now; the
  // whole line where there is no console to show it.
  virtual size_t ConsoleLineFit(const std::string& line) { return line.size(); }

  // Graphics
  virtual void GraphicsClear() {}
  virtual void GraphicsLine(int, int, int, int, int /*colour*/) {}
  virtual void GraphicsCircle(int, int, int, int /*colour*/) {}
  virtual void RunDraw(const std::string& /*drawString*/, DrawPen& /*pen*/) {}
  // Sets the point in the colour, then prints the text from it in the window's text colour.
  virtual void GraphicsPrintAt(int, int, int /*colour*/, const std::string& /*text*/) {}
  virtual void SceneIntervalChanged() {}

  // Sound and tools
  virtual void PlayMusic(const std::string& /*playString*/) {}
  // A caller's PLAY: queued and played by a timer, never inside the statement.
  virtual void QueueMusic(const std::string& /*channel*/, const std::string& /*playString*/) {}
  virtual void MidiNoteChanged() {}     // win.midiNoteLabel was set
  virtual void Say(const std::string& /*text*/) {}  // speech window's "Say"
  virtual bool ExcelSend() { return true; }  // false: no spreadsheet answered the link
  virtual void ChatSend() {}            // chat window's "Send" with win.chatMessageBox
  virtual void TextChanged(WindowId) {}  // a shown value of that window changed
  virtual void CloseMidiOutput() {}
  virtual void PollJoysticks() {}       // the scene tick reads the joysticks
  // Starts the speaker tone and returns at once; false while an earlier tone still sounds.
  virtual bool PlayTone(int /*hz*/, int /*ms*/) { return true; }
  // 21-line build: a button of the media player remote ("pause", "<", ">", "Play", "Stop")
  virtual void MediaRemoteButton(const std::string& /*button*/) {}
  virtual void CharacterSpeak() {}      // character window's "Speak" with win.characterText
  virtual void AgentSpeak(const std::string& /*text*/) {}  // the agent character says it

  // Nodes
  virtual void SaveNodeSettings() {}
  virtual void PortMenuChanged() {}
  // One line of a port settings file ("\PORTbaud.INI", "\PORTSETUP.INI", "\PORTATco.INI")
  // read at start-up, for the line it names. Returns why the line could not be applied;
  // empty when it was applied or names nothing to apply.
  virtual std::string ApplyPortSettingsLine(const std::string& /*file*/, const std::string& /*line*/) {
    return {};
  }
  // 21-line build: the settings dialog of line 1..21 shown, its port box set and OK pressed.
  virtual void SetNodeComPort(int /*line*/, const std::string& /*port*/) {}
  // 21-line build: the "Open" button of line 1's or 2's dialog (opens or closes the port).
  virtual void TogglePortOpen(int /*line*/) {}

  // Open lines send the output waiting for them now rather than at their pump's next
  // tick (called when a heartbeat tick has queued output).
  virtual void SendWaitingOutput() {}
  // Some open line still has output to send.
  virtual bool OutputWaiting() { return false; }

  // Ends the program (shut-down has already queued its notices). What ending means is
  // the program's own: the process's main wires it; a library never ends its client.
  virtual void EndProgram() {}
};

}  // namespace vor
