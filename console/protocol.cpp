#include "protocol.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "dispatcher.h"
#include "host.h"
#include "line_output.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr const char* kLoggingIn = "someone is logging in to the bulliten board.";

// The serial line a channel is, for the downloads: "VBTERM" is line 1, "NODEn" line n.
// Other channels (the console, the bridges) never receive a download.
int SerialLineOfChannel(const Host& h, const std::string& channel) {
  if (channel == "VBTERM") return 1;
  if (!h.profile.isSerialChannel(channel)) return -1;
  return LineIndexOfName(channel, h.profile.lineCount);
}

// A page is served only when it holds something: an empty page counts as unreadable.
std::optional<std::vector<std::string>> ReadPage(Host& h, const std::string& path) {
  std::optional<std::string> bytes = h.data.ReadAll(path);
  if (!bytes || bytes->empty()) return std::nullopt;
  return TextFileLines(*bytes);
}

// A page as a caller's answer: each of its lines and CR LF, then one more CR LF.
std::optional<LineStream> OpenPage(Host& h, const std::string& path, const std::string& name) {
  return OpenLineStream(h.data.Resolve(path), "", "\r\n", name, true);
}

std::filesystem::path DownloadPath(Host& h, const char* folder, const std::string& name) {
  std::filesystem::path dir = h.data.Resolve(std::string("\\") + folder);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return DataFolder::ResolveUnder(dir, name);
}

void CloseDownload(Download& d) {
  d.file.Close();
  d.line = -1;
  d.name.clear();
  d.answered = false;
}

// A program download ends when its answer's closing empty line has arrived, or when the
// line has been quiet this long.
constexpr int64_t kProgramDownloadQuietMs = 30000;

bool ProgramDownloadOpen(Host& h) {
  Download& d = h.state.ProgramDownload;
  if (d.line < 0) return false;
  if (h.clock.MonotonicMs() - d.lastActivityMs > kProgramDownloadQuietMs) {
    CloseDownload(d);
    return false;
  }
  return true;
}

void AwaitProgramDownload(Host& h, int line, const std::string& name) {
  Download& d = h.state.ProgramDownload;
  CloseDownload(d);
  d.line = line;
  d.name = name;
  d.lastActivityMs = h.clock.MonotonicMs();
}

// A received file is written only as itself: a link planted under its name (to a file
// outside the download folder) is refused and said on the console, never followed.
bool OpenDownload(Host& h, Download& d, const char* folder, const std::string& name) {
  OutputFile file;
  const WriteStatus status = file.Open(DownloadPath(h, folder, name), Links::Refuse);
  if (!NoteWrite(h.state, std::string("\\") + folder + "\\" + name, status)) return false;
  d.file = std::move(file);
  return true;
}

// The notices run on a line's request and may carry what the caller sent.
void Say(Host& h, const std::string& text) {
  h.state.win.speechFromCaller = true;
  h.hub->Say(text);
}

// Requests: sent by a caller, answered by the host into the reply.

bool StOpen(Host& h, Statement& s, std::string& reply) {
  std::optional<LineStream> page = OpenPage(h, "\\bbs\\welcome.txt", "welcome.txt");
  if (!page) return Fails(s, "the page bbs/welcome.txt is missing or empty");
  AnswerWithStream(h, s, reply, std::move(*page));
  Say(h, kLoggingIn);
  return true;
}

bool StUserName(Host& h, Statement& s, std::string&) {
  if (CheckUserLogin(h, s.channel, s.words[0], s.words[1])) return true;
  return Fails(s, "the users file or the page bbs/MAINMENU.TXT cannot be read");
}

bool StRequestPage(Host& h, Statement& s, std::string& reply) {
  std::optional<std::string> name = ReceivedFileName(s.rest);
  std::optional<LineStream> page;
  if (name) page = OpenPage(h, "\\BBS\\" + *name, *name);
  if (!page) {
    reply += "BBS@TEXT ERROR 404 PAGE " + s.rest + "   DOES NOT EXIST \r\n";
    return Fails(s, "no such page");
  }
  AnswerWithStream(h, s, reply, std::move(*page));
  Say(h, kLoggingIn);
  return true;
}

