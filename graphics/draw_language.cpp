/*
 * Interprets DRAW texts, in which single letters with number arguments move a pen and draw lines.
 * RunDrawString and PlotTerrain each set up an Interpreter, whose Run loop hands the characters to
 * Step, Call or PairMove; DrawScan supplies the arguments. A called shape runs in
 * RunDrawSubroutine on the same DrawShared pen, scale and colour, or, for PlotTerrain, in a fresh
 * RunDrawString that hands back only the pen. Within a command sh.pen is the start and sh.next the
 * end, and the loop then copies next to pen unless an N is pending.
 */
#include "draw_language.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host_state.h"
#include "tokens.h"

namespace vor {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool UpperEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Index tables of one DRAW text, so that every argument is found in constant time and a
// long text costs time in proportion to its length (a caller's line can be long).
class DrawScan {
 public:
  static constexpr size_t npos = std::string_view::npos;
  // Filled from back to front, each entry taking over its right neighbour's answer unless it
  // matches itself. For "U5;R" semi_ holds 2, 2, 2, npos, npos; the extra last entry lets a search
  // start at the very end. The view is not copied, so the text must outlive the scan.
  explicit DrawScan(std::string_view s) : s_(s), semi_(s.size() + 1), comma_(s.size() + 1),
                                          solid_(s.size() + 1) {
    semi_[s.size()] = comma_[s.size()] = npos;
    solid_[s.size()] = s.size();
    for (size_t i = s.size(); i-- > 0;) {
      semi_[i] = s[i] == ';' ? i : semi_[i + 1];
      comma_[i] = s[i] == ',' ? i : comma_[i + 1];
      solid_[i] = IsBlank(s[i]) ? solid_[i + 1] : i;
    }
  }
  size_t Semi(size_t from) const { return from >= s_.size() ? npos : semi_[from]; }
  size_t Comma(size_t from) const { return from >= s_.size() ? npos : comma_[from]; }
  // The first character at or after i that is no blank, not beyond end.
  size_t Solid(size_t i, size_t end) const { return i >= end ? end : std::min(solid_[i], end); }
  std::string_view Text() const { return s_; }

  // The number rule over s[from, end).
  double Value(size_t from, size_t end) const;
  // The argument after a command letter: up to the next ";", or with none up to the end
  // less the text's last character.
  double Argument(size_t from) const {
    const size_t semi = Semi(from);
    if (semi != npos) return Value(from, semi);
    // "U12;" gives 12 but "U12" gives 1, as the last character is left out. The empty test keeps
    // size() - 1 from wrapping round.
    return s_.empty() ? 0 : Value(from, s_.size() - 1);
  }

