/*
 * Runs a drawing text as turtle commands on a canvas, and edits the text and tool fields that feed
 * it. CadPaste and CadRotate go through CadDraw and CadInterpret to a CadRun, which walks the text
 * and sends lines and text to the canvas. Within a run, h and v are the pen, and x and y the point
 * a command leads to; a called SUB runs in a nested CadRun on the same pen, scale and colour. The
 * step and setting functions only rewrite text or fields, so a redraw must follow to show their
 * effect.
 */
#include "cad_draw.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <algorithm>

#include "draw_language.h"
#include "rotating_figure.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr double kWrapBound = 2000000000.0;
constexpr double kOffsetBound = 2000000000000.0;
constexpr double kHeadingStep = 5 * kDrawPi / 180;
constexpr double kMarker = 50;
constexpr double kSwatch = 800;

char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool UpperAt(std::string_view s, size_t i, std::string_view word, bool anyCase) {
  if (i + word.size() > s.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    char c = anyCase ? Up(s[i + k]) : s[i + k];
    if (c != word[k]) return false;
  }
  return true;
}

// One interpretation: the state a SUB body shares with its caller is held by reference.
struct CadRun {
  CadCanvas& canvas;
  CadToolFields& fields;
  std::string_view whole;  // the drawing text, where SUB definitions are sought
  double tilt;
  double angle;
  double& h;
  double& v;
  double& x;
  double& y;
  double& scale;
  int64_t& colour;
  int colourLock;
  bool isBody;
  double turn = 0;
  bool blank = false, noUpdate = false, stopped = false;
  long long countX = 0, countY = 0;
  long long startX = 0, startY = 0;
  bool movedX = false, movedY = false;
  double lastNumber = 0;

  // The number of the command at p: up to the first ";" when the text goes on past it,
  // else the previous command's number.
  double GetVl(size_t p, size_t skip) {
    const size_t l = text.size();
    size_t semi = text.find(';', p);
    if (semi != std::string_view::npos && semi - p + 1 < l) {
      // skip passes over a second letter of the command: in "TA45;" the number starts after the A.
      // Nothing before the ";" reads as 0, not as the previous number.
      const size_t from = p + 1 + skip;
      lastNumber = from < semi ? DrawNumberValue(text.substr(from, semi - from)) : 0;
    }
    return lastNumber;
  }

  // The edges themselves count as outside. Moves test only their end point, so a line that starts
  // off the canvas is still drawn when it ends on it.
  bool Inside(double px, double py) const {
    return px > 0 && px < canvas.Width() && py > 0 && py < canvas.Height();
  }

  // Ends a move and uses up the flags set before it. N sends the target back to the pen: in
  // "NU100;" the line is drawn, but the next move starts where this one did.
  void Finish(double nx, double ny) {
    blank = false;
    if (noUpdate) {
      x = h;
      y = v;
      noUpdate = false;
    } else {
      x = nx;
      y = ny;
    }
  }

  void PlaneMove(double base, double n) {
    // tilt is a divisor below. The change lasts for the rest of this run, so later depth moves use
    // 1 too.
    if (tilt == 0) tilt = 1;
    const double e = kDrawPi * (base + turn) / 180;
    // With turn at 175 degrees, D (base 90) steps on from 175 and ends at 270, the first step past
    // turn + e. Its sine is -1, so D then runs up the screen.
    double heading = turn;
    // Stepwise on purpose: where the target falls on a grid point, the rounding of the
    // repeated additions decides which heading is taken.
    while (heading <= turn + e) heading += kHeadingStep;
    const double nx = h + std::cos(heading) * scale * n;
    const double ny = v + std::sin(heading) * scale * n / tilt;
    if (!blank && !stopped && Inside(nx, ny)) canvas.Line(h, v, nx, ny, colour);
    Finish(nx, ny);
  }

  void DepthMove(double n) {
    // Depth ignores the heading and grows with the tilt: 800 at scale 1 and tilt 3 goes 400 units,
    // at tilt 6 the full 800.
    const double ny = v + scale * (tilt * n / 6);
    if (!blank && !stopped && Inside(h, ny)) canvas.Line(h, v, h, ny, colour);
    Finish(h, ny);
  }