// A program file of folder as a caller's answer, each line sent as prefix, line, CR LF.
std::optional<LineStream> OpenProgramFile(Host& h, const char* folder, const std::string& rest,
                                          const char* prefix, const char* trailer) {
  std::optional<std::string> name = ReceivedFileName(rest);
  if (!name) return std::nullopt;
  return OpenLineStream(h.data.Resolve(std::string("\\") + folder + "\\" + *name), prefix, trailer,
                        *name, false);
}

bool StRequestQbasic(Host& h, Statement& s, std::string& reply) {
  h.state.ConsoleMessage += "SENDING " + s.rest + " TO " + s.channel;
  auto file = OpenProgramFile(h, "QBASIC", s.rest, "BBS@QBASIC ", "\r\nBBS@QBASICEND\r\n");
  if (!file) return Fails(s, "no such file in the qbasic folder may be sent");
  reply += "BBS@TEXT TIME STARTED " + TimeText(h.clock) + "\r\n";
  reply += "BBS@TEXT RETRIVING " + s.rest + " FOR QBASIC\r\n";
  reply += "BBS@QBASICNAME " + s.rest + "\r\n";
  AnswerWithStream(h, s, reply, std::move(*file));
  return true;
}

bool StRequestRbasic(Host& h, Statement& s, std::string& reply) {
  h.state.ConsoleMessage += "SENDING " + s.rest + " TO " + s.channel;
  auto file = OpenProgramFile(h, "BASIC", s.rest, "", "\r\n");
  if (!file) return Fails(s, "no such file in the basic folder may be sent");
  reply += "BBS@TEXT RETRIVING" + s.rest + "\r\n";
  AnswerWithStream(h, s, reply, std::move(*file));
  return true;
}

bool StRequestMusic(Host& h, Statement& s, std::string&) {
  OpenMusicShare(h, s.channel, s.rest);
  return true;
}

// Answers: sent by the host, carried out by the caller.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StText(Host& h, Statement& s, std::string&) {
  std::string text = s.rest;
  // A time in the text ("STARTED 09:05:07") is split by its ":" into statements whose
  // keywords are line numbers; they belong to the text and must not store program lines.
  if (s.text.size() >= 2 && s.text.back() == ':' && IsDigit(s.text[s.text.size() - 2])) {
    const std::string& line = s.line;
    size_t j = s.nextInLine;
    if (j < line.size() && IsDigit(line[j])) {
      while (j < line.size() && (IsDigit(line[j]) || line[j] == ':')) ++j;
      if (j == line.size() || line[j] == ' ') {
        text += line.substr(s.nextInLine, j - s.nextInLine);
        if (j == line.size()) text += ' ';
        s.absorb = j - s.nextInLine;
      }
    }
  }
  AppendKeepingNewest(h.state.BbsWindowText, text + "\r\n", kWindowTextLimit);
  return true;
}

bool StCls(Host& h, Statement&, std::string&) {
  h.state.BbsWindowText.clear();
  ClearMenuChoices(h.state);
  return true;
}

bool StChoice(Host& h, Statement& s, std::string&) {
  AddMenuChoice(h.state, s.words[0], s.words[1], std::string(s.rest2));
  return true;
}

bool StLogin(Host& h, Statement& s, std::string&) {
  // The calling side calls on line 1: only there is the prompt a board's, for the call.
  if (h.profile.isSerialChannel(s.channel) && s.channel != "VBTERM") {
    h.hub->Show(WindowId::LoginDialog);
    return true;
  }
  // The answer to the operator's Force Login in this call: the operator asked for it.
  HostState& st = h.state;
  std::optional<AskerScope> operatorAsks;
  if (s.channel == "VBTERM" && st.operatorLoginCall == st.lineCalls[1]) {
    st.operatorLoginCall.reset();
    operatorAsks.emplace(h, Asker::Operator, s.channel, s.keyword);
  }
  h.hub->ShowInCall(WindowId::LoginDialog);
  return true;
}

bool StLoginHide(Host& h, Statement&, std::string&) {
  h.hub->Hide(WindowId::LoginDialog);
  return true;
}

constexpr const char* kNoDownloadAsked = "no such download was asked for on this line";
constexpr const char* kNoDownloadOpen = "no QBasic download is being received on this line";
constexpr const char* kDownloadNotWritten = "the downloaded file cannot be written";

