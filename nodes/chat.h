// The operator's chat with a line: sending a message, and taking in what CHAT
// collected in ChatInbox. The chat window holds the boxes; these work on their texts.
#pragma once

#include <string>

namespace vor {

struct Host;
struct HostState;

// The chat log keeps at most this many line ends.
constexpr int kChatLogLineEnds = 15;

// "Send": queues "CHAT,", the line name, "," and the message to the line named in the
// line box (a name no line has sends nothing), logs the message and empties its box.
void SendChat(Host& host, const std::string& lineBox, std::string& messageBox, std::string& log);
// The window's tick: moves ChatInbox into the log (spoken when the speech label reads
// "TTS"), then drops the oldest lines while the log holds too many line ends. True
// when the log changed.
bool ChatInboxTick(Host& host, std::string& log, const std::string& speechLabel);
// True when the tick would change nothing: no incoming text, no line to drop.
bool ChatInboxTickIdle(const HostState& state, const std::string& log);

}  // namespace vor
