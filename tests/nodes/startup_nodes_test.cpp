// Start-up's port settings files, applied through the settings dialogs: start-up reads
// each file and hands its lines to the hub with the file's name.
#include <gtest/gtest.h>

#include "host_windows.h"
#include "node_list_window.h"
#include "port_files.h"
#include "port_settings_dialog.h"
#include "serial.h"
#include "test_host.h"

namespace vor {
namespace {

struct StartHost {
  test::TestHost t;
  std::array<std::unique_ptr<SerialControl>, kTerminals> controls;
  std::unique_ptr<HostWindows> windows;
  StartHost() {
    for (auto& c : controls) c = std::make_unique<SerialControl>(t.host.data.Root());
    windows = std::make_unique<HostWindows>(t.host);
    t.host.hub = windows.get();
    RegisterPortSettingsDialogs(
        t.host, *windows, {[this](int n) { return controls[static_cast<size_t>(n)].get(); }, {}});
    RegisterNodeListWindow(t.host, *windows);
  }
  ~StartHost() { windows.reset(); }
  // What start-up does with the files, after it has shown dialogs 0 and 1.
  void StartUpPortFiles() {
    windows->Show(WindowId::PortSettings, 0);
    windows->Show(WindowId::PortSettings, 1);
    for (auto [file, create] : {std::pair{kLineSettingsFile, false}, std::pair{kComPortsFile, true},
                                std::pair{kModemCommandsFile, true}})
      for (const auto& line : ReadPortFileLines(t.host.data, file, create))
        t.host.hub->ApplyPortSettingsLine(std::string(file), line);
  }
};

TEST(StartUpNodes, FreshFilesApplyNothing) {
  StartHost h;
  h.StartUpPortFiles();
  EXPECT_EQ(h.t.temp.Read("PORTSETUP.INI"), " rem ***\r\n\r\n");
  for (int n = 0; n < kTerminals; ++n) {
    EXPECT_FALSE(h.controls[static_cast<size_t>(n)]->PortOpen());
    EXPECT_EQ(h.controls[static_cast<size_t>(n)]->Settings(), "9600,n,8,1");
  }
  EXPECT_TRUE(h.windows->Existing(WindowId::PortSettings, 0)->isVisible());  // no OK pressed
  EXPECT_EQ(h.t.host.state.NodeLineSettings[1], "");
}

TEST(StartUpNodes, AppliesThePortFilesInOrder) {
  StartHost h;
  h.t.temp.Write("PORTbaud.INI", " 0 2400,E,7,2\r\n\r\n 3 4800,n,8,1\r\n\r\n");
  h.t.temp.Write("PORTSETUP.INI", " 0 4\r\n\r\n 1 4\r\n\r\n");
  h.t.temp.Write("PORTATco.INI", " 0 ATZ\r\n 3 ATS0=1\r\n");
  h.StartUpPortFiles();
  HostState& st = h.t.host.state;
  EXPECT_EQ(h.controls[0]->Settings(), "2400,E,7,2");
  EXPECT_EQ(h.controls[0]->CommPort(), 4);
  EXPECT_EQ(h.controls[1]->CommPort(), 4);
  EXPECT_EQ(h.controls[3]->Settings(), "4800,N,8,1");  // its dialog's OK applied it again
  // Dialogs 0 and 1 loaded before the line settings: their OK keeps the file's text.
  EXPECT_EQ(h.controls[1]->Settings(), "9600,N,8,1");
  EXPECT_EQ(st.NodeLineSettings[1], "2400,E,7,2");  // dialog 0's AT record pressed OK last
  EXPECT_EQ(NodeSettingsDialog(*h.windows, 0)->AtCommandsText(), "ATZ");
  EXPECT_EQ(NodeSettingsDialog(*h.windows, 3)->AtCommandsText(), "ATS0=1");
  EXPECT_FALSE(h.windows->Existing(WindowId::PortSettings, 0)->isVisible());
  EXPECT_FALSE(h.controls[0]->PortOpen());
}

}  // namespace
}  // namespace vor
