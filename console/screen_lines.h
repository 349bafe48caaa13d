// A window that prints a screen of text line by line repaints only the lines that
// changed: the blinking cursor would otherwise repaint the whole screen several
// times a second.
#pragma once

#include <string>
#include <vector>

namespace vor {

enum class LineBreak {
  CrLf,  // lines end at CR LF; a last line without one ends the screen (the console)
  Cr,    // lines end at CR, an LF is dropped; the text after the last CR is a line too
};

std::vector<std::string> ScreenLines(const std::string& screen, LineBreak lineBreak);

// Lines first..last (inclusive) of two screens differ; first > last when none do.
struct LineRange {
  int first = 0, last = -1;
  bool Empty() const { return first > last; }
};
LineRange ChangedLines(const std::vector<std::string>& before,
                       const std::vector<std::string>& after);

}  // namespace vor
