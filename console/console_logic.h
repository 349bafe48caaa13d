// The console's logic: history, typed keys and the heartbeat, the host's main loop.
// The console window calls these from its timer and key handlers and shows the result.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vor {

struct Host;
struct HostState;

void PushConsoleHistory(HostState& state);
// Scrolls the screen's history lines back (lines > 0) into the back-log or forward,
// no further than its oldest line or the newest.
void ScrollConsoleHistory(HostState& state, int lines);

// How many bytes of a line, from its start, fit on one line of the console.
using LineFit = std::function<size_t(const std::string& line)>;
// The history lines of one of the host's own notes: its own line ends break it, and a
// line wider than the console goes on, indented, on the next, broken at a blank where
// one fits.
std::vector<std::string> ConsoleNoteLines(const std::string& note, const LineFit& fit);

struct HeartbeatResult {
  int nextIntervalMs = 4;
  bool repainted = false;  // ConsolePrinted was rebuilt: the window should show it
};

// One tick of the heartbeat, all seven steps in order.
HeartbeatResult ConsoleHeartbeat(Host& host);

// True when a tick would change nothing but the repaint and blink counters: no key, no
// listing, no program, no message, no file or line input waiting, and the next repaint
// would print the screen the window shows but for the cursor. Such ticks can be counted
// instead of run (CountIdleTicks) until the tick that changes the cursor.
bool HeartbeatIdle(const Host& host);
// The ticks from now to the one whose repaint changes the cursor (1 to 48).
int TicksToCursorChange(const HostState& state);
// Counts ticks in which the heartbeat was idle, as running them would.
void CountIdleTicks(HostState& state, int ticks);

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