// A download answer counts only on the line that was asked and while it is awaited.
bool Awaited(const Host& h, const Download& d, const Statement& s) {
  return d.line >= 0 && d.line == SerialLineOfChannel(h, s.channel);
}

// The download is saved only under the name this side asked for: a board names no
// other file of the folder, and a name nobody asked for opens nothing.
bool StQbasicName(Host& h, Statement& s, std::string&) {
  Download& d = h.state.QbasicDownload;
  const std::optional<std::string> named = ReceivedFileName(s.words[0]);
  const std::optional<std::string> asked =
      Awaited(h, d, s) ? ReceivedFileName(d.name) : std::nullopt;
  if (!asked || !named || !EqualsIgnoreCase(*named, *asked)) {
    // A note of its own, bounded and said once while it waits like every note: a board
    // that names file after file cannot pile notes up.
    AppendConsoleLine(h.state, s.channel + ": QBASIC download named " + s.words[0] +
                                   " refused, " +
                                   (asked ? *asked + " was asked for"
                                          : std::string("none was asked for")) +
                                   "; nothing written");
    return Fails(s, asked ? "the file name is not the one asked for" : kNoDownloadAsked);
  }
  if (d.file.IsOpen()) return Fails(s, "a QBasic download is already being received");
  return OpenDownload(h, d, "QBASIC", *named) || Fails(s, kDownloadNotWritten);
}

bool StQbasicLine(Host& h, Statement& s, std::string&) {
  Download& d = h.state.QbasicDownload;
  if (!Awaited(h, d, s) || !d.file.IsOpen()) return Fails(s, kNoDownloadOpen);
  if (s.downloadWritten) return true;
  s.downloadWritten = true;
  std::string data = s.line.size() > 11 ? s.line.substr(11) : std::string();
  // Each received line reaches the disk at once: a download cut off by either side's end
  // keeps every byte that arrived.
  return d.file.Write(data + "\r\n") || Fails(s, kDownloadNotWritten);
}

bool StQbasicEnd(Host& h, Statement& s, std::string&) {
  Download& d = h.state.QbasicDownload;
  if (!Awaited(h, d, s) || !d.file.IsOpen()) return Fails(s, kNoDownloadOpen);
  CloseDownload(d);
  return true;
}

bool StRbasic(Host& h, Statement& s, std::string&) {
  if (!ProgramDownloadAwaited(h, s.channel)) return Fails(s, kNoDownloadAsked);
  std::optional<int> n = LeadingInt16(s.words[0]);
  if (!n || *n < 0 || *n > kMaxProgramLine)
    return Fails(s, "its line number is outside the program store, 0 to " + std::to_string(kMaxProgramLine));
  h.state.ProgramLines[static_cast<size_t>(*n)] = s.rest1;
  h.state.ProgramLineFromCaller[static_cast<size_t>(*n)] = true;
  return true;
}

// The music file is made when the host's stream begins, so a request the host cannot
// serve leaves no file behind and does not block the next request.
bool MusicFileOpen(Host& h, Statement& s) {
  Download& d = h.state.MusicDownload;
  if (!Awaited(h, d, s)) return Fails(s, kNoDownloadAsked);
  return d.file.IsOpen() || OpenDownload(h, d, "MUSIC", d.name) || Fails(s, kDownloadNotWritten);
}

bool StMusicData(Host& h, Statement& s, std::string&) {
  if (!MusicFileOpen(h, s)) return false;
  if (s.downloadWritten) return true;
  s.downloadWritten = true;
  // As a QBasic line above.
  return h.state.MusicDownload.file.Write(s.lineFrom15) || Fails(s, kDownloadNotWritten);
}

bool StMusicEnd(Host& h, Statement& s, std::string&) {
  if (!MusicFileOpen(h, s)) return false;
  CloseDownload(h.state.MusicDownload);
  h.state.ConsoleMessage = " MUSIC DOWNLOAD FINISHED.";
  return true;
}

// Names of the bridge and exchange files: a received name never reaches them.
bool IsExchangeFileName(const std::string& name) {
  static constexpr std::string_view kNames[] = {"INCOM.TXT", "OUTCOM.TXT", "JOYOUT.TXT",
                                                "INTXT.TXT", "OUTTXT.TXT"};
  for (std::string_view n : kNames)
    if (EqualsIgnoreCase(name, n)) return true;
  return false;
}

