// GR, the graphics window: a black drawing surface in twips for the graphics statements
// and DRAW strings, and the object scene with its two timers. It draws on a backing
// image, so what was drawn stays until cleared and the window can be grabbed.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "raycast.h"
#include "scene.h"
#include "window_clock.h"
#include "window_hub.h"

namespace vor {

struct Host;

// Twips to a pixel of the window.
constexpr double kTwipsPerPixel = 15;

// A 24-bit RGB number (red in the low byte) as a Qt colour.
QColor ToQColor(int64_t colour);

class GraphicsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit GraphicsWindow(Host& host, QWidget* parent = nullptr);

  // The window's load: timers, tool windows, the sprites and the scene's objects.
  void Load();

  // What the graphics statements ask of the window (coordinates in twips).
  void Clear();
  void Line(int x1, int y1, int x2, int y2, int paletteColour);
  void Circle(int x, int y, int r, int paletteColour);
  void RunDraw(const std::string& drawString, DrawPen& pen);
  void SceneIntervalChanged();

  // The timers' handlers, public so a caller can run a tick now.
  void SceneTimerTick();
  void ToneTimerTick();

  // Plays a pending tone (frequency in Hz, duration in ms); the host's speaker when unset.
  std::function<bool(int, int)> playTone;

  // What a build changes: the scene tick set at load, and where DRAW's strokes go
  // when GrconTarget names a line instead of "GR" (unset: always drawn here).
  int sceneIntervalAtLoad = 200;
  MissingSprite missingSprite = MissingSprite::EndsLoad;
  std::function<void(int, int, int, int, int)> forwardStrokes;

  const QImage& Image() const { return image_; }
  SceneState& Scene() { return scene_; }
  RaycastState& Raycast() { return raycast_; }
  // Why the maze map did not load (empty when it did).
  const std::string& RaycastError() const { return raycastError_; }
  WindowTimer& SceneTimer() { return timer1_; }
  WindowTimer& ToneTimer() { return timer2_; }
  // W and H of the scene: the window's drawing area in twips. The window is made its
  // outer size on the screen, but what is placed from the bottom edge (the status line,
  // the direction arrow) is placed from the drawing area's, never under the frame.
  double WidthTwips() const { return width() * kTwipsPerPixel; }
  double HeightTwips() const { return height() * kTwipsPerPixel; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  void TakeMouse(QMouseEvent* e);
  void FitOuterSize();

  Host& host_;
  SceneState scene_;
  RaycastState raycast_;
  std::string raycastError_;
  QImage image_;
  // Every drawing on image_ counts a change; a timer's strokes as it last drew them and
  // the count right after.
  struct TimerStrokes {
    std::optional<RecordedStrokes> strokes;
    uint64_t drawnAt = 0;
  };
  uint64_t imageChanges_ = 0;
  TimerStrokes sceneStrokes_, targetStrokes_;
  void DrawTimerStrokes(RecordedStrokes strokes, TimerStrokes& last);
  void RepaintAll();
  WindowTimer timer1_{host_}, timer2_{host_};
  bool outerSizeFitted_ = false;  // the frame is known and the outer size was set once
};

}  // namespace vor
