/*
 * Turns a maze file into a table of cells and draws it in first person by marching rays through
 * that table. RaycastInit has to run first, because marching and walking look up sines and cosines
 * by whole degree. A frame then runs one way: RaycastCastRays yields slices, RaycastRender draws
 * those that hit, and RaycastFrame lets the last key change the viewer for the next frame. They
 * share one RaycastState, in which the viewer stands on whole cells; angle 0 looks toward lower
 * rows and 90 toward lower columns.
 */
#include "raycast.h"

#include <cmath>

#include "datafolder.h"
#include "draw_language.h"
#include "host_state.h"
#include "scene.h"
#include "tokens.h"

namespace vor {

namespace {

// Degrees to radians with the system's 3.142857 / 180.
constexpr double kRaycastRadian = 0.017460316;

// Whole number nearest to v, halves to the even neighbour.
double Near(double v) { return std::nearbyint(v); }

// Corrects by one turn at most, so a must lie in -360 to 719.
int Wrap(int a) {
  if (a < 0) return a + 360;
  if (a > 359) return a - 360;
  return a;
}

// Takes doubles so that callers can test a position before casting it to an index; NaN fails the
// comparisons as well.
bool InTable(double row, double column) {
  return row >= 0 && row <= 20 && column >= 0 && column <= 20;
}

// The fields of a comma-and-line file: blanks around a field dropped, a quoted field
// taken as its text, blank lines skipped.
std::vector<std::string> Fields(std::string_view bytes) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = bytes.size();
  auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (i < n) {
    while (i < n && blank(bytes[i])) ++i;
    // The line break that ends a field also arrives here, one character at a time, so \r\n adds no
    // field.
    if (i < n && (bytes[i] == '\r' || bytes[i] == '\n')) {  // an empty line
      ++i;
      continue;
    }
    if (i >= n) break;
    std::string field;
    if (bytes[i] == '"') {
      const size_t close = bytes.find('"', i + 1);
      // A quote without a partner takes the rest of the bytes. After a closing quote, anything up
      // to the next separator is dropped.
      const size_t end = close == std::string_view::npos ? n : close;
      field.assign(bytes.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? n : close + 1;
      while (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') ++i;
    } else {
      const size_t start = i;
      while (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') ++i;
      field.assign(bytes.substr(start, i - start));
      while (!field.empty() && blank(field.back())) field.pop_back();
    }
    out.push_back(field);
    if (i < n && bytes[i] == ',') {
      ++i;
      // A comma at the end of a line leaves one more (empty) field on that line.
      size_t j = i;
      while (j < n && blank(bytes[j])) ++j;
      if (j >= n || bytes[j] == '\r' || bytes[j] == '\n') {
        out.emplace_back();
        i = j;
      }
    }
  }
  return out;
}

}  // namespace

bool ReadRaycastMap(std::string_view bytes, RaycastState& st, std::string& error) {
  const std::vector<std::string> fields = Fields(bytes);
  if (fields.size() < 100) {
    error = "\\raycast.dat holds " + std::to_string(fields.size()) +
            " of the 100 map fields it needs";
    return false;
  }
  // The count is checked before the first write, which keeps st intact on failure. Field 0 goes to
  // [1][10] and field 12 to [2][8]; fields after the hundredth are ignored.
  size_t k = 0;
  for (int row = 1; row <= 10; ++row)
    for (int column = 10; column >= 1; --column) {
      const double v = DrawNumberValue(fields[k++]);
      if (v == 2) {
        st.RaycastPlayerX = column;
        st.RaycastPlayerY = row;
        // Left at 2, the start cell would stop each ray on its first step and could not be walked
        // onto again.
        st.RaycastMap[row][column] = 0;
      } else {
        st.RaycastMap[row][column] = v;
      }
    }
  return true;
}

bool RaycastInit(const DataFolder& data, RaycastState& st, std::string& error) {
  for (int i = 0; i < 360; ++i) {
    st.RaycastSinTable[i] = std::sin(i * kRaycastRadian);
    st.RaycastCosTable[i] = std::cos(i * kRaycastRadian);
  }
  const auto bytes = data.ReadAll("\\raycast.dat");
  if (!bytes) {
    error = "\\raycast.dat is missing";
    return false;
  }
  return ReadRaycastMap(*bytes, st, error);
}

std::vector<RaycastSlice> RaycastCastRays(const RaycastState& st) {
  std::vector<RaycastSlice> slices;
  int c = 40;
  for (int i = 30; i >= -30; --i) {
    c += 2;
    const int a = Wrap(st.RaycastAngle - i);
    // Marching uses tenths of a cell, so a ray takes about ten steps to cross one cell along an
    // axis.
    double px = 10.0 * st.RaycastPlayerX, py = 10.0 * st.RaycastPlayerY;
    RaycastSlice s;
    s.c = c;
    // The loop ends because a step of length 1 in a fixed direction must reach a filled cell or
    // the table's edge. With tables still at zero the ray would never leave the start cell.
    for (;;) {
      px -= st.RaycastSinTable[a];
      py -= st.RaycastCosTable[a];
      ++s.n;
      const double row = Near(py / 10), column = Near(px / 10);
      // The border of the maze may be open: a ray that reaches the table's edge stops
      // there and draws no slice.
      if (!InTable(row, column)) break;
      s.row = static_cast<int>(row);
      s.column = static_cast<int>(column);
      s.value = st.RaycastMap[s.row][s.column];
      if (s.value != 0) {
        s.hit = true;
        break;
      }
    }
    slices.push_back(s);
  }
  return slices;
}

bool RaycastRender(const RaycastState& st, RaycastCanvas& canvas) {
  canvas.Clear();
  // Three numbers in print zones of 14 columns.
  std::string line;
  for (int v : {st.RaycastPlayerX, st.RaycastPlayerY, st.RaycastAngle}) {
    // Pads to the next multiple of 14: a line of 2 characters grows to 14, one of 16 to 28.
    line.resize((line.size() + 13) / 14 * 14, ' ');
    line += DecimalText(v) + " ";
  }
  canvas.Text(0, 0, line, PaletteColour(15));
  const double scale = st.RaycastColumnScale;
  for (const RaycastSlice& s : RaycastCastRays(st)) {
    if (!s.hit) continue;
    const double colour = Near(s.value);
    if (!(colour >= 0 && colour <= 15)) return false;  // NaN included
    // Half the slice's height, falling with distance; n is at least 1. A viewer at row 5 facing a
    // wall at row 3 needs 16 steps (3.5 rounds to 4, 3.4 to 3), so h is about 19.8 and the slice
    // runs from 70.2 to 109.8 before scaling.
    const double h = std::pow(10.0, 2.5) / s.n;
    canvas.FilledBox(scale * s.c, scale * (90 - h), scale * (s.c + 1), scale * (90 + h),
                     PaletteColour(static_cast<int>(colour)));
  }
  return true;
}

int RaycastCanMove(const RaycastState& st, int a) {
  a = Wrap(a);
  // Rounding picks one of the neighbouring cells: at 20 degrees only the row changes, at 45
  // degrees both row and column do.
  const double row = Near(st.RaycastPlayerY - st.RaycastCosTable[a]);
  const double column = Near(st.RaycastPlayerX - st.RaycastSinTable[a]);
  // Beyond the table there is no floor to walk on.
  if (!InTable(row, column)) return 0;
  return st.RaycastMap[static_cast<int>(row)][static_cast<int>(column)] > 0 ? 0 : 1;
}

// Moves without testing the target, so call it only after RaycastCanMove has allowed the same
// angle.
void RaycastStep(RaycastState& st, int a) {
  a = Wrap(a);
  st.RaycastPlayerX = static_cast<int>(Near(st.RaycastPlayerX - st.RaycastSinTable[a]));
  st.RaycastPlayerY = static_cast<int>(Near(st.RaycastPlayerY - st.RaycastCosTable[a]));
}

bool RaycastFrame(HostState& host, RaycastState& st, RaycastCanvas& canvas) {
  if (!RaycastRender(st, canvas)) return false;
  auto walk = [&st](int a) {
    if (RaycastCanMove(st, a)) RaycastStep(st, a);
  };
  const std::string& key = host.LastKeyText;
  if (key == "I") walk(st.RaycastAngle);
  else if (key == "M") walk(st.RaycastAngle - 180);
  else if (key == "J") st.RaycastAngle = Wrap(st.RaycastAngle - 5);
  else if (key == "K") st.RaycastAngle = Wrap(st.RaycastAngle + 5);
  else if (key == "Z") walk(st.RaycastAngle - 90);
  else if (key == "X") walk(st.RaycastAngle + 90);
  // Clearing makes one key press act once. The direction words go too, since SceneTick would turn
  // them into a key again.
  host.LastKeyText.clear();
  host.SceneDirectionV.clear();
  host.SceneDirectionH.clear();
  return true;
}

}  // namespace vor