int RecordedLine(const Host& h, const std::string& channel) {
  if (h.profile.loginRecordsBridgeRow && (channel == "0" || channel == "QBASIC")) return 0;
  if (channel == "1" || channel == "NODE1" || channel == "VBTERM" || channel == "PROMPT") return 1;
  const int last = std::min(h.profile.loginRecordedLines, kLineEntries - 1);
  for (int n = 2; n <= last; ++n)
    if (channel == std::to_string(n) || channel == "NODE" + std::to_string(n)) return n;
  return -1;
}

// Counts what a bound took for the line's burst: a flood comes in many reads and many
// replies, and is said once, in total (NoteLineDrops).
LineDrops& CountDrops(Host& host, int line) {
  LineDrops& burst = host.state.lineDrops[static_cast<size_t>(line)];
  const int64_t now = host.clock.MonotonicMs();
  if (!burst.Any()) burst.firstMs = now;
  burst.lastMs = now;
  return burst;
}

}  // namespace

int LineIndexOfName(const std::string& name, int lineCount) {
  if (name == "0") return 0;
  if (name == "1" || name == "PROMPT" || name == "VBTERM") return 1;
  std::string digits = name.starts_with("NODE") ? name.substr(4) : name;
  if (digits.empty() || digits.size() > 2) return -1;
  for (char c : digits)
    if (c < '0' || c > '9') return -1;
  if (digits[0] == '0') return -1;
  int n = std::stoi(digits);
  return (n >= 2 && n <= std::min(lineCount, kLineEntries - 1)) ? n : -1;
}

void ForceLogin(Host& host) {
  host.hub->Show(WindowId::BbsWindow, 0);
  host.state.operatorLoginCall = host.state.lineCalls[1];
  AppendNodeOutput(host, 1, "BBS@OPEN\r\n");
}

void AppendNodeOutput(Host& host, int line, const std::string& text) {
  if (line < 0 || line >= kLineEntries || text.empty()) return;
  std::string& out = host.state.NodeOutput[static_cast<size_t>(line)];
  // A text is kept whole or dropped whole: half a protocol line would be worse than none.
  if (out.size() + QueuedOutputBytes(host.state, line) + text.size() > kNodeOutputLimit) {
    CountDrops(host, line).outBytes += static_cast<int64_t>(text.size());
    return;
  }
  // Behind a long answer still being sent, the text waits its turn.
  if (!host.state.nodeOutputQueue[static_cast<size_t>(line)].empty())
    QueueBehindStreams(host.state, line, text);
  else
    out += text;
  ++host.state.nodeOutputAdded;
}

void ReplaceNodeOutput(Host& host, int line, std::string text) {
  if (line < 0 || line >= kLineEntries) return;
  DiscardWaitingOutput(host, line, "THE LINE'S OUTPUT WAS REPLACED");
  host.state.NodeOutput[static_cast<size_t>(line)] = std::move(text);
  ++host.state.nodeOutputAdded;
}

std::string LineChannel(int line) { return line == 1 ? "VBTERM" : "NODE" + std::to_string(line); }

