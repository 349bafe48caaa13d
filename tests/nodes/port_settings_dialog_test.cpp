/*
 * Runs the settings dialogs against serial controls, some of them on pseudo-terminals, so that
 * opening and switching ports really happens. A dialog loads its values from its terminal's
 * control, holds edits as pending, and on ApplyPortSettings passes them to the control, records
 * the line's settings in HostState and hides; a refusal shows a message and leaves it open. The
 * last tests add the files: SAVENODESETTINGS writes what the dialogs and the host hold, and
 * StartUp feeds the lines back through the dialogs of a new host on the same folder.
 */
#include "port_settings_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "host_windows.h"
#include "port_files.h"
#include "pty_pair.h"
#include "serial.h"
#include "startup.h"
#include "test_host.h"

namespace vor {
namespace {

// One host with its settings dialogs and a serial control per terminal. Ports 1 and 4
// are pseudo-terminals (comports.ini names them); other ports have no device.
struct DialogHost {
  // Declared first so that they are destroyed last, after the controls that may have them open.
  test::PtyPair com1, com4;
  std::unique_ptr<test::TestHost> t;
  std::array<std::unique_ptr<SerialControl>, kTerminals> controls;
  std::unique_ptr<HostWindows> windows;
  // Terminal numbers in the order their port-state notices came, one entry per notice.
  std::vector<int> portStateChanges;

  // Without a root the host gets a folder of its own; passing one lets a later host read what an
  // earlier one saved, which stands for a restart.
  explicit DialogHost(const std::filesystem::path& root = {}) {
    t = root.empty() ? std::make_unique<test::TestHost>() : std::make_unique<test::TestHost>(root);
    const auto dir = t->host.data.Root();
    // COM6 is given a path that does not exist, so its number is accepted but opening it fails.
    WriteFile(dir / "comports.ini", "COM1=" + com1.device() + "\nCOM4=" + com4.device() +
                                        "\nCOM6=" + (dir / "nothere").string() + "\n");
    for (auto& c : controls) c = std::make_unique<SerialControl>(dir);
    windows = std::make_unique<HostWindows>(t->host);
    t->host.hub = windows.get();
    RegisterPortSettingsDialogs(t->host, *windows, Ports());
  }
  // portStateChanges is declared after windows and would otherwise be destroyed before it.
  // Resetting here keeps everything the two callbacks reach alive while the dialogs go.
  ~DialogHost() { windows.reset(); }

  static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // anything reads the file.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  TerminalPorts Ports() {
    return {[this](int n) { return controls[static_cast<size_t>(n)].get(); },
            [this](int n) { portStateChanges.push_back(n); }};
  }
  HostState& st() { return t->host.state; }
  // Start-up reads the three files and hands every line to the dialogs.
  void ReadPortFiles() { StartUp(t->host); }
  SerialControl& control(int n) { return *controls[static_cast<size_t>(n)]; }
  // NodeSettingsDialog gives null outside 0 to 24, so n must be in that range. Calling this loads
  // a dialog that is not loaded yet.
  PortSettingsDialog& dialog(int n) { return *NodeSettingsDialog(*windows, n); }
  QRadioButton* option(int n, const char* name) {
    // Buttons are found by object name, so renaming one in the dialog breaks the tests that use
    // it.
    return dialog(n).findChild<QRadioButton*>(QString::fromLatin1(name));
  }
  void Click(int n, std::initializer_list<const char*> names) {
    for (const char* name : names) option(n, name)->click();
  }
  // Returns every box shown since the host was built, in order; nothing is cleared, so expected
  // counts add up within a test.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& s : t->dialogs.shown) {
      EXPECT_EQ(s.icon, DialogIcon::Exclamation) << s.text;
      out.push_back(s.text);
    }
    return out;
  }
};

void Set(SerialControl& c, const std::string& settings) {
  std::string error;
  ASSERT_TRUE(c.SetSettings(settings, error)) << error;
}

TEST(PortSettingsDialog, CaptionsPerTerminal) {
  const std::pair<int, const char*> cases[] = {
      {0, "Communication Settings for Node 0 Zero"},
      {1, "Communication Settings NODE 1 ONE"},
      {8, "Communication Settings NODE 8 EAGHT"},
      {18, "Communication Settings NODE 18 eaghtteen"},
      {24, "Communication Settings NODE 24 twentyfour"},
  };
  // The captions are compared letter for letter, unusual spellings included, and node 0 has a
  // wording of its own.
  for (auto [n, caption] : cases) EXPECT_EQ(PortSettingsCaption(n), caption);
  DialogHost h;
  EXPECT_EQ(h.dialog(12).windowTitle(), "Communication Settings NODE 12 twelve");
  EXPECT_FALSE(NodeSettingsDialog(*h.windows, 25));
  EXPECT_FALSE(NodeSettingsDialog(*h.windows, -1));
}

