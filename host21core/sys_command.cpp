/*
 * Runs one SYS sub-command. The number word is checked first, then SceneControlWord may claim the
 * word, then the remote's words are looked up, and last comes a chain of comparisons.
 * RunSysCommand is not told who sent the statement, so the words from SysWordsRefusedFromCaller
 * have to be held back before it is called.
 */
#include "sys_command.h"

#include <map>
#include <optional>

#include "dispatcher.h"
#include "host.h"
#include "tokens.h"

namespace vor::host21 {

namespace {

// The media player remote's buttons, by every word that presses one; "" shows it.
const std::map<std::string, std::string>& RemoteWords() {
  static const std::map<std::string, std::string> words = {
      {"WINAMPPAUSE", "pause"}, {"WAPA", "pause"}, {"WINAMP.PAUSE", "pause"},
      {"WINAMPPREVTRACK", "<"}, {"WAPRT", "<"}, {"WINAMP.PREVTRACK", "<"},
      {"WINAMPNEXTTRACK", ">"}, {"WANET", ">"}, {"WINAMP.NEXTTRACK", ">"},
      {"WINAMPPLAY", "Play"}, {"WAPL", "Play"}, {"WINAMP.PLAY", "Play"},
      {"WINAMP", ""}, {"WA", ""}, {"WINAMP.LOAD", ""},
      {"WINAMPSTOP", "Stop"}, {"WAST", "Stop"}, {"WINAMP.STOP", "Stop"},
  };
  return words;
}

// 1..28 for "SETF1".."SETF28", else 0.
int SetFunctionKeyNumber(const std::string& word) {
  // Five or six characters leave room for one or two digits, so n cannot overflow.
  if (!word.starts_with("SETF") || word.size() < 5 || word.size() > 6) return 0;
  int n = 0;
  for (char c : word.substr(4)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // "SETF07" is turned away for its leading zero and "SETF29" for its range. The 0 returned counts
  // as false in RunSysCommand's chain, which then goes on to the next word.
  return (word[4] != '0' && n >= 1 && n <= kFunctionKeys) ? n : 0;
}

// Both ends are included. first must be at least 1, since 0 would turn into a huge index after the
// subtraction.
void ListFunctionKeys(HostState& st, int first, int last) {
  for (int n = first; n <= last; ++n)
    st.ConsoleMessage += "<F" + std::to_string(n) + "> " +
                         st.FunctionKeyMacros[static_cast<size_t>(n - 1)] + "\r\n";
}

}  // namespace

std::set<std::string, std::less<>> SysWordsRefusedFromCaller() {
  std::set<std::string, std::less<>> words = {"APPPATHLOG", "SETGREETING", "GRCON", "SPEED",
                                               "SLOW", "LIVINGACTOR", "CADSHOW", "CADRON",
                                               "CADROFF"};
  for (int n = 1; n <= kFunctionKeys; ++n) words.insert("SETF" + std::to_string(n));
  // Taken from the remote's own table, so a word added there is refused as well. A word added to
  // the chain in RunSysCommand has to be listed above by hand if callers may not run it.
  for (const auto& [word, button] : RemoteWords()) words.insert(word);
  return words;
}

bool RunSysCommand(Host& h, const std::string& subCommand, const std::string& numberWord,
                   const std::string& restAfterSys, const std::string& restAfterWord,
                   std::string* why) {
  HostState& st = h.state;
  (void)restAfterSys;  // upper-cased on entry by the old build; no sub-command reads it
  const std::string text = UpperAscii(restAfterWord);
  const std::optional<int> number = LeadingInt16(numberWord);
  auto failed = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  // Comes before the sub-command is looked at, so a number word of 40000 fails even a word that
  // uses no number.
  if (!number) return failed(OutsideShort(numberWord, numberWord));
  const std::string w = UpperAscii(subCommand);

  if (SceneControlWord(h, w, *number)) return true;
  if (auto it = RemoteWords().find(w); it != RemoteWords().end()) {
    if (it->second.empty()) h.hub->Show(WindowId::MediaRemote);
    else h.hub->MediaRemoteButton(it->second);
  } else if (w == "APPPATHLOG") {
    const std::string bytes = "this file is created by the VorlashBBS\r\n"
                              "[ SYS APPPATHLOG ] command word\r\n"
                              "the application path is -> " + h.data.Root().string() + "\r\n"
                              "end of line\r\n";
    if (!h.data.WriteAll("\\APPPATH.TXT", bytes)) return failed("APPPATH.TXT cannot be written");
    st.ConsoleMessage = "logging exicutible path to disk\r\n";
  } else if (w == "GRCON") {
    // Read by the drawing routines: "GR" draws on this host, a line's name forwards the strokes to
    // that line.
    RemoveSpaces(text, st.GrconTarget);
  } else if (w == "FKEY") {
    ListFunctionKeys(st, 1, 12);
  } else if (w == "FKEYB") {
    ListFunctionKeys(st, 13, kFunctionKeys);
  } else if (int n = SetFunctionKeyNumber(w)) {
    st.FunctionKeyMacros[static_cast<size_t>(n - 1)] = text;
  } else if (w == "SETGREETING") {
    // Changes the file and speaks nothing now; ConsoleLoad reads the greeting at start-up. The
    // text was upper-cased above, so it is stored in capitals.
    if (!h.data.WriteAll("\\GREETING.TXT", text + "\r\n")) return failed("GREETING.TXT cannot be written");
    st.ConsoleMessage += "GREETING HAS BEEN CHANGED " + TimeText(h.clock) + " - " +
                         DateText(h.clock) + "\r\n";
  } else if (w == "LIVINGACTOR") {
    h.hub->Show(WindowId::Character);
  } else if (w == "LASAY" || w == "LIVINGACTORSAY") {
    // The text is set and the window told before the character speaks, so that it has the new
    // words.
    st.win.characterText = text;
    h.hub->TextChanged(WindowId::Character);
    h.hub->CharacterSpeak();
  } else if (w == "MSAGENTSAY") {
    // Queued, not spoken here: BridgeTick speaks it on its next tick and empties the queue. A text
    // still waiting is replaced.
    st.AgentSpeechQueue = text;
  } else if (w == "CADRON") {
    st.CadSpin = 1;
  } else if (w == "CADROFF") {
    st.CadSpin = 0;
  } else if (w == "CADSHOW") {
    h.hub->Show(WindowId::DrawingPreview);
  }
  return true;
}

}  // namespace vor::host21