std::string ReceiveNodeInput(Host& host, int line, std::string_view text) {
  if (line < 0 || line >= kLineEntries) return {};
  std::string& input = host.state.NodeInput[static_cast<size_t>(line)];
  bool& dropping = host.state.inputLineCut[static_cast<size_t>(line)];
  // A line ends where the heartbeat would run it: a bound that cut anywhere else would
  // leave input that never ends a line, and the line would answer nothing again.
  const std::string_view ends = host.profile.lineRunsOnlyOnCr ? "\r" : "\r\n";
  const size_t lastEnd = input.find_last_of(ends);
  size_t tail = lastEnd == std::string::npos ? input.size() : input.size() - lastEnd - 1;
  size_t shownFrom = input.size();  // what this text adds, for the terminal's display
  bool cut = false;
  size_t dropped = 0;
  // Whole lines at a time: a flood of one endless line costs a search for its end, not
  // a step for every byte.
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find_first_of(ends, i);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (dropping) {  // the rest of a dropped line, up to and with its line end
      if (end == std::string_view::npos) break;
      dropping = false;
      i = next;
      continue;
    }
    const size_t chars = (end == std::string_view::npos ? text.size() : end) - i;
    const bool tooLong = tail + chars > kInputLineLimit;
    if (tooLong || input.size() + (next - i) > kInputWaitingLimit) {
      // The whole line goes, never a part of it: its start that waits already and the
      // rest of it; the lines before it still run, and the line after it is whole.
      input.resize(input.size() - tail);
      shownFrom = std::min(shownFrom, input.size());
      tail = 0;
      if (tooLong)
        cut = true;
      else
        ++dropped;
      if (end == std::string_view::npos) dropping = true;
      i = next;
      continue;
    }
    input.append(text.substr(i, next - i));
    tail = end == std::string_view::npos ? tail + chars : 0;
    i = next;
  }
  if (cut || dropped > 0) {
    LineDrops& burst = CountDrops(host, line);
    burst.cut += cut ? 1 : 0;
    burst.dropped += static_cast<int>(std::min<size_t>(dropped, INT_MAX - burst.dropped));
  }
  return input.substr(shownFrom);
}

void NoteLineDrops(Host& host) {
  const int64_t now = host.clock.MonotonicMs();
  for (int line = 0; line < kLineEntries; ++line) {
    LineDrops& burst = host.state.lineDrops[static_cast<size_t>(line)];
    if (!burst.Any()) continue;
    if (now - burst.lastMs < kDropBurstQuietMs && now - burst.firstMs < kDropBurstLongestMs)
      continue;
    if (burst.outBytes > 0)
      AppendConsoleLine(host.state, "Line " + std::to_string(line) + ": output waiting over " +
                                        std::to_string(kNodeOutputLimit) + " bytes, " +
                                        std::to_string(burst.outBytes) + " bytes dropped");
    const std::string name = LineChannel(line);
    std::string note;
    if (burst.cut == 1)
      note = name + ": a line longer than " + std::to_string(kInputLineLimit) +
             " characters without a line end was cut";
    else if (burst.cut > 1)
      note = name + ": " + std::to_string(burst.cut) + " lines longer than " +
             std::to_string(kInputLineLimit) + " characters without a line end were cut";
    if (burst.dropped > 0)
      note += (note.empty() ? name + ": input" : "; input") + std::string(" waiting over ") +
              std::to_string(kInputWaitingLimit) + " bytes, " + std::to_string(burst.dropped) +
              (burst.dropped == 1 ? " line" : " lines") + " dropped";
    AppendConsoleLine(host.state, note);
    burst = {};
  }
}

void DiscardNodeInput(Host& host, int line) {
  if (line < 0 || line >= kLineEntries) return;
  std::string& in = host.state.NodeInput[static_cast<size_t>(line)];
  in.clear();
  in.shrink_to_fit();
  host.state.inputLineCut[static_cast<size_t>(line)] = false;
}

void DiscardNodeOutput(Host& host, int line) {
  if (line < 0 || line >= kLineEntries) return;
  std::string& out = host.state.NodeOutput[static_cast<size_t>(line)];
  out.clear();
  out.shrink_to_fit();
  DiscardWaitingOutput(host, line, "");
}

void CloseMusicShare(MusicShare& share) {
  share.file.reset();
  share.state = "CLOSED";
  share.channel.clear();
  share.slot.clear();
}

void EndLineCall(Host& host, int line) {
  if (line < 1 || line >= kLineEntries) return;
  HostState& st = host.state;
  ++st.lineCalls[static_cast<size_t>(line)];
  DiscardNodeOutput(host, line);
  DiscardNodeInput(host, line);
  for (MusicShare& share : st.MusicShareTable) {
    const std::string channel =
        host.profile.lineNamesAnyCase ? UpperAscii(share.channel) : share.channel;
    if (!share.channel.empty() && LineIndexOfName(channel, host.profile.lineCount) == line)
      CloseMusicShare(share);
  }
  // What this side awaited from the far end: the next call on the line is another's.
  for (Download* d : {&st.QbasicDownload, &st.ProgramDownload, &st.MusicDownload})
    if (d->line == line) CloseDownload(*d);
}

