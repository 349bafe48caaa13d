// The host's shared tables. One HostState per running host; main() (or a test)
// creates it and hands it down by reference. Nothing else keeps mutable state.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafolder.h"
#include "dialogs.h"
#include "mailbox.h"

namespace vor {

constexpr int kLineEntries = 25;      // NodeInput/NodeOutput entries 0..24
constexpr int kMaxProgramLine = 800;  // ProgramLines 0..800
constexpr int kTimerSlots = 81;       // slots 0..80; 80 is the spare
constexpr int kTimerRows = 803;       // rows 0..802: 801 counter, 802 name
constexpr int kVariableRows = 200;
constexpr std::size_t kWindowTextLimit = 64 * 1024;
constexpr int kSceneRows = 201;     // SceneObjectTable rows 0..200
constexpr int kSceneColumns = 18;

// The console screen's system area, ConsoleScreenText. The console prints it from its top
// down, so only its first lines can ever be seen; past kWindowTextLimit bytes it lies far
// below any console's bottom edge. It keeps those bytes and drops what is written past
// them, whoever writes (a caller's HELP, the operator's own loop, LOAD, DTA), so nothing
// can grow it and a repaint costs the same however much was ever written.
class ScreenText {
 public:
  ScreenText& operator=(std::string_view text);
  ScreenText& operator+=(std::string_view more);
  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }
  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }
  friend bool operator==(const ScreenText& a, std::string_view b) { return a.text_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const ScreenText& t) { return out << t.text_; }

 private:
  std::string text_;
};

struct VariableRow {
  std::string name, value;
};

struct MenuChoiceRow {
  std::string keyword, target, kind;
  std::string word4{}, word5{};  // further words: only the page manager's insert fills them
};

struct MusicShare {
  std::string channel, fileName, slot, state;
  std::unique_ptr<std::ifstream> file;
};

// A download this program asked a line for. Answers count only on the line that was
// asked and only while the download is awaited.
struct Download {
  int line = -1;             // the line asked; -1: nothing awaited
  std::string name;          // the file name as requested (music: the name to write)
  OutputFile file;           // open from its opening line to its closing line; never a link
  int64_t lastActivityMs = 0;  // the request, or the answer's latest line
  bool answered = false;       // a line of the answer has arrived
};

// A long answer a caller asked for (a program, a page): read from its file a piece at a
// time as the line drains, so that it waits neither whole in memory nor against the
// output bound. Each line of the file goes out as prefix, line, CR LF; the trailer follows
// the last.
struct LineStream {
  std::unique_ptr<std::ifstream> file;
  std::string prefix, trailer;
  std::string name;  // the file as the caller named it, for the notes
};

// What waits for a line behind its NodeOutput entry, in order: texts and long answers.
struct WaitingOutput {
  std::string text;
  std::unique_ptr<LineStream> stream;  // set: a long answer; else the text
};

// Values held by windows that statements write even while the window is hidden or
// not built yet; the windows show them.
struct WindowValues {
  std::string debugText;              // debug window (DEBUG)
  std::string calcExpression;         // calculator expression box (MATHINVAL)
  std::string calcResult;             // calculator result box (MATH)
  std::string chatLineBox;            // chat window line box (CHATNODE)
  std::string chatMessageBox;         // chat window message box (SENDCHAT)
  std::string speechText;             // speech window text box (SAY)
  bool speechFromCaller = false;      // that text came from a serial line: never routed to one
  std::string characterText;          // character window's text box (SYS LASAY)
  std::string excelBoxes[3];          // spreadsheet link's three boxes (EXCEL)
  std::string joystickTextBox;        // joystick monitor's text box (MAINJOYSTICK)
  std::string joystickLabels[11][3];  // per joystick 0..10: horizontal, vertical, buttons
  std::string joystickTrace;          // joystick monitor's trace label (timer programs)
  std::string keyboardStrip;          // on-screen keyboard's strip: input line, cursor, blank
  std::string playText;               // play window's text box (PLAY)
  std::string midiNoteLabel;          // MIDI window's note label (MIDI)
  // Who left that note: nobody answers a box when it plays for a caller or a scheduled row.
  Asker midiNoteAsker = Asker::Operator;
  std::string midiNoteChannel;
  std::string drawingEditorText;      // drawing editor's current drawing (DTA)
  std::string sourceEditorText;       // source editor text (PROGRAMTOSOURCE)
  int nodeListNumber = 0;             // node list's node-number box (traffic dump)
  int consoleFontPoints = 0;          // FONTSIZE; 0 until set
  int sceneIntervalMs = 200;          // graphics scene timer (SYS SLOW / SPEED)
  bool bridgeTimerOn = false;         // console's second timer (QBasic bridge)
  bool portOpenEntryEnabled = false;  // main terminal's "Port &Open"
  bool forceLoginEntryEnabled = false;  // main terminal's "Force Login"
  std::string clipboardText;
  std::string helpFile;               // the program's help file, in the data folder (F1)
};

