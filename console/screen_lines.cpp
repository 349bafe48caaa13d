/*
 * Cuts a screen text into lines and finds which of them differ between two such lists. A caller
 * splits the old and the new screen with the same LineBreak and hands both lists to ChangedLines
 * for the range to repaint.
 */
#include "screen_lines.h"

#include <algorithm>

namespace vor {

std::vector<std::string> ScreenLines(const std::string& screen, LineBreak lineBreak) {
  std::vector<std::string> lines;
  size_t start = 0;
  if (lineBreak == LineBreak::CrLf) {
    while (start < screen.size()) {
      size_t end = screen.find("\r\n", start);
      if (end == std::string::npos) end = screen.size();
      std::string line = screen.substr(start, end - start);
      std::erase(line, '\r');
      std::erase(line, '\n');
      lines.push_back(std::move(line));
      // Without a CR LF left, this puts start past the end of the text and the loop stops.
      start = end + 2;
    }
    return lines;
  }
  for (;;) {
    const size_t cr = screen.find('\r', start);
    std::string line =
        screen.substr(start, cr == std::string::npos ? std::string::npos : cr - start);
    std::erase(line, '\n');
    lines.push_back(std::move(line));
    if (cr == std::string::npos) return lines;
    start = cr + 1;
  }
}

LineRange ChangedLines(const std::vector<std::string>& before,
                       const std::vector<std::string>& after) {
  const size_t common = std::min(before.size(), after.size());
  const size_t count = std::max(before.size(), after.size());
  size_t first = 0;
  while (first < common && before[first] == after[first]) ++first;
  // Equal lists leave here, two empty ones too, for which count - 1 would wrap around.
  if (first == count) return {};
  // Lists of unequal length keep the longer one's last line, as the loop stops at common; a,b,c
  // against a,x,c gives 1..1.
  size_t last = count - 1;
  while (last < common && last > first && before[last] == after[last]) --last;
  return {static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace vor
