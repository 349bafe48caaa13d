/*
 * Fills the window table with factories and the hook table with callbacks, so a graphics statement
 * reaches its window without the caller knowing the widget classes. The drawing hooks fetch the
 * graphics window through one helper and do nothing when the cast yields null. Callbacks keep
 * references to the host and window table, so both must outlive them.
 */
#include "graphics_registry.h"

#include "cad_toolbox_window.h"
#include "cad_window.h"
#include "graphics_window.h"
#include "host.h"
#include "host_windows.h"

namespace vor {

namespace {

// The graphics window, made (and loaded) on first use like any form the code names.
GraphicsWindow* Gr(HostWindows& windows) {
  return dynamic_cast<GraphicsWindow*>(windows.Window(WindowId::Graphics));
}

}  // namespace

void RegisterDrawingEditor(Host& host, HostWindows& windows, bool withToolBox) {
  windows.Register(WindowId::DrawingEditor,
                   [&host, withToolBox](int) -> QWidget* { return new CadWindow(host, withToolBox); });
  windows.textListeners.push_back([&windows](WindowId id) {
    if (id != WindowId::DrawingEditor) return;
    if (auto* w = dynamic_cast<CadWindow*>(windows.Existing(WindowId::DrawingEditor)))
      w->DrawingTextChanged();
  });
}

void RegisterGraphicsWindows(Host& host, HostWindows& windows, const GraphicsBuild& build) {
  // The build is captured by value because the default argument is a temporary, gone before the
  // factory runs.
  windows.Register(WindowId::Graphics, [&host, build](int) -> QWidget* {
    auto* w = new GraphicsWindow(host);
    w->playTone = [&host](int hz, int ms) { return host.hub->PlayTone(hz, ms); };
    w->sceneIntervalAtLoad = build.sceneIntervalMs;
    w->missingSprite = build.missingSprite;
    w->forwardStrokes = build.forwardStrokes;
    // Load reads the scene interval and the missing-sprite choice, so both must be set before it.
    w->Load();
    return w;
  });
  RegisterDrawingEditor(host, windows, build.drawingEditorToolBox);
  windows.Register(WindowId::SceneBrowser,
                   [&host](int) -> QWidget* { return new CadDatabaseWindow(host); });
  auto& hooks = windows.hooks;
  hooks.graphicsClear = [&windows] {
    if (auto* w = Gr(windows)) w->Clear();
  };
  hooks.graphicsLine = [&windows](int x1, int y1, int x2, int y2, int c) {
    if (auto* w = Gr(windows)) w->Line(x1, y1, x2, y2, c);
  };
  hooks.graphicsCircle = [&windows](int x, int y, int r, int c) {
    if (auto* w = Gr(windows)) w->Circle(x, y, r, c);
  };
  // The pen goes by reference: RunDraw writes the end position and failure flag back into it.
  hooks.runDraw = [&windows](const std::string& s, DrawPen& pen) {
    if (auto* w = Gr(windows)) w->RunDraw(s, pen);
  };
  hooks.sceneIntervalChanged = [&windows] {
    if (auto* w = dynamic_cast<GraphicsWindow*>(windows.Existing(WindowId::Graphics)))
      w->SceneIntervalChanged();
  };
}

}  // namespace vor
