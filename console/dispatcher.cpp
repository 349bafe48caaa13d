#include "dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console_logic.h"
#include "host.h"
#include "line_output.h"
#include "math_eval.h"
#include "monitors.h"
#include "program_store.h"
#include "protocol.h"
#include "startup.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr int kMaxCallDepth = 32;  // INCERTLINE and LOAD nest calls; a loop of them ends here

// The failure of a statement that starts an outside program: said on the console too,
// where the operator looks for it.
bool FailsOnConsole(Host& h, Statement& s, std::string why) {
  h.state.ConsoleMessage = s.keyword + ": " + why;
  return Fails(s, std::move(why));
}

// Text of the program's own, or of a caller, named in a failure: one line, not too long.
std::string Excerpt(std::string_view text) {
  constexpr size_t kMax = 80;
  std::string out;
  for (char c : text.substr(0, kMax)) out.push_back(static_cast<unsigned char>(c) < 32 ? '?' : c);
  if (text.size() > kMax) out += "...";
  return out;
}

constexpr const char* kListOutsideShort = "a value in its list is outside -32768 to 32767";

bool Shows(Host& h, WindowId id, int number = 0) {
  h.hub->Show(id, number);
  return true;
}

// Text, variables and console

bool StPrint(Host& h, Statement& s, std::string& reply) {
  std::string list;
  if (!EvaluatePrintList(h, s.rest, list)) return Fails(s, kListOutsideShort);
  if (h.profile.printToConsole.contains(s.channel)) h.state.ConsoleMessage = list;
  reply = std::move(list);
  reply += "\r\n";
  DropReplyStreams(s);  // what the reply held goes, long answers too
  return true;
}

bool StDebug(Host& h, Statement& s, std::string&) {
  std::string list;
  EvaluatePrintList(h, s.rest, list);
  h.state.win.debugText += list + "\r\n";
  BoundDebugText(h.state.win.debugText);  // a flood of DEBUG lines cannot grow it unbounded
  h.hub->TextChanged(WindowId::Debug);
  return true;
}

bool StLet(Host& h, Statement& s, std::string&) {
  std::string scratch;
  SetVariable(h.state, s.words[0], ResolveOperand(h, s.words[1], {}, scratch).value);
  return true;
}

bool StMove(Host& h, Statement& s, std::string&) {
  long v = s.numbers[0], m = s.numbers[1], step = s.numbers[2];
  if (v < m) v += step;
  if (m < v) v -= step;
  // A sum outside 16 bits fails here, as other 16-bit results do, rather than leaving a
  // value that fails every later statement naming the variable.
  if (!h.profile.sumsBeyond16Bits && (v < -32768 || v > 32767))
    return Fails(s, "its result " + std::to_string(v) + " is outside -32768 to 32767");
  std::string& name = s.words[0];  // the statement is done with its word
  for (char& c : name) c = UpperAscii(c);
  char text[24];
  SetVariable(h.state, name, DecimalText(v, text));
  return true;
}

bool StMathInVal(Host& h, Statement& s, std::string&) {
  EvaluatePrintList(h, s.rest, h.state.win.calcExpression);
  h.hub->TextChanged(WindowId::Calculator);
  return true;
}

bool StMath(Host& h, Statement& s, std::string&) {
  std::string list;
  EvaluatePrintList(h, s.rest, list);
  h.state.win.calcResult = EvaluateExpression(list);
  h.hub->TextChanged(WindowId::Calculator);
  return true;
}

bool StMathRetVal(Host& h, Statement& s, std::string&) {
  SetVariable(h.state, s.words[0], h.state.win.calcResult);
  return true;
}

bool StCls(Host& h, Statement&, std::string&) {
  h.state.ConsoleScreenText = "READY\r\n";
  return true;
}

bool StHelp(Host& h, Statement&, std::string&) {
  h.state.ConsoleScreenText +=
      "----------- HELP ----------- \r\n"
      "Beep tone print srun task source sendnode0\r\n"
      "goto node1show sendnode1  \r\n"
      "nodelist               CirCle Pset \r\n"
      "              line   Box \r\n"
      "GR SYS  \r\n";
  return true;
}

bool StTask(Host& h, Statement&, std::string&) {
  h.state.ConsoleScreenText += h.state.RunStatusWord + "\r\n";
  return true;
}

bool StEnd(Host& h, Statement&, std::string&) {
  h.state.RunStatusWord = "BREAK";
  return true;
}

bool StSrun(Host& h, Statement&, std::string&) {
  h.state.RunStatusWord = "RUN";
  return true;
}

bool StDta(Host& h, Statement&, std::string&) {
  h.state.ConsoleScreenText = h.state.win.drawingEditorText;
  return true;
}

bool StFontSize(Host& h, Statement& s, std::string&) {
  h.state.win.consoleFontPoints = s.numbers[0];
  h.hub->ConsoleFontChanged();
  return true;
}

bool StClipboard(Host& h, Statement& s, std::string&) {
  h.state.win.clipboardText = s.rest;
  h.hub->ClipboardChanged();
  return true;
}

bool StBeep(Host& h, Statement&, std::string&) {
  h.hub->Beep();
  return true;
}

bool StIncertLine(Host& h, Statement& s, std::string& reply) {
  std::string text = s.rest;
  StatementFailure inner;
  const bool ok =
      ExecuteCommandText(h, s.channel, text, reply, s.fromCaller, *s.table, &inner, s.toLine);
  if (ok || !h.profile.failuresReachCaller) return true;
  return Fails(s, "its statement \"" + inner.statement + "\" failed" +
                     (inner.why.empty() ? "" : ": " + inner.why));
}

