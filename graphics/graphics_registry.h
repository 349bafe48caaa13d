// Registers the graphics windows with the host and joins the interpreter's graphics
// calls to them.
#pragma once

#include <functional>

#include "scene.h"

namespace vor {

struct Host;
class HostWindows;

// What a build changes of these windows.
struct GraphicsBuild {
  int sceneIntervalMs = 200;        // the scene tick set by the graphics window's load
  bool drawingEditorToolBox = true;
  MissingSprite missingSprite = MissingSprite::EndsLoad;  // at the graphics window's load
  // Where DRAW's strokes go when GrconTarget names a line (unset: drawn locally).
  std::function<void(int, int, int, int, int)> forwardStrokes;
};

void RegisterGraphicsWindows(Host& host, HostWindows& windows, const GraphicsBuild& build = {});
// The drawing editor (CadWindow, with or without its tool box) alone.
void RegisterDrawingEditor(Host& host, HostWindows& windows, bool withToolBox = true);

}  // namespace vor
