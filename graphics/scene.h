// The graphics window's object scene: objects wandering over a perspective floor, a
// camera, a target cursor and the hit test. Plain logic over the host's tables; the
// window hands in a canvas to draw on and calls the two ticks from its timers.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "draw_language.h"

namespace vor {

struct Host;
struct HostState;
class DataFolder;

// The 16-colour palette as 24-bit RGB numbers (red in the low byte).
int64_t PaletteColour(int n);

// What the scene draws on, in twips; Line draws whole lines (no clip rule).
class SceneCanvas : public DrawSurface {
 public:
  virtual void Clear() = 0;
  virtual void Circle(double x, double y, double r, int64_t colour) = 0;
  virtual void Point(double x, double y, int64_t colour) = 0;
  virtual void Text(double x, double y, const std::string& text, int64_t colour) = 0;
};

// A tick's strokes, kept to be drawn on another canvas later. A timer whose tick makes
// the same strokes as the last one, over the picture those strokes made, changes
// nothing and need not draw at all.
class RecordedStrokes : public SceneCanvas {
 public:
  RecordedStrokes(double w, double h) : w_(w), h_(h) {}
  double Width() const override { return w_; }
  double Height() const override { return h_; }
  void Line(double x1, double y1, double x2, double y2, int64_t colour) override {
    strokes_.push_back({Kind::Line, x1, y1, x2, y2, colour, {}});
  }
  void Clear() override { strokes_.push_back({Kind::Clear, 0, 0, 0, 0, 0, {}}); }
  void Circle(double x, double y, double r, int64_t colour) override {
    strokes_.push_back({Kind::Circle, x, y, r, 0, colour, {}});
  }
  void Point(double x, double y, int64_t colour) override {
    strokes_.push_back({Kind::Point, x, y, 0, 0, colour, {}});
  }
  void Text(double x, double y, const std::string& text, int64_t colour) override {
    strokes_.push_back({Kind::Text, x, y, 0, 0, colour, text});
  }
  void DrawOn(SceneCanvas& canvas) const;
  bool Empty() const { return strokes_.empty(); }
  bool operator==(const RecordedStrokes& other) const { return strokes_ == other.strokes_; }

 private:
  enum class Kind { Line, Clear, Circle, Point, Text };
  struct Stroke {
    Kind kind;
    double a, b, c, d;
    int64_t colour;
    std::string text;
    bool operator==(const Stroke&) const = default;
  };
  double w_, h_;
  std::vector<Stroke> strokes_;
};

struct SceneState {
  double SceneCameraX = 0, SceneCameraZ = 0;
  double GridPhaseX = 0, GridPhaseZ = 0;
  double TargetCursorX = 0, TargetCursorY = 0;
  double LastTargetX = 0, LastTargetY = 0;
  int SceneStep = 50;
  long SceneScore = 0;
  int arrowAngle = 0;
  std::string caption = "Form2";
  std::mt19937 rng;  // never seeded: each start draws the same sequence

  double Random() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
  // Random 1 to n: the integer part of (random x n) + 1.
  int RandomTo(int n) { return static_cast<int>(Random() * n) + 1; }
};

// "\sprites\NAME.cad", the sprite file of an upper-cased name.
std::string SpriteFilePath(const std::string& upperName);
// The shape text of a sprite file ("\sprites\NAME.cad"): its lines joined, quotes removed.
// nullopt when the file is missing or empty.
std::optional<std::string> ReadSpriteFile(const DataFolder& data, const std::string& upperName);

// Upper-cases sp, names a row after it and loads its sprite into the row.
// Returns false when the sprite file is missing or empty: the console message then
// says " error file \sprites\NAME.cad not found.", the row keeps its name, outtext
// stays empty.
bool AddSpriteToDb(Host& host, std::string& sp, std::string& outtext);

// What the load does at a missing sprite: ends there (the object rows stay empty), or
// goes on, its objects without a shape.
enum class MissingSprite { EndsLoad, GoesOn };

// Steps 3 to 5 of the window's load: cursor and grid start, sprites, the 201 objects.
// False when it ended at a missing sprite.
bool LoadScene(Host& host, SceneState& scene, double w, double h,
               MissingSprite missing = MissingSprite::EndsLoad);

// The scene timer's tick on a window of outer size w x h twips.
void SceneTick(Host& host, SceneState& scene, SceneCanvas& canvas, double w, double h);

// The tone and target timer's tick (the tone itself is played by the window).
void TargetTick(Host& host, SceneState& scene, SceneCanvas& canvas);

// The hit test made at an object's "CALL".
class SceneHitTest : public PlotHitTest {
 public:
  SceneHitTest(HostState& state, SceneState& scene) : state_(state), scene_(scene) {}
  bool Test(double h, double v) override;

 private:
  HostState& state_;
  SceneState& scene_;
};

}  // namespace vor
