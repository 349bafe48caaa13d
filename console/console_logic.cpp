#include "console_logic.h"

#include <algorithm>

#include "bridges.h"
#include "digest.h"
#include "dispatcher.h"
#include "host.h"
#include "line_output.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

namespace {

void PushHistoryLine(HostState& st, const std::string& line) {
  // The oldest line goes to the back-log (not the empty lines of a fresh console).
  std::string& oldest = st.ConsoleHistory.back();
  if (!st.consoleBacklog.empty() || !oldest.empty()) {
    st.consoleBacklog.push_front(std::move(oldest));
    if (st.consoleBacklog.size() > kConsoleBacklogLines) st.consoleBacklog.pop_back();
    // A screen scrolled back keeps showing the lines the operator is reading.
    if (st.consoleScrolledBack > 0)
      st.consoleScrolledBack =
          std::min(st.consoleScrolledBack + 1, static_cast<int>(st.consoleBacklog.size()));
  }
  for (size_t i = st.ConsoleHistory.size() - 1; i > 0; --i)
    st.ConsoleHistory[i] = std::move(st.ConsoleHistory[i - 1]);
  // History lines are shown: a login line keeps only its keyword and user name.
  st.ConsoleHistory[0] = RedactLogin(line);
  RemoveCarriageReturns(st.ConsoleHistory[0]);
}

bool Utf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void PushConsoleHistory(HostState& st) { PushHistoryLine(st, st.ConsoleInputLine); }

void ScrollConsoleHistory(HostState& st, int lines) {
  const long back = static_cast<long>(st.consoleScrolledBack) + lines;
  st.consoleScrolledBack =
      static_cast<int>(std::clamp<long>(back, 0, static_cast<long>(st.consoleBacklog.size())));
}

std::vector<std::string> ConsoleNoteLines(const std::string& note, const LineFit& fit) {
  static constexpr std::string_view kIndent = "  ";  // a wrapped note's further lines
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < note.size()) {
    // A line end in the note ends a line here too.
    size_t end = note.find('\n', from);
    if (end == std::string::npos) end = note.size();
    std::string line = note.substr(from, end - from);
    from = end + 1;
    std::erase(line, '\r');
    if (line.empty()) continue;  // a note makes no empty lines
    size_t lead = 0;  // the indent before the note's own text
    for (;;) {
      const size_t fits = fit(line);
      if (fits >= line.size()) {
        lines.push_back(std::move(line));
        break;
      }
      // Every line takes at least one character of the note, so the note always ends.
      const size_t room = std::max(fits, lead + 1);
      size_t keep = line.rfind(' ', room), next = keep + 1;
      if (keep == std::string::npos || keep <= lead) {
        // One word wider than the console: cut inside it, never inside a character.
        keep = room;
        while (keep > lead + 1 && Utf8Continuation(line[keep])) --keep;
        next = keep;
      }
      while (keep > lead && line[keep - 1] == ' ') --keep;
      lines.push_back(line.substr(0, keep));
      next = line.find_first_not_of(' ', next);
      if (next == std::string::npos) break;
      line = std::string(kIndent) + line.substr(next);
      lead = kIndent.size();
    }
  }
  return lines;
}

std::string BuildConsoleScreen(const HostState& st, bool withLastKey, bool withGrcon) {
  // Built many times a second: appended piece by piece, without temporaries.
  std::string out;
  out.reserve(256);
  if (withLastKey) {
    out += st.LastConsoleKey;
    out += ' ';
    out += DecimalText(st.LastConsoleKey.empty() ? 0 : static_cast<unsigned char>(st.LastConsoleKey[0]));
  }
  out += st.RunStatusWord;
  out += "\r\n";
  if (withGrcon) {
    out += "GR Con ";
    out += st.GrconTarget;
    out += ' ';
  }
  out += st.CurrentLineDisplay;
  out += "\r\n";
  out += st.ConsoleScreenText;
  out += "\r\n";
  out += st.win.bridgeTimerOn ? "QBFeedOn\\\r\n" : "QBoff//\r\n";
  // The history's lines, oldest first; scrolled back, as many lines further back.
  const size_t shown = st.ConsoleHistory.size();
  const size_t back = std::min(static_cast<size_t>(std::max(st.consoleScrolledBack, 0)),
                               st.consoleBacklog.size());
  for (size_t i = shown; i-- > 0;) {
    const size_t at = i + back;
    out += at < shown ? st.ConsoleHistory[at] : st.consoleBacklog[at - shown];
    out += "\r\n";
  }
  out += st.ConsoleInputLine;
  out += st.BlinkCursor;
  out += "\r\n";
  return out;
}