// Serial lines, chat and the BBS windows

bool StNodeOut(Host& h, Statement& s, std::string&) {
  QueueNodeOutput(h, s.words[0], std::string(s.rest1));
  return true;
}

bool StSendNode(Host& h, Statement& s, std::string&) {
  // The table names the lines a build has; a number past the tables sends nothing.
  int n = KeywordNumber(s.keyword, "SENDNODE");
  if (n < 0 || n >= kLineEntries) return true;
  if (n == 0)
    h.state.NodeOutput[0] += s.rest + "\r";
  else
    ReplaceNodeOutput(h, n, s.rest + "\r");
  NoteRequestsSent(h, n, s.rest);
  return true;
}

bool StTestNodes(Host& h, Statement& s, std::string&) {
  for (int row = 1; row <= 127; ++row) h.state.NodeUserTable[static_cast<size_t>(row)][1] = s.rest;
  return true;
}

bool StChatNode(Host& h, Statement& s, std::string&) {
  h.state.win.chatLineBox = s.rest;
  h.hub->TextChanged(WindowId::Chat);
  return true;
}

bool StChat(Host& h, Statement& s, std::string&) {
  if (s.channel == "VBTERM" || s.channel == "PROMPT")
    AppendKeepingNewest(h.state.ChatInbox, std::string(s.rest1) + "\r\n", kWindowTextLimit);
  return true;
}

bool StSendChat(Host& h, Statement& s, std::string&) {
  h.state.win.chatMessageBox = s.rest;
  h.hub->ChatSend();
  return true;
}

bool StPortOpenEntry(Host& h, Statement&, std::string&) {
  h.state.win.portOpenEntryEnabled = true;
  h.hub->PortMenuChanged();
  return true;
}

bool StForceLoginEntry(Host& h, Statement&, std::string&) {
  h.state.win.forceLoginEntryEnabled = true;
  h.hub->PortMenuChanged();
  return true;
}

bool StNodeShow(Host& h, Statement& s, std::string&) {
  // MSCOMM, VBTERM and NODE1SHOW show the main terminal; NODEnSHOW terminal n.
  int n = 0;
  if (s.keyword.ends_with("SHOW"))
    n = KeywordNumber(std::string_view(s.keyword).substr(0, s.keyword.size() - 4), "NODE");
  return Shows(h, WindowId::Terminal, n >= 2 ? n : 0);
}

bool StSaveNodeSettings(Host& h, Statement&, std::string&) {
  h.hub->SaveNodeSettings();
  return true;
}

// Graphics, scene and drawing

bool StLine(Host& h, Statement& s, std::string&) {
  h.hub->GraphicsLine(s.numbers[0], s.numbers[1], s.numbers[2], s.numbers[3], s.numbers[4]);
  return true;
}

bool StCircle(Host& h, Statement& s, std::string&) {
  h.hub->GraphicsCircle(s.numbers[0], s.numbers[1], s.numbers[2], s.numbers[3]);
  return true;
}

bool StDrawTa(Host& h, Statement& s, std::string&) {
  h.state.DrawTurnAngle = static_cast<int16_t>(s.numbers[0]);
  return true;
}

bool StDrawQa(Host& h, Statement& s, std::string&) {
  h.state.DrawAspect = static_cast<int16_t>(s.numbers[0]);
  return true;
}

bool StDraw(Host& h, Statement& s, std::string&) {
  s.pen->fromCaller = s.fromCaller;
  h.hub->RunDraw(s.rest, *s.pen);
  if (s.pen->failed) return Fails(s, "a colour it forwards is outside -32768 to 32767");
  return true;
}

bool StSys(Host& h, Statement& s, std::string&) {
  SceneControlWord(h, s.words[0], s.numbers[1]);
  return true;
}

bool StCad(Host& h, Statement& s, std::string&) {
  std::filesystem::path folder =
      h.state.currentFolder.empty() ? h.data.Root() : h.state.currentFolder;
  std::string bytes = " 0 \r\n 0 \r\n\"" + s.words[0] + "\"\r\n";
  return DataFolder::WriteFileBytes(DataFolder::ResolveUnder(folder, "CADOBJ.DAT"), bytes);
}

// Sound, speech and tool windows

bool StTone(Host& h, Statement& s, std::string&) {
  h.state.PendingToneFrequency = s.numbers[0];
  h.state.PendingToneDuration = s.numbers[1];
  return true;
}

bool StPlay(Host& h, Statement& s, std::string&) {
  std::string music = s.rest;  // the play may let other texts run meanwhile
  // A caller's music is queued: waiting for it here would hold the heartbeat, and with
  // it every other line, for as long as it plays.
  if (s.fromCaller) h.hub->QueueMusic(s.channel, music);
  else h.hub->PlayMusic(music);
  h.state.win.playText = music;
  h.hub->TextChanged(WindowId::Play);
  return true;
}

bool StMidi(Host& h, Statement& s, std::string&) {
  int n = s.numbers[0];
  if (n > 127) {
    n = 127;
    h.state.ConsoleMessage = "Midi number value cannot exceed 127 ";
    PushConsoleHistory(h.state);
  }
  h.state.win.midiNoteLabel = DecimalText(n);
  // The MIDI window plays the note on its next tick, after this statement has ended.
  h.state.win.midiNoteAsker = h.guardedDialogs.asking();
  h.state.win.midiNoteChannel = s.channel;
  h.hub->MidiNoteChanged();
  return true;
}

bool StSay(Host& h, Statement& s, std::string&) {
  std::string text = s.rest;
  if (h.profile.sayEvaluatesList && !EvaluatePrintList(h, s.rest, text))
    return Fails(s, kListOutsideShort);
  h.state.win.speechText = text;
  h.state.win.speechFromCaller = s.fromCaller;
  h.hub->Say(text);
  return true;
}