bool DownloadAwaitedOnLine(const Host& host, int line) {
  const HostState& st = host.state;
  return line >= 1 && (st.QbasicDownload.line == line || st.ProgramDownload.line == line ||
                       st.MusicDownload.line == line);
}

bool LineInputHeldBack(const Host& host, int line) {
  return DownloadAwaitedOnLine(host, line) && line < kLineEntries &&
         host.state.NodeInput[static_cast<size_t>(line)].size() >= kInputWaitingLimit / 2;
}

bool ProgramDownloadAwaited(Host& host, const std::string& channel) {
  const int line = SerialLineOfChannel(host, channel);
  return line >= 0 && ProgramDownloadOpen(host) && host.state.ProgramDownload.line == line;
}

void NoteReceivedLine(Host& host, const std::string& channel, bool emptyLine) {
  if (!ProgramDownloadAwaited(host, channel)) return;
  Download& d = host.state.ProgramDownload;
  if (emptyLine) {
    if (d.answered) CloseDownload(d);
    return;
  }
  d.answered = true;
  d.lastActivityMs = host.clock.MonotonicMs();
}

void NoteRequestsSent(Host& host, int line, std::string_view text) {
  if (line < 1) return;
  // Each line of the text, after its leading blanks, as the other side will read it.
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(i, end - i);
    while (!l.empty() && l.front() == ' ') l.remove_prefix(1);
    if (StartsWithIgnoreCase(l, "BBS@REQUESTRBASIC")) {
      std::string name(l.substr(17));
      while (!name.empty() && name.front() == ' ') name.erase(0, 1);
      AwaitProgramDownload(host, line, name);
    }
    i = end + 1;
  }
}

void QueueNodeOutput(Host& host, const std::string& name, const std::string& text) {
  const std::string lineName = host.profile.lineNamesAnyCase ? UpperAscii(name) : name;
  if (!host.profile.promptNamesLineOne && (lineName == "PROMPT" || lineName == "VBTERM")) return;
  int n = LineIndexOfName(lineName, host.profile.lineCount);
  if (n < 0) return;
  NoteRequestsSent(host, n, text);
  // Output still waiting for the line is kept: the new text queues behind it.
  AppendNodeOutput(host, n, text + "\r");
}

std::vector<std::string> TextFileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

std::optional<std::string> ReceivedFileName(std::string_view rest) {
  std::optional<std::string> name = ConfineReceivedName(rest);
  if (!name || IsExchangeFileName(*name)) return std::nullopt;
  return name;
}

namespace {

constexpr int kLoginFailuresAllowed = 3;
constexpr int64_t kLoginPauseMs = 30000;

// The users file's accounts, read again only when the file changed; nullopt when it
// cannot be read.
const std::vector<std::pair<std::string, std::string>>* UserAccounts(Host& h) {
  UsersFileCache& cache = h.state.usersFile;
  const std::filesystem::path path = h.data.Resolve("\\USERS\\mainusers.txt");
  std::error_code ec;
  const auto mtime = std::filesystem::last_write_time(path, ec);
  const uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
  if (ec) {
    cache = UsersFileCache{};
    return nullptr;
  }
  if (cache.loaded && cache.mtime == mtime && cache.size == size) return &cache.accounts;
  std::optional<std::string> users = DataFolder::ReadFileBytes(path);
  if (!users) {
    cache = UsersFileCache{};
    return nullptr;
  }
  cache.accounts.clear();
  for (const std::string& line : TextFileLines(*users)) {
    std::string text = line + " ", fname, fpass;
    int pos = 1;
    NextToken(text, fname, pos, h.profile.quotes);
    NextToken(text, fpass, pos, h.profile.quotes);
    RemoveSpaces(fname, fname);
    // A line with no name, or no password, makes no account: it would let anyone in.
    if (fname.empty() || fpass.empty()) continue;
    cache.accounts.emplace_back(UpperAscii(fname), UpperAscii(fpass));
  }
  cache.loaded = true;
  cache.mtime = mtime;
  cache.size = size;
  return &cache.accounts;
}

}  // namespace