std::string BuildTrafficDump(const std::string& traffic, int bitWidth) {
  // Redacted whole first (a login's keyword may lie before the part shown), then only
  // the latest characters: one line each, so the dump stays small enough to lay out.
  std::string text = RedactLogin(traffic);
  if (text.size() > kTrafficDumpChars) text.erase(0, text.size() - kTrafficDumpChars);
  std::string out = text + "\r\n";
  out.reserve(text.size() * 34);
  std::string bits;
  for (char c : text) {
    CharToBitString(std::string(1, c), bits, bitWidth);
    out += bits;
    out.push_back(' ');
    out.push_back(c);
    out += DecimalText(static_cast<unsigned char>(c));
    out += "\r\n";
  }
  return out;
}

namespace {

// The repaint and blink counters of one tick: every sixth tick repaints, and a repaint
// moves the blink counter, which sets the cursor at 1 and 3.
struct TickCount {
  bool repaint = false;
  const char* cursor = nullptr;  // the cursor this tick sets, if any
};

TickCount CountTick(int& repaintCounter, int& blinkCounter) {
  TickCount c;
  if (++repaintCounter < 6) return c;
  repaintCounter = 0;
  c.repaint = true;
  if (++blinkCounter == 1) c.cursor = "_";
  else if (blinkCounter == 3) c.cursor = " ";
  else if (blinkCounter > 7) blinkCounter = 0;
  return c;
}

bool Repaint(Host& host) {
  HostState& st = host.state;
  const TickCount c = CountTick(st.repaintCounter, st.blinkCounter);
  if (!c.repaint) return false;
  if (c.cursor) st.BlinkCursor = c.cursor;
  if (!st.ConsoleMessage.empty()) {
    st.ConsoleInputLine = st.ConsoleMessage;
    PushConsoleHistory(st);
    st.ConsoleInputLine.clear();
    st.ConsoleMessage.clear();
  }
  // The host's own notes each get lines of their own, as wide as the console shows; the
  // line being typed stays.
  NoteLineDrops(host);
  const LineFit fit = [&host](const std::string& line) { return host.hub->ConsoleLineFit(line); };
  for (const std::string& note : st.ConsoleNotes)
    for (const std::string& line : ConsoleNoteLines(RedactLogin(note), fit))
      PushHistoryLine(st, line);
  st.ConsoleNotes.clear();
  st.ConsolePrinted = BuildConsoleScreen(st, host.profile.consoleShowsLastKey,
                                         host.profile.consoleShowsGrcon);
  return true;
}

int KeysOrListing(HostState& st) {
  std::string key;
  key.swap(st.PendingKey);
  if (st.ListingFlag != "1") {
    if (key == "\b") {
      if (!st.ConsoleInputLine.empty()) st.ConsoleInputLine.pop_back();
    } else if (!key.empty()) {
      st.ConsoleInputLine += key;
    }
    return 4;
  }
  int interval = 4;
  if (++st.ListingPosition > st.LastProgramLine) {
    st.ListingPosition = 0;
    st.ListingFlag = "0";
    st.ConsoleInputLine.clear();
    interval = 120;
  }
  int p = st.ListingPosition;
  if (p >= 0 && p <= kMaxProgramLine && p <= st.LastProgramLine &&
      !st.ProgramLines[static_cast<size_t>(p)].empty()) {
    st.ConsoleInputLine = DecimalText(p) + " " + st.ProgramLines[static_cast<size_t>(p)];
    PushConsoleHistory(st);
  }
  return interval;
}

bool RunStoredProgramStep(Host& host) {
  HostState& st = host.state;
  if (st.ProgramRunning != 1) return false;
  int last = std::min(st.LastProgramLine, kMaxProgramLine);
  int pc = st.ProgramCounter;
  if (pc < 0 || pc > kMaxProgramLine) {
    st.ProgramRunning = 0;
    return false;
  }
  while (pc < last && st.ProgramLines[static_cast<size_t>(pc)].empty()) ++pc;
  bool ran = false;
  if (!st.ProgramLines[static_cast<size_t>(pc)].empty()) {
    const std::string& line = st.ProgramLines[static_cast<size_t>(pc)];
    st.CurrentLineDisplay = "line [" + DecimalText(pc) + "] { " + RedactLogin(line) + "}";
    std::string text = line, reply;
    ExecuteCommandText(host, "PROMPT$", text, reply,
                       st.ProgramLineFromCaller[static_cast<size_t>(pc)], *host.profile.statements);
    ran = true;
  }
  int next = pc + 1;
  if (!st.GotoTarget.empty()) {
    std::optional<int> target = LeadingInt16(st.GotoTarget);
    next = target ? *target : -1;
    st.GotoTarget.clear();
  }
  // A target outside the table ends the run instead of reading past it.
  if (next < 0 || next > st.LastProgramLine || next >= 1000 || next > kMaxProgramLine) {
    st.ProgramRunning = 0;
    next = std::max(next, 0);
  }
  st.ProgramCounter = std::min(next, kMaxProgramLine + 1);
  return ran;
}

void RunTimerProgramsStep(Host& host) {
  HostState& st = host.state;
  if (st.TimerProgramsOn != 1) return;
  for (int slot = 0; slot < kTimerSlots; ++slot) {
    auto& rows = st.TimerPrograms[static_cast<size_t>(slot)];
    if (rows[kMaxProgramLine + 2].empty()) continue;
    std::optional<int> counter = LeadingInt16(rows[kMaxProgramLine + 1]);
    int r = counter ? std::clamp(*counter, 0, kMaxProgramLine) : 0;
    while (r < kMaxProgramLine && rows[static_cast<size_t>(r)].empty()) ++r;
    st.win.joystickTrace =
        "---" + DecimalText(slot) + "-" + rows[kMaxProgramLine + 2] + "\r\n" + DecimalText(r);
    std::string text = rows[static_cast<size_t>(r)], reply;
    ExecuteCommandText(host, "PROMPT$", text, reply);
    int next = r + 1;
    if (next > kMaxProgramLine) next = 0;
    rows[kMaxProgramLine + 1] = DecimalText(next);
  }
}

// The line whose traffic the dump shows, when the dump would be built again from it.
int TrafficDumpDue(const Host& host) {
  const HostState& st = host.state;
  int n = st.win.nodeListNumber;
  if (n < 0 || n > std::min(host.profile.trafficDumpLines, kLineEntries - 1)) return -1;
  const std::string& in = st.NodeInput[static_cast<size_t>(n)];
  const std::string& out = st.NodeOutput[static_cast<size_t>(n)];
  if (in.size() + out.size() <= 2) return -1;
  const std::string& last = st.trafficDumpSource;  // unchanged since the last tick: not due
  if (last.size() == in.size() + out.size() && last.compare(0, in.size(), in) == 0 &&
      last.compare(in.size(), std::string::npos, out) == 0)
    return -1;
  return n;
}

void TrafficDumpStep(Host& host) {
  HostState& st = host.state;
  const int n = TrafficDumpDue(host);
  if (n < 0) return;
  st.trafficDumpSource =
      st.NodeInput[static_cast<size_t>(n)] + st.NodeOutput[static_cast<size_t>(n)];
  st.NodeTrafficDump = BuildTrafficDump(st.trafficDumpSource, host.profile.bitStringWidth);
}

// A tick runs at most this many lines of one serial line; the rest wait for the next
// ticks, so a flood on one line cannot stall the others.
constexpr int kLinesPerTick = 16;

// The first kLinesPerTick CR-ended lines of input (a CR's LF with it), taken out; else
// every complete line, which is the whole input when it ends a line. A part line at the
// end (while a download is awaited) waits for its end.
std::string TakeLinesForTick(std::string& input, std::string_view ends) {
  size_t pos = 0;
  for (int n = 0; n < kLinesPerTick; ++n) {
    pos = input.find('\r', pos);
    if (pos == std::string::npos) break;
    ++pos;
    if (pos < input.size() && input[pos] == '\n') ++pos;
    if (n + 1 == kLinesPerTick && pos < input.size()) {
      std::string head = input.substr(0, pos);
      input.erase(0, pos);
      return head;
    }
  }
  const size_t last = input.find_last_of(ends);
  size_t cut = last == std::string::npos ? 0 : last + 1;
  if (cut > 0 && cut < input.size() && input[cut - 1] == '\r' && input[cut] == '\n') ++cut;
  if (cut >= input.size()) {
    std::string all = std::move(input);
    input.clear();
    return all;
  }
  std::string head = input.substr(0, cut);
  input.erase(0, cut);
  return head;
}

std::string_view LineEnds(const Host& host) {
  return host.profile.lineRunsOnlyOnCr ? "\r" : "\r\n";
}

// A line whose input ends a line and runs in this tick. While this side awaits a download
// on the line its complete lines run as they come: a download arrives faster than it
// happens to pause at a line end.
bool LineInputDue(const Host& host, int line) {
  const std::string& input = host.state.NodeInput[static_cast<size_t>(line)];
  if (input.empty() || host.state.NodeMode[static_cast<size_t>(line)] != "BBS") return false;
  const char last = input.back();
  if (last == '\r' || (last == '\n' && !host.profile.lineRunsOnlyOnCr)) return true;
  return DownloadAwaitedOnLine(host, line) &&
         input.find_first_of(LineEnds(host)) != std::string::npos;
}

int SerialLineCount(const Host& host) { return std::min(host.profile.lineCount, kLineEntries - 1); }

void SerialLinesStep(Host& host) {
  HostState& st = host.state;
  for (int line = 1, lines = SerialLineCount(host); line <= lines; ++line) {
    if (!LineInputDue(host, line)) continue;
    std::string& input = st.NodeInput[static_cast<size_t>(line)];
    std::string text = TakeLinesForTick(input, LineEnds(host));
    std::string reply;
    LineReply toLine(host.state, line);
    const bool ran = ExecuteCommandText(host, LineChannel(line), text, reply, false,
                                        *host.profile.statements, nullptr, &toLine);
    // Where failures reach the caller, a failed run is abandoned: the output stays.
    if (!ran && host.profile.failuresReachCaller) continue;
    SendLineReply(host, toLine, std::move(reply), host.profile.lineReplyReplacesOutput);
  }
}

}  // namespace

