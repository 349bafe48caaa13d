/*
 * Runs start-up and shut-down against a temporary data folder and checks the files, console text
 * and window calls that result. A recording hub stands in for the real windows, so the order of
 * Show calls and of applied port lines can be compared exactly. What start-up does depends on the
 * folders and files already there, so each test prepares these before calling StartUp.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host.h"
#include "startup.h"
#include "test_host.h"

namespace vor {
namespace {

// Records what start-up and shut-down ask of the windows.
struct RecordingHub : WindowHub {
  std::vector<std::pair<WindowId, int>> shown;
  std::vector<std::string> applied;
  int ended = 0;
  void Show(WindowId id, int n) override { shown.emplace_back(id, n); }
  // File and line are joined with "|" so that one list shows both the order of the files and the
  // order of lines within each.
  std::string ApplyPortSettingsLine(const std::string& f, const std::string& l) override {
    applied.push_back(f + "|" + l);
    return {};
  }
  // Only counts the call, so a test can go on and inspect the state after the program would have
  // ended.
  void EndProgram() override { ++ended; }
};

struct StartHost : test::TestHost {
  RecordingHub hub;
  // The host gets a pointer to the member, which must be set before StartUp or Run reaches for a
  // window.
  StartHost() { host.hub = &hub; }
};

TEST(StartUp, FirstStartInAnEmptyFolderWritesItsFiles) {
  StartHost h;
  // The folders must exist beforehand, as start-up does not create qbasic itself; the dummy files
  // bring them into being.
  h.temp.Write("qbasic/.keep", "");
  h.temp.Write("ramdrives/.keep", "");
  StartUp(h.host);
  EXPECT_EQ(h.temp.Read("qbasic/incom.txt"), " \r\n");
  EXPECT_EQ(h.temp.Read("qbasic/outcom.txt"), "print bbs on09:05:07\r\n");
  // Missing port files are written with a remark and an empty line, and both lines are then
  // applied. PORTbaud.INI is the exception: it is neither written nor applied when absent.
  EXPECT_EQ(h.temp.Read("PORTSETUP.INI"), " rem ***\r\n\r\n");
  EXPECT_EQ(h.temp.Read("PORTATco.INI"), " rem ***\r\n\r\n");
  EXPECT_FALSE(h.temp.Exists("PORTbaud.INI"));
  const HostState& st = h.host.state;
  EXPECT_EQ(st.ConsoleMessage, "Vorlash BASIC version 1.00 (c) all rights reserved\r\npath is " +
                                   h.temp.path().string() + "\r\nRamdisk is set to \r\n");
  EXPECT_EQ(st.ConsoleScreenText, " \r\n ##\r\nBasic Interpriter Vorlash BBS\r\n<empty>");
  EXPECT_EQ(st.BbsWindowText, "< not connected >");
  for (const auto& mode : st.NodeMode) EXPECT_EQ(mode, "BBS");
  EXPECT_EQ(st.ProgramLineLimit, 800);
  // The remark lines are applied like any other; no port is opened by start-up.
  EXPECT_EQ(h.hub.applied, (std::vector<std::string>{"\\PORTSETUP.INI| rem ***", "\\PORTSETUP.INI|",
                                                     "\\PORTATco.INI| rem ***", "\\PORTATco.INI|"}));
  const std::vector<std::pair<WindowId, int>> order = {
      {WindowId::Midi, 0}, {WindowId::Tone, 0}, {WindowId::Graphics, 0},
      {WindowId::SourceEditor, 0}, {WindowId::Terminal, 0}, {WindowId::NodeList, 0},
      {WindowId::Chat, 0}, {WindowId::SpreadsheetLink, 0}, {WindowId::PortSettings, 0},
      {WindowId::PortSettings, 1}, {WindowId::SourceEditor, 0}, {WindowId::Joystick, 0},
      {WindowId::DrawingEditor, 0}, {WindowId::BbsWindow, 0}};
  EXPECT_EQ(h.hub.shown, order);
}

// The link targets lie inside the data folder here, and the writes are still refused: being a link
// is enough, wherever it leads.
TEST(StartUp, BridgeFilesAreNotWrittenThroughPlantedLinks) {
  namespace fs = std::filesystem;
  StartHost h;
  h.temp.Write("precious/a.txt", "keep a");
  h.temp.Write("precious/b.txt", "keep b");
  fs::create_directories(h.temp.path() / "qbasic");
  fs::create_symlink(h.temp.path() / "precious/a.txt", h.temp.path() / "qbasic/incom.txt");
  fs::create_symlink(h.temp.path() / "precious/b.txt", h.temp.path() / "qbasic/outcom.txt");
  StartUp(h.host);
  EXPECT_EQ(h.temp.Read("precious/a.txt"), "keep a");
  EXPECT_EQ(h.temp.Read("precious/b.txt"), "keep b");
  const std::string said = test::ConsoleSaid(h.host.state);
  EXPECT_NE(said.find("file \\qbasic\\incom.txt not written: it is a link"), std::string::npos) << said;
  EXPECT_NE(said.find("file \\qbasic\\outcom.txt not written: it is a link"), std::string::npos);
  EXPECT_NE(said.find("Ramdisk is set to"), std::string::npos);  // start-up went on
}

TEST(StartUp, ReadsRamdiskListAndPortFilesInOrder) {
  StartHost h;
  h.temp.Write("ramdrives/DISKLIST.TXT", "C,D\r\n");
  h.temp.Write("PORTbaud.INI", " 1 9600,n,8,1\r\n");
  h.temp.Write("PORTSETUP.INI", " 1 3\r\n");
  h.temp.Write("PORTATco.INI", " 1 ATZ\r\n");
  StartUp(h.host);
  // The comma in the disk list becomes a line break, so "C,D" turns into two lines. The console
  // message adds its own break behind the list, hence the double one at its end.
  EXPECT_EQ(h.host.state.RamdiskList, "C\r\nD\r\n");
  EXPECT_NE(h.host.state.ConsoleMessage.find("Ramdisk is set to C\r\nD\r\n\r\n"), std::string::npos);
  // The baud file comes first, then PORTSETUP and PORTATco. A line is handed over whole, with its
  // leading blank and commas, and the break at the end of a file does not produce an extra empty
  // line.
  EXPECT_EQ(h.hub.applied, (std::vector<std::string>{"\\PORTbaud.INI| 1 9600,n,8,1",
                                                     "\\PORTSETUP.INI| 1 3", "\\PORTATco.INI| 1 ATZ"}));
  EXPECT_EQ(h.temp.Read("PORTSETUP.INI"), " 1 3\r\n");
  EXPECT_FALSE(h.temp.Exists("qbasic"));  // a bridge file that cannot be written is skipped
}

TEST(ShutDown, ByeQueuesTheNoticeBehindWaitingOutput) {
  StartHost h;
  h.host.state.NodeOutput[1] = "BBS@MUSICDATA x\r\n";
  h.Run("BYE", "VBTERM");  // a serial line cannot end the program
  EXPECT_EQ(h.hub.ended, 0);
  h.Run("BYE");
  const std::string notice = "BBS@TEXT dissconnected from host \r\nBBS@TEXT port closed at 09:05:07\r\n\r";
  EXPECT_EQ(h.host.state.NodeOutput[1], "BBS@MUSICDATA x\r\n" + notice);
  EXPECT_EQ(h.host.state.NodeOutput[2], notice);
  EXPECT_EQ(h.host.state.NodeOutput[3], "");
  EXPECT_EQ(h.host.state.ConsoleMessage, "\r\n12-16-2026\r\n09:05:07Exiting BBS\r\nshutting down.");
  // This one has to be an ASSERT, since the next line reads the first element.
  ASSERT_EQ(h.dialogs.shown.size(), 1u);
  EXPECT_EQ(h.dialogs.shown[0].text, " closing all nodes .");
  EXPECT_EQ(h.hub.ended, 1);
}

}  // namespace
}  // namespace vor
