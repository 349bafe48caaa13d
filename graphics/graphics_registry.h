// Registers the graphics windows with the host and joins the interpreter's graphics
// calls to them.
#pragma once

namespace vor {

struct Host;
class HostWindows;

void RegisterGraphicsWindows(Host& host, HostWindows& windows);
// The drawing editor (CadWindow, with its tool box) alone.
void RegisterDrawingEditor(Host& host, HostWindows& windows);

}  // namespace vor
