/*
 * Keeps a numbered program in the host's line table, writes it to and reads it from files in the
 * basic folder, and fills timer slots from such files. Loading passes each non-empty file line to
 * ExecuteCommandText, so a file can itself start another load; loadDepth and loadAbandoned in the
 * host state tie nested loads together. Timer loading copies lines as text and runs none. The file
 * routines enter the basic folder first, because names are resolved against currentFolder. The
 * statement handlers at the end adapt these routines to command words, and some only set a field
 * of the host state.
 */
#include "program_store.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "dispatcher.h"
#include "host.h"
#include "tokens.h"

namespace vor {

namespace {

// A file that loads itself, directly or through INCERTLINE, ends here: well inside the
// interpreter's own nesting limit, so the loop always ends as a failure of the LOAD.
constexpr int kMaxLoadDepth = 8;
// A second bound, held against host.execDepth: at 16 there a load is refused even while loadDepth
// is still 0.
constexpr int kMaxLoadNesting = 16;
// Each timer slot keeps two rows behind its program lines: this one starts as "0", the next holds
// the program's name and marks the slot as taken.
constexpr size_t kCounterRow = kMaxProgramLine + 1;
constexpr size_t kNameRow = kMaxProgramLine + 2;

// Lines of a text file: CR LF, CR or LF ends a line; text after the last end is a line.
std::vector<std::string_view> FileLines(std::string_view bytes) {
  // The views point into bytes, which must outlive them. "A\r\n\r\nB" gives "A", "" and "B"; a
  // line end at the very end adds no empty line.
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(i));
      break;
    }
    lines.push_back(bytes.substr(i, end - i));
    i = end + 1;
    if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
  }
  return lines;
}

// The result is false in every case, so a caller can return it directly; why may be null when
// nobody wants the reason.
bool Failed(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// "\basic\" of the data folder becomes the current folder; false when it is missing.
bool EnterBasicFolder(Host& host, std::string* why) {
  std::filesystem::path folder = host.data.Resolve("\\basic");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Failed(why, "the data folder has no basic folder");
  host.state.currentFolder = folder;
  return true;
}

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  RemoveSpaces(text, out);
  return out;
}

}  // namespace

bool StoreProgramLine(Host& host, int n, const std::string& text, bool fromCaller) {
  if (n < 0 || n > kMaxProgramLine) return false;
  HostState& st = host.state;
  st.ProgramLines[static_cast<size_t>(n)] = text;
  st.ProgramLineFromCaller[static_cast<size_t>(n)] = fromCaller;
  // The last line number only grows here, even when the stored text is empty; NEW and a finished
  // load set it outright.
  if (st.LastProgramLine < n) st.LastProgramLine = n;
  return true;
}

// Runs no line itself: it only resets the counter and raises the running flag.
void StartProgramRun(Host& host) {
  host.hub->ClearConsoleWindow();
  host.state.ProgramCounter = 0;
  host.state.ProgramRunning = 1;
}

std::string ProgramFileName(const std::string& name) {
  // The comparison is case-sensitive: "A.COB" stays as it is, while "A.cob" becomes "A.cob.COB".
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".COB") == 0) return name;
  return name + ".COB";
}

std::string ProgramFileText(const Host& host) {
  const HostState& st = host.state;
  std::string out;
  // Line 1 is looked at even with no program; line 0 is never written.
  const int last = std::clamp(st.LastProgramLine, 1, kMaxProgramLine);
  for (int n = 1; n <= last; ++n) {
    const std::string& line = st.ProgramLines[static_cast<size_t>(n)];
    if (!line.empty()) out += DecimalText(n) + " " + line + "\r\n";
  }
  return out;
}

bool SaveProgramFile(Host& host, const std::string& name, std::string* why) {
  const std::string fileName = ProgramFileName(name);
  if (!EnterBasicFolder(host, why)) return false;
  if (!DataFolder::WriteFileBytes(DataFolder::ResolveUnder(host.state.currentFolder, fileName),
                                  ProgramFileText(host)))
    return Failed(why, "basic/" + fileName + " cannot be written");
  return true;
}

