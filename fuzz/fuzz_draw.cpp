// DRAW strings of any bytes, as the DRAW statement, a called shape and the scene's
// object interpreter run them: lines stay finite and inside the target, and every
// string ends.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "draw_language.h"
#include "host_state.h"

using namespace vor;

namespace {

struct CheckedSurface : DrawSurface {
  double Width() const override { return 9000; }
  double Height() const override { return 7000; }
  void Line(double x1, double y1, double x2, double y2, int64_t) override {
    for (double v : {x1, y1, x2, y2})
      if (!std::isfinite(v)) {
        fprintf(stderr, "line with a coordinate that is no number\n");
        abort();
      }
    if (x1 <= 0 || x2 <= 0 || y1 <= 0 || y2 <= 0 || x1 >= 9000 || x2 >= 9000 || y1 >= 7000 ||
        y2 >= 7000) {
      fprintf(stderr, "line outside the target\n");
      abort();
    }
  }
};

struct NoHit : PlotHitTest {
  bool Test(double, double) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HostState* state = new HostState;
  std::string text(reinterpret_cast<const char*>(data), size);
  // The first half also serves as every named shape.
  state->SceneObjectTable[0] = {"A", text.substr(0, size / 2)};
  state->SceneObjectTable[200] = {"", text.substr(size / 2)};
  CheckedSurface surface;
  DrawContext ctx;
  ctx.targets.gr = &surface;
  ctx.state = state;
  DrawPoint pen{4500, 3500};
  RunDrawString(ctx, 0, 30, text, pen, 6, 1, 0);
  DrawPoint p2{4500, 3500};
  NoHit hit;
  int hitTarget = 0;
  PlotTerrain(ctx, 1, 6, text, p2, 0, 1, 90, &hit, hitTarget);
  return 0;
}