bool StExcel(Host& h, Statement& s, std::string&) {
  h.state.win.excelBoxes[0] = s.words[0];
  h.state.win.excelBoxes[1] = s.words[1];
  h.state.win.excelBoxes[2] = s.rest2;
  if (!h.hub->ExcelSend()) return Fails(s, "no spreadsheet answered the link");
  return true;
}

bool StMainJoystick(Host& h, Statement& s, std::string&) {
  h.state.win.joystickTextBox = s.words[0];
  h.hub->TextChanged(WindowId::Joystick);
  return true;
}

// Outside programs and program control

bool StDosPrompt(Host& h, Statement& s, std::string&) {
  std::optional<long> task = h.launcher.Start(OutsideProgram::CommandShell);
  if (!task) return FailsOnConsole(h, s, "no terminal could be started");
  if (*task > 32767) return Fails(s, "its task number " + std::to_string(*task) + " is beyond 32767");
  h.state.ConsoleMessage += "DOS # " + DecimalText(*task) + "\r\n";
  PushConsoleHistory(h.state);
  return true;
}

bool StQbasic(Host& h, Statement& s, std::string&) {
  if (!h.launcher.Start(OutsideProgram::QBasicBatch))
    return FailsOnConsole(h, s, "qbasic.sh could not be started");
  return true;
}

bool StFeed(Host& h, Statement& s, std::string&) {
  h.state.win.bridgeTimerOn = s.keyword == "QBASICFEED" || s.keyword == "QBFEEDON";
  h.hub->BridgeTimerChanged();
  return true;
}

bool StBye(Host& h, Statement&, std::string&) {
  if (h.profile.shutDown) h.profile.shutDown(h);
  return true;
}

template <WindowId Id>
bool StShow(Host& h, Statement& s, std::string&) {
  if constexpr (Id == WindowId::Terminal || Id == WindowId::PortSettings)
    return Shows(h, Id, s.numbers[0]);
  return Shows(h, Id);
}

StatementTable BuildStandardTable() {
  StatementTable t;
  auto add = [&t](std::initializer_list<const char*> keys, StatementHandler fn) {
    for (const char* k : keys) t[k] = fn;
  };
  add({"SHOWSETTINGS"}, StShow<WindowId::PortSettings>);
  add({"SAVENODESETTINGS"}, StSaveNodeSettings);
  add({"FONTSIZE"}, StFontSize);
  add({"SHOWMENU"}, StShow<WindowId::MenuBar>);
  add({"SHOWTERMINAL"}, StShow<WindowId::Terminal>);
  add({"DEBUG"}, StDebug);
  add({"DEBUGSHOW"}, StShow<WindowId::Debug>);
  add({"SAY", "SPEECH"}, StSay);
  add({"BBSWINDOW", "BBSSHOW"}, StShow<WindowId::BbsWindow>);
  add({"EXCEL"}, StExcel);
  add({"NODEOUT"}, StNodeOut);
  add({"SENDNODE0", "SENDNODE1", "SENDNODE2", "SENDNODE3", "SENDNODE4", "SENDNODE5", "SENDNODE6",
       "SENDNODE7"},
      StSendNode);
  add({"TESTNODES"}, StTestNodes);
  add({"NODELIST"}, StShow<WindowId::NodeList>);
  add({"VBTERMOPEN", "NODE1OPEN"}, StPortOpenEntry);
  add({"VBTERMLOGIN"}, StForceLoginEntry);
  add({"MSCOMM", "VBTERM", "NODE1SHOW", "NODE2SHOW", "NODE3SHOW", "NODE4SHOW", "NODE5SHOW",
       "NODE6SHOW", "NODE7SHOW"},
      StNodeShow);
  add({"CHATNODE"}, StChatNode);
  add({"CHAT"}, StChat);
  add({"SENDCHAT"}, StSendChat);
  add({"DOSPROMPT"}, StDosPrompt);
  add({"PLAYFORMSHOW"}, StShow<WindowId::Play>);
  add({"PLAY"}, StPlay);
  add({"PROGRAMDATABASESHOW"}, StShow<WindowId::TimerProgramViewer>);
  add({"MIDISHOW"}, StShow<WindowId::Midi>);
  add({"MIDI"}, StMidi);
  add({"SPEECHSHOW"}, StShow<WindowId::Speech>);
  add({"MAINJOYSTICK"}, StMainJoystick);
  add({"JOYSTICK"}, StShow<WindowId::Joystick>);
  add({"SYS"}, StSys);
  add({"PROMPT2"}, StShow<WindowId::SecondConsole>);
  add({"CLIPBOARD"}, StClipboard);
  add({"QBASICFEED", "QBFEEDON", "QBASICFEEDOFF", "QBFEEDOFF"}, StFeed);
  add({"TONE", "SOUND"}, StTone);
  add({"QBASIC"}, StQbasic);
  add({"DRAWTA"}, StDrawTa);
  add({"DRAWQA"}, StDrawQa);
  add({"DRAW"}, StDraw);
  add({"MOVE"}, StMove);
  add({"INCERTLINE"}, StIncertLine);
  add({"PRINT", "?"}, StPrint);
  add({"MATHINVAL"}, StMathInVal);
  add({"MATHRETVAL"}, StMathRetVal);
  add({"MATH"}, StMath);
  add({"LET"}, StLet);
  add({"VARIABLES"}, StShow<WindowId::Variables>);
  add({"FILES"}, StShow<WindowId::ProgramPicker>);
  add({"BYE", "EXIT"}, StBye);
  add({"KEYBOARD"}, StShow<WindowId::Keyboard>);
  add({"END"}, StEnd);
  add({"DTA"}, StDta);
  add({"HELP"}, StHelp);
  add({"SRUN"}, StSrun);
  add({"TASK"}, StTask);
  add({"SOURCE"}, StShow<WindowId::SourceEditor>);
  add({"L", "LINE"}, StLine);
  add({"CLS"}, StCls);
  add({"GR"}, StShow<WindowId::Graphics>);
  add({"GRCLS"}, [](Host& h, Statement&, std::string&) {
    h.hub->GraphicsClear();
    return true;
  });
  add({"CIRCLE", "CIRC", "C"}, StCircle);
  add({"CADDATABASE"}, StShow<WindowId::SceneBrowser>);
  add({"CAD"}, StCad);
  add({"BEEP"}, StBeep);
  AddProgramStatements(t);
  AddProtocolStatements(t);
  return t;
}

