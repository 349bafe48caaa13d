// A 21-line host on test seams whose window hub records what the interpreter asks of
// the windows, one line per call ("show PortSettings 21", "circle 100 50 20 4").
#pragma once

#include <string>
#include <vector>

#include "dispatcher.h"
#include "profile.h"
#include "statements.h"
#include "test_host.h"

namespace vor::test {

// Each override adds one string to a single list and does nothing else. Since the list keeps the
// order of the calls, a test can compare all of it and so check both the sequence and that nothing
// extra was asked.
struct RecordingHub : WindowHub {
  std::vector<std::string> calls;
  void Show(WindowId id, int n) override { calls.push_back("show " + Name(id) + " " + std::to_string(n)); }
  void GraphicsCircle(int x, int y, int r, int c) override {
    calls.push_back("circle " + Join({x, y, r, c}));
  }
  void GraphicsLine(int a, int b, int c, int d, int e) override {
    calls.push_back("line " + Join({a, b, c, d, e}));
  }
  void GraphicsPrintAt(int x, int y, int c, const std::string& t) override {
    calls.push_back("print " + Join({x, y, c}) + " " + t);
  }
  void SceneIntervalChanged() override { calls.push_back("scene interval"); }
  void Say(const std::string& t) override { calls.push_back("say " + t); }
  void MediaRemoteButton(const std::string& b) override { calls.push_back("remote " + b); }
  void CharacterSpeak() override { calls.push_back("character speak"); }
  void AgentSpeak(const std::string& t) override { calls.push_back("agent " + t); }
  void TogglePortOpen(int line) override { calls.push_back("toggle " + std::to_string(line)); }
  void SetNodeComPort(int line, const std::string& port) override {
    calls.push_back("port " + std::to_string(line) + " " + port);
  }
  void CloseMidiOutput() override { calls.push_back("close midi"); }
  void ChatSend() override { calls.push_back("chat send"); }
  void EndProgram() override { calls.push_back("end"); }

  static std::string Name(WindowId id);
  // Puts a blank before each number except the first, which it knows by the text still being
  // empty: {1, 2} gives "1 2", and an empty list gives an empty string.
  static std::string Join(std::initializer_list<int> v) {
    std::string out;
    for (int n : v) out += (out.empty() ? "" : " ") + std::to_string(n);
    return out;
  }
};

inline std::string RecordingHub::Name(WindowId id) {
  switch (id) {
    case WindowId::PortSettings: return "PortSettings";
    case WindowId::BbsTimer: return "BbsTimer";
    case WindowId::BbsWindow: return "BbsWindow";
    case WindowId::MediaRemote: return "MediaRemote";
    case WindowId::Character: return "Character";
    case WindowId::DrawingPreview: return "DrawingPreview";
    case WindowId::Console: return "Console";
    // A window without a case here is recorded by its number, so the call still shows up in the
    // list. A test that expects a readable name needs a case added above.
    default: return "window" + std::to_string(static_cast<int>(id));
  }
}

// Joins the test host to the recording hub and this build's profile. Start-up is not run here, so
// a test that needs its defaults calls it itself.
struct Host21 : TestHost {
  RecordingHub hub;
  Host21() {
    host.profile = host21::Profile();
    // The host keeps the address of this object's own hub, so a copy of a Host21 would go on
    // recording into the original's list.
    host.hub = &hub;
  }
  // Returns a reference, so tests can set up state through it as well as read results.
  HostState& st() { return host.state; }
};

}  // namespace vor::test