 private:
  std::string_view s_;
  std::vector<size_t> semi_, comma_, solid_;
};

double DrawScan::Value(size_t from, size_t end) const {
  // Reads the longest number at the front and ignores what follows; text that starts with no
  // number gives 0. Blanks are skipped even between digits, so "1 2" is 12.
  if (end > s_.size()) end = s_.size();
  size_t i = Solid(from, end);
  // Past the end this yields a null character, which matches none of the tests below, so they need
  // no bounds checks.
  auto at = [&](size_t k) { return k < end ? s_[k] : '\0'; };
  auto step = [&](size_t k) { return Solid(k + 1, end); };
  if (at(i) == '&') {
    i = step(i);
    // A bare "&" means octal, the same as "&O".
    int radix = 8;
    if (Upper(at(i)) == 'H') radix = 16, i = step(i);
    else if (Upper(at(i)) == 'O') i = step(i);
    uint64_t v = 0;
    for (; i < end; i = step(i)) {
      const char c = Upper(at(i));
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (radix == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0 || d >= radix) break;
      v = (v * radix + d) & 0xFFFFFFFFull;  // longer texts keep their low 32 bits
    }
    // Up to 16 bits the value is read as a signed 16-bit number: &HFFFF is -1, while &H10000 is
    // 65536.
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  // The number is rebuilt without blanks and with "e" for either exponent letter, in the form
  // ReadCNumber gets.
  std::string norm;
  if (at(i) == '+' || at(i) == '-') norm.push_back(at(i)), i = step(i);
  size_t digits = 0;
  while (at(i) >= '0' && at(i) <= '9') norm.push_back(at(i)), i = step(i), ++digits;
  if (at(i) == '.') {
    norm.push_back('.'), i = step(i);
    while (at(i) >= '0' && at(i) <= '9') norm.push_back(at(i)), i = step(i), ++digits;
  }
  if (digits == 0) return 0;
  if (Upper(at(i)) == 'E' || Upper(at(i)) == 'D') {
    size_t j = step(i);
    std::string exp = "e";
    if (at(j) == '+' || at(j) == '-') exp.push_back(at(j)), j = step(j);
    size_t ed = 0;
    while (at(j) >= '0' && at(j) <= '9') exp.push_back(at(j)), j = step(j), ++ed;
    // An exponent counts only if digits follow: "1D2" is 100, and "2E" stays 2.
    if (ed > 0) norm += exp;
  }
  return ReadCNumber(norm);
}

int64_t ToColour(double v) {
  if (!std::isfinite(v)) return 0;
  // The limits lie just inside the 64-bit range, beyond which the cast is undefined. Halves round
  // to even in the default rounding mode, so 2.5 becomes 2.
  if (v > 9.2e18 || v < -9.2e18) return 0;
  return static_cast<int64_t>(std::nearbyint(v));
}

// Direction rule: the turn (radians) is added to the base angle (degrees), and the angle
// is reached by repeated 5-degree steps, so it lands on the first step past the end.
double DirectionAngle(double base, double turn) {
  const double step = kDrawPi * 5 / 180;
  const double a = kDrawPi * (base + turn) / 180;
  // With base 90 and a turn of 30 degrees (0.52 radians) the span is 90.52 degrees, so 19 steps
  // are taken and the angle is 30 + 95 = 125 degrees. With turn 0 the span is a whole number of
  // steps, and the rounding of the repeated sum decides whether one more is taken; a closed
  // formula for ordinary turns could therefore change directions.
  const double end = turn + a;
  double th = turn;
  // An infinite end would never be passed by the loop.
  if (!std::isfinite(th) || !std::isfinite(end)) return th;
  // A huge turn would take the stepping loop forever: count the steps instead.
  const double count = (end - th) / step;
  if (count > 1e4) return th + step * (std::floor(count) + 1);
  while (th <= end) th += step;
  return th;
}

bool InsideArea(const DrawSurface* s, double x, double y) {
  // The border itself counts as outside, and so does NaN, since its comparisons are false.
  return s && x > 0 && x < s->Width() && y > 0 && y < s->Height();
}

// Base angles of the planar letters; 0 for a letter that is none.
double PlanarBase(char u) {
  // y grows downwards, so 90 degrees points down and 270 up.
  switch (u) {
    case 'U': return 270;
    case 'R': return 360;
    case 'D': return 90;
    case 'L': return 180;
  }
  return 0;
}

// The entry points fill the leading members by position, so their order matters, and scan must
// stay after s because it is built from it. aspectGiven keeps the caller's value for called
// shapes, as Component may replace an aspect of 0.
struct Interpreter {
  const DrawContext& ctx;
  double aspectGiven, aspect, baseTurn;
  std::string_view s;
  int colourLock, target;
  double scaleBase;
  DrawShared& sh;
  bool plot = false;           // the scene's object interpreter
  double shapeTurn = 0;        // plot: base turn of the called shape
  PlotHitTest* hit = nullptr;  // plot
  int* hitTarget = nullptr;    // plot
  double turn = 0;
  bool blank = false, noUpdate = false;
  DrawScan scan{s};

  void Component(DrawPoint& p, double base, double n) {
    // Avoids a division by zero. The change lasts for the run, so depth moves, which are zero with
    // aspect 0, take effect after the first planar move.
    if (aspect == 0) aspect = 1;
    const double th = DirectionAngle(base, turn);
    p.x = p.x + std::cos(th) * sh.scale * n;
    p.y = p.y + std::sin(th) * sh.scale * n / aspect;
  }
  // Depth is drawn as a vertical shift, downwards for positive n: scale 5, aspect 2 and n 3 move y
  // by 5.
  void Depth(DrawPoint& p, double n) { p.y = p.y + sh.scale * aspect * n / 6; }

  void Line(const DrawPoint& a, const DrawPoint& b) {
    DrawClippedLine(ctx, a.x, a.y, b.x, b.y, sh.colour, target);
  }
  void DiagonalLine(const DrawPoint& a, const DrawPoint& b) {
    if (!plot) return Line(a, b);
    // The scene's interpreter tests the graphics window's area whatever the target.
    if (!InsideArea(ctx.targets.gr, a.x, a.y) || !InsideArea(ctx.targets.gr, b.x, b.y)) return;
    // Goes straight to the target, since DrawClippedLine would test the target's own area.
    if (DrawSurface* t = ctx.targets.Get(target)) t->Line(a.x, a.y, b.x, b.y, sh.colour);
  }
  // The close of a straight move (X, Z, U, R, D, L).
  void EndStraight(const DrawPoint& end) {
    if (!blank) Line(sh.pen, end);
    // B hides a single straight move and N returns the pen after one: after "NU10;" the next move
    // starts where this one did.
    blank = false;
    if (noUpdate) {
      sh.next = sh.pen;
      noUpdate = false;
    } else {
      sh.next = end;
    }
  }

  bool Run() {
    turn = kDrawPi * baseTurn / 180;
    const size_t len = s.size();
    // Most arguments are not jumped over: after "U10;" the loop also visits "1", "0" and ";",
    // which match no command.
    for (size_t i = 0; i < len; ++i) {
      const char c = s[i];
      const char u = Upper(c);
      size_t next = i;
      bool exclusive = false;
      bool pair = false;
      char pairLetter = 0;
      double pairN = 0;

      // A non-zero colourLock keeps the colour the run already has.
      if (u == 'C' && colourLock == 0) sh.colour = ToColour(scan.Argument(i + 1));
      if ((c == '^' || c == 'V') && i + 4 <= len) {
        pair = true;
        pairLetter = Upper(s[i + 1]);
        pairN = scan.Argument(i + 2);
        // Skips the second letter, which would otherwise run again as a command of its own.
        next = i + 2;
        exclusive = true;
      } else if (i + 5 <= len && s.substr(i, 3) == "SUB") {
        const size_t hash = s.find('#', i + 3);
        // The loop's own increment then passes one more character, so "SUBA#;U5;" resumes at the
        // U.
        next = hash == std::string_view::npos ? len : hash + 1;
        exclusive = true;
      } else if (i + 6 <= len && UpperEquals(s.substr(i, 4), "CALL")) {
        const size_t hash = s.find('#', i + 4);
        std::string_view name = hash == std::string_view::npos
                                    ? s.substr(i + 4, len - 1 - (i + 4))
                                    : s.substr(i + 4, hash - (i + 4));
        next = hash == std::string_view::npos ? len : hash + 1;
        exclusive = true;
        // A failed call ends the whole run; the rest of the text is not drawn.
        if (!Call(name)) return false;
      }

      if (!exclusive && !Step(i, c, u, next)) return false;

      if (pair) PairMove(c, pairLetter, pairN);
      if (!noUpdate) sh.pen = sh.next;
      i = next;
    }
    return true;
  }

  bool Call(std::string_view name) {
    const std::string shape = ctx.state ? LookupDrawObject(*ctx.state, name) : std::string();
    if (!plot) {
      // The first five characters of the stored text are skipped before it runs, so a shorter one,
      // including an empty result, fails the call.
      if (shape.size() < 5) return false;
      return RunDrawSubroutine(ctx, aspectGiven, baseTurn, std::string_view(shape).substr(5), 0,
                               sh, target);
    }
    sh.pen = sh.next;
    // The hit test looks at the point of the call only, not at the lines of the shape.
    if (hit && hit->Test(sh.pen.x, sh.pen.y) && hitTarget) *hitTarget = 1;
    DrawPoint p = sh.pen;
    // The scale base grows with y, so shapes lower down come out larger: at y = 8000 it is 0.5,
    // and "S1;" in the shape gives scale 1.5. The shape's colour and scale do not carry over to
    // the calling text.
    const bool ok = RunDrawString(ctx, 2, shapeTurn, shape, p, colourLock, 1, p.y / 16000);
    sh.pen = sh.next = p;
    return ok;
  }

  bool Step(size_t i, char, char u, size_t& next) {
    const size_t len = s.size();
    switch (u) {
      case 'M': {
        const size_t comma = scan.Comma(i + 1);
        const size_t xEnd = comma == DrawScan::npos ? len : comma;
        const size_t semi = scan.Semi(comma == DrawScan::npos ? i + 1 : comma + 1);
        const size_t yStart = comma == DrawScan::npos ? len : comma + 1;
        const size_t yEnd = semi == DrawScan::npos ? len : semi;
        const double x = scan.Value(i + 1, xEnd);
        const double y = yEnd > yStart ? scan.Value(yStart, yEnd) : 0;
        // Setting both ends jumps without a line and holds even while an N is pending. A missing y
        // counts as 0.
        sh.pen = sh.next = {x, y};
        // Moves to the ";" so that the coordinates are not visited as commands.
        next = semi == DrawScan::npos ? len : semi;
        return true;
      }
      case '~': {
        // Without a "," the text runs to the next ";" and the size is missing.
        const size_t comma = scan.Comma(i + 1);
        const size_t semi = scan.Semi(comma == DrawScan::npos ? i + 1 : comma + 1);
        const size_t tEnd = comma != DrawScan::npos ? comma : semi == DrawScan::npos ? len : semi;
        const size_t zStart = comma == DrawScan::npos ? len : comma + 1;
        const size_t zEnd = semi == DrawScan::npos ? len : semi;
        const std::string_view text = s.substr(i + 1, tEnd - (i + 1));
        if (ctx.state) ctx.state->DrawTextBuffer = std::string(text);
        double size = 0;
        // The size must be a number as a whole; a missing or malformed one ends the run, though
        // the text is already in DrawTextBuffer.
        if (!DrawTextIsNumber(zEnd > zStart ? s.substr(zStart, zEnd - zStart) : "", size))
          return false;
        DrawVectorText(ctx, text, sh.pen.x, sh.pen.y, size, sh.colour, 0, target);
        next = semi == DrawScan::npos ? len : semi;
        return true;
      }
      case 'S':
        // In the scene the argument is the scale itself; elsewhere it is added to the base, so
        // base 0.5 with "S2;" gives 2.5.
        sh.scale = (plot ? 0 : scaleBase) + scan.Argument(i + 1);
        return true;
      case 'B': blank = true; return true;
      case 'N': noUpdate = true; return true;
      case 'T':
        // The letter after T is passed over unread: "TA45;" sets 45 degrees plus the base turn.
        // The turn replaces the previous one and does not add to it.
        next = i + 1;
        turn = kDrawPi * scan.Argument(i + 2) / 180 + kDrawPi * baseTurn / 180;
        return true;
      case 'X':
      case 'Z': {
        double n = scan.Argument(i + 1);
        if (u == 'Z') n = -n;
        DrawPoint end = sh.pen;
        Depth(end, n);
        EndStraight(end);
        return true;
      }
      case 'U':
      case 'R':
      case 'D':
      case 'L': {
        DrawPoint end = sh.pen;
        Component(end, PlanarBase(u), scan.Argument(i + 1));
        EndStraight(end);
        return true;
      }
      case 'E':
      case 'F':
      case 'G':
      case 'H': {
        // A diagonal is two planar moves of n each, E being up and then right, so with aspect 1 it
        // is about 1.41 times as long as a straight move.
        static constexpr double kFirst[] = {270, 360, 180, 270};
        static constexpr double kSecond[] = {360, 90, 90, 180};
        const int k = u == 'E' ? 0 : u == 'F' ? 1 : u == 'G' ? 2 : 3;
        const double n = scan.Argument(i + 1);
        DrawPoint end = sh.pen;
        Component(end, kFirst[k], n);
        Component(end, kSecond[k], n);
        if (!blank) DiagonalLine(sh.pen, end);
        // Diagonals leave the blank flag set; with N the pen comes back and N stays.
        sh.next = noUpdate ? sh.pen : end;
        return true;
      }
    }
    return true;
  }

  void PairMove(char first, char letter, double n) {
    double bases[2] = {0, 0};
    int count = 0;
    switch (letter) {
      case 'U': case 'R': case 'D': case 'L': bases[0] = PlanarBase(letter); count = 1; break;
      case 'E': bases[0] = 360, bases[1] = 270, count = 2; break;
      case 'F': bases[0] = 360, bases[1] = 90, count = 2; break;
      case 'G': bases[0] = 180, bases[1] = 90, count = 2; break;
      case 'H': bases[0] = 180, bases[1] = 270, count = 2; break;
      // An unknown letter moves nothing and leaves a pending B or N for the next command.
      default: return;
    }
    DrawPoint end = sh.pen;
    if (noUpdate) noUpdate = false;  // N holds the depth part only
    else Depth(end, first == '^' ? -n : n);
    for (int k = 0; k < count; ++k) Component(end, bases[k], n);
    // All parts are summed first and drawn as one line. The blank flag is read but not cleared
    // here.
    if (!blank) Line(sh.pen, end);
    sh.next = end;
  }
};

}  // namespace

double DrawNumberValue(std::string_view text) {
  return DrawScan(text).Value(0, text.size());
}

bool DrawTextIsNumber(std::string_view text, double& out) {
  std::string t;
  // Blanks are dropped and letters raised first, so the checks below know only capitals.
  for (char c : text)
    if (!IsBlank(c)) t.push_back(Upper(c));
  // out is set whatever the result: "12A" gives 12 and false.
  out = DrawScan(t).Value(0, t.size());
  size_t i = 0;
  auto digits = [&](int radix) {
    const size_t from = i;
    while (i < t.size() && ((t[i] >= '0' && t[i] <= '9' && t[i] - '0' < radix) ||
                            (radix == 16 && t[i] >= 'A' && t[i] <= 'F')))
      ++i;
    return i - from;
  };
  if (!t.empty() && t[0] == '&') {
    i = 1;
    int radix = 8;
    if (i < t.size() && t[i] == 'H') radix = 16, ++i;
    else if (i < t.size() && t[i] == 'O') ++i;
    return digits(radix) > 0 && i == t.size();
  }
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t n = digits(10);
  if (i < t.size() && t[i] == '.') ++i, n += digits(10);
  if (n == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'D')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Stricter than the number rule, which reads "2E" as 2.
    if (digits(10) == 0) return false;
  }
  // Anything left over after the number makes the text no number.
  return i == t.size();
}

