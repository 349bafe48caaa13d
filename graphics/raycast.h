// The ray-cast maze view: a first-person view of a 10 x 10 maze, one vertical slice per
// ray, walked and turned by the graphics window's last key. Plain logic; the window
// hands in a canvas.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

struct HostState;
class DataFolder;

// What the maze view draws on, in twips.
class RaycastCanvas {
 public:
  virtual ~RaycastCanvas() = default;
  virtual void Clear() = 0;
  virtual void Text(double x, double y, const std::string& text, int64_t colour) = 0;
  virtual void FilledBox(double x1, double y1, double x2, double y2, int64_t colour) = 0;
};

// One ray's result: slice counter c, steps n, the cell that stopped it.
struct RaycastSlice {
  int c = 0;
  int n = 0;
  int row = 0, column = 0;
  double value = 0;
  bool hit = false;  // false: the ray left the table through an open border
};

struct RaycastState {
  // (row, column) 0..20; the maze is 1..10 x 1..10, the rest stays 0.
  std::array<std::array<double, 21>, 21> RaycastMap{};
  std::array<double, 360> RaycastSinTable{}, RaycastCosTable{};
  int RaycastPlayerX = 0, RaycastPlayerY = 0, RaycastAngle = 0;
  int RaycastColumnScale = 60;
};

// Reads the 100 fields of a maze file into st (rows 1 to 10, columns 10 down to 1); a
// field of 2 is the viewer's start (the last one wins) and is stored as 0. Returns false
// with a message in error when the file has fewer than 100 fields; st is then unchanged.
bool ReadRaycastMap(std::string_view bytes, RaycastState& st, std::string& error);

// Fills the tables and reads "\raycast.dat". False with a message when it is missing or short.
bool RaycastInit(const DataFolder& data, RaycastState& st, std::string& error);

// Marches the 61 rays from the viewer (tables filled first).
std::vector<RaycastSlice> RaycastCastRays(const RaycastState& st);

// Clears the canvas, prints the viewer and draws the slices. Returns false when a hit
// cell holds no palette colour (outside 0 to 15): the frame ends at that slice.
bool RaycastRender(const RaycastState& st, RaycastCanvas& canvas);

// 1 when the cell ahead at angle a is free (not above 0), else 0.
int RaycastCanMove(const RaycastState& st, int a);
void RaycastStep(RaycastState& st, int a);

// The scene tick's maze view: render, then act once on the last key and clear it with
// the camera words. Returns RaycastRender's result; the key is not taken when it failed.
bool RaycastFrame(HostState& host, RaycastState& st, RaycastCanvas& canvas);

}  // namespace vor
