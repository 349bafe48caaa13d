// Where the 21-line host's speech window sends a text: the clipboard and "WinXp" as
// in the 24-line host, plus a serial line ("com"), the agent's queue ("Msagent") and the
// animated character ("Living Actor").
#pragma once

#include <functional>
#include <string>

#include "speech_window.h"

namespace vor {

struct Host;

// What the "com" route sends: the text without ":" and line ends, so that it stays
// one SAY statement on the other host and cannot carry another statement.
std::string LineSayText(const std::string& text);

// The "com" route: "SAY " and the text to the line the box names. A text that came in
// over a serial line is never sent on: two hosts on this route would bounce it for ever.
void SayOnLine(Host& host, const std::string& text, const std::string& lineBox, bool fromCaller);

// The routes behind "Healpread" and "WinXp", "Msagent" selected at load, "node2" in
// the line box. character: the character window's say (text into its box, "Speak").
SpeechRoutes LineHostSpeechRoutes(Host& host, std::function<void(const std::string&)> character);

}  // namespace vor