// One argument's number (index 0..7) under the profile's number rule; nullopt fails the
// statement.
std::optional<int> ArgumentNumber(const Host& host, std::string_view value, int index) {
  if (host.profile.numberRule == NumberRule::Int16) return LeadingInt16(value);
  if (index < 3) return value.size() >= 8 ? std::optional<int>(0) : LeadingInt16(value);
  const double d = LeadingNumber(value);
  // Beyond what an int holds it saturates: no statement of such a build draws with it.
  if (std::isnan(d)) return 0;
  return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
}

bool IsNumberedLineKeyword(const Host& host, const std::string& keyword, int& number,
                           bool& failed) {
  if (host.profile.numberRule == NumberRule::ShortThenReal) {
    const double d = LeadingNumber(keyword);
    failed = false;
    if (!(d > 0) && keyword != "0") return false;
    const double whole = std::nearbyint(d);
    failed = !(whole <= kShortRuleLastLine);
    if (failed) return false;
    number = static_cast<int>(whole);
    return true;
  }
  if (!keyword.empty() && UpperAscii(keyword[0]) >= 'A' && UpperAscii(keyword[0]) <= 'Z') {
    failed = false;  // the keyword of nearly every statement: no number
    return false;
  }
  std::optional<int> n = LeadingInt16(keyword);
  failed = !n;
  if (!n) return false;
  number = *n;
  return *n > 0 || keyword == "0";
}

// A stored line that came from a caller keeps the caller's refusals but one: GOTO, which
// only the operator's RUN reaches there, so that a downloaded program can loop. Typed
// on a serial line GOTO stays refused: it would steer the operator's running program.
bool RefusedHere(const Host& host, const Statement& s) {
  if (!s.fromCaller) return false;
  // A SYS sub-command is refused by its own word, as a keyword is.
  if (s.keyword == "SYS" && host.profile.sysRefusedFromCaller.contains(UpperAscii(s.words[0])))
    return true;
  if (!host.profile.refusedFromCaller.contains(s.keyword)) return false;
  return s.keyword != "GOTO" || host.profile.isSerialChannel(s.channel);
}

// The keyword into keyword, upper-cased; pos (1-based) is left after it.
void ReadKeywordInto(const std::string& statement, int& pos, QuoteRule quotes,
                     std::string& keyword) {
  pos = 1;
  while (pos <= static_cast<int>(statement.size()) && statement[pos - 1] == ' ') ++pos;
  keyword.clear();
  NextToken(statement, keyword, pos, quotes);
  for (char& c : keyword) c = UpperAscii(c);
}

// Decodes and runs one statement. False: the statement failed and ends the call.
bool RunStatement(Host& host, Statement& s, const StatementTable& table, std::string& reply,
                  std::string& scratch) {
  int pos = 1;
  const QuoteRule quotes = host.profile.quotes;
  ReadKeywordInto(s.text, pos, quotes, s.keyword);
  const int len = static_cast<int>(s.text.size());
  auto restFrom = [&s, len](int p) {
    return p <= len ? std::string_view(s.text).substr(static_cast<size_t>(p - 1))
                    : std::string_view();
  };
  if (pos <= len) s.rest.assign(s.text, static_cast<size_t>(pos - 1));
  else s.rest.clear();
  s.rest1 = s.rest2 = s.rest3 = {};
  if (s.musicDataLine) {
    for (std::string& w : s.words) w.clear();
  } else {
    // Past the statement's end every word is empty (and resolves to 0): NextToken reads
    // nothing there.
    std::string_view* rests[3] = {&s.rest1, &s.rest2, &s.rest3};
    size_t read = 0;
    for (; read < 8 && pos <= len; ++read) {
      NextToken(s.text, s.words[read], pos, quotes);
      if (read < 3) *rests[read] = restFrom(pos);
    }
    for (size_t i = read; i < 8; ++i) s.words[i].clear();
    // All eight numbers are resolved whether the statement uses them or not: a word out
    // of range fails it either way. An empty word resolves to the empty text, 0.
    for (size_t i = 0; i < read; ++i) {
      const std::string& word = s.words[i];
      if (word.empty()) continue;
      const OperandView v = ResolveOperand(host, word, {}, scratch);
      if (v.failed) return Fails(s, OutsideShort(word, word));
      std::optional<int> n =
          v.numberKnown ? std::optional<int>(v.number) : ArgumentNumber(host, v.value, static_cast<int>(i));
      // Free text (a page line, a downloaded program line) may hold any number; only
      // statements that use their numbers fail on one out of range.
      if (!n && (s.keyword == "BBS@TEXT" || s.keyword == "BBS@QBASIC")) n = 0;
      if (!n) return Fails(s, OutsideShort(word, std::string(v.value)));
      s.numbers[i] = *n;
    }
    int number = 0;
    bool failed = false;
    if (IsNumberedLineKeyword(host, s.keyword, number, failed)) {
      // A serial line stores program lines only as the answer to this side's own
      // program request; any other numbered line from it does nothing.
      const bool storing =
          !host.profile.isSerialChannel(s.channel) || ProgramDownloadAwaited(host, s.channel);
      if (storing && !StoreProgramLine(host, number, s.rest, s.fromCaller))
        return Fails(s, "line " + std::to_string(number) + " is beyond the program store's last, " +
                            std::to_string(kMaxProgramLine));
    } else if (failed) {
      return Fails(s, host.profile.numberRule == NumberRule::ShortThenReal
                          ? "line number " + Excerpt(s.keyword) + " is beyond " +
                                std::to_string(kShortRuleLastLine)
                          : OutsideShort(s.keyword, s.keyword));
    }
  }
  auto it = table.find(s.keyword);
  if (it == table.end()) return true;
  if (RefusedHere(host, s)) return true;
  // Nobody answers a box for a caller's statement or a scheduled row.
  const Asker who = s.fromCaller                     ? Asker::Line
                    : s.channel == kScheduleChannel ? Asker::Row
                                                    : Asker::Operator;
  AskerScope scope(host, who, s.channel, s.keyword);
  return it->second(host, s, reply);
}

}  // namespace

