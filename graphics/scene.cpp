/*
 * Keeps a table of wandering objects as text rows and moves, draws and hit-tests them on each
 * running tick. LoadScene fills the rows with a name, shape, position and step counter; SceneTick
 * reads them back, advances them and writes them out again. Input reaches SceneTick as direction
 * words and joystick labels, which move the camera and leave a key in LastKeyText for the maze
 * view as well. TargetTick moves the cursor and raises FireFlag; SceneHitTest reads both while
 * objects are plotted, and SceneTick then lowers the flag.
 */
#include "scene.h"

#include <cmath>

#include "datafolder.h"
#include "host.h"
#include "tokens.h"

namespace vor {

namespace {

// Loading order, which differs from that of the kinds: "platform" comes first here but is kind 7.
// LoadScene therefore matches the two lists by name.
constexpr const char* kSpriteNames[] = {"platform", "drown",   "monolith",  "robot1",
                                        "twister",  "pawn",    "spaceplane"};
// Kinds 1..7 of a new object: its name and the sprite whose shape it takes.
constexpr const char* kKindNames[] = {"Robot1",   "twister", "pawn",    "spaceplane",
                                      "monolith", "drown",   "platform"};
// Must stay in upper case and in step with kKindNames: LoadScene compares these with names that
// AddSpriteToDb has upper-cased.
constexpr const char* kKindSprites[] = {"ROBOT1",   "TWISTER", "PAWN",    "SPACEPLANE",
                                        "MONOLITH", "DROWN",   "PLATFORM"};

constexpr int64_t kGrey = 0xC0C0C0;
constexpr int64_t kWhite = 0xFFFFFF;

// Rounds halves away from zero and gives 0 for NaN, infinities and anything beyond 2e9 either way,
// so the result also fits an int.
long Whole(double v) {
  if (!std::isfinite(v) || v > 2e9 || v < -2e9) return 0;
  return static_cast<long>(std::llround(v));
}

// Both bounds are excluded.
bool Between(double v, double lo, double hi) { return v > lo && v < hi; }

// The joystick the scene follows: the joystick monitor's number box, 0 to 9; any other
// text means joystick 0.
int FollowedJoystick(const std::string& box) {
  const double n = DrawNumberValue(box);
  return n >= 0 && n <= 9 && n == std::floor(n) ? static_cast<int>(n) : 0;
}

// The joystick that steers the target cursor (joystick 2 of the monitor).
constexpr int kTargetJoystick = 2;

}  // namespace

int64_t PaletteColour(int n) {
  static constexpr int64_t kPalette[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  // The second remainder brings negative numbers into range: -1 gives 15, and 17 gives 1.
  return kPalette[((n % 16) + 16) % 16];
}

std::string SpriteFilePath(const std::string& upperName) {
  return "\\sprites\\" + upperName + ".cad";
}

std::optional<std::string> ReadSpriteFile(const DataFolder& data, const std::string& upperName) {
  auto bytes = data.ReadAll(SpriteFilePath(upperName));
  if (!bytes) return std::nullopt;
  std::string shape;
  for (char c : *bytes)
    if (c != '\r' && c != '\n' && c != '"') shape.push_back(c);
  // A file holding nothing but quotes and line breaks counts as empty too.
  if (shape.empty()) return std::nullopt;
  return shape;
}

bool AddSpriteToDb(Host& host, std::string& sp, std::string& outtext) {
  outtext.clear();
  sp = UpperAscii(sp);
  auto& table = host.state.SceneObjectTable;
  // Only the first call on an empty table uses row 0; later calls overwrite row 1. The caller must
  // therefore take the shape from outtext rather than from the table.
  const int row = table[0][0].empty() ? 1 : 0;
  table[row][0] = sp;
  auto shape = ReadSpriteFile(host.data, sp);
  if (!shape) {
    // The operator learns which sprite is missing, not just that the scene is bare; each
    // missing sprite on a line of its own.
    AppendConsoleLine(host.state, FileNotFoundText(SpriteFilePath(sp)));
    return false;
  }
  table[row][1] = *shape;
  outtext = *shape;
  return true;
}

bool LoadScene(Host& host, SceneState& scene, double w, double h, MissingSprite missing) {
  scene.GridPhaseX = w / 2;
  scene.TargetCursorX = w / 2;
  scene.TargetCursorY = h / 2;
  std::string shapes[7];  // by kind, upper-cased sprite name order of kKindSprites
  for (int i = 0; i < 7; ++i) {
    std::string sp = kSpriteNames[i], out;
    // The load ends with the cursor, the grid and any earlier sprites already set; the rows are
    // filled only after all seven sprites have been tried.
    if (!AddSpriteToDb(host, sp, out) && missing == MissingSprite::EndsLoad) return false;
    if (i < 4) {
      host.state.win.drawingEditorText = out;
      host.hub->TextChanged(WindowId::DrawingEditor);
    }
    for (int k = 0; k < 7; ++k)
      if (sp == kKindSprites[k]) shapes[k] = out;
  }
  auto& table = host.state.SceneObjectTable;
  for (auto& row : table) {
    const int kind = scene.RandomTo(7) - 1;
    row[0] = kKindNames[kind];
    row[1] = shapes[kind];
    // Gives -9999 to 10000 on each axis.
    row[2] = DecimalText(scene.RandomTo(20000) - 10000);
    row[3] = DecimalText(scene.RandomTo(20000) - 10000);
    // A counter of 0 makes the object's first tick choose a direction.
    row[4] = "0";
  }
  return true;
}

// Does nothing unless a shot is pending or the mouse button is down. Whichever of them fired, both
// the mouse position and the last drawn target are tried, so an object near both scores 400. With
// h at 5000, an x of 5999 hits and 6000 does not.
bool SceneHitTest::Test(double h, double v) {
  if (state_.FireFlag != 1 && state_.GrMouseButton != 1) return false;
  // The tone of a miss; a hit replaces it with a random one.
  state_.PendingToneFrequency = 455;
  state_.PendingToneDuration = 20;
  bool hit = false;
  auto aim = [&](double x, double y) {
    if (Between(x, h - 1000, h + 1000) && Between(y, v - 1000, v + 1000)) {
      scene_.caption = "hit";
      hit = true;
      scene_.SceneScore += 200;
      state_.PendingToneFrequency = scene_.RandomTo(1000);
      state_.PendingToneDuration = 10;
    }
  };
  aim(state_.GrMouseX, state_.GrMouseY);
  aim(scene_.LastTargetX, scene_.LastTargetY);
  return hit;
}

// Replays in recording order, since a Clear wipes what came before it. The canvas must not be this
// same object, which would append to the list being walked.
void RecordedStrokes::DrawOn(SceneCanvas& canvas) const {
  for (const Stroke& s : strokes_) {
    switch (s.kind) {
      case Kind::Line: canvas.Line(s.a, s.b, s.c, s.d, s.colour); break;
      case Kind::Clear: canvas.Clear(); break;
      case Kind::Circle: canvas.Circle(s.a, s.b, s.c, s.colour); break;
      case Kind::Point: canvas.Point(s.a, s.b, s.colour); break;
      case Kind::Text: canvas.Text(s.a, s.b, s.text, s.colour); break;
    }
  }
}

void SceneTick(Host& host, SceneState& scene, SceneCanvas& canvas, double w, double h) {
  HostState& st = host.state;
  scene.SceneStep = 50;
  // The followed joystick steers the camera; no joystick reads as 0.
  const int joy = FollowedJoystick(st.win.joystickTextBox);
  const double jx = DrawNumberValue(st.win.joystickLabels[joy][0]);
  const double jy = DrawNumberValue(st.win.joystickLabels[joy][1]);
  scene.arrowAngle = 0;
  // The four tests are independent, so the camera can move on both axes in one tick while the
  // later test decides key and arrow: jx 60000 with jy 10000 moves both ways but leaves "I" and
  // 180. Readings from 20000 to 55000 cause no movement.
  if (st.SceneDirectionH == "RIGHT" || jx > 55000) {
    st.LastKeyText = "K";
    scene.SceneCameraX -= 100;
    scene.arrowAngle = 90;
    scene.GridPhaseX -= 100;
    // Wrapping keeps the phase between 1 and w, so the floor seems endless while the camera
    // travels on.
    if (scene.GridPhaseX < 1) scene.GridPhaseX = w;
  }
  if (st.SceneDirectionH == "LEFT" || jx < 20000) {
    st.LastKeyText = "J";
    scene.SceneCameraX += 100;
    scene.arrowAngle = 265;
    scene.GridPhaseX += 100;
    if (scene.GridPhaseX > w) scene.GridPhaseX = 1;
  }
  if (st.SceneDirectionV == "DOWN" || jy > 55000) {
    st.LastKeyText = "M";
    scene.SceneCameraZ -= 100;
    scene.arrowAngle = 6;
    scene.GridPhaseZ -= 100;
    if (scene.GridPhaseZ < 1) scene.GridPhaseZ = h;
  }
  if (st.SceneDirectionV == "UP" || jy < 20000) {
    st.LastKeyText = "I";
    scene.SceneCameraZ += 100;
    scene.arrowAngle = 180;
    scene.GridPhaseZ += 100;
    if (scene.GridPhaseZ > h) scene.GridPhaseZ = 1;
  }

  DrawContext ctx;
  ctx.targets.gr = &canvas;
  ctx.state = &st;
  std::string status = "Pause";
  // Objects move and are drawn only in mode 0. In other modes the camera input above and the text
  // below still take effect.
  if (st.SceneMode == 0) {
    status = "Running";
    canvas.Clear();
    canvas.Line(0, 1000, w, 1000, kGrey);
    for (int i = -10000; i <= 10000; i += 100) {
      const double s = scene.GridPhaseX + 10.0 * i;
      canvas.Line(s, 1000, 2 * s - w / 2, h, kGrey);
    }
    for (int j = -10000; j <= 10000; j += 500) {
      const double y = scene.GridPhaseZ + j;
      if (y > 1000 && y < h) canvas.Line(0, y, w, y, kGrey);
    }
    int explosionColour = 1;
    SceneHitTest hitTest(st, scene);
    for (auto& row : st.SceneObjectTable) {
      double x = DrawNumberValue(row[2]), z = DrawNumberValue(row[3]);
      // Rows are text that other windows may edit: read them as whole numbers safely.
      int counter = static_cast<int>(Whole(DrawNumberValue(row[4])));
      int direction = static_cast<int>(Whole(DrawNumberValue(row[5])));
      int heading = static_cast<int>(Whole(DrawNumberValue(row[6])));
      // A direction lasts 21 ticks, for counter values 0 to 20, which is 1050 twips at 50 a step.
      if (counter == 0) direction = scene.RandomTo(4);
      if (++counter > 20) counter = 0;
      switch (direction) {
        case 1: x -= scene.SceneStep, heading = 265; break;
        case 2: z += scene.SceneStep, heading = 180; break;
        case 3: x += scene.SceneStep, heading = 90; break;
        case 4: z -= scene.SceneStep, heading = 6; break;
      }
      // Objects out of view skip plotting and the hit test, but their move is still stored below.
      if (Between(x + scene.SceneCameraX, 0, w) && Between(z + scene.SceneCameraZ, -5000, h)) {
        const std::string text = "S1;r" + DecimalText(Whole(x)) + ";d" + DecimalText(Whole(z)) +
                                 ";C &234567;call" + row[0] + ";";
        // The camera is the pen's starting point and the object's own position is in the string,
        // so the two add up.
        DrawPoint pen{scene.SceneCameraX, scene.SceneCameraZ};
        int hit = 0;
        PlotTerrain(ctx, 1, 6, text, pen, 0, 1, heading, &hitTest, hit);
        if (hit == 1) {
          // A hit object is not removed: it wanders on from a spot outside the starting range.
          x = 22000;
          z = 22000;
          for (int k = 0; k < 12; ++k) {
            const double cx = pen.x - 500 + scene.RandomTo(1000);
            const double cy = pen.y - 500 + scene.RandomTo(1000);
            canvas.Circle(cx, cy, 300, PaletteColour(explosionColour));
            explosionColour = (explosionColour + 1) % 16;
            // Each circle replaces the pending tone, so the last one's remains.
            st.PendingToneFrequency = scene.RandomTo(1000);
            st.PendingToneDuration = 10;
          }
        }
      }
      row[2] = DecimalText(Whole(x));
      row[3] = DecimalText(Whole(z));
      row[4] = DecimalText(counter);
      row[5] = DecimalText(direction);
      row[6] = DecimalText(heading);
    }
    // Lowered after the whole table has been tested, so one shot can hit several objects.
    st.FireFlag = 0;
    canvas.Circle(200, h - 700, 200, kGrey);
    DrawPoint arrow{200, h - 700};
    RunDrawString(ctx, 1, scene.arrowAngle, "s4;cC&H00FFFFF;f100;", arrow, 0, 1, 0);
  }
  scene.caption = status + " " + st.LastKeyText;
  st.DrawTextBuffer = "<<<_" + st.LastKeyText + "_>>>" + st.win.keyboardStrip;
  canvas.Point(10, h - 200, kGrey);
  canvas.Text(10, h - 200, st.DrawTextBuffer, kWhite);
  if (st.SceneMode == 2) scene.caption = "RAYCASTER";
}

void TargetTick(Host& host, SceneState& scene, SceneCanvas& canvas) {
  HostState& st = host.state;
  const auto& joy = st.win.joystickLabels[kTargetJoystick];
  const double jx = DrawNumberValue(joy[0]);
  const double jy = DrawNumberValue(joy[1]);
  const double buttons = DrawNumberValue(joy[2]);
  // Outside mode 1 the cursor, FireFlag and last target stay as they are.
  if (st.TargetMode != 1) return;
  if (jx > 50000) scene.TargetCursorX += scene.SceneStep;
  if (jx < 20000) scene.TargetCursorX -= scene.SceneStep;
  if (jy > 50000) scene.TargetCursorY += scene.SceneStep;
  if (jy < 20000) scene.TargetCursorY -= scene.SceneStep;
  if (buttons == 1) st.FireFlag = 1;
  // Places the cursor directly instead of stepping it: a reading of 50000 puts it at 10000. The
  // button value must match exactly.
  if (buttons == 4) {
    scene.TargetCursorX = jx / 5;
    scene.TargetCursorY = jy / 5;
  }
  // Picks 1 to 15, leaving out black, which is 0.
  const int64_t colour = PaletteColour(scene.RandomTo(15));
  const double cx = scene.TargetCursorX, cy = scene.TargetCursorY;
  canvas.Circle(cx, cy, 200, colour);
  canvas.Line(cx - 400, cy, cx - 200, cy, colour);
  canvas.Line(cx + 200, cy, cx + 400, cy, colour);
  canvas.Circle(cx, cy, 800, kGrey);
  // SceneHitTest aims at the position last drawn, not at one moved since.
  scene.LastTargetX = cx;
  scene.LastTargetY = cy;
}

}  // namespace vor