TEST(PortSettingsDialog, LoadSelectsTheControlsSettings) {
  DialogHost h;
  // The control is set up before the dialog is first fetched, because loading is what copies its
  // values.
  Set(h.control(0), "2400,e,7,2");
  std::string error;
  h.control(0).SetHandshaking(2, error);
  h.control(0).SetCommPort(4, error);
  PortSettingsDialog& d = h.dialog(0);
  EXPECT_FALSE(d.isVisible());  // loaded, not shown
  const auto& p = d.PendingValues();
  EXPECT_EQ(p.baud, "2400");
  // Loading turns the parity letter into upper case for the options, while Label1 below keeps the
  // control's own text.
  EXPECT_EQ(p.parity, "E");
  EXPECT_EQ(p.dataBits, "7");
  EXPECT_EQ(p.stopBits, "2");
  EXPECT_EQ(p.flow, 2);
  EXPECT_TRUE(h.option(0, "baud2400")->isChecked());
  EXPECT_TRUE(h.option(0, "parityE")->isChecked());
  EXPECT_TRUE(h.option(0, "echoOff")->isChecked());
  EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "2400,e,7,2");
  EXPECT_EQ(d.ComPortText(), "4");  // the port the control is on
  EXPECT_EQ(d.AtCommandsText(), "");
  EXPECT_FALSE(h.dialog(3).findChild<QLabel*>("Label1"));  // dialog 0 alone has the label
}

TEST(PortSettingsDialog, OkAppliesOptionsAndRecordsTheLine) {
  DialogHost h;
  h.dialog(12).show();
  h.Click(12, {"baud4800", "parityO", "data7", "stop2", "flow1"});
  EXPECT_TRUE(h.dialog(12).ApplyPortSettings());
  EXPECT_FALSE(h.dialog(12).isVisible());
  // The options are joined in the order baud, parity, data bits, stop bits, whatever order they
  // were clicked in.
  EXPECT_EQ(h.control(12).Settings(), "4800,O,7,2");
  EXPECT_EQ(h.control(12).Handshaking(), 1);
  EXPECT_EQ(h.st().NodeLineSettings[12], "4800,O,7,2");
  EXPECT_FALSE(h.control(12).PortOpen());
  // Dialogs 0 and 1 both record line 1.
  h.Click(1, {"parityE"});
  EXPECT_TRUE(h.dialog(1).ApplyPortSettings());
  // Only the parity was clicked; the other three parts are those loaded from the control's
  // 9600,n,8,1.
  EXPECT_EQ(h.st().NodeLineSettings[1], "9600,E,8,1");
  EXPECT_TRUE(h.Messages().empty());
}

TEST(PortSettingsDialog, ABaudNotOfferedFailsOnSettingsAndIsRecorded) {
  DialogHost h;
  Set(h.control(5), "115200,n,8,1");
  h.dialog(5).show();
  // No button matches 115200, so none is checked and the pending baud stays empty.
  for (const char* b : {"baud300", "baud9600", "baud38400"}) EXPECT_FALSE(h.option(5, b)->isChecked());
  EXPECT_FALSE(h.dialog(5).ApplyPortSettings());
  ASSERT_EQ(h.Messages().size(), 1u);
  EXPECT_NE(h.Messages()[0].find("baud"), std::string::npos) << h.Messages()[0];
  EXPECT_TRUE(h.dialog(5).isVisible());
  // The empty baud leaves nothing before the first comma. The line is recorded although the
  // control refuses it, so the table and the control differ after this failure.
  EXPECT_EQ(h.st().NodeLineSettings[5], ",N,8,1");
  EXPECT_EQ(h.control(5).Settings(), "115200,n,8,1");
}

