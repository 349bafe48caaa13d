// The "BBS@" line protocol between a host and a caller, and the routines of a call.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

struct Host;
struct HostState;
struct MenuChoiceRow;
struct MusicShare;

// Puts text and CR into the output of the line that name names ("0"; "1", "PROMPT",
// "VBTERM"; "n" or "NODEn" for 2..24). Any other name sends nothing.
void QueueNodeOutput(Host& host, const std::string& lineName, const std::string& text);
// Puts text behind what already waits in line n's output, within the line's bound;
// what does not fit is dropped and counted for the line's note (NoteLineDrops).
void AppendNodeOutput(Host& host, int line, const std::string& text);
// The operator's "Force Login" on line 1: the BBS window shown and "BBS@OPEN" queued for
// line 1 (sent once its port is open); the board's login prompt that answers it comes in
// front.
void ForceLogin(Host& host);
// Replaces what waits for the line with text (a reply that takes the place of the last).
void ReplaceNodeOutput(Host& host, int line, std::string text);
// What waited for line n is dropped, long answers behind it included.
void DiscardNodeOutput(Host& host, int line);
// The same for what line n received and has not run, a cut line's rest included.
void DiscardNodeInput(Host& host, int line);
// Line n's call ended (its port closed, its carrier went): everything being sent to it
// ends (waiting output, long answers, music shares, whose slots close as after their last
// line) and what it sent and this side awaited from it goes, so that nothing of one
// call reaches the next.
void EndLineCall(Host& host, int line);
// Whether this side awaits a download (QBasic, program lines, music) on line n.
bool DownloadAwaitedOnLine(const Host& host, int line);
// Whether line n's port should leave received text waiting in the device for now: this
// side awaits a download on it and its input already holds much. The far end then
// waits instead of the line dropping lines of a download it asked for.
bool LineInputHeldBack(const Host& host, int line);
constexpr size_t kNodeOutputLimit = 256 * 1024;

// Received text for line n's input, bounded a whole line at a time, so that the input
// always goes on from the start of a line. A line ends where the heartbeat runs it (CR,
// and LF unless the profile runs lines on CR alone). A line that grows past
// kInputLineLimit without a line end is cut, and a line that would take the waiting
// input past kInputWaitingLimit is dropped: what of it waits and the rest of it up to
// its line end go. What went is counted for the line's burst (NoteLineDrops). Returns
// what this text added, for the terminal's display.
std::string ReceiveNodeInput(Host& host, int line, std::string_view text);
constexpr size_t kInputLineLimit = 32 * 1024;
constexpr size_t kInputWaitingLimit = 256 * 1024;
// What a line's bounds took in one burst (input cut or dropped, output dropped) is said
// in one console note with its totals, once nothing more went for kDropBurstQuietMs; a
// flood that goes on is said every kDropBurstLongestMs.
void NoteLineDrops(Host& host);
constexpr int64_t kDropBurstQuietMs = 1000;
constexpr int64_t kDropBurstLongestMs = 10000;

// Text this side sends on line n: a program request in it opens the program download
// that line's answer may fill.
void NoteRequestsSent(Host& host, int line, std::string_view text);
// Whether this side awaits a program download on channel's serial line: from its own
// "BBS@REQUESTRBASIC" until the answer's closing empty line, or a time-out. Numbered
// lines from a serial line are stored only then.
bool ProgramDownloadAwaited(Host& host, const std::string& channel);
// Each line a serial channel runs, to follow the download's answer.
void NoteReceivedLine(Host& host, const std::string& channel, bool emptyLine);


// The channel name of serial line n: "VBTERM" for line 1, else "NODE" and n.
std::string LineChannel(int line);

// The line index a channel or line name addresses among lines 0..lineCount, or -1.
int LineIndexOfName(const std::string& lineName, int lineCount);

// "BBS@USERNAME": compares name and password with "\USERS\mainusers.txt"; on a match
// queues the accept text and the main menu to the line and records the user. False
// when the users file or the main menu cannot be read (a failure of the statement), or
// a console note where the profile says so. An empty password never logs anyone in.
bool CheckUserLogin(Host& host, const std::string& channel, const std::string& userName,
                    const std::string& password);

void AddMenuChoice(HostState& state, const std::string& keyword, const std::string& target,
                   const std::string& kind);
void ClearMenuChoices(HostState& state);
// The first menu choice whose keyword is the typed word, in any letter case; null if none.
const MenuChoiceRow* FindMenuChoice(std::span<const MenuChoiceRow> table, const std::string& typed);
// The caller's typed line: sends the request of the matching menu choice.
void RequestMenuChoice(Host& host, const std::string& channel, const std::string& typedLine);
// "BBS@REQUESTMUSIC": takes a free share slot for a readable file of the "MUSIC" folder.
void OpenMusicShare(Host& host, const std::string& channel, const std::string& fileName);
// A share ends: its file closes, it shows "CLOSED" and its slot is free (the file name
// stays until the slot is taken again).
void CloseMusicShare(MusicShare& share);

// A file name taken from a protocol line, as the name inside its keyword's folder;
// nullopt when it counts as a file that does not exist there (it could leave the
// folder, holds control characters, or names a bridge or exchange file).
std::optional<std::string> ReceivedFileName(std::string_view rest);

// Page text: "BBS@TEXT" lines to the BBS window, "BBS@BASIC" lines run on "PROMPT".
void ProcessBbsPage(Host& host, const std::string& pageText);
// The node/user table as the node list lists it, from row `from` to 127.
std::string ShowNodeUserTable(HostState& state, int from);

// The lines of a text file as a line reader gives them (CR LF, CR or LF end a line).
std::vector<std::string> TextFileLines(const std::string& bytes);

}  // namespace vor