bool CheckUserLogin(Host& h, const std::string& channel, const std::string& userName,
                    const std::string& password) {
  const int line = SerialLineOfChannel(h, channel);
  LoginThrottle* throttle =
      line >= 0 ? &h.state.loginThrottle[static_cast<size_t>(line)] : nullptr;
  const int64_t now = h.clock.MonotonicMs();
  // A line that failed too often is not heard for a while: guessing stays slow.
  if (throttle && now < throttle->ignoredUntilMs) return true;
  auto unreadable = [&h] {
    if (!h.profile.loginNotesUnreadable) return false;
    h.state.ConsoleMessage += " error accessing bbs user data.";
    return true;
  };
  const auto* accounts = UserAccounts(h);
  if (!accounts) return unreadable();
  const std::string name = UpperAscii(userName);
  std::string pass;
  RemoveSpaces(UpperAscii(password), pass);
  std::string bareName;
  RemoveSpaces(name, bareName);
  const std::string* fileName = nullptr;
  // An empty name or an empty password never logs anyone in.
  if (!bareName.empty() && !pass.empty()) {
    for (const auto& [fname, fpass] : *accounts) {
      if (fname == name && fpass == pass) {
        fileName = &fname;  // later lines could only match the same name
        break;
      }
    }
  }
  if (!fileName) {  // a wrong name or password gets no answer
    if (throttle && ++throttle->failures >= kLoginFailuresAllowed) {
      throttle->failures = 0;
      throttle->ignoredUntilMs = now + kLoginPauseMs;
      AppendConsoleLine(h.state, channel + ": " + std::to_string(kLoginFailuresAllowed) +
                                     " failed logins, further logins ignored for " +
                                     std::to_string(kLoginPauseMs / 1000) + " s");
    }
    return true;
  }
  if (throttle) throttle->failures = 0;
  const std::string recordedName = *fileName;
  auto menu = ReadPage(h, "\\BBS\\MAINMENU.TXT");
  if (!menu) return unreadable();
  std::string accept = "BBS@TEXT *********\r\n"
                       "BBS@TEXT username & password accepted \r\n"
                       "BBS@TEXT YOU ARE LOGGED IN " + name + "\r\n" +
                       std::string(37, '-') + "\r\nBBS@LOGINHIDE\r\n";
  for (const std::string& l : *menu) accept += l + "\r\n";
  accept += "\r\n\r\n";
  QueueNodeOutput(h, channel, accept);
  int n = RecordedLine(h, UpperAscii(channel));
  if (n >= 0) {
    if (!h.profile.loginRecordsBridgeRow) h.state.NodeMode[static_cast<size_t>(n)] = "BBS";
    h.state.NodeUserTable[static_cast<size_t>(n)][5] = recordedName;
  }
  return true;
}

void AddMenuChoice(HostState& st, const std::string& keyword, const std::string& target,
                   const std::string& kind) {
  for (int i = 0; i < 100; ++i) {
    MenuChoiceRow& row = st.MenuChoiceTable[static_cast<size_t>(i)];
    if (row.keyword == keyword || row.keyword.empty()) {
      row.keyword = keyword;
      row.target = target;
      row.kind = kind;
      return;
    }
  }
}

void ClearMenuChoices(HostState& st) {
  for (MenuChoiceRow& row : st.MenuChoiceTable) {
    row.keyword.clear();
    row.target.clear();
  }
}

const MenuChoiceRow* FindMenuChoice(std::span<const MenuChoiceRow> table, const std::string& typed) {
  const std::string wanted = UpperAscii(typed);
  for (const MenuChoiceRow& row : table)
    if (UpperAscii(row.keyword) == wanted) return &row;
  return nullptr;
}

