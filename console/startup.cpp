#include "startup.h"

#include "host.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

void StartUp(Host& host) {
  HostState& st = host.state;
  WindowHub& hub = *host.hub;
  hub.Show(WindowId::Midi);
  hub.Show(WindowId::Tone);
  InitInterpreterTables(st);  // the tone window's load
  hub.Show(WindowId::Graphics);
  hub.Show(WindowId::SourceEditor);
  hub.Show(WindowId::Terminal, 0);
  hub.Show(WindowId::NodeList);
  hub.Show(WindowId::Chat);
  hub.Show(WindowId::SpreadsheetLink);
  hub.Show(WindowId::PortSettings, 0);
  hub.Show(WindowId::PortSettings, 1);
  st.ConsoleScreenText = " \r\n ##\r\nBasic Interpriter Vorlash BBS\r\n<empty>";
  for (auto& mode : st.NodeMode) mode = "BBS";
  st.BbsWindowText = "< not connected >";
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