// The users file as last read, kept until the file changes.
struct UsersFileCache {
  bool loaded = false;
  std::filesystem::file_time_type mtime{};
  uintmax_t size = 0;
  std::vector<std::pair<std::string, std::string>> accounts;  // name, password; upper-cased
};

// Failed logins of one line: after a few, further attempts are ignored for a while.
struct LoginThrottle {
  int failures = 0;
  int64_t ignoredUntilMs = 0;
};

// What a line's bounds took during one burst of traffic.
struct LineDrops {
  int cut = 0;           // received lines longer than the line bound
  int dropped = 0;       // received lines past the waiting bound
  int64_t outBytes = 0;  // output past the output bound
  int64_t firstMs = 0, lastMs = 0;
  bool Any() const { return cut > 0 || dropped > 0 || outBytes > 0; }
};

// One row of the 21-line build's command schedule: read from a schedule file, fired once.
struct ScheduleRow {
  std::string time, verb, text, fired;
};
constexpr int kScheduleRows = 201;
// Lines that scrolled out of the console's history and can still be scrolled back to.
constexpr size_t kConsoleBacklogLines = 1000;
constexpr int kFunctionKeys = 28;

struct HostState {
  HostState();

  // Variables and built-ins
  std::array<VariableRow, kVariableRows> VariableTable;
  int16_t ConsoleMouseX = 0, ConsoleMouseY = 0, ConsoleMouseButton = 0;
  int16_t GrMouseX = 0, GrMouseY = 0, GrMouseButton = 0;
  int16_t DrawAspect = 0, DrawTurnAngle = 0;

  // Dispatcher
  std::string LastCommandText;

  // Console
  ScreenText ConsoleScreenText;
  std::string ConsoleMessage;
  // The host's own notes (a refusal, a row that never fires, dropped input, a box nobody
  // answered): the next repaint moves each whole into the history on lines of its own,
  // after ConsoleMessage.
  std::vector<std::string> ConsoleNotes;
  std::array<std::string, 12> ConsoleHistory;  // [0] newest
  // What scrolled out of the history, newest first, for the operator to scroll back to:
  // more notes may come at once than the screen's twelve lines hold.
  std::deque<std::string> consoleBacklog;
  int consoleScrolledBack = 0;  // how many lines back from the newest the screen shows
  std::string ConsoleInputLine, PendingKey, LastConsoleKey, BlinkCursor;
  std::string RunStatusWord, CurrentLineDisplay;
  int repaintCounter = 0, blinkCounter = 0;
  // Counts the texts added to a line's waiting output: the heartbeat sends its replies
  // at once when this moved during its tick.
  uint64_t nodeOutputAdded = 0;
  int ListingPosition = 0;
  std::string NodeTrafficDump;
  std::string trafficDumpSource;  // the traffic the dump was last built from
  std::string ConsolePrinted;     // the screen as the last repaint printed it

  // Lines
  std::array<std::string, kLineEntries> NodeInput, NodeOutput, NodeMode, NodeLineSettings;
  // Behind each NodeOutput entry: long answers and what was queued after them.
  std::array<std::deque<WaitingOutput>, kLineEntries> nodeOutputQueue;
  std::array<uint64_t, kLineEntries> lineCalls{};  // calls ended on each line so far
  // The call of line 1 in which the operator asked for the login (Force Login): the
  // board's prompt that answers it is the operator's, in front with the keyboard. A call
  // that ends takes it along (lineCalls moves on).
  std::optional<uint64_t> operatorLoginCall;
  // A line that grew past the input bound without a line end: the rest of it, up to its
  // line end, is dropped.
  std::array<bool, kLineEntries> inputLineCut{};
  // What the bounds took of each line's current burst: said once the burst is over.
  std::array<LineDrops, kLineEntries> lineDrops{};
  bool LocalEchoFlag = false;   // terminals show typed keys (set by the settings dialogs)