const StatementTable& StandardStatements() {
  static const StatementTable table = BuildStandardTable();
  return table;
}

std::set<std::string, std::less<>> ProgramAndFileRefusals() {
  return {"DOSPROMPT", "QBASIC", "BYE", "EXIT", "NEW", "RUN", "SRUN", "RUNTIMER", "LOAD",
          "INCERTTIMER", "LOADTIMER", "SAVE", "SAVENODESETTINGS", "CAD"};
}

std::set<std::string, std::less<>> StandardRefusals() {
  std::set<std::string, std::less<>> words = ProgramAndFileRefusals();
  words.insert({
          // A caller never steers the stored program, the timer programs, the source
          // editor's run or the console's listing, nor writes into another line's output.
          "GOTO", "END", "STOPTIMER", "LIST", "NODEOUT", "SENDNODE0", "SENDNODE1", "SENDNODE2",
          "SENDNODE3", "SENDNODE4", "SENDNODE5", "SENDNODE6", "SENDNODE7",
          // Nor the operator's chat: its line box and its sending into a line.
          "CHATNODE", "SENDCHAT",
          // Nor the operator's desk: the tool windows, terminals and settings dialogs
          // (shown, they would take the operator's keyboard), the menus of the main
          // terminal, the console's font, the clipboard, the bridge timer, and what the
          // tools hold (the source editor's text, the spreadsheet link, the joystick
          // monitor's box, the node list's test column).
          "SHOWSETTINGS", "SHOWTERMINAL", "MSCOMM", "VBTERM", "NODE1SHOW", "NODE2SHOW",
          "NODE3SHOW", "NODE4SHOW", "NODE5SHOW", "NODE6SHOW", "NODE7SHOW", "NODELIST",
          "DEBUGSHOW", "PLAYFORMSHOW", "PROGRAMDATABASESHOW", "MIDISHOW", "SPEECHSHOW",
          "JOYSTICK", "PROMPT2", "VARIABLES", "FILES", "KEYBOARD", "SOURCE", "CADDATABASE",
          "VBTERMOPEN", "NODE1OPEN", "VBTERMLOGIN", "FONTSIZE", "CLIPBOARD", "QBASICFEED",
          "QBFEEDON", "QBASICFEEDOFF", "QBFEEDOFF", "PROGRAMTOSOURCE", "EXCEL", "MAINJOYSTICK",
          "TESTNODES"});
  return words;
}

std::string OutsideShort(const std::string& written, const std::string& value) {
  std::string what = Excerpt(written);
  if (value != written) what += " (" + Excerpt(value) + ")";
  return what + " is outside -32768 to 32767";
}

