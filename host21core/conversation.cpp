/*
 * Carries the host from start-up to shut-down and holds the helpers both need. StartUp fills the
 * state and shows the windows, passing each line of the port file to ApplyNodeComPortLine; that
 * routine and QueueNodeOutput both resolve names through LineOfName. NextWord works on a string in
 * memory and ReadTextFile on the data folder.
 */
#include "conversation.h"

#include "bridges.h"
#include "host.h"
#include "protocol.h"
#include "startup.h"
#include "timer_schedule.h"
#include "tokens.h"

namespace vor::host21 {

int LineOfName(const std::string& name) { return LineIndexOfName(UpperAscii(name), kLines); }

void QueueNodeOutput(Host& host, const std::string& name, const std::string& text) {
  // Both namespaces have a function of this name, and Host belongs to vor, so lookup by argument
  // would find both. The qualifier picks the shared one.
  if (LineOfName(name) >= 0) vor::QueueNodeOutput(host, UpperAscii(name), text);
}

void ApplyNodeComPortLine(Host& host, const std::string& line) {
  std::string text = line + " ", key, port;
  int pos = 1;
  NextToken(text, key, pos, QuoteRule::Keep);
  NextToken(text, port, pos, QuoteRule::Keep);
  key = UpperAscii(key);
  int n = -1;
  if (key == "VBTERM" || key == "NODE1") n = 1;
  else if (key != "1") n = LineOfName(key);
  if (n < 1) return;
  host.hub->SetNodeComPort(n, port);
}

void StartUp(Host& host) {
  HostState& st = host.state;
  WindowHub& hub = *host.hub;
  st.GrconTarget = "GR";
  // A key's macro sits at its number less one, so index 26 is F27 and 27 is F28.
  st.FunctionKeyMacros[0] = "RUN DEMO.COB";
  st.FunctionKeyMacros[26] = "BBSTIMERSHOW";
  st.FunctionKeyMacros[27] = "FONTSIZE 4";

  for (WindowId id : {WindowId::Debug, WindowId::BbsTimer, WindowId::Midi, WindowId::Tone})
    hub.Show(id);
  InitInterpreterTables(st);  // the tone window's load
  for (WindowId id : {WindowId::Graphics, WindowId::SourceEditor, WindowId::NodeList,
                      WindowId::Chat, WindowId::SpreadsheetLink, WindowId::Character})
    hub.Show(id);

  if (std::optional<std::string> saved = host.data.ReadAll("\\DEBUG.TXT")) {
    for (const std::string& l : TextFileLines(*saved)) st.win.debugText += l + "\r\n";
    hub.TextChanged(WindowId::Debug);
  }

  AnnounceStartUp(host);
  for (int n = 0; n <= kLines; ++n) st.NodeMode[static_cast<size_t>(n)] = "BBS";
  hub.Show(WindowId::DrawingEditor);
  hub.Show(WindowId::BbsWindow);
  st.BbsWindowText = "< not connected >";

  // Its lines begin with their key: no leading blanks are skipped.
  if (std::optional<std::string> ports = host.data.ReadAll("\\PORTSETUP.INI"))
    for (const std::string& l : TextFileLines(*ports)) ApplyNodeComPortLine(host, l);

  if (std::optional<std::string> rows = host.data.ReadAll("\\TIMER\\TIMERFUN.INI"))
    ReadScheduleRows(st, *rows, "\\TIMER\\TIMERFUN.INI");

  hub.Show(WindowId::Console);
}

void ShutdownAllNodes(Host& host) {
  HostState& st = host.state;
  st.AgentSpeechQueue = " good bye! ";
  const std::string notice = "BBS@TEXT dissconnected from host \r\nBBS@TEXT port closed at " +
                             TimeText(host.clock) + "\r\n";
  host21::QueueNodeOutput(host, "1", notice);
  host21::QueueNodeOutput(host, "2", notice);
  // Saved before the closing box is shown, so the text does not depend on the box being answered.
  host.data.WriteAll("\\DEBUG.TXT", st.win.debugText + "\r\n");  // skipped when it fails
  st.AgentSpeechQueue = " good bye! ";
  host.hub->CloseMidiOutput();
  host.dialogs.Message("time " + TimeText(host.clock) + " closing all nodes .\r\nSAVING DEBUG TEXT.",
                       "", DialogButtons::Ok, DialogIcon::None);
  host.hub->EndProgram();
}

// Past the end, word keeps its old value, because the return comes before the clear.
void NextWord(const std::string& text, std::string& word, int& position) {
  const int len = static_cast<int>(text.size());
  if (position < 1) position = 1;
  if (position > len) return;
  if (text[position - 1] == '"') {
    NextToken(text, word, position, QuoteRule::Keep);
    return;
  }
  word.clear();
  for (;;) {
    const char c = text[position - 1];
    if (c != ' ' && c != '=' && c != ',' && c != '(' && c != ')' && c != '"') word.push_back(c);
    ++position;
    // The blank that ends a word is consumed too: "12:00 SAY hi " from position 1 gives "12:00"
    // and position 7. The loop also stops on reaching the last character without reading it, so
    // callers end their text with a blank.
    if (c == ' ' || position >= len) break;
  }
}

void ReadTextFile(Host& host, const std::string& path, std::string& text) {
  text.clear();
  std::optional<std::string> bytes = host.data.ReadAll(path);
  if (!bytes || bytes->empty()) {
    NoteFileNotFound(host.state, path);
    return;
  }
  for (const std::string& line : TextFileLines(*bytes)) text += line;
}

}  // namespace vor::host21
