#include "bridges.h"

#include "dispatcher.h"
#include "host.h"
#include "mailbox.h"

namespace vor {

namespace {

constexpr const char* kBlankLine = " \r\n";
constexpr const char* kQbasicCommand = "\\qbasic\\incom.txt";
constexpr const char* kExchangeCommand = "\\EVORLASH\\OUTCOM.TXT";

std::string JoinLines(const std::string& bytes) {
  std::string joined;
  joined.reserve(bytes.size());
  for (char c : bytes)
    if (c != '\r' && c != '\n') joined.push_back(c);
  return joined;
}

enum class Take { Unread, Idle, Refused, Taken };

// Reads the command file and, when it holds at least minBytes and is not the blank
// line of the last take, takes it. joined gets the file's lines joined.
Take TakeMailbox(Host& host, const std::string& path, size_t minBytes, std::string& joined) {
  HostState& st = host.state;
  joined.clear();
  const std::filesystem::path file = host.data.Resolve(path);
  // Only a regular file, never through a link, never waiting on a FIFO; a file too
  // large to be a command line is not read at all.
  FileRead read = ReadRegularFile(file, Links::Refuse, kCommandFileLimit);
  switch (read.status) {
    case FileRead::Status::Read: break;
    case FileRead::Status::NotRegular:
      NoteRefusal(st, path, "command file " + path + " not run: it is not a regular file");
      return Take::Refused;
    case FileRead::Status::TooLarge:
      NoteRefusal(st, path, "command file " + path + " not run: " + std::to_string(read.size) +
                                " bytes, more than " + std::to_string(kCommandFileLimit));
      return Take::Refused;
    case FileRead::Status::Missing:
    case FileRead::Status::Failed:
      ForgetRefusal(st, path);
      return Take::Unread;
  }
  const std::string& bytes = read.bytes;
  joined = JoinLines(bytes);
  // Rewriting the blank left by the last take would change nothing but could overwrite
  // a command written in between.
  if (bytes.size() < minBytes || bytes == kBlankLine) {
    ForgetRefusal(st, path);
    return Take::Idle;
  }
  std::string why = OpenToOtherWriters(file);
  if (!why.empty()) {
    NoteRefusal(st, path, "command file " + path + " not run: " + why);
    return Take::Refused;
  }
  TakenFile t = TakeCommandFile(file, kBlankLine);
  if (t.status == TakenFile::Status::Missing) return Take::Unread;
  if (t.status == TakenFile::Status::Failed) {
    NoteRefusal(st, path, "command file " + path + " could not be taken: " + t.error);
    return Take::Refused;
  }
  ForgetRefusal(st, path);
  joined = JoinLines(t.bytes);
  return Take::Taken;
}

// Reply and bridge files are written only as regular files of their own: a link or FIFO
// planted in their place is left alone, and said once on the console.
void WriteExchangeFile(Host& host, const std::string& path, const std::string& bytes) {
  NoteWrite(host.state, path, WriteFileAs(host.data.Resolve(path), bytes, Links::Refuse));
}

}  // namespace

bool RunCommandFile(Host& host, const std::string& channel, const std::string& path,
                    std::string& taken, std::string& reply) {
  taken.clear();
  std::string joined;
  Take t = TakeMailbox(host, path, 1, joined);
  if (t == Take::Unread || t == Take::Refused) return false;
  if (t == Take::Taken && joined.size() > 1) {
    std::string text = joined;
    ExecuteCommandText(host, channel, text, reply);
  }
  taken = std::move(joined);
  return true;
}

void WriteTextFile(Host& host, const std::string& path, const std::string& text) {
  if (text.empty()) return;
  WriteExchangeFile(host, path, text + "\r\r\n");
}

void QbasicFeedTick(Host& host) {
  HostState& st = host.state;
  if (!st.RamdiskActive) return;
  std::string taken, reply;
  if (!RunCommandFile(host, "QBASIC", kQbasicCommand, taken, reply)) return;
  if (reply.empty()) return;
  if (st.NodeMode[0] == "BBS") {
    st.NodeOutput[0] += reply;
    WriteTextFile(host, "\\qbasic\\outcom.txt", "QBASIC " + st.NodeOutput[0]);
    st.NodeOutput[0].clear();
  }
  const auto& j = st.win.joystickLabels[0];
  WriteTextFile(host, "\\qbasic\\joyout.txt", j[0] + "\r" + j[1] + "\r" + "B" + j[2]);
}

void ExchangeFolderStep(Host& host) {
  HostState& st = host.state;
  // Watched: nothing to do until the folder changes (a refused file changes too when
  // it is mended). Not watched: one stat a tick.
  FolderWatch& watch = st.exchangeWatch;
  if (watch.Active() ? !watch.TakeChanged() : !st.exchangeProbe.Changed(host.data, kExchangeCommand))
    return;
  std::string joined;
  Take t = TakeMailbox(host, kExchangeCommand, 2, joined);
  if (t == Take::Refused && !watch.Active()) st.exchangeProbe.Forget();  // look again
  if (t != Take::Taken) return;
  std::string reply;
  if (joined.size() > 1) ExecuteCommandText(host, "EVORLASH", joined, reply);
  if (!reply.empty()) WriteExchangeFile(host, "\\EVORLASH\\INTXT.TXT", reply + "\r\n");
}

int StartExchangeWatch(Host& host) {
  return host.state.exchangeWatch.Start(host.data, "\\EVORLASH");
}

void ResetQbasicBridgeFiles(Host& host) {
  WriteExchangeFile(host, kQbasicCommand, kBlankLine);
  WriteExchangeFile(host, "\\qbasic\\outcom.txt", "print bbs on" + TimeText(host.clock) + "\r\n");
}

}  // namespace vor
