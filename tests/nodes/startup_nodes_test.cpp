// Start-up's port settings files on a whole host: every line reaches its terminal's
// control or settings dialog, and no port opens.
#include <gtest/gtest.h>

#include "host_app.h"
#include "port_settings_dialog.h"
#include "terminal_window.h"
#include "test_host.h"

namespace vor {
namespace {

struct StartedHost {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;
  void Start() {
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher);
    app->Start();
  }
  SerialControl& Comm(int n) {
    return qobject_cast<TerminalWindow*>(app->windows().Window(WindowId::Terminal, n))->Comm();
  }
  PortSettingsDialog& Dialog(int n) { return *NodeSettingsDialog(app->windows(), n); }
};

TEST(StartUpNodes, FreshFolderOpensNothingAndPressesNoOk) {
  StartedHost h;
  h.Start();
  EXPECT_EQ(h.temp.Read("PORTSETUP.INI"), " rem ***\r\n\r\n");
  EXPECT_TRUE(h.app->windows().Existing(WindowId::PortSettings, 0)->isVisible());
  EXPECT_TRUE(h.app->windows().Existing(WindowId::PortSettings, 1)->isVisible());
  EXPECT_TRUE(h.app->windows().Existing(WindowId::NodeList)->isVisible());
  for (int n = 0; n < kTerminals; ++n) EXPECT_FALSE(h.Comm(n).PortOpen()) << n;
  EXPECT_EQ(h.app->state().NodeLineSettings[1], "");
}

TEST(StartUpNodes, AppliesBaudThenComPortsThenAtTexts) {
  StartedHost h;
  h.temp.Write("PORTbaud.INI", " 0 2400,E,7,2\r\n\r\n 3 4800,n,8,1\r\n\r\n 9 1,x\r\n\r\n");
  h.temp.Write("PORTSETUP.INI", " 0 4\r\n\r\n 1 4\r\n\r\n NODE9 7\r\n\r\n");
  h.temp.Write("PORTATco.INI", " 0 ATZ\r\n 3 ATS0=1\r\n");
  h.Start();
  HostState& st = h.app->state();
  EXPECT_EQ(h.Comm(0).Settings(), "2400,E,7,2");
  EXPECT_EQ(h.Comm(0).CommPort(), 4);
  EXPECT_EQ(h.Comm(1).CommPort(), 4);
  EXPECT_EQ(h.Comm(1).Settings(), "9600,N,8,1");
  EXPECT_EQ(h.Comm(3).Settings(), "4800,N,8,1");  // its dialog's OK applied it again
  EXPECT_EQ(h.Comm(9).Settings(), "9600,N,8,1");  // a refused text left it; OK applied it
  EXPECT_EQ(h.Comm(9).CommPort(), 7);
  // Dialogs 0 and 1 loaded before the line settings: their OK keeps the file's text.
  EXPECT_EQ(st.NodeLineSettings[1], "2400,E,7,2");  // dialog 0's AT record pressed OK last
  EXPECT_EQ(st.NodeLineSettings[3], "4800,N,8,1");
  EXPECT_EQ(h.Dialog(0).AtCommandsText(), "ATZ");
  EXPECT_EQ(h.Dialog(3).AtCommandsText(), "ATS0=1");
  EXPECT_FALSE(h.app->windows().Existing(WindowId::PortSettings, 0)->isVisible());
  EXPECT_FALSE(h.app->windows().Existing(WindowId::Terminal, 3)->isVisible());
  for (int n = 0; n < kTerminals; ++n) EXPECT_FALSE(h.Comm(n).PortOpen()) << n;
  EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST(StartUpNodes, DamagedRecordsAreNamedOnTheConsoleAndStartUpGoesOn) {
  StartedHost h;
  h.temp.Write("PORTSETUP.INI",
               " 0 3\r\n\r\n 1\r\n\r\n 2 abc\r\n\r\n 5 999\r\n\r\n 6 8\r\n\r\n");
  h.temp.Write("PORTATco.INI", " 5 ATZ\r\n 6 ATH\r\n");
  h.Start();
  // No box: an unattended host would wait on it for ever.
  EXPECT_TRUE(h.dialogs.shown.empty());
  const std::string message = test::ConsoleSaid(h.app->state());
  for (const char* said : {"\\PORTSETUP.INI line 3 not applied: terminal 1: ",
                           "\\PORTSETUP.INI line 5 not applied: terminal 2: Invalid port number",
                           "\\PORTSETUP.INI line 7 not applied: terminal 5: Invalid port number 999",
                           "\\PORTATco.INI line 1 not applied: terminal 5: Invalid port number 999"})
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
  EXPECT_EQ(message.find("line 9"), std::string::npos);
  EXPECT_EQ(message.find("PORTATco.INI line 2"), std::string::npos);
  // The good records around them are applied.
  EXPECT_EQ(h.Comm(0).CommPort(), 3);
  EXPECT_EQ(h.Comm(6).CommPort(), 8);
  EXPECT_EQ(h.Dialog(6).AtCommandsText(), "ATH");
  EXPECT_EQ(h.app->state().BbsWindowText, "< not connected >");
}

}  // namespace
}  // namespace vor
