/*
 * Runs the source text one line per tick as a console command and converts line ends for an edit
 * box. The caller keeps the position between ticks. Past the last character it returns to 1, so
 * the text repeats while the status word stays "RUN".
 */
#include "source_runner.h"

#include "dispatcher.h"
#include "host.h"
#include "tokens.h"

namespace vor {

const char* const kInitialSourceText =
    "GR\r\n"
    "DRAW S1;C&H00FFFFF;X400;R800;U800;L800;L800;D800;D800;R800;R800;N;U800;Z800;U800;U800;L800;"
    "L800;N;X800;D800;D800;N;X800;R800;R800;\r\n"
    "END\r\n";

// A position of 0 or less is not idle even when stopped, because SourceRunTick still raises it to
// 1.
bool SourceRunTickIdle(const HostState& st, long position) {
  return position > 0 && st.RunStatusWord != "RUN";
}

void SourceRunTick(Host& host, const std::string& text, long& position) {
  if (position <= 0) position = 1;
  HostState& st = host.state;
  if (st.RunStatusWord != "RUN") return;
  const long length = static_cast<long>(text.size());
  std::string kept;
  long p = position;
  while (p <= length) {
    char c = text[static_cast<size_t>(p - 1)];
    ++p;
    if (c == '\r') break;
    if (c != '\n') kept.push_back(c);
  }
  // Stops just past the CR, leaving the LF for the next tick to drop. For "GR\r\n" the position
  // becomes 4; the next tick finds only the LF, runs an empty line and wraps to 1.
  position = p > length ? 1 : p;
  // The runner borrows the console's typed line: whatever was being typed is replaced.
  st.ConsoleInputLine = UpperAscii(kept);
  std::string reply;
  ExecuteCommandText(host, "PROMPT", st.ConsoleInputLine, reply);
}

std::string EditBoxText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i] == '\r' ? '\n' : text[i]);
  }
  return out;
}

// Expects bare LF line ends: a CR LF would become CR CR LF.
std::string TextFromEditBox(const std::string& boxText) {
  std::string out;
  out.reserve(boxText.size() + boxText.size() / 16);
  for (char c : boxText) {
    if (c == '\n')
      out += "\r\n";
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace vor
