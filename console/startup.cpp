#include "startup.h"

#include <filesystem>

#include "bridges.h"
#include "host.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

namespace {

// Reads a port settings file line by line into the line it names. A record that cannot
// be applied is skipped and named on the console (file, line number, why): start-up
// goes on, with no box that an unattended host would wait on.
void ApplyPortSettingsFile(Host& host, const std::string& file) {
  std::optional<std::string> bytes = host.data.ReadAll(file);
  if (!bytes) return;
  const std::vector<std::string> lines = TextFileLines(*bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string why = host.hub->ApplyPortSettingsLine(file, lines[i]);
    if (!why.empty())
      AppendConsoleLine(host.state, file + " line " + std::to_string(i + 1) + " not applied: " + why);
  }
}

// A port settings file that is missing is made as a remark and read like any other.
void EnsurePortSettingsFile(Host& host, const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::exists(host.data.Resolve(file), ec))
    host.data.WriteAll(file, " rem ***\r\n\r\n");
}

}  // namespace

std::string RamdiskListText(std::string_view bytes) {
  std::string out;
  size_t i = 0;
  const size_t len = bytes.size();
  auto isEnd = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
  while (i < len) {
    while (i < len && bytes[i] == ' ') ++i;
    std::string item;
    if (i < len && bytes[i] == '"') {
      size_t close = bytes.find('"', i + 1);
      if (close == std::string_view::npos) close = len;
      item.assign(bytes.substr(i + 1, close - i - 1));
      i = close < len ? close + 1 : len;
      while (i < len && !isEnd(bytes[i])) ++i;  // what trails the quotes is no item
    } else {
      size_t start = i;
      while (i < len && !isEnd(bytes[i])) ++i;
      item.assign(bytes.substr(start, i - start));
    }
    out += item + "\r\n";
    if (i < len) {  // one separator; CR LF counts as one
      if (bytes[i] == '\r' && i + 1 < len && bytes[i + 1] == '\n') ++i;
      ++i;
    }
  }
  return out;
}

void ReadRamdiskList(Host& host) {
  HostState& st = host.state;
  if (std::optional<std::string> list = host.data.ReadAll("\\ramdrives\\disklist.txt"))
    st.RamdiskList += RamdiskListText(*list);
  st.ConsoleMessage += "\r\nRamdisk is set to " + st.RamdiskList + "\r\n";
}

void ShowSoundWindows(Host& host) {
  host.hub->Show(WindowId::Midi);
  host.hub->Show(WindowId::Tone);
  InitInterpreterTables(host.state);  // the tone window's load
}

void ShowStartUpWindows(Host& host) {
  WindowHub& hub = *host.hub;
  ShowSoundWindows(host);
  hub.Show(WindowId::Graphics);
  hub.Show(WindowId::SourceEditor);
  hub.Show(WindowId::Terminal, 0);
  hub.Show(WindowId::NodeList);
  hub.Show(WindowId::Chat);
  hub.Show(WindowId::SpreadsheetLink);
}

void StartUp(Host& host) {
  HostState& st = host.state;
  WindowHub& hub = *host.hub;
  ShowStartUpWindows(host);
  hub.Show(WindowId::PortSettings, 0);
  hub.Show(WindowId::PortSettings, 1);
  AnnounceStartUp(host);
  for (auto& mode : st.NodeMode) mode = "BBS";
  hub.Show(WindowId::DrawingEditor);
  st.BbsWindowText = "< not connected >";
  hub.Show(WindowId::BbsWindow);

  ApplyPortSettingsFile(host, "\\PORTbaud.INI");
  EnsurePortSettingsFile(host, "\\PORTSETUP.INI");
  ApplyPortSettingsFile(host, "\\PORTSETUP.INI");
  EnsurePortSettingsFile(host, "\\PORTATco.INI");
  ApplyPortSettingsFile(host, "\\PORTATco.INI");
}

void AnnounceStartUp(Host& host) {
  HostState& st = host.state;
  st.ConsoleMessage += "Vorlash BASIC version 1.00 (c) all rights reserved\r\npath is " +
                       host.data.Root().string();
  // The QBasic bridge starts with nothing to run and a greeting for the QBasic side;
  // a bridge file that cannot be written is skipped.
  ResetQbasicBridgeFiles(host);

  ReadRamdiskList(host);

  host.hub->Show(WindowId::SourceEditor);
  host.hub->Show(WindowId::Joystick);
  st.ConsoleScreenText = " \r\n ##\r\nBasic Interpriter Vorlash BBS\r\n<empty>";
}

void ShutdownAllNodes(Host& host) {
  HostState& st = host.state;
  std::string notice = "BBS@TEXT dissconnected from host \r\nBBS@TEXT port closed at " +
                       TimeText(host.clock) + "\r\n";
  QueueNodeOutput(host, "1", notice);
  QueueNodeOutput(host, "2", notice);
  host.hub->CloseMidiOutput();
  st.ConsoleMessage += "\r\n" + DateText(host.clock) + "\r\n" + TimeText(host.clock) +
                       "Exiting BBS\r\nshutting down.";
  host.dialogs.Message(" closing all nodes .", "", DialogButtons::Ok, DialogIcon::None);
  host.hub->EndProgram();
}

}  // namespace vor
