#include "line_output.h"

#include <algorithm>

#include "dispatcher.h"
#include "host.h"
#include "protocol.h"

namespace vor {

FileLine ReadFileLine(std::istream& in, std::string& line, size_t limit) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  using Traits = std::char_traits<char>;
  int c = buf ? buf->sbumpc() : Traits::eof();
  if (c == Traits::eof()) {
    in.setstate(std::ios::eofbit);
    return FileLine::End;
  }
  while (c != Traits::eof() && c != '\r' && c != '\n') {
    if (line.size() >= limit) return FileLine::TooLong;
    line.push_back(static_cast<char>(c));
    c = buf->sbumpc();
  }
  if (c == Traits::eof()) in.setstate(std::ios::eofbit);
  if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
  return FileLine::Read;
}

std::optional<LineStream> OpenLineStream(const std::filesystem::path& path, std::string prefix,
                                         std::string trailer, std::string name, bool needsContent) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  if (needsContent && (fs::file_size(path, ec) == 0 || ec)) return std::nullopt;
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) return std::nullopt;
  return LineStream{std::move(file), std::move(prefix), std::move(trailer), std::move(name)};
}

namespace {

// The caller is told why its answer stops short, the console too, and the answer ends
// as a whole one would, so the caller's download closes.
// what: "NOT SENT..." and the reason, with no ":" (the caller would run what follows one).
void CutShort(Host& host, int line, const LineStream& s, const std::string& what, std::string& out,
              bool note = true) {
  const std::string text = s.name + " " + what;
  out += "BBS@TEXT " + text + "\r\n" + s.trailer;
  if (note)
    AppendConsoleLine(host.state, (line >= 0 ? LineChannel(line) + ": " : std::string()) + text);
}

// Reads lines of the answer into out until budget bytes were added; true once it ended.
// A line's answer keeps to the far side's line bound; an answer read whole into a
// reply for another channel (line -1) has no far side.
bool ReadPiece(Host& host, int line, LineStream& s, std::string& out, size_t budget) {
  const size_t lineLimit = line >= 0 ? kStreamLineLimit : static_cast<size_t>(-1);
  const size_t start = out.size();
  std::string text;
  while (out.size() - start < budget) {
    switch (ReadFileLine(*s.file, text, lineLimit)) {
      case FileLine::Read:
        out += s.prefix;
        out += text;
        out += "\r\n";
        continue;
      case FileLine::TooLong:
        CutShort(host, line, s,
                 "NOT SENT WHOLE - A LINE LONGER THAN " + std::to_string(kStreamLineLimit) +
                     " CHARACTERS",
                 out);
        return true;
      case FileLine::End:  // a file that cannot be read further ends here too
        out += s.trailer;
        return true;
    }
  }
  return false;
}

size_t StreamsWaiting(const std::deque<WaitingOutput>& q) {
  return static_cast<size_t>(
      std::count_if(q.begin(), q.end(), [](const auto& w) { return w.stream != nullptr; }));
}

// False when the answer was refused (the caller is told why; the console only when
// noteRefusal, so a flood of requests makes one note).
bool QueueStream(Host& host, int line, LineStream stream, bool noteRefusal) {
  auto& q = host.state.nodeOutputQueue[static_cast<size_t>(line)];
  if (!stream.file || StreamsWaiting(q) >= kStreamsWaiting) {
    std::string refusal;
    CutShort(host, line, stream, "NOT SENT - TOO MANY FILES WAITING ON THIS LINE", refusal,
             noteRefusal);
    AppendNodeOutput(host, line, refusal);
    return false;
  }
  q.push_back(WaitingOutput{{}, std::make_unique<LineStream>(std::move(stream))});
  FeedNodeOutput(host, line);
  return true;
}

bool ValidLine(int line) { return line >= 0 && line < kLineEntries; }

}  // namespace

LineReply::LineReply(const HostState& st, int line)
    : line(line), call(ValidLine(line) ? st.lineCalls[static_cast<size_t>(line)] : 0) {}

void AnswerWithStream(Host& host, Statement& s, std::string& reply, LineStream stream) {
  if (LineReply* r = s.toLine; r && ValidLine(r->line)) {
    // Past the answers a line may have waiting, the answer keeps its place but not its
    // file: it is answered why not, and a caller's flood of requests holds no files open.
    if (r->streams.size() >= kStreamsWaiting) stream.file.reset();
    r->streams.emplace_back(reply.size(), std::move(stream));
    return;
  }
  ReadPiece(host, -1, stream, reply, static_cast<size_t>(-1));
}

void DropReplyStreams(Statement& s) {
  if (s.toLine) s.toLine->streams.clear();
}

void SendLineReply(Host& host, LineReply& run, std::string reply, bool replaces) {
  const int line = run.line;
  if (!ValidLine(line)) return;
  auto streams = std::move(run.streams);
  run.streams.clear();
  // The call that sent the text ended while it ran: its answer goes with it.
  if (run.call != host.state.lineCalls[static_cast<size_t>(line)]) return;
  size_t at = 0;
  bool first = true;
  auto send = [&](std::string part) {
    if (first && replaces)
      ReplaceNodeOutput(host, line, std::move(part));
    else
      AppendNodeOutput(host, line, part);
    first = false;
  };
  bool refused = false;
  for (auto& [to, stream] : streams) {
    const size_t end = std::clamp(to, at, reply.size());
    send(reply.substr(at, end - at));
    if (!QueueStream(host, line, std::move(stream), !refused)) refused = true;
    at = end;
  }
  send(reply.substr(at));
}

void FeedNodeOutput(Host& host, int line) {
  if (!ValidLine(line)) return;
  HostState& st = host.state;
  auto& q = st.nodeOutputQueue[static_cast<size_t>(line)];
  std::string& out = st.NodeOutput[static_cast<size_t>(line)];
  while (!q.empty() && out.size() < kStreamFillMark) {
    WaitingOutput& w = q.front();
    ++st.nodeOutputAdded;
    if (!w.stream) {
      out += w.text;
      q.pop_front();
      continue;
    }
    if (ReadPiece(host, line, *w.stream, out, kStreamFillMark - out.size())) q.pop_front();
  }
}

bool LineOutputWaiting(const HostState& st, int line) {
  if (!ValidLine(line)) return false;
  return !st.NodeOutput[static_cast<size_t>(line)].empty() ||
         !st.nodeOutputQueue[static_cast<size_t>(line)].empty();
}

size_t QueuedOutputBytes(const HostState& st, int line) {
  size_t n = 0;
  if (ValidLine(line))
    for (const WaitingOutput& w : st.nodeOutputQueue[static_cast<size_t>(line)]) n += w.text.size();
  return n;
}

void QueueBehindStreams(HostState& st, int line, const std::string& text) {
  auto& q = st.nodeOutputQueue[static_cast<size_t>(line)];
  if (!q.empty() && !q.back().stream)
    q.back().text += text;
  else
    q.push_back(WaitingOutput{text, nullptr});
}

void DiscardWaitingOutput(Host& host, int line, const std::string& why) {
  if (!ValidLine(line)) return;
  auto& q = host.state.nodeOutputQueue[static_cast<size_t>(line)];
  if (!why.empty())
    for (const WaitingOutput& w : q)
      if (w.stream)
        AppendConsoleLine(host.state,
                          LineChannel(line) + ": " + w.stream->name + " NOT SENT WHOLE - " + why);
  std::deque<WaitingOutput>().swap(q);
}

}  // namespace vor