  // Skips a SUB definition or the rest of a CALL: past "#" and the character after it.
  size_t PastHash(size_t i) const {
    size_t hash = text.find('#', i);
    // This may lie one past the end when "#" is the last character; Run's loop test still stops
    // there.
    return hash == std::string_view::npos ? text.size() : hash + 2;
  }

  void Call(size_t i) {
    size_t hash = text.find('#', i + 4);
    // arg runs through the "#", and its last character is cut off below: "CALL 2#" leaves " 2".
    std::string_view arg =
        text.substr(i + 4, hash == std::string_view::npos ? std::string_view::npos
                                                          : hash - (i + 4) + 1);
    const double n = arg.empty() ? 0 : DrawNumberValue(arg.substr(0, arg.size() - 1));
    std::string_view body = FindSub(n);
    if (body.empty()) return;  // no definition to run
    // The fields are filled by position, so this list must follow the order of CadRun's members.
    // turn and the flags are not handed over: the body starts from the tool box angle and its T
    // ends with it, while its S or C stays in force for the caller.
    CadRun sub{canvas, fields, whole, tilt,   angle, h, v, x, y, scale, colour,
               colourLock, true};
    sub.text = body;
    // The body counts on from what the fields hold and stops drawing only when its own count
    // leaves that start. The caller's Run later writes its own counts over these.
    sub.startX = sub.countX = static_cast<long long>(CadFieldValue(fields.wrapX));
    sub.startY = sub.countY = static_cast<long long>(CadFieldValue(fields.wrapY));
    sub.Run();
  }

  // The body of the first SUB numbered at least n, else of the last one; empty when the
  // drawing holds none (or the one found is no longer than its head).
  std::string_view FindSub(double n) const {
    size_t found = std::string_view::npos, pos = 0;
    while ((pos = whole.find("SUB", pos)) != std::string_view::npos) {
      size_t comma = whole.find(',', pos + 3);
      std::string_view num = whole.substr(
          pos + 3, comma == std::string_view::npos ? std::string_view::npos : comma - pos - 3);
      // With SUB1 and SUB3 defined, CALL 2 runs SUB3, and so does CALL 9, as found stays on the
      // last one tried.
      found = pos;
      if (DrawNumberValue(num) >= n) break;
      if (comma == std::string_view::npos) break;
      pos = comma + 1;
    }
    if (found == std::string_view::npos) return {};
    size_t hash = whole.find('#', found);
    size_t end = hash != std::string_view::npos ? hash + 1
                                                : (whole.size() >= 1 ? whole.size() - 1 : 0);
    // Also keeps the unsigned length below from going under 0.
    if (end <= found + 5) return {};
    // The 5 covers "SUB", one digit and the comma; further digits are passed over as no command.
    // The "#" stays in: "SUB1,U100;#" gives "U100;#", where the text after the ";" lets GetVl read
    // 100.
    return whole.substr(found + 5, end - found - 5);
  }

  void Run() {
    turn = kDrawPi * angle / 180;
    const size_t l = text.size();
    for (size_t i = 0; i < l; ++i) {
      const char c = Up(text[i]);
      bool consumed = false;
      // A definition is passed over where it stands and runs only through CALL. A body may not
      // call, which rules out recursion; the letters of a CALL inside it are taken as single
      // commands.
      if (UpperAt(text, i, "SUB", false) && i + 5 <= l) {
        i = PastHash(i) - 1;
        consumed = true;
      } else if (!isBody && UpperAt(text, i, "CALL", true) && i + 6 <= l) {
        Call(i);
        i = PastHash(i) - 1;
        consumed = true;
      }
      if (!consumed) Command(c, i);
      // The command's target becomes the pen for the next one. An N still waiting for its move
      // holds the pen where it is.
      if (!noUpdate) {
        h = x;
        v = y;
      }
      Wrap(x, countX, movedX);
      Wrap(y, countY, movedY);
      // From here on nothing is drawn, even if the count comes back to its start, but the pen and
      // the counts go on to the end of the text.
      if (countX != startX || countY != startY) stopped = true;
    }
    auto count = [](long long n, bool moved, long long start) {
      // A run that starts at 0 and never wraps leaves the field empty; one that wraps out and back
      // shows "0".
      return moved || start != 0 ? std::to_string(n) : std::string();
    };
    fields.wrapX = count(countX, movedX, startX);
    fields.wrapY = count(countY, movedY, startY);
  }