HeartbeatResult ConsoleHeartbeat(Host& host) {
  HostState& st = host.state;
  HeartbeatResult r;
  r.repainted = Repaint(host);
  r.nextIntervalMs = KeysOrListing(st);
  const HeartbeatSteps& steps = host.profile.heartbeat;
  if (steps.storedProgram) RunStoredProgramStep(host);
  if (steps.timerPrograms) RunTimerProgramsStep(host);
  if (steps.trafficDump) TrafficDumpStep(host);
  if (steps.exchangeFolder) ExchangeFolderStep(host);
  if (steps.serialLines) SerialLinesStep(host);
  return r;
}

bool HeartbeatIdle(const Host& host) {
  const HostState& st = host.state;
  const HeartbeatSteps& steps = host.profile.heartbeat;
  if (!st.PendingKey.empty() || st.ListingFlag == "1" || !st.ConsoleMessage.empty() ||
      !st.ConsoleNotes.empty())
    return false;
  if (steps.storedProgram && st.ProgramRunning == 1) return false;
  if (steps.timerPrograms && st.TimerProgramsOn == 1) return false;
  // Without a watch the folder is looked at on every tick.
  if (steps.exchangeFolder && (!st.exchangeWatch.Active() || st.exchangeWatch.Changed()))
    return false;
  if (steps.serialLines)
    for (int line = 1, lines = SerialLineCount(host); line <= lines; ++line)
      if (LineInputDue(host, line)) return false;
  if (steps.trafficDump && TrafficDumpDue(host) >= 0) return false;
  // The next repaint would print the screen the window shows, bar the cursor's blink.
  return st.ConsolePrinted ==
         BuildConsoleScreen(st, host.profile.consoleShowsLastKey, host.profile.consoleShowsGrcon);
}