void RequestMenuChoice(Host& h, const std::string& channel, const std::string& typedLine) {
  HostState& st = h.state;
  const MenuChoiceRow* found = FindMenuChoice(st.MenuChoiceTable, typedLine);
  if (!found) return;
  std::string kind;
  RemoveSpaces(UpperAscii(found->kind), kind);
  const std::string& target = found->target;
  const int line = SerialLineOfChannel(h, channel);
  std::string text;
  if (kind == "QUPLOAD") {
    Say(h, "Q BASIC UPLOAD INITIATED ");
    CloseDownload(st.QbasicDownload);  // a download the host never finished is dropped
    st.QbasicDownload.line = line;
    st.QbasicDownload.name = target;
    text = "BBS@REQUESTQBASIC " + target + "\r\n";
  } else if (kind == "RUPLOAD") {
    Say(h, "R BASIC UPLOAD INITIATED ");
    text = "BBS@REQUESTRBASIC " + target + "\r\n";
  } else if (kind == "MUSICSHARE") {
    Download& d = st.MusicDownload;
    if (d.file.IsOpen()) return;  // one music download at a time
    std::optional<std::string> name = ReceivedFileName(target);
    if (!name) return;   // no file can be made under that name
    Say(h, "MUSIC SHARE OF " + target + " INITIATED.");
    st.ConsoleMessage += "DOWNLOADING MP3" + target + " TO " + channel;
    d.line = line;
    d.name = *name;
    text = "BBS@TEXT STARTING DOWNLOAD OF " + target + " FROM " + channel + "\r\n" +
           "BBS@REQUESTMUSIC " + target + "\r\n";
  } else {
    text = "BBS@REQUESTPAGE " + target + "\r\n";
  }
  QueueNodeOutput(h, channel, text);
}

void OpenMusicShare(Host& h, const std::string& channel, const std::string& fileName) {
  std::optional<std::string> name = ReceivedFileName(fileName);
  if (!name) return;
  for (size_t i = 0; i < h.state.MusicShareTable.size(); ++i) {
    MusicShare& share = h.state.MusicShareTable[i];
    if (!share.channel.empty()) continue;
    std::filesystem::path p = h.data.Resolve("\\MUSIC\\" + *name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return;
    auto file = std::make_unique<std::ifstream>(p, std::ios::binary);
    if (!*file) return;
    share.channel = channel;
    share.fileName = fileName;
    share.slot = DecimalText(static_cast<long>(i));
    share.state = "OPEN";
    share.file = std::move(file);
    return;
  }
}

void ProcessBbsPage(Host& h, const std::string& pageText) {
  Say(h, "PROCESSING B B S PAGE ");
  size_t i = 0;
  while (i < pageText.size()) {
    size_t cr = pageText.find('\r', i);
    size_t end = (cr == std::string::npos || cr + 1 == pageText.size()) ? pageText.size() : cr + 1;
    std::string line = pageText.substr(i, end - i);
    i = end;
    if (!line.empty() && line[0] == '\n') line.erase(0, 1);
    if (StartsWithIgnoreCase(line, "BBS@TEXT")) {
      AppendKeepingNewest(h.state.BbsWindowText, std::string_view(line).substr(8), kWindowTextLimit);
    } else if (StartsWithIgnoreCase(line, "BBS@BASIC")) {
      std::string text = line.substr(9), reply;
      ExecuteCommandText(h, "PROMPT", text, reply);
    }
  }
}

std::string ShowNodeUserTable(HostState& st, int from) {
  std::string out;
  for (int row = std::max(from, 0); row <= 127; ++row) {
    auto& cols = st.NodeUserTable[static_cast<size_t>(row)];
    cols[2].clear();
    out += cols[5] + " - ON [" + DecimalText(row) + "] " + cols[0] + " " + cols[1] + " " +
           cols[2] + " " + cols[3] + " " + cols[4] + "\r\n";
  }
  return out;
}

void AddProtocolStatements(StatementTable& t) {
  t["BBS@USERNAME"] = StUserName;
  t["BBS@LOGINHIDE"] = StLoginHide;
  t["BBS@LOGIN"] = StLogin;
  t["BBS@MUSICEND"] = StMusicEnd;
  t["BBS@MUSICDATA"] = StMusicData;
  t["BBS@REQUESTMUSIC"] = StRequestMusic;
  t["BBS@QBASICNAME"] = StQbasicName;
  t["BBS@QBASICEND"] = StQbasicEnd;
  t["BBS@QBASIC"] = StQbasicLine;
  t["BBS@REQUESTQBASIC"] = StRequestQbasic;
  t["BBS@REQUESTRBASIC"] = StRequestRbasic;
  t["BBS@RBASIC"] = StRbasic;
  t["BBS@CHOICE"] = StChoice;
  t["BBS@TEXT"] = StText;
  t["BBS@CLS"] = StCls;
  t["BBS@REQUESTPAGE"] = StRequestPage;
  t["BBS@OPEN"] = StOpen;
}

}  // namespace vor
