// CIRCLE, LINE, GRPRINT and the DRAW renderer's strokes either draw on this host's
// graphics window or travel as text lines to the line GrconTarget names, where the
// receiving host runs them as statements.
#pragma once

#include <string>

namespace vor {
struct Host;
}

namespace vor::host21 {

// fromCaller: the statement came in over a serial line. It is drawn here whatever
// GrconTarget says: sending it on would let two hosts that target each other bounce
// it for ever.
void DrawCircleOrSend(Host& host, int x, int y, int radius, int colour, bool fromCaller);
void DrawLineOrSend(Host& host, int x1, int y1, int x2, int y2, int colour, bool fromCaller);
void PrintAtOrSend(Host& host, int x, int y, int colour, const std::string& text,
                   bool fromCaller);

}  // namespace vor::host21
