#include "protocol.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dispatcher.h"
#include "host.h"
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

std::filesystem::path DownloadPath(Host& h, const char* folder, const std::string& name) {
  std::filesystem::path dir = h.data.Resolve(std::string("\\") + folder);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return DataFolder::ResolveUnder(dir, name);
}

void CloseDownload(Download& d) {
  if (d.file) d.file->close();
  d.file.reset();
  d.line = -1;
  d.name.clear();
}

bool OpenDownload(Host& h, Download& d, const char* folder, const std::string& name) {
  auto file = std::make_unique<std::ofstream>(DownloadPath(h, folder, name),
                                              std::ios::binary | std::ios::trunc);
  if (!*file) return false;
  d.file = std::move(file);
  return true;
}

void Say(Host& h, const std::string& text) { h.hub->Say(text); }

// Requests: sent by a caller, answered by the host into the reply.

bool StOpen(Host& h, Statement&, std::string& reply) {
  auto page = ReadPage(h, "\\bbs\\welcome.txt");
  if (!page) return false;
  for (const std::string& line : *page) reply += line + "\r\n";
  reply += "\r\n";
  Say(h, kLoggingIn);
  return true;
}

bool StUserName(Host& h, Statement& s, std::string&) {
  return CheckUserLogin(h, s.channel, s.words[0], s.words[1]);
}

bool StRequestPage(Host& h, Statement& s, std::string& reply) {
  std::optional<std::string> name = ReceivedFileName(s.rest);
  std::optional<std::vector<std::string>> page;
  if (name) page = ReadPage(h, "\\BBS\\" + *name);
  if (!page) {
    reply += "BBS@TEXT ERROR 404 PAGE " + s.rest + "   DOES NOT EXIST \r\n";
    return false;
  }
  for (const std::string& line : *page) reply += line + "\r\n";
  reply += "\r\n";
  Say(h, kLoggingIn);
  return true;
}

std::optional<std::vector<std::string>> ReadProgramFile(Host& h, const char* folder,
                                                        const std::string& rest) {
  std::optional<std::string> name = ReceivedFileName(rest);
  if (!name) return std::nullopt;
  std::optional<std::string> bytes =
      DataFolder::ReadFileBytes(h.data.Resolve(std::string("\\") + folder + "\\" + *name));
  if (!bytes) return std::nullopt;
  return TextFileLines(*bytes);
}

bool StRequestQbasic(Host& h, Statement& s, std::string& reply) {
  h.state.ConsoleMessage += "SENDING " + s.rest + " TO " + s.channel;
  auto lines = ReadProgramFile(h, "QBASIC", s.rest);
  if (!lines) return false;
  reply += "BBS@TEXT TIME STARTED " + TimeText(h.clock) + "\r\n";
  reply += "BBS@TEXT RETRIVING " + s.rest + " FOR QBASIC\r\n";
  reply += "BBS@QBASICNAME " + s.rest + "\r\n";
  for (const std::string& line : *lines) reply += "BBS@QBASIC " + line + "\r\n";
  reply += "\r\nBBS@QBASICEND\r\n";
  return true;
}

bool StRequestRbasic(Host& h, Statement& s, std::string& reply) {
  h.state.ConsoleMessage += "SENDING " + s.rest + " TO " + s.channel;
  auto lines = ReadProgramFile(h, "BASIC", s.rest);
  if (!lines) return false;
  reply += "BBS@TEXT RETRIVING" + s.rest + "\r\n";
  for (const std::string& line : *lines) reply += line + "\r\n";
  reply += "\r\n";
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
  h.state.BbsWindowText += text + "\r\n";
  return true;
}

bool StCls(Host& h, Statement&, std::string&) {
  h.state.BbsWindowText.clear();
  ClearMenuChoices(h.state);
  return true;
}

bool StChoice(Host& h, Statement& s, std::string&) {
  AddMenuChoice(h.state, s.words[0], s.words[1], s.rest2);
  return true;
}

bool StLogin(Host& h, Statement&, std::string&) {
  h.hub->Show(WindowId::LoginDialog);
  return true;
}

bool StLoginHide(Host& h, Statement&, std::string&) {
  h.hub->Hide(WindowId::LoginDialog);
  return true;
}

// A download answer counts only on the line that was asked and while it is awaited.
bool Awaited(const Host& h, const Download& d, const Statement& s) {
  return d.line >= 0 && d.line == SerialLineOfChannel(h, s.channel);
}

bool StQbasicName(Host& h, Statement& s, std::string&) {
  Download& d = h.state.QbasicDownload;
  if (!Awaited(h, d, s) || d.file) return false;
  std::optional<std::string> name = ReceivedFileName(s.words[0]);
  if (!name) return false;
  return OpenDownload(h, d, "QBASIC", *name);
}

bool StQbasicLine(Host& h, Statement& s, std::string&) {
  Download& d = h.state.QbasicDownload;
  if (!Awaited(h, d, s) || !d.file) return false;
  if (s.downloadWritten) return true;
  s.downloadWritten = true;
  std::string data = s.line.size() > 11 ? s.line.substr(11) : std::string();
  // Each received line reaches the disk at once: a download cut off by either side's end
  // keeps every byte that arrived.
  *d.file << data << "\r\n" << std::flush;
  return static_cast<bool>(*d.file);
}

