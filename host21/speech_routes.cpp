/*
 * Builds the routes a spoken text can take: queued as a SAY statement for a line, stored for the
 * agent, or handed to the character callback.
 */
#include "speech_routes.h"

#include "host.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

std::string LineSayText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ':' && c != '\r' && c != '\n') out.push_back(c);
  return out;
}

void SayOnLine(Host& host, const std::string& text, const std::string& lineBox, bool fromCaller) {
  if (fromCaller) return;
  // The line end added here is the only one in the output, as LineSayText has removed those in the
  // text. The box's "node2" becomes "NODE2".
  QueueNodeOutput(host, UpperAscii(lineBox), "SAY " + LineSayText(text) + "\r\n");
}

SpeechRoutes LineHostSpeechRoutes(Host& host, std::function<void(const std::string&)> character) {
  SpeechRoutes r;
  r.extra.push_back({"com", [&host](const std::string& text, const std::string& line,
                                    bool fromCaller) { SayOnLine(host, text, line, fromCaller); }});
  r.extra.push_back({"Msagent", [&host](const std::string& text, const std::string&, bool) {
                       host.state.AgentSpeechQueue = text;  // the newest text replaces
                     }});
  r.extra.push_back({"Living Actor",
                     [character = std::move(character)](const std::string& text,
                                                        const std::string&, bool) {
                       // An empty std::function would throw when called, so without a character
                       // the text is dropped.
                       if (character) character(text);
                     }});
  // Counts from 0 with the two shared routes first, so "com" is 2 and this is 3; reordering the
  // extra routes changes what is selected.
  r.selectedAtLoad = 3;  // "Msagent"
  r.lineBoxAtLoad = "node2";
  return r;
}

}  // namespace vor