  static void Wrap(double& p, long long& count, bool& moved) {
    // The coordinate restarts at 0, not at the far side: 2000000001 becomes 0 and the count goes
    // up by 1.
    if (p > kWrapBound) {
      p = 0;
      ++count;
      moved = true;
    } else if (p < -kWrapBound) {
      p = 0;
      --count;
      moved = true;
    }
  }

  void Command(char c, size_t& i) {
    switch (c) {
      // Jumps to an absolute point without a line. It does not pass through Finish, so a B or N
      // before it waits for the next move. Without a comma in the rest of the text, all of that
      // rest is used up and the second coordinate is 0.
      case 'M': {
        const size_t comma = text.find(',', i + 1);
        double mx = 0, my = 0;
        if (comma == std::string_view::npos) {
          mx = DrawNumberValue(text.substr(i + 1));
          i = text.size();
        } else {
          mx = DrawNumberValue(text.substr(i + 1, comma - i - 1));
          const size_t semi = text.find(';', comma + 1);
          my = DrawNumberValue(text.substr(
              comma + 1, semi == std::string_view::npos ? std::string_view::npos
                                                        : semi - comma - 1));
          i = semi == std::string_view::npos ? text.size() : semi;
        }
        h = x = mx;
        v = y = my;
        break;
      }
      // The shown text ends at the first comma, and what follows up to the ";" is passed over.
      // Moving i past it all keeps its letters from running as commands.
      case '~': {
        const size_t comma = text.find(',', i + 1);
        std::string shown;
        if (comma == std::string_view::npos) {
          shown = std::string(text.substr(i + 1));
          i = text.size();
        } else {
          shown = std::string(text.substr(i + 1, comma - i - 1));
          const size_t semi = text.find(';', comma + 1);
          i = semi == std::string_view::npos ? text.size() : semi;
        }
        if (!stopped && Inside(h, v)) canvas.Print(shown, colour);
        break;
      }
      case 'B': blank = true; break;
      case 'N': noUpdate = true; break;
      // Counts from the tool box angle, not from the last turn, so "TA10;" given twice turns no
      // further.
      case 'T': turn = kDrawPi * (GetVl(i, 1) + angle) / 180; break;
      case 'X': DepthMove(GetVl(i, 0)); break;
      case 'Z': DepthMove(-GetVl(i, 0)); break;
      case 'U': PlaneMove(270, GetVl(i, 0)); break;
      case 'R': PlaneMove(360, GetVl(i, 0)); break;
      case 'D': PlaneMove(90, GetVl(i, 0)); break;
      case 'L': PlaneMove(180, GetVl(i, 0)); break;
      case 'H': PlaneMove(225, GetVl(i, 0)); break;
      case 'F': PlaneMove(45, GetVl(i, 0)); break;
      case 'G': PlaneMove(135, GetVl(i, 0)); break;
      case 'E': PlaneMove(315, GetVl(i, 0)); break;
      case 'C':
        // A locked run keeps the colour 0 that CadInterpret starts with, which is how CadRotate
        // erases.
        if (colourLock == 0) {
          colour = static_cast<int64_t>(GetVl(i, 0));
          blank = false;
        }
        break;
      case 'S': scale = GetVl(i, 0); break;
      // Digits, blanks and ";" end here: GetVl reads a number without moving i, so Run passes over
      // its characters one by one.
      default: break;
    }
  }

  std::string_view text = {};
};