TEST(PortSettingsDialog, ComPortChangeClosesSwitchesAndReopens) {
  DialogHost h;
  PortSettingsDialog& d = h.dialog(2);
  std::string error;
  // A closed port changes without opening.
  d.SetComPortText("4");
  EXPECT_TRUE(d.ApplyPortSettings());
  EXPECT_EQ(h.control(2).CommPort(), 4);
  EXPECT_FALSE(h.control(2).PortOpen());
  // The same port again does not touch an open port.
  ASSERT_TRUE(h.control(2).SetPortOpen(true, error)) << error;
  // The box still holds 4, the control's current port, so the open port is left alone and no
  // notice is sent.
  EXPECT_TRUE(d.ApplyPortSettings());
  EXPECT_TRUE(h.control(2).PortOpen());
  EXPECT_TRUE(h.portStateChanges.empty());
  // An open port is closed, switched and opened again.
  d.SetComPortText(" 1.2 ");
  EXPECT_TRUE(d.ApplyPortSettings());
  // " 1.2 " is read as port 1: the blanks and the fraction do not count.
  EXPECT_EQ(h.control(2).CommPort(), 1);
  EXPECT_TRUE(h.control(2).PortOpen());
  // Closing, switching and reopening together send a single notice.
  EXPECT_EQ(h.portStateChanges, std::vector<int>{2});
  // Bytes arriving at the first pseudo-terminal prove that the device changed, not just the
  // number.
  ASSERT_TRUE(h.control(2).Output("on COM1", error)) << error;
  EXPECT_EQ(h.com1.ReadFor(7), "on COM1");
  // A port that cannot open: the old number comes back, the port stays closed.
  d.show();
  // The dialog was shown again just before, since the earlier successes hid it; otherwise the
  // visibility check below could not tell a failure from a success.
  d.SetComPortText("6");
  EXPECT_FALSE(d.ApplyPortSettings());
  EXPECT_EQ(h.control(2).CommPort(), 1);
  EXPECT_FALSE(h.control(2).PortOpen());
  EXPECT_TRUE(d.isVisible());
  // The failed switch is reported too, because the port went from open to closed.
  EXPECT_EQ(h.portStateChanges, (std::vector<int>{2, 2}));
  ASSERT_EQ(h.Messages().size(), 1u);
  // Numbers the control refuses, or beyond 16 bits, change nothing.
  for (const char* bad : {"0", "100000"}) {
    d.SetComPortText(bad);
    EXPECT_FALSE(d.ApplyPortSettings()) << bad;
    EXPECT_EQ(h.control(2).CommPort(), 1);
  }
  // One message from port 6 and one for each refused number.
  EXPECT_EQ(h.Messages().size(), 3u);
}

TEST(PortSettingsDialog, EchoOnTurnsEchoOnForEveryTerminalAtOnce) {
  DialogHost h;
  h.Click(5, {"echoOn"});
  // The flag changes on the click itself, without ApplyPortSettings, and belongs to the host, not
  // to one terminal.
  EXPECT_TRUE(h.st().LocalEchoFlag);
  EXPECT_TRUE(h.option(7, "echoOn")->isChecked());  // a dialog loaded later shows it
  h.Click(7, {"echoOff"});
  EXPECT_FALSE(h.st().LocalEchoFlag);
}

TEST(PortSettingsDialog, CancelUnloadsAndTheNextUseReadsTheControl) {
  DialogHost h;
  PortSettingsDialog& d = h.dialog(12);
  d.SetComPortText("4");
  d.SetAtCommandsText("ATZ");
  EXPECT_TRUE(d.ApplyPortSettings());
  d.show();
  h.Click(12, {"baud300"});
  d.SetComPortText("9");
  EXPECT_EQ(d.property("atCommands").toString(), "ATZ");  // what the terminal sends
  QTest::keyClick(&d, Qt::Key_Escape);  // Esc is Cancel
  EXPECT_FALSE(d.isVisible());
  // Unloading drops the dialog's values but not the object, so d stays usable and its next use
  // loads it again.
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_EQ(d.property("atCommands").toString(), "");
  EXPECT_EQ(d.AtCommandsText(), "");  // lost until the port files are applied again
  // The port comes from the control, so it is the 4 that was applied, not the 9 typed before
  // Cancel. The AT text has no copy in the control and comes back empty.
  EXPECT_EQ(d.ComPortText(), "4");    // never back to "1": a save keeps the line's port
  EXPECT_EQ(d.PendingValues().baud, "9600");
  EXPECT_FALSE(h.option(12, "baud300")->isChecked());
}

TEST(PortSettingsDialog, ShowFormsOnlyForTerminalsZeroToTwentyFour) {
  DialogHost h;
  ShowNodeSettingsForm(*h.windows, 24);
  EXPECT_TRUE(h.windows->Existing(WindowId::PortSettings, 24)->isVisible());
  for (int n : {25, -1}) {
    // Out-of-range numbers are ignored quietly, and neither kind of window gets created.
    ShowNodeSettingsForm(*h.windows, n);
    ShowNodeTerminalForm(*h.windows, n);
    EXPECT_FALSE(h.windows->Existing(WindowId::PortSettings, n));
    EXPECT_FALSE(h.windows->Existing(WindowId::Terminal, n));
  }
}

