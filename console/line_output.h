// What a line sends beyond its NodeOutput entry: long answers (a program, a page) read
// from their files a piece at a time as the line drains, and the text queued behind
// them. The output bound protects the host from what callers make it queue; a long
// answer a caller asked for passes it piece by piece instead of being dropped, with
// the memory it takes bounded by a piece.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

#include "host_state.h"
#include "protocol.h"

namespace vor {

struct Host;
struct Statement;

enum class FileLine { Read, End, TooLong };
// One line of a file, its line end (CR LF, CR or LF) left out; End when none is left;
// TooLong when the line runs past `limit` characters.
FileLine ReadFileLine(std::istream& in, std::string& line, size_t limit = static_cast<size_t>(-1));

// The longest line a long answer sends: the line bound of the side that receives it,
// less room for the line's keyword and end.
constexpr size_t kStreamLineLimit = kInputLineLimit - 64;
// A line's NodeOutput is filled from its long answers while it holds less than this.
constexpr size_t kStreamFillMark = 64 * 1024;
// Long answers that may wait for one line; a request past them is answered why not.
constexpr size_t kStreamsWaiting = 4;

// A file as a long answer; nullopt when it is no readable file (needsContent: or an
// empty one, which counts as unreadable for a page).
std::optional<LineStream> OpenLineStream(const std::filesystem::path& path, std::string prefix,
                                         std::string trailer, std::string name, bool needsContent);

// A run of a line's input whose reply goes to the line (the heartbeat's): the long
// answers that take their places in the reply, each after the reply's first `at` bytes.
// The run hands it to ExecuteCommandText, whose statements carry it (Statement::toLine).
struct LineReply {
  LineReply(const HostState& st, int line);
  int line;
  uint64_t call;  // the line's call when the run began
  std::vector<std::pair<size_t, LineStream>> streams;
};

// Puts a long answer into reply: when the statement's reply goes to a line, it takes its
// place there and is sent as the line drains; else the whole file is read into the reply.
void AnswerWithStream(Host& host, Statement& s, std::string& reply, LineStream stream);

// PRINT set the reply anew: the long answers that held places in it go with it.
void DropReplyStreams(Statement& s);

// The run's reply goes to its line, behind what waits there (replaces: in its place),
// with its long answers in their places; nothing when the line's call ended meanwhile.
void SendLineReply(Host& host, LineReply& run, std::string reply, bool replaces);

// Moves the line's waiting long answers, a piece at a time, and the texts behind them
// into its NodeOutput while it holds less than kStreamFillMark.
void FeedNodeOutput(Host& host, int line);
// Whether anything waits to be sent to the line: its NodeOutput or what waits behind it.
bool LineOutputWaiting(const HostState& st, int line);
// The bytes of text that wait behind the line's NodeOutput.
size_t QueuedOutputBytes(const HostState& st, int line);
// Puts text behind the line's waiting long answers (there are some).
void QueueBehindStreams(HostState& st, int line, const std::string& text);
// Ends what waits behind the line's NodeOutput, long answers included; with a note
// naming `why` for each long answer cut short (none when why is empty).
void DiscardWaitingOutput(Host& host, int line, const std::string& why);

}  // namespace vor