namespace {

bool LoadProgramText(Host& host, std::string_view bytes, std::string* why) {
  HostState& st = host.state;
  if (st.loadDepth >= kMaxLoadDepth || host.execDepth >= kMaxLoadNesting) {
    // Set only inside a running load, because the outermost load is what clears it; set at depth 0
    // it would stop the next load at its first line.
    if (st.loadDepth > 0) st.loadAbandoned = true;  // every enclosing LOAD stops too
    return Failed(why, "program files load each other too deep");
  }
  ++st.loadDepth;
  long counter = 1;
  for (std::string_view fileLine : FileLines(bytes)) {
    // After a refused nested load, each enclosing load leaves its loop here as well, so the rest
    // of those files is not run.
    if (st.loadAbandoned) break;
    if (!fileLine.empty()) {
      std::string line(fileLine);
      if (line.front() == ' ') {
        if (line.size() > 2) line.erase(0, 1);
        std::string padded = line + " ", token;
        int pos = 1;
        NextToken(padded, token, pos);
        // The counter only ever names a line of the table, or one past its end.
        counter = static_cast<long>(std::clamp(LeadingNumber(token), -1.0,
                                               static_cast<double>(kMaxProgramLine + 1)));
      }
      std::string reply;
      ExecuteCommandText(host, "PROMPT$", line, reply);
    }
    // Empty lines count too. Three lines that set no number of their own take the counter from 1
    // to 4.
    ++counter;
  }
  --st.loadDepth;
  // The result is taken before the flag is cleared, and only the outermost load clears it; an
  // inner one doing so would let the outer files run on.
  const bool ok = !st.loadAbandoned;
  if (st.loadDepth == 0) st.loadAbandoned = false;
  // Replaces whatever the executed lines left there. A last line numbered 10 leaves 11, and the
  // clamp allows one past the table, so readers of LastProgramLine must bound it before indexing.
  if (ok) st.LastProgramLine = static_cast<int>(std::clamp(counter, 0L, long{kMaxProgramLine + 1}));
  return ok || Failed(why, "program files load each other too deep");
}

}  // namespace

// For callers that need no reason; the overload above does the work with a null why.
bool LoadProgramText(Host& host, std::string_view bytes) { return LoadProgramText(host, bytes, nullptr); }

// Lines already in the table are not cleared here, so what the file does not replace stays. The
// screen is cleared and its text replaced before the file is looked for, and both stay so when the
// load fails.
bool LoadProgramFile(Host& host, const std::string& name, std::string* why) {
  HostState& st = host.state;
  host.hub->GraphicsClear();
  st.ConsoleScreenText = " getting " + name;
  const std::string fileName = ProgramFileName(WithoutBlanks(name));
  if (!EnterBasicFolder(host, why)) return false;
  std::optional<std::string> bytes =
      DataFolder::ReadFileBytes(DataFolder::ResolveUnder(st.currentFolder, fileName));
  if (!bytes) return Failed(why, "basic/" + fileName + " cannot be read");
  return LoadProgramText(host, *bytes, why);
}

bool LoadTimerProgram(Host& host, const std::string& rest, std::string* why) {
  HostState& st = host.state;
  st.ConsoleScreenText += "INCERTTIMER " + rest + ":";
  int slot = 0;
  // Takes the first slot whose name row is empty. The search stops at the last slot without
  // testing it, so that one serves as the spare when the others are taken.
  while (slot < kTimerSlots - 1 && !st.TimerPrograms[static_cast<size_t>(slot)][kNameRow].empty())
    ++slot;
  auto& rows = st.TimerPrograms[static_cast<size_t>(slot)];
  // The spare slot is given again and again: a new program replaces the old one whole.
  for (size_t r = 1; r <= kMaxProgramLine; ++r) rows[r].clear();
  rows[kNameRow] = rest;
  rows[kCounterRow] = "0";
  const std::string fileName = ProgramFileName(WithoutBlanks(rest));
  st.ConsoleScreenText += " PUTTING " + fileName + " INTO TIMER";
  if (!EnterBasicFolder(host, why)) return false;
  std::optional<std::string> bytes =
      DataFolder::ReadFileBytes(DataFolder::ResolveUnder(st.currentFolder, fileName));
  if (!bytes) return Failed(why, "basic/" + fileName + " cannot be read");
  size_t row = 1;
  for (std::string_view line : FileLines(*bytes)) {
    // Rows past kMaxProgramLine hold the counter and the name, so further file lines are dropped
    // rather than written over them.
    if (row > kMaxProgramLine) break;
    rows[row++] = std::string(line);
  }
  st.ConsoleScreenText += "\r" + rest + " IN TIMER MEMORY -" + DecimalText(slot);
  return true;
}