  // Program store
  std::array<std::string, kMaxProgramLine + 1> ProgramLines;
  // A stored line remembers whether it came in over a serial line; such a line keeps
  // the serial-line refusals when the stored program runs it.
  std::array<bool, kMaxProgramLine + 1> ProgramLineFromCaller{};
  int LastProgramLine = 0, ProgramCounter = 0, ProgramRunning = 0;
  std::string GotoTarget, ListingFlag;
  int ProgramLineLimit = 0;
  std::vector<std::array<std::string, kTimerRows>> TimerPrograms;
  int TimerProgramsOn = 0;
  std::filesystem::path currentFolder;  // where SAVE/LOAD/CAD work; empty: the data folder
  int loadDepth = 0;             // program files loading program files
  bool loadAbandoned = false;    // too deep: every enclosing LOAD stops

  // Protocol
  std::array<MenuChoiceRow, 101> MenuChoiceTable;
  std::array<MusicShare, 10> MusicShareTable;
  std::array<std::array<std::string, 6>, 129> NodeUserTable;
  // The BBS window's page text and the chat text waiting for the chat window keep their
  // newest kWindowTextLimit bytes, whatever a caller sends and whether or not the
  // window is open to take them.
  std::string BbsWindowText, ChatInbox;
  std::string BbsWindowInputLine;
  Download QbasicDownload, ProgramDownload, MusicDownload;
  UsersFileCache usersFile;
  std::array<LoginThrottle, kLineEntries> loginThrottle{};

  // Bridges
  bool RamdiskActive = false;
  std::string RamdiskList;
  FolderWatch exchangeWatch;                   // the exchange folder, while watched
  MailboxProbe exchangeProbe;                  // the heartbeat's look at OUTCOM.TXT otherwise
  std::map<std::string, std::string> refusalsSaid;  // per file: the last refusal said

  // Telnet listener: 0 until a listen succeeds
  int ListeningSocketNumber = 0;

  // Scene
  int SceneMode = 0, TargetMode = 0, FireFlag = 0;
  int PendingToneFrequency = 0, PendingToneDuration = 0;
  std::string SceneDirectionH, SceneDirectionV, LastKeyText, DrawTextBuffer;
  // The scene's objects: name, DRAW shape, X, Z, move counter, direction, heading.
  std::vector<std::array<std::string, kSceneColumns>> SceneObjectTable =
      std::vector<std::array<std::string, kSceneColumns>>(kSceneRows);

  // 21-line build
  std::string GrconTarget;  // "GR": graphics draw here; else the line they are sent to
  std::array<std::string, kFunctionKeys> FunctionKeyMacros;  // F1..F28 at [0..27]
  std::string AgentSpeechQueue;  // the agent character speaks it on the bridge tick
  int CadSpin = 0;               // 1: the drawing preview turns its drawing
  std::array<ScheduleRow, kScheduleRows> TimerSchedule;
  std::string TimerScheduleListing;
  std::string CurrentWeekday;    // picks the weekly schedule file; advanced at midnight
  std::string QbFeedFolder;      // never set: the bridge keeps to the data folder's "qbasic"
  std::minstd_rand randomNumbers;  // never seeded: each start draws the same sequence

  WindowValues win;
};

// A note of the host's own for the console (ConsoleNotes): it goes into the history on
// a line of its own, wrapped onto further lines where it is wider than the console. The
// same note while it still waits is not added again.
void AppendConsoleLine(HostState& st, const std::string& text);
// A refusal said once as a console note: the same text for the same file is not said
// again until the file works again (ForgetRefusal).
void NoteRefusal(HostState& st, const std::string& path, const std::string& text);
void ForgetRefusal(HostState& st, const std::string& path);
// " error file PATH not found.": a file a load needs is missing. NoteFileNotFound
// appends it to the console message, with no line end.
std::string FileNotFoundText(const std::string& path);
void NoteFileNotFound(HostState& st, const std::string& path);
// After a file of the data folder was opened or written for a line or a program outside
// the host: a refusal is said once ("file PATH not written: it is a link"), a success
// forgets it; a missing folder is not said. True when the file was written or opened.
bool NoteWrite(HostState& st, const std::string& path, WriteStatus status);

}  // namespace vor
