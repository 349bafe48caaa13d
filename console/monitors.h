// What the interpreter monitor windows show: the variables list, the debug text's
// trimming and the timer-program list. Plain routines over the host's tables.
#pragma once

#include <cstddef>
#include <string>

namespace vor {

struct HostState;

// The variables window's list for a mode word (compared upper-cased): "BASIC" lists
// the variables, "BBS" the menu choices, anything else nothing.
std::string VariablesMonitorText(const HostState& state, const std::string& modeWord);

// The debug window's tick: once the text holds 24 line ends or more it keeps what
// follows the smallest position from which exactly 24 remain.
void DebugTrimTick(std::string& text);

// The debug text never grows past this, whatever arrives between ticks.
constexpr size_t kDebugTextLimit = 64 * 1024;

// Applied where text is appended to the debug text, so that it stays bounded while the
// window is not loaded or between its ticks: keeps the last 24 lines (as the tick would)
// and at most kDebugTextLimit characters, the newest.
void BoundDebugText(std::string& text);

constexpr int kLastTimerSlot = 80;

// The slot a slot field names: its leading number, rounded, held to 0..80.
int TimerSlotFromField(const std::string& field);
// The timer-program window's list: rows 0 to 20 of one slot, each as "," + row + CR LF.
std::string TimerProgramListText(const HostState& state, int slot);

}  // namespace vor