TEST(PortSettingsFiles, ValuesOfDialogTwelveSurviveSaveAndRestart) {
  test::TempDataFolder folder;
  auto files = [&] {
    return folder.Read("PORTSETUP.INI") + folder.Read("PORTATco.INI") + folder.Read("PORTbaud.INI");
  };
  {
    // Each host lives in its own block so that it is gone before the next one opens the folder,
    // which outlives them all.
    DialogHost h(folder.path());
    h.dialog(12).SetComPortText("4");
    h.dialog(12).SetAtCommandsText("ATZ  S0=1 ");
    h.Click(12, {"baud2400", "parityE", "data7", "stop2"});
    EXPECT_TRUE(h.dialog(12).ApplyPortSettings());
    h.t->Run("SAVENODESETTINGS");
    EXPECT_EQ(h.st().ConsoleMessage, "\r\n12-16-2026\r\n09:05:07\r\nNode settings saved.\r\n");
    EXPECT_NE(folder.Read("PORTSETUP.INI").find(" 11 1\r\n\r\n 12 4\r\n\r\n"), std::string::npos);
    EXPECT_NE(folder.Read("PORTATco.INI").find(" 12 ATZ  S0=1 \r\n 13 \r\n"), std::string::npos);
    // Terminal 13 keeps the lower-case n because its dialog was never applied in this run.
    EXPECT_NE(folder.Read("PORTbaud.INI").find(" 12 2400,E,7,2\r\n\r\n 13 9600,n,8,1\r\n"),
              std::string::npos);
  }
  std::string second;
  {
    DialogHost again(folder.path());
    again.ReadPortFiles();
    // The values come only from the files, as this host has its own new controls.
    EXPECT_EQ(again.control(12).Settings(), "2400,E,7,2");
    EXPECT_EQ(again.control(12).CommPort(), 4);
    EXPECT_FALSE(again.control(12).PortOpen());
    EXPECT_EQ(again.dialog(12).AtCommandsText(), "ATZ  S0=1 ");
    EXPECT_EQ(again.st().NodeLineSettings[12], "2400,E,7,2");
    EXPECT_FALSE(again.dialog(12).isVisible());  // OK hid it
    EXPECT_TRUE(again.Messages().empty());
    again.t->Run("SAVENODESETTINGS");
    // Every dialog's OK applied its line's settings again, parity letter upper-cased.
    EXPECT_NE(folder.Read("PORTbaud.INI").find(" 12 2400,E,7,2\r\n\r\n 13 9600,N,8,1\r\n"),
              std::string::npos);
    EXPECT_NE(folder.Read("PORTATco.INI").find(" 12 ATZ  S0=1 \r\n 13 \r\n"), std::string::npos);
    second = files();
  }
  DialogHost third(folder.path());
  third.ReadPortFiles();
  third.t->Run("SAVENODESETTINGS");
  // The comparison starts from the second save, because the first restart still changes n to N;
  // from then on saving and reading must alter nothing.
  EXPECT_EQ(files(), second);
}

TEST(PortSettingsFiles, RefusedLinesLeaveTheirTerminalAndTheRestStillApply) {
  test::TempDataFolder folder;
  // Four cases in one file: a good line, a malformed one, a terminal out of range and a NODE key.
  // The last must still apply after the bad ones.
  folder.Write("PORTbaud.INI", " 3 2400,E,7,2\r\n\r\n 4 1234,x\r\n\r\n 25 300,n,8,1\r\n NODE5 300,n,7,1\r\n");
  folder.Write("PORTSETUP.INI", " 6 0\r\n\r\n 7 4\r\n");
  folder.Write("PORTATco.INI", " rem ***\r\n\r\n");
  DialogHost h(folder.path());
  h.ReadPortFiles();
  EXPECT_EQ(h.control(3).Settings(), "2400,E,7,2");
  EXPECT_FALSE(h.control(3).PortOpen());
  EXPECT_EQ(h.control(4).Settings(), "9600,n,8,1");
  EXPECT_EQ(h.control(5).Settings(), "300,n,7,1");
  // Com port 0 is refused: its dialog stays shown, and start-up names the record on the
  // console rather than in a box that an unattended host would wait on.
  EXPECT_TRUE(h.Messages().empty());
  EXPECT_NE(test::ConsoleSaid(h.st()).find("\\PORTSETUP.INI line 1 not applied: terminal 6: Invalid port number 0"),
            std::string::npos)
      << test::ConsoleSaid(h.st());
  EXPECT_NE(test::ConsoleSaid(h.st()).find("\\PORTbaud.INI line 3 not applied: "), std::string::npos);
  EXPECT_TRUE(h.dialog(6).isVisible());
  EXPECT_EQ(h.control(6).CommPort(), 1);
  EXPECT_EQ(h.control(7).CommPort(), 4);
  // Terminal 7 has no baud line; applying its com port runs the whole dialog, which records the
  // control's settings with the parity in upper case.
  EXPECT_EQ(h.st().NodeLineSettings[7], "9600,N,8,1");
}

}  // namespace
}  // namespace vor