int KeywordNumber(std::string_view keyword, std::string_view prefix) {
  if (!keyword.starts_with(prefix) || keyword.size() == prefix.size()) return -1;
  std::string_view digits = keyword.substr(prefix.size());
  if (digits.size() > 4) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool IsSerialChannel(std::string_view channel) {
  if (channel == "VBTERM") return true;
  if (channel.size() < 5 || channel.substr(0, 4) != "NODE") return false;
  for (char c : channel.substr(4))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string ReadKeyword(const std::string& statement, int& pos, QuoteRule quotes) {
  std::string keyword;
  ReadKeywordInto(statement, pos, quotes, keyword);
  return keyword;
}

bool IsLoginKeyword(std::string_view keyword) { return keyword == "BBS@USERNAME"; }

namespace {

// How far past a statement's start the redactor reads for its keyword and user name. A
// statement whose two tokens do not end within it is treated as a login from there on.
constexpr size_t kLoginWindow = 256;

bool IsTokenEnd(char c) { return c == '=' || c == ',' || c == ':' || c == ' ' || c == '"'; }

}  // namespace

LoginScan ScanLogins(std::string_view text, const LoginScanStart& start, bool final) {
  LoginScan scan;
  const size_t n = text.size();
  // A finished text without an "@" holds no login keyword (a stream may get it later);
  // neither does a finished line without one (below), so a text reads the same whole or
  // line by line.
  if (final && !start.hidden && text.find('@') == std::string_view::npos) return scan;
  size_t hiddenEnd = 0;  // candidates before this lie in a hidden stretch
  if (start.hidden) {
    size_t cr = text.find('\r');
    hiddenEnd = cr == std::string_view::npos ? n : cr;
    scan.hidden.emplace_back(0, hiddenEnd);
  }
  std::vector<size_t> extra;  // statement starts that INCERTLINE's text makes
  // The first of a character at or after a place, or the text's end. Candidates come in
  // order, so a search is kept for the next place up to what it found (out of order, it
  // is made anew).
  struct NextOf {
    char c;
    size_t from = std::string_view::npos, at = 0;
    size_t In(std::string_view t, size_t p) {
      if (p < from || at < p) at = std::min(t.find(c, p), t.size());
      from = p;
      return at;
    }
  } nextCr{'\r'}, nextAt{'@'};
  auto lineEnd = [&](size_t from) { return nextCr.In(text, from); };
  auto hide = [&](size_t from, size_t to) {
    if (from < to) scan.hidden.emplace_back(from, to);
    hiddenEnd = std::max(hiddenEnd, to);
  };
  std::string view;
  std::vector<size_t> map;
  auto candidate = [&](size_t c) {
    if (c < hiddenEnd) return;
    size_t k = c;  // blanks and line feeds before the keyword go, as the dispatcher drops them
    while (k < n && (text[k] == ' ' || text[k] == '\n')) ++k;
    if (k == n) {
      if (!final) scan.pendingAtEnd = true;
      return;
    }
    if (text[k] == '\r') return;
    // A line that has ended without an "@" holds no login, however long its tokens run.
    if (const size_t cr = nextCr.In(text, k); (cr < n || final) && nextAt.In(text, k) >= cr) return;
    {
      // Only keywords that begin with B or I matter: the rest are passed over cheaply.
      size_t f = k;
      while (f < n && (text[f] == '(' || text[f] == ')' || text[f] == '"' || text[f] == '\n' ||
                       text[f] == ' ') && f - k < kLoginWindow)
        ++f;
      if (f < n && f - k < kLoginWindow) {
        const char b = text[f];
        if (b != 'B' && b != 'b' && b != 'I' && b != 'i') return;
      }
    }
    // The statement as the dispatcher reads it: line feeds left out, a blank at the
    // line's end; a sentinel where the window or the text ends first.
    view.clear();
    map.clear();
    size_t r = k;
    while (r < n && text[r] != '\r' && r - k < kLoginWindow) {
      if (text[r] != '\n') {
        view.push_back(text[r]);
        map.push_back(r);
      }
      ++r;
    }
    const bool lineDone = (r < n && text[r] == '\r') || (r == n && final);
    const bool truncated = !lineDone && r < n;
    view.push_back(lineDone ? ' ' : '\x01');
    map.push_back(r);
    const int len = static_cast<int>(view.size());
    // Whether a token ran into the sentinel without ending.
    auto unended = [&](int pos) {
      return !lineDone && pos >= len && !IsTokenEnd(view[static_cast<size_t>(pos - 2)]);
    };
    auto undecided = [&](int pos) {
      if (!unended(pos)) return false;
      if (truncated) hide(map.back(), lineEnd(r));  // too long to read: hidden from there
      else scan.openFrom = std::min(scan.openFrom, k);
      return true;
    };
    int pos = 1;
    std::string token;
    NextToken(view, token, pos);
    if (undecided(pos)) return;
    const std::string keyword = UpperAscii(token);
    if (keyword == "INCERTLINE") {
      if (pos - 1 < len - 1) extra.push_back(map[static_cast<size_t>(pos - 1)]);
      return;
    }
    if (!IsLoginKeyword(keyword)) return;
    if (view[static_cast<size_t>(pos - 2)] == ':') {  // the statement ends with its keyword
      hide(map[static_cast<size_t>(pos - 2)], lineEnd(k));
      return;
    }
    token.clear();
    NextToken(view, token, pos);  // the user name, shown; what follows it is not
    if (undecided(pos)) return;
    const size_t at = IsTokenEnd(view[static_cast<size_t>(pos - 2)]) ? static_cast<size_t>(pos - 2)
                                                                      : static_cast<size_t>(pos - 1);
    hide(map[std::min(at, map.size() - 1)], lineEnd(k));
  };
  if (start.candidate) candidate(0);
  size_t nextExtra = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n' && c != ':') continue;
    std::sort(extra.begin() + static_cast<long>(nextExtra), extra.end());
    while (nextExtra < extra.size() && extra[nextExtra] <= i + 1) candidate(extra[nextExtra++]);
    candidate(i + 1);
  }
  std::sort(extra.begin() + static_cast<long>(nextExtra), extra.end());
  while (nextExtra < extra.size()) candidate(extra[nextExtra++]);
  std::sort(scan.hidden.begin(), scan.hidden.end());
  return scan;
}

namespace {

bool IsErase(char c) { return c == '\b' || c == '\x7f'; }

// The logins a screen shows once it has applied the text's backspaces and deletes: each
// takes the character before it on its line. On such a line everything from the first
// character that does not lead up to the shown keyword and user name is hidden, so what
// was typed and taken back is hidden with the rest.
LoginScan EditedLogins(std::string_view text, const LoginScanStart& start, bool final) {
  LoginScan out;
  if (text.find_first_of("\b\x7f") == std::string_view::npos) return out;
  std::string edited;
  std::vector<size_t> from;  // where each edited character stands in the text
  edited.reserve(text.size());
  from.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsErase(c)) {
      edited.push_back(c);
      from.push_back(i);
    } else if (!edited.empty() && edited.back() != '\r' && edited.back() != '\n') {
      edited.pop_back();  // never a line's end: it stays where it was, however it came
      from.pop_back();
    }
  }
  const LoginScan scan = ScanLogins(edited, start, final);
  out.pendingAtEnd = scan.pendingAtEnd;
  if (scan.openFrom < edited.size()) out.openFrom = from[scan.openFrom];
  size_t doneUpTo = 0;  // lines before this text position are settled
  for (const auto& [hideFrom, hideTo] : scan.hidden) {
    const size_t cr = hideFrom == 0 ? std::string::npos : edited.rfind('\r', hideFrom - 1);
    const size_t eLine = cr == std::string::npos ? 0 : cr + 1;
    const size_t lineFrom = eLine == 0 ? 0 : from[eLine - 1] + 1;
    if (lineFrom < doneUpTo) continue;  // the line's first hidden stretch decided it
    const std::string_view shown = std::string_view(edited).substr(eLine, hideFrom - eLine);
    size_t lineTo = text.find('\r', lineFrom);
    if (lineTo == std::string_view::npos) lineTo = text.size();
    size_t length = 0, matched = 0, at = lineTo;
    for (size_t i = lineFrom; i < lineTo; ++i) {
      if (IsErase(text[i])) {
        if (length > 0 && shown[length - 1] != '\n') matched = --length;
        continue;
      }
      if (matched == length && length < shown.size() && text[i] == shown[length]) ++matched;
      if (matched != ++length) {
        at = i;
        break;
      }
    }
    if (at < lineTo) out.hidden.emplace_back(at, lineTo);
    doneUpTo = lineTo + 1;
  }
  return out;
}

}  // namespace

