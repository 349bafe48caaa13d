// The drawing editor's dialect of the DRAW language: a pseudo-3-D turtle drawing whose
// ground plane is turned by an angle and flattened by a tilt, with depth moves drawn
// upright. Plain C++: the editor window, or a test recorder, is the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

// Where an editor run draws, in its drawing-area units (twips), y downwards.
class CadCanvas {
 public:
  virtual ~CadCanvas() = default;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual void Clear() = 0;
  // colour: 24-bit RGB number, red in the low byte.
  virtual void Line(double x1, double y1, double x2, double y2, int64_t colour) = 0;
  virtual void FilledBox(double x1, double y1, double x2, double y2, int64_t colour) = 0;
  // Prints a line of text at the canvas's current print position (end of the last figure).
  virtual void Print(const std::string& text, int64_t colour) = 0;
};

// The tool box's settings, each kept as the text its field shows.
struct CadToolFields {
  std::string angle = "175";  // Text2
  std::string step = "800";   // Text3
  std::string tilt = "3";     // Text4
  std::string red = "0", green = "0", blue = "0";  // Text5..Text7
  std::string entry;          // Text8
  std::string offsetX = "0";  // Text9
  std::string offsetY = "0";  // Text11
  std::string mode = "D";     // Text12
  std::string wrapX = "0";    // Text14
  std::string wrapY = "0";    // Text13
  std::string textSize = "20";  // Text10
};

// Runs a drawing text from the window centre shifted by the view offsets; pen gets the
// final pen; the wrap counts are written back into the fields.
void CadInterpret(CadCanvas& canvas, CadToolFields& fields, double tilt, double angle,
                  std::string_view dta, double& h, double& v, int colourLock);

// CadInterpret, then the 50-unit end marker from the final pen (red, or black for erase).
void CadDraw(CadCanvas& canvas, CadToolFields& fields, double tilt, double angle,
             std::string_view dta, int colourLock, bool erase = false);

// The colour swatch in the lower right corner.
void CadColorBox(CadCanvas& canvas, const CadToolFields& fields);
// The whole redraw: clear, the drawing with its marker, the swatch.
void CadPaste(CadCanvas& canvas, CadToolFields& fields, std::string_view dta);
// Spins the drawing through a full turn; the tool box angle is left as it was.
void CadRotate(CadCanvas& canvas, CadToolFields& fields, std::string_view dta);

// The drawing text never stays without its closing ";" (an emptied text becomes ";").
void CadTextRule(std::string& text);
// Removes the last command with its ";". Returns true when the text changed.
bool CadDelete(std::string& text);
// Keeps the view offsets within their bounds, wrapping to the other side.
void CadChpos(CadToolFields& fields);

enum class CadStep { Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };
// One step arrow: appends its move to the drawing text and/or moves the view, by mode.
void CadStepOp(CadStep op, CadToolFields& fields, std::string& text);

// The tool box's setting buttons.
void CadAngleStep(CadToolFields& fields, int direction);  // "<" -1, ">" +1
void CadTiltStep(CadToolFields& fields, int direction);   // "/\" -1, "\/" +1
void CadToggleMode(CadToolFields& fields);                // "M/D"
// What "COL" and "TEXT" append to the drawing text.
std::string CadColourCommand(const CadToolFields& fields);
std::string CadTextCommand(const CadToolFields& fields);

// The object table's listing: rows first .. first + 24 of the scene's objects, each as
// its name, a blank and its shape, with CR LF.
std::string CadObjectList(const std::vector<std::array<std::string, 18>>& table,
                          double firstRow);

// A field's text read as a number the way the editor reads its fields.
double CadFieldValue(std::string_view text);
// A number written back into a field.
std::string CadFieldText(double value);

}  // namespace vor