// The limits keep one part from spilling into the next when the three are packed into a number:
// 300 gives 255 and -5 gives 0.
int ColourPart(const std::string& field) {
  double v = std::nearbyint(CadFieldValue(field));
  if (!(v >= 0)) return 0;  // NaN or negative
  return v > 255 ? 255 : static_cast<int>(v);
}

}  // namespace

double CadFieldValue(std::string_view text) {
  const double v = DrawNumberValue(text);
  return std::isfinite(v) ? v : 0;
}

std::string CadFieldText(double value) {
  if (value == std::floor(value) && std::fabs(value) < 1e15) return CNumberText(value, true, 0);
  return CNumberText(value, false, 15);
}

void CadInterpret(CadCanvas& canvas, CadToolFields& fields, double tilt, double angle,
                  std::string_view dta, double& h, double& v, int colourLock) {
  // On a canvas 6000 wide, an offsetX of 800 starts the pen at 3800.
  double x = canvas.Width() / 2 + CadFieldValue(fields.offsetX);
  double y = canvas.Height() / 2 + CadFieldValue(fields.offsetY);
  h = x;
  v = y;
  double scale = 1;
  int64_t colour = 0;
  CadRun run{canvas, fields, dta, tilt, angle, h, v, x, y, scale, colour, colourLock, false};
  run.text = dta;
  run.Run();
}

void CadDraw(CadCanvas& canvas, CadToolFields& fields, double tilt, double angle,
             std::string_view dta, int colourLock, bool erase) {
  double h = 0, v = 0;
  CadInterpret(canvas, fields, tilt, angle, dta, h, v, colourLock);
  // The marker reaches right and down from the pen and is drawn even after a wrap has stopped the
  // lines.
  canvas.FilledBox(h, v, h + kMarker, v + kMarker, erase ? 0 : 255);
}

void CadColorBox(CadCanvas& canvas, const CadToolFields& fields) {
  // Red 10, green 2 and blue 1 give 10 + 512 + 65536 = 66058.
  const int64_t c = ColourPart(fields.red) + 256 * ColourPart(fields.green) +
                    65536 * static_cast<int64_t>(ColourPart(fields.blue));
  const double w = canvas.Width(), hgt = canvas.Height();
  canvas.FilledBox(w, hgt, w - kSwatch, hgt - kSwatch, c);
}

void CadPaste(CadCanvas& canvas, CadToolFields& fields, std::string_view dta) {
  canvas.Clear();
  CadDraw(canvas, fields, CadFieldValue(fields.tilt), CadFieldValue(fields.angle), dta, 0);
  CadColorBox(canvas, fields);
}

void CadRotate(CadCanvas& canvas, CadToolFields& fields, std::string_view dta) {
  // dta is only a view; the copy holds the whole spin to one text even if the caller's string
  // changes meanwhile.
  const std::string text(dta);
  const double tilt = CadFieldValue(fields.tilt);
  canvas.Clear();
  const std::vector<SpinStep> steps = RotatingFigureSteps(CadFieldValue(fields.angle));
  for (const SpinStep& s : steps) {
    CadDraw(canvas, fields, tilt, s.drawn, text, 0);
    // The same lines in black, with the colour locked so that C commands cannot bring colours
    // back.
    CadDraw(canvas, fields, tilt, s.erased, text, 1, true);
  }
  // The loop ends on an erasing pass, so the last figure is drawn again over what that pass
  // blacked out. steps must not be empty here.
  CadDraw(canvas, fields, tilt, steps.back().drawn, text, 0);
  CadColorBox(canvas, fields);
}

void CadTextRule(std::string& text) {
  if (text.empty() || text.back() != ';') text += ';';
}

bool CadDelete(std::string& text) {
  const size_t l = text.size();
  if (l <= 2) return false;
  // Starting at l - 2 passes over the closing ";": "U800;R800;" is cut after position 5 to
  // "U800;". A single command has no earlier ";" and stays.
  for (size_t k = l - 2; k >= 1; --k) {  // k: 1-based position
    if (text[k - 1] == ';') {
      if (k > 2) {
        text.resize(k);
        return true;
      }
      return false;
    }
  }
  return false;
}