// pos is the index of the command letter. Each call builds the tables for the whole text, so a
// loop over many commands should keep one DrawScan, as the interpreters do.
double ReadDrawNumber(std::string_view text, size_t pos) {
  return DrawScan(text).Argument(pos + 1);
}

// Searches rows 0 to 199 without regard to case, and the first match wins. A name that is not
// found gives the text of row 200, or an empty one if the table is shorter.
std::string LookupDrawObject(const HostState& state, std::string_view name) {
  const auto& table = state.SceneObjectTable;
  for (size_t r = 0; r < 200 && r < table.size(); ++r)
    if (UpperEquals(table[r][0], name)) return table[r][1];
  return table.size() > 200 ? table[200][1] : std::string();
}

void DrawClippedLine(const DrawContext& ctx, double x1, double y1, double x2, double y2,
                     int64_t colour, int target) {
  DrawSurface* s = ctx.targets.Get(target);
  // A line with either end outside is dropped whole, not cut at the border.
  if (!InsideArea(s, x1, y1) || !InsideArea(s, x2, y2)) return;
  s->Line(x1, y1, x2, y2, colour);
}

bool RunDrawString(const DrawContext& ctx, double aspect, double baseTurn,
                   std::string_view drawString, DrawPoint& pen, int colourLock, int target,
                   double scaleBase) {
  DrawShared sh;
  sh.pen = sh.next = pen;
  // Holds until the first S command.
  sh.scale = scaleBase;
  Interpreter in{ctx, aspect, aspect, baseTurn, drawString, colourLock, target, scaleBase, sh};
  const bool ok = in.Run();
  // The pen reached is handed back even when the run failed.
  pen = sh.pen;
  return ok;
}