bool StQbasicEnd(Host& h, Statement& s, std::string&) {
  Download& d = h.state.QbasicDownload;
  if (!Awaited(h, d, s) || !d.file) return false;
  CloseDownload(d);
  return true;
}

bool StRbasic(Host& h, Statement& s, std::string&) {
  if (!Awaited(h, h.state.ProgramDownload, s)) return false;
  std::optional<int> n = LeadingInt16(s.words[0]);
  if (!n || *n < 0 || *n > kMaxProgramLine) return false;
  h.state.ProgramLines[static_cast<size_t>(*n)] = s.rest1;
  h.state.ProgramLineFromCaller[static_cast<size_t>(*n)] = true;
  return true;
}

// The music file is made when the host's stream begins, so a request the host cannot
// serve leaves no file behind and does not block the next request.
bool MusicFileOpen(Host& h, Statement& s) {
  Download& d = h.state.MusicDownload;
  if (!Awaited(h, d, s)) return false;
  return d.file || OpenDownload(h, d, "MUSIC", d.name);
}

bool StMusicData(Host& h, Statement& s, std::string&) {
  if (!MusicFileOpen(h, s)) return false;
  if (s.downloadWritten) return true;
  s.downloadWritten = true;
  *h.state.MusicDownload.file << s.lineFrom15 << std::flush;  // as a QBasic line above
  return static_cast<bool>(*h.state.MusicDownload.file);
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
  if (channel == "1" || channel == "NODE1" || channel == "VBTERM" || channel == "PROMPT") return 1;
  const int last = std::min(h.profile.loginRecordedLines, kLineEntries - 1);
  for (int n = 2; n <= last; ++n)
    if (channel == std::to_string(n) || channel == "NODE" + std::to_string(n)) return n;
  return -1;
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

void QueueNodeOutput(Host& host, const std::string& lineName, const std::string& text) {
  int n = LineIndexOfName(lineName, host.profile.lineCount);
  if (n < 0) return;
  // Output still waiting for the line is kept: the new text queues behind it.
  host.state.NodeOutput[static_cast<size_t>(n)] += text + "\r";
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

bool CheckUserLogin(Host& h, const std::string& channel, const std::string& userName,
                    const std::string& password) {
  std::optional<std::string> users = h.data.ReadAll("\\USERS\\mainusers.txt");
  if (!users) return false;
  const std::string name = UpperAscii(userName);
  std::string pass;
  RemoveSpaces(UpperAscii(password), pass);
  std::string fileName;
  bool accepted = false;
  // An empty name, or an empty line of the file, never logs anyone in.
  std::string bareName;
  RemoveSpaces(name, bareName);
  if (bareName.empty()) return true;
  for (const std::string& line : TextFileLines(*users)) {
    std::string text = line + " ", fname, fpass;
    int pos = 1;
    NextToken(text, fname, pos);
    NextToken(text, fpass, pos);
    RemoveSpaces(fname, fname);
    fname = UpperAscii(fname);
    fpass = UpperAscii(fpass);
    if (fname.empty()) continue;
    if (fname == name && fpass == pass) {
      // Later lines could only match the same name: one acceptance is sent.
      fileName = fname;
      accepted = true;
      break;
    }
  }
  if (!accepted) return true;  // a wrong name or password gets no answer
  auto menu = ReadPage(h, "\\BBS\\MAINMENU.TXT");
  if (!menu) return false;
  std::string accept = "BBS@TEXT *********\r\n"
                       "BBS@TEXT username & password accepted \r\n"
                       "BBS@TEXT YOU ARE LOGGED IN " + name + "\r\n" +
                       std::string(37, '-') + "\r\nBBS@LOGINHIDE\r\n";
  for (const std::string& line : *menu) accept += line + "\r\n";
  accept += "\r\n\r\n";
  QueueNodeOutput(h, channel, accept);
  int n = RecordedLine(h, channel);
  if (n > 0) {
    h.state.NodeMode[static_cast<size_t>(n)] = "BBS";
    h.state.NodeUserTable[static_cast<size_t>(n)][5] = fileName;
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

void RequestMenuChoice(Host& h, const std::string& channel, const std::string& typedLine) {
  HostState& st = h.state;
  const std::string typed = UpperAscii(typedLine);
  const MenuChoiceRow* found = nullptr;
  for (const MenuChoiceRow& row : st.MenuChoiceTable) {
    if (UpperAscii(row.keyword) == typed) {
      found = &row;
      break;
    }
  }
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
    st.ProgramDownload.line = line;
    st.ProgramDownload.name = target;
    text = "BBS@REQUESTRBASIC " + target + "\r\n";
  } else if (kind == "MUSICSHARE") {
    Download& d = st.MusicDownload;
    if (d.file) return;  // one music download at a time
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
      h.state.BbsWindowText += line.substr(8);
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