void CadChpos(CadToolFields& fields) {
  auto bound = [](std::string& field) {
    double v = CadFieldValue(field);
    if (v > kOffsetBound)
      v = -kOffsetBound;
    else if (v < -kOffsetBound)
      v = kOffsetBound;
    // Written back even when in range, so a typed offset takes on CadFieldText's form.
    field = CadFieldText(v);
  };
  bound(fields.offsetX);
  bound(fields.offsetY);
}

void CadStepOp(CadStep op, CadToolFields& fields, std::string& text) {
  struct Row {
    char letter;
    int dx, dy;
  };
  // The rows stand in CadStep's order and must change with it. Up is D and Left is R because at
  // the starting angle of 175 the plane is turned about half round. A positive dy shifts the
  // drawing down, so the view moves up.
  static constexpr Row kRows[] = {{'D', 0, 1},  {'U', 0, -1}, {'R', 1, 0},  {'L', -1, 0},
                                  {'F', 1, 1},  {'G', -1, 1}, {'E', 1, -1}, {'H', -1, -1}};
  const Row& r = kRows[static_cast<int>(op)];
  const std::string& mode = fields.mode;
  // The match is exact: any other mode text, such as "d", neither draws nor moves.
  if (mode == "D" || mode == "MD") {
    text += r.letter;
    text += fields.step;
    CadTextRule(text);
  }
  if (mode == "M" || mode == "MD") {
    const double step = CadFieldValue(fields.step);
    if (r.dx) fields.offsetX = CadFieldText(CadFieldValue(fields.offsetX) + r.dx * step);
    if (r.dy) fields.offsetY = CadFieldText(CadFieldValue(fields.offsetY) + r.dy * step);
  }
  CadChpos(fields);
}

void CadAngleStep(CadToolFields& fields, int direction) {
  // Stepping down from 10 gives 5, which becomes 360; stepping up from 360 gives 365, which
  // becomes 6.
  double a = CadFieldValue(fields.angle) + 5 * direction;
  if (direction < 0 && a < 6) a = 360;
  if (direction > 0 && a > 360) a = 6;
  fields.angle = CadFieldText(a);
}

void CadTiltStep(CadToolFields& fields, int direction) {
  double t = CadFieldValue(fields.tilt) + direction;
  // The range is a ring, so a step beyond 6 comes out at -6 and the other way round.
  if (t < -6) t = 6;
  if (t > 6) t = -6;
  fields.tilt = CadFieldText(t);
}

void CadToggleMode(CadToolFields& fields) {
  std::string m = fields.mode;
  // Only the copy is upper-cased, so "md" is recognised and becomes "D", while an unknown mode
  // stays as typed.
  for (char& c : m) c = Up(c);
  if (m == "M" || m == "MD")
    fields.mode = "D";
  else if (m == "D")
    fields.mode = "M";
}

std::string CadColourCommand(const CadToolFields& fields) {
  const int64_t c = ColourPart(fields.red) + 256 * ColourPart(fields.green) +
                    65536 * static_cast<int64_t>(ColourPart(fields.blue));
  // There is no closing ";" here; GetVl needs one to find the number, so whoever appends this must
  // add it.
  return "C " + std::to_string(c);
}

std::string CadTextCommand(const CadToolFields& fields) {
  std::string entry = fields.entry;
  for (char& c : entry) c = Up(c);
  return "~" + entry + "," + fields.textSize;
}

std::string CadObjectList(const std::vector<std::array<std::string, 18>>& table,
                          double firstRow) {
  std::string out;
  if (!(firstRow >= 0)) firstRow = 0;  // a hand-typed row below the table starts at its top
  // The cap keeps the cast and first + 25 in range; a start past the table's end gives an empty
  // list.
  const size_t first = static_cast<size_t>(std::min(firstRow, 1e6));
  for (size_t r = first; r < first + 25 && r < table.size(); ++r)
    out += table[r][0] + " " + table[r][1] + "\r\n";
  return out;
}

}  // namespace vor