bool PlotTerrain(const DrawContext& ctx, double aspect, double baseTurn, std::string_view dta,
                 DrawPoint& pen, int colourLock, int target, double shapeTurn,
                 PlotHitTest* hit, int& hitTarget) {
  DrawShared sh;
  sh.pen = sh.next = pen;
  sh.scale = 5;
  Interpreter in{ctx, aspect, aspect, baseTurn, dta, colourLock, target, 0, sh};
  in.plot = true;
  in.shapeTurn = shapeTurn;
  in.hit = hit;
  // Only ever set to 1 by the run, so the caller has to clear it beforehand.
  in.hitTarget = &hitTarget;
  const bool ok = in.Run();
  pen = sh.pen;
  return ok;
}

bool RunDrawSubroutine(const DrawContext& ctx, double aspect, double baseTurn,
                       std::string_view s, int colourLock, DrawShared& sh, int target) {
  double turn = kDrawPi * baseTurn / 180;
  // The flags start fresh, so a B or N pending in the caller does not reach into the shape. Once a
  // coordinate has passed 2e9 either way, wrapped stays set: X and Z then move without drawing,
  // while planar moves still draw.
  bool blank = false, noUpdate = false, wrapped = false;
  auto component = [&](DrawPoint& p, double base, double n) {
    if (aspect == 0) aspect = 1;
    const double th = DirectionAngle(base, turn);
    p.x = p.x + std::cos(th) * sh.scale * n;
    p.y = p.y + std::sin(th) * sh.scale * n / aspect;
  };
  auto endStraight = [&](const DrawPoint& end, bool draw) {
    if (!blank && draw) DrawClippedLine(ctx, sh.pen.x, sh.pen.y, end.x, end.y, sh.colour, target);
    blank = false;
    if (noUpdate) {
      sh.next = sh.pen;
      noUpdate = false;
    } else {
      sh.next = end;
    }
  };
  const DrawScan scan(s);
  const size_t len = s.size();
  for (size_t i = 0; i < len; ++i) {
    const char u = Upper(s[i]);
    size_t next = i;
    if (i + 5 <= len && s.substr(i, 3) == "SUB") {
      const size_t hash = s.find('#', i + 3);
      next = hash == std::string_view::npos ? len : hash + 1;
    } else if (u == 'M') {
      const size_t comma = scan.Comma(i + 1);
      const size_t xEnd = comma == DrawScan::npos ? len : comma;
      const size_t semi = scan.Semi(comma == DrawScan::npos ? i + 1 : comma + 1);
      const size_t yStart = comma == DrawScan::npos ? len : comma + 1;
      const size_t yEnd = semi == DrawScan::npos ? len : semi;
      sh.pen = sh.next = {scan.Value(i + 1, xEnd), yEnd > yStart ? scan.Value(yStart, yEnd) : 0};
      next = semi == DrawScan::npos ? len : semi;
    } else if (u == '~') {
      // A called shape keeps its text but draws none.
      const size_t comma = scan.Comma(i + 1);
      const size_t semi = scan.Semi(comma == DrawScan::npos ? i + 1 : comma + 1);
      const size_t tEnd = comma != DrawScan::npos ? comma : semi == DrawScan::npos ? len : semi;
      if (ctx.state) ctx.state->DrawTextBuffer = std::string(s.substr(i + 1, tEnd - (i + 1)));
      next = semi == DrawScan::npos ? len : semi;
    } else if (u == 'B') {
      blank = true;
    } else if (u == 'N') {
      noUpdate = true;
    } else if (u == 'T') {
      next = i + 1;
      turn = kDrawPi * scan.Argument(i + 2) / 180 + kDrawPi * baseTurn / 180;
    } else if (u == 'X' || u == 'Z') {
      double n = scan.Argument(i + 1);
      if (u == 'Z') n = -n;
      DrawPoint end = sh.pen;
      end.y = end.y + sh.scale * aspect * n / 6;
      endStraight(end, !wrapped);
    } else if (u == 'U' || u == 'R' || u == 'D' || u == 'L' || u == 'H' || u == 'F' ||
               u == 'G' || u == 'E') {
      // A diagonal is a single move of n at its own angle here, shorter than the Interpreter's
      // two-part one, and it ends like a straight move, clearing B and N.
      const double base = u == 'H' ? 225 : u == 'F' ? 45 : u == 'G' ? 135 : u == 'E' ? 315
                                                                                    : PlanarBase(u);
      DrawPoint end = sh.pen;
      component(end, base, scan.Argument(i + 1));
      endStraight(end, true);
    } else if (u == 'C') {
      if (colourLock == 0) {
        sh.colour = ToColour(scan.Argument(i + 1));
        // A colour change also cancels a pending B, which the Interpreter's C does not.
        blank = false;
      }
    } else if (u == 'S') {
      sh.scale = scan.Argument(i + 1);
    }
    // A shape that runs away is brought back to 0, and stops drawing depth from then on.
    for (double* v : {&sh.next.x, &sh.next.y})
      if (*v > 2e9 || *v < -2e9) *v = 0, wrapped = true;
    if (!noUpdate) sh.pen = sh.next;
    i = next;
  }
  // There is no failing case, so a call made from RunDrawString fails only on the stored text's
  // length.
  return true;
}

}  // namespace vor
