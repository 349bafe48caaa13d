// The console's logic: history, typed keys and the heartbeat, the host's main loop.
// The console window calls these from its timer and key handlers and shows the result.
#pragma once

#include <string>

namespace vor {

struct Host;
struct HostState;

void PushConsoleHistory(HostState& state);

struct HeartbeatResult {
  int nextIntervalMs = 4;
  bool repainted = false;  // ConsolePrinted was rebuilt: the window should show it
};

// One tick of the heartbeat, all seven steps in order.
HeartbeatResult ConsoleHeartbeat(Host& host);

// The console screen as the repaint prints it.
// withLastKey: the first line shows the last key and its code before the status word.
std::string BuildConsoleScreen(const HostState& state, bool withLastKey = true,
                               bool withGrcon = false);

// A key typed at the console (character code).
void ConsoleKeyPress(Host& host, int keyCode);

// The traffic dump text of one line's traffic (step 5), login lines redacted; of a
// longer traffic only the latest kTrafficDumpChars characters.
constexpr size_t kTrafficDumpChars = 1024;
std::string BuildTrafficDump(const std::string& traffic, int bitWidth = 21);

}  // namespace vor