LoginScan ScanShownLogins(std::string_view text, const LoginScanStart& start, bool final) {
  LoginScan scan = ScanLogins(text, start, final);
  const LoginScan edited = EditedLogins(text, start, final);
  scan.hidden.insert(scan.hidden.end(), edited.hidden.begin(), edited.hidden.end());
  std::sort(scan.hidden.begin(), scan.hidden.end());
  scan.openFrom = std::min(scan.openFrom, edited.openFrom);
  scan.pendingAtEnd = scan.pendingAtEnd || edited.pendingAtEnd;
  return scan;
}

namespace {

void AppendShown(std::string& out, std::string_view text, const LoginScan& scan) {
  size_t i = 0;
  for (const auto& [from, to] : scan.hidden) {
    if (from > i) out.append(text.substr(i, from - i));
    i = std::max(i, to);
  }
  if (i < text.size()) out.append(text.substr(i));
}

}  // namespace

std::string LeaveOutHidden(std::string_view text, const LoginScan& scan) {
  std::string out;
  out.reserve(text.size());
  AppendShown(out, text, scan);
  return out;
}

// Into a string that keeps its room between texts.
void AssignRedacted(std::string& out, std::string_view text) {
  const LoginScan scan = ScanShownLogins(text, LoginScanStart{}, true);
  if (scan.hidden.empty()) {
    out.assign(text);
    return;
  }
  out.clear();
  AppendShown(out, text, scan);
}

std::string RedactLogin(std::string_view text) {
  std::string out;
  AssignRedacted(out, text);
  return out;
}

namespace {

// A room keeps what ordinary texts need; the room a long one took is given back.
constexpr size_t kKeptRoom = 64 * 1024;

void LetGoOfLargeTexts(DispatchRoom& room) {
  Statement& s = room.statement;
  auto letGo = [](std::string& t) {
    if (t.capacity() > kKeptRoom) std::string().swap(t);
  };
  for (std::string* t : {&room.work, &s.line, &s.lineFrom15, &s.text, &s.keyword, &s.rest})
    letGo(*t);
  for (std::string& w : s.words) letGo(w);
}

}  // namespace

bool ExecuteCommandText(Host& host, const std::string& channel, std::string& text,
                        std::string& reply) {
  return ExecuteCommandText(host, channel, text, reply, false, *host.profile.statements);
}

