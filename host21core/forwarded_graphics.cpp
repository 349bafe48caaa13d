/*
 * Gives each stroke one of two ways out: DrawsHere picks the hub's graphics window, otherwise the
 * stroke is written as a statement line and Send queues it for the line GrconTarget names. A
 * target that names no line queues nothing, so the stroke is then dropped.
 */
#include "forwarded_graphics.h"

#include <initializer_list>

#include "conversation.h"
#include "host.h"
#include "tokens.h"

namespace vor::host21 {

namespace {

bool DrawsHere(const Host& host, bool fromCaller) {
  return fromCaller || UpperAscii(host.state.GrconTarget) == "GR";
}

// The numbers of a forwarded line, each followed by a comma ("CIRCLE," "100,50,").
std::string Fields(std::initializer_list<int> numbers) {
  std::string out;
  for (int n : numbers) out += std::to_string(n) + ",";
  return out;
}

void Send(Host& host, const std::string& line) {
  std::string target;
  RemoveSpaces(UpperAscii(host.state.GrconTarget), target);
  host21::QueueNodeOutput(host, target, line + "\r\n");
}

}  // namespace

void DrawCircleOrSend(Host& host, int x, int y, int radius, int colour, bool fromCaller) {
  if (DrawsHere(host, fromCaller)) host.hub->GraphicsCircle(x, y, radius, colour);
  else Send(host, "CIRCLE," + Fields({x, y, radius, colour}));
}

// Forwarded, a line from 0,0 to 100,50 in colour 4 reads "LINE,0,0,100,50,4"; the last number has
// no comma after it.
void DrawLineOrSend(Host& host, int x1, int y1, int x2, int y2, int colour, bool fromCaller) {
  if (DrawsHere(host, fromCaller)) host.hub->GraphicsLine(x1, y1, x2, y2, colour);
  else Send(host, "LINE," + Fields({x1, y1, x2, y2}) + std::to_string(colour));
}

void PrintAtOrSend(Host& host, int x, int y, int colour, const std::string& text,
                   bool fromCaller) {
  if (DrawsHere(host, fromCaller)) host.hub->GraphicsPrintAt(x, y, colour, text);
  else Send(host, "GR? " + Fields({x, y, colour}) + text);
}

}  // namespace vor::host21
