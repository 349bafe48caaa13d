#include "previewer.h"

#include "datafolder.h"
#include "host.h"
#include "page_manager.h"
#include "profile.h"
#include "protocol.h"
#include "statements.h"
#include "tokens.h"

namespace vor {

namespace {

bool StNothing(Host&, Statement&, std::string&) { return true; }
bool StFail(Host&, Statement&, std::string&) { return false; }

// Clears the text and every column of the choice rows.
bool StPreviewCls(Host& h, Statement&, std::string&) {
  h.state.BbsWindowText.clear();
  for (MenuChoiceRow& row : h.state.MenuChoiceTable) row = MenuChoiceRow{};
  return true;
}

// The built-in login answers only the QBasic bridge's channel, which nothing in the
// page manager uses; from a page it fails.
bool StPreviewLogin(Host& h, Statement& s, std::string&) {
  if (s.channel != "QBASIC") return false;
  return CheckUserLogin(h, "QBASIC", "qbasic", PreviewLoginPassword(h.data));
}

// A page request answers into the reply, then ends the text whether it was found or not.
template <const char* Keyword>
bool StThenEnd(Host& h, Statement& s, std::string& reply) {
  host21::Statements().at(Keyword)(h, s, reply);
  return false;
}

// The page manager has no mouse, drawing or joystick to read.
bool PreviewBuiltin(std::string_view op, std::string& result) {
  static constexpr std::string_view kZero[] = {"MOUSEX", "MOUSEY", "MOUSEBUTTON", "GRMOUSEX",
                                               "GRMOUSEY", "GRBUTTON", "DRAWQA", "DRAWTA"};
  static constexpr std::string_view kAsWritten[] = {"JOY0HVAL", "JOY0VVAL", "JOYBUT0",
                                                    "JOY1HVAL", "JOY1VVAL", "JOYBUT1"};
  if (op == "BIGINT") {
    result.clear();
    return true;
  }
  for (std::string_view z : kZero)
    if (op == z) {
      result = " 0";
      return true;
    }
  for (std::string_view j : kAsWritten)
    if (op == j) return true;  // the operand's own text stands
  return false;
}

constexpr char kRequestPage[] = "BBS@REQUESTPAGE";
constexpr char kOpen[] = "BBS@OPEN";

StatementTable BuildPreviewTable() {
  StatementTable t = host21::Statements();
  // The 21-line host's line dialogs and port switches: there are no lines here.
  for (int n = 1; n <= 21; ++n) t.erase("NODE" + std::to_string(n) + "SHOW");
  for (const char* gone : {"VBTERMOPEN", "NODE1OPEN", "VBTERMLOGIN"}) t.erase(gone);
  auto set = [&t](std::initializer_list<const char*> keys, StatementHandler f) {
    for (const char* k : keys) t[k] = f;
  };
  // Their targets (console, sound, other lines, the stored program) are not here.
  set({"CLS", "TEXT", "AUDIO", "SAY", "SPEECH", "MATH", "HELP", "TASK", "END", "GOTO", "PLAY",
       "SYS", "DRAW", "DRAWTA", "DRAWQA", "TONE", "SOUND", "STOPTIMER", "SENDNODE0", "SENDNODE1",
       "SENDNODE2", "SENDNODE3", "SENDNODE4", "SENDNODE5", "SENDNODE6", "SENDNODE7", "SENDNODE8",
       "SENDNODE9", "SENDNODE10", "SENDNODE11", "QBASICOUT", "CHAT", "NODEOUT", "GRPRINT", "GR?",
       "L", "LINE", "CIRCLE", "CIRC", "C", "GRMAX", "NOTEXT", "LIST", "LPRINT"},
      StNothing);
  // Download lines write nothing: a preview never awaits a download.
  set({"BBS@QBASICNAME", "BBS@QBASIC", "BBS@QBASICEND", "BBS@RBASIC", "BBS@MUSICEND"}, StNothing);
  // They show or fill windows the page manager does not have.
  set({"BBSTIMER", "BBSTIMERSHOW", "FONTSIZE", "DEBUG", "DEBUGSHOW", "BBS@LOGINHIDE",
       "BBSWINDOW", "BBSSHOW", "EXCEL", "NODELIST", "MSCOMM", "VBTERM", "CHATNODE", "SENDCHAT",
       "PLAYFORMSHOW", "PROGRAMDATABASESHOW", "MIDISHOW", "MIDI", "SPEECHSHOW", "MAINJOYSTICK",
       "JOYSTICK", "PROMPT2", "QBASICFEED", "QBFEEDON", "QBASICFEEDOFF", "QBFEEDOFF",
       "PROGRAMTOSOURCE", "MATHINVAL", "MATHRETVAL", "VARIABLES", "FILES", "KEYBOARD", "DTA",
       "SOURCE", "VRCLS", "CADDATABASE", "BBS@MUSICDATA"},
      StFail);
  t["BBS@CLS"] = StPreviewCls;
  t["BBS@LOGIN"] = StPreviewLogin;
  t["BBS@REQUESTPAGE"] = StThenEnd<kRequestPage>;
  t["BBS@OPEN"] = StThenEnd<kOpen>;
  return t;
}

}  // namespace

const StatementTable& PreviewStatements() {
  static const StatementTable table = BuildPreviewTable();
  return table;
}

BuildProfile PreviewProfile() {
  BuildProfile p = host21::Profile();
  p.programName = "VORmnger";
  p.consoleCaption.clear();
  p.statements = &PreviewStatements();
  // No desk here for a page to reach: its own statements do nothing or fail.
  p.refusedFromCaller = ProgramAndFileRefusals();
  p.quotes = QuoteRule::Keep;
  p.numberRule = NumberRule::ShortThenReal;
  p.sumsBeyond16Bits = true;
  p.loginRecordsBridgeRow = true;
  p.builtinOperand = PreviewBuiltin;
  p.printToConsole.clear();
  p.loginNotesUnreadable = false;  // a failed login check is not reported here
  p.heartbeat = HeartbeatSteps{false, false, false, false, false};
  p.startUp = nullptr;
  p.shutDown = nullptr;
  p.bridgeFeed = nullptr;
  p.registerWindows = nullptr;
  return p;
}

bool PreviewExecute(Host& preview, std::string text) {
  std::string reply;
  const bool ok = ExecuteCommandText(preview, "VBTERM", text, reply, true, *preview.profile.statements);
  // The page manager has no lines: what a page queued for one goes nowhere.
  for (std::string& out : preview.state.NodeOutput) out.clear();
  return ok;
}

void PreviewWords(const std::string& text, std::array<std::string, 5>& words) {
  int pos = 1;
  for (std::string& w : words) {
    std::string token;
    NextToken(text, token, pos, QuoteRule::Keep);
    w = token;
  }
}

bool PreviewRequestMenuChoice(PageManager& pm, const std::string&, const std::string& keyword) {
  const MenuChoiceRow* found = FindMenuChoice(pm.MenuChoiceTable, keyword);
  if (!found) return true;
  std::string kind;
  RemoveSpaces(UpperAscii(found->kind), kind);
  // A QBasic request would go to a line; there is none, so it is dropped.
  if (kind == "QUPLOAD") return true;
  // These speak through the speech window first, which is not here.
  if (kind == "RUPLOAD" || kind == "MUSICSHARE") return false;
  if (pm.LinkMode != "FILE" || !found->word4.empty()) return true;
  // The target comes from the page: it names a page inside the page folder, or none.
  std::optional<std::string> name = ReceivedFileName(found->target);
  if (!name) return false;
  const std::string path = pm.PageDirectory + *name;
  const std::filesystem::path onDisk = pm.OnDisk(path);
  std::optional<std::string> bytes = DataFolder::ReadFileBytes(onDisk);
  if (!bytes) {
    // A missing page is made, as itself only: a link left under its name (to a page
    // elsewhere that is gone) is not followed to make a file outside the board.
    std::error_code ec;
    if (!std::filesystem::exists(onDisk, ec)) {
      const WriteStatus made = WriteFileAs(onDisk, "BBS@TEXT\r\nBBS@TEXT NEWPAGE\r\n",
                                           Links::Refuse, OutputFile::Mode::CreateNew);
      if (made != WriteStatus::Ok && made != WriteStatus::NoFolder)
        pm.dialogs().Message("The page \"" + path + "\" was not made: " + WriteRefusal(made) + ".",
                             kPageManagerTitle, DialogButtons::Ok, DialogIcon::Exclamation);
    }
    return false;
  }
  pm.ClearTextLines();
  for (const std::string& line : TextFileLines(*bytes)) {
    if (!PreviewExecute(pm.preview, line)) {
      // The rows no longer hold a page: the save target stays, and the next insert asks.
      pm.loadIncomplete = true;
      return false;
    }
  }
  pm.SplitPreviewLines();
  pm.pageFileLabel = path;
  pm.loadIncomplete = false;
  return true;
}

std::string PreviewLoginPassword(const DataFolder& data) {
  static constexpr std::string_view kKey = "PreviewLoginPassword=";
  if (std::optional<std::string> bytes = data.ReadAll("\\VORMNGR.INI")) {
    for (const std::string& line : TextFileLines(*bytes)) {
      std::string_view l = line;
      while (!l.empty() && l.front() == ' ') l.remove_prefix(1);
      if (StartsWithIgnoreCase(l, kKey)) return std::string(l.substr(kKey.size()));
    }
  }
  return "tuvenkorim";
}

}  // namespace vor
