// The one entry for command texts: ExecuteCommandText cuts a text into lines and
// statements, stores numbered lines and runs each statement's keyword.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tokens.h"

namespace vor {

struct Host;
struct DrawPen;
struct LineReply;
struct Statement;

// A statement handler returns false when the statement fails: the rest of the text is
// then not run. A handler that knows why says so with Fails.
using StatementHandler = bool (*)(Host&, Statement&, std::string& reply);
// Keywords are short: a plain FNV-1a hash finds them sooner than the library's.
struct KeywordHash {
  size_t operator()(const std::string& keyword) const noexcept {
    size_t h = 14695981039346656037ull;
    for (unsigned char c : keyword) h = (h ^ c) * 1099511628211ull;
    return h;
  }
};
using StatementTable = std::unordered_map<std::string, StatementHandler, KeywordHash>;

// One decoded statement, kept until it is done.
struct Statement {
  std::string channel;
  bool fromCaller = false;  // runs under the serial-line refusals
  std::string text;         // the statement as collected (":" or the line's blank at its end)
  std::string keyword;      // upper-cased
  std::array<std::string, 8> words;  // argument words 1..8 at [0..7], as written
  std::array<int, 8> numbers{};      // resolved numbers 1..8
  std::string rest;         // the rest after the keyword
  std::string_view rest1, rest2, rest3;  // after words 1 to 3: views of text
  // Of the whole line, for the download keywords:
  std::string line;         // the line as received (without the appended blank)
  std::string lineFrom15;
  bool musicDataLine = false;
  bool downloadWritten = false;  // a download line writes its data once, whatever follows a ":"
  size_t nextInLine = 0;    // where the line's next statement starts
  size_t absorb = 0;        // characters from there that the statement took as its own
  DrawPen* pen = nullptr;                   // DRAW continues where the text's last DRAW ended
  const StatementTable* table = nullptr;    // the table this text runs under (INCERTLINE)
  LineReply* toLine = nullptr;              // set: the reply goes to this line (its run)
  std::string why;          // why it failed, when it says (Fails)
};

// A statement's failure with its cause: the rest of the text is not run, and whoever ran
// the text learns which statement failed and why.
inline bool Fails(Statement& s, std::string why) {
  s.why = std::move(why);
  return false;
}
// The statement fails unless ok, with the cause its routine gave in why.
inline bool FailsUnless(Statement& s, bool ok, std::string& why) {
  return ok || Fails(s, std::move(why));
}
// The cause of a number that a statement needs as a 16-bit one: "40000 is outside
// -32768 to 32767"; a value other than what was written ("A" holding 40000) is named too.
std::string OutsideShort(const std::string& written, const std::string& value);

// Which statement ended a text (ExecuteCommandText's false), and why.
struct StatementFailure {
  std::string statement;  // as written, logins hidden
  std::string why;
  // As whoever ran the text tells it: "\"PRINT 40000\" failed and ended the command
  // text: 40000 is outside -32768 to 32767".
  std::string Told() const;
};
// A text named in a message: one line of at most 80 characters (control bytes as "?"),
// logins hidden.
std::string TextExcerpt(std::string_view text);

// What ExecuteCommandText works in at one nesting depth. The host keeps one for each
// depth, so that their texts keep their room from call to call.
struct DispatchRoom {
  std::string work;  // the text being run (the caller's text is consumed)
  Statement statement;
};

// The 24-line host's keyword table.
const StatementTable& StandardStatements();

// Keywords that start outside programs, end the program, clear or start the stored
// program, or write files.
std::set<std::string, std::less<>> ProgramAndFileRefusals();
// Keywords a serial line may not run on the 24-line host: those, and the ones that steer
// what the operator runs or reach the operator's desk (tool windows, terminals,
// settings, the console's font).
std::set<std::string, std::less<>> StandardRefusals();
// The channel scheduled rows run on: nobody is there to answer for them.
inline constexpr std::string_view kScheduleChannel = "TIMER";

// "VBTERM" and "NODE" followed by digits.
bool IsSerialChannel(std::string_view channel);

// Runs text under the host's profile (its statement table and refusals). False when a
// statement failed and ended the text (the statements before it keep their effects).
bool ExecuteCommandText(Host& host, const std::string& channel, std::string& text,
                        std::string& reply);
// As above with a table of the caller's; fromCaller runs the text under the serial-line
// refusals whatever the channel (stored lines that came in over a serial line). On false,
// failure (when given) says which statement failed and why. toLine (given by the run of
// a line's input only): the reply goes to that line, so its long answers take their
// places in it and are sent as the line drains.
bool ExecuteCommandText(Host& host, const std::string& channel, std::string& text,
                        std::string& reply, bool fromCaller, const StatementTable& table,
                        StatementFailure* failure = nullptr, LineReply* toLine = nullptr);

// The keyword of a statement as the dispatcher reads it: after its leading blanks, the
// first token, upper-cased; pos (1-based) is left after it. The dispatcher and the login
// redactor both read keywords with it, so they agree on what is a login.
// The redactor reads with the rule that drops quotes: it makes more logins than the
// rule that keeps them, so it hides at least what either rule runs as one.
std::string ReadKeyword(const std::string& statement, int& pos,
                        QuoteRule quotes = QuoteRule::Drop);
bool IsLoginKeyword(std::string_view keyword);

// Where a text holds logins the dispatcher could run: every place a statement may start
// (the text's start, after a CR, an LF or a ":", and INCERTLINE's text) is read with
// the dispatcher's own keyword reading; a login keeps its keyword and user name, and the
// rest of its line is hidden. Linear in the text's length.
struct LoginScanStart {
  bool candidate = true;  // a statement may start at the text's first character
  bool hidden = false;    // the text starts inside a hidden stretch (up to its first CR)
};
struct LoginScan {
  std::vector<std::pair<size_t, size_t>> hidden;  // [from, to), sorted
  // Not final only: the first statement start whose reading needs more text, and
  // whether the text ends where a statement may start.
  size_t openFrom = static_cast<size_t>(-1);
  bool pendingAtEnd = false;
};
// final: the text ends there (a view of it); else more may follow (a stream).
LoginScan ScanLogins(std::string_view text, const LoginScanStart& start, bool final);

// ScanLogins over both readings of a text that a screen may show: as it stands (how
// the dispatcher reads it) and with its backspaces and deletes applied (how a terminal
// renders it). A line that is a login in either has its password hidden.
LoginScan ScanShownLogins(std::string_view text, const LoginScanStart& start, bool final);
// The text without the scan's hidden stretches.
std::string LeaveOutHidden(std::string_view text, const LoginScan& scan);

// A text with every login's password left out (views, dumps, history, files), however
// it was typed: corrected with backspaces or deletes, in any letter case, half-typed.
std::string RedactLogin(std::string_view text);
// The same into out, which keeps its room.
void AssignRedacted(std::string& out, std::string_view text);

void ShowBasicError(Host& host, int16_t number);

// The scene controls of SYS (camera words, pause, target, fire, scene timer). False
// when the word is none of them. number: the scene timer's interval for SPEED.
bool SceneControlWord(Host& host, const std::string& word, int number);

// The number written after a keyword's prefix ("SENDNODE10" after "SENDNODE" is 10);
// -1 when no digits follow.
int KeywordNumber(std::string_view keyword, std::string_view prefix);

// Statement groups that other files of the console add to the table.
void AddProgramStatements(StatementTable& table);
void AddProtocolStatements(StatementTable& table);

}  // namespace vor