bool ExecuteCommandText(Host& host, const std::string& channel, std::string& text,
                        std::string& reply, bool fromCaller, const StatementTable& table,
                        StatementFailure* failure, LineReply* toLine) {
  if (text.empty()) return true;
  // The text is copied into this depth's room and the caller's emptied: both keep their
  // room for the next call.
  const size_t depth = static_cast<size_t>(host.execDepth);
  if (host.dispatchRooms.size() <= depth) host.dispatchRooms.resize(depth + 1);
  if (!host.dispatchRooms[depth]) host.dispatchRooms[depth] = std::make_unique<DispatchRoom>();
  DispatchRoom& room = *host.dispatchRooms[depth];
  struct RoomGuard {
    DispatchRoom& room;
    // Only a text over the limit can have made any of the room's texts that large.
    ~RoomGuard() {
      if (room.work.capacity() > kKeptRoom) LetGoOfLargeTexts(room);
    }
  } roomGuard{room};
  std::string& work = room.work;
  work.assign(text);
  text.clear();
  if (host.profile.upperCaseWholeText)
    for (char& c : work) c = UpperAscii(c);
  AssignRedacted(host.state.LastCommandText, work);
  // Once the program ends (BYE), nothing more runs, not even the rest of this text.
  if (host.ending) return true;
  if (host.execDepth >= kMaxCallDepth) {
    host.state.ConsoleMessage = "Command texts nested deeper than " + std::to_string(kMaxCallDepth) +
                                ": the innermost text was not run";
    return true;
  }
  ++host.execDepth;
  struct DepthGuard {
    int& d;
    ~DepthGuard() { --d; }
  } guard{host.execDepth};

  const bool serial = host.profile.isSerialChannel(channel);
  DrawPen pen;
  // One Statement serves the whole text: the line's fields are set per line and each
  // statement refills its own.
  Statement& s = room.statement;
  s.channel = channel;
  s.fromCaller = fromCaller || serial;
  s.pen = &pen;
  s.table = &table;
  s.toLine = toLine;
  std::string scratch;  // a built-in's text while a word is resolved
  const size_t n = work.size();
  size_t i = 0;
  for (;;) {
    size_t end = work.find('\r', i);
    if (end == std::string::npos) end = n;
    std::string& line = s.line;
    line.assign(work, i, end - i);
    if (line.find('\n') != std::string::npos) std::erase(line, '\n');
    const size_t lineLen = line.size();
    if (lineLen > 14) s.lineFrom15.assign(line, 14);
    else s.lineFrom15.clear();
    s.musicDataLine = lineLen > 13 && StartsWithIgnoreCase(line, "BBS@MUSICDATA");
    s.downloadWritten = false;
    if (serial) NoteReceivedLine(host, channel, line.empty());
    // Statements end after a ":" outside quotes, or take the line's end and the blank
    // that every line gets at its end.
    size_t k = 0;
    bool ok = true;
    while (ok && k < lineLen) {
      s.numbers.fill(0);
      s.why.clear();
      const size_t from = k;
      bool colon = false;
      while (k < lineLen) {
        // The next ":" ends the statement unless a double quote opens a stretch before it.
        const char* at = line.data() + k;
        const size_t left = lineLen - k;
        const char* c = static_cast<const char*>(std::memchr(at, ':', left));
        const char* q = static_cast<const char*>(std::memchr(at, '"', c ? static_cast<size_t>(c - at) : left));
        if (!q) {
          k = c ? static_cast<size_t>(c - line.data()) + 1 : lineLen;
          colon = c != nullptr;
          break;
        }
        const char* close = static_cast<const char*>(std::memchr(q + 1, '"', line.data() + lineLen - (q + 1)));
        k = close ? static_cast<size_t>(close - line.data()) + 1 : lineLen;
      }
      s.text.assign(line, from, k - from);
      if (!colon) {
        s.text.push_back(' ');
        ++k;
      }
      s.nextInLine = k;
      s.absorb = 0;
      ok = RunStatement(host, s, table, reply, scratch);
      if (host.ending) return true;
      k += std::min(s.absorb, lineLen > k ? lineLen - k : 0);
    }
    if (!ok) {
      if (failure) {
        // The statement as written: without its blanks and the ":" that ended it.
        std::string_view shown = s.text;
        while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
        if (!shown.empty() && shown.back() == ':') shown.remove_suffix(1);
        while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
        failure->statement = TextExcerpt(shown);
        failure->why = s.why;
      }
      return false;
    }
    if (end >= n || n - (end + 1) < 2) return true;
    i = end + 1;
  }
}

std::string StatementFailure::Told() const {
  std::string told = "\"" + statement + "\" failed and ended the command text";
  if (!why.empty()) told += ": " + why;
  return told;
}

std::string TextExcerpt(std::string_view text) { return Excerpt(RedactLogin(text)); }

bool SceneControlWord(Host& h, const std::string& w, int number) {
  HostState& st = h.state;
  if (w == "STILL" || w == "STOP") {
    st.SceneDirectionV = "STILL";
    st.SceneDirectionH = "STILL";
  } else if (w == "MF") st.SceneDirectionV = "UP";
  else if (w == "MB") st.SceneDirectionV = "DOWN";
  else if (w == "MR") st.SceneDirectionH = "RIGHT";
  else if (w == "ML") st.SceneDirectionH = "LEFT";
  else if (w == "PAUSE") st.SceneMode = 1;
  else if (w == "RESUME") st.SceneMode = 0;
  else if (w == "RAYON") st.SceneMode = 2;
  else if (w == "SLOW") {
    st.win.sceneIntervalMs = 1000;
    h.hub->SceneIntervalChanged();
  } else if (w == "SPEED") {
    st.win.sceneIntervalMs = number;
    h.hub->SceneIntervalChanged();
    st.ConsoleMessage = "SYS TIMER SET TO " + DecimalText(number);
  } else if (w == "TARON") st.TargetMode = 1;
  else if (w == "TAROFF") st.TargetMode = 0;
  else if (w == "FIRE") st.FireFlag = 1;
  else return false;
  return true;
}

void ShowBasicError(Host& host, int16_t number) {
  static const std::unordered_map<int, const char*> kMessages = {
      {1, " NEXT WITHOUT FOR"}, {2, " SYNTAX ERROR"}, {3, " RETURN WITHOUT GOSUB"},
      {4, "OUT OF DATA"}, {5, "ILLEAGLE FUNCTION CALL"}, {6, "OVERFLOW"}, {7, "OUT OF MEMORY"},
      {8, "LABEL NOT DEFINED"}, {9, "SUBSCRIPT OUT OF RANGE"}, {10, "DUPLICATE DEFINITION"},
      {11, "DIVISION BY ZERO"}, {12, "ILLEAGLE IN DIRECT MODE"}, {13, "TYPE MISMATCH"},
      {14, "OUT OF STRING SPACE"}, {15, "YOUR GUESS IS AS GOOD AS MINE ??"},
      {24, " device timeout "}, {52, "BAD FILE NAME OR NUMBER"}, {62, "INPUT PAST END OF FILE"},
      {64, "bad file name"}, {68, "DEVISE UNAVAILABLE"}};
  std::string out(5 * 79, ' ');
  out += "ERROR >" + DecimalText(number) + "  ##  ERROR ";
  auto it = kMessages.find(number);
  if (it != kMessages.end()) out += it->second;
  host.state.ConsoleScreenText += out;
}

}  // namespace vor