int TicksToCursorChange(const HostState& st) {
  int repaint = st.repaintCounter, blink = st.blinkCounter;
  // The cursor takes both of its texts within one round of the blink counter.
  constexpr int kBlinkRound = 6 * 8;
  for (int n = 1; n <= kBlinkRound; ++n) {
    const TickCount c = CountTick(repaint, blink);
    if (c.cursor && st.BlinkCursor != c.cursor) return n;
  }
  return kBlinkRound;
}

void CountIdleTicks(HostState& st, int ticks) {
  for (int n = 0; n < ticks; ++n) {
    const TickCount c = CountTick(st.repaintCounter, st.blinkCounter);
    if (c.cursor) st.BlinkCursor = c.cursor;
  }
}

void ConsoleKeyPress(Host& host, int keyCode) {
  HostState& st = host.state;
  std::string key(1, static_cast<char>(keyCode));
  st.PendingKey = key;
  st.consoleScrolledBack = 0;  // typing shows the newest lines again
  if (host.profile.consoleShowsLastKey) st.LastConsoleKey = key;
  if (keyCode == 27) {
    st.RunStatusWord = "Pause";
    st.ProgramRunning = 0;
    if (host.profile.escapeNotesBreak) st.ConsoleMessage += "Break\r\n";
  } else if (keyCode == 13) {
    PushConsoleHistory(st);
    std::string text = st.ConsoleInputLine, reply;
    ExecuteCommandText(host, "PROMPT", text, reply);
    st.PendingKey.clear();
    st.ConsoleInputLine.clear();
  }
}

}  // namespace vor