void ProgramToSource(Host& host) {
  HostState& st = host.state;
  const int limit = std::clamp(st.ProgramLineLimit, 0, kMaxProgramLine);
  std::string listing;
  for (int n = 0; n <= limit; ++n) {
    const std::string& line = st.ProgramLines[static_cast<size_t>(n)];
    if (!line.empty()) listing += DecimalText(n) + " " + line + "\r\n";
  }
  st.win.sourceEditorText += listing;
  host.hub->TextChanged(WindowId::SourceEditor);
}

void ListProgramToScreen(Host& host) {
  HostState& st = host.state;
  host.hub->GraphicsClear();
  st.ConsoleScreenText += DecimalText(st.LastProgramLine) + "\r\n";
  // After a load the last line number can be one past the table; the bound keeps the index inside
  // it.
  const int last = std::min(st.LastProgramLine, kMaxProgramLine);
  for (int n = 1; n <= last; ++n)
    st.ConsoleScreenText += DecimalText(n) + st.ProgramLines[static_cast<size_t>(n)];
}

namespace {

bool StRun(Host& h, Statement&, std::string&) {
  StartProgramRun(h);
  return true;
}

bool StGoto(Host& h, Statement& s, std::string&) {
  // The target is kept as text and is not checked here.
  h.state.GotoTarget = s.rest;
  return true;
}

bool StList(Host& h, Statement&, std::string&) {
  // Only raises the flag; the listing itself is not written by this handler.
  h.state.ListingFlag = "1";
  return true;
}

bool StNew(Host& h, Statement&, std::string&) {
  HostState& st = h.state;
  for (auto& line : st.ProgramLines) line.clear();
  st.ProgramLineFromCaller.fill(false);
  st.LastProgramLine = 0;
  h.dialogs.Message("PROGRAM CLEARED", "", DialogButtons::Ok, DialogIcon::None);
  return true;
}

bool StSave(Host& h, Statement& s, std::string&) {
  std::string why;
  return FailsUnless(s, SaveProgramFile(h, s.words[0], &why), why);
}

bool StLoad(Host& h, Statement& s, std::string&) {
  // An argument of two characters or fewer loads nothing and still counts as success.
  if (s.rest.size() <= 2) return true;
  std::string why;
  return FailsUnless(s, LoadProgramFile(h, s.words[0], &why), why);
}

bool StProgramToSource(Host& h, Statement&, std::string&) {
  ProgramToSource(h);
  return true;
}

bool StIncertTimer(Host& h, Statement& s, std::string&) {
  std::string why;
  return FailsUnless(s, LoadTimerProgram(h, s.rest, &why), why);
}

bool StRunTimer(Host& h, Statement&, std::string&) {
  // Starting and stopping only switch this flag, so the slots keep their programs and counters.
  h.state.TimerProgramsOn = 1;
  return true;
}

bool StStopTimer(Host& h, Statement&, std::string&) {
  h.state.TimerProgramsOn = 0;
  return true;
}

}  // namespace

void AddProgramStatements(StatementTable& t) {
  t["RUN"] = StRun;
  t["GOTO"] = StGoto;
  t["LIST"] = StList;
  t["NEW"] = StNew;
  t["SAVE"] = StSave;
  t["LOAD"] = StLoad;
  t["PROGRAMTOSOURCE"] = StProgramToSource;
  // Both words run the same handler, so a change to it affects either spelling.
  t["INCERTTIMER"] = StIncertTimer;
  t["LOADTIMER"] = StIncertTimer;
  t["RUNTIMER"] = StRunTimer;
  t["STOPTIMER"] = StStopTimer;
}

}  // namespace vor
