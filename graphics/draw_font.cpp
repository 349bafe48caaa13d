// The stroke font of the "~" DRAW command: each glyph is a short program of one-unit
// pen moves, drawn through the same clipped line output as the rest of the language.
#include <string_view>

#include "draw_language.h"

namespace vor {

namespace {

// Draws text as pen strokes: DrawVectorText looks each character up in the glyph table, and
// DrawStrokeString steps a pen through the glyph's letters, sending each pen-down step to
// DrawClippedLine. All distances are multiples of one unit, the text size. The cursor advances by
// the glyph's table widths and not by where its strokes end. Nothing is kept between calls.
struct Glyph {
  char ch;
  const char* strokes;
  bool fromTop;   // starts 6 units above the baseline
  int before;     // units the cursor moves before the strokes
  int advance;    // units it moves after them
};

// The strokes use the letters handled in DrawStrokeString; the ";" between them moves nothing.
// Characters are matched exactly, so a lower-case letter has no glyph.
constexpr Glyph kGlyphs[] = {
    {'1', "R;R;U;U;U;U;U;U;F;R;D;D;D;D;D;R;R;", false, 0, 6},
    {'2', " U;E;R;E;U;H;L;F;B;D;D;D;D;V;R;R;R;", false, 0, 6},
    {'3', "R;R;E;U;H;L;L;R;R;E;U;H;L;L;", false, 0, 6},
    {'A', "U;U;U;U;U;E;R;G;D;D;L;L;L;R;R;R;D;D;D;D;", false, 0, 6},
    {'B', "U;U;U;U;U;U;R;R;G;D;F;L;R;G;D;F;L;L;", false, 0, 6},
    {'C', "R;R;R;R;L;L;L;L;U;U;U;U;U;U;R;R;R;R;", false, 0, 6},
    {'D', "R;R;R;L;L;L;U;U;U;U;U;U;R;R;R;G;D;D;D;D;F;", false, 0, 6},
    {'E', "R;R;R;R;L;L;L;L;U;U;U;R;R;R;L;L;L;U;U;U;R;R;R;R;", false, 0, 6},
    {'F', "U;U;U;R;R;R;L;L;L;U;U;U;R;R;R;R;", false, 0, 6},
    {'G', "R;R;R;U;U;L;L;R;R;D;D;L;L;L;U;U;U;U;U;E;R;G;D;", false, 0, 6},
    {'H', "U;U;U;U;U;U;D;D;D;R;R;R;U;U;U;D;D;D;D;D;D;", false, 0, 6},
    {'I', "R;R;R;L;U;U;U;U;U;U;L;R;R;R;", false, 0, 6},
    {'J', "U;D;R;R;R;U;U;U;U;U;U;", false, 0, 6},
    {'K', "U;U;U;U;U;U;D;D;DR;E;E;E;F;F;F;G;G;G;", false, 0, 6},
    {'L', "R;R;R;R;L;L;L;L;U;U;U;U;U;U;", false, 0, 6},
    {'M', "U;U;U;U;U;U;G;G;G;E;E;E;D;D;D;D;D;D;", false, 0, 6},
    {'N', "U;U;U;U;U;U;G;G;G;U;U;U;D;D;D;D;D;D;", false, 0, 6},
    {'O', "U;U;U;U;U;U;R;R;R;R;D;D;D;D;D;D;L;L;L;L;", false, 0, 6},
    {'P', "U;U;U;U;U;U;R;R;R;R;D;D;D;D;L;L;L;L;", false, 0, 6},
    {'Q', "U;U;U;U;U;U;R;R;R;R;D;D;D;D;D;D;H;G;G;H;L;L;L;L;", false, 0, 6},
    {'R', "U;U;U;U;U;U;R;R;R;G;D;F;L;L;R;R;G;D;D;", false, 0, 6},
    {'S', "R;R;R;E;U;H;L;H;U;E;R;R;R;", false, 0, 6},
    {'T', "U;U;U;U;U;U;R;R;L;L;L;L;", false, 2, 4},
    {'U', "U;U;U;U;U;U;D;D;D;D;D;D;R;R;R;R;U;U;U;U;U;U;", false, 0, 6},
    {'V', "D;D;D;G;G;G;E;E;E;U;U;U;", true, 0, 6},
    {'W', "D;D;D;D;G;G;E;E;U;D;G;G;E;E;U;U;U;U;", true, 0, 12},
    {'X', "G;G;G;G;G;G;H;H;H;E;E;E;F;F;F;F;F;F;", true, 0, 6},
    {'Y', "G;G;G;E;E;E;F;F;F;D;D;D;", true, 0, 6},
    {'Z', "R;R;R;R;R;R;F;F;F;F;F;F;R;R;R;R;R;R;", true, 0, 6},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == c) return &g;
  // The caller skips such a character without moving the cursor.
  return nullptr;
}

bool InsideGr(const DrawContext& ctx, double x, double y) {
  const DrawSurface* s = ctx.targets.gr;
  return s && x > 0 && x < s->Width() && y > 0 && y < s->Height();
}

}  // namespace

DrawPoint DrawStrokeString(const DrawContext& ctx, std::string_view glyph, double x, double y,
                           double unit, int64_t colour, int mode, int target) {
  // y grows downwards, so U subtracts: with unit 10, "E" goes from (100,100) to (110,90). F runs
  // down-left and G down-right here, the reverse of the DRAW commands with those letters. Modes
  // other than 1 and 4 draw nothing and only yield the end point.
  DrawPoint prev{x, y}, cur{x, y};
  bool down = true;
  for (char c : glyph) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    switch (c) {
      case 'R': cur.x += unit; break;
      case 'L': cur.x -= unit; break;
      case 'U': cur.y -= unit; break;
      case 'D': cur.y += unit; break;
      case 'E': cur.x += unit, cur.y -= unit; break;
      case 'F': cur.x -= unit, cur.y += unit; break;
      case 'G': cur.x += unit, cur.y += unit; break;
      case 'H': cur.x -= unit, cur.y -= unit; break;
      case 'B': down = false; break;
      case 'V': down = true; break;
    }
    // Every character while the pen is down gives a line, a still one a point.
    if (down && (mode == 1 || mode == 4)) DrawClippedLine(ctx, prev.x, prev.y, cur.x, cur.y, colour, target);
    // Followed with the pen up as well, so the next stroke starts where the pen came down instead
    // of bridging the gap.
    prev = cur;
  }
  return cur;
}

void DrawVectorText(const DrawContext& ctx, std::string_view text, double x, double y,
                    double size, int64_t colour, int suppress, int target) {
  // The start point must lie in the gr area whichever target is drawn on.
  if (suppress != 0 || !InsideGr(ctx, x, y)) return;
  double cx = x + size;
  double baseline = y, lineOffset = 0;
  for (char c : text) {
    if (c == ' ') {
      cx += 6 * size;
    } else if (c == '#') {
      // Back to x itself, not x + size, and 8 units down. With x 100, y 200 and size 10 the first
      // glyph starts at 110 on baseline 200, and the one after "#" at 100 on baseline 280.
      cx = x;
      lineOffset += 8 * size;
    } else if (const Glyph* g = FindGlyph(c)) {
      // For T the 2 units before and 4 after still add up to the usual 6 and put its stem further
      // in.
      cx += g->before * size;
      DrawStrokeString(ctx, g->strokes, cx, g->fromTop ? baseline - 6 * size : baseline, size,
                       colour, 1, target);
      cx += g->advance * size;
    }
    baseline = y + lineOffset;
  }
}

}  // namespace vor
